// The real program read as a screen reader reads it from another process:
// the briefing buttons' names and the shown briefing's text.
#include <gtest/gtest.h>

#include <string>

#include "e2e/E2eCommon.h"
#include "support/Accessibility.h"
#include "support/GameFixture.h"

namespace havenlicht::test {
namespace {

// Drops the last character whatever it is, so the folder must come with its trailing backslash.
std::string Unslashed(const std::string& folder) { return folder.substr(0, folder.size() - 1); }

// Expected after the text of each briefing shown, though the scene's own text does not hold it.
const std::string kSignature = "\r\n\r\n--------------------------\r\n(C)Kartograph Jansen";

TEST(AccessibleBriefingE2e, AScreenReaderReadsTheButtonsNamesAndTheShownBriefing) {
  GameInstallation game;
  AppPathsEntry registration{Unslashed(game.Path())};
  PackageContent content;
  // The markup must not reach the reader: "&b" and "&c0,0,128;" vanish and "&&" is read as one
  // "&". The third text is split after \xDC because "be" would otherwise count as further hex
  // digits of the escape.
  content.briefings = {"&bAuftrag:\r\nBesiedeln Sie die Robbeninsel.",
                       "&c0,0,128;Nebel && Sturm\r\nF\xFChren Sie die Flotte.",
                       "&b\xDC"
                       "berstehen Sie den Winter."};
  CampaignPackage package(content);
  UiProgram program(package.Program(), package.Path());
  HWND main = program.WaitForWindow(kMainCaption, kMainClientSize);

  for (int n = 0; n < 3; ++n) {
    const AccessibleRead button = ReadAccessible(BriefingButton(main, n).hwnd);
    EXPECT_EQ(RoleName(button.role), "push button") << n;
    EXPECT_EQ(button.name, "Auftragstext " + content.sceneNames[static_cast<size_t>(n)]);
  }
  // With three scenes the fourth button still exists as a window, so it can be found and read, but
  // it is hidden.
  EXPECT_EQ(StateNames(ReadAccessible(BriefingButton(main, 3).hwnd).state), "invisible|focusable");

  ClickControl(BriefingButton(main, 1).hwnd);
  // The click takes effect in another process, so the panel is read only once it is visible.
  WaitUntil([&] { return Panel(main).visible; }, "the briefing panel");
  AccessibleRead panel = ReadAccessible(Panel(main).hwnd);
  const std::string briefing = "Nebel & Sturm\r\nF\xFChren Sie die Flotte." + kSignature;
  EXPECT_EQ(RoleName(panel.role), "static text");
  EXPECT_EQ(StateNames(panel.state), "readonly");
  EXPECT_EQ(panel.value, briefing);
  EXPECT_EQ(panel.name, briefing);

  // Another button switches what it reads; the same button again hides it.
  ClickControl(BriefingButton(main, 2).hwnd);
  // Waits for any text other than the first briefing; the comparison after it then shows what was
  // read if the text is wrong.
  WaitUntil([&] { return ReadAccessible(Panel(main).hwnd).value != briefing; }, "the next briefing");
  EXPECT_EQ(ReadAccessible(Panel(main).hwnd).value,
            "\xDC"
            "berstehen Sie den Winter." +
                kSignature);
  ClickControl(BriefingButton(main, 2).hwnd);
  WaitUntil([&] { return !Panel(main).visible; }, "the panel to hide");
  panel = ReadAccessible(Panel(main).hwnd);
  // Hiding must also empty the value, or a reader could still speak a briefing that is no longer
  // on the screen.
  EXPECT_EQ(StateNames(panel.state), "readonly|invisible");
  EXPECT_EQ(panel.value, "");

  PressCloseBox(main);
  EXPECT_EQ(program.WaitForExit(), 0u);
}

}  // namespace
}  // namespace havenlicht::test
