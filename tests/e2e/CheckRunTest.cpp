// The check run as a campaign's author uses it, with the real program under
// Wine: every pitfall that ships a broken campaign found in a package, run
// quietly with the standard output read from a pipe as a build script reads
// it; the box's verdict line; and every switch of the command line with
// what it shows and its exit code. No check run changes a byte of the game
// or the package.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/LogPrivacy.h"
#include "e2e/E2eCommon.h"
#include "e2e/LogLines.h"
#include "support/GameFixture.h"
#include "win/PlayerFolders.h"

namespace havenlicht::test {
namespace {

// Kartwerk.ini of the content with one piece of text replaced.
std::string IniWith(const PackageContent& content, const std::string& from, const std::string& to) {
  // Replaces the first match only. A text that is not found throws, since the case would otherwise
  // run with an unaltered description and prove nothing.
  std::string ini = KartwerkIni(content);
  const std::size_t at = ini.find(from);
  if (at == std::string::npos) throw std::runtime_error("no \"" + from + "\" in Kartwerk.ini");
  return ini.replace(at, from.size(), to);
}

// The lines of a text ended by CR LF each; a line break without CR, or a
// last line without its break, fails the test.
std::vector<std::string> CrLfLines(const std::string& text) {
  // Each turn cuts one line and steps over its two break characters: "a\r\nb\r\n" gives "a" and
  // "b", with the second search starting at 3. Empty text gives no lines. A tail without its break
  // is reported and left out of the result.
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) {
      ADD_FAILURE() << "a last line without CR LF: " << text.substr(at);
      break;
    }
    lines.push_back(text.substr(at, end - at));
    EXPECT_EQ(lines.back().find('\n'), std::string::npos) << "a line break without CR: " << lines.back();
    at = end + 2;
  }
  return lines;
}

// Searching backwards from position 0 can match only at the start, so the rest of the text is not
// scanned. An empty lead matches any text.
bool StartsWith(const std::string& text, const std::string& lead) { return text.rfind(lead, 0) == 0; }

// A game (when there is one) and a package, with their trees before the run.
struct CheckWorld {
  // The entry is made from the game's path, so the game comes first. Without a game the entry is
  // removed, so that one left on the machine cannot lead the program to a game the case says is
  // absent.
  explicit CheckWorld(bool withGame, const PackageContent& content = {}) {
    if (withGame) {
      game.emplace();
      registration.emplace(Unslashed(game->Path()));
    } else {
      AppPathsEntry::Remove();
    }
    package.emplace(content);
  }
  // Call this after the case has prepared its files and before the program starts; otherwise the
  // preparation itself would count as a change, or a change by the program would be missed.
  void TakeSnapshots() {
    if (game) gameBefore = SnapshotTree(game->Path());
    packageBefore = SnapshotTree(package->Path());
  }
  // Nothing changed but the log.
  void ExpectUnchanged() const {
    if (game) {
      EXPECT_EQ(DescribeDifference(gameBefore, SnapshotTree(game->Path())), "");
    }
    EXPECT_EQ(DescribeDifference(packageBefore, SnapshotTree(package->Path())), "");
  }

  // Game and registration are either both set or both empty; the package is set in every world. A
  // prepare function that writes into the game therefore needs a case with a game.
  std::optional<GameInstallation> game;
  std::optional<AppPathsEntry> registration;
  std::optional<CampaignPackage> package;
  TreeSnapshot gameBefore, packageBefore;
};

// One pitfall: the package (and game) that shows it, the finding, the verdict.
struct Pitfall {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  // May be empty, for a case that needs the package just as it was made.
  std::function<void(CheckWorld& world)> prepare;
  std::vector<std::string> finding;  // pieces of one line of the output; empty: no finding at all
  const char* result;                // the start of the last line
  DWORD exitCode;
  // The last two fields have defaults, so a row names them only when it runs without the game or
  // with other content.
  bool withGame = true;
  PackageContent content = {};
};

// A package that already has the most scenes allowed, so that raising the count to 7 gives the
// warning about the count and no second one about scene files left unnamed.
PackageContent FiveScenes() {
  PackageContent content;
  content.sceneNames = {"Eins", "Zwei", "Drei", "Vier", "F\xFCnf"};
  content.briefings = {"a", "b", "c", "d", "e"};
  return content;
}

// Builds the text anew from the content, not from the file on disk: a second call would undo the
// first, and the content given must be the one the package was made from.
void WriteIni(CheckWorld& world, const std::string& from, const std::string& to, const PackageContent& content = {}) {
  WriteBytes(*world.package / "Kartwerk.ini", IniWith(content, from, to));
}

