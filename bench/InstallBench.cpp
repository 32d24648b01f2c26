// install: the installation run (RunInstallation) of a campaign of five
// 2 MB scenes (and a 2 MB sample scene) into a game with a full-sized text
// table, over the plainest code that does the installation's file work with
// the same durability: the sample copied into the game folder (and deleted
// there at the end); the table's decode, registration and encode as three
// CopyFile passes, the last one into a temporary file that is flushed,
// moved over text.cod and flushed again; each scene copied with CopyFile and
// then flushed; the package's files and the working files deleted. The run's
// journal, the backup of the table and its checks are its own price and stay
// on its side. Package and game share a drive, as when a package is unpacked
// on the game's drive. The view draws no bar steps and does not pause. Each side
// gets a fresh fixture, written through to the disk, in each round, and the
// sides take turns in going first. Each side's phases are timed too: the
// run's from its file operations as the file layer announces them.
#include <windows.h>

#include <array>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "base/GameFiles.h"
#include "fs/FileEvents.h"
#include "fs/Handle.h"
#include "fs/Native.h"
#include "install/InstallRun.h"
#include "package/core/SceneLayout.h"
#include "support/Files.h"
#include "support/GameFixture.h"
#include "support/SilentInstallView.h"
#include "win/Text.h"

using namespace havenlicht;
using namespace havenlicht::bench;
using namespace havenlicht::test;

namespace {

// 2 MB, within the 2,000,001 bytes a package scene may have.
constexpr std::size_t kSceneSize = 2000000;
constexpr char kCampaign[] = "Nordmeer";

// A plain text table of the game's size: the fixture's table with filler
// sections after it, leaving room for five more scene names.
std::string FullSizedTable() {
  std::string table = SampleTextTable();
  for (int n = 0; table.size() < 33000; ++n) {
    if (n % 100 == 0) table += "[FUELLER" + std::to_string(n / 100) + "]\r\n";
    table += "Eintrag " + std::to_string(n) + " f\xFCr die Geb\xE4ude der Insel\r\n";
  }
  return table;
}

// Writes every file below the folder through to the disk: a fixture's
// unwritten bytes would otherwise be paid for by whichever side first asks
// the file system to flush (the text table's replacement does).
void FlushTree(const std::string& folder) {
  WIN32_FIND_DATAW entry;
  fs::FindHandle find(FindFirstFileW(win::Widen(folder + "*").c_str(), &entry));
  if (!find.Valid()) return;
  do {
    const std::string name = win::Narrow(entry.cFileName);
    if (name == "." || name == "..") continue;
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      FlushTree(folder + name + "\\");
      continue;
    }
    fs::FileHandle file(CreateFileW(win::Widen(folder + name).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.Valid()) FlushFileBuffers(file.Get());
  } while (FindNextFileW(find.Get(), &entry));
}

// A game installation and a package folder with five named 2 MB scenes, on
// the disk.
struct Fixture {
  Fixture() : game("v10005", FullSizedTable()), package("pkg") {
    PackageContent content;
    content.campaignName = kCampaign;
    content.sceneNames = {"Die Robbeninsel", "Nebel vor Helgoland", "Der lange Winter", "Eisgang", "Heimkehr"};
    WriteBytes(package / kDescriptionFileName, KartwerkIni(content));
    WriteBytes(package / kSampleSceneName, MakeScene("&bMuster", kSceneSize));
    for (int n = 0; n < 5; ++n)
      WriteBytes(SceneFileName(package.Path(), kCampaign, n),
                 MakeScene("&bAuftrag " + std::to_string(n) + ":\r\nBesiedeln Sie die Insel.", kSceneSize));
    plan = {
        win::Widen(game.Path()), win::Widen(package.Path()), win::Widen(game / "Szenes\\"), kCampaign, {}, {}, false};
    for (int n = 0; n < 5; ++n) plan.sceneNames[n] = content.sceneNames[n];
    FlushTree(game.Path());
    FlushTree(package.Path());
  }

  GameInstallation game;
  TempFolder package;
  InstallPlan plan;
};

// The phases of one side: where each begins, in order, and the end.
template <std::size_t N>
struct Phases {
  std::array<double, N> start{};
  double end = 0;
  std::size_t reached = 0;  // phases begun so far

