/*
 * Checks which recorded paths a journal may carry to count as the work of a run in a given game
 * folder. Small helpers wrap one entry under test in an otherwise acceptable journal, and
 * IsJournalWithinBounds judges it against the folder and a resolver function that plays the
 * system's path resolution. With AsWritten as the resolver the text of a path decides; other
 * resolvers redirect, fail or normalise, to show that the resolved form is what counts. The last
 * tests take the path form check by itself and the size limit of the decoder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "install/core/JournalBounds.h"

namespace havenlicht {
namespace {

// The closing backslash matters: names are appended directly, and it tells this folder from a
// sibling. In C:\Spiele\Anno 1602x\text.cod an x stands where the backslash has to be, so that
// path does not begin with this one.
constexpr char kGame[] = "C:\\Spiele\\Anno 1602\\";
// The umlaut is held as its two UTF-8 bytes C3 BC, so a folder name beyond ASCII goes through the
// comparison as well. The folder lies outside kGame, which lets the table tell a package file in
// the wrong folder from one in the right one.
constexpr char kPackage[] = "C:\\Users\\Jan\\Downloads\\K\xC3\xBCste\\";

// A resolver that hands back its input and never fails. Slashes, doubled backslashes and dot
// segments stay as they are, so paths holding them reach the check unresolved.
std::optional<std::string> AsWritten(const std::string& path) { return path; }

// A journal of one entry (in a run's own, genuine journal beside it).
Journal With(JournalEntry entry) {
  Journal journal;
  journal.stage = JournalStage::Changing;
  journal.packageFolder = kPackage;
  // The first entry is acceptable by itself, so a refusal is due to the second. It belongs to no
  // campaign, which leaves the entry under test free to be a scene of any one campaign.
  journal.entries = {
      {JournalRole::Installed, std::string(kGame) + "text.cod", std::string(kGame) + "text.cod.havenlicht-alt"},
      std::move(entry)};
  return journal;
}

std::string Game(const std::string& name) { return kGame + name; }
std::string Package(const std::string& name) { return kPackage + name; }

// A row of the table below: the label is printed when the expectation fails, and the last field is
// the verdict expected for a journal holding the entry.
struct Case {
  const char* what;
  JournalEntry entry;
  bool within;
};

TEST(JournalBoundsTest, EachEntryIsJudgedByWhereItLiesAndWhatItIsCalled) {
  using R = JournalRole;
  // Some refused names fit the scene pattern, so that another rule has to catch them: COM1.szs
  // reads as scene 1 of a campaign COM and nul.x0.szs as scene 0 of nul.x, yet Windows takes both
  // for devices despite the extension. Letter case is ignored in a path, but a backup must carry
  // the suffix exactly, so .HAVENLICHT-ALT is refused. The first row repeats the path of With's
  // own entry, so a path listed twice is no ground for refusal.
  const std::vector<Case> cases = {
      // Every name a run gives its files, with their roles.
      {"table", {R::Installed, Game("text.cod"), ""}, true},
      {"table, backup", {R::Installed, Game("text.cod"), Game("text.cod.havenlicht-alt")}, true},
      {"working table", {R::Working, Game("text.txt"), Game("text.txt.havenlicht-alt")}, true},
      {"sample copy", {R::Working, Game("Kampagnensample.szs"), Game("Kampagnensample.szs.havenlicht-alt")}, true},
      {"table's backup being written", {R::Working, Game("text.cod.havenlicht-alt.hl-neu"), ""}, true},
      {"new table being written", {R::Working, Game("text.cod.havenlicht-neu"), ""}, true},
      {"scene", {R::Installed, Game("Szenes\\Nordmeer0.szs"), ""}, true},
      {"scene 4, backup",
       {R::Installed, Game("Szenes\\Nordmeer4.szs"), Game("Szenes\\Nordmeer4.szs.havenlicht-alt")},
       true},
      {"scene with umlaut", {R::Installed, Game("Szenes\\K\xC3\xBCste 2.szs"), ""}, true},
      {"package scene", {R::Package, Package("Nordmeer3.szs"), ""}, true},
      {"package sample", {R::Package, Package("Kampagnensample.szs"), ""}, true},
      {"package description", {R::Package, Package("Kartwerk.ini"), ""}, true},
      // Letter case, as the file system compares.
      {"Text.txt", {R::Working, Game("Text.txt"), ""}, true},
      {"TEXT.COD", {R::Installed, "c:\\spiele\\ANNO 1602\\TEXT.COD", ""}, true},
      {"szenes folder in lower case", {R::Installed, Game("szenes\\Nordmeer1.SZS"), ""}, true},
      {"long-path form", {R::Installed, "\\\\?\\" + Game("text.cod"), ""}, true},
      // Outside the game folder.
      {"another folder", {R::Installed, "C:\\Daten\\wichtig.txt", ""}, false},
      {"the Windows folder", {R::Installed, "C:\\windows\\win.ini", Game("text.cod.havenlicht-alt")}, false},
      {"a folder that starts like the game's", {R::Installed, "C:\\Spiele\\Anno 1602x\\text.cod", ""}, false},
      {"the game folder's parent", {R::Installed, "C:\\Spiele\\text.cod", ""}, false},
      {"deeper in the game folder", {R::Installed, Game("Daten\\text.cod"), ""}, false},
      {"a scene outside Szenes", {R::Installed, Game("Nordmeer0.szs"), ""}, false},
      {"a scene below Szenes", {R::Installed, Game("Szenes\\x\\Nordmeer0.szs"), ""}, false},
      {"another drive", {R::Installed, "D:\\Spiele\\Anno 1602\\text.cod", ""}, false},
      {"a share", {R::Installed, "\\\\server\\Spiele\\Anno 1602\\text.cod", ""}, false},
      // Names the run does not write, or in the wrong role.
      {"the game program", {R::Installed, Game("1602.exe"), ""}, false},
      {"the start's table copy", {R::Working, Game("textcod.bak"), ""}, false},
      {"the journal itself", {R::Working, Game("Havenlicht-Installation.journal"), ""}, false},
      {"a scene of scene number 5", {R::Installed, Game("Szenes\\Nordmeer5.szs"), ""}, false},
      {"a scene without a campaign name", {R::Installed, Game("Szenes\\0.szs"), ""}, false},
      {"a scene of any one campaign", {R::Installed, Game("Szenes\\Andere0.szs"), ""}, true},
      {"table as a working file", {R::Working, Game("text.cod"), ""}, false},
      {"working table as installed", {R::Installed, Game("text.txt"), ""}, false},
      {"temporary file with a backup",
       {R::Working, Game("text.cod.havenlicht-neu"), Game("text.cod.havenlicht-neu.havenlicht-alt")},
       false},
      {"backup under another name", {R::Installed, Game("text.cod"), Game("text.bak")}, false},
      {"backup outside", {R::Installed, Game("text.cod"), "C:\\Daten\\fremd.txt"}, false},
      {"backup with suffix in other case", {R::Installed, Game("text.cod"), Game("text.cod.HAVENLICHT-ALT")}, false},
      {"package: the program", {R::Package, Package("Havenlicht.exe"), ""}, false},
      {"package: another file", {R::Package, Package("Briefe.doc"), ""}, false},
      {"package: below its folder", {R::Package, Package("x\\Kartwerk.ini"), ""}, false},
      {"package: in the game folder", {R::Package, Game("Kartwerk.ini"), ""}, false},
      // Forms of paths that lead elsewhere, or that the program never writes.
      {"..", {R::Installed, Game("..\\..\\windows\\win.ini"), ""}, false},
      {".. back in", {R::Installed, Game("Szenes\\..\\text.cod"), ""}, false},
      {". segment", {R::Installed, Game(".\\text.cod"), ""}, false},
      {"alternate data stream", {R::Installed, Game("text.cod:versteckt"), ""}, false},
      {"stream type", {R::Installed, Game("text.cod::$DATA"), ""}, false},
      {"device name", {R::Installed, Game("Szenes\\COM1.szs"), ""}, false},
      {"device with extension", {R::Installed, Game("Szenes\\nul.x0.szs"), ""}, false},
      {"device path", {R::Installed, "\\\\.\\C:\\Spiele\\Anno 1602\\text.cod", ""}, false},
      {"NT path", {R::Installed, "\\??\\C:\\Spiele\\Anno 1602\\text.cod", ""}, false},
      {"GLOBALROOT", {R::Installed, "\\\\?\\GLOBALROOT\\Device\\HarddiskVolume1\\text.cod", ""}, false},
      {"volume name", {R::Installed, "\\\\?\\Volume{12345678-0000-0000-0000-000000000000}\\text.cod", ""}, false},
      {"relative", {R::Installed, "text.cod", ""}, false},
      {"drive-relative", {R::Installed, "C:text.cod", ""}, false},
      {"rooted without drive", {R::Installed, "\\Spiele\\Anno 1602\\text.cod", ""}, false},
      {"forward slashes, unresolved", {R::Installed, "C:/Spiele/Anno 1602/text.cod", ""}, false},
      {"mixed slash, unresolved", {R::Installed, Game("Szenes/Nordmeer0.szs"), ""}, false},
      {"doubled backslash, unresolved", {R::Installed, Game("Szenes\\\\Nordmeer0.szs"), ""}, false},
      {"trailing dot", {R::Installed, Game("text.cod."), ""}, false},
      {"trailing blank", {R::Installed, Game("text.cod "), ""}, false},
      {"wildcard", {R::Installed, Game("Szenes\\*0.szs"), ""}, false},
      {"control character", {R::Installed, Game("Szenes\\A\tB0.szs"), ""}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsJournalWithinBounds(With(c.entry), kGame, AsWritten), c.within) << c.what;
}

// Starts from a full journal that passes, then changes one part in a fresh copy each time, so the
// verdict can be traced to that change.
TEST(JournalBoundsTest, AGenuineJournalIsWithinAndOneEntryOutsideSpoilsIt) {
  Journal journal;
  journal.stage = JournalStage::InPlace;
  journal.packageFolder = kPackage;
  journal.entries = {
      {JournalRole::Working, Game("text.txt"), ""},
      {JournalRole::Installed, Game("text.cod"), Game("text.cod.havenlicht-alt")},
      {JournalRole::Working, Game("text.cod.havenlicht-alt.hl-neu"), ""},
      {JournalRole::Working, Game("text.cod.havenlicht-neu"), ""},
      {JournalRole::Working, Game("Kampagnensample.szs"), ""},
      {JournalRole::Installed, Game("Szenes\\Nordmeer0.szs"), ""},
      {JournalRole::Installed, Game("Szenes\\Nordmeer1.szs"), Game("Szenes\\Nordmeer1.szs.havenlicht-alt")},
      {JournalRole::Package, Package("Nordmeer0.szs"), ""},
      {JournalRole::Package, Package("Nordmeer4.szs"), ""},
      {JournalRole::Package, Package("Kampagnensample.szs"), ""},
      {JournalRole::Package, Package("Kartwerk.ini"), ""},
  };
  EXPECT_TRUE(IsJournalWithinBounds(journal, kGame, AsWritten));
  // The same files beside the journal in the game's VirtualStore counterpart.
  const std::string store = "C:\\Users\\Jan\\AppData\\Local\\VirtualStore\\Program Files (x86)\\Anno 1602\\";
  Journal stored = journal;
  for (auto& entry : stored.entries) {
    // Package files stay where they are: the store mirrors the game folder and not the package
    // folder.
    if (entry.role == JournalRole::Package) continue;
    // Cutting off the length of kGame leaves the part below the game folder, so kGame +
    // "Szenes\Nordmeer0.szs" becomes store + "Szenes\Nordmeer0.szs".
    entry.path = store + entry.path.substr(std::string(kGame).size());
    // An empty backup means that there was no earlier file and has to stay empty. Without the
    // test, substr would also throw out_of_range, as its start lies past the end of an empty
    // string.
    if (!entry.backup.empty()) entry.backup = store + entry.backup.substr(std::string(kGame).size());
  }
  // The folder handed in decides, and it is the one the journal was found in: each of the two
  // journals passes with its own folder and fails with the other's.
  EXPECT_TRUE(IsJournalWithinBounds(stored, store, AsWritten));
  EXPECT_FALSE(IsJournalWithinBounds(stored, kGame, AsWritten));
  EXPECT_FALSE(IsJournalWithinBounds(journal, store, AsWritten));

  // Scenes of two campaigns are no run's.
  Journal twoCampaigns = journal;
  // Entry 8 is the package's Nordmeer4.szs. Renamed, it disagrees with the Nordmeer scenes in
  // entries 5 to 7, although Andere4.szs would be a proper scene name in a journal of its own.
  twoCampaigns.entries[8].path = Package("Andere4.szs");
  EXPECT_FALSE(IsJournalWithinBounds(twoCampaigns, kGame, AsWritten));
  // The forms in turn: a path with a .. segment, one without the closing backslash, one without a
  // drive and a device path.
  for (const char* packageFolder :
       {"C:\\Users\\..\\Windows\\", "C:\\Users\\Jan", "Downloads\\", "\\\\.\\PhysicalDrive0\\"}) {
    Journal odd = journal;
    odd.packageFolder = packageFolder;
    EXPECT_FALSE(IsJournalWithinBounds(odd, kGame, AsWritten)) << packageFolder;
  }
  // The journal's folder must be a full folder path itself.
  for (const char* folder : {"C:\\Spiele\\Anno 1602", "Anno 1602\\", "C:\\Spiele\\..\\Anno 1602\\"})
    EXPECT_FALSE(IsJournalWithinBounds(journal, folder, AsWritten)) << folder;
}

// The comparison is made on the paths as the system resolves them: a path
// whose resolved form leads elsewhere is outside, whatever its text says, and
// one the system cannot resolve counts as outside.
TEST(JournalBoundsTest, TheResolvedPathDecides) {
  const Journal journal = With({JournalRole::Working, Game("text.txt"), ""});
  EXPECT_TRUE(IsJournalWithinBounds(journal, kGame, AsWritten));
  // Redirects just the working file. The game folder and text.cod resolve to themselves, so the
  // refusal comes from this one path, whose text still lies in the game folder.
  auto elsewhere = [](const std::string& path) -> std::optional<std::string> {
    if (path.find("text.txt") != std::string::npos) return std::string("C:\\Windows\\text.txt");
    return path;
  };
  EXPECT_FALSE(IsJournalWithinBounds(journal, kGame, elsewhere));
  // No value stands for a path that the system cannot resolve; falling back to the written text
  // would let this journal pass.
  auto unresolved = [](const std::string& path) -> std::optional<std::string> {
    if (path.find("text.txt") != std::string::npos) return std::nullopt;
    return path;
  };
  EXPECT_FALSE(IsJournalWithinBounds(journal, kGame, unresolved));
  // Separators as the system reads them: '/' is '\\', repeated ones count once
  // (a registry path with a backslash of its own at the end).
  auto systemLike = [](const std::string& path) -> std::optional<std::string> {
    std::string full;
    for (char c : path) {
      if (c == '/') c = '\\';
      // The size condition spares a pair of backslashes at the very start, which opens a share or
      // a long path. In C:\Spiele\Anno 1602\\text.txt the text so far is far longer than two
      // characters, so the second backslash is dropped.
      if (c == '\\' && full.size() > 2 && full.back() == '\\') continue;
      full += c;
    }
    return full;
  };
  // The table above expects such spellings to be refused when left unresolved. Here the first
  // becomes C:\Spiele\Anno 1602\text.txt before it is compared, and passes.
  for (const char* variant :
       {"C:/Spiele/Anno 1602/text.txt", "C:\\Spiele\\Anno 1602\\\\text.txt", "C:\\Spiele/Anno 1602\\text.txt"})
    EXPECT_TRUE(IsJournalWithinBounds(With({JournalRole::Working, variant, ""}), kGame, systemLike)) << variant;
  // This resolver turns the slashes but keeps the dots, so the path judged is
  // C:\Spiele\..\text.txt.
  EXPECT_FALSE(IsJournalWithinBounds(With({JournalRole::Working, "C:/Spiele/../text.txt", ""}), kGame, systemLike));
  // The long-path form resolved to its plain form.
  auto plain = [](const std::string& path) -> std::optional<std::string> {
    return path.rfind("\\\\?\\", 0) == 0 ? path.substr(4) : path;
  };
  EXPECT_TRUE(IsJournalWithinBounds(With({JournalRole::Working, "\\\\?\\" + Game("text.txt"), ""}), kGame, plain));
}

TEST(JournalBoundsTest, PlainFullPaths) {
  const std::vector<std::pair<const char*, bool>> cases = {
      {"C:\\", true},
      {"C:\\a\\", true},
      {"\\\\server\\share\\a", true},
      {"\\\\?\\C:\\a", true},
      {"\\\\?\\UNC\\server\\share\\a", true},
      {"\\\\?\\unc\\server\\share\\a", true},
      {"\\\\?\\UNC\\", false},
      {"\\\\?\\C:\\a\\..\\b", false},
      {"\\\\?\\C:\\a/b", false},
      {"C:\\a/b\\\\c\\", true},
      {"\\\\?\\C:\\a\\\\b", false},
      {"C:\\a\\LPT1.txt", false},
      {"C:\\a\\COM\xC2\xB9", false},
      {"C:\\a\\CONOUT$", false},
      {"C:\\a\\COM10", true},
      {"C:\\a\\CONSOLE", true},
      {"", false},
      {"C:", false},
  };
  for (const auto& [path, plain] : cases) EXPECT_EQ(IsPlainFullPath(path), plain) << path;
}

TEST(JournalBoundsTest, ALargerFileThanAnyJournalIsDamaged) {
  std::string bytes = EncodeJournal(With({JournalRole::Working, Game("text.txt"), ""}));
  // Shows that the record is readable before it grows, so the later result is not owed to a bad
  // start.
  ASSERT_EQ(DecodeJournal(bytes).reading, JournalReading::Read);
  // Grows the bytes to just one over the limit.
  bytes.resize(kLargestJournalSize + 1, 'x');
  EXPECT_EQ(DecodeJournal(bytes).reading, JournalReading::Damaged);
}

}  // namespace
}  // namespace havenlicht
