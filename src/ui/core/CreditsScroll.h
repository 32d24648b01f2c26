#pragma once
#include <cstddef>

namespace havenlicht {

// The arithmetic of a credits panel. y is the text position: the top of
// line 0 in pixels from the panel's top edge; line i starts at y + i * h.

// Where the text starts when animation is switched on: one line height below
// the bottom edge.
int CreditsRestartTop(int panelHeight, int lineHeight);
// Where the text stands when the panel is shown: its top at the bottom edge.
int CreditsShownTop(int panelHeight);

// One step: once y is above -(lineCount * lineHeight) the last line has left
// the top and the text comes in again at the bottom edge; otherwise it moves
// up `step` pixels (one at 96 dpi).
int NextCreditsTop(int y, std::size_t lineCount, int lineHeight, int panelHeight, int step = 1);

// The lines to draw: first .. end-1. Lines wholly above the top edge are
// skipped; drawing stops at the first line that starts at or below the
// bottom edge. Empty (first == end) when nothing is in sight.
struct CreditsLineRange {
  std::size_t first = 0;
  std::size_t end = 0;
  bool operator==(const CreditsLineRange&) const = default;
};
CreditsLineRange VisibleCreditsLines(int y, std::size_t lineCount, int lineHeight, int panelHeight);

}  // namespace havenlicht
