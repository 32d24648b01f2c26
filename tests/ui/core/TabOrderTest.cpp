/*
 * Checks NextTabStop, which gets a list of available stops, the current index and a direction, and
 * returns the index of the next available stop. The search passes over unavailable stops and goes
 * round at both ends. Each table row is one call, most of them on lists shaped like the main
 * window's stops.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ui/core/TabOrder.h"

namespace havenlicht {
namespace {

struct TabCase {
  const char* name;
  std::vector<bool> available;
  // An index outside the list, such as -1 or 9 of two stops, means that no stop is current:
  // forward then begins at the first stop, backward at the last.
  int current;
  bool backward;
  // Expected index into the same list, or -1 when no stop is available.
  int next;
};

void PrintTo(const TabCase& c, std::ostream* os) { *os << c.name; }

class TabOrderTest : public testing::TestWithParam<TabCase> {};

TEST_P(TabOrderTest, MovesToTheNextAvailableStop) {
  const TabCase& c = GetParam();
  EXPECT_EQ(NextTabStop(c.available, c.current, c.backward), c.next);
}

// The main window's eight stops: five briefing buttons, "Beenden", "Info",
// "Installieren"; with three scenes the last two briefing buttons are hidden.
const std::vector<bool> kThreeScenes = {true, true, true, false, false, true, true, true};
// Only the last stop differs from the list above. From 6 forward the search passes 7 and goes
// round to 0; from 0 backward it goes round to 7, passes it and ends at 6.
const std::vector<bool> kInstalled = {true, true, true, false, false, true, true, false};
// Only 5 and 6 are left, so the two lead to each other: from 6 forward the search passes 7 and
// then 0 to 4 before it reaches 5.
const std::vector<bool> kDamaged = {false, false, false, false, false, true, true, false};

// The search has to come back to the current stop itself, or "OneStopStaysThere" would give -1
// instead of 1. It must also end after one round when nothing is available, and cope with an empty
// list, where there is no index to look at.
INSTANTIATE_TEST_SUITE_P(Cases, TabOrderTest,
                         testing::Values(TabCase{"ForwardToTheNext", kThreeScenes, 0, false, 1},
                                         TabCase{"ForwardOverHiddenStops", kThreeScenes, 2, false, 5},
                                         TabCase{"ForwardRoundTheEnd", kThreeScenes, 7, false, 0},
                                         TabCase{"BackwardToThePrevious", kThreeScenes, 6, true, 5},
                                         TabCase{"BackwardOverHiddenStops", kThreeScenes, 5, true, 2},
                                         TabCase{"BackwardRoundTheStart", kThreeScenes, 0, true, 7},
                                         TabCase{"FromOutsideForwardTheFirst", kThreeScenes, -1, false, 0},
                                         TabCase{"FromOutsideBackwardTheLast", kThreeScenes, -1, true, 7},
                                         TabCase{"DisabledLastStopPassedOver", kInstalled, 6, false, 0},
                                         TabCase{"DisabledLastStopPassedOverBackward", kInstalled, 0, true, 6},
                                         TabCase{"DamagedPackageTwoStops", kDamaged, 5, false, 6},
                                         TabCase{"DamagedPackageRoundTheEnd", kDamaged, 6, false, 5},
                                         TabCase{"DamagedFromOutside", kDamaged, -1, false, 5},
                                         TabCase{"OneStopStaysThere", {false, true, false}, 1, false, 1},
                                         TabCase{"OneStopBackwardStaysThere", {false, true, false}, 1, true, 1},
                                         TabCase{"NoneAvailable", {false, false}, 0, false, -1},
                                         TabCase{"NoStops", {}, -1, false, -1},
                                         TabCase{"OutOfRangeCountsAsOutside", {true, true}, 9, false, 0}),
                         [](const testing::TestParamInfo<TabCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace havenlicht
