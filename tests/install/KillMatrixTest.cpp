// The kill matrix: an installation whose process ends without any clean-up
// (as in a crash or a power cut) just before each of its file operations,
// and just after the last; then the start-up's recovery. Every case must end
// with the game as before the run or as the complete installation, the
// package complete unless the installation completed, "textcod.bak" equal to
// the table from before the run, and a new installation that succeeds. The
// recovery itself is cut off at each of its operations too, and then done
// again. With files that another program holds: the installation is killed
// while it waits for a held file, at each operation; and the recovery meets
// a held file at each of its operations, freed after two of its pauses (it
// must complete as if nothing had been held) or held until it gave up (the
// next start, with the file free, completes it).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/FilePatience.h"
#include "base/Paths.h"
#include "fs/FileEvents.h"
#include "fs/Handle.h"
#include "install/InstallJournal.h"
#include "install/InstallScenario.h"
#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/PathText.h"
#include "support/SilentInstallView.h"
#include "support/SmallDrive.h"
#include "win/MessageBox.h"
#include "win/Text.h"

namespace havenlicht {
namespace {

using test::Scenario;
using test::Setting;
using test::TreeSnapshot;

constexpr DWORD kEndedItself = 77;
constexpr DWORD kNothingToHold = 78;
constexpr int kPausesHeldBriefly = 2;

std::wstring ChildProgram() {
  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  return FolderOfPath(std::wstring(self, length)) + L"killable_install.exe";
}

// Runs the child to the operation with this index; its exit code. The case
// itself starts only once the child runs, so a failed start is tried again.
DWORD RunChild(const char* mode, const std::string& planFile, size_t index) {
  const test::ChildProcess child = test::StartChild(
      ChildProgram(), win::Widen(mode) + L" \"" + test::WidePath(planFile) + L"\" " + std::to_wstring(index));
  if (WaitForSingleObject(child.process.Get(), 60000) != WAIT_OBJECT_0) {
    TerminateProcess(child.process.Get(), 1);
    throw std::runtime_error("killable_install.exe did not end");
  }
  DWORD code = 0;
  GetExitCodeProcess(child.process.Get(), &code);
  return code;
}

// The folders as UTF-8, the game's names as they are (see killable_install).
void WritePlan(const std::string& path, const InstallPlan& plan) {
  std::string text;
  for (const std::wstring* folder : {&plan.gameFolder, &plan.packageFolder, &plan.scenesFolder})
    text += win::PathToUtf8(*folder).value() + "\n";
  text += plan.campaignName + "\n";
  for (const auto& name : plan.sceneNames) text += name + "\n";
  test::WriteBytes(path, text);
}

std::optional<InstallOutcome> InstallInProcess(const InstallPlan& plan) {
  win::SetMessageSink([](const win::Message&) {});
  test::SilentInstallView view;
  std::optional<InstallOutcome> outcome;
  try {
    outcome = RunInstallation(plan, view);
  } catch (const std::exception&) {
  }
  win::SetMessageSink(nullptr);
  return outcome;
}

const char* OutcomeName(RecoveryReport::Outcome outcome) {
  switch (outcome) {
    case RecoveryReport::Outcome::NoJournal:
      return "no journal";
    case RecoveryReport::Outcome::Undone:
      return "undone";
    case RecoveryReport::Outcome::Finished:
      return "finished";
    case RecoveryReport::Outcome::Unreadable:
      return "unreadable";
    case RecoveryReport::Outcome::Stuck:
      return "stuck";
    case RecoveryReport::Outcome::Unconfirmed:
      return "unconfirmed";
    case RecoveryReport::Outcome::Busy:
      return "busy";
  }
  return "?";
}

struct Tally {
  int cases = 0, undone = 0, finished = 0, untouched = 0, completed = 0;
};

// A file of the recovery's operation `index` held without sharing by another
// program: freed after the recovery's second pause, or held throughout.
struct RecoveryHold {
  size_t index;
  bool throughout;
};

// What a recovery with a held file did.
struct HeldRecovery {
  RecoveryReport report;
  bool applied = false;  // the operation came and its file was there to hold
  int pauses = 0;
  std::string heldPath;
};

// The start-up's recovery with the program's policy, its pauses counted
// instead of slept.
HeldRecovery RecoverWithHold(const InstallPlan& plan, const RecoveryHold& hold) {
  HeldRecovery result;
  fs::FileHandle held;
  size_t seen = 0;
  fs::SetFileOperationObserver([&](fs::FileOperation, const std::wstring& path) {
    if (seen++ != hold.index) return;
    held = fs::FileHandle(
        CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    result.applied = held.Valid();
    result.heldPath = win::Narrow(path);
  });
  fs::Patience retry = PatientFileAccess();
  retry.wait = [&](unsigned) {
    if (++result.pauses == kPausesHeldBriefly && !hold.throughout) held.Close();
  };
  result.report = RecoverInterruptedInstallation(plan.gameFolder, plan.packageFolder, retry);
  fs::SetFileOperationObserver(nullptr);
  return result;
}

class KillMatrixTest : public testing::TestWithParam<Scenario> {
 protected:
  void SetUp() override {
    if (GetParam().acrossDrives) {
      if (!test::SmallDriveAvailable())
        GTEST_SKIP() << "drive T: (a small RAM drive, set up by scripts/test when run as root) is missing: "
                        "the cross-drive kill cases not run";
      test::EmptySmallDrive();
      gameParent_ = test::kSmallDrive;
    }
  }

  // The world after the kill, once the start-up has recovered and made its
  // backup of the table; empty when it is right.
  std::string RecoverAndCheck(const Setting& setting, const TreeSnapshot& gameBefore, const TreeSnapshot& packageBefore,
                              Tally& tally, const std::optional<RecoveryHold>& hold = std::nullopt) const {
    TreeSnapshot completePackage = completePackage_;
    TreeSnapshot completeGame = completeGame_;
    RecoveryReport report;
    if (hold) {
      const HeldRecovery held = RecoverWithHold(setting.Plan(), *hold);
      if (held.applied && held.pauses == 0) return "the recovery did not wait for the held file " + held.heldPath;
      if (!hold->throughout && held.report.outcome != RecoveryReport::Outcome::Undone &&
          held.report.outcome != RecoveryReport::Outcome::Finished)
        return std::string("a file held for a moment left the recovery ") + OutcomeName(held.report.outcome);
      report = held.report;
      if (held.applied && hold->throughout) {
        // Finishing, a file that cannot be deleted stays, as at the end of a
        // run; the rest is done by the next start.
        const RecoveryReport next =
            RecoverInterruptedInstallation(setting.Plan().gameFolder, setting.Plan().packageFolder);
        if (next.outcome != RecoveryReport::Outcome::NoJournal) report = next;
        const auto [place, relative] = setting.Place(held.heldPath);
        if (held.report.outcome == RecoveryReport::Outcome::Finished && test::FileExists(held.heldPath))
          (place == "pkg" ? completePackage : completeGame)[relative] = test::ReadBytes(held.heldPath);
      }
    } else {
      report = RecoverInterruptedInstallation(setting.Plan().gameFolder, setting.Plan().packageFolder);
    }
    // The intro window's backup of the table, the step that follows the recovery.
    test::BackUpTable(setting.Plan().gameFolder);
    const TreeSnapshot game = setting.Game();
    const TreeSnapshot package = setting.Package();
    TreeSnapshot completeWithNewBackup = completeGame;
    completeWithNewBackup["textcod.bak"] = completeGame_.at("text.cod");
    const bool asBefore = game == gameBefore && package == packageBefore;
    const bool complete = game == completeWithNewBackup && package == completePackage;
    const std::string outcome = OutcomeName(report.outcome);
    switch (report.outcome) {
      case RecoveryReport::Outcome::Undone:
        ++tally.undone;
        if (!asBefore)
          return "undone, but not as before:\n" + test::DescribeDifference(gameBefore, game) +
                 test::DescribeDifference(packageBefore, package);
        break;
      case RecoveryReport::Outcome::Finished:
        ++tally.finished;
        if (!complete)
          return "finished, but not the complete installation:\n" +
                 test::DescribeDifference(completeWithNewBackup, game) +
                 test::DescribeDifference(completePackage, package);
        return "";
      case RecoveryReport::Outcome::NoJournal:
        if (complete) {
          ++tally.completed;
          return "";
        }
        ++tally.untouched;
        if (!asBefore)
          return "no journal, but neither as before nor complete:\n" + test::DescribeDifference(gameBefore, game);
        break;
      default:
        return "recovery " + outcome;
    }
    // The package is complete: a new installation must go through.
    if (InstallInProcess(setting.Plan()) != InstallOutcome::Installed) return outcome + ", then the new run failed";
    const TreeSnapshot installed = setting.Game();
    if (installed != completeGame_)
      return outcome + ", then the new run left:\n" + test::DescribeDifference(completeGame_, installed);
    if (setting.Package() != completePackage_) return outcome + ", then the new run left the package";
    return "";
  }

  std::string gameParent_;
  TreeSnapshot completeGame_, completePackage_;
};

TEST_P(KillMatrixTest, EveryKillIsUndoneOrFinished) {
  std::vector<std::string> operations;
  {
    Setting setting(GetParam(), gameParent_, "");
    fs::SetFileOperationObserver([&](fs::FileOperation, const std::wstring& path) {
      operations.push_back(setting.Describe(win::Narrow(path)));
    });
    ASSERT_EQ(InstallInProcess(setting.Plan()), InstallOutcome::Installed);
    fs::SetFileOperationObserver(nullptr);
    completeGame_ = setting.Game();
    completePackage_ = setting.Package();
  }
  ASSERT_GT(operations.size(), 20u);
  const test::TempFolder plans("plan");
  const std::string planFile = plans / "plan.txt";

  Tally tally;
  std::string failures;
  auto runCase = [&](size_t installKill, std::optional<size_t> recoveryKill) -> bool {
    Setting setting(GetParam(), gameParent_, "");
    WritePlan(planFile, setting.Plan());
    const TreeSnapshot gameBefore = setting.Game();
    const TreeSnapshot packageBefore = setting.Package();
    ++tally.cases;
    const std::string where = installKill < operations.size()
                                  ? "before #" + std::to_string(installKill) + " " + operations[installKill]
                                  : "after the last operation";
    if (DWORD code = RunChild("install", planFile, installKill); code != kEndedItself) {
      failures += where + ": the installation did not end itself (exit code " + std::to_string(code) + ")\n";
      return false;
    }
    bool recoveryEnded = false;
    if (recoveryKill) {
      recoveryEnded = RunChild("recover", planFile, *recoveryKill) == 0;
    }
    const std::string problem = RecoverAndCheck(setting, gameBefore, packageBefore, tally);
    if (!problem.empty())
      failures += where + (recoveryKill ? ", recovery cut off before its #" + std::to_string(*recoveryKill) : "") +
                  ": " + problem + "\n";
    return recoveryEnded;
  };

  for (size_t index = 0; index <= operations.size(); ++index) runCase(index, std::nullopt);

  // The recovery cut off at each of its operations, for runs cut off where
  // it has the most to undo (just before the journal says that every scene
  // is in place) and the most to finish (just after).
  size_t lastJournalWrite = 0;
  for (size_t index = 0; index < operations.size(); ++index)
    if (operations[index].find(".journal.neu") != std::string::npos) lastJournalWrite = index;
  int recoveryCases = 0;
  for (size_t installKill : {lastJournalWrite, lastJournalWrite + 2}) {
    for (size_t recoveryKill = 0; recoveryKill < 100; ++recoveryKill) {
      ++recoveryCases;
      if (runCase(installKill, recoveryKill)) break;
    }
  }

  // Killed while it waits for a held file.
  int heldCases = 0;
  for (size_t index = 0; index < operations.size(); ++index) {
    Setting setting(GetParam(), gameParent_, "");
    WritePlan(planFile, setting.Plan());
    const TreeSnapshot gameBefore = setting.Game();
    const TreeSnapshot packageBefore = setting.Package();
    const DWORD code = RunChild("install-held", planFile, index);
    if (code == kNothingToHold) continue;
    ++heldCases;
    ++tally.cases;
    const std::string where = "killed while #" + std::to_string(index) + " " + operations[index] + " was held";
    if (code != kEndedItself) {
      failures += where + ": the run did not wait for the file (exit code " + std::to_string(code) + ")\n";
      continue;
    }
    if (const std::string problem = RecoverAndCheck(setting, gameBefore, packageBefore, tally); !problem.empty())
      failures += where + ": " + problem + "\n";
  }

  // The recovery meets a held file at each of its operations, for the runs
  // cut off where it has the most to undo and the most to finish.
  int heldRecoveries = 0;
  for (size_t installKill : {lastJournalWrite, lastJournalWrite + 2}) {
    size_t recoveryOperations = 0;
    {
      Setting setting(GetParam(), gameParent_, "");
      WritePlan(planFile, setting.Plan());
      if (RunChild("install", planFile, installKill) != kEndedItself) {
        failures += "before #" + std::to_string(installKill) + ": the installation did not end itself\n";
        continue;
      }
      fs::SetFileOperationObserver([&](fs::FileOperation, const std::wstring&) { ++recoveryOperations; });
      RecoverInterruptedInstallation(setting.Plan().gameFolder, setting.Plan().packageFolder);
      fs::SetFileOperationObserver(nullptr);
    }
    for (bool throughout : {false, true}) {
      for (size_t recoveryIndex = 0; recoveryIndex < recoveryOperations; ++recoveryIndex) {
        Setting setting(GetParam(), gameParent_, "");
        WritePlan(planFile, setting.Plan());
        const TreeSnapshot gameBefore = setting.Game();
        const TreeSnapshot packageBefore = setting.Package();
        const std::string where = "before #" + std::to_string(installKill) + ", the recovery's #" +
                                  std::to_string(recoveryIndex) + (throughout ? " held throughout" : " held briefly");
        if (RunChild("install", planFile, installKill) != kEndedItself) {
          failures += where + ": the installation did not end itself\n";
          continue;
        }
        ++tally.cases;
        ++heldRecoveries;
        const std::string problem =
            RecoverAndCheck(setting, gameBefore, packageBefore, tally, RecoveryHold{recoveryIndex, throughout});
        if (!problem.empty()) failures += where + ": " + problem + "\n";
      }
    }
  }

  std::printf(
      "[ kills  ] %s: %zu operations, %d cases (%d with the recovery cut off, %d killed while waiting for a held "
      "file, %d recoveries meeting a held file): %d undone, %d finished, %d killed before the journal, %d after "
      "the run\n",
      GetParam().name, operations.size(), tally.cases, recoveryCases, heldCases, heldRecoveries, tally.undone,
      tally.finished, tally.untouched, tally.completed);
  EXPECT_GT(tally.undone, 0);
  EXPECT_GT(tally.finished, 0);
  EXPECT_GT(heldCases, 0);
  EXPECT_GT(heldRecoveries, 0);
  EXPECT_EQ(failures, "");
}

INSTANTIATE_TEST_SUITE_P(Kills, KillMatrixTest, testing::ValuesIn(test::kScenarios),
                         [](const testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace havenlicht
