// startup: from process start to the main window shown, for the real
// Havenlicht.exe in a campaign package with a registered stand-in game, the
// intro's progress animation taken out, over the same for MinimalWindow.exe,
// a program that opens one plain window. Both are started as processes from
// here and watched from here: the time runs from just before CreateProcess
// to the first look (every millisecond) that finds the window visible. The
// animation is timed in each round in this process with the intro's own code
// path (the real progress bar on a window shaped like the intro window) and
// subtracted. Both programs are closed after each round.
//
// memory: the peak working set of Havenlicht.exe once its main window is
// shown and the program waits for input, read from here with
// GetProcessMemoryInfo, over the same of MinimalWindow.exe, round by round.
//
// With a second argument, a suffix such as "192", the figures are
// startup-<suffix> and memory-<suffix>, with the goals of a display scale
// above 100 %: scripts/bench runs it so once more with the screen at 192 dpi.
// MinimalWindow.exe scales its window as the program does, so both show a
// window of one size; a detail line gives the ratios against the minimal
// window at its 96-dpi size as well.
#include <windows.h>
// psapi.h needs windows.h first.
#include <psapi.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "IntroAnimation.h"
#include "base/Paths.h"
#include "support/ChildProcess.h"
#include "support/GameFixture.h"
#include "ui/WindowTexts.h"
#include "win/Text.h"

using namespace havenlicht;
using namespace havenlicht::bench;
using namespace havenlicht::test;

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

struct Launch {
  double seconds = 0;         // process start to window shown
  double peakWorkingSet = 0;  // bytes, once the window is shown and idle
};

std::string OwnFolder() {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  return FolderOfPath(win::Narrow(self));
}

// Starts the program, waits for its window (class and caption) to be
// visible, reads its peak working set, closes the window and waits for the
// program to end. The time runs from the start that succeeded.
Launch TimeLaunch(const std::string& program, const std::string& folder, const wchar_t* className,
                  const std::wstring& caption, const std::wstring& arguments = {}) {
  Launch launch;
  ChildProcess child;
  try {
    child = StartChild(win::Widen(program), arguments, win::Widen(folder));
  } catch (const std::runtime_error& e) {
    Fail(e.what());
  }
  const double start = Seconds(child.startedAt);
  const HANDLE process = child.process.Get();
  HWND window = nullptr;
  for (;;) {
    window = FindWindowW(className, caption.c_str());
    if (window && IsWindowVisible(window)) break;
    if (WaitForSingleObject(process, 1) == WAIT_OBJECT_0) Fail(program + " ended before its window showed");
    if (Now() - start > 60) Fail(program + " showed no window in 60 s");
  }
  launch.seconds = Now() - start;

  WaitForInputIdle(process, 10000);
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof(counters);
  if (!GetProcessMemoryInfo(process, &counters, sizeof(counters))) Fail("no memory counters of " + program);
  launch.peakWorkingSet = static_cast<double>(counters.PeakWorkingSetSize);

  PostMessageW(window, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process, 30000) != WAIT_OBJECT_0) {
    TerminateProcess(process, 1);
    Fail(program + " did not end when its window was closed");
  }
  return launch;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = Rounds(argc, argv, 15);
  const char* scaleSuffix = argc > 2 ? argv[2] : nullptr;
  GameInstallation game("v10005");
  AppPathsEntry registration(Unslashed(game.Path()));
  CampaignPackage package;
  const std::string minimal = OwnFolder() + "MinimalWindow.exe";
  const std::wstring caption = win::Widen(kWindowCaption);
  AnimationHost host;

  auto program = [&] { return TimeLaunch(package.Program(), package.Path(), L"TMainform", caption); };
  auto reference = [&] { return TimeLaunch(minimal, OwnFolder(), L"HavenlichtBenchMinimal", L"Minimal"); };
  // At another scale also the minimal window at its 96-dpi size, for a
  // detail line: what the figures were before the reference was scaled.
  auto unscaled = [&] { return TimeLaunch(minimal, OwnFolder(), L"HavenlichtBenchMinimal", L"Minimal", L"unscaled"); };
  // One unmeasured start of each: the first start of a program under Wine
  // loads its libraries from the disk.
  program();
  reference();

  std::vector<double> programTimes, animationTimes, referenceTimes, ratios, programMemory, referenceMemory,
      memoryRatios, unscaledRatios, unscaledMemoryRatios;
  for (int round = 0; round < rounds; ++round) {
    Launch p, r;
    double animation = 0;
    if (round % 2 == 0) {
      p = program();
      animation = TimeBarAnimation(host);
      r = reference();
    } else {
      r = reference();
      animation = TimeBarAnimation(host);
      p = program();
    }
    if (scaleSuffix) {
      const Launch u = unscaled();
      unscaledRatios.push_back((p.seconds - animation) / u.seconds);
      unscaledMemoryRatios.push_back(p.peakWorkingSet / u.peakWorkingSet);
    }
    PumpMessages();
    programTimes.push_back(p.seconds * 1000);
    animationTimes.push_back(animation * 1000);
    referenceTimes.push_back(r.seconds * 1000);
    ratios.push_back((p.seconds - animation) / r.seconds);
    programMemory.push_back(p.peakWorkingSet / kMiB);
    referenceMemory.push_back(r.peakWorkingSet / kMiB);
    memoryRatios.push_back(p.peakWorkingSet / r.peakWorkingSet);
  }
  const std::string at = scaleSuffix ? std::string(" at ") + scaleSuffix + " dpi" : std::string();
  PrintDetail("startup%s: Havenlicht.exe to the main window %s ms; intro animation %s ms; MinimalWindow.exe %s ms",
              at.c_str(), Listed(programTimes, "%.0f").c_str(), Listed(animationTimes, "%.2f").c_str(),
              Listed(referenceTimes, "%.0f").c_str());
  PrintDetail("memory%s: peak working set Havenlicht.exe %s MiB; MinimalWindow.exe %s MiB", at.c_str(),
              Listed(programMemory, "%.1f").c_str(), Listed(referenceMemory, "%.1f").c_str());
  if (scaleSuffix) {
    PrintDetail("startup%s: ratio %.3f, memory%s: ratio %.3f, against the minimal window at its 96-dpi size",
                at.c_str(), Median(unscaledRatios), at.c_str(), Median(unscaledMemoryRatios));
    PrintFigure(("startup-" + std::string(scaleSuffix)).c_str(), Median(ratios), Goal::AtMost, 1.5);
    PrintFigure(("memory-" + std::string(scaleSuffix)).c_str(), Median(memoryRatios), Goal::AtMost, 1.5);
    return 0;
  }
  PrintFigure("startup", Median(ratios), Goal::AtMost, 1.5);
  PrintFigure("memory", Median(memoryRatios), Goal::AtMost, 1.25);
  return 0;
}
