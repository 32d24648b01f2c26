// The test driver itself, against windows and message boxes opened here in a
// thread of the test process, and against programs of the Wine prefix.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "support/Files.h"
#include "support/UiDriver.h"
#include "win/Text.h"

namespace havenlicht::test {
namespace {

// Windows and boxes are opened on a second thread, so that the test thread can look for them and
// operate them as it would another program's. The box tests make the blocking call in std::async,
// find the box by this process's id, press a button and take the call's result from the future.
// TestWindow runs a message loop of its own and records clicks and closing in atomics, which the
// tests poll. The last tests start cmd.exe and notepad.exe to check the working folder, the exit
// code and the end of the process.
struct BoxCase {
  UINT style;
  BoxIcon icon;
  LPCWSTR userIcon = nullptr;  // with MB_USERICON: a system icon that is none of the four
};

// googletest finds this by argument-dependent lookup and prints the icon for a case; otherwise it
// would print the struct's raw bytes.
void PrintTo(const BoxCase& c, std::ostream* out) { *out << c.icon; }

class MessageBoxRead : public testing::TestWithParam<BoxCase> {};

TEST_P(MessageBoxRead, GivesCaptionTextButtonsAndIcon) {
  const std::string text = "Erste Zeile f\xFCr den Test\r\n\r\nZweite <Zeile> !\r\n\r\n";
  // The call returns only once the box is answered. The future's destructor waits for it too, so
  // the box must be pressed before the test can end.
  auto answer = std::async(std::launch::async, [&] {
    const std::wstring wide = win::Widen(text);
    MSGBOXPARAMSW params{};
    params.cbSize = sizeof params;
    params.lpszText = wide.c_str();
    // The literal is split because f is a hexadecimal digit: unsplit, \xFCf would be read as one
    // escape.
    params.lpszCaption =
        L"Pr\xFC"
        L"fung";
    params.dwStyle = MB_OK | MB_TASKMODAL | GetParam().style;
    // Used only with MB_USERICON. The zeroed hInstance stays null, as a system icon requires.
    params.lpszIcon = GetParam().userIcon;
    return MessageBoxIndirectW(&params);
  });
  std::optional<MessageBoxInfo> box;
  // The assignment inside the condition keeps the box that ended the wait for the checks below.
  WaitUntil([&] { return (box = FindMessageBox(GetCurrentProcessId())).has_value(); }, "the box");

  EXPECT_EQ(box->caption,
            "Pr\xFC"
            "fung");
  EXPECT_EQ(box->text, text);
  EXPECT_EQ(box->buttons, std::vector<std::string>{"OK"});
  EXPECT_EQ(box->icon, GetParam().icon);
  PressOk(*box);
  EXPECT_EQ(answer.get(), IDOK);
}

INSTANTIATE_TEST_SUITE_P(Icons, MessageBoxRead,
                         testing::Values(BoxCase{MB_ICONERROR, BoxIcon::Error},
                                         BoxCase{MB_ICONWARNING, BoxIcon::Warning},
                                         BoxCase{MB_ICONINFORMATION, BoxIcon::Information},
                                         BoxCase{MB_ICONQUESTION, BoxIcon::Question}, BoxCase{0, BoxIcon::None},
                                         BoxCase{MB_USERICON, BoxIcon::Unknown, IDI_APPLICATION}));

TEST(MessageBoxPress, PressesTheButtonNamedByItsCaption) {
  auto answer = std::async(std::launch::async, [] {
    return MessageBoxW(nullptr, L"Weiter?", L"Frage", MB_YESNOCANCEL | MB_ICONQUESTION | MB_TASKMODAL);
  });
  std::optional<MessageBoxInfo> box;
  WaitUntil([&] { return (box = FindMessageBox(GetCurrentProcessId())).has_value(); }, "the box");
  ASSERT_EQ(box->buttons.size(), 3u);
  // The caption comes from the box itself because Windows words these buttons in its own language.
  // Index 1 of Yes, No, Cancel is No, hence IDNO.
  PressButton(box->hwnd, box->buttons[1]);
  EXPECT_EQ(answer.get(), IDNO);
}

// A window with a standard button, a control of its own class and a hidden,
// disabled label, run by its own thread like another program's window.
class TestWindow {
 public:
  // Returns only when the window and its children exist, so tests can use Handle() at once.
  TestWindow() {
    thread_ = std::thread([this] { Run(); });
    WaitUntil([this] { return ready_.load(); }, "the test window");
  }
  // WM_CLOSE is posted to the window's thread, where DefWindowProcW destroys the window,
  // WM_DESTROY posts the quit message and Run returns. If a test has closed the window already,
  // the loop has ended by itself. The join is needed either way: destroying a joinable std::thread
  // terminates the process.
  ~TestWindow() {
    if (IsWindow(window_)) PostMessageW(window_, WM_CLOSE, 0, 0);
    thread_.join();
  }
  HWND Handle() const { return window_; }
  int SpotClicks() const { return spotClicks_; }
  int ButtonClicks() const { return buttonClicks_; }
  bool Closed() const { return closed_; }

