// The briefings as a screen reader reads them: the briefing buttons' names,
// the credits panel's text, and the events that tell a reader of changes.
#include <gtest/gtest.h>
#include <oleacc.h>

#include <functional>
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

// Reads the briefings in the main window the way an accessibility client does, and checks the
// events raised as they change. BriefingWindow opens the window over a package made from given
// scene names and texts; the tests then click its buttons and compare the credits panel's name,
// value and state with plain text free of markup. The event tests hook the process's window
// events: RecordEvent collects them in globals while messages are pumped, and EventListener::Take
// raises a mark to know when everything before it has arrived.
constexpr long kShownText = STATE_SYSTEM_READONLY;
constexpr long kHiddenText = STATE_SYSTEM_READONLY | STATE_SYSTEM_INVISIBLE;

// The main window over a package, as the program opens it.
class BriefingWindow {
 public:
  explicit BriefingWindow(const test::PackageContent& content) : package_(content) {
    win::SetMessageSink([this](const win::Message& m) { messages.push_back(win::Narrow(m.text)); });
    flow_.emplace(win::Widen(package_.Path()));
    flow_->CreateMainWindow(main);
    main.ShowActive();
    test::PumpDialogMessages();
  }
  ~BriefingWindow() { win::SetMessageSink({}); }

  // A click on briefing button n, as a user makes it.
  void ClickButton(int n) { test::Click(Controls(main).Auftragstext[n].Handle(), 10, 10); }
  void ClickPanel() { test::Click(Controls(main).Scroll.Handle(), 100, 100); }

  std::vector<std::string> messages;
  MainWindow main;

 private:
  // The order counts: entry_ needs game_'s path, and flow_, declared last, is destroyed first,
  // while main, which it was given, still exists.
  test::GameInstallation game_;
  test::AppPathsEntry entry_{game_.Path()};
  test::CampaignPackage package_;
  std::optional<Flow> flow_;
};

// ---- The briefing buttons' names ----

struct ButtonCase {
  const char* name;
  std::vector<std::string> sceneNames;
  // The name each visible button reads as; nullopt: the button is hidden.
  std::vector<std::optional<std::string>> buttons;
};

void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class AccessibleBriefingButtons : public testing::TestWithParam<ButtonCase> {};

TEST_P(AccessibleBriefingButtons, EachVisibleButtonIsNamedAfterItsScene) {
  const ButtonCase& c = GetParam();
  test::PackageContent content;
  content.sceneNames = c.sceneNames;
  // resize keeps the texts already there and only cuts off or fills up, so each scene name ends up
  // with exactly one briefing.
  content.briefings.resize(c.sceneNames.size(), "Auftrag");
  BriefingWindow window(content);
  // The text after << is evaluated only on failure, so front() is never called on an empty list.
  ASSERT_TRUE(window.messages.empty()) << window.messages.front();
  for (int n = 0; n < 5; ++n) {
    SCOPED_TRACE("Auftragstext" + std::to_string(n));
    // Read for n from 0 to 4, so each case must list five entries, nullopt included.
    const std::optional<std::string>& expected = c.buttons[static_cast<size_t>(n)];
    const AccessibleRead read = ReadAccessible(Controls(window.main).Auftragstext[n].Handle());
    EXPECT_EQ(test::RoleName(read.role), "push button");
    if (expected) {
      EXPECT_EQ(read.name, *expected);
      EXPECT_EQ(test::StateNames(read.state), "focusable");
    } else {
      // A hidden button stays enabled and hence still reads as focusable; its name is left
      // unchecked.
      EXPECT_EQ(test::StateNames(read.state), "invisible|focusable");
    }
    EXPECT_EQ(Controls(window.main).Auftragstext[n].Caption(), "") << "the name is never drawn";
  }
}

