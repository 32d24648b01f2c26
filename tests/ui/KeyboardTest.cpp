// The windows by keyboard: the focus, its mark, Space and Enter on a flat
// button, keys while a handler runs, the focus given back.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/Flow.h"
#include "support/GameFixture.h"
#include "ui/AboutBox.h"
#include "ui/FlatButton.h"
#include "ui/MainWindow.h"
#include "ui/UiTesting.h"
#include "ui/WindowControls.h"
#include "win/MessageBox.h"
#include "win/MessagePump.h"
#include "win/Text.h"

namespace havenlicht {
namespace {

constexpr RECT kClient{0, 0, MainWindow::kClientWidth, MainWindow::kClientHeight};

// The main window over a package of three scenes, shown and active.
class MainKeyboardTest : public testing::Test {
 protected:
  MainKeyboardTest() {
    win::SetMessageSink([this](const win::Message& m) { messages.push_back(win::Narrow(m.text)); });
  }
  ~MainKeyboardTest() override { win::SetMessageSink({}); }

  void Open() {
    flow.emplace(win::Widen(package.Path()));
    flow->CreateMainWindow(main);
    main.ShowActive();
    SetForegroundWindow(main.Handle());
    test::PumpDialogMessages();
  }
  bool Type(WORD key, bool shift = false) { return test::TypeKey(main.Handle(), key, shift); }
  // The control with the focus, by name.
  std::string Focused() const {
    const HWND focus = GetFocus();
    if (focus == Controls(main).Installieren.Handle()) return "Installieren";
    if (focus == Controls(main).Beenden.Handle()) return "Beenden";
    if (focus == Controls(main).Info.Handle()) return "Info";
    for (int n = 0; n < 5; ++n)
      if (focus == Controls(main).Auftragstext[n].Handle()) return "Auftragstext" + std::to_string(n);
    return focus == main.Handle() ? "the window" : focus ? "another window" : "nothing";
  }

