// intro-animation: the intro window's 25,000-step animation with the real
// progress bar, over the least a bar can draw while it shows each step at
// once: only when a step adds a block, that block with FillRect on a window
// DC taken for it (and one FillRect that empties the bar at the end).
#include <vector>

#include "BenchSupport.h"
#include "IntroAnimation.h"

using namespace havenlicht::bench;

int main(int argc, char** argv) {
  const int rounds = Rounds(argc, argv, 15);
  AnimationHost host;
  // One unmeasured pass of each, so that both start from warm caches.
  TimeBarAnimation(host);
  TimeFillRectChangesOnly(host);

  std::vector<double> bar, changes, ratios;
  for (int round = 0; round < rounds; ++round) {
    double b = 0, c = 0;
    if (round % 2 == 0) {
      b = TimeBarAnimation(host);
      c = TimeFillRectChangesOnly(host);
    } else {
      c = TimeFillRectChangesOnly(host);
      b = TimeBarAnimation(host);
    }
    PumpMessages();
    bar.push_back(b * 1000);
    changes.push_back(c * 1000);
    ratios.push_back(b / c);
  }
  PrintDetail("intro-animation: progress bar %s ms; FillRect of the added blocks only, each drawn at once %s ms",
              Listed(bar, "%.2f").c_str(), Listed(changes, "%.2f").c_str());
  PrintFigure("intro-animation", Median(ratios), Goal::AtMost, 2);
  return 0;
}
