#pragma once
#include <windows.h>

#include <functional>

namespace havenlicht::win {

// The program's one way to wait. All work runs on the GUI thread; where it
// waits (the drive search, a pause before a held file is tried again) it
// lets the thread's messages through, so that the windows stay painted,
// movable and answer other programs. What keeps those messages from
// starting other work is one rule: the window whose event started the work
// is held while the work runs, and a held window, like a disabled one,
// takes no input; nor does a key typed meanwhile count once the work is over.

// Work that an event of `window` started (nullptr: work of the start-up,
// which no window started; the intro window stays movable and closable).
// While the scope lives, the window's top-level window is held: the user's
// input to it is dropped by the nested pump below, and its controls take no
// press (TakesInput, TakesPress). Scopes nest.
class WorkScope {
 public:
  explicit WorkScope(HWND window = nullptr);
  ~WorkScope();
  WorkScope(const WorkScope&) = delete;
  WorkScope& operator=(const WorkScope&) = delete;

 private:
  HWND held_ = nullptr;  // the top-level window this scope holds
};

// Whether work runs on this thread.
bool WorkRunning();

// Whether the user's input may reach `window` now: no work holds its
// top-level window, and that window is enabled (no modal box over it).
bool TakesInput(HWND window);

// Whether a key or a screen reader's press, made at `messageTime`
// (GetMessageTime), may press a control of `window`: the window takes input,
// and the key was not made while work ran (typed ahead, handled only after).
bool TakesPress(HWND window, LONG messageTime);

// Dispatches every message pending for the thread. The user's input (keys,
// the mouse, the system menu's commands, a close) to a window that takes no
// input is dropped. A quit message is posted again for the message loop.
void DispatchPendingMessages();

// Waits `milliseconds`, meanwhile dispatching as DispatchPendingMessages.
void WaitKeepingWindowsPainted(unsigned milliseconds);

// A modal loop's owner: disabled while the scope lives (unless it already
// was), enabled again at its end, before the modal window hides, so that
// the activation goes back to it and not to another program.
class ModalOwner {
 public:
  explicit ModalOwner(HWND owner);
  ~ModalOwner();
  ModalOwner(const ModalOwner&) = delete;
  ModalOwner& operator=(const ModalOwner&) = delete;

 private:
  HWND disabled_ = nullptr;
};

// A modal loop: waits for and dispatches the thread's messages until `done`
// answers true; `handledFirst` sees each message first and returns true
// when it has handled it (a dialog key). Returns false when a quit message
// ended the loop instead; it is posted again for the outer loop.
bool RunModalLoop(const std::function<bool()>& done, const std::function<bool(const MSG&)>& handledFirst);

}  // namespace havenlicht::win
