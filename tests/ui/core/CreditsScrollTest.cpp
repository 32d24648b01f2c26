#include <gtest/gtest.h>

#include <ostream>

#include "ui/core/CreditsScroll.h"

namespace havenlicht {
namespace {

TEST(CreditsScroll, StartPositions) {
  EXPECT_EQ(CreditsRestartTop(361, 16), 377);
  EXPECT_EQ(CreditsShownTop(334), 334);
}

struct StepCase {
  int y;
  std::size_t lines;
  int h;
  int panel;
  int next;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << "y=" << c.y << " lines=" << c.lines; }

class CreditsStepTest : public testing::TestWithParam<StepCase> {};

TEST_P(CreditsStepTest, Steps) {
  const StepCase& c = GetParam();
  EXPECT_EQ(NextCreditsTop(c.y, c.lines, c.h, c.panel), c.next) << "y=" << c.y;
}

INSTANTIATE_TEST_SUITE_P(Cases, CreditsStepTest,
                         testing::Values(StepCase{377, 31, 16, 361, 376}, StepCase{0, 31, 16, 361, -1},
                                         // The last line's bottom reaches the top edge at -496: one
                                         // more step, then the text comes in again from below.
                                         StepCase{-495, 31, 16, 361, -496}, StepCase{-496, 31, 16, 361, -497},
                                         StepCase{-497, 31, 16, 361, 361}, StepCase{-5000, 31, 16, 361, 361},
                                         // No lines: wraps as soon as the position is above the top.
                                         StepCase{0, 0, 16, 100, -1}, StepCase{-1, 0, 16, 100, 100}));

TEST(CreditsScroll, ScaledStepMovesFurtherButWrapsAtTheSameLine) {
  // At 144 dpi a step is two pixels; the text still wraps only once the
  // last line's bottom has passed the top edge.
  EXPECT_EQ(NextCreditsTop(501, 31, 24, 501, 2), 499);
  EXPECT_EQ(NextCreditsTop(-744, 31, 24, 501, 2), -746);
  EXPECT_EQ(NextCreditsTop(-745, 31, 24, 501, 2), 501);
}

TEST(CreditsScroll, FullCycleReturnsToBottomEdge) {
  int y = CreditsShownTop(100);
  int steps = 0;
  do {
    y = NextCreditsTop(y, 3, 10, 100);
    ++steps;
  } while (y != 100 && steps < 1000);
  // 100 down to -31 is 131 single steps, then the wrap.
  EXPECT_EQ(steps, 132);
}

struct RangeCase {
  int y;
  std::size_t lines;
  int h;
  int panel;
  CreditsLineRange range;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << "y=" << c.y << " lines=" << c.lines; }

class CreditsRangeTest : public testing::TestWithParam<RangeCase> {};

TEST_P(CreditsRangeTest, PicksLines) {
  const RangeCase& c = GetParam();
  CreditsLineRange r = VisibleCreditsLines(c.y, c.lines, c.h, c.panel);
  EXPECT_EQ(r.first, c.range.first) << "y=" << c.y;
  EXPECT_EQ(r.end, c.range.end) << "y=" << c.y;
}

INSTANTIATE_TEST_SUITE_P(Cases, CreditsRangeTest,
                         testing::Values(RangeCase{0, 31, 16, 100, {0, 7}},  // 6 * 16 = 96 < 100 still starts inside
                                         RangeCase{
                                             4, 31, 16, 100, {0, 6}},  // line 6 starts at 100: at the edge, not drawn
                                         RangeCase{100, 31, 16, 100, {0, 0}},  // text wholly below
                                         RangeCase{117, 31, 16, 100, {0, 0}},
                                         RangeCase{-15, 31, 16, 100, {0, 8}},  // line 0 still shows its last row
                                         RangeCase{-16, 31, 16, 100, {1, 8}},  // line 0 wholly above
                                         RangeCase{-17, 31, 16, 100, {1, 8}},
                                         RangeCase{-480, 31, 16, 100, {30, 31}},  // only the last line left
                                         RangeCase{-496, 31, 16, 100, {31, 31}},  // all gone
                                         RangeCase{-10, 0, 16, 100, {0, 0}}, RangeCase{10, 3, 16, 100, {0, 3}},
                                         RangeCase{0, 3, 0, 100, {0, 0}}));

}  // namespace
}  // namespace havenlicht
