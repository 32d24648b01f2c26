// Installations by the real program, checked byte for byte against a model
// of what an installation must leave.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "e2e/E2eCommon.h"
#include "support/GameFixture.h"
#include "win/Text.h"

namespace havenlicht::test {
namespace {

constexpr size_t kTableLength = 34001;

std::string Unslashed(const std::string& folder) { return folder.substr(0, folder.size() - 1); }

std::string Transcode(std::string bytes) {
  bytes.resize(kTableLength, 26);
  for (char& c : bytes) c = static_cast<char>(256 - static_cast<unsigned char>(c));
  return bytes;
}

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
  return s.substr(b, e - b);
}

// What "text.cod" and the scenes' byte 20 must become: written from the
// game's table layout, independently of the program's code.
struct Model {
  std::string table;
  int campaignIndex;
};

Model ModelInstall(const std::string& oldTable, const std::vector<std::string>& names) {
  const std::string plain = Transcode(oldTable);
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < plain.size(); ++i) {
    if (plain[i] == '\r' || plain[i] == '\n') {
      if (plain[i] == '\r' && i + 1 < plain.size() && plain[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else {
      lines.back() += plain[i];
    }
  }
  auto find = [&](const char* marker) -> int {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].find(marker) != std::string::npos) return static_cast<int>(i);
    return -1;
  };
  const int f = find("[FIGKIND]");
  std::vector<std::string> block;
  for (int n = 0; n < 5; ++n) block.push_back(n < static_cast<int>(names.size()) ? Trim(names[n]) : "");
  lines.insert(lines.begin() + (f - 2), block.begin(), block.end());
  const int t = find("[FIGKIND]") - 2;
  const int k = find("[KAMPAGNE]") + 1;
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
  return {Transcode(text.substr(0, kTableLength)), (t - k) / 5 - 1};
}

std::string InstalledScene(const std::string& sample, const std::string& scene, int index) {
  std::string header = sample.substr(0, 24);
  header[20] = static_cast<char>(index & 0xFF);
  return header + scene;
}

class InstallE2e : public testing::Test {
 protected:
  GameInstallation game;
  AppPathsEntry registration{Unslashed(game.Path())};
};

void ExpectCompleteInstallation(const GameInstallation& game, const CampaignPackage& package,
                                const PackageContent& content, const TreeSnapshot& packageBefore,
                                const std::string& oldTable) {
  const Model model = ModelInstall(oldTable, content.sceneNames);
  EXPECT_EQ(model.campaignIndex, 2);
  EXPECT_EQ(ReadBytes(game / "text.cod"), model.table);
  EXPECT_EQ(ReadBytes(game / "textcod.bak"), oldTable);
  for (size_t n = 0; n < content.sceneNames.size(); ++n) {
    const std::string name = content.campaignName + std::to_string(n) + ".szs";
    EXPECT_EQ(ReadBytes(game / ("Szenes\\" + name)),
              InstalledScene(content.sample, packageBefore.at(name), model.campaignIndex))
        << name;
  }
  for (const char* working : {"text.txt", "Kampagnensample.szs"}) EXPECT_FALSE(FileExists(game / working));
  EXPECT_EQ(SnapshotTree(package.Path()).size(), 1u) << "the package should hold the program alone";
}

TEST_F(InstallE2e, InstallsTheCampaignReportsSuccessAndEnds) {
  PackageContent content;
  content.campaignName = "K\xFCstenfahrt";  // an umlaut in the name
  CampaignPackage package(content);
  const TreeSnapshot packageBefore = SnapshotTree(package.Path());
  const std::string oldTable = ReadBytes(game / "text.cod");

  UiProgram program(package.Program(), package.Path());
  HWND main = program.WaitForWindow(kMainCaption, kMainClientSize);
  PressButton(main, "Installieren");
  MessageBoxInfo box = program.WaitForMessageBox();
  EXPECT_EQ(box.caption, "Hinweis");
  EXPECT_EQ(box.text, "Die Kampagne wurde erfolgreich installiert !\r\n\r\n");
  EXPECT_EQ(box.icon, BoxIcon::Warning);
  for (int n = 0; n < 3; ++n) EXPECT_TRUE(ChildAt(main, 352, 136 + 32 * n).visible) << "check mark " << n;
  PressOk(box);
  EXPECT_EQ(program.WaitForExit(), 0u);

  ExpectCompleteInstallation(game, package, content, packageBefore, oldTable);
}

TEST_F(InstallE2e, AReadOnlyTableIsReportedAndNothingChanges) {
  CampaignPackage package;
  UiProgram program(package.Program(), package.Path());
  HWND main = program.WaitForWindow(kMainCaption, kMainClientSize);
  SetReadOnly(game / "text.cod", true);
  const TreeSnapshot gameBefore = SnapshotTree(game.Path());
  const TreeSnapshot packageBefore = SnapshotTree(package.Path());

  PressButton(main, "Installieren");
  MessageBoxInfo box = program.WaitForMessageBox();
  EXPECT_EQ(box.caption, kAppTitle);
  EXPECT_EQ(box.text, "Dateizugriff verweigert.");
  EXPECT_EQ(box.icon, BoxIcon::Error);
  PressOk(box);
  EXPECT_TRUE(program.Running());
  EXPECT_TRUE(IsWindowVisible(main));
  EXPECT_TRUE(Installieren(main).enabled);
  SetReadOnly(game / "text.cod", false);
  EXPECT_EQ(DescribeDifference(gameBefore, SnapshotTree(game.Path())), "");
  EXPECT_EQ(DescribeDifference(packageBefore, SnapshotTree(package.Path())), "");
  PressButton(main, "Beenden");
  EXPECT_EQ(program.WaitForExit(), 0u);
}

TEST_F(InstallE2e, AVanishedSceneLeavesTheGameAsItWasAndEnds) {
  CampaignPackage package;
  UiProgram program(package.Program(), package.Path());
  HWND main = program.WaitForWindow(kMainCaption, kMainClientSize);
  DeleteFileW(win::Widen(package / "Nordmeer1.szs").c_str());
  const TreeSnapshot gameBefore = SnapshotTree(game.Path());
  const TreeSnapshot packageBefore = SnapshotTree(package.Path());

  PressButton(main, "Installieren");
  MessageBoxInfo box = program.WaitForMessageBox();
  EXPECT_EQ(box.caption, "Fehler");
  EXPECT_EQ(box.text, "Es ist ein Fehler im Dateisystem aufgetreten\r\n\r\n");
  EXPECT_EQ(box.icon, BoxIcon::Error);
  PressOk(box);
  EXPECT_EQ(program.WaitForExit(), 0u);
  EXPECT_EQ(DescribeDifference(gameBefore, SnapshotTree(game.Path())), "");
  EXPECT_EQ(DescribeDifference(packageBefore, SnapshotTree(package.Path())), "");

  // The cause removed, a second run installs.
  WriteBytes(package / "Nordmeer1.szs", MakeScene("Wieder da"));
  const std::string oldTable = ReadBytes(game / "text.cod");
  PackageContent content;
  const TreeSnapshot packageAgain = SnapshotTree(package.Path());
  UiProgram again(package.Program(), package.Path());
  HWND secondMain = again.WaitForWindow(kMainCaption, kMainClientSize);
  PressButton(secondMain, "Installieren");
  PressOk(again.WaitForMessageBox());
  EXPECT_EQ(again.WaitForExit(), 0u);
  ExpectCompleteInstallation(game, package, content, packageAgain, oldTable);
}

}  // namespace
}  // namespace havenlicht::test
