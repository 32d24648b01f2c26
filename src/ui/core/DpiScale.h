#pragma once

namespace havenlicht {

// The windows are laid out in pixels at 96 dots per inch; at another display
// scale every coordinate, size and font height is multiplied by dpi / 96 and
// rounded as MulDiv rounds (half away from zero). Place and size are scaled
// each on its own, so that a control keeps the same size wherever it stands.
class DpiScale {
 public:
  static constexpr int kDesignDpi = 96;

  constexpr DpiScale() = default;
  // A dpi of 0 or less (the system would not tell) counts as 96.
  constexpr explicit DpiScale(int dpi) : dpi_(dpi > 0 ? dpi : kDesignDpi) {}

  constexpr int Dpi() const { return dpi_; }
  constexpr bool IsDesign() const { return dpi_ == kDesignDpi; }

  // value * dpi / 96, rounded half away from zero.
  constexpr int operator()(int value) const {
    long long product = static_cast<long long>(value) * dpi_;
    long long half = kDesignDpi / 2;
    return static_cast<int>(product >= 0 ? (product + half) / kDesignDpi : -((-product + half) / kDesignDpi));
  }

  bool operator==(const DpiScale&) const = default;

 private:
  int dpi_ = kDesignDpi;
};

// A rectangle as the layout gives it: left, top, width and height at 96 dpi.
struct DesignRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const DesignRect&) const = default;
};

// The rectangle at the scale's dpi: place and size scaled each on its own.
constexpr DesignRect Scaled(const DesignRect& r, const DpiScale& scale) {
  return {scale(r.left), scale(r.top), scale(r.width), scale(r.height)};
}

}  // namespace havenlicht
