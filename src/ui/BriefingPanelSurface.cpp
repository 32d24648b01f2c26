#include "ui/BriefingPanelSurface.h"

namespace havenlicht {

void BriefingPanelSurface::AppendPanelLines(const std::vector<std::string>& lines) {
  for (const auto& line : lines) panel_.AddCredit(line);
}

}  // namespace havenlicht
