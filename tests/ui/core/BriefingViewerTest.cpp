/*
 * Runs a BriefingViewer against an in-memory surface and checks the state its calls leave: panel
 * lines, visibility of panel and ship, scroll interval and one flag per scene. The fixture gives
 * the viewer a callback that makes up a scene's text or throws, so no files are needed. Single
 * tests cover the exact lines, a failed read, hiding and resetting, while a table of click
 * sequences covers how the flags and the pause carry over from one click to the next.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "ui/core/BriefingViewer.h"

namespace havenlicht {
namespace {

// A panel, ship and splitter that only remember their state. The splitter
// cuts at CR LF, which is all the word wrap does with short lines.
struct FakeSurface : BriefingSurface {
  std::vector<std::string> panelLines;
  bool panelVisible = false;
  // Panel and ship start out opposite, as the check after each sequence demands; the "Start" row
  // makes no click at all and still has to pass it.
  bool shipVisible = true;
  // Starts at the running value, so a sequence without a pause meets the interval check even if
  // nobody sets an interval.
  int interval = kBriefingInterval;
  int restarts = 0;
  std::string splitter;

  void ClearPanelLines() override { panelLines.clear(); }
  void AppendPanelLines(const std::vector<std::string>& lines) override {
    // Adds behind the existing lines instead of replacing them. A viewer that did not clear the
    // panel first would leave "Szene 0" in front in the "OtherSceneReplaces" row.
    panelLines.insert(panelLines.end(), lines.begin(), lines.end());
  }
  void SetPanelVisible(bool visible) override { panelVisible = visible; }
  void AnimatePanel() override { ++restarts; }
  void SetPanelInterval(int milliseconds) override { interval = milliseconds; }
  void ShowShip(bool visible) override { shipVisible = visible; }
  void SetSplitterText(const std::string& text) override { splitter = text; }
  std::vector<std::string> SplitterLines() override {
    std::vector<std::string> lines;
    size_t start = 0;
    // Each step skips the two characters of the break. What follows the last break is added after
    // the loop even when empty, so "A\r\n" gives "A" and an empty line, and a text without breaks
    // gives one line.
    for (size_t at; (at = splitter.find("\r\n", start)) != std::string::npos; start = at + 2)
      lines.push_back(splitter.substr(start, at - start));
    lines.push_back(splitter.substr(start));
    return lines;
  }
};

class BriefingViewerTest : public testing::Test {
 protected:
  BriefingViewerTest() : viewer(surface, [this](int n) { return Read(n); }) {
    viewer.SetAuthorName("Jansen");
    viewer.Reset();
  }
  // The callback looks at the member "missing" on each call, so a test can make a scene
  // unreadable, or readable again, after the viewer is built. The initial -1 matches no scene.
  std::string Read(int n) {
    if (missing == n) throw std::runtime_error("Datei weg");
    return "Szene " + std::to_string(n);
  }
  // The check for an empty panel is needed because front() on an empty vector is undefined.
  std::string FirstLine() const { return surface.panelLines.empty() ? "" : surface.panelLines.front(); }

  // Must stay declared before the viewer: members are built in declaration order, and the viewer's
  // constructor is handed this surface.
  FakeSurface surface;
  int missing = -1;
  BriefingViewer viewer;
};

TEST_F(BriefingViewerTest, ShowsTheBriefingWithRuleAndAuthor) {
  viewer.Toggle(2);
  EXPECT_EQ(surface.panelLines, (std::vector<std::string>{"Szene 2", "", "--------------------------", "(C)Jansen"}));
  EXPECT_TRUE(surface.panelVisible);
  EXPECT_FALSE(surface.shipVisible);
  EXPECT_EQ(surface.restarts, 1);
  EXPECT_TRUE(viewer.Shown(2));
}

// A briefing with text is closed by its own line break before the break that leads to the rule,
// which makes the blank line between them. An empty briefing adds nothing, so only one break
// stands before the rule. The doubled ampersand in the author's name is passed on as it is.
TEST(BriefingSplitterTextTest, EmptyBriefingAndEmptyAuthor) {
  EXPECT_EQ(BriefingSplitterText("", ""), "\r\n--------------------------\r\n(C)");
  EXPECT_EQ(BriefingSplitterText("A\r\nB", "X&&Y"), "A\r\nB\r\n\r\n--------------------------\r\n(C)X&&Y");
}

// Sequences of clicks with the flags and visibility they must leave.
struct Sequence {
  const char* name;
  std::vector<std::string> events;  // "b<n>": briefing button n, "p": panel click
  // Entries left out of the braces are false: {} expects no flag at all, {false, true} only that
  // of scene 1.
  std::array<bool, 5> shown;
  bool panelVisible;
  bool paused;
  const char* firstLine;  // of the panel's lines
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one from the fixture.
class BriefingSequenceTest : public BriefingViewerTest, public testing::WithParamInterface<Sequence> {};

TEST_P(BriefingSequenceTest, LeavesTheExpectedState) {
  const Sequence& s = GetParam();
  for (const auto& e : s.events) {
    if (e == "p") {
      viewer.PanelClick();
    } else {
      // Takes a single digit, so "b3" toggles scene 3. Whatever is not "p" is read as a button and
      // needs a second character.
      viewer.Toggle(e[1] - '0');
    }
  }
  for (int n = 0; n < 5; ++n) EXPECT_EQ(viewer.Shown(n), s.shown[n]) << "scene " << n;
  EXPECT_EQ(surface.panelVisible, s.panelVisible);
  EXPECT_EQ(surface.shipVisible, !s.panelVisible);
  EXPECT_EQ(viewer.Paused(), s.paused);
  EXPECT_EQ(surface.interval, s.paused ? 0 : kBriefingInterval);
  EXPECT_EQ(FirstLine(), s.firstLine);
}

// Rows that end with a hidden panel still name a first line, because hiding leaves the lines in
// place: "ShowHide" ends hidden with "Szene 0" still there. Showing another scene does not clear
// the earlier flag either, so "OtherSceneReplaces" ends with flags 0 and 1 both set.
INSTANTIATE_TEST_SUITE_P(
    Clicks, BriefingSequenceTest,
    testing::Values(
        Sequence{"Start", {}, {}, false, false, ""}, Sequence{"ShowHide", {"b0", "b0"}, {}, false, false, "Szene 0"},
        Sequence{"ShowHideShow", {"b0", "b0", "b0"}, {true}, true, false, "Szene 0"},
        Sequence{"OtherSceneReplaces", {"b0", "b1"}, {true, true}, true, false, "Szene 1"},
        // Button 0 hides the panel although it shows scene 1; button 1 then
        // only clears its own flag, and the next click shows scene 1 again.
        Sequence{"HideByOtherButton", {"b0", "b1", "b0"}, {false, true}, false, false, "Szene 1"},
        Sequence{"SecondClickClearsFlag", {"b0", "b1", "b0", "b1"}, {}, false, false, "Szene 1"},
        Sequence{"ThirdClickShowsAgain", {"b0", "b1", "b0", "b1", "b1"}, {false, true}, true, false, "Szene 1"},
        Sequence{"PanelPauses", {"b3", "p"}, {false, false, false, true}, true, true, "Szene 3"},
        Sequence{"PanelResumes", {"b3", "p", "p"}, {false, false, false, true}, true, false, "Szene 3"},
        // The pause belongs to the panel: it outlives hiding and showing.
        Sequence{
            "PauseOutlivesHide", {"b3", "p", "b3", "b4"}, {false, false, false, false, true}, true, true, "Szene 4"},
        Sequence{"PauseOnHiddenPanel", {"p", "b2"}, {false, false, true}, true, true, "Szene 2"}),
    [](const testing::TestParamInfo<Sequence>& info) { return info.param.name; });

// Scene 0 is shown first so that there are old lines to lose and a flag to keep. When the read of
// scene 1 throws, the old lines are already gone, but flag 1 is not yet set. That is why the next
// click on button 1 counts as showing and not as hiding.
TEST_F(BriefingViewerTest, AnUnreadableSceneLeavesThePanelShownAndEmptyAndTheFlagClear) {
  viewer.Toggle(0);
  missing = 1;
  EXPECT_THROW(viewer.Toggle(1), std::runtime_error);
  EXPECT_TRUE(surface.panelVisible);
  EXPECT_FALSE(surface.shipVisible);
  EXPECT_TRUE(surface.panelLines.empty());
  EXPECT_FALSE(viewer.Shown(1));
  EXPECT_TRUE(viewer.Shown(0));
  missing = -1;
  viewer.Toggle(1);  // the next click tries again
  EXPECT_EQ(FirstLine(), "Szene 1");
}

// The panel shows scene 3, yet Hide(1) hides it: the number picks the flag to clear, not the scene
// that must be on show. Flags 0 and 3 therefore survive.
TEST_F(BriefingViewerTest, HidingForTheInstallationClearsOnlyTheSecondFlag) {
  viewer.Toggle(0);
  viewer.Toggle(3);
  viewer.Hide(1);
  EXPECT_FALSE(surface.panelVisible);
  EXPECT_TRUE(viewer.Shown(0));
  EXPECT_TRUE(viewer.Shown(3));
  EXPECT_EQ(surface.splitter, "");
}

// The toggle and the panel click give the second Reset a flag, a pause and lines to clear; the
// fixture's own Reset ran before any of them existed.
TEST_F(BriefingViewerTest, ResetClearsFlagsPauseAndLines) {
  viewer.Toggle(0);
  viewer.PanelClick();
  viewer.Reset();
  EXPECT_FALSE(viewer.Shown(0));
  EXPECT_FALSE(viewer.Paused());
  EXPECT_TRUE(surface.panelLines.empty());
}

}  // namespace
}  // namespace havenlicht
