#pragma once
// Shared by the end-to-end tests of the main window: captions, sizes and
// finding the main window's controls by their place.
#include <windows.h>

#include <string>

#include "support/PathText.h"
#include "support/UiDriver.h"

namespace havenlicht::test {

inline constexpr char kMainCaption[] = "Dadarivozivoridoduruz f\xFCr Anno 1602";
inline constexpr char kAppTitle[] = "Dadarivozivoridoduruz Anno 1602";
inline constexpr SIZE kMainClientSize{673, 373};
// The exit code of a start that found another instance or another
// installation at work, and changed nothing.
inline constexpr DWORD kAnotherInstance = 5;

// The child of the main window whose rectangle starts at left, top.
inline ChildWindow ChildAt(HWND mainWindow, int left, int top) {
  for (const ChildWindow& child : ChildWindows(mainWindow)) {
    if (child.rect.left == left && child.rect.top == top && GetParent(child.hwnd) == mainWindow) return child;
  }
  throw std::runtime_error("no control at " + std::to_string(left) + "," + std::to_string(top));
}

// Fresh state of a control (visibility and text change while the program runs).
inline ChildWindow Refresh(HWND mainWindow, const ChildWindow& child) {
  return ChildAt(mainWindow, child.rect.left, child.rect.top);
}

// file_holder.exe (tests/e2e/holder): another program holding a file for a
// moment, beside the test program.
inline std::string HolderProgram() {
  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  const std::string path = NarrowPath(std::wstring(self, length));
  return path.substr(0, path.find_last_of('\\') + 1) + "file_holder.exe";
}

inline ChildWindow Installieren(HWND main) { return ChildAt(main, 232, 328); }
inline ChildWindow BriefingButton(HWND main, int n) { return ChildAt(main, 8, 136 + 32 * n); }
inline ChildWindow NameLabel(HWND main, int n) { return ChildAt(main, 88, 136 + 32 * n); }
inline ChildWindow Panel(HWND main) { return ChildAt(main, 394, 21); }

}  // namespace havenlicht::test
