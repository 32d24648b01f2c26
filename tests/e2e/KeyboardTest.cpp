// The real program driven by keyboard only, and read as a screen reader
// reads it from another process.
#include <gtest/gtest.h>
#include <oleacc.h>

#include <string>
#include <vector>

#include "e2e/E2eCommon.h"
#include "e2e/InstallModel.h"
#include "support/Accessibility.h"
#include "support/GameFixture.h"
#include "win/Text.h"

namespace havenlicht::test {
namespace {

// Works the real program with key presses and, in one test, through the accessibility interface,
// as a separate process would. Controls are found by their left and top in the window, so a
// changed layout means changed numbers here. The keys act in another process, so the tests wait
// for the focus or a window to follow before they rely on it. One fixture supplies the game and
// its registration; the tab order test builds on it and runs once for each state the window can
// open in.
ChildWindow Info(HWND main) { return ChildAt(main, 168, 328); }

// What has the focus, for failure messages: the control's text, or where it stands.
std::string FocusName(HWND main) {
  HWND focus = FocusedWindow(main);
  // No focus at all is an answer of its own here, so a failure message can tell it from a focus on
  // the wrong control.
  if (!focus) return "nothing";
  if (focus == main) return "the window";
  for (const ChildWindow& c : ChildWindows(main))
    if (c.hwnd == focus)
      return c.text.empty() ? "control at " + std::to_string(c.rect.left) + "," + std::to_string(c.rect.top)
                            : "\"" + c.text + "\"";
  // Reached when the focus is on something that is not among the given window's children, such as
  // a control of another window.
  return "another window";
}

// Turns the exception of a wait that ran out into a recorded failure that also says where the
// focus really is. The test goes on afterwards, so one lost stop does not hide the later ones.
void ExpectFocusComesTo(HWND main, HWND control, const std::string& what) {
  try {
    WaitForFocus(main, control, what);
  } catch (const std::runtime_error& e) {
    ADD_FAILURE() << e.what() << "; it is on " << FocusName(main);
  }
}

class KeyboardE2e : public testing::Test {
 protected:
  GameInstallation game;
  AppPathsEntry registration{Unslashed(game.Path())};
};

TEST_F(KeyboardE2e, TheWholePathByKeyboardOnly) {
  PackageContent content;
  CampaignPackage package(content);
  const TreeSnapshot packageBefore = SnapshotTree(package.Path());
  const std::string oldTable = ReadBytes(game / "text.cod");
  UiProgram program(package.Program(), package.Path());
  HWND main = program.WaitForWindow(kMainCaption, kMainClientSize);
  ExpectFocusComesTo(main, Installieren(main).hwnd, "Installieren at the start");

  // Tab from "Installieren" goes round to the first briefing button.
  PressKey(main, VK_TAB);
  ExpectFocusComesTo(main, BriefingButton(main, 0).hwnd, "the first briefing button");
  PressKey(main, VK_SPACE);
  WaitUntil([&] { return Panel(main).visible; }, "the briefing panel");
  EXPECT_FALSE(ChildAt(main, 379, 0).visible) << "the ship still covers the panel";

  // Sent without a wait between them; only the stop they end on is checked, as the tab order test
  // goes through the stops one by one.
  for (int i = 0; i < 5; ++i) PressKey(main, VK_TAB);  // two briefings, Beenden, Info, Installieren
  ExpectFocusComesTo(main, Installieren(main).hwnd, "Installieren");
  PressKey(main, VK_RETURN);

  MessageBoxInfo box = program.WaitForMessageBox();
  EXPECT_EQ(box.caption, "Hinweis");
  EXPECT_EQ(box.text, "Die Kampagne wurde erfolgreich installiert !\r\n\r\n");
  // The message box's OK, by keyboard too.
  PressKey(box.hwnd, VK_RETURN);
  EXPECT_EQ(program.WaitForExit(), 0u);
  ExpectCompleteInstallation(game, package, content, packageBefore, oldTable);
}

TEST_F(KeyboardE2e, SpaceOnInfoOpensTheAboutBoxEscClosesItAndTheFocusComesBack) {
  CampaignPackage package;
  UiProgram program(package.Program(), package.Path());
  HWND main = program.WaitForWindow(kMainCaption, kMainClientSize);
  ExpectFocusComesTo(main, Installieren(main).hwnd, "Installieren at the start");
  // Shift+Tab from the first stop wraps round to the last one, "Info".
  PressKey(main, VK_TAB, true);
  ExpectFocusComesTo(main, Info(main).hwnd, "Info");

  PressKey(main, VK_SPACE);
  HWND about = program.WaitForWindow("Info", SIZE{298, 426});
  ExpectFocusComesTo(about, FindChild(about, "OK").hwnd, "OK in the about box");
  PressKey(about, VK_ESCAPE);
  // The handle is used again below to wait for the box to reappear, so the test expects the box to
  // be hidden and shown again as the same window.
  WaitUntil([&] { return !IsWindowVisible(about); }, "the about box to close");
  ExpectFocusComesTo(main, Info(main).hwnd, "Info again");

  // Enter closes it as well, and the box opens again with Enter on "Info".
  PressKey(main, VK_RETURN);
  WaitUntil([&] { return IsWindowVisible(about) != FALSE; }, "the about box again");
  PressKey(about, VK_RETURN);
  WaitUntil([&] { return !IsWindowVisible(about); }, "the about box to close again");
  ExpectFocusComesTo(main, Info(main).hwnd, "Info once more");
  EXPECT_TRUE(program.Running());
  // Enter was pressed twice in this test; neither press may have started an installation, which
  // would end in a message box.
  EXPECT_FALSE(FindMessageBox(program.ProcessId()));
  PressCloseBox(main);
  EXPECT_EQ(program.WaitForExit(), 0u);
}

// Ready is a complete package and a game without the campaign. Installed has a scene of the
// campaign's name in the game already, Damaged lacks a scene in the package; both bring a message
// at the start and leave "Installieren" out of the tab order.
enum class WindowState { Ready, Installed, Damaged };

struct TabCase {
  const char* name;
  WindowState state;
  // The stops by their place (left, top) in tab order, starting with the
  // one that has the focus when the window opens.
  std::vector<POINT> stops;
  // Closed by the player: 0 when nothing was refused, else 2.
  DWORD exitCode;
};

void PrintTo(const TabCase& c, std::ostream* os) { *os << c.name; }

const POINT kInstallieren{232, 328};
const POINT kBeenden{24, 328};
const POINT kInfo{168, 328};
// One row for each scene, 32 apart: n = 2 gives (8, 200).
POINT Briefing(int n) { return {8, 136 + 32 * n}; }

class TabOrderE2e : public KeyboardE2e, public testing::WithParamInterface<TabCase> {};

TEST_P(TabOrderE2e, TabAndShiftTabGoRoundTheStopsInOrder) {
  CampaignPackage package;
  // Both states are set up before the program starts, because it is the start that recognises
  // them. The text written here is no scene, so a file of that name has to be enough.
  if (GetParam().state == WindowState::Installed) WriteBytes(game / "Szenes\\Nordmeer0.szs", "installed earlier");
  if (GetParam().state == WindowState::Damaged) DeleteFileW(win::Widen(package / "Nordmeer2.szs").c_str());
  UiProgram program(package.Program(), package.Path());
  if (GetParam().state != WindowState::Ready) PressOk(program.WaitForMessageBox());
  HWND main = program.WaitForWindow(kMainCaption, kMainClientSize);

  const std::vector<POINT>& stops = GetParam().stops;
  // The index wraps, so with six stops stop(6) is stop(0) again. The control is looked up anew at
  // each call.
  auto stop = [&](size_t i) { return ChildAt(main, stops[i % stops.size()].x, stops[i % stops.size()].y); };
  auto name = [&](size_t i) {
    const ChildWindow c = stop(i);
    return c.text.empty() ? "the stop at " + std::to_string(c.rect.left) + "," + std::to_string(c.rect.top)
                          : "\"" + c.text + "\"";
  };
  ExpectFocusComesTo(main, stop(0).hwnd, name(0) + " at the start");
  // Runs up to and including the number of stops, so the last Tab must come back to the first one.
  for (size_t i = 1; i <= stops.size(); ++i) {
    PressKey(main, VK_TAB);
    ExpectFocusComesTo(main, stop(i).hwnd, name(i) + " after Tab " + std::to_string(i));
  }
  // The focus is on stop 0 here, so the first Shift+Tab must reach the last stop. The test comes
  // before the decrement: six stops give 5 down to 0, and the unsigned index is never used below
  // 0.
  for (size_t i = stops.size(); i-- > 0;) {
    PressKey(main, VK_TAB, true);
    ExpectFocusComesTo(main, stop(i).hwnd, name(i) + " after Shift+Tab");
  }
  PressCloseBox(main);
  EXPECT_EQ(program.WaitForExit(), GetParam().exitCode);
}

// The Installed order is the Ready ring without "Installieren", entered at "Beenden", so the
// briefings come after "Info". A damaged package offers no briefings at all, which leaves two
// stops.
INSTANTIATE_TEST_SUITE_P(
    States, TabOrderE2e,
    testing::Values(
        TabCase{
            "Ready", WindowState::Ready, {kInstallieren, Briefing(0), Briefing(1), Briefing(2), kBeenden, kInfo}, 0},
        TabCase{"Installed", WindowState::Installed, {kBeenden, kInfo, Briefing(0), Briefing(1), Briefing(2)}, 2},
        TabCase{"Damaged", WindowState::Damaged, {kBeenden, kInfo}, 2}),
    [](const testing::TestParamInfo<TabCase>& info) { return std::string(info.param.name); });

// From another process, as a screen reader: the buttons are push buttons
// with their captions and states, and "Info" opens the about box by its
// default action.
TEST_F(KeyboardE2e, AScreenReaderReadsTheButtonsAndPressesInfo) {
  CampaignPackage package;
  UiProgram program(package.Program(), package.Path());
  HWND main = program.WaitForWindow(kMainCaption, kMainClientSize);
  ExpectFocusComesTo(main, Installieren(main).hwnd, "Installieren at the start");

  AccessibleRead installieren = ReadAccessible(Installieren(main).hwnd);
  EXPECT_EQ(RoleName(installieren.role), "push button");
  EXPECT_EQ(installieren.name, "Installieren");
  EXPECT_EQ(StateNames(installieren.state), "focused|focusable");
  // The literal is split because a hex escape takes in all hex digits that follow: the "c" of
  // "cken" would otherwise become part of \xFC.
  EXPECT_EQ(installieren.defaultAction,
            "Dr\xFC"
            "cken");
  // The fifth button exists although the package has only three scenes; it has to be reported as
  // invisible.
  AccessibleRead hidden = ReadAccessible(BriefingButton(main, 4).hwnd);
  EXPECT_EQ(RoleName(hidden.role), "push button");
  EXPECT_EQ(StateNames(hidden.state), "invisible|focusable");
  AccessibleRead title = ReadAccessible(ChildAt(main, 40, 44).hwnd);
  EXPECT_EQ(RoleName(title.role), "static text");
  EXPECT_EQ(title.name, "Nordmeer");
  AccessibleRead bar = ReadAccessible(ChildAt(main, 24, 304).hwnd);
  EXPECT_EQ(RoleName(bar.role), "progress bar");
  EXPECT_EQ(bar.value, "0%");

  // S_OK only tells that the action was accepted; that the box really opens is shown by the wait
  // that follows.
  EXPECT_EQ(DoDefaultAction(Info(main).hwnd), S_OK);
  HWND about = program.WaitForWindow("Info", SIZE{298, 426});
  AccessibleRead ok = ReadAccessible(FindChild(about, "OK").hwnd);
  EXPECT_EQ(ok.name, "OK");
  EXPECT_EQ(StateNames(ok.state), "focused|focusable");
  EXPECT_EQ(DoDefaultAction(FindChild(about, "OK").hwnd), S_OK);
  WaitUntil([&] { return !IsWindowVisible(about); }, "the about box to close");
  PressCloseBox(main);
  EXPECT_EQ(program.WaitForExit(), 0u);
}

}  // namespace
}  // namespace havenlicht::test
