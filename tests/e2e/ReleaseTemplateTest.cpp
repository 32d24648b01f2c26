// The author's template that every release carries (resources/release/Vorlage/
// Kartwerk.ini, copied into the build folder when the build is configured),
// installed by the real program: the description is read past its comment
// lines, and the two-scene campaign it describes ends up in the game. And
// the authors' guide beside it, in the form Windows' editor reads, saying
// what the program says.
#include <gtest/gtest.h>

#include "app/CheckVerdict.h"
#include "e2e/E2eCommon.h"
#include "e2e/InstallModel.h"
#include "support/GameFixture.h"
#include "win/Text.h"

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

// UTF-8 with a byte-order mark and CR LF, for Notepad on every Windows.
std::string EditorText(const std::string& name) {
  const std::string bytes = ReadBytes(BuildFolder() + "release-template\\" + name);
  EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF", 0), 0u) << name << ": no byte-order mark";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << name << ": a line break without CR at " << i;
    }
  }
  return bytes;
}

std::string Utf8(const char* cp1252) { return *win::PathToUtf8(win::Widen(cp1252)); }

TEST(ReleaseTemplateE2e, TheGuideAndThePackageLayoutSayWhatTheProgramDoes) {
  const std::string guide = EditorText("Anleitung-fuer-Autoren.txt");
  const std::string layout = EditorText("Paketaufbau.txt");
  std::vector<std::pair<const std::string*, std::string>> pieces = {
      {&guide, "Havenlicht.exe /pruefen /still > ergebnis.txt"},
      {&guide, "Arbeiten Sie auf einer Kopie."},
      {&guide, "Entfernen Sie Havenlicht.log vor dem Packen."},
      {&guide, "Legen Sie eine Liesmich.txt in das Paket"},
      {&guide, "SmartScreen"},
      {&guide, "%USERPROFILE%"},
      {&guide, "check result: ..."},
      {&layout, "Liesmich.txt"},
      {&layout, "Havenlicht.log"},
      {&layout, "Anleitung-fuer-Autoren.txt"},
  };
  // Every verdict of the check run's box, word for word.
  for (CheckVerdict verdict : {CheckVerdict::Installs, CheckVerdict::InstallsWithWarnings, CheckVerdict::Refused,
                               CheckVerdict::Fails, CheckVerdict::GameNotFound, CheckVerdict::CheckFailed})
    pieces.push_back({&guide, "\"" + Utf8(VerdictText(verdict)) + "\""});
  // Every exit code of both tables, as a line of its own.
  for (const char* code : {"\r\n  0   ", "\r\n  1   ", "\r\n  2   ", "\r\n  3   ", "\r\n  4   ", "\r\n  5   "})
    pieces.push_back({&guide, code});
  for (const auto& [text, piece] : pieces)
    EXPECT_NE(text->find(piece), std::string::npos)
        << (text == &guide ? "the guide" : "Paketaufbau.txt") << " lacks: " << piece;
}

}  // namespace
}  // namespace havenlicht::test
