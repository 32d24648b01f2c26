/*
 * Checks against the fonts installed on the machine that an unknown face resolves to a listed
 * substitute, and that equal specs share one handle while a differing weight or further flag gets
 * another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ui/Fonts.h"

namespace havenlicht {
namespace {

TEST(Fonts, MissingFacesGetAnInstalledSubstitute) {
  std::string substitute = ResolveFontFace("Keine solche Schrift");
  EXPECT_NE(std::find(kFontSubstitutes.begin(), kFontSubstitutes.end(), substitute), kFontSubstitutes.end())
      << substitute;
  EXPECT_EQ(ResolveFontFace(substitute), substitute);  // installed: stays
  // The program's faces: themselves where installed, else that substitute.
  for (const char* face : {kComicSans, kTrebuchet}) {
    std::string used = ResolveFontFace(face);
    EXPECT_TRUE(used == face || used == substitute) << face << " -> " << used;
  }
}

TEST(Fonts, SharesOneFontPerSpecWithTheCharacterHeightAsked) {
  FontSpec wanted{kTrebuchet, 13, true};
  HFONT font = SharedFont(wanted);
  EXPECT_EQ(SharedFont(wanted), font);
  EXPECT_NE(SharedFont({kTrebuchet, 13}), font);
  EXPECT_NE(SharedFont({kTrebuchet, 13, true, true}), font);
  HDC dc = GetDC(nullptr);
  for (int height : {11, 13, 15, 17, 19}) {
    HGDIOBJ old = SelectObject(dc, SharedFont({kComicSans, height, true}));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    // tmHeight is the whole cell. Taking off the internal leading leaves the character height, so
    // a spec of 13 must measure 13 with whichever face was resolved.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, height);
    EXPECT_GE(tm.tmWeight, FW_BOLD);
  }
  ReleaseDC(nullptr, dc);
}

}  // namespace
}  // namespace havenlicht
