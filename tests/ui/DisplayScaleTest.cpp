// The windows at other display scales: a move to a monitor of another dpi
// (WM_DPICHANGED, sent here by the test, since Wine 8 sends none) lays out,
// draws and measures everything anew; the pictures for each scale.
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Flow.h"
#include "base/Error.h"
#include "resource.h"
#include "support/GameFixture.h"
#include "ui/Dpi.h"
#include "ui/JpegImage.h"
#include "ui/MainWindow.h"
#include "ui/ScaledPicture.h"
#include "ui/UiTesting.h"
#include "ui/WindowControls.h"
#include "win/MessageBox.h"
#include "win/Text.h"

namespace havenlicht {
namespace {

// The scales tried, and where everything stands at each: the design's
// pixels times dpi / 96, halves rounded up, worked out by hand.
constexpr int kDpis[] = {96, 120, 144, 192};
constexpr SIZE kClientAt[] = {{673, 373}, {841, 466}, {1010, 560}, {1346, 746}};

int DpiIndex(int dpi) {
  for (int i = 0; i < 4; ++i)
    if (kDpis[i] == dpi) return i;
  throw std::invalid_argument("no layout worked out for " + std::to_string(dpi) + " dpi");
}

struct Placed {
  std::string name;
  HWND hwnd;
  std::array<DesignRect, 4> at;  // left, top, width, height at each of kDpis
};

// Every child of the main window with its place at each scale.
std::vector<Placed> Layout(const MainWindow& m) {
  std::vector<Placed> rows = {
      {"Hintergrund",
       Controls(m).Hintergrund.Handle(),
       {{{0, 0, 675, 375}, {0, 0, 844, 469}, {0, 0, 1013, 563}, {0, 0, 1350, 750}}}},
      {"Kampagnenname",
       Controls(m).Kampagnenname.Handle(),
       {{{40, 44, 305, 30}, {50, 55, 381, 38}, {60, 66, 458, 45}, {80, 88, 610, 60}}}},
      {"Scroll",
       Controls(m).Scroll.Handle(),
       {{{394, 21, 257, 334}, {493, 26, 321, 418}, {591, 32, 386, 501}, {788, 42, 514, 668}}}},
      {"Schiff",
       Controls(m).Schiff.Handle(),
       {{{379, 0, 296, 375}, {474, 0, 370, 469}, {569, 0, 444, 563}, {758, 0, 592, 750}}}},
      {"PB",
       Controls(m).PB.Handle(),
       {{{24, 304, 336, 17}, {30, 380, 420, 21}, {36, 456, 504, 26}, {48, 608, 672, 34}}}},
      {"Label1",
       Controls(m).Label1.Handle(),
       {{{24, 355, 46, 16}, {30, 444, 58, 20}, {36, 533, 69, 24}, {48, 710, 92, 32}}}},
      {"Installieren",
       Controls(m).Installieren.Handle(),
       {{{232, 328, 129, 25}, {290, 410, 161, 31}, {348, 492, 194, 38}, {464, 656, 258, 50}}}},
      {"Beenden",
       Controls(m).Beenden.Handle(),
       {{{24, 328, 137, 25}, {30, 410, 171, 31}, {36, 492, 206, 38}, {48, 656, 274, 50}}}},
      {"Memo10",
       Controls(m).Memo10.Handle(),
       {{{400, 456, 265, 41}, {500, 570, 331, 51}, {600, 684, 398, 62}, {800, 912, 530, 82}}}},
      {"Info",
       Controls(m).Info.Handle(),
       {{{168, 328, 57, 25}, {210, 410, 71, 31}, {252, 492, 86, 38}, {336, 656, 114, 50}}}},
  };
  // The scene rows: their tops at each scale, then each control's left, width and height.
  constexpr int kRowTop[4][5] = {
      {136, 168, 200, 232, 264}, {170, 210, 250, 290, 330}, {204, 252, 300, 348, 396}, {272, 336, 400, 464, 528}};
  constexpr int kHeight[4] = {25, 31, 38, 50};
  constexpr int kNameLeft[4] = {88, 110, 132, 176}, kNameWidth[4] = {250, 313, 375, 500};
  constexpr int kOkayLeft[4] = {352, 440, 528, 704}, kOkayWidth[4] = {25, 31, 38, 50};
  constexpr int kBriefingLeft[4] = {8, 10, 12, 16}, kBriefingWidth[4] = {65, 81, 98, 130};
  for (int n = 0; n < 5; ++n) {
    Placed name{"Name" + std::to_string(n), Controls(m).Name[n].Handle(), {}};
    Placed okay{"Okay" + std::to_string(n), Controls(m).Okay[n].Handle(), {}};
    Placed briefing{"Auftragstext" + std::to_string(n), Controls(m).Auftragstext[n].Handle(), {}};
    for (int i = 0; i < 4; ++i) {
      name.at[i] = {kNameLeft[i], kRowTop[i][n], kNameWidth[i], kHeight[i]};
      okay.at[i] = {kOkayLeft[i], kRowTop[i][n], kOkayWidth[i], kHeight[i]};
      briefing.at[i] = {kBriefingLeft[i], kRowTop[i][n], kBriefingWidth[i], kHeight[i]};
    }
    rows.push_back(name);
    rows.push_back(okay);
    rows.push_back(briefing);
  }
  return rows;
}

void ExpectLayout(const MainWindow& m, int dpi) {
  const int i = DpiIndex(dpi);
  RECT client;
  GetClientRect(m.Handle(), &client);
  EXPECT_EQ(client.right, kClientAt[i].cx) << dpi << " dpi";
  EXPECT_EQ(client.bottom, kClientAt[i].cy) << dpi << " dpi";
  for (const Placed& row : Layout(m)) {
    RECT r = test::ChildRect(row.hwnd);
    EXPECT_EQ((DesignRect{r.left, r.top, r.right - r.left, r.bottom - r.top}), row.at[i])
        << row.name << " at " << dpi << " dpi: " << r.left << "," << r.top << " " << r.right - r.left << " x "
        << r.bottom - r.top;
  }
}

// What the system suggests on a move to a monitor of `dpi`: the window's
// place, and the size that holds the scaled client area. Wine 8 keeps
// drawing the frame at the system's dpi, so the frame is measured at that.
RECT Suggested(const MainWindow& m, int dpi) {
  RECT now;
  GetWindowRect(m.Handle(), &now);
  DWORD style = static_cast<DWORD>(GetWindowLongW(m.Handle(), GWL_STYLE));
  SIZE size = WindowSizeForClient(kClientAt[DpiIndex(dpi)], style, 0, SystemDpi());
  return {now.left, now.top, now.left + size.cx, now.top + size.cy};
}

void MoveToDpi(MainWindow& m, int dpi) {
  RECT suggested = Suggested(m, dpi);
  SendMessageW(m.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

struct DpiFixture : testing::TestWithParam<int> {
  DpiFixture() {
    win::SetMessageSink([](const win::Message&) {});
    flow.CreateMainWindow(main);
  }
  ~DpiFixture() override { win::SetMessageSink({}); }
  test::GameInstallation game;
  test::AppPathsEntry entry{game.Path()};
  test::CampaignPackage package;
  Flow flow{win::Widen(package.Path())};
  MainWindow main;
};

using DpiChangeTest = DpiFixture;

TEST_P(DpiChangeTest, LaysOutDrawsAndMeasuresAnewAndBackAgain) {
  DpiScale scale(GetParam());
  ExpectLayout(main, 96);
  int lineHeight = Controls(main).Scroll.LineHeight();
  std::string splitWide = "Ein Auftrag, der so lang ist, dass ihn das Feld umbrechen muss, hier und dort";

  MoveToDpi(main, scale.Dpi());
  EXPECT_EQ(main.Scale(), scale);
  RECT window;
  GetWindowRect(main.Handle(), &window);
  RECT suggested = Suggested(main, scale.Dpi());
  EXPECT_TRUE(EqualRect(&window, &suggested)) << "the suggested rectangle was not taken";
  ExpectLayout(main, scale.Dpi());
  // The credits font grows with the scale (its height measured, not computed).
  EXPECT_NEAR(Controls(main).Scroll.LineHeight(), lineHeight * scale.Dpi() / 96.0, 2.0);
  // The line splitter wraps at its new width in its new font: the same text
  // breaks into as many lines, give or take one for rounding.
  Controls(main).Memo10.SetText(splitWide);
  int linesScaled = Controls(main).Memo10.LineCount();

  main.ShowActive();
  test::Snapshot shot(main.Handle(), {0, 0, scale(673), scale(373)});
  const JpegImage& parchment = PictureAtScale(IDR_PARCHMENT, scale);
  const JpegImage& ship = PictureAtScale(IDR_SHIP, scale);
  EXPECT_EQ(shot.At(scale(5), scale(5)), parchment.Pixel(scale(5), scale(5)));
  EXPECT_EQ(shot.At(scale(20), scale(300)), parchment.Pixel(scale(20), scale(300)));
  EXPECT_EQ(shot.At(scale(500), scale(200)), ship.Pixel(scale(500) - scale(379), scale(200)));
  // The frame of "Installieren" at its scaled corner.
  EXPECT_EQ(shot.At(scale(232), scale(328)), RGB(162, 154, 130));

  MoveToDpi(main, 96);
  ExpectLayout(main, 96);
  EXPECT_EQ(Controls(main).Scroll.LineHeight(), lineHeight);
  Controls(main).Memo10.SetText(splitWide);
  EXPECT_NEAR(Controls(main).Memo10.LineCount(), linesScaled, 1);
  test::Snapshot back(main.Handle(), {0, 0, 673, 373});
  EXPECT_EQ(back.At(5, 5), PictureAtScale(IDR_PARCHMENT, DpiScale()).Pixel(5, 5));
  EXPECT_EQ(back.At(500, 200), PictureAtScale(IDR_SHIP, DpiScale()).Pixel(500 - 379, 200));
}

INSTANTIATE_TEST_SUITE_P(Dpi, DpiChangeTest, testing::Values(120, 144, 192),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

struct PictureCase {
  int id;
  int dpi;
  SIZE size;
};

class PictureAtScaleTest : public testing::TestWithParam<PictureCase> {};

TEST_P(PictureAtScaleTest, IsTheDesignSizeScaledAndMadeOnce) {
  const PictureCase& c = GetParam();
  const JpegImage& picture = PictureAtScale(c.id, DpiScale(c.dpi));
  EXPECT_EQ(picture.Width(), c.size.cx);
  EXPECT_EQ(picture.Height(), c.size.cy);
  const JpegImage& design = PictureAtScale(c.id, DpiScale());
  EXPECT_EQ(picture.DesignSize().cx, design.Width());
  EXPECT_EQ(picture.DesignSize().cy, design.Height());
  EXPECT_EQ(&PictureAtScale(c.id, DpiScale(c.dpi)), &picture);
  if (c.dpi == 96) {
    EXPECT_EQ(&picture, &design);
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureAtScaleTest,
                         testing::Values(PictureCase{IDR_PARCHMENT, 96, {675, 375}},
                                         PictureCase{IDR_PARCHMENT, 144, {1013, 563}},
                                         PictureCase{IDR_PARCHMENT, 192, {1350, 750}},
                                         PictureCase{IDR_SHIP, 120, {370, 469}}, PictureCase{IDR_TICK, 144, {38, 38}},
                                         PictureCase{IDR_INTRO_BACKGROUND, 144, {597, 342}},
                                         PictureCase{IDR_PANEL_PARCHMENT, 240, {648, 835}}));

// Pictures decoded on the preparation's thread are handed out once whole
// and are those made where they are wanted, pixel for pixel; one that
// cannot be made is reported where it is wanted, and nothing waits for it.
TEST(PicturePreparationTest, PreparedPicturesAreTheOnesMadeWhereWanted) {
  const DpiScale scale(168);  // no other test asks for this scale
  std::vector<COLORREF> prepared;
  {
    const PicturePreparation preparation({IDR_SHIP, IDR_TICK}, scale);
    const JpegImage& ship = PictureAtScale(IDR_SHIP, scale);  // waited for if still underway
    ASSERT_EQ(ship.Width(), 518);                             // 296 at 168 dpi
    for (int y = 0; y < ship.Height(); ++y)
      for (int x = 0; x < ship.Width(); ++x) prepared.push_back(ship.Pixel(x, y));
  }
  ReleasePictureAtScale(IDR_SHIP, scale);
  const JpegImage& again = PictureAtScale(IDR_SHIP, scale);
  std::size_t differing = 0;
  for (int y = 0, i = 0; y < again.Height(); ++y)
    for (int x = 0; x < again.Width(); ++x, ++i) differing += again.Pixel(x, y) != prepared[i];
  EXPECT_EQ(differing, 0u);
  EXPECT_EQ(PictureAtScale(IDR_TICK, scale).Width(), 44);  // 25 at 168 dpi
}

TEST(PicturePreparationTest, APictureThatCannotBeMadeIsReportedWhereItIsWanted) {
  const DpiScale scale(168);
  const PicturePreparation preparation({999, IDR_PANEL_PARCHMENT}, scale);
  EXPECT_THROW(PictureAtScale(999, scale), Error);
  EXPECT_EQ(PictureAtScale(IDR_PANEL_PARCHMENT, scale).Width(), 453);  // 259 at 168 dpi
}

TEST(PictureAtScale, TwiceSizeDrawingLooksLikeTheDesignOne) {
  // Drawn anew, not enlarged: the two drawings differ in their grain but
  // agree in their colours, area by area. Each 75 x 75 area of the
  // parchment at 96 dpi and the same area at 192 dpi differ on average by
  // less than a tenth of the range in each channel.
  const JpegImage& design = PictureAtScale(IDR_PARCHMENT, DpiScale());
  const JpegImage& twice = PictureAtScale(IDR_PARCHMENT, DpiScale(192));
  constexpr int kArea = 75;
  for (int top = 0; top + kArea <= 375; top += kArea) {
    for (int left = 0; left + kArea <= 675; left += kArea) {
      double sum[2][3] = {};
      for (int y = top; y < top + kArea; ++y) {
        for (int x = left; x < left + kArea; ++x) {
          COLORREF a = design.Pixel(x, y);
          sum[0][0] += GetRValue(a), sum[0][1] += GetGValue(a), sum[0][2] += GetBValue(a);
          for (int d = 0; d < 4; ++d) {
            COLORREF b = twice.Pixel(2 * x + d % 2, 2 * y + d / 2);
            sum[1][0] += GetRValue(b) / 4.0, sum[1][1] += GetGValue(b) / 4.0, sum[1][2] += GetBValue(b) / 4.0;
          }
        }
      }
      for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(sum[0][channel] / (kArea * kArea), sum[1][channel] / (kArea * kArea), 25.5)
            << "area " << left << "," << top;
    }
  }
}

TEST(GlyphAtScale, ScalesTheSealedScrollWithoutAPinkEdge) {
  // 55 x 20 at 96 dpi.
  const struct {
    int dpi;
    SIZE size;
  } cases[] = {{96, {55, 20}}, {120, {69, 25}}, {144, {83, 30}}, {192, {110, 40}}};
  for (const auto& [dpi, size] : cases) {
    DpiScale scale(dpi);
    const Glyph& glyph = GlyphAtScale(IDB_SEALED_SCROLL, scale);
    EXPECT_EQ(glyph.size.cx, size.cx) << dpi;
    EXPECT_EQ(glyph.size.cy, size.cy) << dpi;
    EXPECT_EQ(glyph.seeThrough, RGB(255, 0, 255)) << dpi;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, glyph.bitmap.Get());
    int background = 0, tinted = 0;
    for (int y = 0; y < glyph.size.cy; ++y) {
      for (int x = 0; x < glyph.size.cx; ++x) {
        COLORREF c = GetPixel(dc, x, y);
        if (c == glyph.seeThrough) {
          ++background;
        } else if (GetRValue(c) > 160 && GetBValue(c) > 160 && GetGValue(c) < 100) {
          ++tinted;  // a mix of the scroll with the magenta around it
        }
      }
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    EXPECT_EQ(tinted, 0) << dpi;
    EXPECT_GT(background, glyph.size.cx * glyph.size.cy / 10) << dpi << ": the background went";
    EXPECT_LT(background, glyph.size.cx * glyph.size.cy / 2) << dpi << ": the scroll went";
  }
}

}  // namespace
}  // namespace havenlicht
