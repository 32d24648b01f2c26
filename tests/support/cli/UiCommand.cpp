// uidriver.exe: the test driver for scripts. Looks at the windows of every
// process; prints UTF-8; exit code 0 on success, 1 on failure, 2 on misuse.
//
//   uidriver wait-window "<caption>" <seconds> [<width>x<height>]
//   uidriver close-window "<caption>"
//   uidriver press "<window caption>" "<button caption>"
//   uidriver message
//   uidriver list                      (the visible top-level windows)
//   uidriver code-page ["<file>"]      (the ANSI code page this process runs with; into the file if given)
//   uidriver window-rect "<caption>" [<width>x<height>]
//                                      (left top width height, frame included)
//   uidriver write-game "<folder>"     (the tests' game fixture, into a folder made where missing)
//   uidriver key "<caption>" <key>     (Tab, Shift+Tab, Space, Enter, Esc, pressed on that window)
//   uidriver focus "<caption>"         (the text and place of the control with the focus)
//   uidriver read "<caption>"          (each control as a screen reader reads it: role, state, name, value)
//   uidriver invoke "<caption>" "<button caption>"  (the button's default action, as a screen reader does it)
#include <windows.h>
// shellapi.h needs windows.h before it.
#include <shellapi.h>

#include <cstdio>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/Accessibility.h"
#include "support/GameFixture.h"
#include "support/ProgramFilesGame.h"
#include "support/UiDriver.h"
#include "win/Text.h"

namespace havenlicht::test {
namespace {

void Print(FILE* out, const std::wstring& text) {
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), n, nullptr, nullptr);
  fwrite(utf8.data(), 1, utf8.size(), out);
  fflush(out);
}

void PrintLine(const std::string& cp1252) { Print(stdout, win::Widen(cp1252) + L"\n"); }

HWND WindowByCaption(const std::string& caption) {
  HWND window = FindTopWindow(caption);
  if (!window) throw std::runtime_error("no visible window \"" + caption + "\"");
  return window;
}

int WaitWindow(const std::vector<std::string>& args) {
  std::optional<SIZE> client;
  if (args.size() == 3) {
    int width = 0, height = 0;
    if (sscanf(args[2].c_str(), "%dx%d", &width, &height) != 2) return 2;
    client = SIZE{width, height};
  }
  WaitUntil([&] { return FindTopWindow(args[0], 0, client) != nullptr; }, "a window \"" + args[0] + "\"",
            std::stoi(args[1]));
  return 0;
}

int WindowRect(const std::vector<std::string>& args) {
  std::optional<SIZE> client;
  if (args.size() == 2) {
    int width = 0, height = 0;
    if (sscanf(args[1].c_str(), "%dx%d", &width, &height) != 2) return 2;
    client = SIZE{width, height};
  }
  HWND window = FindTopWindow(args[0], 0, client);
  if (!window) throw std::runtime_error("no visible window \"" + args[0] + "\"");
  RECT r;
  GetWindowRect(window, &r);
  PrintLine(std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + " " +
            std::to_string(r.bottom - r.top));
  return 0;
}

int Message() {
  std::optional<MessageBoxInfo> box = FindMessageBox();
  if (!box) throw std::runtime_error("no message box is shown");
  std::string buttons;
  for (const std::string& b : box->buttons) buttons += (buttons.empty() ? "" : ", ") + b;
  std::string text;
  for (char c : box->text)
    if (c != '\r') text += c;
  PrintLine("Caption: " + box->caption);
  PrintLine("Buttons: " + buttons);
  std::ostringstream icon;
  icon << box->icon;
  PrintLine("Icon: " + icon.str());
  PrintLine(text);
  return 0;
}

int List() {
  for (const TopWindow& w : TopLevelWindows())
    if (w.visible)
      PrintLine(std::to_string(w.processId) + " " + w.className + " \"" + w.caption + "\" " +
                std::to_string(w.client.cx) + "x" + std::to_string(w.client.cy));
  return 0;
}

int Key(const std::vector<std::string>& args) {
  static const struct {
    const char* name;
    WORD key;
    bool shift;
  } kKeys[] = {{"Tab", VK_TAB, false},
               {"Shift+Tab", VK_TAB, true},
               {"Space", VK_SPACE, false},
               {"Enter", VK_RETURN, false},
               {"Esc", VK_ESCAPE, false}};
  for (const auto& k : kKeys) {
    if (args[1] != k.name) continue;
    PressKey(WindowByCaption(args[0]), k.key, k.shift);
    return 0;
  }
  return 2;
}

