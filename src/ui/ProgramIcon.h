#pragma once
#include <windows.h>

namespace havenlicht {

// The program's icon at the two sizes a window shows it (the caption and
// task switcher's small one, Alt+Tab's large one) for the system's scale.
struct WindowIcons {
  HICON largeIcon = nullptr;
  HICON smallIcon = nullptr;
};

// Loaded from the program's resources once and shared by every window class
// (never freed, as the system's shared icons are not). Given both, the
// system does not make a small icon of its own for each class it registers.
WindowIcons ProgramIcons();

}  // namespace havenlicht
