/*
 * Passes on visibility changes of the ship picture and announces only real ones.
 */
#include "ui/BriefingPanelSurface.h"

#include "ui/AccessibleControl.h"

namespace havenlicht {

void BriefingPanelSurface::ShowShip(bool visible) {
  if (visible == ship_.Visible()) return;
  ship_.Show(visible);
  AnnounceShown(ship_.Handle(), visible);
}

}  // namespace havenlicht
