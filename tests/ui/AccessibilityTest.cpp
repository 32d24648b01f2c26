// The main window's controls as a screen reader reads them: through
// AccessibleObjectFromWindow, each control's role, name and state in the
// window's three states, and its default action.
#include <gtest/gtest.h>
#include <oleacc.h>

#include <optional>
#include <string>
#include <vector>

#include "app/Flow.h"
#include "support/Accessibility.h"
#include "support/GameFixture.h"
#include "ui/AboutBox.h"
#include "ui/MainWindow.h"
#include "ui/UiTesting.h"
#include "ui/WindowControls.h"
#include "win/MessageBox.h"
#include "win/Text.h"

namespace havenlicht {
namespace {

using test::AccessibleRead;
using test::ReadAccessible;

// Opens the main window over a game folder and a campaign package put into one of three states,
// and compares what each control reports with a table of expected rows. Open() alters the files,
// builds the Flow and shows the window, so a test must call it before it reads any control of
// main. The action tests press buttons through their default action and then pump messages,
// because the press takes effect later. The last two tests put single controls on a HostForm and
// need no main window.
enum class WindowState { Ready, Installed, Damaged };

struct StateCase {
  const char* name;
  WindowState state;
};

void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

// One control as a screen reader must see it.
struct Expected {
  std::string control;
  HWND hwnd;
  long role;
  std::string name;
  bool visible;
  bool enabled;
  bool focused;
};

// Derives the state bits from a row, so the table need not spell them out. Focusable depends on
// being enabled, not on being visible: the hidden but enabled Auftragstext3 of the Ready window
// comes out as invisible|focusable, while the hidden progress bar gets invisible alone.
long StateOf(const Expected& e) {
  long state = 0;
  if (!e.visible) state |= STATE_SYSTEM_INVISIBLE;
  if (!e.enabled) state |= STATE_SYSTEM_UNAVAILABLE;
  if (e.role == ROLE_SYSTEM_STATICTEXT) state |= STATE_SYSTEM_READONLY;
  if (e.role == ROLE_SYSTEM_PUSHBUTTON && e.enabled) state |= STATE_SYSTEM_FOCUSABLE;
  if (e.focused) state |= STATE_SYSTEM_FOCUSED;
  return state;
}

class AccessibilityTest : public testing::TestWithParam<StateCase> {
 protected:
  AccessibilityTest() {
    win::SetMessageSink([this](const win::Message& m) { messages.push_back(win::Narrow(m.text)); });
  }
  // The sink captures this, so it must be replaced before messages is destroyed with the fixture.
  ~AccessibilityTest() override { win::SetMessageSink({}); }

  void Open() {
    if (GetParam().state == WindowState::Installed) test::WriteBytes(game / "Szenes\\Nordmeer0.szs", "installed");
    if (GetParam().state == WindowState::Damaged) DeleteFileW(win::Widen(package / "Nordmeer2.szs").c_str());
    // Built only now, through the optional, so that the Flow starts with the files already in the
    // wanted state.
    flow.emplace(win::Widen(package.Path()));
    flow->CreateMainWindow(main);
    main.ShowActive();
    SetForegroundWindow(main.Handle());
    test::PumpDialogMessages();
  }

