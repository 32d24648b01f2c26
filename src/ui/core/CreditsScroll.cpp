/*
 * Works out the scroll position and the visible lines from plain numbers, keeping no state: the
 * caller holds y and passes it in again.
 */
#include "ui/core/CreditsScroll.h"

namespace havenlicht {

int CreditsRestartTop(int panelHeight, int lineHeight) { return panelHeight + lineHeight; }

int CreditsShownTop(int panelHeight) { return panelHeight; }

int NextCreditsTop(int y, std::size_t lineCount, int lineHeight, int panelHeight, int step) {
  long long textHeight = static_cast<long long>(lineCount) * lineHeight;
  // Strictly less: 3 lines of 20 still step from -60 to -61, and only the next call restarts at
  // the bottom.
  if (y < -textHeight) return panelHeight;
  return y - step;
}

CreditsLineRange VisibleCreditsLines(int y, std::size_t lineCount, int lineHeight, int panelHeight) {
  if (lineHeight <= 0 || lineCount == 0) return {};
  // Lines wholly above the top edge: those whose bottom y + (i + 1) * h <= 0.
  long long first = 0;
  if (y < 0) first = (-static_cast<long long>(y)) / lineHeight;
  CreditsLineRange range;
  if (first >= static_cast<long long>(lineCount)) return {lineCount, lineCount};
  range.first = static_cast<std::size_t>(first);
  range.end = range.first;
  while (range.end < lineCount && y + static_cast<long long>(range.end) * lineHeight < panelHeight) ++range.end;
  return range;
}

}  // namespace havenlicht
