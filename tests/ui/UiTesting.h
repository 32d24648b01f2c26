#pragma once
// Helpers for the tests of the windows and controls (header only: the test
// folders build only *Test.cpp files).
#include <windows.h>

#include <vector>

#include "ui/Form.h"
#include "ui/KeyboardNavigation.h"

namespace havenlicht::test {

// A borderless top-level form at the screen's top-left corner, shown, so
// that its client area and the screen agree and pixels can be read back.
class HostForm : public Form {
 public:
  explicit HostForm(COLORREF color = RGB(10, 20, 30), int width = 400, int height = 300) : Form(color) {
    RegisterWindowClass(L"HavenlichtTestHost", 0);
    CreateWindowHandle(0, L"HavenlichtTestHost", "Test", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width, height,
                       nullptr);
  }
};

// Handles every message that is waiting, without blocking.
inline void PumpMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// Handles every message that is waiting as the program's message loop does,
// dialog keys first.
inline void PumpDialogMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (HandleDialogKey(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// One key event from the keyboard, as SendInput makes it.
inline void SendKeyEvent(WORD key, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &input, sizeof(INPUT));
}

// Handles messages as the program's loop does until `message` (WM_KEYDOWN,
// WM_KEYUP) of `key` has been handled (keys from SendInput arrive through
// the window system). Returns whether it came; the bound only keeps a lost
// key from holding the test, and no loaded machine comes near it.
inline bool PumpUntilKeyMessage(UINT message, WORD key) {
  constexpr DWORD kLostKeyMs = 60000;
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < kLostKeyMs) {
    MSG msg;
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
      continue;
    }
    const bool last = msg.message == message && msg.wParam == key;
    if (!HandleDialogKey(msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (last) {
      PumpDialogMessages();
      return true;
    }
  }
  return false;
}

inline bool PumpUntilKeyUp(WORD key) { return PumpUntilKeyMessage(WM_KEYUP, key); }
inline bool PumpUntilKeyDown(WORD key) { return PumpUntilKeyMessage(WM_KEYDOWN, key); }

// A key pressed and released like a user's (Shift held around it when
// `shift`) on the foreground window `window`, handled as the program's loop
// handles it.
inline bool TypeKey(HWND window, WORD key, bool shift = false) {
  SetForegroundWindow(window);
  PumpDialogMessages();
  if (shift) SendKeyEvent(VK_SHIFT, false);
  SendKeyEvent(key, false);
  SendKeyEvent(key, true);
  if (shift) SendKeyEvent(VK_SHIFT, true);
  return PumpUntilKeyUp(shift ? VK_SHIFT : key);
}

// The colour on the screen at client point x, y of `hwnd`, after all pending
// paints of the window and its children are done.
inline COLORREF ScreenPixel(HWND hwnd, int x, int y) {
  RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  // A DC without WS_CLIPCHILDREN's clipping, so that points on the children
  // can be read (GetPixel answers CLR_INVALID outside the clip region).
  HDC dc = GetDCEx(hwnd, nullptr, DCX_CACHE);
  COLORREF color = GetPixel(dc, x, y);
  ReleaseDC(hwnd, dc);
  return color;
}

// The colours of a rectangle of a window's client area as they are on the
// screen, read at once after all pending paints.
class Snapshot {
 public:
  Snapshot(HWND hwnd, const RECT& area) : area_(area) {
    RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    int w = area.right - area.left;
    int h = area.bottom - area.top;
    HDC dc = GetDCEx(hwnd, nullptr, DCX_CACHE);
    HDC memory = CreateCompatibleDC(dc);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, w, h, dc, area.left, area.top, SRCCOPY);
    GdiFlush();
    const auto* p = static_cast<const DWORD*>(bits);
    pixels_.reserve(static_cast<size_t>(w) * h);
    for (int i = 0; i < w * h; ++i) pixels_.push_back(RGB((p[i] >> 16) & 0xFF, (p[i] >> 8) & 0xFF, p[i] & 0xFF));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(hwnd, dc);
  }
  // x, y in the window's client coordinates.
  COLORREF At(int x, int y) const {
    return pixels_[static_cast<size_t>(y - area_.top) * (area_.right - area_.left) + (x - area_.left)];
  }
  int Count(COLORREF color) const {
    int n = 0;
    for (COLORREF c : pixels_) n += c == color;
    return n;
  }
  // The smallest rectangle holding every pixel of `color`; empty when none.
  RECT Bounds(COLORREF color) const {
    RECT r{area_.right, area_.bottom, area_.left, area_.top};
    for (int y = area_.top; y < area_.bottom; ++y)
      for (int x = area_.left; x < area_.right; ++x)
        if (At(x, y) == color) {
          r.left = x < r.left ? x : r.left;
          r.top = y < r.top ? y : r.top;
          r.right = x + 1 > r.right ? x + 1 : r.right;
          r.bottom = y + 1 > r.bottom ? y + 1 : r.bottom;
        }
    if (r.right <= r.left) return {};
    return r;
  }

 private:
  RECT area_;
  std::vector<COLORREF> pixels_;
};

// Moves the mouse pointer to client point x, y of `hwnd` and presses and
// releases the left button there, as a user would; then handles the messages.
inline void UserClick(HWND hwnd, int x, int y) {
  POINT p{x, y};
  ClientToScreen(hwnd, &p);
  SetCursorPos(p.x, p.y);
  INPUT input[2]{};
  input[0].type = input[1].type = INPUT_MOUSE;
  input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, input, sizeof(INPUT));
  PumpMessages();
}

// A control's rectangle in the client coordinates of its parent.
inline RECT ChildRect(HWND child) {
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Sends a left click (down and up) at client point x, y of `hwnd`.
inline void Click(HWND hwnd, int x, int y) {
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

}  // namespace havenlicht::test