  // Declaration order matters: entry is built from game's path, and main, declared last, is
  // destroyed before flow, package and game.
  test::GameInstallation game;
  test::AppPathsEntry entry{game.Path()};
  test::CampaignPackage package;
  std::vector<std::string> messages;
  std::optional<Flow> flow;
  MainWindow main;
};

TEST_P(AccessibilityTest, EveryControlReadsAsWhatItIs) {
  Open();
  const WindowState state = GetParam().state;
  const bool ready = state == WindowState::Ready;
  const bool damaged = state == WindowState::Damaged;
  const test::PackageContent content;
  // Only Ready enables Installieren and gives it the focus; in the other two states Beenden has
  // it. Damaged hides Installieren as well, so there it must read as invisible|unavailable,
  // whereas Installed leaves it in view and merely unavailable.
  std::vector<Expected> rows = {
      {"Kampagnenname", Controls(main).Kampagnenname.Handle(), ROLE_SYSTEM_STATICTEXT, "Nordmeer", true, true, false},
      {"Label1", Controls(main).Label1.Handle(), ROLE_SYSTEM_STATICTEXT, "V 1.1.3.5", true, true, false},
      {"PB", Controls(main).PB.Handle(), ROLE_SYSTEM_PROGRESSBAR, "", false, true, false},
      {"Scroll", Controls(main).Scroll.Handle(), ROLE_SYSTEM_STATICTEXT, "", false, true, false},
      {"Installieren", Controls(main).Installieren.Handle(), ROLE_SYSTEM_PUSHBUTTON, "Installieren", !damaged, ready,
       ready},
      {"Beenden", Controls(main).Beenden.Handle(), ROLE_SYSTEM_PUSHBUTTON, "Beenden", true, true, !ready},
      {"Info", Controls(main).Info.Handle(), ROLE_SYSTEM_PUSHBUTTON, "Info", true, true, false},
  };
  for (int n = 0; n < 5; ++n) {
    const bool named = n < 3;
    const std::string suffix = std::to_string(n);
    rows.push_back({"Name" + suffix, Controls(main).Name[n].Handle(), ROLE_SYSTEM_STATICTEXT,
                    named ? content.sceneNames[static_cast<size_t>(n)] : "", true, true, false});
    // The default package has three scenes, so buttons 3 and 4 are nameless and hidden. In Damaged
    // all five are hidden and disabled, yet the first three still carry their scene's name.
    rows.push_back({"Auftragstext" + suffix, Controls(main).Auftragstext[n].Handle(), ROLE_SYSTEM_PUSHBUTTON,
                    named ? "Auftragstext " + content.sceneNames[static_cast<size_t>(n)] : "", named && !damaged,
                    !damaged, false});
  }
  for (const Expected& e : rows) {
    SCOPED_TRACE(e.control);
    AccessibleRead read = ReadAccessible(e.hwnd);
    EXPECT_EQ(test::RoleName(read.role), test::RoleName(e.role));
    EXPECT_EQ(read.name, e.name);
    EXPECT_EQ(test::StateNames(read.state), test::StateNames(StateOf(e)));
    // The literal is split because a hex escape takes in every hex digit that follows, and c is
    // one.
    EXPECT_EQ(read.defaultAction, e.role == ROLE_SYSTEM_PUSHBUTTON ? "Dr\xFC"
                                                                     "cken"
                                                                   : "");
  }
  EXPECT_EQ(ReadAccessible(Controls(main).PB.Handle()).value, "0%");
  EXPECT_EQ(messages.size(), ready ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(States, AccessibilityTest,
                         testing::Values(StateCase{"Ready", WindowState::Ready},
                                         StateCase{"Installed", WindowState::Installed},
                                         StateCase{"Damaged", WindowState::Damaged}),
                         [](const testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

// Seen from inside the about box's modal loop.
struct AboutView {
  HWND about = nullptr;
  HWND ok = nullptr;
  bool visible = false;
  long okAction = 0;
};
// A global because the timer callback below is a plain function pointer and can capture nothing.
AboutView gAbout;

class AccessibleActionTest : public AccessibilityTest {};

TEST_P(AccessibleActionTest, InfoPressedByItsDefaultActionOpensTheAboutBox) {
  AboutBox about;
  about.Create();
  main.SetAboutBox(&about);
  Open();
  // okAction starts at 0, which is also S_OK, so the visible flag is what proves that the timer
  // ran.
  gAbout = {about.Handle(), Controls(about).FlatButton1.Handle()};
  EXPECT_EQ(test::DoDefaultAction(Controls(main).Info.Handle()), S_OK);
  EXPECT_FALSE(about.Visible()) << "the action is carried out later, not inside the client's call";
  // Must be set before the messages are pumped: the pump does not return until the about box
  // closes, and this thread timer is what closes it, dispatched by the box's own modal loop.
  SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    gAbout.visible = IsWindowVisible(gAbout.about) != FALSE;
    // "OK" by its default action too.
    gAbout.okAction = test::DoDefaultAction(gAbout.ok);
  });
  test::PumpDialogMessages();
  EXPECT_TRUE(gAbout.visible);
  EXPECT_EQ(gAbout.okAction, S_OK);
  EXPECT_FALSE(about.Visible());
  EXPECT_EQ(GetActiveWindow(), main.Handle());
}

TEST_P(AccessibleActionTest, AnUnavailableButtonRefusesItsDefaultAction) {
  Open();
  Controls(main).Beenden.Enable(false);
  EXPECT_EQ(test::DoDefaultAction(Controls(main).Beenden.Handle()), E_FAIL);
  EXPECT_EQ(test::DoDefaultAction(Controls(main).Auftragstext[4].Handle()), E_FAIL) << "hidden";
  test::PumpDialogMessages();
  EXPECT_NE(main.Handle(), nullptr) << "the window was closed";
}

INSTANTIATE_TEST_SUITE_P(Ready, AccessibleActionTest, testing::Values(StateCase{"Ready", WindowState::Ready}),
                         [](const testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

// The percentage is cut off, not rounded: 2 in 0..3 is 66.7 and reads 66%. An empty range such as
// 5..5 reads 0%. The same bar runs through all the cases, so each starts from the range and
// position the last one left.
TEST(AccessibleProgressBar, ReadsItsPositionInPercentOfItsRange) {
  test::HostForm form;
  FlatProgressBar bar;
  bar.Create(form, 10, 10, 200, 17, {});
  struct {
    int min, max, position;
    const char* value;
  } const kCases[] = {{0, 7000, 0, "0%"},        {0, 7000, 2940, "42%"}, {0, 7000, 7000, "100%"},
                      {1000, 2000, 1500, "50%"}, {0, 3, 2, "66%"},       {5, 5, 5, "0%"}};
  for (const auto& c : kCases) {
    bar.SetMin(c.min);
    bar.SetMax(c.max);
    bar.SetPosition(c.position);
    EXPECT_EQ(ReadAccessible(bar.Handle()).value, c.value) << c.min << ".." << c.max << " at " << c.position;
  }
  EXPECT_EQ(test::RoleName(ReadAccessible(bar.Handle()).role), "progress bar");
}

TEST(AccessibleName, IsTheCaptionExactlyAmpersandsIncluded) {
  test::HostForm form;
  TransparentLabel label;
  label.Create(form, 10, 10, 200, 20,
               "Fl\xFC"
               "sse & Seen",
               {{kTrebuchet, 11}});
  EXPECT_EQ(ReadAccessible(label.Handle()).name,
            "Fl\xFC"
            "sse & Seen");
  // A leading ampersand is not taken as a mnemonic mark, and the name follows a caption changed
  // after creation.
  label.SetCaption("&Neu");
  EXPECT_EQ(ReadAccessible(label.Handle()).name, "&Neu");
}

}  // namespace
}  // namespace havenlicht
