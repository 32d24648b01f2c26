#pragma once
#include <windows.h>

#include <string>

namespace havenlicht {

// What a screen reader is told a control is.
enum class AccessibleRole { PushButton, StaticText, ProgressBar };

// The answer to WM_GETOBJECT for the client area of one of the program's
// controls (OBJID_CLIENT): an object that tells accessibility clients, in
// this and in other processes, the control's role; its name, the window
// text unless the control tells one of its own (AccessibleTextMessage); its
// value, where the control tells one; its state (unavailable, invisible, focusable, focused, read-only for
// texts); a progress bar's value ("42%", the share of its range); a push
// button's default action "Drücken", carried out as a click (BM_CLICK
// posted to the button). Everything else the system's own object for the
// window answers (place, parent, navigation). The object reads all it tells
// from the window when asked, so it stays safe after the control has gone.
//
// Returns 0 for other objects, and when the system's accessibility library
// cannot be loaded: the caller passes the message to DefWindowProc then.
LRESULT AnswerAccessibleObject(HWND control, AccessibleRole role, WPARAM wParam, LPARAM lParam);

// The texts a control may tell screen readers besides its window text.
enum class AccessibleText : WPARAM { Name = 1, Value = 2 };

// Sent by a control's accessible object to its window, on the window's own
// thread, with the AccessibleText asked for as wParam (lParam 0). A control
// that has that text answers AnswerAccessibleText(text); one that has not
// passes the message on (the answer 0): the name is then the window text,
// and there is no value.
UINT AccessibleTextMessage();
// Hands `text` to the object that asks; returns the message's answer.
LRESULT AnswerAccessibleText(std::wstring text);

// Tells screen readers that a text of a control has changed, or that the
// control came into view or went out of it (the client object of its window).
void AnnounceChange(HWND control, AccessibleText changed);
void AnnounceShown(HWND control, bool shown);

// Sent by the accessible object of a progress bar to its window: the answer
// is the position as a whole percentage of the bar's range, 0 to 100.
UINT ProgressPercentMessage();

}  // namespace havenlicht
