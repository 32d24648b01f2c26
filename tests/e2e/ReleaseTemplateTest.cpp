// The author's template that every release carries (resources/release/Vorlage/
// Kartwerk.ini, copied into the build folder when the build is configured),
// installed by the real program: the description is read past its comment
// lines, and the two-scene campaign it describes ends up in the game.
#include <gtest/gtest.h>

#include "e2e/E2eCommon.h"
#include "e2e/InstallModel.h"
#include "support/GameFixture.h"

namespace havenlicht::test {
namespace {

// The campaign the template describes, in Windows-1252 as the game keeps it,
// with two scene files of its own.
PackageContent TemplateCampaign() {
  PackageContent content;
  content.campaignName = "Nordmeer";
  content.authorName = "Kartograph Jansen";
  content.sceneNames = {"Die Ankunft",
                        "Sturm \xFC"
                        "ber der Robbeninsel"};
  content.briefings = {"&bAuftrag:\r\nGr\xFCnden Sie eine Siedlung an der K\xFCste.",
                       "&c0,0,128;Sturm\r\nBringen Sie Ihre Flotte heil in den Hafen."};
  return content;
}

TEST(ReleaseTemplateE2e, ThePackageItDescribesInstallsBothScenes) {
  GameInstallation game;
  AppPathsEntry registration{game.Path().substr(0, game.Path().size() - 1)};
  const PackageContent content = TemplateCampaign();
  CampaignPackage package(content);
  const std::string templateIni = ReadBytes(BuildFolder() + "release-template\\Kartwerk.ini");
  ASSERT_NE(templateIni.find("\r\n; "), std::string::npos) << "the template should carry comment lines";
  WriteBytes(package / "Kartwerk.ini", templateIni);
  const TreeSnapshot packageBefore = SnapshotTree(package.Path());
  const std::string oldTable = ReadBytes(game / "text.cod");

  UiProgram program(package.Program(), package.Path());
  HWND main = program.WaitForWindow(kMainCaption, kMainClientSize);
  EXPECT_EQ(ChildAt(main, 40, 44).text, content.campaignName);
  for (int n = 0; n < 5; ++n) {
    EXPECT_EQ(NameLabel(main, n).text, n < 2 ? content.sceneNames[n] : "") << n;
    EXPECT_EQ(BriefingButton(main, n).visible, n < 2) << n;
  }
  PressButton(main, "Installieren");
  MessageBoxInfo box = program.WaitForMessageBox();
  EXPECT_EQ(box.text, "Die Kampagne wurde erfolgreich installiert !\r\n\r\n");
  PressOk(box);
  EXPECT_EQ(program.WaitForExit(), 0u);

  ExpectCompleteInstallation(game, package, content, packageBefore, oldTable);
}

}  // namespace
}  // namespace havenlicht::test
