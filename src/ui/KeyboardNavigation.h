#pragma once
#include <windows.h>

namespace havenlicht {

// Dialog keys for the program's forms, for a message loop to run on each
// message before it translates and dispatches it, as IsDialogMessage is run.
// A key pressed in one of the program's forms goes first to the form (the
// message DialogKeyMessage): Tab and Shift+Tab move the focus through the
// form's tab stops, Esc is the form's to use, and every key shows the form's
// focus mark from then on. Space and Enter reach the focused button itself.
// Returns true when the form used the message: it is then not dispatched.
//
// Not IsDialogMessage itself: that moves through the controls in their
// Z-order, and a form's Z-order is the order in which its controls are drawn
// over one another, not the order in which the player reads them.
bool HandleDialogKey(const MSG& msg);

// Sent to the top-level window of a key's window, with the key's wParam and
// lParam; a form answers nonzero when it used the key. Other windows (a
// message box) leave it to DefWindowProc, which answers 0.
UINT DialogKeyMessage();

}  // namespace havenlicht
