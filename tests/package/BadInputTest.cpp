// Packages as a careless author or a damaged download leaves them: broken
// description files, odd names, truncated and empty scenes. Nothing may
// crash; each either loads and installs as it should or is refused.
#include <gtest/gtest.h>
#include <windows.h>
// GetProcessMemoryInfo; psapi.h needs windows.h first.
#include <psapi.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "base/Error.h"
#include "fs/Handle.h"
#include "install/InstallRun.h"
#include "package/PackageFiles.h"
#include "package/PackageLoading.h"
#include "package/core/SceneLayout.h"
#include "support/Files.h"
#include "support/GameFixture.h"
#include "support/SilentInstallView.h"
#include "texttable/core/CampaignRegistration.h"
#include "texttable/core/TextTableCodec.h"
#include "win/MessageBox.h"
#include "win/Text.h"

namespace havenlicht {
namespace {

using test::WriteBytes;

std::string Ini(const std::string& campaign, const std::string& count, const std::vector<std::string>& names) {
  std::string ini = "[Kampagnenname]\r\nName=" + campaign +
                    "\r\n[Verfasser]\r\nName=Jansen\r\n[Szenes]\r\nAnzahl=" + count + "\r\n[Kampagne]\r\n";
  for (size_t i = 0; i < names.size(); ++i) ini += "Szene" + std::to_string(i) + "=" + names[i] + "\r\n";
  return ini;
}

std::string RandomBytes(std::mt19937& random, size_t size) {
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

class BadPackageTest : public testing::Test {
 protected:
  void SetUp() override {
    win::SetMessageSink([this](const win::Message& m) { messages.push_back(win::Narrow(m.text)); });
    test::MakeFolder(game / "Szenes");
    WriteBytes(game / "text.cod", test::EncodeTextTable(test::SampleTextTable()));
  }
  void TearDown() override { win::SetMessageSink(nullptr); }

  void WritePackage(const std::string& ini) {
    WriteBytes(package / "Kartwerk.ini", ini);
    WriteBytes(package / "Kampagnensample.szs", std::string(64, 'S'));
  }
  LoadedPackage Load() const { return LoadPackage(win::Widen(game.Path()), win::Widen(package.Path())); }

  InstallPlan PlanFor(const LoadedPackage& loaded) const {
    InstallPlan plan;
    plan.gameFolder = win::Widen(game.Path());
    plan.packageFolder = win::Widen(package.Path());
    plan.scenesFolder = loaded.scenesFolder;
    plan.campaignName = loaded.description.campaignName;
    plan.sceneNames = loaded.description.sceneNames;
    return plan;
  }

  test::TempFolder game{"game"};
  test::TempFolder package{"pkg"};
  std::vector<std::string> messages;
};

// Whatever the description file holds, reading it gives values in range and
// loading the package ends in one of its states.
TEST_F(BadPackageTest, GarbageDescriptionFilesGiveValuesInRange) {
  std::mt19937 random(1602);
  std::vector<std::string> files = {"",
                                    "\xFF\xFE",
                                    "\xEF\xBB\xBF",
                                    std::string(5000, '\0'),
                                    std::string(3000, '['),
                                    std::string(3000, '='),
                                    "[Szenes]\r\nAnzahl"};
  for (size_t size : {1, 17, 300, 4096, 70000}) files.push_back(RandomBytes(random, size));
  // Byte soup with the characters that matter to an ini file.
  const std::string alphabet = std::string("[]=;\r\n\"' SzenAhlKmpgr0123456789\x00\xFF", 34);
  for (int i = 0; i < 20; ++i) {
    std::string soup(2000, ' ');
    for (char& c : soup) c = alphabet[random() % alphabet.size()];
    files.push_back(soup);
  }
  for (size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE("file " + std::to_string(i) + ", " + std::to_string(files[i].size()) + " bytes");
    WritePackage(files[i]);
    const PackageDescription description = ReadPackageDescription(win::Widen(package / "Kartwerk.ini"));
    for (const std::string* value : {&description.campaignName, &description.authorName})
      EXPECT_LE(value->size(), 1023u);
    for (int n = 0; n < kMaxScenes; ++n) {
      EXPECT_LE(description.sceneNames[n].size(), 1023u);
      if (n >= SceneRows(description.sceneCount)) {
        EXPECT_EQ(description.sceneNames[n], "");
      }
    }
    const LoadedPackage loaded = Load();
    EXPECT_TRUE(loaded.state == PackageState::Ready || loaded.state == PackageState::PackageDamaged);
    EXPECT_LE(loaded.rowsShown, 5);
    EXPECT_GE(loaded.rowsShown, 0);
  }
}

// Garbage lines before the sections do not hide them.
TEST_F(BadPackageTest, SectionsAfterGarbageLinesAreStillRead) {
  std::mt19937 random(34001);
  std::string garbage = RandomBytes(random, 3000);
  for (char& c : garbage)
    if (c == '\0' || c == '[') c = 'x';  // a zero or a bracket would make it something else than garbage
  WritePackage("\r\n" + garbage + "\r\n" + Ini("Nordmeer", "2", {"Eins", "Zwei"}) + garbage);
  const PackageDescription description = ReadPackageDescription(win::Widen(package / "Kartwerk.ini"));
  EXPECT_EQ(description.campaignName, "Nordmeer");
  EXPECT_EQ(description.sceneCount, 2);
  EXPECT_EQ(description.sceneNames[0], "Eins");
  EXPECT_EQ(description.sceneNames[1], "Zwei");
}

// Huge, negative and malformed counts: at most five rows, five files tried.
TEST_F(BadPackageTest, SceneCountsOutOfRange) {
  const struct {
    const char* count;
    std::int32_t value;
    int rows;
  } cases[] = {
      {"2147483647", 2147483647, 5},
      {"2147483648", 0, 0},
      {"-2147483648", -2147483647 - 1, 0},
      {"-2147483649", 0, 0},
      {"99999999999999999999", 0, 0},
      {"0xFFFFFFFF", -1, 0},
      {"$7FFFFFFF", 2147483647, 5},
      {"0x100000000", 0, 0},
      {"1e9", 0, 0},
      {"5.0", 0, 0},
      {"0x7fffffff", 2147483647, 5},
      {"6", 6, 5},
      {"  +5  ", 5, 5},
      {"--5", 0, 0},
      {"$", 0, 0},
  };
  for (int n = 0; n < 5; ++n) WriteBytes(package / ("Nord" + std::to_string(n) + ".szs"), "scene");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    WritePackage(Ini("Nord", c.count, {"A", "B", "C", "D", "E", "F", "G"}));
    const LoadedPackage loaded = Load();
    EXPECT_EQ(loaded.description.sceneCount, c.value);
    EXPECT_EQ(loaded.rowsShown, c.rows);
    EXPECT_EQ(loaded.state, PackageState::Ready);
    for (int n = 0; n < 5; ++n) EXPECT_EQ(loaded.description.sceneNames[n].empty(), n >= c.rows) << n;
  }
}

// Every byte in the middle of a campaign name: the characters a file name
// cannot hold make the package damaged before any path is built from it; any
// other name is looked for under its own name.
TEST_F(BadPackageTest, EveryCharacterInTheCampaignName) {
  const std::string forbidden = "\\/:*?\"<>|";
  for (int code = 1; code < 256; ++code) {
    const std::string name = std::string("Nord") + static_cast<char>(code) + "meer";
    SCOPED_TRACE("character " + std::to_string(code));
    const bool unsafe = code < 32 || forbidden.find(static_cast<char>(code)) != std::string::npos;
    // A line break or a zero would end the value in the ini file itself.
    if (code == '\r' || code == '\n') continue;
    WritePackage(Ini(name, "1", {"Eins"}));
    if (!unsafe) WriteBytes(package / (name + "0.szs"), "scene");

    const LoadedPackage loaded = Load();
    EXPECT_EQ(loaded.description.campaignName, name);
    EXPECT_EQ(loaded.campaignNameSafe, !unsafe);
    EXPECT_EQ(loaded.state, unsafe ? PackageState::PackageDamaged : PackageState::Ready);
    EXPECT_FALSE(CampaignAlreadyInstalled(loaded));
    if (!unsafe) DeleteFileW(win::Widen(package / (name + "0.szs")).c_str());
  }
  // Nothing was made outside the package.
  EXPECT_EQ(test::SnapshotTree(game.Path()).size(), 1u);
}

// Names whose scene files would be device names (COM1.szs, LPT2.szs, NUL.x0.szs)
// are refused: the program must never open a serial port for a scene.
TEST_F(BadPackageTest, NamesThatMakeDeviceNamesAreDamaged) {
  for (const std::string name : {"COM", "lpt", "Com", "NUL.Kampagne", "con.x", "AUX.", "PRN . Teil", "COM1.Insel"}) {
    SCOPED_TRACE(name);
    WritePackage(Ini(name, "2", {"Eins", "Zwei"}));
    const LoadedPackage loaded = Load();
    EXPECT_FALSE(loaded.campaignNameSafe);
    EXPECT_EQ(loaded.state, PackageState::PackageDamaged);
    EXPECT_FALSE(CampaignAlreadyInstalled(loaded));
  }
  for (const std::string name : {"Kommando", "CONTRA", "NULL", "COMA", "LPTX", "Auxilia", "x.COM"}) {
    SCOPED_TRACE(name);
    WritePackage(Ini(name, "1", {"Eins"}));
    WriteBytes(package / (name + "0.szs"), "scene");
    EXPECT_EQ(Load().state, PackageState::Ready);
    DeleteFileW(win::Widen(package / (name + "0.szs")).c_str());
  }
}

// A scene name holding a marker of the game's table, in the letter case the
// registration compares, would be taken for that marker: the package is
// damaged, in any row. The same letters in another case are a plain name.
TEST_F(BadPackageTest, SceneNamesHoldingTheTablesMarkers) {
  const struct {
    const char* name;
    bool damaged;
  } cases[] = {
      {"[FIGKIND]", true},    {"Die [KAMPAGNE] Flotte", true}, {"x[FIGKIND]", true}, {"[KAMPAGNE]x", true},
      {"[Figkind]", false},   {"[kampagne]", false},           {"[FIGKIND", false},  {"KAMPAGNE]", false},
      {"[ FIGKIND ]", false},
  };
  WriteBytes(package / "Nordmeer0.szs", "scene");
  WriteBytes(package / "Nordmeer1.szs", "scene");
  for (const auto& c : cases) {
    for (int row : {0, 1}) {
      SCOPED_TRACE(std::string(c.name) + " in row " + std::to_string(row));
      std::vector<std::string> names = {"Eins", "Zwei"};
      names[row] = c.name;
      WritePackage(Ini("Nordmeer", "2", names));
      const LoadedPackage loaded = Load();
      EXPECT_EQ(loaded.description.sceneNames[row], c.name);
      EXPECT_EQ(loaded.rowsShown, 2);
      EXPECT_EQ(loaded.state, c.damaged ? PackageState::PackageDamaged : PackageState::Ready);
    }
  }
}

// A description file above 64 KiB is damaged and none of it is read; one of
// exactly 64 KiB is read as usual.
TEST_F(BadPackageTest, DescriptionFilesAbove64KiBAreDamaged) {
  const std::string ini = Ini("Nordmeer", "1", {"Eins"});
  WriteBytes(package / "Nordmeer0.szs", "scene");
  const struct {
    size_t size;
    bool damaged;
  } cases[] = {{65535, false}, {65536, false}, {65537, true}, {1 << 20, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    WritePackage(ini + std::string(c.size - ini.size(), ' '));
    const LoadedPackage loaded = Load();
    EXPECT_EQ(loaded.state, c.damaged ? PackageState::PackageDamaged : PackageState::Ready);
    EXPECT_EQ(loaded.description.fileTooLarge, c.damaged);
    EXPECT_EQ(loaded.description.campaignName, c.damaged ? "" : "Nordmeer");
    EXPECT_EQ(loaded.rowsShown, c.damaged ? 0 : 1);
  }
}

// A description file of a gigabyte (sparse: it takes no room on the drive)
// costs the program no memory: it is refused without being read.
TEST_F(BadPackageTest, AHugeDescriptionFileIsNotReadIntoMemory) {
  WritePackage(Ini("Nordmeer", "1", {"Eins"}));
  {
    fs::FileHandle file(CreateFileW(win::Widen(package / "Kartwerk.ini").c_str(), GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file.Valid());
    LARGE_INTEGER size{};
    size.QuadPart = 1LL << 30;
    ASSERT_TRUE(SetFilePointerEx(file.Get(), size, nullptr, FILE_BEGIN));
    ASSERT_TRUE(SetEndOfFile(file.Get()));
  }
  auto peakMemory = [] {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    EXPECT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters));
    return counters.PeakWorkingSetSize;
  };
  const SIZE_T before = peakMemory();
  const LoadedPackage loaded = Load();
  EXPECT_EQ(loaded.state, PackageState::PackageDamaged);
  EXPECT_TRUE(loaded.description.fileTooLarge);
  EXPECT_LT(peakMemory() - before, SIZE_T{64} << 20) << "the file was read into memory";
}

// A 1,500-character campaign name is read as its first 1023 characters; no
// scene file of that name can exist, so the package is damaged.
TEST_F(BadPackageTest, VeryLongCampaignNameIsDamaged) {
  WritePackage(Ini(std::string(1500, 'N'), "1", {"Eins"}));
  const LoadedPackage loaded = Load();
  EXPECT_EQ(loaded.description.campaignName, std::string(1023, 'N'));
  EXPECT_EQ(loaded.state, PackageState::PackageDamaged);
  EXPECT_FALSE(CampaignAlreadyInstalled(loaded));
}

// 1,500-character scene names are cut to 1023 and install as five lines of
// that length.
TEST_F(BadPackageTest, VeryLongSceneNamesInstall) {
  const std::vector<std::string> names = {std::string(1500, 'a'), std::string(1500, 'b')};
  WritePackage(Ini("Nordmeer", "2", names));
  WriteBytes(package / "Nordmeer0.szs", test::MakeScene("Eins"));
  WriteBytes(package / "Nordmeer1.szs", test::MakeScene("Zwei"));
  const LoadedPackage loaded = Load();
  ASSERT_EQ(loaded.state, PackageState::Ready);
  test::SilentInstallView view;
  ASSERT_EQ(RunInstallation(PlanFor(loaded), view), InstallOutcome::Installed);

  const std::vector<std::string> before = SplitLines(test::SampleTextTable());
  std::string table = TranscodeTable(test::ReadBytes(game / "text.cod"));
  table.erase(table.find_last_not_of('\xE6') + 1);  // the filler
  const std::vector<std::string> after = SplitLines(table);
  ASSERT_EQ(after.size(), before.size() + 5);
  const auto at = std::find(before.begin(), before.end(), "[FIGKIND]") - before.begin() - 2;
  const std::vector<std::string> block(after.begin() + at, after.begin() + at + 5);
  EXPECT_EQ(block, (std::vector<std::string>{std::string(1023, 'a'), std::string(1023, 'b'), "", "", ""}));
}

// Scenes cut short anywhere: the briefing is what the file holds of its
// region, and installing puts the header in front of exactly the bytes there.
TEST_F(BadPackageTest, TruncatedAndEmptyScenes) {
  const std::string full = test::MakeScene(std::string(3000, 'B'), 4000);  // no zero inside the region
  for (size_t size : {0, 1, 23, 24, 1263, 1264, 1265, 2000, 3340, 3341, 3342, 4000}) {
    SCOPED_TRACE(size);
    const std::string scene = full.substr(0, size);
    WriteBytes(package / "Nordmeer0.szs", scene);
    const std::string expected = size > kBriefingOffset ? scene.substr(kBriefingOffset, kBriefingLength) : "";
    EXPECT_EQ(ReadBriefingText(win::Widen(package / "Nordmeer0.szs")), expected);
  }

  for (size_t size : {0, 1, 1263}) {
    SCOPED_TRACE("install of a " + std::to_string(size) + "-byte scene");
    test::RemoveTree(game / "Szenes");
    test::MakeFolder(game / "Szenes");
    WriteBytes(game / "text.cod", test::EncodeTextTable(test::SampleTextTable()));
    WritePackage(Ini("Nordmeer", "1", {"Eins"}));
    WriteBytes(package / "Nordmeer0.szs", full.substr(0, size));
    const LoadedPackage loaded = Load();
    ASSERT_EQ(loaded.state, PackageState::Ready);
    test::SilentInstallView view;
    ASSERT_EQ(RunInstallation(PlanFor(loaded), view), InstallOutcome::Installed);
    std::string header(64, 'S');
    header[kCampaignIndexOffset] = 2;  // two campaigns listed before
    EXPECT_EQ(test::ReadBytes(game / "Szenes\\Nordmeer0.szs"), header.substr(0, 24) + full.substr(0, size));
  }
}

// A sample cut below the header's 24 bytes after the package was checked:
// the scene copy fails and the game is put back.
TEST_F(BadPackageTest, SampleCutShortBeforeTheInstallation) {
  WritePackage(Ini("Nordmeer", "1", {"Eins"}));
  WriteBytes(package / "Nordmeer0.szs", test::MakeScene("Eins"));
  const LoadedPackage loaded = Load();
  ASSERT_EQ(loaded.state, PackageState::Ready);
  WriteBytes(package / "Kampagnensample.szs", std::string(10, 'S'));
  const auto gameBefore = test::SnapshotTree(game.Path());
  const auto packageBefore = test::SnapshotTree(package.Path());

  test::SilentInstallView view;
  EXPECT_EQ(RunInstallation(PlanFor(loaded), view), InstallOutcome::SceneCopyFailed);
  EXPECT_EQ(test::DescribeDifference(gameBefore, test::SnapshotTree(game.Path())), "");
  EXPECT_EQ(test::DescribeDifference(packageBefore, test::SnapshotTree(package.Path())), "");
  EXPECT_TRUE(messages.empty()) << "the window that started the run reports its outcome";
}

}  // namespace
}  // namespace havenlicht