constexpr char kInstalls[] = "check result: the package would install, as campaign number 2";
// Compared as the start of the line, yet it fixes the count: "with 2 warnings" and "with 10
// warnings" do not begin with it. Each case that uses it must therefore cause exactly one warning.
constexpr char kWithWarnings[] = "check result: the package would install, as campaign number 2, with 1 warning";
constexpr char kFails[] = "check result: the installation would fail or install nothing: ";
constexpr char kRefused[] = "check result: the package would be refused: ";

const Pitfall kPitfalls[] = {
    {"Sound", nullptr, {}, "check result: the package would install, as campaign number 2 (exit code 0)", 0},
    {"NoSceneCount",
     [](CheckWorld& w) { WriteIni(w, "Anzahl=3", "; Anzahl=3"); },
     {"error: no scene to install: [Szenes] Anzahl is missing, so the campaign has no scene"},
     kFails,
     2},
    {"SceneCountZero",
     [](CheckWorld& w) { WriteIni(w, "Anzahl=3", "Anzahl=0"); },
     {"error: no scene to install: [Szenes] Anzahl, line 8, is 0"},
     kFails,
     2},
    {"SceneCountNoNumber",
     [](CheckWorld& w) { WriteIni(w, "Anzahl=3", "Anzahl=drei"); },
     {"error: no scene to install: [Szenes] Anzahl, line 8, is \"drei\", which is no whole number and counts as 0"},
     kFails,
     2},
    {"SceneCountAboveFive",
     [](CheckWorld& w) { WriteIni(w, "Anzahl=5", "Anzahl=7", FiveScenes()); },
     {"warning: [Szenes] Anzahl, line 8, is 7, but a campaign has at most five scenes: Szene0 to Szene4 are read, "
      "scenes 5 to 6 are ignored"},
     kWithWarnings,
     1,
     true,
     FiveScenes()},
    {"SceneFileNotNamed",
     [](CheckWorld& w) { WriteBytes(*w.package / "Nordmeer3.szs", MakeScene("Vergessen")); },
     {"warning: Nordmeer3.szs is in the package, but Kartwerk.ini names no scene 3",
      "an installation deletes the file and does not install it"},
     kWithWarnings,
     1},
    {"SceneInTheGame",
     [](CheckWorld& w) { WriteBytes(*w.game / "Szenes\\Nordmeer2.szs", "eine alte Szene"); },
     {"warning: scene 2 is already in the game (", "Nordmeer2.szs): an installation replaces it"},
     kWithWarnings,
     1},
    {"CommentAfterAValue",
     [](CheckWorld& w) { WriteIni(w, "Szene1=Nebel vor Helgoland", "Szene1=Nebel vor Helgoland ; alt"); },
     {"warning: [Kampagne] Szene1, line 12 holds \"; alt\" after its value: \";\" starts no comment there, the value "
      "is read as \"Nebel vor Helgoland ; alt\""},
     kWithWarnings,
     1},
    {"UnknownKey",
     [](CheckWorld& w) { WriteIni(w, "Anzahl=3", "Anzahl=3\r\nAnzhal=3"); },
     {"warning: unknown key Anzhal in [Szenes] (line 9): it is ignored; did you mean Anzahl?"},
     kWithWarnings,
     1},
    {"UnknownSection",
     [](CheckWorld& w) { WriteIni(w, "[Verfasser]", "[Verfaser]"); },
     {"warning: unknown section [Verfaser] (line 4): it and its keys are ignored; did you mean [Verfasser]?"},
     kWithWarnings,
     1},
    {"EmptyBriefing",
     [](CheckWorld& w) { WriteBytes(*w.package / "Nordmeer1.szs", MakeScene("")); },
     {"warning: the briefing of scene 1 (Nordmeer1.szs) is empty: byte 1264, where it begins, is zero"},
     kWithWarnings,
     1},
    {"UnendedBriefing",
     [](CheckWorld& w) { WriteBytes(*w.package / "Nordmeer1.szs", MakeScene(std::string(2100, 'x'))); },
     {"warning: the briefing of scene 1 (Nordmeer1.szs) is not ended: no zero byte in bytes 1264 to 3340, so it is "
      "cut after 2077 characters"},
     kWithWarnings,
     1},
    {"BriefingPastTheFilesEnd",
     [](CheckWorld& w) { WriteBytes(*w.package / "Nordmeer1.szs", MakeScene(std::string(900, 'x'), 2000)); },
     {"warning: the briefing of scene 1 (Nordmeer1.szs) is not ended: the file ends at byte 2000, inside the "
      "briefing's place (bytes 1264 to 3340), with no zero byte before"},
     kWithWarnings,
     1},
    {"NameOutsideWindows1252",
     // UTF-8 without a byte-order mark: a Polish letter.
     [](CheckWorld& w) {
       // U+0141 is C5 81 in UTF-8. The text is split after it because "eba" consists of hex digits
       // and would be taken into the escape.
       WriteIni(w, "Szene0=Die Robbeninsel",
                "Szene0=\xC5\x81"
                "eba");
     },
     {"error: the package would be refused: scene name 0 has a character that Windows-1252 lacks, U+0141 "
      "(\xC5\x81), shown as ?: \"?eba\" ([Kampagne] Szene0, line 11)"},
     kRefused,
     2},
    {"WithoutTheGame",
     nullptr,
     {},
     "check result: the game was not found; the package itself has no error (0 warnings)",
     3,
     false},
    {"WithoutTheGameABrokenPackage",
     [](CheckWorld& w) { WriteIni(w, "Anzahl=3", "Anzahl=0"); },
     {"error: no scene to install: [Szenes] Anzahl, line 8, is 0"},
     kFails,
     2,
     false},
};