  test::GameInstallation game;
  test::AppPathsEntry entry{game.Path()};
  test::CampaignPackage package;
  std::vector<std::string> messages;
  std::optional<Flow> flow;
  MainWindow main;
};

// Where the pixels of two pictures of the window differ.
RECT Difference(const test::Snapshot& a, const test::Snapshot& b) {
  RECT r{kClient.right, kClient.bottom, 0, 0};
  for (int y = 0; y < kClient.bottom; ++y)
    for (int x = 0; x < kClient.right; ++x)
      if (a.At(x, y) != b.At(x, y)) {
        r.left = std::min<LONG>(r.left, x);
        r.top = std::min<LONG>(r.top, y);
        r.right = std::max<LONG>(r.right, x + 1);
        r.bottom = std::max<LONG>(r.bottom, y + 1);
      }
  return r.right > r.left ? r : RECT{};
}

TEST_F(MainKeyboardTest, TheFocusMarkShowsOnlyOnceTheKeyboardIsUsed) {
  Open();
  ASSERT_EQ(Focused(), "Installieren");
  EXPECT_FALSE(Controls(main).Installieren.ShowsFocusMark());
  // With the mouse only, the focus changes nothing on the screen.
  test::Snapshot atStart(main.Handle(), kClient);
  SetFocus(Controls(main).Beenden.Handle());
  test::Snapshot focusMoved(main.Handle(), kClient);
  const RECT moved = Difference(atStart, focusMoved);
  EXPECT_TRUE(IsRectEmpty(&moved));

  ASSERT_TRUE(Type(VK_TAB));
  ASSERT_EQ(Focused(), "Info");
  EXPECT_TRUE(Controls(main).Info.ShowsFocusMark());
  test::Snapshot marked(main.Handle(), kClient);
  // Only "Info" changed: a dotted line of the hot frame's colour just
  // inside its frame, every other pixel of the inner edge.
  const RECT info = Controls(main).Info.Bounds();
  RECT changed = Difference(atStart, marked);
  const RECT insideInfo{info.left + 1, info.top + 1, info.right - 1, info.bottom - 1};
  EXPECT_TRUE(EqualRect(&changed, &insideInfo))
      << changed.left << "," << changed.top << " " << changed.right << "," << changed.bottom;
  for (int x = info.left + 1; x < info.right - 1; x += 2) {
    EXPECT_EQ(marked.At(x, info.top + 1), FlatButton::kHotFrame) << x;
    EXPECT_EQ(marked.At(x, info.bottom - 2), FlatButton::kHotFrame) << x;
  }
  EXPECT_EQ(marked.At(info.left, info.top), FlatButton::kRestFrame) << "the frame itself stays";

  // Back to "Beenden": the mark goes with the focus.
  ASSERT_TRUE(Type(VK_TAB, true));
  ASSERT_EQ(Focused(), "Beenden");
  test::Snapshot back(main.Handle(), kClient);
  const RECT beenden = Controls(main).Beenden.Bounds();
  changed = Difference(atStart, back);
  const RECT insideBeenden{beenden.left + 1, beenden.top + 1, beenden.right - 1, beenden.bottom - 1};
  EXPECT_TRUE(EqualRect(&changed, &insideBeenden));
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainKeyboardTest, DisablingOrHidingTheFocusedButtonHandsTheFocusOn) {
  Open();
  ASSERT_EQ(Focused(), "Installieren");
  Controls(main).Installieren.Enable(false);
  EXPECT_EQ(Focused(), "Beenden");
  SetFocus(Controls(main).Info.Handle());
  Controls(main).Info.Show(false);
  EXPECT_EQ(Focused(), "Beenden");
  ASSERT_TRUE(Type(VK_TAB));
  EXPECT_EQ(Focused(), "Auftragstext0") << "Tab passes over the hidden and the disabled button";
}

// Seen from inside the about box's modal loop.
struct AboutView {
  HWND about = nullptr;
  HWND ok = nullptr;
  bool visible = false;
  bool focusOnOk = false;
};
AboutView gAbout;

TEST_F(MainKeyboardTest, SpaceOnInfoOpensTheAboutBoxEscClosesItAndTheFocusComesBack) {
  AboutBox about;
  about.Create();
  main.SetAboutBox(&about);
  Open();
  ASSERT_TRUE(Type(VK_TAB, true));
  ASSERT_EQ(Focused(), "Info");
  gAbout = {about.Handle(), Controls(about).FlatButton1.Handle()};
  SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    gAbout.visible = IsWindowVisible(gAbout.about) != FALSE;
    gAbout.focusOnOk = GetFocus() == gAbout.ok;
    test::SendKeyEvent(VK_ESCAPE, false);
    test::SendKeyEvent(VK_ESCAPE, true);
  });
  ASSERT_TRUE(Type(VK_SPACE));
  EXPECT_TRUE(gAbout.visible);
  EXPECT_TRUE(gAbout.focusOnOk);
  EXPECT_FALSE(about.Visible());
  EXPECT_EQ(GetActiveWindow(), main.Handle());
  EXPECT_EQ(Focused(), "Info");
}

TEST_F(MainKeyboardTest, TheFocusComesBackWhenTheWindowIsActivatedAgain) {
  Open();
  ASSERT_TRUE(Type(VK_TAB));
  ASSERT_TRUE(Type(VK_TAB));
  ASSERT_EQ(Focused(), "Auftragstext1");
  test::HostForm other;
  SetForegroundWindow(other.Handle());
  SetActiveWindow(other.Handle());
  test::PumpDialogMessages();
  ASSERT_NE(GetActiveWindow(), main.Handle());
  SetForegroundWindow(main.Handle());
  SetActiveWindow(main.Handle());
  test::PumpDialogMessages();
  EXPECT_EQ(Focused(), "Auftragstext1");
}

// Two flat buttons in a form of their own.
struct ButtonPair {
  test::HostForm form;
  FlatButton first;
  FlatButton second;
  int firstClicks = 0;
  int secondClicks = 0;
  ButtonPair() {
    FlatButton::Style style{FlatButton::Look::Transparent, {kComicSans, 15, true}, RGB(255, 255, 255)};
    first.Create(form, 10, 10, 120, 25, "Eins", style);
    second.Create(form, 10, 50, 120, 25, "Zwei", style);
    first.SetOnClick([this] { ++firstClicks; });
    second.SetOnClick([this] { ++secondClicks; });
    form.SetTabOrder({&first, &second});
    SetForegroundWindow(form.Handle());
    SetFocus(first.Handle());
    test::PumpDialogMessages();
  }
  void Post(UINT msg, WPARAM key, LPARAM flags = 0) {
    PostMessageW(GetFocus(), msg, key, flags);
    test::PumpDialogMessages();
  }
};

