/*
 * Checks what LoadPackage makes of a game folder and a package folder, and what
 * CampaignAlreadyInstalled then says about the result. A table of package layouts runs through one
 * parameterized test, which writes the description, the sample and the scene files, loads the
 * package and compares state, rows, briefing buttons and progress range. The separate edge tests
 * cover a missing game, missing package files, forbidden campaign names, a short sample and the
 * installed check. A package without its description or sample is missing, while one whose
 * contents do not fit is damaged.
 */
#include <gtest/gtest.h>

#include <vector>

#include "package/PackageLoading.h"
#include "support/Files.h"
#include "win/Text.h"

namespace havenlicht {
namespace {

using test::MakeFolder;
using test::WriteBytes;

// Well above the 24 bytes the header needs, so the sample is not what damages a package in the
// layouts below.
const std::string kSample(64, 'S');

// One package layout and what loading it must give.
struct PackageCase {
  // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
  // and underscores.
  const char* name;
  std::string ini;
  std::vector<std::string> files;    // present in the package besides the ini and the sample
  std::vector<std::string> folders;  // folders named like files
  PackageState state;
  int rowsShown;
  // True for a shown row whose scene name is not blank; a damaged package has all five off,
  // whatever its rows.
  std::array<bool, 5> buttons;
  // For a ready package with scenes this is 2000 plus 1000 for each row shown, so 3 rows give
  // 5000. With no rows, or with a damaged package, it is 7000.
  int progressMax;
};

// The count is written apart from the number of names, so that a case can let the two disagree, as
// with seven scenes announced and five named.
std::string Ini(const std::string& campaign, int count, const std::vector<std::string>& names) {
  std::string ini = "[Kampagnenname]\r\nName=" + campaign +
                    "\r\n[Verfasser]\r\nName=Jansen\r\n[Szenes]\r\nAnzahl=" + std::to_string(count) +
                    "\r\n[Kampagne]\r\n";
  for (size_t i = 0; i < names.size(); ++i) ini += "Szene" + std::to_string(i) + "=" + names[i] + "\r\n";
  return ini;
}

const std::vector<std::string> kFive = {"A", "B", "C", "D", "E"};
const std::vector<std::string> kAllFiles = {"Nord0.szs", "Nord1.szs", "Nord2.szs", "Nord3.szs", "Nord4.szs"};

class PackageLoadingTest : public testing::TestWithParam<PackageCase> {
 protected:
  test::TempFolder game{"game"};
  test::TempFolder package{"pkg"};
};

TEST_P(PackageLoadingTest, ChecksThePackage) {
  const PackageCase& c = GetParam();
  WriteBytes(package / "Kartwerk.ini", c.ini);
  WriteBytes(package / "Kampagnensample.szs", kSample);
  for (const auto& f : c.files) WriteBytes(package / f, "scene");
  for (const auto& f : c.folders) MakeFolder(package / f);

  LoadedPackage loaded = LoadPackage(win::Widen(game.Path()), win::Widen(package.Path()));

  EXPECT_EQ(loaded.state, c.state);
  EXPECT_EQ(loaded.rowsShown, c.rowsShown);
  EXPECT_EQ(loaded.briefingButtons, c.buttons);
  EXPECT_EQ(loaded.progressMax, c.progressMax);
  // Expected for damaged packages as well, and although no Szenes folder is made here: the path is
  // put together without the folder having to exist.
  EXPECT_EQ(win::Narrow(loaded.scenesFolder), game.Path() + "Szenes\\");
  EXPECT_EQ(win::Narrow(loaded.packageFolder), package.Path());
}

// Scene files are named by campaign and row, so "Nord" needs Nord0.szs and up, an empty name needs
// 0.szs, and ".." gives the harmless-looking but valid ..0.szs. One missing file among the counted
// rows, or a folder in its place, damages the package and turns all buttons off. A blank scene
// name only costs its own row the button. Buttons left out of a list are false.
INSTANTIATE_TEST_SUITE_P(
    Layouts, PackageLoadingTest,
    testing::Values(
        PackageCase{"NoScenes", Ini("Nord", 0, kFive), {}, {}, PackageState::Ready, 0, {}, 7000},
        PackageCase{"SevenCountsAsFive",
                    Ini("Nord", 7, kFive),
                    kAllFiles,
                    {},
                    PackageState::Ready,
                    5,
                    {true, true, true, true, true},
                    7000},
        PackageCase{"FileBeyondCountNotTested",
                    Ini("Nord", 3, kFive),
                    {"Nord0.szs", "Nord1.szs", "Nord2.szs"},
                    {},
                    PackageState::Ready,
                    3,
                    {true, true, true},
                    5000},
        PackageCase{"FirstFileMissing",
                    Ini("Nord", 5, kFive),
                    {"Nord1.szs", "Nord2.szs", "Nord3.szs", "Nord4.szs"},
                    {},
                    PackageState::PackageDamaged,
                    5,
                    {},
                    7000},
        PackageCase{"OnlyLastFileMissing",
                    Ini("Nord", 5, kFive),
                    {"Nord0.szs", "Nord1.szs", "Nord2.szs", "Nord3.szs"},
                    {},
                    PackageState::PackageDamaged,
                    5,
                    {},
                    7000},
        PackageCase{"BlankMiddleName",
                    Ini("Nord", 3, {"A", " \t ", "C"}),
                    {"Nord0.szs", "Nord1.szs", "Nord2.szs"},
                    {},
                    PackageState::Ready,
                    3,
                    {true, false, true},
                    5000},
        PackageCase{"EmptyCampaignName",
                    Ini("", 2, {"A", "B"}),
                    {"0.szs", "1.szs"},
                    {},
                    PackageState::Ready,
                    2,
                    {true, true},
                    4000},
        PackageCase{"FolderIsNoFile",
                    Ini("Nord", 2, {"A", "B"}),
                    {"Nord0.szs"},
                    {"Nord1.szs"},
                    PackageState::PackageDamaged,
                    2,
                    {},
                    7000},
        PackageCase{
            "DotsAreAnOrdinaryName", Ini("..", 1, {"A"}), {"..0.szs"}, {}, PackageState::Ready, 1, {true}, 3000}),
    [](const testing::TestParamInfo<PackageCase>& info) { return info.param.name; });

// An empty game path ends the loading before the package folder is even stored, and the installed
// check must cope with such a result.
TEST(PackageLoadingEdges, WithoutTheGameNothingIsLookedAt) {
  test::TempFolder package{"pkg"};
  LoadedPackage loaded = LoadPackage(win::Widen(""), win::Widen(package.Path()));
  EXPECT_EQ(loaded.state, PackageState::GameMissing);
  EXPECT_TRUE(loaded.packageFolder.empty());
  EXPECT_FALSE(CampaignAlreadyInstalled(loaded));
}

TEST(PackageLoadingEdges, MissingDescriptionOrSampleOrAFolderInTheirPlace) {
  test::TempFolder game{"game"};
  for (int variant = 0; variant < 3; ++variant) {
    // Variant 0 has only the sample, variant 1 a folder in the sample's place, variant 2 only the
    // description. A new folder each time keeps one variant's files out of the next.
    test::TempFolder package{"pkg"};
    if (variant != 0) WriteBytes(package / "Kartwerk.ini", Ini("Nord", 0, {}));
    if (variant == 1) MakeFolder(package / "Kampagnensample.szs");
    if (variant == 0) WriteBytes(package / "Kampagnensample.szs", kSample);
    LoadedPackage loaded = LoadPackage(win::Widen(game.Path()), win::Widen(package.Path()));
    EXPECT_EQ(loaded.state, PackageState::PackageMissing) << variant;
    EXPECT_EQ(loaded.rowsShown, 0);
    EXPECT_TRUE(loaded.scenesFolder.empty());
  }
}

TEST(PackageLoadingEdges, UnsafeCampaignNamesAreDamagedAndNoPathIsTried) {
  test::TempFolder game{"game"};
  test::MakeFolder(game / "Szenes");
  // The last name is split into two literals because the compiler would read \x01b as the single
  // character 0x1B.
  const std::vector<std::string> unsafe = {"..\\Szenes\\x",
                                           "a/b",
                                           "C:x",
                                           "a*b",
                                           "a?b",
                                           "a\"b",
                                           "a<b",
                                           "a>b",
                                           "a|b",
                                           "a\x01"
                                           "b"};
  for (const std::string& name : unsafe) {
    test::TempFolder package{"pkg"};
    WriteBytes(package / "Kartwerk.ini", Ini(name, 1, {"A"}));
    WriteBytes(package / "Kampagnensample.szs", kSample);
    LoadedPackage loaded = LoadPackage(win::Widen(game.Path()), win::Widen(package.Path()));
    EXPECT_EQ(loaded.state, PackageState::PackageDamaged) << name;
    // No scene file is written here, so the damaged state alone could also come from that; this
    // flag shows that the name itself was refused.
    EXPECT_FALSE(loaded.campaignNameSafe) << name;
    EXPECT_EQ(loaded.rowsShown, 1);
    EXPECT_FALSE(CampaignAlreadyInstalled(loaded)) << name;
  }
}

// 23 bytes is one short of the header. The scene file is present, so only the sample can be the
// cause.
TEST(PackageLoadingEdges, ASampleTooShortForTheHeaderIsDamaged) {
  test::TempFolder game{"game"};
  test::TempFolder package{"pkg"};
  WriteBytes(package / "Kartwerk.ini", Ini("Nord", 1, {"A"}));
  WriteBytes(package / "Kampagnensample.szs", std::string(23, 'S'));
  WriteBytes(package / "Nord0.szs", "scene");
  EXPECT_EQ(LoadPackage(win::Widen(game.Path()), win::Widen(package.Path())).state, PackageState::PackageDamaged);
}

// The game's files are written after loading, so the answer must come from the disk at the time of
// the call and not from the loaded data. Scene 1 alone does not count as installed; scene 0 does,
// in any letter case.
TEST(PackageLoadingEdges, InstalledCheckLooksOnlyAtSceneZeroInTheGame) {
  test::TempFolder game{"game"};
  test::TempFolder package{"pkg"};
  test::MakeFolder(game / "Szenes");
  WriteBytes(package / "Kartwerk.ini", Ini("Nord", 2, {"A", "B"}));
  WriteBytes(package / "Kampagnensample.szs", kSample);
  WriteBytes(package / "Nord0.szs", "s");
  WriteBytes(package / "Nord1.szs", "s");
  LoadedPackage loaded = LoadPackage(win::Widen(game.Path()), win::Widen(package.Path()));
  ASSERT_EQ(loaded.state, PackageState::Ready);
  WriteBytes(game / "Szenes\\Nord1.szs", "installed");
  EXPECT_FALSE(CampaignAlreadyInstalled(loaded));
  WriteBytes(game / "Szenes\\nord0.SZS", "installed");
  EXPECT_TRUE(CampaignAlreadyInstalled(loaded));
}

}  // namespace
}  // namespace havenlicht