// GoogleTest finds this overload by the argument's type and prints the name instead of the bytes
// of the struct.
void PrintTo(const Pitfall& c, std::ostream* out) { *out << c.name; }

class PitfallE2e : public testing::TestWithParam<Pitfall> {};

TEST_P(PitfallE2e, TheQuietCheckWritesTheFindingAndTheVerdictToItsOutputAndTheLog) {
  const Pitfall& c = GetParam();
  CheckWorld world(c.withGame, c.content);
  // Calling an empty std::function throws, so cases without preparation are passed over.
  if (c.prepare) c.prepare(world);
  world.TakeSnapshots();

  UiProgram program(world.package->Program(), world.package->Path(), "/pruefen /still", true);
  EXPECT_EQ(program.WaitForExit(), c.exitCode);
  // The message is built only when the check fails, so the first window is not asked for when the
  // list is empty.
  EXPECT_TRUE(program.SeenWindows().empty()) << "a window: " << program.SeenWindows()[0].caption;
  world.ExpectUnchanged();

  // UTF-8 without a byte-order mark, one line each, CR LF.
  const std::string output = program.Output();
  EXPECT_FALSE(StartsWith(output, kUtf8Bom));
  const std::vector<std::string> lines = CrLfLines(output);
  // Ends the test here, because the checks below take the last line.
  ASSERT_FALSE(lines.empty()) << "no output";
  EXPECT_TRUE(StartsWith(lines.back(), c.result)) << lines.back();
  // The code is stated twice, in the verdict's text and by the process itself; both must agree
  // with the case.
  EXPECT_TRUE(lines.back().find("(exit code " + std::to_string(c.exitCode) + ")") != std::string::npos) << lines.back();
  if (c.finding.empty()) {
    // Without findings the verdict must be the only line, so an unexpected warning fails the case
    // as well.
    EXPECT_EQ(lines.size(), 1u) << output;
  } else {
    EXPECT_TRUE(HasFact(lines, c.finding)) << output;
  }
  // Everything before the verdict must be a finding. Writing i + 1 on the left avoids subtracting
  // from an unsigned size.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i)
    EXPECT_TRUE(StartsWith(lines[i], "error: ") || StartsWith(lines[i], "warning: ")) << lines[i];

  // The log holds the same lines, in the same order, the player's folders
  // as placeholders; the verdict is the check's last line.
  const std::vector<std::string> run = LastRun(*world.package / "Havenlicht.log");
  // Other lines of the run are passed over, so the comparison concerns only findings and the
  // verdict, in their order.
  std::vector<std::string> logged;
  for (const std::string& line : run)
    if (StartsWith(line, "error: ") || StartsWith(line, "warning: ") || StartsWith(line, "check result: "))
      logged.push_back(line);
  std::vector<std::string> masked;
  // The output shows real paths, such as that of a scene already in the game, while the log hides
  // the player's folders. The output is masked in the same way before the two are compared.
  for (const std::string& line : lines) masked.push_back(MaskFolders(line, win::PlayerFolders()));
  EXPECT_EQ(logged, masked) << Printed(run);
  // The next check reads the last line but one, so a shorter log must end the test first.
  ASSERT_GE(run.size(), 2u);
  EXPECT_EQ(run[run.size() - 2], masked.back());
  EXPECT_EQ(run.back(), "run ended");
}

