#pragma once
// What every benchmark program shares: a clock, the median of rounds and the
// lines it prints. A figure line reads "<name> ratio=<value> goal=<=<value>"
// (or goal=>=); detail lines say what went into it.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace havenlicht::bench {

// A reading of the performance counter in seconds since an arbitrary start.
inline double Seconds(LARGE_INTEGER counter) {
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  return static_cast<double>(counter.QuadPart) / frequency;
}

// Seconds since that start, now.
inline double Now() {
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return Seconds(t);
}

// Seconds that `work` takes.
template <typename Work>
double TimeOf(Work&& work) {
  const double start = Now();
  work();
  return Now() - start;
}

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The number of rounds: the first command-line argument, else `fallback`.
inline int Rounds(int argc, char** argv, int fallback) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : fallback;
  return rounds > 0 ? rounds : fallback;
}

enum class Goal { AtMost, AtLeast };

inline void PrintFigure(const char* name, double ratio, Goal goal, double goalValue) {
  std::printf("%s ratio=%.3f goal=%s%g\n", name, ratio, goal == Goal::AtMost ? "<=" : ">=", goalValue);
  std::fflush(stdout);
}

template <typename... Args>
void PrintDetail(const char* format, Args... args) {
  std::printf(format, args...);
  std::printf("\n");
  std::fflush(stdout);
}

// The rounds of one measurement, e.g. "0.512 0.498 0.530".
inline std::string Listed(const std::vector<double>& values, const char* format = "%.3f") {
  std::string text;
  char number[32];
  for (double v : values) {
    std::snprintf(number, sizeof number, format, v);
    if (!text.empty()) text += ' ';
    text += number;
  }
  return text;
}

// Ends the benchmark with a message on stderr.
[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "bench: %s\n", what.c_str());
  std::exit(1);
}

// Handles every waiting message of the thread.
inline void PumpMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

}  // namespace havenlicht::bench
