// The fault matrix of the installation run: every file operation of a run,
// in order, meets every fault that can happen there, one case at a time.
// Each case starts from a fresh game and package; afterwards the game must be
// exactly as before the run or exactly the complete installation, the package
// complete unless the campaign was installed, and the run must have ended in
// one of its three foreseen ways.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/ErrorTexts.h"
#include "app/FilePatience.h"
#include "base/Error.h"
#include "base/GameFiles.h"
#include "fs/FileEvents.h"
#include "fs/Handle.h"
#include "install/InstallJournal.h"
#include "install/InstallRun.h"
#include "install/InstallScenario.h"
#include "support/Files.h"
#include "support/GameFixture.h"
#include "support/SilentInstallView.h"
#include "support/SmallDrive.h"
#include "win/MessageBox.h"
#include "win/Text.h"

namespace havenlicht {
namespace {

using fs::FileOperation;
using test::EmptySmallDrive;
using test::FillSmallDrive;
using test::kSmallDrive;
using test::SmallDriveAvailable;

enum class Fault {
  Missing,    // deleted just before the operation
  HeldOpen,   // opened without sharing just before, closed after the run
  ReadOnly,   // FILE_ATTRIBUTE_READONLY set just before
  DiskFull,   // the drive filled up to the last page just before
  DiskTight,  // the drive filled up to one page (4 KB) just before
  // Opened without sharing just before, as another program holds a file for
  // a moment; the run waits with the program's own policy (its pauses
  // counted, not slept):
  HeldBriefly,     // given up again after the run's second pause
  HeldThroughout,  // given up only after the run
};

// The pauses the run waits out before a file held briefly comes free.
constexpr int kPausesHeldBriefly = 2;

const char* FaultName(Fault fault) {
  switch (fault) {
    case Fault::Missing:
      return "missing";
    case Fault::HeldOpen:
      return "held open";
    case Fault::ReadOnly:
      return "read-only";
    case Fault::DiskFull:
      return "disk full";
    case Fault::DiskTight:
      return "disk tight";
    case Fault::HeldBriefly:
      return "held briefly";
    case Fault::HeldThroughout:
      return "held throughout";
  }
  return "?";
}

const char* OperationName(FileOperation kind) {
  switch (kind) {
    case FileOperation::Read:
      return "Read";
    case FileOperation::Write:
      return "Write";
    case FileOperation::CopyTo:
      return "CopyTo";
    case FileOperation::MoveTo:
      return "MoveTo";
    case FileOperation::Delete:
      return "Delete";
  }
  return "?";
}

bool IsDiskFault(Fault fault) { return fault == Fault::DiskFull || fault == Fault::DiskTight; }
bool IsHold(Fault fault) {
  return fault == Fault::HeldOpen || fault == Fault::HeldBriefly || fault == Fault::HeldThroughout;
}
bool RunWaits(Fault fault) { return fault == Fault::HeldBriefly || fault == Fault::HeldThroughout; }

// The entry of a snapshot that names the same file, letter case aside.
std::optional<std::string> EntryFor(const test::TreeSnapshot& snapshot, const std::string& relative) {
  for (const auto& [name, bytes] : snapshot)
    if (_stricmp(name.c_str(), relative.c_str()) == 0) return name;
  return std::nullopt;
}

// One operation of the run as the file layers announce it.
struct Operation {
  FileOperation kind;
  std::string path;
  bool fileThere;     // the file existed when the operation began
  std::string where;  // the path as "game\..." or "pkg\..."
};

using test::kScenarios;
using test::Scenario;
using test::Setting;

void PrintTo(Fault fault, std::ostream* out) { *out << FaultName(fault); }

// How a run ended.
struct Ending {
  std::optional<InstallOutcome> outcome;  // none: it threw
  std::string error;                      // the thrown error's text
  bool foreignError = false;              // something other than an Error was thrown
  std::vector<win::Message> messages;
};

Ending RunAndWatch(const InstallPlan& plan, const fs::Patience& retry = {}) {
  Ending ending;
  win::SetMessageSink([&](const win::Message& m) { ending.messages.push_back(m); });
  test::SilentInstallView view;
  try {
    ending.outcome = RunInstallation(plan, view, retry);
  } catch (const Error& e) {
    ending.error = win::Narrow(ErrorMessage(e));
  } catch (const std::exception& e) {
    ending.error = win::Narrow(ErrorMessage(e));
    ending.foreignError = true;
  }
  win::SetMessageSink(nullptr);
  return ending;
}

// Applies one fault to the file of the operation with the given index and
// undoes what can be undone after the run.
class Injection {
 public:
  Injection(size_t index, Fault fault) : index_(index), fault_(fault) {}
  Injection(const Injection&) = delete;
  Injection& operator=(const Injection&) = delete;
  ~Injection() { Release(); }

