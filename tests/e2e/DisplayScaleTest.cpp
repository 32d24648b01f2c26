// The real program at the display scales users set (100 %, 125 %, 150 %,
// 200 %): every window and control scaled from its 96-dpi layout, and every
// caption fitting its control.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "e2e/E2eCommon.h"
#include "support/DisplayScale.h"
#include "support/GameFixture.h"
#include "ui/Fonts.h"
#include "ui/core/DpiScale.h"
#include "win/Text.h"

namespace havenlicht::test {
namespace {

RECT ScaledRect(const DpiScale& scale, int left, int top, int width, int height) {
  DesignRect r = Scaled(DesignRect{left, top, width, height}, scale);
  return {r.left, r.top, r.left + r.width, r.top + r.height};
}

std::string Describe(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + " x " +
         std::to_string(r.bottom - r.top);
}

// The child of `window` whose rectangle is exactly `place`.
ChildWindow ChildAtPlace(HWND window, const RECT& place) {
  for (const ChildWindow& child : ChildWindows(window)) {
    if (EqualRect(&child.rect, &place) && GetParent(child.hwnd) == window) return child;
  }
  std::string seen;
  for (const ChildWindow& child : ChildWindows(window)) seen += "  " + Describe(child.rect) + "\n";
  throw std::runtime_error("no control at " + Describe(place) + "; there are:\n" + seen);
}

// The size of `text` in the font at the scale: what the control must hold.
SIZE TextSize(const std::string& text, const FontSpec& font, const DpiScale& scale) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, SharedFont(AtScale(font, scale)));
  std::wstring wide = win::Widen(text);
  SIZE size{};
  GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return size;
}

// A caption fits when it stands whole inside the control, within the
// one-pixel frame that buttons draw along their edge.
void ExpectFits(const ChildWindow& control, const FontSpec& font, const DpiScale& scale, int frame = 0) {
  SIZE text = TextSize(control.text, font, scale);
  EXPECT_LE(text.cx, control.rect.right - control.rect.left - 2 * frame)
      << "\"" << control.text << "\" is cut at the sides";
  EXPECT_LE(text.cy, control.rect.bottom - control.rect.top) << "\"" << control.text << "\" is cut at top or bottom";
}

class DisplayScaleE2e : public testing::TestWithParam<int> {
 protected:
  DpiScale scale{GetParam()};
  DisplayScale display{GetParam()};
  GameInstallation game;
  AppPathsEntry registration{Unslashed(game.Path())};
};

TEST_P(DisplayScaleE2e, WindowsAndControlsScaleAndCaptionsFit) {
  PackageContent content;
  content.campaignName = "Die Inseln im Nebel";
  content.sceneNames = {"Ankunft", "Der Handel",
                        "Sturm \xFC"
                        "ber dem Meer"};
  CampaignPackage package(content);
  UiProgram program(package.Program(), package.Path());
  HWND main = program.WaitForWindow(kMainCaption, SIZE{scale(673), scale(373)});
  RECT window;
  GetWindowRect(main, &window);
  POINT client{0, 0};
  ClientToScreen(main, &client);
  EXPECT_EQ(window.left, scale(204));
  EXPECT_EQ(window.top, scale(122));
  EXPECT_GT(client.y - window.top, 0) << "no title bar";

  const FontSpec caption{kComicSans, 15, true};
  ExpectFits(ChildAtPlace(main, ScaledRect(scale, 232, 328, 129, 25)), caption, scale, 1);  // Installieren
  ExpectFits(ChildAtPlace(main, ScaledRect(scale, 24, 328, 137, 25)), caption, scale, 1);   // Beenden
  ExpectFits(ChildAtPlace(main, ScaledRect(scale, 168, 328, 57, 25)), caption, scale, 1);   // Info
  ChildWindow title = ChildAtPlace(main, ScaledRect(scale, 40, 44, 305, 30));
  EXPECT_EQ(title.text, "Die Inseln im Nebel");
  ExpectFits(title, {kComicSans, 17}, scale);
  for (int n = 0; n < 3; ++n) {
    ChildWindow name = ChildAtPlace(main, ScaledRect(scale, 88, 136 + 32 * n, 250, 25));
    EXPECT_EQ(name.text, content.sceneNames[static_cast<size_t>(n)]);
    ExpectFits(name, caption, scale);
    EXPECT_TRUE(ChildAtPlace(main, ScaledRect(scale, 8, 136 + 32 * n, 65, 25)).visible) << "briefing button " << n;
  }
  ExpectFits(ChildAtPlace(main, ScaledRect(scale, 24, 355, 46, 16)), {kTrebuchet, 11}, scale);  // V 1.1.3.5
  ChildWindow panel = ChildAtPlace(main, ScaledRect(scale, 394, 21, 257, 334));
  EXPECT_FALSE(panel.visible);
  ChildAtPlace(main, ScaledRect(scale, 379, 0, 296, 375));  // the ship, sized to its scaled picture

  PressButton(main, "Info");
  HWND about = program.WaitForWindow("Info", SIZE{scale(298), scale(426)});
  ChildAtPlace(about, ScaledRect(scale, 8, 8, 281, 361));
  ExpectFits(ChildAtPlace(about, ScaledRect(scale, 8, 384, 281, 33)), {kTrebuchet, 13, true}, scale, 1);
  PressButton(about, "OK");
  WaitUntil([&] { return !IsWindowVisible(about); }, "the about box to close");

  PressButton(main, "Beenden");
  EXPECT_EQ(program.WaitForExit(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Dpi, DisplayScaleE2e, testing::Values(96, 120, 144, 192),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

// The intro window stays while the version warning is shown, so its scaled
// size can be read.
TEST(DisplayScaleIntroE2e, IntroWindowScalesAt144Dpi) {
  DisplayScale display(144);
  GameInstallation game("v10004");
  AppPathsEntry registration(Unslashed(game.Path()));
  CampaignPackage package;
  UiProgram program(package.Program(), package.Path());
  MessageBoxInfo box = program.WaitForMessageBox();
  EXPECT_TRUE(FindTopWindow(kMainCaption, program.ProcessId(), SIZE{596, 342}))
      << "the intro window is not 397 x 228 scaled by 1.5";
  PressOk(box);
  HWND main = program.WaitForWindow(kMainCaption, SIZE{1010, 560});
  PressCloseBox(main);
  EXPECT_EQ(program.WaitForExit(), 0u);
}

// What a user at 150 % sees: the main window and three of its controls
// at exactly one and a half times their place and size.
TEST(DisplayScaleMainE2e, At144DpiTheMainWindowIsOneAndAHalfTimesItsSize) {
  DisplayScale display(144);
  GameInstallation game;
  AppPathsEntry registration(Unslashed(game.Path()));
  PackageContent content;
  CampaignPackage package(content);
  UiProgram program(package.Program(), package.Path());
  HWND main = program.WaitForWindow(kMainCaption, SIZE{1010, 560});

  ChildWindow installieren = ChildAtPlace(main, {348, 492, 348 + 194, 492 + 38});
  EXPECT_EQ(installieren.text, "Installieren");
  EXPECT_TRUE(installieren.visible);
  EXPECT_EQ(ChildAtPlace(main, {60, 66, 60 + 458, 66 + 45}).text, content.campaignName);
  EXPECT_EQ(ChildAtPlace(main, {132, 300, 132 + 375, 300 + 38}).text, content.sceneNames[2]);

  PressButton(main, "Beenden");
  EXPECT_EQ(program.WaitForExit(), 0u);
}

}  // namespace
}  // namespace havenlicht::test
