#pragma once
#include <windows.h>

#include <cstdint>
#include <ostream>
#include <vector>

namespace havenlicht::test {

enum class BoxIcon { None, Error, Warning, Information, Question, Unknown };

std::ostream& operator<<(std::ostream& out, BoxIcon icon);

// One look at the screen area of a control that shows a message box icon.
struct IconSight {
  // Which of the system's message box icons it shows: None when the control
  // holds no icon, Unknown when the area matches none of them.
  BoxIcon icon = BoxIcon::None;
  // The area is all one colour: the icon is not painted yet (the box's
  // background, or black before the box is drawn at all).
  bool plain = false;
  // What the area shows, row by row, as 0xRRGGBB.
  std::vector<std::uint32_t> pixels;
};

// Tells which of the system's message box icons a control shows, from its
// pixels on the screen: icon handles of another process cannot be read (not
// under Wine), so the control's screen area is compared with the system icons
// drawn here. The control must be visible and uncovered.
IconSight LookAtIcon(HWND iconControl);

}  // namespace havenlicht::test
