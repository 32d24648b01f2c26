#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Error.h"
#include "install/core/JournalFormat.h"
#include "resource.h"
#include "ui/FlatProgressBar.h"
#include "ui/JpegImage.h"
#include "ui/PictureControl.h"
#include "ui/ScaledPicture.h"
#include "ui/TransparentLabel.h"
#include "ui/UiTesting.h"

namespace havenlicht {
namespace {

using test::HostForm;
using test::ScreenPixel;

TEST(JpegImage, DecodesEachPictureOnceWithItsSize) {
  struct Art {
    int id;
    int width;
    int height;
  };
  for (Art art : {Art{IDR_INTRO_BACKGROUND, 398, 228}, Art{IDR_PARCHMENT, 675, 375}, Art{IDR_SHIP, 296, 375},
                  Art{IDR_TICK, 25, 25}, Art{IDR_PANEL_PARCHMENT, 259, 334}}) {
    const JpegImage& image = PictureAtScale(art.id, DpiScale());
    EXPECT_EQ(image.Width(), art.width) << art.id;
    EXPECT_EQ(image.Height(), art.height) << art.id;
    EXPECT_EQ(&PictureAtScale(art.id, DpiScale()), &image) << "decoded twice: " << art.id;
  }
}

// Every picture, decoded from the program's resources, has exactly the
// pixels libjpeg-turbo gives for its file in resources/art: the CRC-32 of
// its rows of blue, green and red bytes as `convert <file> -depth 8 bgr:-`
// writes them (ImageMagick on Debian's own libjpeg-turbo). The program's
// libjpeg is built with only what its pictures need (scripts/bootstrap);
// that must not change a pixel.
TEST(JpegImage, DecodesEachPictureToTheSamePixelsAsTheWholeLibrary) {
  struct Art {
    int id;
    const char* file;
    std::uint32_t crc;
  };
  const Art kArt[] = {{IDR_INTRO_BACKGROUND, "intro.jpg", 0x822233D3},
                      {IDR_INTRO_BACKGROUND_2X, "intro-2x.jpg", 0x50D81D1B},
                      {IDR_PARCHMENT, "parchment.jpg", 0xD4A21BA1},
                      {IDR_PARCHMENT_2X, "parchment-2x.jpg", 0xFDFC43EE},
                      {IDR_SHIP, "ship.jpg", 0x7221ED4D},
                      {IDR_SHIP_2X, "ship-2x.jpg", 0x6A76BD07},
                      {IDR_TICK, "tick.jpg", 0x7D1DD816},
                      {IDR_TICK_2X, "tick-2x.jpg", 0x81C136B6},
                      {IDR_PANEL_PARCHMENT, "panel.jpg", 0xDC76FB2F},
                      {IDR_PANEL_PARCHMENT_2X, "panel-2x.jpg", 0x24EE47C5}};
  for (const Art& art : kArt) {
    const std::unique_ptr<JpegImage> image = JpegImage::DecodeResource(art.id);
    const PixelRows pixels = image->Rows();
    std::string rows;
    for (int y = 0; y < pixels.height; ++y)
      rows.append(reinterpret_cast<const char*>(pixels.bits) + static_cast<std::size_t>(y) * pixels.stride,
                  static_cast<std::size_t>(pixels.width) * 3);
    EXPECT_EQ(Crc32(rows), art.crc) << art.file;
  }
}

TEST(JpegImage, RejectsWhatIsNoJpeg) {
  const std::string garbage = "\xFF\xD8\xFF\xE0 this is not really a JPEG file";
  EXPECT_THROW(JpegImage(reinterpret_cast<const std::uint8_t*>(garbage.data()), garbage.size()), Error);
  EXPECT_THROW(JpegImage(nullptr, 0), Error);
  EXPECT_THROW(PictureAtScale(999, DpiScale()), Error);
}

TEST(PictureControl, SizesItselfAndDrawsItsPicture) {
  HostForm form;
  PictureControl tick;
  tick.Create(form, 30, 40, IDR_TICK);
  RECT r = test::ChildRect(tick.Handle());
  EXPECT_EQ(r.left, 30);
  EXPECT_EQ(r.top, 40);
  EXPECT_EQ(r.right - r.left, 25);
  EXPECT_EQ(r.bottom - r.top, 25);
  const JpegImage& picture = PictureAtScale(IDR_TICK, DpiScale());
  for (POINT p : {POINT{0, 0}, POINT{12, 12}, POINT{24, 24}, POINT{3, 20}}) {
    EXPECT_EQ(ScreenPixel(form.Handle(), 30 + p.x, 40 + p.y), picture.Pixel(p.x, p.y)) << p.x << "," << p.y;
  }
}

TEST(PictureControl, HiddenShowsWhatLiesBeneath) {
  HostForm form(RGB(1, 2, 3));
  PictureControl tick;
  tick.Create(form, 30, 40, IDR_TICK, false);
  EXPECT_FALSE(tick.Visible());
  EXPECT_EQ(ScreenPixel(form.Handle(), 42, 52), RGB(1, 2, 3));
  tick.Show(true);
  EXPECT_EQ(ScreenPixel(form.Handle(), 42, 52), PictureAtScale(IDR_TICK, DpiScale()).Pixel(12, 12));
}

// A window that is done with frees its picture; drawn after all, the
// control decodes it anew and shows the same pixels, as a layer beneath a
// transparent control too.
TEST(PictureControl, DrawsItsPictureAgainAfterReleasingIt) {
  HostForm form(RGB(1, 2, 3));
  PictureControl tick;
  tick.Create(form, 30, 40, IDR_TICK);
  std::vector<COLORREF> before;
  for (POINT p : {POINT{0, 0}, POINT{12, 12}, POINT{24, 24}})
    before.push_back(ScreenPixel(form.Handle(), 30 + p.x, 40 + p.y));
  EXPECT_NE(before[1], RGB(1, 2, 3));
  tick.ReleasePicture();
  tick.ReleasePicture();  // a second release finds nothing to free
  InvalidateRect(form.Handle(), nullptr, FALSE);
  InvalidateRect(tick.Handle(), nullptr, FALSE);
  std::vector<COLORREF> after;
  for (POINT p : {POINT{0, 0}, POINT{12, 12}, POINT{24, 24}})
    after.push_back(ScreenPixel(form.Handle(), 30 + p.x, 40 + p.y));
  EXPECT_EQ(after, before);
  EXPECT_EQ(tick.Picture().Pixel(12, 12), before[1]);
}

// Counts the pixels of one colour in a rectangle of the form's client area.
int CountColor(HWND form, const RECT& r, COLORREF color) { return test::Snapshot(form, r).Count(color); }

TEST(TransparentLabel, DrawsItsCaptionOverThePictureBeneath) {
  HostForm form;
  PictureControl background;
  background.Create(form, 0, 0, IDR_PARCHMENT);
  TransparentLabel label;
  const COLORREF kText = RGB(255, 0, 255);  // a colour the parchment lacks
  label.Create(form, 40, 50, 200, 30, "Wolkenmeer",
               {{kComicSans, 17, true}, kText, TransparentLabel::Align::Center, true});
  EXPECT_EQ(label.Caption(), "Wolkenmeer");
  EXPECT_EQ(label.Text(), "Wolkenmeer");
  const JpegImage& parchment = PictureAtScale(IDR_PARCHMENT, DpiScale());
  // Corners hold no text: the picture shows through.
  EXPECT_EQ(ScreenPixel(form.Handle(), 40, 50), parchment.Pixel(40, 50));
  EXPECT_EQ(ScreenPixel(form.Handle(), 239, 79), parchment.Pixel(239, 79));
  EXPECT_GT(CountColor(form.Handle(), {40, 50, 240, 80}, kText), 20);
  // Centred: nothing of the text in the leftmost and rightmost 30 pixels.
  EXPECT_EQ(CountColor(form.Handle(), {40, 50, 70, 80}, kText), 0);
  EXPECT_EQ(CountColor(form.Handle(), {210, 50, 240, 80}, kText), 0);

  label.SetCaption("");
  EXPECT_EQ(CountColor(form.Handle(), {40, 50, 240, 80}, kText), 0);
}

TEST(TransparentLabel, LeftAlignedStartsAtItsLeftEdge) {
  HostForm form(RGB(0, 0, 0));
  TransparentLabel label;
  label.Create(form, 10, 10, 200, 25, "MMMM", {{kComicSans, 15, true}, RGB(255, 255, 255)});
  EXPECT_GT(CountColor(form.Handle(), {10, 10, 20, 35}, RGB(255, 255, 255)), 0);
  EXPECT_EQ(CountColor(form.Handle(), {150, 10, 210, 35}, RGB(255, 255, 255)), 0);
}

struct BarCase {
  bool smooth;
  int width;
  int min;
  int max;
  int position;
  int filled;
};

class ProgressFillTest : public testing::TestWithParam<BarCase> {};

TEST_P(ProgressFillTest, FillsInProportion) {
  const BarCase& c = GetParam();
  HostForm form;
  FlatProgressBar bar;
  bar.Create(form, 0, 0, c.width, 17, {c.smooth});
  bar.SetMax(c.max);
  bar.SetMin(c.min);
  bar.SetPosition(c.position);
  EXPECT_EQ(bar.FilledWidth(), c.filled);
}

// Bar area: the width less two pixels on each side. Blocks: 8 pixels and a
// gap of 2, whole blocks only.
INSTANTIATE_TEST_SUITE_P(Cases, ProgressFillTest,
                         testing::Values(BarCase{true, 336, 0, 7000, 0, 0}, BarCase{true, 336, 0, 7000, 7000, 332},
                                         BarCase{true, 336, 0, 7000, 3500, 166}, BarCase{true, 104, 0, 100, 1, 1},
                                         BarCase{true, 104, 0, 100, 250, 100},  // clamped to Max
                                         BarCase{true, 104, 10, 20, 15, 50}, BarCase{true, 104, 0, 0, 0, 0},
                                         BarCase{false, 354, 0, 25000, 0, 0},
                                         BarCase{false, 354, 0, 25000, 714, 0},  // below one block of 35
                                         BarCase{false, 354, 0, 25000, 715, 8},
                                         BarCase{false, 354, 0, 25000, 25000, 348},
                                         BarCase{false, 354, 0, 25000, -5, 0}));

TEST(FlatProgressBar, KeepsPositionWithinRange) {
  HostForm form;
  FlatProgressBar bar;
  bar.Create(form, 0, 0, 100, 15, {});
  EXPECT_EQ(bar.Min(), 0);
  EXPECT_EQ(bar.Max(), 100);
  bar.SetPosition(150);
  EXPECT_EQ(bar.Position(), 100);
  bar.SetPosition(-3);
  EXPECT_EQ(bar.Position(), 0);
  bar.SetMax(25000);
  for (int i = 0; i < 25000; ++i) bar.StepIt();
  EXPECT_EQ(bar.Position(), 25000);
}

TEST(FlatProgressBar, EachRaiseIsOnScreenWithoutMessages) {
  HostForm form(RGB(0, 0, 0));
  PictureControl picture;
  picture.Create(form, 0, 0, IDR_INTRO_BACKGROUND);
  FlatProgressBar bar;
  bar.Create(form, 24, 201, 354, 15, {});
  ScreenPixel(form.Handle(), 0, 0);  // everything painted once
  const JpegImage& intro = PictureAtScale(IDR_INTRO_BACKGROUND, DpiScale());
  HDC dc = GetDCEx(form.Handle(), nullptr, DCX_CACHE);
  auto pixel = [&](int x, int y) { return GetPixel(dc, x, y); };
  // Frame, and the background inside it (the bar is transparent).
  EXPECT_EQ(pixel(24, 201), RGB(160, 150, 131));
  EXPECT_EQ(pixel(377, 215), RGB(160, 150, 131));
  EXPECT_EQ(pixel(30, 208), intro.Pixel(30, 208));
  bar.SetMax(25000);
  bar.SetPosition(715);  // the first block: x 26..33
  EXPECT_EQ(pixel(26, 203), RGB(51, 102, 153));
  EXPECT_EQ(pixel(33, 213), RGB(51, 102, 153));
  EXPECT_EQ(pixel(34, 208), intro.Pixel(34, 208));  // the gap
  EXPECT_EQ(pixel(36, 208), intro.Pixel(36, 208));  // the next block, not yet
  bar.SetPosition(25000);
  EXPECT_EQ(pixel(373, 208), RGB(51, 102, 153));
  bar.SetPosition(0);
  EXPECT_EQ(pixel(26, 203), intro.Pixel(26, 203));
  EXPECT_EQ(pixel(373, 208), intro.Pixel(373, 208));
  ReleaseDC(form.Handle(), dc);
}

// A bar drawn step by step shows at every position, going up, going down and
// jumping, what it would show drawn afresh: no step that changes the bar is
// skipped, and none leaves a block behind. The ranges do not divide evenly
// into the bar's blocks or pixels.
struct FollowCase {
  bool smooth;
  int max;
};

class ProgressFollowTest : public testing::TestWithParam<FollowCase> {};

TEST_P(ProgressFollowTest, TheScreenShowsEveryPosition) {
  const FollowCase& c = GetParam();
  const COLORREF ground = RGB(0, 0, 0);
  const COLORREF blue = RGB(51, 102, 153);
  HostForm form(ground);
  FlatProgressBar bar;
  // Bar area x 2..101 (100 pixels): 10 blocks of 8 with gaps of 2.
  bar.Create(form, 0, 0, 104, 15, {c.smooth});
  ScreenPixel(form.Handle(), 0, 0);  // everything painted once
  bar.SetMax(c.max);
  std::vector<int> positions;
  for (int p = 0; p <= c.max; ++p) positions.push_back(p);
  for (int p = c.max; p >= 0; --p) positions.push_back(p);
  for (int p : {c.max, 0, c.max / 2, 1, c.max - 1, c.max / 3, c.max}) positions.push_back(p);
  HDC dc = GetDCEx(form.Handle(), nullptr, DCX_CACHE);
  for (int p : positions) {
    bar.SetPosition(p);
    const int filled = bar.FilledWidth();
    for (int x = 0; x < 100; ++x) {
      const bool inBar = x < filled && (c.smooth || x % 10 < 8);
      ASSERT_EQ(GetPixel(dc, 2 + x, 7), inBar ? blue : ground)
          << "position " << p << " of " << c.max << ", pixel " << x << ", filled " << filled;
    }
  }
  ReleaseDC(form.Handle(), dc);
}

INSTANTIATE_TEST_SUITE_P(Ranges, ProgressFollowTest,
                         testing::Values(FollowCase{false, 7}, FollowCase{false, 23}, FollowCase{false, 301},
                                         FollowCase{true, 7}, FollowCase{true, 301}));

TEST(FlatProgressBar, SmoothBarLiesTwoPixelsInsideTheFrame) {
  HostForm form(RGB(0, 0, 0));
  FlatProgressBar bar;
  bar.Create(form, 24, 100, 336, 17, {true, RGB(51, 102, 153), RGB(162, 154, 130)});
  bar.SetMax(7000);
  bar.SetPosition(7000);
  HWND h = form.Handle();
  EXPECT_EQ(ScreenPixel(h, 24, 100), RGB(162, 154, 130));
  EXPECT_EQ(ScreenPixel(h, 359, 116), RGB(162, 154, 130));
  EXPECT_EQ(ScreenPixel(h, 25, 101), RGB(0, 0, 0));  // the gap
  EXPECT_EQ(ScreenPixel(h, 26, 102), RGB(51, 102, 153));
  EXPECT_EQ(ScreenPixel(h, 357, 114), RGB(51, 102, 153));
  EXPECT_EQ(ScreenPixel(h, 358, 115), RGB(0, 0, 0));
}

}  // namespace
}  // namespace havenlicht
