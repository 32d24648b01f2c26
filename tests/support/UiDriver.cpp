#include "support/UiDriver.h"

#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "support/ChildProcess.h"
#include "support/PathText.h"
#include "win/Text.h"

namespace havenlicht::test {

namespace {

constexpr DWORD kPollMilliseconds = 50;
// The static control that holds a message box's text, on Windows and Wine alike.
constexpr int kMessageTextId = 0xFFFF;
// The icon's static control: 0x14 on Windows, 0x440 under Wine.
constexpr int kMessageIconIds[] = {0x14, 0x440};

std::string Describe(HWND hwnd) { return ClassNameOf(hwnd) + " \"" + TextOf(hwnd) + "\""; }

// A box that has just appeared may not have painted its icon yet: its
// area is then all one colour. Waited for, with the driver's whole
// patience since a loaded machine paints late, until the area shows one of
// the system's icons, or a picture that stays the same over three looks in
// a row: an icon painted, but none of the system's as drawn here at this
// size (as at some display scales), which stays Unknown. A picture caught
// in the middle of its painting changes by the next look.
BoxIcon RecognisePaintedIcon(HWND iconControl) {
  constexpr int kSameLooks = 3;
  BoxIcon icon = BoxIcon::Unknown;
  std::vector<std::uint32_t> lastPicture;
  int sameLooks = 0;
  try {
    WaitUntil(
        [&] {
          IconSight sight = LookAtIcon(iconControl);
          icon = sight.icon;
          if (icon != BoxIcon::Unknown) return true;
          if (sight.plain) {
            sameLooks = 0;
            lastPicture.clear();
            return false;
          }
          sameLooks = sight.pixels == lastPicture ? sameLooks + 1 : 1;
          lastPicture = std::move(sight.pixels);
          return sameLooks >= kSameLooks;
        },
        "the icon to be painted");
  } catch (const std::runtime_error&) {
    // An area that stays plain, or a picture that keeps changing, is no
    // icon recognised.
  }
  return icon;
}

bool Matches(const TopWindow& w, const std::string& caption, const std::optional<SIZE>& client) {
  return w.visible && w.caption == caption && (!client || (w.client.cx == client->cx && w.client.cy == client->cy));
}

}  // namespace

void WaitUntil(const std::function<bool()>& condition, const std::string& what, int seconds) {
  DWORD start = GetTickCount();
  for (;;) {
    if (condition()) return;
    if (GetTickCount() - start >= static_cast<DWORD>(seconds) * 1000)
      throw std::runtime_error("timed out after " + std::to_string(seconds) + " s waiting for " + what);
    Sleep(kPollMilliseconds);
  }
}

std::string ClassNameOf(HWND hwnd) {
  wchar_t name[256];
  int n = GetClassNameW(hwnd, name, 256);
  return win::Narrow(std::wstring(name, n > 0 ? n : 0));
}

std::string TextOf(HWND hwnd) {
  // GetWindowText reads another process's window text without sending it a
  // message (GetWindowTextLength would, and hang on a busy program).
  std::wstring text(1024, L'\0');
  for (;;) {
    int n = GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()));
    if (n < static_cast<int>(text.size()) - 1) {
      text.resize(n > 0 ? n : 0);
      return win::Narrow(text);
    }
    text.resize(text.size() * 2);
  }
}

SIZE ClientSize(HWND hwnd) {
  RECT r{};
  GetClientRect(hwnd, &r);
  return {r.right - r.left, r.bottom - r.top};
}

TopWindow DescribeTopWindow(HWND hwnd) {
  TopWindow w;
  w.hwnd = hwnd;
  GetWindowThreadProcessId(hwnd, &w.processId);
  w.className = ClassNameOf(hwnd);
  w.caption = TextOf(hwnd);
  w.client = ClientSize(hwnd);
  w.visible = IsWindowVisible(hwnd) != FALSE;
  return w;
}