INSTANTIATE_TEST_SUITE_P(Packages, PitfallE2e, testing::ValuesIn(kPitfalls),
                         [](const testing::TestParamInfo<Pitfall>& info) { return std::string(info.param.name); });

// The box of the check run: the verdict on its first line, with its icon.
struct VerdictBox {
  const char* name;
  std::function<void(CheckWorld& world)> prepare;
  // The first line of the box in Windows-1252, unlike the output of the quiet check, which is
  // UTF-8.
  const char* verdict;
  BoxIcon icon;
  DWORD exitCode;
};

const VerdictBox kVerdictBoxes[] = {
    {"Installs", nullptr, "Das Paket kann installiert werden.", BoxIcon::Information, 0},
    {"Fails", [](CheckWorld& w) { WriteIni(w, "Anzahl=3", "Anzahl=0"); },
     "Die Installation w\xFC"
     "rde misslingen.",
     BoxIcon::Error, 2},
};

void PrintTo(const VerdictBox& c, std::ostream* out) { *out << c.name; }

class VerdictBoxE2e : public testing::TestWithParam<VerdictBox> {};

TEST_P(VerdictBoxE2e, TheBoxSaysTheVerdictFirstThenWhereTheLogIs) {
  const VerdictBox& c = GetParam();
  CheckWorld world(true);
  if (c.prepare) c.prepare(world);
  world.TakeSnapshots();

  // The same switch without /still: the result comes in a box and in the log.
  UiProgram program(world.package->Program(), world.package->Path(), "/pruefen", true);
  MessageBoxInfo box = program.WaitForMessageBox();
  EXPECT_EQ(box.caption,
            "Pr\xFC"
            "fung");
  // The slash binds before the plus signs, so the log's full path is formed first and then
  // appended to the text.
  EXPECT_EQ(box.text, std::string(c.verdict) +
                          "\r\nDie Pr\xFC"
                          "fung ist beendet. Das Ergebnis steht in:\r\n" +
                          *world.package / "Havenlicht.log");
  EXPECT_EQ(box.icon, c.icon);
  // The box is modal and must be closed before the exit is waited for.
  PressOk(box);
  EXPECT_EQ(program.WaitForExit(), c.exitCode);
  // With a box, nothing goes to the output.
  EXPECT_EQ(program.Output(), "");
  world.ExpectUnchanged();
}

INSTANTIATE_TEST_SUITE_P(Verdicts, VerdictBoxE2e, testing::ValuesIn(kVerdictBoxes),
                         [](const testing::TestParamInfo<VerdictBox>& info) { return std::string(info.param.name); });

// The command line: each switch form, what it shows, its exit code.
constexpr char kHelp[] =
    "Havenlicht.exe ohne Schalter installiert die Kampagne aus seinem Ordner.\r\n"
    "\r\n"
    "/pruefen (auch /pr\xFC"
    "fen, /check): pr\xFC"
    "ft das Paket, ohne etwas zu \xE4ndern,\r\n"
    "und schreibt das Ergebnis in Havenlicht.log.\r\n"
    "/still (auch /quiet), nur mit /pruefen: zeigt kein Fenster und schreibt\r\n"
    "die Befunde und das Ergebnis in die Standardausgabe.\r\n"
    "/? (auch /hilfe, /help): zeigt diese Hilfe.\r\n"
    "\r\n"
    "R\xFC"
    "ckgabewerte der Pr\xFC"
    "fung: 0 installierbar, 1 installierbar mit Hinweisen,\r\n"
    "2 w\xFC"
    "rde abgelehnt oder misslingen, 3 Spiel nicht gefunden,\r\n"
    "4 Pr\xFC"
    "fung nicht m\xF6glich.";

struct SwitchCase {
  const char* name;
  // Wide text, so that an umlaut in a switch reaches the program without passing through a code
  // page.
  const wchar_t* arguments;
  const char* caption;  // the box's; empty: no box, the text goes to the output
  // The encoding follows the caption: Windows-1252 with a box, UTF-8 without one.
  std::string text;     // the box's text, or the first line of the output (UTF-8)
  DWORD exitCode;
  // Also decides what is compared: the first line of the box instead of its whole text, and the
  // last line of the output instead of the first.
  bool checks;  // a check run, which alone writes the log
};