TEST(FlatButtonKeys, SpaceHeldPressesAndItsReleaseClicksOnce) {
  ButtonPair pair;
  ASSERT_EQ(GetFocus(), pair.first.Handle());
  test::SendKeyEvent(VK_SPACE, false);
  ASSERT_TRUE(test::PumpUntilKeyDown(VK_SPACE));
  EXPECT_TRUE(pair.first.Pressed());
  EXPECT_EQ(pair.firstClicks, 0);
  test::SendKeyEvent(VK_SPACE, true);
  ASSERT_TRUE(test::PumpUntilKeyUp(VK_SPACE));
  EXPECT_FALSE(pair.first.Pressed());
  EXPECT_EQ(pair.firstClicks, 1);
  EXPECT_EQ(pair.secondClicks, 0);
}

TEST(FlatButtonKeys, EnterClicksAtOnceAndNotAgainWhileHeld) {
  ButtonPair pair;
  pair.Post(WM_KEYDOWN, VK_RETURN, 1);
  EXPECT_EQ(pair.firstClicks, 1);
  pair.Post(WM_KEYDOWN, VK_RETURN, 1 | (1L << 30));  // the keyboard's auto-repeat
  EXPECT_EQ(pair.firstClicks, 1);
  pair.Post(WM_KEYUP, VK_RETURN, 1 | (1L << 30) | (1L << 31));
  EXPECT_EQ(pair.firstClicks, 1);
  EXPECT_TRUE(test::TypeKey(pair.form.Handle(), VK_RETURN));
  EXPECT_EQ(pair.firstClicks, 2);
}

TEST(FlatButtonKeys, OtherKeysAndADisabledButtonDoNothing) {
  ButtonPair pair;
  for (WORD key : {WORD{'A'}, WORD{VK_ESCAPE}, WORD{VK_DOWN}, WORD{VK_F1}}) pair.Post(WM_KEYDOWN, key);
  EXPECT_EQ(pair.firstClicks, 0);
  // A key already queued for a button that is disabled before it is handled.
  PostMessageW(pair.first.Handle(), WM_KEYDOWN, VK_RETURN, 1);
  pair.first.Enable(false);
  test::PumpDialogMessages();
  EXPECT_EQ(pair.firstClicks, 0);
}

TEST(FlatButtonKeys, TabMovesTheFocusRoundTheStops) {
  ButtonPair pair;
  ASSERT_TRUE(test::TypeKey(pair.form.Handle(), VK_TAB));
  EXPECT_EQ(GetFocus(), pair.second.Handle());
  ASSERT_TRUE(test::TypeKey(pair.form.Handle(), VK_TAB));
  EXPECT_EQ(GetFocus(), pair.first.Handle());
  ASSERT_TRUE(test::TypeKey(pair.form.Handle(), VK_TAB, true));
  EXPECT_EQ(GetFocus(), pair.second.Handle());
}

TEST(FlatButtonKeys, AMouseClickTakesTheFocus) {
  ButtonPair pair;
  test::Click(pair.second.Handle(), 10, 10);
  EXPECT_EQ(pair.secondClicks, 1);
  EXPECT_EQ(GetFocus(), pair.second.Handle());
}

// While work that a press started runs (here it dispatches messages as a
// message box would), and for keys pressed while it ran, keys start nothing.
ButtonPair* gPair = nullptr;

TEST(FlatButtonKeys, KeysPressedWhileAHandlerRunsStartNothing) {
  ButtonPair pair;
  gPair = &pair;
  pair.first.SetOnClick([] {
    // Work, as "Installieren" starts it: it holds the window.
    win::WorkScope work(gPair->form.Handle());
    ++gPair->firstClicks;
    PostMessageW(gPair->second.Handle(), WM_KEYDOWN, VK_RETURN, 1);
    PostMessageW(gPair->second.Handle(), BM_CLICK, 0, 0);
    test::PumpDialogMessages();  // a message box's loop
    // Pressed while the handler still works, handled after it.
    PostMessageW(gPair->second.Handle(), WM_KEYDOWN, VK_RETURN, 1);
    Sleep(30);
  });
  test::Click(pair.first.Handle(), 5, 5);
  EXPECT_EQ(pair.firstClicks, 1);
  test::PumpDialogMessages();
  EXPECT_EQ(pair.secondClicks, 0);
  // Afterwards a key counts again.
  Sleep(30);
  PostMessageW(pair.second.Handle(), WM_KEYDOWN, VK_RETURN, 1);
  test::PumpDialogMessages();
  EXPECT_EQ(pair.secondClicks, 1);
  gPair = nullptr;
}

}  // namespace
}  // namespace havenlicht
