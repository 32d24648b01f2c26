#include "win/MessagePump.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace havenlicht::win {

namespace {

// The program's work runs on one thread (so do the tests).
int workRunning = 0;
std::vector<HWND> heldWindows;
bool workEnded = false;
DWORD lastWorkEnd = 0;  // GetTickCount when the last work ended

// What the user does to a window: keys, the mouse in and around it, the
// system menu's commands (also those the taskbar posts) and a close.
bool IsUserInput(UINT message) {
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK) || message == WM_NCMOUSEHOVER ||
         message == WM_NCMOUSELEAVE || message == WM_MOUSEHOVER || message == WM_MOUSELEAVE || message == WM_INPUT ||
         message == WM_SYSCOMMAND || message == WM_CLOSE;
}

// Dispatches what is pending and returns a quit message's code when one
// came, leaving it to the caller to post it again.
std::optional<int> DispatchHoldingQuit() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) return static_cast<int>(msg.wParam);
    if (msg.hwnd && IsUserInput(msg.message) && !TakesInput(msg.hwnd)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return std::nullopt;
}

}  // namespace

WorkScope::WorkScope(HWND window) {
  ++workRunning;
  const HWND top = window ? GetAncestor(window, GA_ROOT) : nullptr;
  if (top && std::find(heldWindows.begin(), heldWindows.end(), top) == heldWindows.end()) {
    held_ = top;
    heldWindows.push_back(top);
  }
}

WorkScope::~WorkScope() {
  if (held_) heldWindows.erase(std::find(heldWindows.begin(), heldWindows.end(), held_));
  --workRunning;
  workEnded = true;
  lastWorkEnd = GetTickCount();
}

bool WorkRunning() { return workRunning > 0; }

bool TakesInput(HWND window) {
  HWND top = GetAncestor(window, GA_ROOT);
  if (!top) top = window;
  return std::find(heldWindows.begin(), heldWindows.end(), top) == heldWindows.end() && IsWindowEnabled(top);
}

bool TakesPress(HWND window, LONG messageTime) {
  if (!TakesInput(window)) return false;
  return !workEnded || static_cast<LONG>(static_cast<DWORD>(messageTime) - lastWorkEnd) >= 0;
}

void DispatchPendingMessages() {
  if (std::optional<int> quit = DispatchHoldingQuit()) PostQuitMessage(*quit);
}

void WaitKeepingWindowsPainted(unsigned milliseconds) {
  const ULONGLONG end = GetTickCount64() + milliseconds;
  std::optional<int> quit;
  for (;;) {
    // A quit message stays aside until the wait is over: posted at once, it
    // would end every wait for messages below at once.
    if (std::optional<int> q = DispatchHoldingQuit()) quit = q;
    const ULONGLONG now = GetTickCount64();
    if (now >= end) break;
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(end - now), QS_ALLINPUT, 0);
  }
  if (quit) PostQuitMessage(*quit);
}

ModalOwner::ModalOwner(HWND owner) {
  // EnableWindow answers whether the window was disabled before.
  if (owner && !EnableWindow(owner, FALSE)) disabled_ = owner;
}

ModalOwner::~ModalOwner() {
  if (disabled_ && IsWindow(disabled_)) EnableWindow(disabled_, TRUE);
}

bool RunModalLoop(const std::function<bool()>& done, const std::function<bool(const MSG&)>& handledFirst) {
  MSG msg;
  while (!done()) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got <= 0) {
      // WM_QUIT belongs to the outer loop.
      if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    if (handledFirst && handledFirst(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return true;
}

}  // namespace havenlicht::win
