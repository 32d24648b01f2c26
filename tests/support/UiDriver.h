#pragma once
#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fs/Handle.h"
#include "support/ScreenIcon.h"

namespace havenlicht::test {

// Drives a program's windows from outside, like a user: finds windows by
// caption, reads controls and message boxes, clicks with the mouse. Texts are
// Windows-1252 bytes. Every wait polls every 50 ms and throws
// std::runtime_error with a readable message when its time is up; the time is
// patience, never something a test asserts on.

inline constexpr int kPatienceSeconds = 60;

// Polls until the condition holds; throws "timed out after N s waiting for <what>".
void WaitUntil(const std::function<bool()>& condition, const std::string& what, int seconds = kPatienceSeconds);

// A top-level window as a user sees it.
struct TopWindow {
  HWND hwnd = nullptr;
  DWORD processId = 0;
  std::string className;
  std::string caption;
  SIZE client{};
  bool visible = false;
};

// A child control; rect in the parent's client coordinates.
struct ChildWindow {
  HWND hwnd = nullptr;
  int id = 0;
  std::string className;
  std::string text;
  RECT rect{};
  bool visible = false;
  bool enabled = false;
};

// A message box (#32770 dialog) as shown.
struct MessageBoxInfo {
  HWND hwnd = nullptr;
  std::string caption;
  std::string text;
  std::vector<std::string> buttons;  // captions of the visible buttons, in order
  BoxIcon icon = BoxIcon::None;
};

std::string ClassNameOf(HWND hwnd);
std::string TextOf(HWND hwnd);
SIZE ClientSize(HWND hwnd);
TopWindow DescribeTopWindow(HWND hwnd);

// Top-level windows, hidden ones too, of one process (processId 0: of all).
std::vector<TopWindow> TopLevelWindows(DWORD processId = 0);
// A visible top-level window with exactly this caption (and, when given, this
// client size), or nullptr.
HWND FindTopWindow(const std::string& caption, DWORD processId = 0, std::optional<SIZE> client = std::nullopt);

// All descendants of a window, in the order EnumChildWindows yields them.
std::vector<ChildWindow> ChildWindows(HWND parent);
// The visible child with exactly this text; throws when there is none.
ChildWindow FindChild(HWND parent, const std::string& text);

// A visible message box of the process (0: of any process), or nothing.
std::optional<MessageBoxInfo> FindMessageBox(DWORD processId = 0);
// Reads a message box. Recognising the icon needs the box on screen.
MessageBoxInfo ReadMessageBox(HWND box);

// A left click at the centre of the control, with the mouse: works for every
// window class. Throws when another window covers that point.
void ClickControl(HWND control);
// Clicks the visible child of `window` whose text is `caption`.
void PressButton(HWND window, const std::string& caption);
// Clicks "OK" and waits until the box has gone.
void PressOk(const MessageBoxInfo& box);
// The close box: WM_SYSCOMMAND SC_CLOSE.
void PressCloseBox(HWND window);

// Keys like a user's: the top-level window of `window` made the active,
// enabled foreground window, then the key pressed and released with
// SendInput (Shift held around it when `shift`). Returns at once; the
// program handles the key when it gets to it.
void PressKey(HWND window, WORD virtualKey, bool shift = false);
// The window that has the keyboard focus in the thread of `window`, or
// nullptr.
HWND FocusedWindow(HWND window);
// Waits until the focus in the thread of `window` is on `control`.
void WaitForFocus(HWND window, HWND control, const std::string& what);

// A program started for a test; a program still running at scope exit is
// ended. The waits record every visible top-level window they see, so a test
// can tell afterwards which windows the program showed.
class UiProgram {
 public:
  // Starts the program in the working folder; arguments are appended to the
  // quoted program path as they are (Windows-1252 bytes, or given wide).
  // With `captureOutput` its standard output is the write end of a pipe that
  // the waits read (Output()).
  UiProgram(const std::string& exePath, const std::string& workingFolder, const std::string& arguments = {},
            bool captureOutput = false);
  UiProgram(const std::string& exePath, const std::string& workingFolder, const std::wstring& arguments,
            bool captureOutput = false);
  UiProgram(const UiProgram&) = delete;
  UiProgram& operator=(const UiProgram&) = delete;
  ~UiProgram();

  DWORD ProcessId() const { return processId_; }
  bool Running() const;

  // The visible top-level window with this caption (and client size, if given).
  HWND WaitForWindow(const std::string& caption, std::optional<SIZE> client = std::nullopt,
                     int seconds = kPatienceSeconds);
  MessageBoxInfo WaitForMessageBox(int seconds = kPatienceSeconds);
  // Waits for the end and returns the exit code; with the output captured,
  // until the pipe has given its last byte too.
  DWORD WaitForExit(int seconds = kPatienceSeconds);
  // What the program wrote to its standard output so far (the bytes as written).
  const std::string& Output() const { return output_; }
  void Kill();

  // Every distinct visible top-level window seen so far (hwnd, class, caption, client size).
  const std::vector<TopWindow>& SeenWindows() const { return seen_; }
  // Looks at the screen once, recording what is visible.
  std::vector<TopWindow> Observe();

 private:
  // Reads what the pipe holds now; returns false once it is closed and empty.
  bool ReadOutput();

  fs::FileHandle process_;
  DWORD processId_ = 0;
  std::vector<TopWindow> seen_;
  fs::FileHandle outputPipe_;
  std::string output_;
};

}  // namespace havenlicht::test