  // Begins phase `index` (and every phase before it that was not begun:
  // a phase that has no work of its own takes no time).
  void Begin(std::size_t index) {
    const double now = Now();
    for (; reached <= index && reached < N; ++reached) start[reached] = now;
  }
  double Total() const { return end - start[0]; }
  double Length(std::size_t index) const { return (index + 1 < N ? start[index + 1] : end) - start[index]; }
};

// The run's phases, as the bench tells them apart.
enum RunPhase : std::size_t { kJournal, kRunTable, kRunSample, kRunScenes, kJournalInPlace, kRunEnd, kRunPhases };
constexpr const char* kRunPhaseNames[kRunPhases] = {"journal", "table", "sample", "scenes", "journal in place", "end"};
using RunPhases = Phases<kRunPhases>;

// A view that marks where the run's phases begin: the table is written when
// the bar is raised the second time, and the run is over when it pauses.
class PhaseView : public SilentInstallView {
 public:
  explicit PhaseView(RunPhases& phases) : phases_(phases) {}
  void AdvanceProgressTo(int) override {
    if (++advances_ == 2) phases_.Begin(kRunSample);
  }
  void Pause(unsigned) override { phases_.end = Now(); }

 private:
  RunPhases& phases_;
  int advances_ = 0;
};

// The file layer's calls of the last installation timed, by kind.
fs::native::CallCounts lastRunCalls;

fs::native::CallCounts CallsSince(const fs::native::CallCounts& before) {
  const fs::native::CallCounts& now = fs::native::Counts();
  return {now.opens - before.opens,
          now.handleQueries - before.handleQueries,
          now.volumeQueries - before.volumeQueries,
          now.finalPathQueries - before.finalPathQueries,
          now.flushes - before.flushes,
          now.renames - before.renames,
          now.deletions - before.deletions};
}

RunPhases TimeInstallation() {
  Fixture fixture;
  RunPhases phases;
  PhaseView view(phases);
  const std::wstring table = fixture.plan.gameFolder + L"text.cod";
  const std::wstring& scenes = fixture.plan.scenesFolder;
  const std::wstring journal = fixture.plan.gameFolder + win::Widen(kJournalFileName);
  // The file layer announces each operation before it starts it: the first
  // on the table starts the table's phase, the first in the scene folder
  // the scenes', the journal written after them (once every scene is
  // flushed) its second writing, the first deletion the end.
  fs::SetFileOperationObserver([&](fs::FileOperation kind, const std::wstring& path) {
    if (kind == fs::FileOperation::Delete)
      phases.Begin(kRunEnd);
    else if (path.rfind(scenes, 0) == 0)
      phases.Begin(kRunScenes);
    else if (path == journal && phases.reached > kRunScenes)
      phases.Begin(kJournalInPlace);
    else if (path == table)
      phases.Begin(kRunTable);
  });
  const fs::native::CallCounts before = fs::native::Counts();
  phases.Begin(kJournal);
  if (RunInstallation(fixture.plan, view) != InstallOutcome::Installed) Fail("the installation failed");
  lastRunCalls = CallsSince(before);
  fs::SetFileOperationObserver(nullptr);
  if (phases.reached != kRunPhases || phases.end == 0) Fail("the run's phases were not all seen");
  for (int n = 0; n < 5; ++n)
    if (!FileExists(SceneFileName(win::Narrow(fixture.plan.scenesFolder), kCampaign, n)))
      Fail("a scene was not installed");
  return phases;
}

void Copy(const std::string& from, const std::string& to) {
  if (!CopyFileW(win::Widen(from).c_str(), win::Widen(to).c_str(), FALSE)) Fail("cannot copy " + from);
}

// FlushFileBuffers needs a handle that may write.
void Flush(const std::string& path) {
  fs::FileHandle file(
      CreateFileW(win::Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid() || !FlushFileBuffers(file.Get())) Fail("cannot flush " + path);
}

void Delete(const std::string& path) {
  if (!DeleteFileW(win::Widen(path).c_str())) Fail("cannot delete " + path);
}

enum ReferencePhase : std::size_t {
  kReferenceTable,
  kReferenceSample,
  kReferenceScenes,
  kReferenceEnd,
  kReferencePhases
};
constexpr const char* kReferencePhaseNames[kReferencePhases] = {"table", "sample", "scenes", "end"};
using ReferencePhases = Phases<kReferencePhases>;

// The installation's file work done plainly, with the durability the run
// gives it: what replaces a file of the game is flushed before it takes the
// file's name and again after, so that the rename is on the disk too; every
// scene is on the disk before the package goes; the sample's copy and the
// working files are not flushed, nor are the deletions, on either side.
ReferencePhases TimeReference() {
  Fixture fixture;
  const std::string game = win::Narrow(fixture.plan.gameFolder);
  const std::string package = win::Narrow(fixture.plan.packageFolder);
  const std::string scenes = win::Narrow(fixture.plan.scenesFolder);
  const std::string table = game + "text.cod";
  const std::string newTable = table + ".neu";
  ReferencePhases phases;
  phases.Begin(kReferenceTable);
  // Decode, registration, encode: the last into a temporary file, flushed,
  // then moved over the table and flushed again under its new name, as the
  // run replaces it: both the bytes and the rename on the disk before the
  // next step. (MOVEFILE_WRITE_THROUGH alone flushes on Windows, but not
  // under Wine.)
  Copy(table, game + "text.txt");
  Copy(game + "text.txt", game + "text.reg");
  Copy(game + "text.reg", newTable);
  Flush(newTable);
  if (!MoveFileExW(win::Widen(newTable).c_str(), win::Widen(table).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    Fail("cannot move the new table into place");
  Flush(table);
  phases.Begin(kReferenceSample);
  Copy(package + kSampleSceneName, game + kSampleSceneName);
  phases.Begin(kReferenceScenes);
  for (int n = 0; n < 5; ++n) {
    const std::string scene = SceneFileName(scenes, kCampaign, n);
    Copy(SceneFileName(package, kCampaign, n), scene);
    Flush(scene);
  }
  phases.Begin(kReferenceEnd);
  Delete(game + kSampleSceneName);
  Delete(game + "text.txt");
  Delete(game + "text.reg");
  for (int n = 0; n < 5; ++n) Delete(SceneFileName(package, kCampaign, n));
  Delete(package + kSampleSceneName);
  Delete(package + kDescriptionFileName);
  phases.end = Now();
  return phases;
}

// "name 1.2 3.4 ..." for each phase: the median of the rounds, in ms.
template <std::size_t N>
std::string PhaseMedians(const std::vector<Phases<N>>& rounds, const char* const (&names)[N]) {
  std::string text;
  char number[64];
  for (std::size_t i = 0; i < N; ++i) {
    std::vector<double> lengths;
    for (const auto& round : rounds) lengths.push_back(round.Length(i) * 1000);
    std::snprintf(number, sizeof number, "%s%s %.1f", i ? ", " : "", names[i], Median(lengths));
    text += number;
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = Rounds(argc, argv, 21);
  TimeInstallation();  // warms the caches
  TimeReference();

  std::vector<RunPhases> runs;
  std::vector<ReferencePhases> references;
  std::vector<double> install, reference, ratios;
  for (int round = 0; round < rounds; ++round) {
    if (round % 2 == 0) {
      runs.push_back(TimeInstallation());
      references.push_back(TimeReference());
    } else {
      references.push_back(TimeReference());
      runs.push_back(TimeInstallation());
    }
    install.push_back(runs.back().Total() * 1000);
    reference.push_back(references.back().Total() * 1000);
    ratios.push_back(runs.back().Total() / references.back().Total());
  }
  PrintDetail("install: installation %s ms; durable plain reference %s ms", Listed(install, "%.1f").c_str(),
              Listed(reference, "%.1f").c_str());
  PrintDetail("install: installation's phases (median ms) %s", PhaseMedians(runs, kRunPhaseNames).c_str());
  PrintDetail("install: reference's phases (median ms) %s", PhaseMedians(references, kReferencePhaseNames).c_str());
  PrintDetail(
      "install: file calls of one installation: %u opens, %u handle queries, %u volume queries, %u final-path "
      "queries, %u flushes, %u renames, %u deletions",
      lastRunCalls.opens, lastRunCalls.handleQueries, lastRunCalls.volumeQueries, lastRunCalls.finalPathQueries,
      lastRunCalls.flushes, lastRunCalls.renames, lastRunCalls.deletions);
  PrintFigure("install", Median(ratios), Goal::AtMost, 1.25);
  return 0;
}