std::vector<TopWindow> TopLevelWindows(DWORD processId) {
  struct Search {
    DWORD processId;
    std::vector<TopWindow> found;
  } search{processId, {}};
  EnumWindows(
      [](HWND hwnd, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        DWORD owner = 0;
        GetWindowThreadProcessId(hwnd, &owner);
        if (s->processId == 0 || owner == s->processId) s->found.push_back(DescribeTopWindow(hwnd));
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND FindTopWindow(const std::string& caption, DWORD processId, std::optional<SIZE> client) {
  for (const TopWindow& w : TopLevelWindows(processId))
    if (Matches(w, caption, client)) return w.hwnd;
  return nullptr;
}

std::vector<ChildWindow> ChildWindows(HWND parent) {
  struct Search {
    HWND parent;
    std::vector<ChildWindow> found;
  } search{parent, {}};
  EnumChildWindows(
      parent,
      [](HWND hwnd, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        ChildWindow c;
        c.hwnd = hwnd;
        c.id = GetDlgCtrlID(hwnd);
        c.className = ClassNameOf(hwnd);
        c.text = TextOf(hwnd);
        GetWindowRect(hwnd, &c.rect);
        POINT topLeft{c.rect.left, c.rect.top}, bottomRight{c.rect.right, c.rect.bottom};
        ScreenToClient(s->parent, &topLeft);
        ScreenToClient(s->parent, &bottomRight);
        c.rect = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
        c.visible = IsWindowVisible(hwnd) != FALSE;
        c.enabled = IsWindowEnabled(hwnd) != FALSE;
        s->found.push_back(c);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

ChildWindow FindChild(HWND parent, const std::string& text) {
  for (const ChildWindow& c : ChildWindows(parent))
    if (c.visible && c.text == text) return c;
  throw std::runtime_error("no visible control \"" + text + "\" in " + Describe(parent));
}

std::optional<MessageBoxInfo> FindMessageBox(DWORD processId) {
  for (const TopWindow& w : TopLevelWindows(processId))
    if (w.visible && w.className == "#32770") return ReadMessageBox(w.hwnd);
  return std::nullopt;
}

MessageBoxInfo ReadMessageBox(HWND box) {
  MessageBoxInfo info;
  info.hwnd = box;
  info.caption = TextOf(box);
  for (const ChildWindow& c : ChildWindows(box)) {
    if (c.id == kMessageTextId) info.text = c.text;
    if (c.className == "Button" && c.visible) info.buttons.push_back(c.text);
    for (int iconId : kMessageIconIds)
      if (c.id == iconId && c.className == "Static" && c.visible) info.icon = RecognisePaintedIcon(c.hwnd);
  }
  return info;
}

namespace {

// Waits until the program that owns the window waits for input with nothing
// left to handle, as UI automation does before it acts.
void WaitForOwnerIdle(HWND window) {
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, processId);
  if (!process) return;
  WaitForInputIdle(process, 10000);
  CloseHandle(process);
}

// A mouse event at a point of the screen. Each event carries its position:
// under Wine a pointer warp is answered by the X server later, and a motion
// event from an older position (where the last click of an earlier test
// left the pointer) can move Wine's pointer back after SetCursorPos, so a
// bare button event could land there.
void SendMouseAt(POINT at, DWORD flags) {
  const long long width = GetSystemMetrics(SM_CXSCREEN);
  const long long height = GetSystemMetrics(SM_CYSCREEN);
  INPUT input{};
  input.type = INPUT_MOUSE;
  // 0..65535 over the primary screen; rounded up so that the system's
  // conversion back (rounding down) gives the same pixel.
  input.mi.dx = static_cast<LONG>((at.x * 65536 + width - 1) / width);
  input.mi.dy = static_cast<LONG>((at.y * 65536 + height - 1) / height);
  input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  if (SendInput(1, &input, sizeof(INPUT)) != 1) throw std::runtime_error("SendInput failed");
}

}  // namespace

void ClickControl(HWND control) {
  RECT r;
  if (!GetWindowRect(control, &r)) throw std::runtime_error("cannot click: the window has gone");
  POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  HWND root = GetAncestor(control, GA_ROOT);
  WaitForOwnerIdle(root);
  SetForegroundWindow(root);
  // Under Wine the foreground changes asynchronously, and a click that
  // arrives while its window is still being activated, or still disabled
  // by a message box that has just closed, can be lost.
  WaitUntil([&] { return GetForegroundWindow() == root && IsWindowEnabled(root); },
            Describe(root) + " to be the active, enabled window");
  // The window may still be on its way to the screen: wait until the point
  // reaches the control itself.
  WaitUntil(
      [&] {
        HWND hit = WindowFromPoint(centre);
        return hit == control || IsChild(control, hit);
      },
      "the centre of " + Describe(control) + " to be uncovered");
  // Like a hand: the pointer arrives, rests, presses, releases.
  SetCursorPos(centre.x, centre.y);
  SendMouseAt(centre, 0);
  Sleep(50);
  WaitForOwnerIdle(root);
  SendMouseAt(centre, MOUSEEVENTF_LEFTDOWN);
  Sleep(30);
  SendMouseAt(centre, MOUSEEVENTF_LEFTUP);
}

void PressButton(HWND window, const std::string& caption) {
  ChildWindow button = FindChild(window, caption);
  // A standard push button is pressed the way UI automation invokes it;
  // the program's own buttons get a real mouse click.
  if (button.className == "Button") {
    if (!PostMessageW(button.hwnd, BM_CLICK, 0, 0)) throw std::runtime_error("cannot press " + caption);
    return;
  }
  ClickControl(button.hwnd);
}

void PressOk(const MessageBoxInfo& box) {
  // By its id: the system names the button in its own language ("ОК" on a
  // Russian Windows).
  HWND ok = GetDlgItem(box.hwnd, IDOK);
  if (!ok || !PostMessageW(ok, BM_CLICK, 0, 0))
    throw std::runtime_error("no OK button in the message box \"" + box.caption + "\"");
  WaitUntil([&] { return !IsWindow(box.hwnd) || !IsWindowVisible(box.hwnd); },
            "the message box \"" + box.caption + "\" to close");
}

void PressCloseBox(HWND window) {
  if (!PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0))
    throw std::runtime_error("cannot post SC_CLOSE to " + Describe(window));
}

namespace {

void SendKey(WORD virtualKey, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtualKey;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  if (SendInput(1, &input, sizeof(INPUT)) != 1) throw std::runtime_error("SendInput failed");
}

}  // namespace

void PressKey(HWND window, WORD virtualKey, bool shift) {
  HWND root = GetAncestor(window, GA_ROOT);
  if (!root) throw std::runtime_error("cannot press a key: the window has gone");
  WaitForOwnerIdle(root);
  SetForegroundWindow(root);
  // As for a click: the foreground changes asynchronously under Wine.
  WaitUntil([&] { return GetForegroundWindow() == root && IsWindowEnabled(root); },
            Describe(root) + " to be the active, enabled window");
  if (shift) SendKey(VK_SHIFT, false);
  SendKey(virtualKey, false);
  Sleep(30);
  SendKey(virtualKey, true);
  if (shift) SendKey(VK_SHIFT, true);
}

HWND FocusedWindow(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

void WaitForFocus(HWND window, HWND control, const std::string& what) {
  WaitUntil([&] { return FocusedWindow(window) == control; }, "the focus on " + what);
}

UiProgram::UiProgram(const std::string& exePath, const std::string& workingFolder, const std::string& arguments,
                     bool captureOutput)
    : UiProgram(exePath, workingFolder, win::Widen(arguments), captureOutput) {}

UiProgram::UiProgram(const std::string& exePath, const std::string& workingFolder, const std::wstring& arguments,
                     bool captureOutput) {
  fs::FileHandle writeEnd;
  if (captureOutput) {
    SECURITY_ATTRIBUTES inheritable{sizeof(inheritable), nullptr, TRUE};
    HANDLE read = nullptr, write = nullptr;
    if (!CreatePipe(&read, &write, &inheritable, 0)) throw std::runtime_error("cannot create a pipe");
    outputPipe_ = fs::FileHandle(read);
    writeEnd = fs::FileHandle(write);
    // Only the child's end is inherited.
    SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  }
  ChildProcess child = StartChild(WidePath(exePath), arguments, WidePath(workingFolder), writeEnd.Get());
  // The child holds its own copy: the pipe closes when the child ends.
  writeEnd.Close();
  process_ = std::move(child.process);
  processId_ = child.id;
}

bool UiProgram::ReadOutput() {
  if (!outputPipe_.Valid()) return false;
  for (;;) {
    DWORD available = 0;
    if (!PeekNamedPipe(outputPipe_.Get(), nullptr, 0, nullptr, &available, nullptr)) return false;  // closed
    if (available == 0) return true;
    std::string chunk(available, '\0');
    DWORD read = 0;
    if (!ReadFile(outputPipe_.Get(), chunk.data(), available, &read, nullptr)) return false;
    output_.append(chunk, 0, read);
  }
}

UiProgram::~UiProgram() { Kill(); }

bool UiProgram::Running() const { return WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT; }

std::vector<TopWindow> UiProgram::Observe() {
  std::vector<TopWindow> visible;
  for (const TopWindow& w : TopLevelWindows(processId_)) {
    if (!w.visible) continue;
    visible.push_back(w);
    bool known = false;
    for (const TopWindow& s : seen_)
      known |= s.hwnd == w.hwnd && s.caption == w.caption && s.className == w.className && s.client.cx == w.client.cx &&
               s.client.cy == w.client.cy;
    if (!known) seen_.push_back(w);
  }
  return visible;
}

HWND UiProgram::WaitForWindow(const std::string& caption, std::optional<SIZE> client, int seconds) {
  HWND found = nullptr;
  std::string what = "a window \"" + caption + "\"";
  if (client) what += " with client " + std::to_string(client->cx) + " x " + std::to_string(client->cy);
  WaitUntil(
      [&] {
        for (const TopWindow& w : Observe())
          if (!found && Matches(w, caption, client)) found = w.hwnd;
        if (!found && !Running()) throw std::runtime_error("the program ended before showing " + what);
        return found != nullptr;
      },
      what, seconds);
  return found;
}

MessageBoxInfo UiProgram::WaitForMessageBox(int seconds) {
  std::optional<MessageBoxInfo> box;
  WaitUntil(
      [&] {
        for (const TopWindow& w : Observe())
          if (!box && w.className == "#32770") box = ReadMessageBox(w.hwnd);
        if (!box && !Running()) throw std::runtime_error("the program ended without a message box");
        return box.has_value();
      },
      "a message box", seconds);
  return *box;
}

DWORD UiProgram::WaitForExit(int seconds) {
  WaitUntil(
      [&] {
        Observe();
        ReadOutput();
        return !Running();
      },
      "the program to end", seconds);
  // The last bytes: the pipe closes once every holder of its write end has gone.
  if (outputPipe_.Valid()) WaitUntil([&] { return !ReadOutput(); }, "the program's output to end", seconds);
  DWORD code = 0;
  GetExitCodeProcess(process_.Get(), &code);
  return code;
}

void UiProgram::Kill() {
  if (!Running()) return;
  TerminateProcess(process_.Get(), 1);
  WaitForSingleObject(process_.Get(), INFINITE);
}

}  // namespace havenlicht::test
