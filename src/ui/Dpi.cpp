/*
 * Answers dpi and window-size questions with user32's per-monitor functions, looked up by name at
 * run time, and falls back to the system-wide dpi and frame when one is absent or returns zero.
 */
#include "ui/Dpi.h"

#include "win/Handles.h"

namespace havenlicht {

namespace {

// A function of user32 by name, or nullptr on a system that lacks it.
template <typename Function>
Function User32Function(const char* name) {
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  return user32 ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name))) : nullptr;
}

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

}  // namespace

int SystemDpi() {
  win::ClientDC screen(nullptr);
  return DpiScale(GetDeviceCaps(screen.Get(), LOGPIXELSX)).Dpi();
}

int WindowDpi(HWND window) {
  static const auto getDpiForWindow = User32Function<GetDpiForWindowFunction>("GetDpiForWindow");
  if (getDpiForWindow && window) {
    if (UINT dpi = getDpiForWindow(window)) return static_cast<int>(dpi);
  }
  return SystemDpi();
}

SIZE WindowSizeForClient(SIZE client, DWORD style, DWORD exStyle, int dpi) {
  static const auto adjustForDpi = User32Function<AdjustWindowRectExForDpiFunction>("AdjustWindowRectExForDpi");
  // The frame grows outwards from the client area, so left and top turn negative: with borders of
  // 8 and a caption of 31, 300 by 200 becomes {-8, -31, 308, 208}, a window of 316 by 239.
  RECT frame{0, 0, client.cx, client.cy};
  if (!adjustForDpi || !adjustForDpi(&frame, style, FALSE, exStyle, static_cast<UINT>(dpi))) {
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  }
  return {frame.right - frame.left, frame.bottom - frame.top};
}

}  // namespace havenlicht