 private:
  // Serves both the outer window and the child of the same class. Each receives the TestWindow
  // pointer as its creation parameter and stores it at WM_NCCREATE.
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<TestWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (msg == WM_NCCREATE) {
      self = static_cast<TestWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    // An overlapped window gets WM_GETMINMAXINFO before WM_NCCREATE, when no pointer is stored
    // yet.
    if (self) {
      if (msg == WM_LBUTTONUP) ++self->spotClicks_;
      // The standard button handles the mouse itself and reports a click to its parent with its
      // id, 7, in the low word.
      if (msg == WM_COMMAND && LOWORD(wParam) == 7) ++self->buttonClicks_;
      if (msg == WM_CLOSE) self->closed_ = true;
      // The child's WM_DESTROY arrives here too, and only the outer window's may end the loop.
      if (msg == WM_DESTROY && hwnd == self->window_) PostQuitMessage(0);
    }
    // Recorded messages are passed on as well: WM_CLOSE needs the default handling to destroy the
    // window, and WM_NCCREATE needs it for creation to go on.
    return DefWindowProcW(hwnd, msg, wParam, lParam);
  }

  // Creates the windows on the thread that pumps their messages, since Windows delivers them to
  // the creating thread.
  void Run() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"HlDriverTestWindow";
    // For a later TestWindow in the same process this fails because the class exists; the windows
    // then use the first registration, which has the same Proc.
    RegisterClassW(&wc);
    RECT frame{0, 0, 300, 200};
    // Grows the 300 x 200 client area by the frame. Left and top turn negative, so the width is
    // right minus left.
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    window_ = CreateWindowW(L"HlDriverTestWindow", L"Fenster f\xFCr Tests", WS_OVERLAPPEDWINDOW, 120, 90,
                            frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, wc.hInstance, this);
    CreateWindowW(L"BUTTON", L"Knopf", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 80, 25, window_,
                  reinterpret_cast<HMENU>(7), wc.hInstance, nullptr);
    CreateWindowW(L"HlDriverTestWindow",
                  L"Fl\xE4"
                  L"che",
                  WS_CHILD | WS_VISIBLE, 100, 50, 60, 30, window_, reinterpret_cast<HMENU>(8), wc.hInstance, this);
    // Without WS_VISIBLE it stays hidden when the parent is shown.
    HWND hidden = CreateWindowW(L"STATIC", L"Verborgen", WS_CHILD, 10, 150, 70, 20, window_, reinterpret_cast<HMENU>(9),
                                wc.hInstance, nullptr);
    EnableWindow(hidden, FALSE);
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
    // Set last: a test thread that reads true also sees window_ and the finished children.
    ready_ = true;
    MSG msg;
    // Ends on 0 for WM_QUIT and on -1 for an error.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }

