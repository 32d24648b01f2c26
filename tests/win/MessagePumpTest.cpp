// The one way to wait: a nested pump keeps the windows painted and
// answering, the window that work holds takes no input, and a key typed
// while work ran presses nothing after it.
#include <gtest/gtest.h>
#include <windows.h>

#include "win/MessagePump.h"

namespace havenlicht {
namespace {

// A window of this thread that counts what reaches it.
class CountingWindow {
 public:
  CountingWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"HavenlichtRetryTestWindow";
    RegisterClassW(&wc);
    hwnd_ = CreateWindowExW(0, wc.lpszClassName, L"", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                            wc.hInstance, nullptr);
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ShowWindow(hwnd_, SW_SHOWNA);
    UpdateWindow(hwnd_);
  }
  ~CountingWindow() { DestroyWindow(hwnd_); }
  HWND Handle() const { return hwnd_; }
  int paints = 0, clicks = 0, keys = 0, closes = 0, appMessages = 0;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<CountingWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self) {
      switch (msg) {
        case WM_PAINT: {
          ++self->paints;
          PAINTSTRUCT ps;
          BeginPaint(hwnd, &ps);
          EndPaint(hwnd, &ps);
          return 0;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
          ++self->clicks;
          return 0;
        case WM_KEYDOWN:
          ++self->keys;
          return 0;
        case WM_CLOSE:
          ++self->closes;
          return 0;
        case WM_APP:
          ++self->appMessages;
          return 0;
      }
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
  HWND hwnd_;
};

TEST(WaitKeepingWindowsPaintedTest, PaintsAndAnswersButTakesNoInput) {
  CountingWindow window;
  // Held by work, as the main window is while it installs.
  win::WorkScope work(window.Handle());
  MSG drained;
  while (PeekMessageW(&drained, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&drained);
  const int paintsBefore = window.paints;
  InvalidateRect(window.Handle(), nullptr, FALSE);
  PostMessageW(window.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
  PostMessageW(window.Handle(), WM_LBUTTONUP, 0, 0);
  PostMessageW(window.Handle(), WM_KEYDOWN, VK_RETURN, 0);
  PostMessageW(window.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  PostMessageW(window.Handle(), WM_CLOSE, 0, 0);
  PostMessageW(window.Handle(), WM_APP, 0, 0);
  PostQuitMessage(7);

  const ULONGLONG start = GetTickCount64();
  win::WaitKeepingWindowsPainted(120);
  const ULONGLONG waited = GetTickCount64() - start;

  EXPECT_GT(window.paints, paintsBefore);
  EXPECT_EQ(window.appMessages, 1);
  EXPECT_EQ(window.clicks, 0);
  EXPECT_EQ(window.keys, 0);
  EXPECT_EQ(window.closes, 0);
  EXPECT_TRUE(IsWindow(window.Handle()));
  // GetTickCount64 moves in steps of up to 16 ms.
  EXPECT_GE(waited + 16, 120u);
  // The quit message waits for the message loop, once; the input is gone.
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 7u);
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    EXPECT_NE(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_NE(msg.message, static_cast<UINT>(WM_LBUTTONDOWN));
  }
}

TEST(MessagePumpTest, InputToAWindowThatTakesItGoesThrough) {
  // The intro window during the drive search: it can be clicked and closed.
  CountingWindow window;
  PostMessageW(window.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
  PostMessageW(window.Handle(), WM_CLOSE, 0, 0);
  PostQuitMessage(3);
  win::DispatchPendingMessages();
  EXPECT_EQ(window.clicks, 1);
  EXPECT_EQ(window.closes, 1);
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "kept for the message loop";
  EXPECT_EQ(msg.wParam, 3u);
}

TEST(WorkScopeTest, HoldsTheWindowOfItsEventUntilItsScopeEnds) {
  CountingWindow window;
  HWND child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, window.Handle(), nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  EXPECT_FALSE(win::WorkRunning());
  EXPECT_TRUE(win::TakesInput(child));
  {
    win::WorkScope outer(child);
    EXPECT_TRUE(win::WorkRunning());
    EXPECT_FALSE(win::TakesInput(child));
    EXPECT_FALSE(win::TakesInput(window.Handle())) << "the top-level window of the control";
    {
      win::WorkScope inner(window.Handle());
      EXPECT_FALSE(win::TakesInput(child));
    }
    EXPECT_FALSE(win::TakesInput(child)) << "the inner scope found it held";
    PostMessageW(window.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
    win::DispatchPendingMessages();
    EXPECT_EQ(window.clicks, 0);
  }
  EXPECT_TRUE(win::TakesInput(child));
  EXPECT_FALSE(win::WorkRunning());
  EXPECT_TRUE(IsWindowEnabled(window.Handle())) << "held, not disabled: it looks as it did";

  // Work of the start-up holds no window.
  {
    win::WorkScope work;
    EXPECT_TRUE(win::TakesInput(child));
  }
  // A disabled window (a modal box over it) takes no input either.
  EnableWindow(window.Handle(), FALSE);
  EXPECT_FALSE(win::TakesInput(child));
  PostMessageW(window.Handle(), WM_CLOSE, 0, 0);
  win::DispatchPendingMessages();
  EXPECT_EQ(window.closes, 0);
}

TEST(WorkScopeTest, AKeyMadeWhileWorkRanPressesNothingAfterIt) {
  CountingWindow window;
  const LONG typedAhead = static_cast<LONG>(GetTickCount());
  {
    win::WorkScope work(window.Handle());
    EXPECT_FALSE(win::TakesPress(window.Handle(), typedAhead)) << "while the work runs";
    Sleep(40);
  }
  EXPECT_FALSE(win::TakesPress(window.Handle(), typedAhead)) << "handled after the work";
  EXPECT_TRUE(win::TakesPress(window.Handle(), static_cast<LONG>(GetTickCount()))) << "made after it";
}

}  // namespace
}  // namespace havenlicht