// Two covers an ampersand and umlauts kept as they are. Gap gives the middle scene a name of two
// spaces: its button is hidden, but the third scene keeps button 2 instead of moving up.
INSTANTIATE_TEST_SUITE_P(Packages, AccessibleBriefingButtons,
                         testing::Values(ButtonCase{"Five",
                                                    {"Die Robbeninsel", "Nebel vor Helgoland", "Der lange Winter",
                                                     "Gro\xDF"
                                                     "e Fl\xFC"
                                                     "sse",
                                                     "Hafen"},
                                                    {"Auftragstext Die Robbeninsel", "Auftragstext Nebel vor Helgoland",
                                                     "Auftragstext Der lange Winter",
                                                     "Auftragstext Gro\xDF"
                                                     "e Fl\xFC"
                                                     "sse",
                                                     "Auftragstext Hafen"}},
                                         ButtonCase{"Two",
                                                    {"Hafen", "\xD6lfelder & K\xFCste"},
                                                    {"Auftragstext Hafen", "Auftragstext \xD6lfelder & K\xFCste",
                                                     std::nullopt, std::nullopt, std::nullopt}},
                                         ButtonCase{"Gap",
                                                    {"Die Robbeninsel", "  ", "Der lange Winter"},
                                                    {"Auftragstext Die Robbeninsel", std::nullopt,
                                                     "Auftragstext Der lange Winter", std::nullopt, std::nullopt}}),
                         [](const testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

// ---- The credits panel's text ----

// Briefings short enough that no line is wrapped, with markup and umlauts.
test::PackageContent MarkedUpBriefings() {
  test::PackageContent content;
  // The codes cover styles (&b, &i, &u), a colour ending in a semicolon, a doubled ampersand that
  // stands for one, an ampersand before a space and one at the very end. The ampersand before the
  // space takes that space with it, which is why the third text reads with a single space before
  // Bauen.
  content.briefings = {"&bAuftrag:\r\nBesiedeln Sie die Robbeninsel.",
                       "&c0,0,255;Nebel && Sturm\r\n&iF\xFChren Sie Ihre Flotte.",
                       "&u\xDC"
                       "berleben & Bauen\r\nGro\xDF"
                       "e Vorr\xE4te&"};
  return content;
}

// Not part of the package's texts above, yet read at the end of each briefing. It must be defined
// before kReadBriefings, which uses it while being initialised in file order.
const std::string kSignature = "\r\n\r\n--------------------------\r\n(C)Kartograph Jansen";
const std::string kReadBriefings[] = {
    "Auftrag:\r\nBesiedeln Sie die Robbeninsel." + kSignature,
    "Nebel & Sturm\r\nF\xFChren Sie Ihre Flotte." + kSignature,
    "\xDC"
    "berleben Bauen\r\nGro\xDF"
    "e Vorr\xE4te" +
        kSignature,
};

void ExpectReadsAs(HWND panel, const std::string& text, long state) {
  const AccessibleRead read = ReadAccessible(panel);
  EXPECT_EQ(test::RoleName(read.role), "static text");
  EXPECT_EQ(test::StateNames(read.state), test::StateNames(state));
  EXPECT_EQ(read.name, text);
  EXPECT_EQ(read.value, text);
}

TEST(AccessibleBriefingPanel, ReadsTheShownBriefingWholeAndNothingOnceHidden) {
  BriefingWindow window(MarkedUpBriefings());
  const HWND panel = Controls(window.main).Scroll.Handle();
  {
    SCOPED_TRACE("before any briefing");
    ExpectReadsAs(panel, "", kHiddenText);
  }
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE("briefing " + std::to_string(n) + " shown");
    window.ClickButton(n);
    ExpectReadsAs(panel, kReadBriefings[n], kShownText);
  }
  {
    SCOPED_TRACE("hidden by its own button");
    window.ClickButton(2);
    ExpectReadsAs(panel, "", kHiddenText);
  }
  {
    SCOPED_TRACE("shown again");
    window.ClickButton(0);  // button 0 still counts as shown: this click hides
    window.ClickButton(0);
    ExpectReadsAs(panel, kReadBriefings[0], kShownText);
  }
  EXPECT_TRUE(window.messages.empty());
}

TEST(AccessibleBriefingPanel, AWrappedBriefingReadsLineByLineInScrollOrder) {
  test::PackageContent content;
  content.briefings[0] =
      "Segeln Sie mit drei Schiffen nach Norden, bis die K\xFCste der Robbeninsel in Sicht kommt, "
      "und gr\xFCnden Sie dort eine Siedlung, die den ganzen Winter \xFC"
      "bersteht.";
  BriefingWindow window(content);
  window.ClickButton(0);
  const std::vector<std::string>& lines = Controls(window.main).Scroll.Credits();
  // Unwrapped, this briefing would give four lines: the text, a blank one, the dashes and the
  // signature. More than five proves the wrapping.
  ASSERT_GT(lines.size(), 5u) << "the briefing is wrapped into several lines";
  std::string joined;
  // The separator goes before each line but the first, so the blank line ahead of the signature
  // still gives its own break.
  for (const std::string& line : lines) joined += (joined.empty() ? "" : "\r\n") + line;  // no markup in these
  ExpectReadsAs(Controls(window.main).Scroll.Handle(), joined, kShownText);
}

TEST(AccessibleBriefingPanel, PausingAndResumingChangesNothingItReads) {
  BriefingWindow window(MarkedUpBriefings());
  window.ClickButton(1);
  const AccessibleRead before = ReadAccessible(Controls(window.main).Scroll.Handle());
  window.ClickPanel();
  // Without this check a click that did nothing would pass unnoticed, since unchanged reads are
  // what the test expects.
  ASSERT_FALSE(Controls(window.main).Scroll.Scrolling()) << "the click pauses";
  const AccessibleRead paused = ReadAccessible(Controls(window.main).Scroll.Handle());
  window.ClickPanel();
  ASSERT_TRUE(Controls(window.main).Scroll.Scrolling()) << "the click resumes";
  const AccessibleRead resumed = ReadAccessible(Controls(window.main).Scroll.Handle());
  for (const AccessibleRead& read : {paused, resumed}) {
    EXPECT_EQ(read.name, kReadBriefings[1]);
    EXPECT_EQ(read.value, before.value);
    EXPECT_EQ(read.state, before.state);
  }
}

TEST(AccessibleCreditsPanel, ReadsItsLinesAsDrawn) {
  test::HostForm form;
  CreditsPanel panel;
  panel.Create(form, 10, 10, 257, 334);
  // A code is dropped with its letter, even an unlisted one: A&xB reads AB. A colour code goes up
  // to its semicolon, even with four numbers. An empty line stays as an empty line, and a space
  // before a closing code is kept. SetCredits replaces the former lines, so one panel serves every
  // case.
  struct {
    std::vector<std::string> lines;
    const char* read;
  } const kCases[] = {
      {{}, ""},
      {{"&bHavenlicht"}, "Havenlicht"},
      {{"&&Meer", "&c255,0,0;Rot&", "",
        "&iStra\xDF"
        "e &u"},
       "&Meer\r\nRot\r\n\r\nStra\xDF"
       "e "},
      {{"&c1,2,3,4;Farbe", "A&xB"}, "Farbe\r\nAB"},
  };
  for (const auto& c : kCases) {
    panel.SetCredits(c.lines);
    ExpectReadsAs(panel.Handle(), c.read, kShownText);
  }
}

TEST(AccessibleCreditsPanel, TheAboutBoxReadsItsCredits) {
  AboutBox about;
  about.Create();
  const std::vector<std::string> lines = AboutBox::CreditLines();
  const AccessibleRead read = ReadAccessible(Controls(about).ScrollingCredits1.Handle());
  EXPECT_EQ(test::RoleName(read.role), "static text");
  EXPECT_EQ(read.name, read.value);
  // One line of the text for each of the credits, none with a code left in it.
  size_t breaks = 0;
  // Steps two characters past each break found, so none is counted twice. Breaks only stand
  // between lines, so three credits would give two.
  for (size_t at = read.value.find("\r\n"); at != std::string::npos; at = read.value.find("\r\n", at + 2)) ++breaks;
  EXPECT_EQ(breaks + 1, lines.size());
  EXPECT_NE(read.value.find("Havenlicht"), std::string::npos) << read.value;
}

// ---- The events a screen reader listens for ----

constexpr DWORD kMarkEvent = EVENT_AIA_START + 0x32;

struct SeenEvent {
  DWORD event;
  HWND window;
  bool operator==(const SeenEvent&) const = default;
};

// Globals, because a WinEvent callback gets no pointer of the caller's own.
std::vector<SeenEvent> gSeen;
bool gMarkSeen = false;

// Runs only while the hooking thread handles messages, as the hook is out of context, so gSeen
// needs no lock. The mark is noted but not stored; of the rest only events about a window's client
// area itself are kept, not those about its children, caret or frame.
void CALLBACK RecordEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
  if (event == kMarkEvent) {
    gMarkSeen = true;
    return;
  }
  if (object != OBJID_CLIENT || child != CHILDID_SELF) return;
  gSeen.push_back({event, window});
}