std::string Place(const ChildWindow& c) { return std::to_string(c.rect.left) + "," + std::to_string(c.rect.top); }

int Focus(const std::string& caption) {
  HWND window = WindowByCaption(caption);
  HWND focus = FocusedWindow(window);
  for (const ChildWindow& c : ChildWindows(window)) {
    if (c.hwnd != focus) continue;
    PrintLine(Place(c) + " \"" + c.text + "\"");
    return 0;
  }
  PrintLine(focus == window ? "the window" : "nothing");
  return 0;
}

int Read(const std::string& caption) {
  for (const ChildWindow& c : ChildWindows(WindowByCaption(caption))) {
    AccessibleRead read = ReadAccessible(c.hwnd);
    std::string line = Place(c) + " " + RoleName(read.role) + " [" + StateNames(read.state) + "] \"" + read.name + "\"";
    if (!read.value.empty()) line += " = " + read.value;
    if (!read.defaultAction.empty()) line += " (" + read.defaultAction + ")";
    PrintLine(line);
  }
  return 0;
}

int Invoke(const std::vector<std::string>& args) {
  long result = DoDefaultAction(FindChild(WindowByCaption(args[0]), args[1]).hwnd);
  if (result != S_OK) throw std::runtime_error("the default action failed (HRESULT " + std::to_string(result) + ")");
  return 0;
}

int Run(const std::string& command, const std::vector<std::string>& args) {
  if (command == "key" && args.size() == 2) return Key(args);
  if (command == "focus" && args.size() == 1) return Focus(args[0]);
  if (command == "read" && args.size() == 1) return Read(args[0]);
  if (command == "invoke" && args.size() == 2) return Invoke(args);
  if (command == "wait-window" && (args.size() == 2 || args.size() == 3)) return WaitWindow(args);
  if (command == "close-window" && args.size() == 1) {
    PressCloseBox(WindowByCaption(args[0]));
    return 0;
  }
  if (command == "press" && args.size() == 2) {
    PressButton(WindowByCaption(args[0]), args[1]);
    return 0;
  }
  if (command == "message" && args.empty()) return Message();
  if (command == "list" && args.empty()) return List();
  if (command == "write-game" && args.size() == 1) {
    // Left in place: the caller makes it read-only and removes it later.
    std::string folder = args[0];
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    MakeFolders(folder);
    WriteGameFiles(folder);
    return 0;
  }
  if (command == "code-page" && args.size() <= 1) {
    if (args.empty())
      PrintLine(std::to_string(GetACP()));
    else
      WriteBytes(args[0], std::to_string(GetACP()));
    return 0;
  }
  if (command == "window-rect" && (args.size() == 1 || args.size() == 2)) return WindowRect(args);
  return 2;
}

}  // namespace
}  // namespace havenlicht::test

int main() {
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::vector<std::string> args;
  for (int i = 2; i < argc; ++i) args.push_back(havenlicht::win::Narrow(argv[i]));
  std::string command = argc > 1 ? havenlicht::win::Narrow(argv[1]) : "";
  LocalFree(argv);
  try {
    int code = havenlicht::test::Run(command, args);
    if (code == 2)
      fputs(
          "usage: uidriver wait-window \"<caption>\" <seconds> [<width>x<height>]\n"
          "       uidriver close-window \"<caption>\"\n"
          "       uidriver press \"<window caption>\" \"<button caption>\"\n"
          "       uidriver message\n"
          "       uidriver list\n"
          "       uidriver code-page [\"<file>\"]\n"
          "       uidriver window-rect \"<caption>\" [<width>x<height>]\n"
          "       uidriver write-game \"<folder>\"\n"
          "       uidriver key \"<caption>\" Tab|Shift+Tab|Space|Enter|Esc\n"
          "       uidriver focus \"<caption>\"\n"
          "       uidriver read \"<caption>\"\n"
          "       uidriver invoke \"<caption>\" \"<button caption>\"\n",
          stderr);
    return code;
  } catch (const std::exception& e) {
    havenlicht::test::Print(stderr, L"uidriver: " + havenlicht::win::Widen(e.what()) + L"\n");
    return 1;
  }
}
