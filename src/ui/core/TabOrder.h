#pragma once
#include <vector>

namespace havenlicht {

// The tab stop that Tab (or Shift+Tab, `backward`) moves the focus to from
// stop `current`, given which stops, in tab order, can take the focus now:
// the next available one, round the end to the start. From outside the stops
// (`current` -1), the first available one (or the last, backward). -1 when
// none is available.
int NextTabStop(const std::vector<bool>& available, int current, bool backward);

}  // namespace havenlicht
