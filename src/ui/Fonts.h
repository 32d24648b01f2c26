#pragma once
#include <windows.h>

#include <array>
#include <string>

#include "ui/core/DpiScale.h"

namespace havenlicht {

// A font as the windows ask for it: face name (Windows-1252), character
// height in pixels (the cell height less the internal leading) and style.
struct FontSpec {
  std::string face;
  int pixelHeight = 13;
  bool bold = false;
  bool italic = false;
  bool underline = false;

  bool operator==(const FontSpec&) const = default;
};

// The font at a display scale: its height, given at 96 dpi, scaled.
inline FontSpec AtScale(FontSpec font, const DpiScale& scale) {
  font.pixelHeight = scale(font.pixelHeight);
  return font;
}

// The program's fonts. "Comic Sans MS" and "Trebuchet MS" are missing on
// some systems (Wine among them); those get a substitute that is there.
inline constexpr char kComicSans[] = "Comic Sans MS";
inline constexpr char kTrebuchet[] = "Trebuchet MS";

// Substitutes for missing faces, in order of preference: the plain sans
// faces of Windows, then those of Linux systems that Wine runs on.
extern const std::array<const char*, 5> kFontSubstitutes;

// The face actually used for `face`: the face itself when the system has it,
// else the first installed substitute; the face itself when none is there.
std::string ResolveFontFace(const std::string& face);

// A font shared for the lifetime of the process: created once per distinct
// font description and never deleted, so callers select it freely and never
// free it.
// Throws Error when the system cannot create it.
HFONT SharedFont(const FontSpec& wanted);

}  // namespace havenlicht
