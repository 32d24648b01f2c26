// The input method switched off: a thread that did so before its first
// window gets no IME window for its top-level windows; a thread that did not
// gets one, so the check can tell the two apart.
#include <windows.h>
// imm.h needs windows.h first.
#include <gtest/gtest.h>
#include <imm.h>

#include <thread>

#include "win/InputMethod.h"

namespace havenlicht::win {
namespace {

constexpr wchar_t kClassName[] = L"HavenlichtInputMethodTest";

struct Outcome {
  bool turnedOff = false;
  bool created = false;
  bool hasImeWindow = false;
};

// On a thread of its own, which has no window yet: optionally switches the
// input method off, makes a hidden top-level window and asks for its IME
// window.
Outcome OnFreshThread(bool turnOff) {
  Outcome outcome;
  std::thread([&] {
    if (turnOff) outcome.turnedOff = TurnOffInputMethod();
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kClassName;
    RegisterClassExW(&windowClass);  // fails harmlessly the second time
    HWND window = CreateWindowExW(0, kClassName, L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    outcome.created = window != nullptr;
    if (window) {
      outcome.hasImeWindow = ImmGetDefaultIMEWnd(window) != nullptr;
      DestroyWindow(window);
    }
  }).join();
  return outcome;
}

TEST(InputMethod, ATopLevelWindowGetsNoImeWindowOnceTheThreadTurnedItOff) {
  const Outcome usual = OnFreshThread(false);
  ASSERT_TRUE(usual.created);
  EXPECT_TRUE(usual.hasImeWindow);

  const Outcome off = OnFreshThread(true);
  EXPECT_TRUE(off.turnedOff);
  ASSERT_TRUE(off.created);
  EXPECT_FALSE(off.hasImeWindow);
}

}  // namespace
}  // namespace havenlicht::win
