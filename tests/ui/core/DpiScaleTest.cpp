#include <gtest/gtest.h>

#include <ostream>

#include "ui/core/DpiScale.h"

namespace havenlicht {
namespace {

struct ScaleCase {
  int value;
  int dpi;
  int scaled;
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.value << " at " << c.dpi << " dpi"; }

class DpiScaleTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(DpiScaleTest, RoundsHalfAwayFromZeroLikeMulDiv) {
  const ScaleCase& c = GetParam();
  EXPECT_EQ(DpiScale(c.dpi)(c.value), c.scaled) << c.value << " at " << c.dpi << " dpi";
}

INSTANTIATE_TEST_SUITE_P(Values, DpiScaleTest,
                         testing::Values(ScaleCase{673, 96, 673}, ScaleCase{673, 144, 1010}, ScaleCase{373, 144, 560},
                                         // exactly half a pixel: rounded up, and down for negative values
                                         ScaleCase{129, 144, 194}, ScaleCase{25, 144, 38}, ScaleCase{-25, 144, -38},
                                         ScaleCase{305, 144, 458}, ScaleCase{250, 144, 375},
                                         // 120 dpi: a quarter more; below half a pixel rounds down
                                         ScaleCase{13, 120, 16}, ScaleCase{11, 120, 14}, ScaleCase{1, 120, 1},
                                         ScaleCase{15, 192, 30}, ScaleCase{0, 144, 0}, ScaleCase{7, 72, 5}));

TEST(DpiScale, UnknownDpiCountsAsDesign) {
  EXPECT_EQ(DpiScale(0).Dpi(), 96);
  EXPECT_TRUE(DpiScale(-3).IsDesign());
  EXPECT_FALSE(DpiScale(120).IsDesign());
}

TEST(DpiScale, RectanglesScalePlaceAndSizeApart) {
  // A one-pixel control at 1, 1 is two pixels wide at 144 dpi, with its
  // right edge at 4, not at 2 * 1.5 = 3.
  EXPECT_EQ(Scaled(DesignRect{1, 1, 1, 1}, DpiScale(144)), (DesignRect{2, 2, 2, 2}));
  EXPECT_EQ(Scaled(DesignRect{232, 328, 129, 25}, DpiScale(144)), (DesignRect{348, 492, 194, 38}));
  EXPECT_EQ(Scaled(DesignRect{40, 44, 305, 30}, DpiScale(144)), (DesignRect{60, 66, 458, 45}));
  EXPECT_EQ(Scaled(DesignRect{88, 200, 250, 25}, DpiScale(144)), (DesignRect{132, 300, 375, 38}));
  EXPECT_EQ(Scaled(DesignRect{88, 136, 250, 25}, DpiScale(120)), (DesignRect{110, 170, 313, 31}));
  EXPECT_EQ(Scaled(DesignRect{8, 8, 281, 361}, DpiScale(96)), (DesignRect{8, 8, 281, 361}));
}

}  // namespace
}  // namespace havenlicht
