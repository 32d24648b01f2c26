/*
 * Boils the tally of a check run down to one verdict, then words that verdict for each place that
 * shows it: an exit code, a German sentence with its icon, and an English result line. JudgeCheck
 * comes first and the other functions take its result; no state is kept between calls. ResultLine
 * also needs the tally the verdict was judged from, because its counts and its note on the game
 * are read from there.
 */
#include "app/CheckVerdict.h"

namespace havenlicht {

namespace {

// Only exactly 1 drops the "s", so zero reads "0 errors"; the word passed in must form its plural
// with a plain "s".
std::string Count(int n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); }

std::string Counts(const CheckTally& tally) {
  return Count(tally.errors, "error") + ", " + Count(tally.warnings, "warning");
}

}  // namespace

CheckVerdict JudgeCheck(const CheckTally& tally) {
  if (!tally.stopped.empty()) return CheckVerdict::CheckFailed;
  // Tested before gameFound: one error with no game gives Fails or Refused, exit code 2, and not
  // GameNotFound.
  if (tally.errors > 0) return tally.refused ? CheckVerdict::Refused : CheckVerdict::Fails;
  if (!tally.gameFound) return CheckVerdict::GameNotFound;
  return tally.warnings > 0 ? CheckVerdict::InstallsWithWarnings : CheckVerdict::Installs;
}

CheckExitCode ExitCodeOf(CheckVerdict verdict) {
  switch (verdict) {
    case CheckVerdict::Installs:
      return CheckExitCode::Installs;
    case CheckVerdict::InstallsWithWarnings:
      return CheckExitCode::InstallsWithWarnings;
    // Both end as 2, so a script cannot tell a refusal from a failing installation by the code;
    // the result line keeps them apart.
    case CheckVerdict::Refused:
    case CheckVerdict::Fails:
      return CheckExitCode::Fails;
    case CheckVerdict::GameNotFound:
      return CheckExitCode::GameNotFound;
    case CheckVerdict::CheckFailed:
      break;
  }
  return CheckExitCode::CheckFailed;
}

const char* VerdictText(CheckVerdict verdict) {
  switch (verdict) {
    case CheckVerdict::Installs:
      return "Das Paket kann installiert werden.";
    case CheckVerdict::InstallsWithWarnings:
      // The literal is split because a hex escape swallows every hex digit after it: unsplit, the
      // "f" of "fung" would become part of the escape.
      return "Das Paket kann installiert werden, die Pr\xFC"
             "fung hat aber Hinweise gefunden.";
    case CheckVerdict::Refused:
      return "Das Paket w\xFC"
             "rde abgelehnt.";
    case CheckVerdict::Fails:
      return "Die Installation w\xFC"
             "rde misslingen.";
    case CheckVerdict::GameNotFound:
      return "Anno 1602 wurde nicht gefunden. Das Paket selbst wurde gepr\xFC"
             "ft.";
    case CheckVerdict::CheckFailed:
      break;
  }
  return "Die Pr\xFC"
         "fung konnte nicht durchgef\xFChrt werden.";
}

win::MessageIcon VerdictIcon(CheckVerdict verdict) {
  switch (verdict) {
    case CheckVerdict::Installs:
      return win::MessageIcon::Information;
    case CheckVerdict::InstallsWithWarnings:
    case CheckVerdict::GameNotFound:
      return win::MessageIcon::Warning;
    case CheckVerdict::Refused:
    case CheckVerdict::Fails:
    case CheckVerdict::CheckFailed:
      break;
  }
  return win::MessageIcon::Error;
}

std::string ResultLine(CheckVerdict verdict, const CheckTally& tally) {
  std::string line = "check result: ";
  // May still be -1 here; only the two installing verdicts print it.
  const std::string number = std::to_string(tally.campaignNumber);
  const std::string withoutGame = tally.gameFound ? "" : "; the game was not found, so its side was not checked";
  switch (verdict) {
    case CheckVerdict::Installs:
      line += "the package would install, as campaign number " + number;
      break;
    case CheckVerdict::InstallsWithWarnings:
      line += "the package would install, as campaign number " + number + ", with " + Count(tally.warnings, "warning");
      break;
    case CheckVerdict::Refused:
      // With 2 errors, 1 warning and no game this reads "the package would be refused: 2 errors, 1
      // warning; the game was not found, so its side was not checked (exit code 2)".
      line += "the package would be refused: " + Counts(tally) + withoutGame;
      break;
    case CheckVerdict::Fails:
      line += "the installation would fail or install nothing: " + Counts(tally) + withoutGame;
      break;
    case CheckVerdict::GameNotFound:
      line += "the game was not found; the package itself has no error (" + Count(tally.warnings, "warning") +
              "); the game's side (its table, its scenes) was not checked";
      break;
    case CheckVerdict::CheckFailed:
      line += "the check could not run: " + tally.stopped;
      break;
  }
  return line + " (exit code " + std::to_string(static_cast<int>(ExitCodeOf(verdict))) + ")";
}

}  // namespace havenlicht
