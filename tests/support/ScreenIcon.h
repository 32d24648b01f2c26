#pragma once
#include <windows.h>

#include <ostream>

namespace havenlicht::test {

enum class BoxIcon { None, Error, Warning, Information, Question, Unknown };

std::ostream& operator<<(std::ostream& out, BoxIcon icon);

// Tells which of the system's message box icons a control shows, from its
// pixels on the screen: icon handles of another process cannot be read (not
// under Wine), so the control's screen area is compared with the system icons
// drawn here. The control must be visible and uncovered.
BoxIcon RecogniseIcon(HWND iconControl);

}  // namespace havenlicht::test
