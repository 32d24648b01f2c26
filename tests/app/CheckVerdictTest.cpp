// The check run's verdict: which outcome outweighs which, its exit code, the
// box's first line and icon, and the last line of the log.
#include <gtest/gtest.h>

#include "app/CheckVerdict.h"

namespace havenlicht {
namespace {

// The rows fix an order of precedence. A stop reason outweighs errors and refusal ("stopped" has 1
// error and is refused, yet gives exit code 4). Errors outweigh a missing game ("refused without
// the game" gives 2, not 3), and a missing game outweighs warnings ("no game" has 2 warnings and
// gives 3).
TEST(CheckVerdictTest, EachTallyGivesItsVerdictExitCodeTextIconAndResultLine) {
  const auto tally = [](int errors, int warnings, bool refused, bool gameFound, const char* stopped = "") {
    CheckTally t;
    t.errors = errors;
    t.warnings = warnings;
    t.refused = refused;
    t.gameFound = gameFound;
    // A campaign number exists only when the game was found and there are no errors: tally(0, 3,
    // false, true) gets 2, tally(1, 0, true, false) gets -1. The 2 must agree with "campaign
    // number 2" in the expected result lines.
    t.campaignNumber = gameFound && errors == 0 ? 2 : -1;
    t.stopped = stopped;
    return t;
  };
  const struct {
    const char* name;
    CheckTally tally;
    CheckVerdict verdict;
    int exitCode;
    // Windows-1252 bytes. The literal must be split where a hex digit follows the escape, as in
    // "Pr\xFC" "fung": unsplit, the f would become part of the escape. "gef\xFChrt" needs no
    // split, because h is no hex digit.
    const char* text;
    win::MessageIcon icon;
    const char* result;
  } cases[] = {
      {"clean", tally(0, 0, false, true), CheckVerdict::Installs, 0, "Das Paket kann installiert werden.",
       win::MessageIcon::Information, "check result: the package would install, as campaign number 2 (exit code 0)"},
      {"warnings", tally(0, 3, false, true), CheckVerdict::InstallsWithWarnings, 1,
       "Das Paket kann installiert werden, die Pr\xFC"
       "fung hat aber Hinweise gefunden.",
       win::MessageIcon::Warning,
       "check result: the package would install, as campaign number 2, with 3 warnings (exit code 1)"},
      {"one warning", tally(0, 1, false, true), CheckVerdict::InstallsWithWarnings, 1,
       "Das Paket kann installiert werden, die Pr\xFC"
       "fung hat aber Hinweise gefunden.",
       win::MessageIcon::Warning,
       "check result: the package would install, as campaign number 2, with 1 warning (exit code 1)"},
      {"refused", tally(2, 1, true, true), CheckVerdict::Refused, 2,
       "Das Paket w\xFC"
       "rde abgelehnt.",
       win::MessageIcon::Error, "check result: the package would be refused: 2 errors, 1 warning (exit code 2)"},
      {"fails", tally(1, 0, false, true), CheckVerdict::Fails, 2,
       "Die Installation w\xFC"
       "rde misslingen.",
       win::MessageIcon::Error,
       "check result: the installation would fail or install nothing: 1 error, 0 warnings (exit code 2)"},
      // Without the game, an error of the package still fails the build.
      {"refused without the game", tally(1, 0, true, false), CheckVerdict::Refused, 2,
       "Das Paket w\xFC"
       "rde abgelehnt.",
       win::MessageIcon::Error,
       "check result: the package would be refused: 1 error, 0 warnings; the game was not found, so its side was "
       "not checked (exit code 2)"},
      {"no game", tally(0, 2, false, false), CheckVerdict::GameNotFound, 3,
       "Anno 1602 wurde nicht gefunden. Das Paket selbst wurde gepr\xFC"
       "ft.",
       win::MessageIcon::Warning,
       "check result: the game was not found; the package itself has no error (2 warnings); the game's side (its "
       "table, its scenes) was not checked (exit code 3)"},
      {"stopped", tally(1, 1, true, true, "I/O error 5 (denied)"), CheckVerdict::CheckFailed, 4,
       "Die Pr\xFC"
       "fung konnte nicht durchgef\xFChrt werden.",
       win::MessageIcon::Error, "check result: the check could not run: I/O error 5 (denied) (exit code 4)"},
  };
  for (const auto& c : cases) {
    // The computed verdict, not the expected one, goes into the checks below, so one wrong verdict
    // can show up as several failures of the same row.
    const CheckVerdict verdict = JudgeCheck(c.tally);
    EXPECT_EQ(verdict, c.verdict) << c.name;
    EXPECT_EQ(static_cast<int>(ExitCodeOf(verdict)), c.exitCode) << c.name;
    // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
    EXPECT_STREQ(VerdictText(verdict), c.text) << c.name;
    EXPECT_EQ(VerdictIcon(verdict), c.icon) << c.name;
    // Needs the tally besides the verdict, because the line carries the counts, the campaign
    // number and the stop reason.
    EXPECT_EQ(ResultLine(verdict, c.tally), c.result) << c.name;
  }
}

}  // namespace
}  // namespace havenlicht
