/*
 * Goes once round the stops at most, trying `current` last, so it is returned when it alone is
 * available.
 */
#include "ui/core/TabOrder.h"

namespace havenlicht {

int NextTabStop(const std::vector<bool>& available, int current, bool backward) {
  const int count = static_cast<int>(available.size());
  if (count == 0) return -1;
  // Backward is count - 1 steps forward, round the end.
  const int step = backward ? count - 1 : 1;
  int start = current;
  // Chosen so that the first step lands on stop 0, or on the last one backward.
  if (current < 0 || current >= count) start = backward ? 0 : count - 1;
  for (int i = 1; i <= count; ++i) {
    const int candidate = (start + i * step) % count;
    if (available[static_cast<std::vector<bool>::size_type>(candidate)]) return candidate;
  }
  return -1;
}

}  // namespace havenlicht
