// The intro window: how it is built and what it shows when told; the game
// check that tells it is the flow's (tests/app/GameCheckTest.cpp).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ui/IntroWindow.h"
#include "ui/ProgramIcon.h"
#include "ui/WindowControls.h"
#include "win/MessageBox.h"

namespace havenlicht {
namespace {

// A RECT is laid out as two POINTs, so one call with a count of 2 turns both corners from screen
// coordinates into the parent's client coordinates.
RECT ChildRect(HWND child) {
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void ExpectRect(HWND child, int left, int top, int width, int height, const char* name) {
  RECT r = ChildRect(child);
  EXPECT_EQ(r.left, left) << name;
  EXPECT_EQ(r.top, top) << name;
  EXPECT_EQ(r.right - r.left, width) << name;
  EXPECT_EQ(r.bottom - r.top, height) << name;
}

// Records the messages that would be shown: the window itself shows none.
class IntroWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    // The sink holds a pointer to this fixture. TearDown must replace it, or a later message would
    // be pushed into a vector that no longer exists.
    win::SetMessageSink([this](const win::Message& m) { messages.push_back(m); });
  }
  void TearDown() override { win::SetMessageSink({}); }

  void CreateIntro() { intro.Create(); }

  std::vector<win::Message> messages;
  IntroWindow intro;
};

TEST_F(IntroWindowTest, IsBuiltHiddenAsDesigned) {
  CreateIntro();
  HWND hwnd = intro.Handle();
  EXPECT_FALSE(IsWindowVisible(hwnd));
  wchar_t className[32];
  GetClassNameW(hwnd, className, 32);
  EXPECT_STREQ(className, L"TIntrowin");
  // The text is single-byte, with \xFC for the u umlaut. The escape ends before "r" because that
  // is no hex digit.
  EXPECT_EQ(intro.Text(), "Dadarivozivoridoduruz f\xFCr Anno 1602");
  // The same icons as the main window's (see there for their sizes).
  EXPECT_EQ(reinterpret_cast<HICON>(GetClassLongPtrW(hwnd, GCLP_HICON)), ProgramIcons().largeIcon);
  EXPECT_EQ(reinterpret_cast<HICON>(GetClassLongPtrW(hwnd, GCLP_HICONSM)), ProgramIcons().smallIcon);

  RECT client;
  GetClientRect(hwnd, &client);
  EXPECT_EQ(client.right, 397);
  EXPECT_EQ(client.bottom, 228);
  LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
  EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU), WS_CAPTION | WS_SYSMENU);
  EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME | WS_CHILD | WS_POPUP), 0);

  RECT frame;
  GetWindowRect(hwnd, &frame);
  int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // left + right is twice the frame's centre, so it is compared with the full width and nothing is
  // halved. The 1 allows for an odd remainder: a frame 403 wide on a screen of 1920 can stand at
  // 758 to 1161, which sums to 1919.
  EXPECT_LE(std::abs(frame.left + frame.right - screenWidth), 1) << "centred across";
  EXPECT_LE(std::abs(frame.top + frame.bottom - screenHeight), 1) << "centred down";

  // The picture is one pixel wider than the client area of 397, so its last column is clipped.
  ExpectRect(Controls(intro).EnImage1.Handle(), 0, 0, 398, 228, "EnImage1");
  ExpectRect(Controls(intro).Label1.Handle(), 24, 144, 353, 25, "Label1");
  ExpectRect(Controls(intro).Progress.Handle(), 24, 201, 354, 15, "Progress");
  ExpectRect(Controls(intro).Merker.Handle(), 352, 8, 33, 13, "Merker");
  EXPECT_EQ(Controls(intro).Label1.Caption(), "Installation vorbereiten");
  EXPECT_EQ(Controls(intro).Label1.LabelStyle().color, RGB(255, 255, 255));
  EXPECT_EQ(Controls(intro).Label1.LabelStyle().align, TransparentLabel::Align::Center);
  EXPECT_EQ(Controls(intro).Label1.LabelStyle().font, (FontSpec{"Comic Sans MS", 19, true}));
  // The style bit is read here because IsWindowVisible also asks for visible parents, and the
  // window itself is still hidden.
  for (HWND shown :
       {Controls(intro).EnImage1.Handle(), Controls(intro).Label1.Handle(), Controls(intro).Progress.Handle()})
    EXPECT_TRUE(GetWindowLongPtrW(shown, GWL_STYLE) & WS_VISIBLE);
  EXPECT_EQ(Controls(intro).Merker.Caption(), "Merker");
  EXPECT_FALSE(GetWindowLongPtrW(Controls(intro).Merker.Handle(), GWL_STYLE) & WS_VISIBLE);
  EXPECT_EQ(Controls(intro).Progress.Position(), 0);
  EXPECT_EQ(Controls(intro).Progress.Max(), 100);
  EXPECT_TRUE(messages.empty()) << "nothing runs before the window is shown";
}

// The operations the check tells the window: Merker mirrors the outcome,
// the bar plays its show of progress and stands empty again.
TEST_F(IntroWindowTest, ShowsWhatTheCheckTellsIt) {
  CreateIntro();
  intro.ShowActivated();
  intro.BeginGameCheck();
  EXPECT_EQ(Controls(intro).Merker.Caption(), "TRUE");
  intro.ShowGameCheckProgress();
  // The range has grown from the initial 100 to 25000, and the bar must be back at 0 when the call
  // returns.
  EXPECT_EQ(Controls(intro).Progress.Max(), 25000);
  EXPECT_EQ(Controls(intro).Progress.Position(), 0);
  intro.ShowGameFound();
  EXPECT_EQ(Controls(intro).Merker.Caption(), "FALSE");
  // The window is on the screen by now, so Merker stays out of sight only because its own visible
  // bit is clear.
  EXPECT_FALSE(GetWindowLongPtrW(Controls(intro).Merker.Handle(), GWL_STYLE) & WS_VISIBLE) << "never shown";
  EXPECT_TRUE(messages.empty());
}

// Its close box only hides it.
TEST_F(IntroWindowTest, TheCloseBoxOnlyHidesIt) {
  CreateIntro();
  intro.ShowActivated();
  // This is the command a click on the close box produces. SendMessageW returns after it has been
  // handled, so the result can be checked without pumping messages. The handle must survive, since
  // closing hides the window and does not destroy it.
  SendMessageW(intro.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(IsWindow(intro.Handle()));
  EXPECT_FALSE(IsWindowVisible(intro.Handle()));
}

}  // namespace
}  // namespace havenlicht
