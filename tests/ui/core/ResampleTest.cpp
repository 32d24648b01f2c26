#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ui/core/Resample.h"

namespace havenlicht {
namespace {

// A picture with rows padded to four bytes, as a DIB stores them.
struct Picture {
  Picture(int w, int h) : width(w), height(h), stride((w * 3 + 3) & ~3), bytes(static_cast<size_t>(stride) * h, 0xAB) {}
  PixelRows Rows() { return {bytes.data(), width, height, stride}; }
  Bgr At(int x, int y) const {
    const std::uint8_t* p = &bytes[static_cast<size_t>(y) * stride + x * 3];
    return {p[0], p[1], p[2]};
  }
  void Set(int x, int y, Bgr c) {
    std::uint8_t* p = &bytes[static_cast<size_t>(y) * stride + x * 3];
    p[0] = c.blue;
    p[1] = c.green;
    p[2] = c.red;
  }
  void Fill(Bgr c) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) Set(x, y, c);
  }
  int width, height, stride;
  std::vector<std::uint8_t> bytes;
};

constexpr Bgr kBlack{0, 0, 0};
constexpr Bgr kWhite{255, 255, 255};
constexpr Bgr kMagenta{255, 0, 255};

TEST(Resample, SameSizeCopiesEveryPixel) {
  Picture from(5, 3), to(5, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      from.Set(x, y, {static_cast<std::uint8_t>(x * 50), static_cast<std::uint8_t>(y * 90), 7});
  Resample(from.Rows(), to.Rows());
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(to.At(x, y), from.At(x, y)) << x << "," << y;
}

TEST(Resample, HalvingAveragesEachTwoByTwoBlock) {
  Picture from(4, 2), to(2, 1);
  from.Fill(kBlack);
  from.Set(0, 0, kWhite);  // one white pixel of four: a quarter grey
  from.Set(2, 0, kWhite);
  from.Set(3, 0, kWhite);
  from.Set(2, 1, kWhite);  // three of four
  Resample(from.Rows(), to.Rows());
  EXPECT_EQ(to.At(0, 0), (Bgr{64, 64, 64}));
  EXPECT_EQ(to.At(1, 0), (Bgr{191, 191, 191}));
}

TEST(Resample, TwoToOneAndAHalfWeighsByCoveredArea) {
  // Four source columns into three target columns: each target column
  // covers 4/3 source columns; the middle one half of columns 1 and 2.
  Picture from(4, 1), to(3, 1);
  from.Set(0, 0, {0, 0, 0});
  from.Set(1, 0, {100, 100, 100});
  from.Set(2, 0, {180, 180, 180});
  from.Set(3, 0, {240, 240, 240});
  Resample(from.Rows(), to.Rows());
  EXPECT_EQ(to.At(0, 0).red, 25);   // (1 * 0 + 1/3 * 100) * 3/4
  EXPECT_EQ(to.At(1, 0).red, 140);  // (2/3 * 100 + 2/3 * 180) * 3/4
  EXPECT_EQ(to.At(2, 0).red, 225);  // (1/3 * 180 + 1 * 240) * 3/4
}

TEST(Resample, GrowingBlendsNeighboursAndKeepsFlatAreasFlat) {
  Picture from(2, 2), to(5, 5);
  from.Fill({10, 100, 200});
  Resample(from.Rows(), to.Rows());
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(to.At(x, y), (Bgr{10, 100, 200}));

  Picture edge(2, 1), wide(4, 1);
  edge.Set(0, 0, kBlack);
  edge.Set(1, 0, kWhite);
  Resample(edge.Rows(), wide.Rows());
  EXPECT_EQ(wide.At(0, 0), kBlack);
  EXPECT_EQ(wide.At(1, 0), (Bgr{64, 64, 64}));  // a quarter of the way to white
  EXPECT_EQ(wide.At(2, 0), (Bgr{191, 191, 191}));
  EXPECT_EQ(wide.At(3, 0), kWhite);
}

TEST(Resample, SeeThroughColourNeverTintsAnEdge) {
  // A red square on magenta, shrunk from 8 x 8 to 6 x 6: every target pixel
  // is either exactly magenta or exactly the square's red, never a mix.
  Picture from(8, 8), to(6, 6);
  from.Fill(kMagenta);
  for (int y = 2; y < 6; ++y)
    for (int x = 2; x < 6; ++x) from.Set(x, y, {0, 0, 200});
  Resample(from.Rows(), to.Rows(), kMagenta);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      Bgr c = to.At(x, y);
      EXPECT_TRUE(c == kMagenta || c == (Bgr{0, 0, 200})) << x << "," << y;
    }
  }
  EXPECT_EQ(to.At(0, 0), kMagenta);
  EXPECT_EQ(to.At(2, 2), (Bgr{0, 0, 200}));
  EXPECT_EQ(to.At(1, 1), kMagenta);  // a quarter covered by the square

  // Halved, the square lands on whole target pixels: 2 x 2 of 4 x 4.
  Picture half(4, 4);
  Resample(from.Rows(), half.Rows(), kMagenta);
  int red = 0;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) red += half.At(x, y) == (Bgr{0, 0, 200});
  EXPECT_EQ(red, 4);
  EXPECT_EQ(half.At(1, 1), (Bgr{0, 0, 200}));
  EXPECT_EQ(half.At(3, 3), kMagenta);
}

TEST(Resample, WithoutSeeThroughTheSameColourIsAveraged) {
  Picture from(2, 1), to(1, 1);
  from.Set(0, 0, kMagenta);
  from.Set(1, 0, kBlack);
  Resample(from.Rows(), to.Rows());
  EXPECT_EQ(to.At(0, 0), (Bgr{128, 0, 128}));
}

}  // namespace
}  // namespace havenlicht
