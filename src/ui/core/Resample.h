#pragma once
#include <cstdint>
#include <optional>

namespace havenlicht {

// A picture in memory as a 24-bit DIB holds it: rows top to bottom, three
// bytes per pixel in the order blue, green, red, `stride` bytes per row.
struct PixelRows {
  std::uint8_t* bits = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
};

// A colour in the byte order of PixelRows.
struct Bgr {
  std::uint8_t blue = 0;
  std::uint8_t green = 0;
  std::uint8_t red = 0;
  bool operator==(const Bgr&) const = default;
};

// Resamples `from` into `to` (both sizes given by the rows, neither empty),
// smoothly: each target pixel is the average of the source area it covers
// when the picture shrinks, a linear blend of its two nearest source pixels
// in each direction when it grows. The same size copies the pixels as they
// are.
//
// With a `seeThrough` colour, pixels of that colour are left out of the
// averages, and a target pixel becomes that colour when less than half of
// its area was covered by other pixels: the edge stays sharp and no pixel
// takes on a tint of the see-through colour.
void Resample(const PixelRows& from, const PixelRows& to, std::optional<Bgr> seeThrough = std::nullopt);

}  // namespace havenlicht
