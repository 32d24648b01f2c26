#pragma once
#include <windows.h>

#include "ui/core/DpiScale.h"

namespace havenlicht {

// The display scale as the system tells it. The functions of newer systems
// are looked up at run time, so that the program still starts on Windows 7.

// The dpi of the system (GetDeviceCaps LOGPIXELSX of the screen): what a
// window gets before it knows its monitor.
int SystemDpi();
// The dpi of the monitor the window stands on (GetDpiForWindow, Windows 10
// 1607 and later), else the system's.
int WindowDpi(HWND window);
// The outer size of a window of this style whose client area is `client`
// at `dpi` (AdjustWindowRectExForDpi where the system has it, else
// AdjustWindowRectEx, which measures the frame at the system's dpi).
SIZE WindowSizeForClient(SIZE client, DWORD style, DWORD exStyle, int dpi);

}  // namespace havenlicht
