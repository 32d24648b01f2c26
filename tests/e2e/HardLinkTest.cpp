// A name the start or the run writes in the game folder is already taken by
// a hard link to a file elsewhere, which another program holds open (reading
// and writing shared, deleting not), so that the name cannot be removed.
// Whatever the installation then does, it never writes through the link:
// the file elsewhere keeps its bytes, and the installation either succeeds
// or fails as it always fails, with the game put back.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <ostream>
#include <string>

#include "base/GameFiles.h"
#include "e2e/E2eCommon.h"
#include "e2e/InstallModel.h"
#include "fs/Handle.h"
#include "support/GameFixture.h"
#include "support/PathText.h"
#include "ui/WindowTexts.h"

namespace havenlicht::test {
namespace {

std::string Unslashed(const std::string& folder) { return folder.substr(0, folder.size() - 1); }

struct LinkedName {
  const char* what;
  std::string name;  // below the game folder
};

void PrintTo(const LinkedName& c, std::ostream* out) { *out << c.name; }

// Every name the start and the run write or make in the game folder: the
// start's backup, the table and its working file, the journal, each
// temporary name, the sample's copy and an installed scene.
const LinkedName kLinkedNames[] = {
    {"TableBackupOfTheStart", kTextTableBackupName},
    {"Table", kTextTableName},
    {"WorkingTable", kWorkingTableName},
    {"Journal", kJournalFileName},
    {"JournalTemporary", std::string(kJournalFileName) + kJournalTemporarySuffix},
    {"NewTable", std::string(kTextTableName) + kNewTableSuffix},
    {"TableBackup", std::string(kTextTableName) + kBackupSuffix},
    {"TableBackupTemporary", std::string(kTextTableName) + kBackupSuffix + kBackupTemporarySuffix},
    {"SampleCopy", kSampleSceneName},
    // Scene 0 in the game would make the campaign one that is installed already.
    {"Scene", std::string(kScenesFolderName) + "\\Nordmeer1.szs"},
};

DWORD LinkCount(const std::string& path) {
  fs::FileHandle file(CreateFileW(WidePath(path).c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  if (!file.Valid() || !GetFileInformationByHandle(file.Get(), &info)) return 0;
  return info.nNumberOfLinks;
}

class HardLinkE2e : public testing::TestWithParam<LinkedName> {};

TEST_P(HardLinkE2e, AFileElsewhereIsNeverWrittenThroughALinkInTheGame) {
  const LinkedName& c = GetParam();
  GameInstallation game;
  AppPathsEntry registration{Unslashed(game.Path())};
  CampaignPackage package;
  const PackageContent content;
  const std::string tableBefore = ReadBytes(game / kTextTableName);

  // Elsewhere: a file with bytes of its own; under the table's name, the
  // table's bytes, so that the game still reads its table through it.
  TempFolder elsewhere("draussen");
  const std::string target = elsewhere / "fremd.bin";
  const std::string known = c.name == kTextTableName ? tableBefore : "Fremde Datei, nicht des Spiels: " + c.name;
  WriteBytes(target, known);
  const std::string link = game / c.name;
  if (FileExists(link)) {
    ASSERT_TRUE(DeleteFileW(WidePath(link).c_str()));
  }
  ASSERT_TRUE(CreateHardLinkW(WidePath(link).c_str(), WidePath(target).c_str(), nullptr)) << GetLastError();
  ASSERT_EQ(LinkCount(link), 2u);
  // Held by this test program, another process than the installer.
  const fs::FileHandle holder(CreateFileW(WidePath(target).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(holder.Valid());
  ASSERT_FALSE(DeleteFileW(WidePath(link).c_str())) << "the held link could be removed";

  UiProgram program(package.Program(), package.Path());
  std::optional<MessageBoxInfo> box;
  HWND main = nullptr;
  WaitUntil(
      [&] {
        box = FindMessageBox(program.ProcessId());
        main = FindTopWindow(kMainCaption, program.ProcessId(), kMainClientSize);
        return box || main || !program.Running();
      },
      "the main window or a message of the start");
  if (box) {
    // Only a journal stops the start; nothing is changed. Held by another
    // program as this one is, it cannot be told from the journal of an
    // installation that is going on.
    EXPECT_EQ(c.name, kJournalFileName) << box->text;
    EXPECT_EQ(box->caption, kCaptionNotice);
    EXPECT_EQ(box->text, kInstallationRunningBefore + link + kInstallationRunningAfter);
    PressOk(*box);
    EXPECT_EQ(program.WaitForExit(), kAnotherInstance);
    EXPECT_EQ(ReadBytes(game / kTextTableName), tableBefore);
  } else {
    ASSERT_TRUE(main) << "the program ended at its start";
    const TreeSnapshot gameBefore = SnapshotTree(game.Path());
    const TreeSnapshot packageBefore = SnapshotTree(package.Path());
    PressButton(main, "Installieren");
    MessageBoxInfo result = program.WaitForMessageBox();
    SCOPED_TRACE(result.caption + ": " + result.text);
    if (result.text == kInstalledMessage) {
      EXPECT_EQ(result.caption, kCaptionNotice);
      PressOk(result);
      EXPECT_EQ(program.WaitForExit(), 0u);
      EXPECT_EQ(ReadBytes(game / kTextTableName), ModelInstall(tableBefore, content.sceneNames).table);
    } else {
      // Failed as a run fails: in its scenes ("Fehler", the program ends) or
      // before (the application's error report, the window stays).
      EXPECT_EQ(result.icon, BoxIcon::Error);
      PressOk(result);
      if (result.caption == kCaptionError) {
        EXPECT_EQ(result.text, kFileSystemErrorMessage);
      } else {
        EXPECT_EQ(result.caption, kAppTitle);
        ASSERT_TRUE(program.Running());
        PressButton(main, "Beenden");
      }
      // A failed installation, also one before anything changed.
      EXPECT_EQ(program.WaitForExit(), 2u);
      EXPECT_EQ(DescribeDifference(gameBefore, SnapshotTree(game.Path())), "");
      EXPECT_EQ(DescribeDifference(packageBefore, SnapshotTree(package.Path())), "");
    }
  }
  const std::string after = ReadBytes(target);
  EXPECT_TRUE(after == known) << "written through the link " << c.name << ": " << known.size() << " bytes before, "
                              << after.size() << " after";
}

INSTANTIATE_TEST_SUITE_P(Names, HardLinkE2e, testing::ValuesIn(kLinkedNames),
                         [](const testing::TestParamInfo<LinkedName>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace havenlicht::test