// Goes through wide text to UTF-8. The result is taken without asking whether there is one, so
// only text that can be converted may be passed.
std::string Utf8Of(const std::string& cp1252) { return *win::PathToUtf8(win::Widen(cp1252)); }
// Text without a line break comes back whole, since substr then takes everything up to the end.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find("\r\n")); }

// The rows fix which switch wins. Help beats a check and a stray word beside it; an unknown switch
// stops a check that was also asked for. /still moves help and errors to the output too, and given
// alone it is itself an error with code 4. Capitals, umlauts and the order of the switches make no
// difference.
const SwitchCase kSwitches[] = {
    {"Help", L"/?", "Hilfe", kHelp, 0, false},
    {"HilfeInCapitals", L"/HILFE", "Hilfe", kHelp, 0, false},
    {"HelpAmongOthers", L"egal /help /pruefen", "Hilfe", kHelp, 0, false},
    {"HelpQuietly", L"/? /still", "", Utf8Of(FirstLine(kHelp)), 0, false},
    {"Unknown", L"/installieren", "Fehler", std::string("Unbekannter Schalter: /installieren\r\n\r\n") + kHelp, 4,
     false},
    {"UnknownBesideTheCheck", L"/pruefen /stil", "Fehler", std::string("Unbekannter Schalter: /stil\r\n\r\n") + kHelp,
     4, false},
    {"UnknownQuietly", L"/pruefen /still /x", "", "Unbekannter Schalter: /x", 4, false},
    {"QuietAlone", L"/still", "", "Der Schalter /still gilt nur zusammen mit /pruefen.", 4, false},
    {"PruefenWithItsUmlaut", L"/pr\u00FCfen",
     "Pr\xFC"
     "fung",
     "Das Paket kann installiert werden.", 0, true},
    {"PruefenInCapitals",
     L"/PR\u00DC"
     L"FEN",
     "Pr\xFC"
     "fung",
     "Das Paket kann installiert werden.", 0, true},
    {"CheckQuietly", L"/Check /QUIET", "",
     "check result: the package would install, as campaign number 2 (exit code 0)", 0, true},
    {"PruefenStill", L"/STILL /pr\u00FCfen", "",
     "check result: the package would install, as campaign number 2 (exit code 0)", 0, true},
};

void PrintTo(const SwitchCase& c, std::ostream* out) { *out << c.name; }

class SwitchE2e : public testing::TestWithParam<SwitchCase> {};

TEST_P(SwitchE2e, ShowsWhatTheSwitchAsksAndEndsWithItsCode) {
  const SwitchCase& c = GetParam();
  CheckWorld world(true);
  world.TakeSnapshots();

  UiProgram program(world.package->Program(), world.package->Path(), std::wstring(c.arguments), true);
  // Tests the first character: an empty caption means that no box is awaited, which would
  // otherwise only end in a timeout.
  if (*c.caption) {
    MessageBoxInfo box = program.WaitForMessageBox();
    EXPECT_EQ(box.caption, c.caption);
    // Below the verdict a check's box names the log's path, which depends on the package folder;
    // help and error boxes are compared whole.
    if (c.checks) {
      EXPECT_EQ(FirstLine(box.text), c.text);
    } else {
      EXPECT_EQ(box.text, c.text);
    }
    EXPECT_EQ(box.icon, std::string(c.caption) == "Fehler" ? BoxIcon::Error : BoxIcon::Information);
    PressOk(box);
  }
  // The windows and the output are judged after the exit, when nothing more can be added to them.
  EXPECT_EQ(program.WaitForExit(), c.exitCode);
  // One box at most, and never a window of the ordinary start.
  for (const TopWindow& window : program.SeenWindows()) EXPECT_EQ(window.className, "#32770") << window.caption;
  if (*c.caption) {
    EXPECT_EQ(program.Output(), "");
  } else {
    EXPECT_TRUE(program.SeenWindows().empty());
    const std::vector<std::string> lines = CrLfLines(program.Output());
    ASSERT_FALSE(lines.empty());
    // A check ends with its verdict, while help and errors begin with the line that matters.
    EXPECT_EQ(c.checks ? lines.back() : lines.front(), c.text);
  }
  // Compared both ways: a check must leave a log, and help or a refused command line must not.
  EXPECT_EQ(FileExists(*world.package / "Havenlicht.log"), c.checks);
  world.ExpectUnchanged();
}

INSTANTIATE_TEST_SUITE_P(CommandLines, SwitchE2e, testing::ValuesIn(kSwitches),
                         [](const testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace havenlicht::test