  void Observe(FileOperation, const std::wstring& widePath) {
    const std::string path = win::Narrow(widePath);
    if (seen_++ != index_) return;
    path_ = path;
    if (test::FileExists(path)) bytes_ = test::ReadBytes(path);
    switch (fault_) {
      case Fault::Missing:
        applied_ = DeleteFileW(widePath.c_str()) != FALSE;
        break;
      case Fault::HeldOpen:
      case Fault::HeldBriefly:
      case Fault::HeldThroughout:
        held_ = fs::FileHandle(
            CreateFileW(widePath.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        applied_ = held_.Valid();
        break;
      case Fault::ReadOnly:
        applied_ = SetFileAttributesW(widePath.c_str(), FILE_ATTRIBUTE_READONLY) != FALSE;
        break;
      case Fault::DiskFull:
        applied_ = FillSmallDrive(0);
        break;
      case Fault::DiskTight:
        applied_ = FillSmallDrive(6000);
        break;
    }
  }
  // The lock is given up and the drive emptied again; a read-only attribute
  // stays (snapshots compare bytes only).
  void Release() {
    Free();
    if (IsDiskFault(fault_)) EmptySmallDrive();
  }
  // The other program lets go of the file.
  void Free() { held_.Close(); }
  bool Reached() const { return !path_.empty(); }
  bool Applied() const { return applied_; }
  const std::string& Path() const { return path_; }
  // The file's bytes when the fault struck, if it existed.
  const std::optional<std::string>& Bytes() const { return bytes_; }

 private:
  size_t index_;
  Fault fault_;
  size_t seen_ = 0;
  bool applied_ = false;
  std::string path_;
  std::optional<std::string> bytes_;
  fs::FileHandle held_;
};

// The texts a stage-1 stop may show for each fault.
bool KnownErrorText(Fault fault, const std::string& text) {
  static const std::regex kOpenOrCreate(
      "Datei .* kann nicht (ge\xF6"
      "ffnet|erstellt) werden");
  switch (fault) {
    case Fault::Missing:
      return text == "Datei nicht gefunden" || std::regex_match(text, kOpenOrCreate);
    case Fault::HeldOpen:
    case Fault::HeldThroughout:
      return text == "I/O-Fehler 32" || text == "Dateizugriff verweigert" || std::regex_match(text, kOpenOrCreate);
    case Fault::ReadOnly:
      return text == "Dateizugriff verweigert" || std::regex_match(text, kOpenOrCreate);
    case Fault::DiskFull:
    case Fault::DiskTight:
      return text == win::Narrow(ErrorMessage(InOutError(kDiskFullCode))) || text == "I/O-Fehler 112" ||
             text == "Stream-Write-Fehler";
    case Fault::HeldBriefly:
      return false;  // the run must wait for the file instead
  }
  return false;
}

// Which faults can strike an operation: a file that is there can vanish, be
// held open or be made read-only; a drive can fill up before anything is
// written to it. The run holds its journal from its making to its removal,
// shared for reading only: no other program can remove it, hold it or
// change its attributes meanwhile.
bool Applies(Fault fault, const Operation& op) {
  const bool liveJournal = op.fileThere && op.where.size() >= std::strlen(kJournalFileName) &&
                           op.where.substr(op.where.size() - std::strlen(kJournalFileName)) == kJournalFileName;
  if (liveJournal && !IsDiskFault(fault)) return false;
  switch (fault) {
    case Fault::Missing:
    case Fault::HeldOpen:
    case Fault::ReadOnly:
    case Fault::HeldBriefly:
    case Fault::HeldThroughout:
      return op.fileThere;
    case Fault::DiskFull:
    case Fault::DiskTight:
      return op.kind != FileOperation::Read && op.kind != FileOperation::Delete;
  }
  return false;
}

// The states a folder may be in after a case besides the one expected. What
// the fault did itself stays: a file it deleted may be missing (or be put back
// by the rollback); a file it holds open cannot be deleted and may remain as
// it was; after a completed run a package file it made read-only may remain
// (the package's deletion leaves what it cannot delete).
std::string Mismatch(const std::string& folder, const test::TreeSnapshot& expected, const test::TreeSnapshot& actual,
                     Fault fault, const Injection& injection, const Setting& setting, bool installed) {
  std::vector<test::TreeSnapshot> candidates{expected};
  const auto [place, relative] = setting.Place(injection.Path());
  if (place == folder) {
    if (fault == Fault::Missing) {
      test::TreeSnapshot without = expected;
      if (auto entry = EntryFor(without, relative)) without.erase(*entry);
      candidates.push_back(without);
    }
    const bool kept = fault == Fault::HeldOpen || fault == Fault::HeldThroughout ||
                      (fault == Fault::ReadOnly && folder == "pkg" && installed);
    if (kept && injection.Bytes()) {
      test::TreeSnapshot with = expected;
      with[EntryFor(actual, relative).value_or(relative)] = *injection.Bytes();
      candidates.push_back(with);
    }
  }
  for (const auto& candidate : candidates)
    if (candidate == actual) return "";
  return test::DescribeDifference(expected, actual);
}

// How the cases of one matrix ended.
struct Tally {
  int cases = 0, installed = 0, rolledBack = 0, stopped = 0, leftToNextStart = 0, waited = 0;
  std::set<std::string> errorTexts;
};

class FaultMatrixTest : public testing::TestWithParam<std::tuple<Scenario, Fault>> {
 protected:
  void SetUp() override {
    if (IsDiskFault(Fault_()) || Scenario_().acrossDrives) {
      if (!SmallDriveAvailable())
        GTEST_SKIP() << "drive T: (a small RAM drive, set up by scripts/test when run as root) is missing: "
                        "disk-full and cross-drive cases not run";
      EmptySmallDrive();
      gameParent_ = kSmallDrive;
      packageParent_ = Scenario_().acrossDrives ? "" : kSmallDrive;
    }
  }
  void TearDown() override { fs::SetFileOperationObserver(nullptr); }

  const Scenario& Scenario_() const { return std::get<0>(GetParam()); }
  Fault Fault_() const { return std::get<1>(GetParam()); }

  // Runs the case with the fault at operation `index`; returns what is wrong
  // with its outcome, empty when nothing is.
  std::string RunCase(size_t index, Tally& tally) const {
    Setting setting(Scenario_(), gameParent_, packageParent_);
    const test::TreeSnapshot gameBefore = setting.Game();
    const test::TreeSnapshot packageBefore = setting.Package();
    Injection injection(index, Fault_());
    fs::SetFileOperationObserver(
        [&injection](FileOperation kind, const std::wstring& path) { injection.Observe(kind, path); });
    // The program's policy, its pauses counted instead of slept.
    int pauses = 0;
    unsigned paused = 0;
    fs::Patience retry;
    if (RunWaits(Fault_())) {
      retry = PatientFileAccess();
      retry.wait = [&](unsigned milliseconds) {
        paused += milliseconds;
        if (++pauses == kPausesHeldBriefly && Fault_() == Fault::HeldBriefly) injection.Free();
      };
    }
    const Ending ending = RunAndWatch(setting.Plan(), retry);
    fs::SetFileOperationObserver(nullptr);
    injection.Release();
    if (!injection.Reached()) return "the operation did not come (the run went another way)";
    if (!injection.Applied()) return "the fault could not be applied";
    if (pauses > 0) ++tally.waited;
    if (RunWaits(Fault_()) && pauses == 0) return "the run did not wait for the held file";
    if (Fault_() == Fault::HeldBriefly && pauses != kPausesHeldBriefly)
      return "the run paused " + std::to_string(pauses) + " times for a file free after " +
             std::to_string(kPausesHeldBriefly);
    // Held throughout: the run gave up after 3 seconds of pauses at one
    // operation (it may meet the held file again as it puts the game back).
    if (Fault_() == Fault::HeldThroughout && paused < 3000)
      return "the run gave up after " + std::to_string(paused) + " ms of pauses";
    if (Fault_() == Fault::HeldBriefly && ending.outcome != InstallOutcome::Installed)
      return "a file held for a moment failed the run: " + ending.error;
    // A file that another program still held kept the rollback from putting
    // everything back: the journal stays, and the next start, with that
    // program gone, finishes the rollback.
    const RecoveryReport nextStart =
        RecoverInterruptedInstallation(setting.Plan().gameFolder, setting.Plan().packageFolder);
    const bool installed = ending.outcome == InstallOutcome::Installed;
    const auto leftFor = installed ? RecoveryReport::Outcome::Finished : RecoveryReport::Outcome::Undone;
    if (nextStart.outcome == leftFor && IsHold(Fault_()))
      ++tally.leftToNextStart;
    else if (nextStart.outcome != RecoveryReport::Outcome::NoJournal)
      return "the run left a journal that the next start found " + std::to_string(static_cast<int>(nextStart.outcome));

    auto differs = [&](const char* folder, const test::TreeSnapshot& expected, const test::TreeSnapshot& actual) {
      return Mismatch(folder, expected, actual, Fault_(), injection, setting, installed);
    };
    std::string problem;
    if (ending.foreignError) return "threw a non-Error: " + ending.error;
    if (installed) {
      ++tally.installed;
      if (!ending.messages.empty()) problem += "the run showed a message itself; ";
      if (auto d = differs("game", completeGame_, setting.Game()); !d.empty())
        problem += "installed, but the game is not the complete installation:\n" + d;
      if (auto d = differs("pkg", completePackage_, setting.Package()); !d.empty())
        problem += "installed, but the package was not removed:\n" + d;
      return problem;
    }
    if (ending.outcome == InstallOutcome::SceneCopyFailed) {
      ++tally.rolledBack;
      if (!ending.messages.empty()) problem += "the run showed a message itself; ";
    } else {
      ++tally.stopped;
      tally.errorTexts.insert(setting.Shorten(ending.error));
      if (!ending.messages.empty()) problem += "stopped in stage 1 but showed a message; ";
      if (!KnownErrorText(Fault_(), ending.error)) problem += "stopped with an unforeseen text: " + ending.error + "; ";
    }
    if (auto d = differs("game", gameBefore, setting.Game()); !d.empty())
      problem += "failed, but the game is not as before:\n" + d;
    if (auto d = differs("pkg", packageBefore, setting.Package()); !d.empty())
      problem += "failed, but the package is not complete:\n" + d;
    return problem;
  }

  std::string gameParent_;
  std::string packageParent_;
  test::TreeSnapshot completeGame_, completePackage_;
};

TEST_P(FaultMatrixTest, EveryOperationMeetsTheFault) {
  // A clean run: the operations in order, and the complete installation.
  std::vector<Operation> operations;
  {
    Setting setting(Scenario_(), gameParent_, packageParent_);
    fs::SetFileOperationObserver([&](FileOperation kind, const std::wstring& widePath) {
      const std::string path = win::Narrow(widePath);
      operations.push_back({kind, path, test::FileExists(path), setting.Describe(path)});
    });
    const Ending clean = RunAndWatch(setting.Plan());
    fs::SetFileOperationObserver(nullptr);
    ASSERT_EQ(clean.outcome, InstallOutcome::Installed) << clean.error;
    completeGame_ = setting.Game();
    completePackage_ = setting.Package();
  }
  ASSERT_GT(operations.size(), 20u);

  Tally tally;
  std::string failures;
  int failed = 0;
  for (size_t index = 0; index < operations.size(); ++index) {
    if (!Applies(Fault_(), operations[index])) continue;
    ++tally.cases;
    const std::string problem = RunCase(index, tally);
    if (problem.empty()) continue;
    ++failed;
    failures += "#" + std::to_string(index) + " " + OperationName(operations[index].kind) + " " +
                operations[index].where + ", " + FaultName(Fault_()) + ": " + problem + "\n";
  }

  std::string texts;
  for (const auto& text : tally.errorTexts) texts += " \"" + text + "\"";
  std::printf(
      "[ matrix ] %s, %s: %zu operations, %d cases: %d installed, %d rolled back, %d stopped; %d finished "
      "only by the next start; %d waited for a file (%s )\n",
      Scenario_().name, FaultName(Fault_()), operations.size(), tally.cases, tally.installed, tally.rolledBack,
      tally.stopped, tally.leftToNextStart, tally.waited, texts.c_str());
  EXPECT_GT(tally.cases, 0);
  EXPECT_EQ(failed, 0) << failed << " of " << tally.cases << " cases failed:\n" << failures;
}

// The file layers announce the run's operations in the order they happen.
TEST(FileOperationSequenceTest, TheRunAnnouncesEachFileOperationInOrder) {
  Setting setting(kScenarios[0], "", "");
  std::vector<std::string> seen;
  fs::SetFileOperationObserver([&](FileOperation kind, const std::wstring& path) {
    const std::string place = setting.Describe(win::Narrow(path));
    seen.push_back(std::string(OperationName(kind)) + " " + place);
  });
  const Ending ending = RunAndWatch(setting.Plan());
  fs::SetFileOperationObserver(nullptr);
  ASSERT_EQ(ending.outcome, InstallOutcome::Installed);
  // The journal is made once and held; its stage is appended to it. The
  // table is read once and worked on in memory; the sample's copy gives the
  // header through its own handle. The end tries every name the run may
  // have left, and every package file that was there when the run began.
  const std::vector<std::string> expected = {"Write game\\Havenlicht-Installation.journal",
                                             "Read game\\text.cod",
                                             "Write game\\text.txt",                 // decode
                                             "Write game\\Text.txt",                 // registration
                                             "Write game\\text.cod.havenlicht-alt",  // the table kept
                                             "Write game\\text.cod.havenlicht-alt.hl-neu",
                                             "MoveTo game\\text.cod.havenlicht-alt",
                                             "Write game\\text.cod",
                                             "Write game\\text.cod.havenlicht-neu",  // encode
                                             "MoveTo game\\text.cod",
                                             "Read pkg\\Kampagnensample.szs",
                                             "CopyTo game\\Kampagnensample.szs",  // the sample copied
                                             "Read pkg\\Nordmeer0.szs",
                                             "CopyTo game\\Szenes\\Nordmeer0.szs",
                                             "Read pkg\\Nordmeer1.szs",
                                             "CopyTo game\\Szenes\\Nordmeer1.szs",
                                             "Read pkg\\Nordmeer3.szs",
                                             "CopyTo game\\Szenes\\Nordmeer3.szs",
                                             "Write game\\Havenlicht-Installation.journal",  // every scene in place
                                             "Delete game\\text.txt",
                                             "Delete game\\text.cod.havenlicht-alt",
                                             "Delete game\\text.cod.havenlicht-alt.hl-neu",
                                             "Delete game\\text.cod.havenlicht-neu",
                                             "Delete game\\Kampagnensample.szs",
                                             "Delete pkg\\Nordmeer0.szs",
                                             "Delete pkg\\Nordmeer1.szs",
                                             "Delete pkg\\Nordmeer2.szs",
                                             "Delete pkg\\Nordmeer3.szs",
                                             "Delete pkg\\Kampagnensample.szs",
                                             "Delete pkg\\Kartwerk.ini",
                                             "Delete game\\Havenlicht-Installation.journal"};
  EXPECT_EQ(seen, expected);
}

std::string CaseName(const testing::TestParamInfo<std::tuple<Scenario, Fault>>& info) {
  std::string name = std::string(std::get<0>(info.param).name) + "_" + FaultName(std::get<1>(info.param));
  for (char& c : name)
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultMatrixTest,
                         testing::Combine(testing::ValuesIn(kScenarios),
                                          testing::Values(Fault::Missing, Fault::HeldOpen, Fault::ReadOnly,
                                                          Fault::DiskFull, Fault::DiskTight, Fault::HeldBriefly,
                                                          Fault::HeldThroughout)),
                         CaseName);

}  // namespace
}  // namespace havenlicht