// Listens, as a screen reader does, to the showing, hiding, name and value
// changes of the process's objects' client areas. Out of context: under
// Wine 8 the process's own events reach the hook while this thread handles
// its messages.
class EventListener {
 public:
  EventListener() {
    // One range must reach from the show event up to the mark, so it lets through many events in
    // between; Take picks out the four kinds wanted. It covers this process only, in any of its
    // threads.
    hook_ = SetWinEventHook(EVENT_OBJECT_SHOW, kMarkEvent, nullptr, RecordEvent, GetCurrentProcessId(), 0,
                            WINEVENT_OUTOFCONTEXT);
  }
  ~EventListener() {
    if (hook_) UnhookWinEvent(hook_);
  }
  bool Listening() const { return hook_ != nullptr; }

  // The events of `windows` since the last call, in order. Handles what is
  // waiting, then waits for a mark raised after it, so that every event
  // before the mark has come in.
  std::vector<SeenEvent> Take(const std::vector<HWND>& windows) {
    test::PumpMessages();
    // Reset before the new mark is raised, or an earlier one would end the wait at once.
    gMarkSeen = false;
    NotifyWinEvent(kMarkEvent, windows.front(), OBJID_CLIENT, CHILDID_SELF);
    const DWORD patience = GetTickCount() + 20000;  // patience only, never asserted on
    while (!gMarkSeen && GetTickCount() < patience) {
      // Wakes at least every 100 ms, so the deadline is checked even if nothing arrives.
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
      test::PumpMessages();
    }
    EXPECT_TRUE(gMarkSeen) << "the events never came in";
    std::vector<SeenEvent> events;
    // The outer loop runs over the events, so the result keeps the order of arrival across the
    // watched windows.
    for (const SeenEvent& e : gSeen) {
      for (HWND w : windows)
        if (e.window == w && (e.event == EVENT_OBJECT_SHOW || e.event == EVENT_OBJECT_HIDE ||
                              e.event == EVENT_OBJECT_NAMECHANGE || e.event == EVENT_OBJECT_VALUECHANGE))
          events.push_back(e);
    }
    gSeen.clear();
    return events;
  }

