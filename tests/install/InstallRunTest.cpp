/*
 * Runs RunInstallation against a small game and package built in temporary folders, then compares
 * the files left behind byte for byte. The fixture lays out the game and a plan, MakePackage adds
 * scene names and the matching package files, and each test then bends one condition: a missing or
 * locked scene, a read-only table, a leftover journal, a separate target folder. Expected results
 * are built independently with Encode and Installed, or are snapshots taken before the run. Such
 * snapshots must come after all preparation, or the test's own changes would count as the run's.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "app/ErrorTexts.h"
#include "base/Error.h"
#include "fs/Handle.h"
#include "install/InstallJournal.h"
#include "install/InstallRun.h"
#include "support/Files.h"
#include "texttable/core/TextTableCodec.h"
#include "win/MessageBox.h"
#include "win/Text.h"

namespace havenlicht {
namespace {

using test::ReadBytes;
using test::WriteBytes;

// The table's plain text: a campaign section with two campaigns.
const std::vector<std::string> kTableLines = {"[TEXTE]",   "Willkommen", "[KAMPAGNE]", "Inseln 1",       "Inseln 2",
                                              "Inseln 3",  "",           "",           "Handel 1",       "Handel 2",
                                              "",          "",           "",           "Ende Kampagnen", "Zweite Zeile",
                                              "[FIGKIND]", "Fischer",    "Bauer"};

// Puts CRLF between lines but none after the last, so inserting lines into the vector gives
// exactly the text expected of the installed table.
std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
  return text;
}

// Pads short text with 0xE6 up to kTextTableLength before transcoding; the max keeps longer text
// from being cut. Both the starting table and the expected one pass through here, so the run has
// to produce the same padding.
std::string Encode(const std::string& plainContent) {
  std::string padded = plainContent;
  padded.resize(std::max(padded.size(), kTextTableLength), '\xE6');
  return TranscodeTable(padded);
}

// Overwrites every seventh byte with the low byte of i * 31 (offset 7 gets 217, offset 14 gets 434
// - 256 = 178), so a shifted, cut or repeated block shows up where a uniform fill would hide it.
std::string Scene(char fill, size_t size) {
  std::string bytes(size, fill);
  for (size_t i = 0; i < size; i += 7) bytes[i] = static_cast<char>(i * 31);
  return bytes;
}

// The text before the escapes is exactly 20 bytes, which puts \x01 at offset 20, the byte that
// Installed replaces with the campaign index. The rest after offset 23 must not turn up in an
// installed scene.
const std::string kSample = std::string("HEADER-OF-SAMPLE-SZS") + "\x01\x02\x03\x04" + "rest of the sample";

// Logs the calls in one list, so a test checks their order across methods as well as their values.
struct RecordingView : InstallView {
  std::vector<std::string> events;
  void HideBriefing() override { events.push_back("hide"); }
  void ShowProgress() override { events.push_back("show"); }
  void AdvanceProgressTo(int p) override { events.push_back("advance " + std::to_string(p)); }
  void SetProgress(int p) override { events.push_back("set " + std::to_string(p)); }
  void ShowSceneInstalled(int n) override { events.push_back("tick " + std::to_string(n)); }
  void Pause(unsigned ms) override { events.push_back("pause " + std::to_string(ms)); }
};

class InstallRunTest : public testing::Test {
 protected:
  void SetUp() override {
    // The sink captures this, so TearDown has to clear it before the fixture is destroyed.
    win::SetMessageSink([this](const win::Message& m) { messages.push_back(m); });
    test::MakeFolder(game / "Szenes");
    WriteBytes(game / "text.cod", Encode(Join(kTableLines)));
    WriteBytes(game / "1602.exe", "stand-in");
    plan.gameFolder = win::Widen(game.Path());
    plan.packageFolder = win::Widen(package.Path());
    plan.scenesFolder = win::Widen(game.Path() + "Szenes\\");
    plan.campaignName = "Nordmeer";
  }
  void TearDown() override { win::SetMessageSink(nullptr); }

  // A package whose scene n is named names[n] (empty: unnamed, no file).
  void MakePackage(const std::array<std::string, 5>& names) {
    plan.sceneNames = names;
    WriteBytes(package / "Kartwerk.ini", "[Kampagnenname]\r\nName=Nordmeer\r\n");
    WriteBytes(package / "Kampagnensample.szs", kSample);
    for (int n = 0; n < 5; ++n) {
      // Fill letter and size both depend on n, so two scenes mixed up by the run cannot compare
      // equal.
      if (!names[n].empty()) WriteBytes(PackageScene(n), Scene(static_cast<char>('a' + n), 5000 + n));
    }
  }
  std::string PackageScene(int n) const { return package.Path() + "Nordmeer" + std::to_string(n) + ".szs"; }
  std::string GameScene(int n) const { return game.Path() + "Szenes\\Nordmeer" + std::to_string(n) + ".szs"; }

  // An installed scene is the sample's first 24 bytes with offset 20 set to the campaign's index,
  // followed by the whole package scene. The index is a raw byte, 2 and not '2'.
  std::string Installed(const std::string& scene, char index) const {
    return kSample.substr(0, 20) + index + kSample.substr(21, 3) + scene;
  }

  test::TempFolder game{"game"};
  test::TempFolder package{"pkg"};
  InstallPlan plan;
  RecordingView view;
  std::vector<win::Message> messages;
};

TEST_F(InstallRunTest, InstallsNamedScenesRegistersTheCampaignAndRemovesThePackage) {
  MakePackage({"Ankunft", "  Sturm  ", "", "", ""});
  // Read before the run, because a successful run deletes the package's scenes.
  const std::string scene0 = ReadBytes(PackageScene(0));
  const std::string scene1 = ReadBytes(PackageScene(1));
  test::WriteBytes(package / "Havenlicht.exe", "program");

  EXPECT_EQ(RunInstallation(plan, view), InstallOutcome::Installed);

  std::vector<std::string> expectedLines = kTableLines;
  expectedLines.insert(expectedLines.begin() + 13, {"Ankunft", "Sturm", "", "", ""});
  EXPECT_EQ(ReadBytes(game / "text.cod"), Encode(Join(expectedLines)));
  // Two campaigns were listed before: the new one has index 2.
  EXPECT_EQ(ReadBytes(GameScene(0)), Installed(scene0, 2));
  EXPECT_EQ(ReadBytes(GameScene(1)), Installed(scene1, 2));
  EXPECT_FALSE(test::FileExists(GameScene(2)));
  for (const char* gone : {"text.txt", "Kampagnensample.szs"}) EXPECT_FALSE(test::FileExists(game / gone)) << gone;
  // The ini, the sample and both scenes are gone; the program, which is not part of the package's
  // files, stays.
  EXPECT_EQ(test::SnapshotTree(package.Path()), (test::TreeSnapshot{{"Havenlicht.exe", "program"}}));

  EXPECT_EQ(view.events,
            (std::vector<std::string>{"hide", "show", "advance 1000", "set 1000", "advance 2000", "set 2000",
                                      "set 3000", "tick 0", "set 4000", "tick 1", "pause 2000"}));
  EXPECT_TRUE(messages.empty()) << "the window that started the run reports its outcome";
}

TEST_F(InstallRunTest, SkipsAnUnnamedSceneAndReplacesAnInstalledOne) {
  MakePackage({"Eins", "Zwei", "", "Vier", ""});
  // At 9000 bytes against 24 + 5003 = 5027, an overwrite in place without truncation would leave
  // old bytes at the end.
  WriteBytes(GameScene(3), std::string(9000, 0x55));  // longer than the new one
  const std::string scene3 = ReadBytes(PackageScene(3));

  EXPECT_EQ(RunInstallation(plan, view), InstallOutcome::Installed);

  EXPECT_EQ(ReadBytes(GameScene(3)), Installed(scene3, 2));
  EXPECT_FALSE(test::FileExists(GameScene(2)));
  // Progress follows the scene's number, not a count of installed ones: 3000 + 1000 * n, so scene
  // 3 sets 6000 and 5000 is skipped with scene 2.
  const std::vector<std::string> tail(view.events.end() - 7, view.events.end());
  EXPECT_EQ(tail,
            (std::vector<std::string>{"set 3000", "tick 0", "set 4000", "tick 1", "set 6000", "tick 3", "pause 2000"}));
}

TEST_F(InstallRunTest, AVanishedSceneLeavesTheGameAsItWasAndThePackageComplete) {
  MakePackage({"Eins", "Zwei", "Drei", "", ""});
  // Scenes 0 and 1 come before the missing one, so the failure has to bring back this earlier file
  // as well as remove new ones.
  WriteBytes(GameScene(0), "an earlier install of scene 0");
  DeleteFileW(win::Widen(PackageScene(2)).c_str());
  const auto gameBefore = test::SnapshotTree(game.Path());
  const auto packageBefore = test::SnapshotTree(package.Path());

  EXPECT_EQ(RunInstallation(plan, view), InstallOutcome::SceneCopyFailed);

  EXPECT_EQ(test::DescribeDifference(gameBefore, test::SnapshotTree(game.Path())), "");
  EXPECT_EQ(test::DescribeDifference(packageBefore, test::SnapshotTree(package.Path())), "");
  EXPECT_TRUE(messages.empty()) << "the window that started the run reports its outcome";
}

// A protected game folder: the run reads the game's table and writes the
// changed one, the scenes and its working files into folders it makes (the
// user's VirtualStore); the game folder itself stays as it was.
TEST_F(InstallRunTest, WritesIntoFoldersItMakesFromTheTableTheGameReads) {
  MakePackage({"Ankunft", "Sturm", "", "", ""});
  const std::string scene1 = ReadBytes(PackageScene(1));
  const test::TempFolder stores{"store"};
  // Neither folder level below the temporary one exists yet, nor does "Szenes"; createFolders has
  // the run make them.
  const std::string store = stores.Path() + "Programme\\Anno 1602\\";
  // Has to be set before gameFolder is redirected on the next line, while that still names the
  // real game.
  plan.tableSource = plan.gameFolder + L"text.cod";
  plan.gameFolder = win::Widen(store);
  plan.scenesFolder = win::Widen(store + "Szenes\\");
  plan.createFolders = true;
  const auto gameBefore = test::SnapshotTree(game.Path());

  EXPECT_EQ(RunInstallation(plan, view), InstallOutcome::Installed);

  std::vector<std::string> expectedLines = kTableLines;
  expectedLines.insert(expectedLines.begin() + 13, {"Ankunft", "Sturm", "", "", ""});
  EXPECT_EQ(ReadBytes(store + "text.cod"), Encode(Join(expectedLines)));
  EXPECT_EQ(ReadBytes(store + "Szenes\\Nordmeer1.szs"), Installed(scene1, 2));
  EXPECT_EQ(test::SnapshotTree(store).size(), 3u) << "the table and two scenes, no working file";
  EXPECT_EQ(test::DescribeDifference(gameBefore, test::SnapshotTree(game.Path())), "");
}

// The table that such a run wrote where there was none is its own: a failed
// run removes it, and the game reads its own table again.
TEST_F(InstallRunTest, AFailedRunRemovesTheTableItWroteWhereThereWasNone) {
  MakePackage({"Eins", "Zwei", "Drei", "", ""});
  DeleteFileW(win::Widen(PackageScene(2)).c_str());
  const test::TempFolder store{"store"};
  plan.tableSource = plan.gameFolder + L"text.cod";
  plan.gameFolder = win::Widen(store.Path());
  plan.scenesFolder = win::Widen(store.Path() + "Szenes\\");
  plan.createFolders = true;
  const auto gameBefore = test::SnapshotTree(game.Path());

  EXPECT_EQ(RunInstallation(plan, view), InstallOutcome::SceneCopyFailed);

  // Snapshots list files only, so this demands that no file is left, not that created folders are
  // gone.
  EXPECT_EQ(test::SnapshotTree(store.Path()), test::TreeSnapshot{});
  EXPECT_EQ(test::DescribeDifference(gameBefore, test::SnapshotTree(game.Path())), "");
}

TEST_F(InstallRunTest, ALockedPackageSceneIsAFailureNotAnOlderCopyInstalled) {
  MakePackage({"Eins", "Zwei", "", "", ""});
  WriteBytes(GameScene(1), "installed long ago");
  const auto gameBefore = test::SnapshotTree(game.Path());
  {
    // Share mode 0 makes any other attempt to open the scene fail while the handle lives, although
    // the file still exists. The block ends the lock after the run.
    fs::FileHandle lock(CreateFileW(win::Widen(PackageScene(1)).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(lock.Valid());
    EXPECT_EQ(RunInstallation(plan, view), InstallOutcome::SceneCopyFailed);
  }
  EXPECT_EQ(test::DescribeDifference(gameBefore, test::SnapshotTree(game.Path())), "");
}

TEST_F(InstallRunTest, AReadOnlyTableStopsBeforeAnySceneWithTheAccessError) {
  MakePackage({"Eins", "", "", "", ""});
  // The table can still be read, so the failure comes only when the run needs to change it.
  test::SetReadOnly(game / "text.cod", true);
  const std::string tableBefore = ReadBytes(game / "text.cod");
  const auto packageBefore = test::SnapshotTree(package.Path());

  try {
    RunInstallation(plan, view);
    FAIL() << "no error";
  } catch (const InOutError& e) {
    EXPECT_EQ(win::Narrow(ErrorMessage(e)), "Dateizugriff verweigert");
  }
  // Taken off again because Windows refuses to delete a read-only file.
  test::SetReadOnly(game / "text.cod", false);
  EXPECT_EQ(ReadBytes(game / "text.cod"), tableBefore);
  EXPECT_FALSE(test::FileExists(GameScene(0)));
  EXPECT_EQ(test::SnapshotTree(package.Path()), packageBefore);
  EXPECT_TRUE(messages.empty());
}

TEST_F(InstallRunTest, AnEarlierRunsJournalIsNeverWrittenOver) {
  MakePackage({"Eins", "", "", "", ""});
  const std::wstring journalPath = plan.gameFolder + win::Widen(kJournalFileName);
  // Not a valid journal: its mere presence has to stop the run, and the snapshots show it is
  // neither replaced nor removed.
  WriteBytes(game / kJournalFileName, "the journal of a run that was cut off");
  const auto gameBefore = test::SnapshotTree(game.Path());
  const auto packageBefore = test::SnapshotTree(package.Path());
  try {
    RunInstallation(plan, view);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.Kind(), ErrorKind::PendingJournal);
    EXPECT_EQ(e.Path(), journalPath);
    // The user has to learn which file blocks the installation, so the message must contain the
    // full path.
    EXPECT_NE(ErrorMessage(e).find(journalPath), std::wstring::npos);
  }
  EXPECT_EQ(test::DescribeDifference(gameBefore, test::SnapshotTree(game.Path())), "");
  EXPECT_EQ(test::DescribeDifference(packageBefore, test::SnapshotTree(package.Path())), "");
  EXPECT_TRUE(messages.empty());
}

TEST_F(InstallRunTest, ScenesOfAnySizeInstall) {
  MakePackage({"Gross", "", "", "", ""});
  // Far larger than the 5000-byte scenes elsewhere; the result must be all 2,500,024 bytes, header
  // included.
  const std::string big = Scene('z', 2'500'000);
  WriteBytes(PackageScene(0), big);
  EXPECT_EQ(RunInstallation(plan, view), InstallOutcome::Installed);
  EXPECT_EQ(ReadBytes(GameScene(0)), Installed(big, 2));
}

}  // namespace
}  // namespace havenlicht
