#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace havenlicht {

struct RgbColor {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const RgbColor&) const = default;
};

// One line of a credits panel with its markup codes taken out.
struct CreditsLine {
  std::string text;               // what is drawn
  bool boldAlone = false;         // "&b": bold, the base font's other styles dropped
  bool italic = false;            // "&i"
  bool underline = false;         // "&u"
  std::optional<RgbColor> color;  // "&cR,G,B;": the last valid code of the line

  bool operator==(const CreditsLine&) const = default;
};

// Splits a line into its text and the styles its codes ask for. Codes act on
// the whole line wherever they stand, letter case aside:
//   "&b" "&i" "&u"  styles as above;
//   "&c"            colour: everything up to the next ";" (consumed) or the
//                   line's end; it counts when it is exactly three decimal
//                   numbers 0..255 separated by ","; any other content (numbers
//                   missing, not decimal, above 255, more than three) is
//                   dropped and leaves the colour as it was;
//   "&&"            one "&" drawn;
//   "&" + other     both dropped; "&" at the end of the line dropped.
// Never fails.
CreditsLine ParseCreditsLine(std::string_view line);

}  // namespace havenlicht
