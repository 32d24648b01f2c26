#pragma once
// The intro window's progress animation, on a window shaped like the intro
// window, and the same blocks drawn plainly with FillRect as each is added.
// Shared by the intro-animation benchmark and the start-up benchmark, which
// takes the animation out of the program's start-up time.
#include <windows.h>

#include "BenchSupport.h"
#include "ui/FlatProgressBar.h"
#include "ui/Form.h"
#include "win/Handles.h"

namespace havenlicht::bench {

inline constexpr int kAnimationSteps = 25000;

// A visible top-level window with the intro window's style, client size and
// progress bar (the real control, in blocks mode, at the intro's place).
class AnimationHost : public Form {
 public:
  static constexpr int kBarLeft = 24, kBarTop = 201, kBarWidth = 354, kBarHeight = 15;

  AnimationHost() : Form(SystemColor(COLOR_BTNFACE)) {
    constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    RegisterWindowClass(L"HavenlichtBenchIntro", 0);
    RECT frame{0, 0, 397, 228};
    AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
    CreateWindowHandle(0, L"HavenlichtBenchIntro", "Bench", kStyle, 40, 40, frame.right - frame.left,
                       frame.bottom - frame.top, nullptr);
    Progress.Create(*this, kBarLeft, kBarTop, kBarWidth, kBarHeight, {});
    ShowActive();
    PumpMessages();
  }

  FlatProgressBar Progress;
};

// The intro's animation as its game check runs it: position 0, maximum
// 25000, 25000 single steps that each draw at once, back to 0.
inline double TimeBarAnimation(AnimationHost& host) {
  return TimeOf([&] {
    host.Progress.SetPosition(0);
    host.Progress.SetMax(kAnimationSteps);
    for (int step = 0; step < kAnimationSteps; ++step) host.Progress.StepIt();
    host.Progress.SetPosition(0);
  });
}

namespace detail {
constexpr int kInset = 2, kBlockWidth = 8, kBlockStep = 10;
constexpr int kBlocks = (AnimationHost::kBarWidth - 2 * kInset + kBlockStep - kBlockWidth) / kBlockStep;
inline RECT Block(int b) {
  return {kInset + b * kBlockStep, kInset, kInset + b * kBlockStep + kBlockWidth, AnimationHost::kBarHeight - kInset};
}
}  // namespace detail

// The least a bar that shows each step at once can draw: only when a step
// adds a block, that block with FillRect on a window DC taken for it, and
// one FillRect that empties the bar at the end.
inline double TimeFillRectChangesOnly(AnimationHost& host) {
  win::GdiObject<HBRUSH> brush(CreateSolidBrush(RGB(51, 102, 153)));
  win::GdiObject<HBRUSH> empty(CreateSolidBrush(host.Color()));
  const HWND bar = host.Progress.Handle();
  return TimeOf([&] {
    int drawn = 0;
    for (int step = 1; step <= kAnimationSteps; ++step) {
      const int shown = detail::kBlocks * step / kAnimationSteps;
      if (shown == drawn) continue;
      win::ClientDC dc(bar);
      for (; drawn < shown; ++drawn) {
        const RECT block = detail::Block(drawn);
        FillRect(dc.Get(), &block, brush.Get());
      }
    }
    win::ClientDC dc(bar);
    RECT area{detail::kInset, detail::kInset, AnimationHost::kBarWidth - detail::kInset,
              AnimationHost::kBarHeight - detail::kInset};
    FillRect(dc.Get(), &area, empty.Get());
  });
}

}  // namespace havenlicht::bench