 private:
  HWINEVENTHOOK hook_ = nullptr;
};

// Any window other than panel is called ship, so the events must come from just those two. A panel
// shown and then renamed gives "panel:show panel:name".
std::string Describe(const std::vector<SeenEvent>& events, HWND panel) {
  std::string text;
  for (const SeenEvent& e : events) {
    const char* name = e.event == EVENT_OBJECT_SHOW         ? "show"
                       : e.event == EVENT_OBJECT_HIDE       ? "hide"
                       : e.event == EVENT_OBJECT_NAMECHANGE ? "name"
                                                            : "value";
    text += std::string(text.empty() ? "" : " ") + (e.window == panel ? "panel:" : "ship:") + name;
  }
  return text;
}

TEST(AccessibleBriefingEvents, ShowingSwitchingAndHidingAreAnnounced) {
  BriefingWindow window(MarkedUpBriefings());
  EventListener listener;
  ASSERT_TRUE(listener.Listening());
  const HWND panel = Controls(window.main).Scroll.Handle();
  const std::vector<HWND> watched = {panel, Controls(window.main).Schiff.Handle()};
  // Discards what opening the window left behind, so the first step sees only its own events.
  listener.Take(watched);

  // The steps run in order on one window and build on each other. Switching raises no show event,
  // as the panel stays visible, and pausing raises nothing. Button 0 still counts as shown from
  // the first step, so the last click only clears that and announces nothing.
  struct {
    const char* step;
    std::function<void()> action;
    const char* events;
  } const kSteps[] = {
      {"show briefing 0", [&] { window.ClickButton(0); }, "ship:hide panel:show panel:name panel:value"},
      {"switch to briefing 1", [&] { window.ClickButton(1); }, "panel:name panel:value"},
      {"pause", [&] { window.ClickPanel(); }, ""},
      {"resume", [&] { window.ClickPanel(); }, ""},
      {"hide by button 1", [&] { window.ClickButton(1); }, "ship:show panel:hide panel:name panel:value"},
      {"button 0, already hidden", [&] { window.ClickButton(0); }, ""},
  };
  for (const auto& s : kSteps) {
    s.action();
    EXPECT_EQ(Describe(listener.Take(watched), panel), s.events) << s.step;
  }
}

}  // namespace
}  // namespace havenlicht
