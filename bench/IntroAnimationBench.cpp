// intro-animation: the intro window's 25,000-step animation with the real
// progress bar, over the same steps drawn with plain FillRect calls (every
// shown block at every step). A detail line gives the ratio to a plain
// drawing that fills only the blocks a step adds.
#include <vector>

#include "BenchSupport.h"
#include "IntroAnimation.h"

using namespace havenlicht::bench;

int main(int argc, char** argv) {
  const int rounds = Rounds(argc, argv, 7);
  AnimationHost host;
  // One unmeasured pass of each, so that all start from warm caches.
  TimeBarAnimation(host);
  TimeFillRectAnimation(host);
  TimeFillRectChangesOnly(host);

  std::vector<double> bar, plain, changes, ratios, changeRatios;
  for (int round = 0; round < rounds; ++round) {
    double b = 0, p = 0, c = 0;
    if (round % 2 == 0) {
      b = TimeBarAnimation(host);
      p = TimeFillRectAnimation(host);
      c = TimeFillRectChangesOnly(host);
    } else {
      c = TimeFillRectChangesOnly(host);
      p = TimeFillRectAnimation(host);
      b = TimeBarAnimation(host);
    }
    PumpMessages();
    bar.push_back(b * 1000);
    plain.push_back(p * 1000);
    changes.push_back(c * 1000);
    ratios.push_back(b / p);
    changeRatios.push_back(b / c);
  }
  PrintDetail("intro-animation: progress bar %s ms; FillRect every shown block %s ms; FillRect of the added blocks only, each drawn at once %s ms",
              Listed(bar, "%.2f").c_str(), Listed(plain, "%.1f").c_str(), Listed(changes, "%.2f").c_str());
  PrintDetail("intro-animation: ratio to FillRect of the added blocks only %.3f (the figure compares with FillRect of every shown block at every step)", Median(changeRatios));
  PrintFigure("intro-animation", Median(ratios), Goal::AtMost, 2);
  return 0;
}
