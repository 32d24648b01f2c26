#pragma once
#include <windows.h>

namespace havenlicht {

// What a screen reader is told a control is.
enum class AccessibleRole { PushButton, StaticText, ProgressBar };

// The answer to WM_GETOBJECT for the client area of one of the program's
// controls (OBJID_CLIENT): an object that tells accessibility clients, in
// this and in other processes, the control's role; its name, the window
// text; its state (unavailable, invisible, focusable, focused, read-only for
// texts); a progress bar's value ("42%", the share of its range); a push
// button's default action "Drücken", carried out as a click (BM_CLICK
// posted to the button). Everything else the system's own object for the
// window answers (place, parent, navigation). The object reads all it tells
// from the window when asked, so it stays safe after the control has gone.
//
// Returns 0 for other objects, and when the system's accessibility library
// cannot be loaded: the caller passes the message to DefWindowProc then.
LRESULT AnswerAccessibleObject(HWND control, AccessibleRole role, WPARAM wParam, LPARAM lParam);

// Sent by the accessible object of a progress bar to its window: the answer
// is the position as a whole percentage of the bar's range, 0 to 100.
UINT ProgressPercentMessage();

}  // namespace havenlicht
