// Folders that players reach through links they or the system set up: a
// Downloads folder that Wine links to the home folder's own, a games folder
// linked to another disk, a game folder moved to another disk with a link
// left at its old place. The program follows such links on the way to its
// folders and installs completely; a link planted inside the game folder is
// still refused in the same run.
#include <gtest/gtest.h>
#include <shlobj.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "e2e/E2eCommon.h"
#include "e2e/InstallModel.h"
#include "e2e/LogLines.h"
#include "support/GameFixture.h"
#include "support/Links.h"
#include "support/PathText.h"

namespace havenlicht::test {
namespace {

constexpr char kForeign[] = "a file of someone else's, outside the game";

// The user's Downloads folder as a Unix link to a folder outside the prefix,
// as Wine's desktop integration makes it; the plain folder that the test
// prefix has there is set aside meanwhile and put back afterwards.
class LinkedDownloads {
 public:
  LinkedDownloads() : outside_("downloads") {
    wchar_t* known = nullptr;
    if (FAILED(SHGetKnownFolderPath(FOLDERID_Downloads, 0, nullptr, &known))) return;
    path_ = NarrowPath(known);
    CoTaskMemFree(known);
    aside_ = path_ + ".hl-e2e-beiseite";
    PutBack();
    if (!outside_.Made() || !MoveFileW(WidePath(path_).c_str(), WidePath(aside_).c_str())) return;
    linked_ = outside_.LinkFrom(path_);
  }
  LinkedDownloads(const LinkedDownloads&) = delete;
  LinkedDownloads& operator=(const LinkedDownloads&) = delete;
  ~LinkedDownloads() { PutBack(); }

  bool Linked() const { return linked_; }
  // "C:\users\<name>\Downloads\"
  std::string Folder() const { return path_ + "\\"; }

 private:
  // Also after a run that was cut off: the link goes, the folder comes back.
  void PutBack() {
    if (aside_.empty() || !FileExistsOrFolder(aside_)) return;
    RemoveSymbolicLink(path_, true);
    MoveFileW(WidePath(aside_).c_str(), WidePath(path_).c_str());
  }
  static bool FileExistsOrFolder(const std::string& path) {
    return GetFileAttributesW(WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
  }

  UnixFolder outside_;
  std::string path_, aside_;
  bool linked_ = false;
};

// Where one case puts the game and the package.
struct Places {
  std::unique_ptr<TempFolder> top;      // a folder on C: that holds links
  std::unique_ptr<UnixFolder> outside;  // a folder no drive shows
  std::unique_ptr<LinkedDownloads> downloads;
  std::string gameParent, gameFolder;  // empty: a game of its own in the temporary folder
  std::string packageParent;           // empty: the temporary folder
  std::string linkToRemove;            // a link made by the case, removed first at the end
  ~Places() {
    if (!linkToRemove.empty()) RemoveSymbolicLink(linkToRemove, true);
  }
};

struct Setup {
  const char* name;
  // Fills the places; false when the system makes no such links here.
  std::function<bool(Places&)> make;
};

void PrintTo(const Setup& c, std::ostream* out) { *out << c.name; }

const Setup kSetups[] = {
    {"PackageInDownloadsLinkedToTheHomeFolder",
     [](Places& p) {
       p.downloads = std::make_unique<LinkedDownloads>();
       p.packageParent = p.downloads->Folder();
       return p.downloads->Linked();
     }},
    {"GameUnderAGamesFolderLinkedToAnotherDisk",
     [](Places& p) {
       p.top = std::make_unique<TempFolder>("laufwerk");
       p.outside = std::make_unique<UnixFolder>("spiele");
       p.linkToRemove = *p.top / "Spiele";
       if (!p.outside->LinkFrom(p.linkToRemove)) return false;
       p.gameFolder = *p.top / "Spiele\\Anno 1602\\";
       MakeFolder(p.gameFolder);
       return true;
     }},
    {"GameFolderMovedWithALinkLeftBehind",
     [](Places& p) {
       p.top = std::make_unique<TempFolder>("verschoben");
       p.outside = std::make_unique<UnixFolder>("anno");
       p.linkToRemove = *p.top / "Anno 1602";
       if (!p.outside->LinkFrom(p.linkToRemove)) return false;
       p.gameFolder = p.linkToRemove + "\\";
       return true;
     }},
    // No link at all: the package on another drive letter than the game.
    {"PackageOnAnotherDriveLetter",
     [](Places& p) {
       p.packageParent = "P:\\";
       return GetFileAttributesW(L"P:\\") != INVALID_FILE_ATTRIBUTES;
     }},
};

class LinkedFoldersE2e : public testing::TestWithParam<Setup> {};

TEST_P(LinkedFoldersE2e, InstallsCompletelyAndAPlantedLinkInsideIsStillRefused) {
  Places places;
  if (!GetParam().make(places)) GTEST_SKIP() << "no such links made here";
  std::unique_ptr<GameInstallation> ownGame;
  if (places.gameFolder.empty()) {
    ownGame = std::make_unique<GameInstallation>();
    places.gameFolder = ownGame->Path();
  } else {
    WriteGameFiles(places.gameFolder);
  }
  const std::string game = places.gameFolder;
  AppPathsEntry registration{Unslashed(game)};
  const PackageContent content;
  CampaignPackage package(content, places.packageParent);
  const TreeSnapshot packageBefore = SnapshotTree(package.Path());
  const std::string oldTable = ReadBytes(game + "text.cod");
  // Planted inside the game folder, under the name of the start's backup.
  TempFolder elsewhere("draussen");
  WriteBytes(elsewhere / "fremd.txt", kForeign);
  const bool planted = MakeSymbolicLink(game + "textcod.bak", elsewhere / "fremd.txt", false);

  UiProgram program(package.Program(), package.Path());
  HWND main = program.WaitForWindow(kMainCaption, kMainClientSize);
  PressButton(main, "Installieren");
  MessageBoxInfo box = program.WaitForMessageBox();
  EXPECT_EQ(box.text, "Die Kampagne wurde erfolgreich installiert !\r\n\r\n");
  PressOk(box);
  EXPECT_EQ(program.WaitForExit(), 0u);

  // The game found through the links, installed completely.
  const Model model = ModelInstall(oldTable, content.sceneNames);
  EXPECT_EQ(ReadBytes(game + "text.cod"), model.table);
  for (size_t n = 0; n < content.sceneNames.size(); ++n) {
    const std::string name = content.campaignName + std::to_string(n) + ".szs";
    EXPECT_EQ(ReadBytes(game + "Szenes\\" + name),
              InstalledScene(content.sample, packageBefore.at(name), model.campaignIndex))
        << name;
  }
  EXPECT_FALSE(FileExists(game + "text.txt"));
  EXPECT_FALSE(FileExists(game + "Kampagnensample.szs"));
  EXPECT_EQ(SnapshotTree(package.Path()).size(), 1u) << "the package should hold the program alone";
  // The planted link refused: the start made no backup through it.
  if (planted) {
    EXPECT_EQ(ReadBytes(elsewhere / "fremd.txt"), kForeign);
    const std::vector<std::string> run = LastRun(package / "Havenlicht.log");
    EXPECT_FACT(run, "text table backup not made: ", Logged(game + "textcod.bak"), "error 4395");
    RemoveSymbolicLink(game + "textcod.bak", false);
  }
}

INSTANTIATE_TEST_SUITE_P(Setups, LinkedFoldersE2e, testing::ValuesIn(kSetups),
                         [](const testing::TestParamInfo<Setup>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace havenlicht::test
