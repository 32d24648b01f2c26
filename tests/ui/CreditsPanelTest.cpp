/*
 * Exercises a panel of scrolling lines in a real window: a test puts the panel on a host form,
 * sets its lines and timing, then reads its state or the pixels the form shows. Text positions are
 * the top of the first line in panel coordinates, falling by one pixel a step from the bottom edge
 * at 334. An interval of 0 keeps the timer off, so that a test can move the text by its own calls
 * to Step.
 */
#include <gtest/gtest.h>

#include <string>

#include "resource.h"
#include "ui/CreditsPanel.h"
#include "ui/JpegImage.h"
#include "ui/ScaledPicture.h"
#include "ui/UiTesting.h"

namespace havenlicht {
namespace {

using test::HostForm;
using test::Snapshot;

constexpr COLORREF kPanel = RGB(128, 0, 0);
constexpr COLORREF kBorder = RGB(239, 233, 224);
constexpr COLORREF kText = RGB(255, 255, 255);
constexpr RECT kPlace{10, 10, 267, 344};  // 257 x 334

struct Fixture {
  HostForm form{RGB(0, 0, 40), 300, 360};
  CreditsPanel panel;
  explicit Fixture(bool visible = true) {
    panel.Create(form, kPlace.left, kPlace.top, 257, 334, visible);
    panel.SetCreditsFont({kComicSans, 13, true}, kText);
    panel.SetBackgroundColor(kPanel);
    panel.SetBorder(true, kBorder);
  }
  Snapshot Shot() const { return Snapshot(form.Handle(), kPlace); }
  // Steps until line `index` starts at `top` (panel coordinates).
  void MoveLineTo(std::size_t index, int top) {
    // Puts the text one line height below the bottom edge even when it is already animated, so the
    // loop starts from a known place.
    panel.SetAnimate(true);
    panel.SetInterval(0);
    int target = top - static_cast<int>(index) * panel.LineHeight();
    while (panel.TextTop() > target) panel.Step();
  }
};

struct TimerCase {
  bool visible;
  bool animate;
  unsigned interval;
  bool scrolling;
};

class CreditsTimerTest : public testing::TestWithParam<TimerCase> {};

TEST_P(CreditsTimerTest, RunsOnlyWhenVisibleAnimatedAndTimed) {
  const TimerCase& c = GetParam();
  Fixture f(c.visible);
  f.panel.SetInterval(c.interval);
  f.panel.SetAnimate(c.animate);
  EXPECT_EQ(f.panel.Scrolling(), c.scrolling);
}

// One case meets all three conditions, the next three each fail one of them, and the last fails
// all.
INSTANTIATE_TEST_SUITE_P(Cases, CreditsTimerTest,
                         testing::Values(TimerCase{true, true, 30, true}, TimerCase{true, true, 0, false},
                                         TimerCase{true, false, 30, false}, TimerCase{false, true, 30, false},
                                         TimerCase{false, false, 0, false}));

// Turns each condition off and, except the last, on again: each setter has to start or stop the
// timer by itself.
TEST(CreditsPanel, TimerFollowsEachChange) {
  Fixture f;
  f.panel.SetInterval(30);
  f.panel.SetAnimate(true);
  EXPECT_TRUE(f.panel.Scrolling());
  f.panel.SetInterval(0);
  EXPECT_FALSE(f.panel.Scrolling());
  f.panel.SetInterval(30);
  EXPECT_TRUE(f.panel.Scrolling());
  f.panel.SetVisible(false);
  EXPECT_FALSE(f.panel.Scrolling());
  f.panel.SetVisible(true);
  EXPECT_TRUE(f.panel.Scrolling());
  f.panel.SetAnimate(false);
  EXPECT_FALSE(f.panel.Scrolling());
}

TEST(CreditsPanel, TimerStepsTheText) {
  Fixture f;
  f.panel.SetCredits({"eins", "zwei"});
  f.panel.SetInterval(10);
  f.panel.SetAnimate(true);
  int start = f.panel.TextTop();
  // If the timer never moves the text, the wait gives up after about ten seconds and the check
  // after the loop fails.
  DWORD giveUp = GetTickCount() + 10000;
  while (f.panel.TextTop() == start && GetTickCount() < giveUp) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    test::PumpMessages();
  }
  EXPECT_LT(f.panel.TextTop(), start);
}

TEST(CreditsPanel, PositionsOnAnimateAndVisible) {
  Fixture f(false);
  f.panel.SetCredits({"a", "b", "c"});
  int h = f.panel.LineHeight();
  // Keeps 334 + h well apart from 334, so the two starting places can't be mistaken for each
  // other.
  ASSERT_GT(h, 10);
  f.panel.SetInterval(0);
  f.panel.SetAnimate(true);
  EXPECT_EQ(f.panel.TextTop(), 334 + h);  // one line height below the bottom edge
  f.panel.SetVisible(true);
  EXPECT_EQ(f.panel.TextTop(), 334);  // top of the text at the bottom edge
  f.panel.Step();
  f.panel.Step();
  EXPECT_EQ(f.panel.TextTop(), 332);
  f.panel.SetVisible(true);  // already visible: nothing changes
  EXPECT_EQ(f.panel.TextTop(), 332);
  f.panel.SetInterval(50);  // resumes where the text stands
  EXPECT_EQ(f.panel.TextTop(), 332);
  f.panel.SetAnimate(true);  // also when already animated: restarts
  EXPECT_EQ(f.panel.TextTop(), 334 + h);
  f.panel.SetVisible(false);
  f.panel.SetVisible(false);
  EXPECT_EQ(f.panel.TextTop(), 334 + h);
}

TEST(CreditsPanel, WrapsToTheBottomEdgeAfterTheLastLine) {
  Fixture f;
  f.panel.SetCredits({"a", "b"});
  f.panel.SetInterval(0);
  f.panel.SetAnimate(true);
  int h = f.panel.LineHeight();
  int steps = 0;
  while (f.panel.TextTop() >= -2 * h) {
    f.panel.Step();
    ++steps;
  }
  // With h at 20 the text goes from 354 to -41, the first place past -2 * 20: 395 steps, or 334 +
  // 20 + 40 + 1.
  EXPECT_EQ(steps, 334 + h + 2 * h + 1);
  f.panel.Step();
  // A wrap returns to the edge itself, not to the place one line lower where SetAnimate starts.
  EXPECT_EQ(f.panel.TextTop(), 334);
}

TEST(CreditsPanel, KeepsItsLines) {
  Fixture f;
  f.panel.SetCredits({"x"});
  f.panel.AddCredit("y");
  EXPECT_EQ(f.panel.Credits(), (std::vector<std::string>{"x", "y"}));
  f.panel.ClearCredits();
  EXPECT_TRUE(f.panel.Credits().empty());
}

TEST(CreditsPanel, DrawsBackgroundBorderAndColouredLines) {
  Fixture f;
  // The middle line has no colour code, so it also shows that the green of the line before doesn't
  // carry over.
  f.panel.SetCredits({"&c0,255,0;GRUEN GRUEN", "WEISS WEISS", "&c255,0,0;&uROT ROT"});
  f.MoveLineTo(0, 100);
  int h = f.panel.LineHeight();
  Snapshot shot = f.Shot();
  int top = kPlace.top + 100;
  EXPECT_EQ(shot.At(kPlace.left, kPlace.top), kBorder);
  EXPECT_EQ(shot.At(kPlace.right - 1, kPlace.bottom - 1), kBorder);
  EXPECT_EQ(shot.At(kPlace.left + 100, kPlace.bottom - 1), kBorder);
  EXPECT_EQ(shot.At(kPlace.left + 5, kPlace.top + 5), kPanel);
  Snapshot line0(f.form.Handle(), {kPlace.left, top, kPlace.right, top + h});
  Snapshot line1(f.form.Handle(), {kPlace.left, top + h, kPlace.right, top + 2 * h});
  Snapshot line2(f.form.Handle(), {kPlace.left, top + 2 * h, kPlace.right, top + 3 * h});
  EXPECT_GT(line0.Count(RGB(0, 255, 0)), 10);
  EXPECT_EQ(line0.Count(kText), 0);
  EXPECT_GT(line1.Count(kText), 10);
  EXPECT_GT(line2.Count(RGB(255, 0, 0)), 10);
  // Centred: as much room on the left as on the right.
  RECT r = line1.Bounds(kText);
  int leftRoom = r.left - kPlace.left;
  int rightRoom = kPlace.right - r.right;
  EXPECT_LE(std::abs(leftRoom - rightRoom), 3) << leftRoom << " / " << rightRoom;
  // Nothing above the first line or below the last.
  Snapshot above(f.form.Handle(), {kPlace.left + 1, kPlace.top + 1, kPlace.right - 1, top});
  // Leaves out the one-pixel border: 255 columns by 99 rows, so all 25245 pixels must be
  // background.
  EXPECT_EQ(above.Count(kPanel), (kPlace.right - kPlace.left - 2) * (top - kPlace.top - 1));
}

TEST(CreditsPanel, CutsWideLinesOnBothSidesAndDrawsBorderOverText) {
  Fixture f;
  f.panel.SetCredits({std::string(80, 'W')});
  f.MoveLineTo(0, 100);
  int h = f.panel.LineHeight();
  Snapshot line(f.form.Handle(), {kPlace.left, kPlace.top + 100, kPlace.right, kPlace.top + 100 + h});
  RECT r = line.Bounds(kText);
  EXPECT_EQ(r.left, kPlace.left + 1);
  EXPECT_EQ(r.right, kPlace.right - 1);
  // Five rows into the line, where a letter could cover the edge: the border has to win over the
  // text.
  EXPECT_EQ(line.At(kPlace.left, kPlace.top + 105), kBorder);
}

TEST(CreditsPanel, StretchesItsBackgroundPicture) {
  HostForm form(RGB(0, 0, 0), 300, 360);
  CreditsPanel panel;
  panel.Create(form, 0, 0, 259, 334);  // the picture's own size: no stretch
  panel.SetBackgroundImage(IDR_PANEL_PARCHMENT);
  const JpegImage& picture = PictureAtScale(IDR_PANEL_PARCHMENT, DpiScale());
  Snapshot shot(form.Handle(), {0, 0, 259, 334});
  // With the panel at 0, 0 a point has the same coordinates in the form and in the picture, so
  // pixels compare directly.
  for (POINT p : {POINT{1, 1}, POINT{100, 50}, POINT{257, 332}, POINT{30, 300}}) {
    EXPECT_EQ(shot.At(p.x, p.y), picture.Pixel(p.x, p.y)) << p.x << "," << p.y;
  }
  panel.SetBackgroundImage(0);
  panel.SetBackgroundColor(RGB(1, 2, 3));
  EXPECT_EQ(test::ScreenPixel(form.Handle(), 100, 50), RGB(1, 2, 3));
}

TEST(CreditsPanel, HiddenDrawsNothing) {
  Fixture f(false);
  f.panel.SetCredits({"WEISS"});
  // The form's own colour, not kPanel, is found inside the panel's place.
  EXPECT_EQ(test::ScreenPixel(f.form.Handle(), kPlace.left + 5, kPlace.top + 5), RGB(0, 0, 40));
}

TEST(CreditsPanel, ClickRunsOnClick) {
  Fixture f;
  int clicks = 0;
  f.panel.SetOnClick([&] { ++clicks; });
  test::Click(f.panel.Handle(), 50, 50);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace havenlicht
