/*
 * Scales in two passes, across and then down, through a buffer of target width and source height.
 * Taps works out the weights for each axis once, and both passes apply them. See-through pixels
 * add neither colour nor coverage, so the coverage carried along with the sums tells at the end
 * how much of a target pixel was really filled.
 */
#include "ui/core/Resample.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace havenlicht {

namespace {

struct Tap {
  int source;
  double weight;
};

// For each target index, the source indices it draws from with their
// weights, which add up to 1.
std::vector<std::vector<Tap>> Taps(int sourceSize, int targetSize) {
  std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(targetSize));
  double ratio = static_cast<double>(sourceSize) / targetSize;
  for (int t = 0; t < targetSize; ++t) {
    std::vector<Tap>& list = taps[static_cast<std::size_t>(t)];
    if (sourceSize == targetSize) {
      list.push_back({t, 1.0});
    } else if (targetSize < sourceSize) {
      double from = t * ratio;
      double to = (t + 1) * ratio;
      // Shrinking 3 to 2 has a ratio of 1.5: target 0 spans 0 to 1.5 and takes source 0 with
      // weight 2/3 and source 1 with 1/3.
      for (int s = static_cast<int>(std::floor(from)); s < std::min(sourceSize, static_cast<int>(std::ceil(to))); ++s) {
        double covered = std::min(to, s + 1.0) - std::max(from, static_cast<double>(s));
        if (covered > 0) list.push_back({s, covered / ratio});
      }
    } else {
      // Lines up pixel centres rather than left edges. Growing 2 to 4, target 0 has its centre at
      // -0.25, so both taps clamp to source 0 with weights 0.25 and 0.75, which still add up to 1.
      double centre = (t + 0.5) * ratio - 0.5;
      int left = static_cast<int>(std::floor(centre));
      double right = centre - left;
      list.push_back({std::clamp(left, 0, sourceSize - 1), 1.0 - right});
      list.push_back({std::clamp(left + 1, 0, sourceSize - 1), right});
    }
  }
  return taps;
}

// Blue, green, red weighted by coverage, and the coverage itself.
struct Sample {
  double blue = 0;
  double green = 0;
  double red = 0;
  double cover = 0;
};

// Dividing by the coverage gives the average of the counted pixels alone: a sum of 150 at coverage
// 0.75 becomes 200. The coverage must not be 0.
std::uint8_t Channel(double premultiplied, double cover) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(premultiplied / cover), 0L, 255L));
}

}  // namespace

void Resample(const PixelRows& from, const PixelRows& to, std::optional<Bgr> seeThrough) {
  std::vector<std::vector<Tap>> across = Taps(from.width, to.width);
  std::vector<std::vector<Tap>> down = Taps(from.height, to.height);

  // First across each source row, then down each target column.
  std::vector<Sample> rows(static_cast<std::size_t>(to.width) * static_cast<std::size_t>(from.height));
  for (int y = 0; y < from.height; ++y) {
    const std::uint8_t* line = from.bits + static_cast<std::ptrdiff_t>(y) * from.stride;
    for (int x = 0; x < to.width; ++x) {
      Sample sum;
      for (const Tap& tap : across[static_cast<std::size_t>(x)]) {
        const std::uint8_t* p = line + tap.source * 3;
        if (seeThrough && Bgr{p[0], p[1], p[2]} == *seeThrough) continue;
        sum.blue += p[0] * tap.weight;
        sum.green += p[1] * tap.weight;
        sum.red += p[2] * tap.weight;
        sum.cover += tap.weight;
      }
      // Kept as unrounded doubles, so that rounding happens just once, in Channel.
      rows[static_cast<std::size_t>(y) * to.width + x] = sum;
    }
  }
  for (int y = 0; y < to.height; ++y) {
    std::uint8_t* line = to.bits + static_cast<std::ptrdiff_t>(y) * to.stride;
    for (int x = 0; x < to.width; ++x) {
      Sample sum;
      for (const Tap& tap : down[static_cast<std::size_t>(y)]) {
        const Sample& s = rows[static_cast<std::size_t>(tap.source) * to.width + x];
        sum.blue += s.blue * tap.weight;
        sum.green += s.green * tap.weight;
        sum.red += s.red * tap.weight;
        sum.cover += s.cover * tap.weight;
      }
      std::uint8_t* p = line + x * 3;
      // This branch also keeps Channel from dividing by zero where all the source pixels were
      // see-through. Coverage of exactly 0.5 keeps the colour.
      if (seeThrough && sum.cover < 0.5) {
        p[0] = seeThrough->blue;
        p[1] = seeThrough->green;
        p[2] = seeThrough->red;
      } else {
        p[0] = Channel(sum.blue, sum.cover);
        p[1] = Channel(sum.green, sum.cover);
        p[2] = Channel(sum.red, sum.cover);
      }
    }
  }
}

}  // namespace havenlicht