  // Started in the constructor's body, when the members declared below are already initialised.
  std::thread thread_;
  HWND window_ = nullptr;
  std::atomic<bool> ready_{false}, closed_{false};
  std::atomic<int> spotClicks_{0}, buttonClicks_{0};
};

TEST(WindowDriver, FindsTheWindowByCaptionAndClientSize) {
  TestWindow window;
  DWORD self = GetCurrentProcessId();
  EXPECT_EQ(FindTopWindow("Fenster f\xFCr Tests", self), window.Handle());
  EXPECT_EQ(FindTopWindow("Fenster f\xFCr Tests", self, SIZE{300, 200}), window.Handle());
  // From here each call changes one thing, the height by one pixel, the umlaut or the process id,
  // and must find nothing.
  EXPECT_EQ(FindTopWindow("Fenster f\xFCr Tests", self, SIZE{300, 201}), nullptr);
  EXPECT_EQ(FindTopWindow("Fenster fur Tests", self), nullptr);
  EXPECT_EQ(FindTopWindow("Fenster f\xFCr Tests", self + 4), nullptr);
}

TEST(WindowDriver, ListsChildrenWithPlaceAndState) {
  TestWindow window;
  std::vector<ChildWindow> children = ChildWindows(window.Handle());
  ASSERT_EQ(children.size(), 3u);
  struct Expected {
    int id;
    const char* className;
    const char* text;
    RECT rect;
    bool visible, enabled;
  };
  // Right and bottom are position plus size: the button at 10, 10 with 80 x 25 gives 90 and 35.
  // The class reads "Button" although it was created as "BUTTON", since class names ignore case.
  const Expected kExpected[] = {{7, "Button", "Knopf", {10, 10, 90, 35}, true, true},
                                {8,
                                 "HlDriverTestWindow",
                                 "Fl\xE4"
                                 "che",
                                 {100, 50, 160, 80},
                                 true,
                                 true},
                                {9, "Static", "Verborgen", {10, 150, 80, 170}, false, false}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(kExpected[i].text);
    EXPECT_EQ(children[i].id, kExpected[i].id);
    EXPECT_EQ(children[i].className, kExpected[i].className);
    EXPECT_EQ(children[i].text, kExpected[i].text);
    EXPECT_EQ(children[i].rect.left, kExpected[i].rect.left);
    EXPECT_EQ(children[i].rect.top, kExpected[i].rect.top);
    EXPECT_EQ(children[i].rect.right, kExpected[i].rect.right);
    EXPECT_EQ(children[i].rect.bottom, kExpected[i].rect.bottom);
    EXPECT_EQ(children[i].visible, kExpected[i].visible);
    EXPECT_EQ(children[i].enabled, kExpected[i].enabled);
  }
  // ChildWindows lists the hidden, disabled label, but FindChild does not accept it.
  EXPECT_THROW(FindChild(window.Handle(), "Verborgen"), std::runtime_error);
}

TEST(WindowDriver, ClicksStandardAndOwnControlsWithTheMouse) {
  TestWindow window;
  PressButton(window.Handle(), "Knopf");
  WaitUntil([&] { return window.ButtonClicks() == 1; }, "the button's click");
  PressButton(window.Handle(),
              "Fl\xE4"
              "che");
  WaitUntil([&] { return window.SpotClicks() == 1; }, "the control's click");
  // The second press must not have reached the button as well.
  EXPECT_EQ(window.ButtonClicks(), 1);
}

TEST(WindowDriver, ClosesWithTheCloseBox) {
  TestWindow window;
  PressCloseBox(window.Handle());
  WaitUntil([&] { return !IsWindow(window.Handle()); }, "the window to close");
  // Proc sets the flag before the window is destroyed, so it is certain to be set here.
  EXPECT_TRUE(window.Closed());
}

TEST(WindowDriver, TimesOutWithAClearMessage) {
  try {
    WaitUntil([] { return false; }, "Godot", 1);
    FAIL() << "no timeout";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "timed out after 1 s waiting for Godot");
  }
}

// Ends in a backslash so that a file name can be appended directly.
std::string SystemFolder() {
  wchar_t folder[MAX_PATH];
  GetSystemDirectoryW(folder, MAX_PATH);
  return win::Narrow(folder) + "\\";
}

TEST(ProgramDriver, StartsInTheWorkingFolderAndGivesTheExitCode) {
  TempFolder folder("drv");
  // A bare cd prints the current folder. The relative where.txt lands in that folder too, so
  // reading it back checks the working folder twice.
  UiProgram program(SystemFolder() + "cmd.exe", folder.Path(), "/c \"cd > where.txt & exit 7\"");
  EXPECT_EQ(program.WaitForExit(), 7u);
  std::string where = ReadBytes(folder / "where.txt");
  EXPECT_EQ(where, folder.Path().substr(0, folder.Path().size() - 1) + "\r\n");
}

TEST(ProgramDriver, FindsTheProgramsWindowAndEndsItOnScopeExit) {
  TempFolder folder("drv");
  DWORD id = 0;
  HANDLE process = nullptr;
  {
    UiProgram program(SystemFolder() + "notepad.exe", folder.Path());
    id = program.ProcessId();
    // A handle of the test's own keeps the process object alive after the driver is gone, so its
    // end can still be checked.
    process = OpenProcess(SYNCHRONIZE, FALSE, id);
    WaitUntil([&] { return !program.Observe().empty(); }, "notepad's window");
    ASSERT_FALSE(program.SeenWindows().empty());
    EXPECT_EQ(program.SeenWindows()[0].processId, id);
    EXPECT_TRUE(program.Running());
  }
  ASSERT_NE(process, nullptr);
  // With a timeout of 0 the process must already have ended when the driver's destructor returned.
  EXPECT_EQ(WaitForSingleObject(process, 0), WAIT_OBJECT_0);
  CloseHandle(process);
}

TEST(ProgramDriver, WaitingForAWindowFailsWhenTheProgramEnds) {
  TempFolder folder("drv");
  UiProgram program(SystemFolder() + "cmd.exe", folder.Path(), "/c exit 0");
  EXPECT_THROW(program.WaitForWindow("Nie"), std::runtime_error);
}

}  // namespace
}  // namespace havenlicht::test
