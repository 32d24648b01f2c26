// install: the installation run (RunInstallation) of a campaign of five
// 2 MB scenes (and a 2 MB sample scene) into a game with a full-sized text
// table, over plain CopyFile calls for the same bytes (the five scenes into
// the scene folder and three copies the size of the text table: the decoded,
// the registered and the encoded table) plus the deletions the run must make
// (the package's files and the working file). The run's journal, its
// flushes, the backup of the table and the copy of the sample into the game
// folder are all part of the installation side. Package and game share a
// drive, as when a package is unpacked on the game's drive. The view draws
// no bar steps and does not pause; the message sink answers the closing
// message. Each side gets a fresh fixture, written through to the disk, in
// each round, and the sides take turns in going first.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "install/InstallRun.h"
#include "package/core/SceneLayout.h"
#include "support/Files.h"
#include "support/GameFixture.h"
#include "support/SilentInstallView.h"
#include "win/Handles.h"
#include "win/MessageBox.h"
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
  win::FindHandle find(FindFirstFileW(win::Widen(folder + "*").c_str(), &entry));
  if (!find.Valid()) return;
  do {
    const std::string name = win::Narrow(entry.cFileName);
    if (name == "." || name == "..") continue;
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      FlushTree(folder + name + "\\");
      continue;
    }
    win::FileHandle file(CreateFileW(win::Widen(folder + name).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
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

double TimeInstallation() {
  Fixture fixture;
  SilentInstallView view;
  const double seconds = TimeOf([&] {
    if (RunInstallation(fixture.plan, view) != InstallOutcome::Installed) Fail("the installation failed");
  });
  for (int n = 0; n < 5; ++n)
    if (!FileExists(SceneFileName(win::Narrow(fixture.plan.scenesFolder), kCampaign, n)))
      Fail("a scene was not installed");
  return seconds;
}

void Copy(const std::string& from, const std::string& to) {
  if (!CopyFileW(win::Widen(from).c_str(), win::Widen(to).c_str(), FALSE)) Fail("cannot copy " + from);
}

struct CopyTimes {
  double copies = 0;
  double deletions = 0;
};

// The copies, then, timed apart, the deletions a copying run ends with:
// the package's files and the working file.
CopyTimes TimeCopies() {
  Fixture fixture;
  // The same folders as the run's, as the test fixtures name them.
  struct {
    std::string gameFolder, packageFolder, scenesFolder;
  } plan{win::Narrow(fixture.plan.gameFolder), win::Narrow(fixture.plan.packageFolder),
         win::Narrow(fixture.plan.scenesFolder)};
  CopyTimes times;
  times.copies = TimeOf([&] {
    Copy(plan.gameFolder + "text.cod", plan.gameFolder + "text.txt");
    Copy(plan.gameFolder + "text.txt", plan.gameFolder + "text.neu");
    Copy(plan.gameFolder + "text.neu", plan.gameFolder + "text.cod");
    for (int n = 0; n < 5; ++n)
      Copy(SceneFileName(plan.packageFolder, kCampaign, n), SceneFileName(plan.scenesFolder, kCampaign, n));
  });
  times.deletions = TimeOf([&] {
    std::vector<std::string> files = {plan.gameFolder + "text.neu"};
    for (int n = 0; n < 5; ++n) files.push_back(SceneFileName(plan.packageFolder, kCampaign, n));
    files.push_back(plan.packageFolder + kSampleSceneName);
    files.push_back(plan.packageFolder + kDescriptionFileName);
    for (const std::string& file : files)
      if (!DeleteFileW(win::Widen(file).c_str())) Fail("cannot delete " + file);
  });
  return times;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = Rounds(argc, argv, 11);
  TimeInstallation();  // warms the caches
  TimeCopies();

  std::vector<double> install, copies, deletions, ratios, withDeletions;
  for (int round = 0; round < rounds; ++round) {
    double i = 0;
    CopyTimes c;
    if (round % 2 == 0) {
      i = TimeInstallation();
      c = TimeCopies();
    } else {
      c = TimeCopies();
      i = TimeInstallation();
    }
    install.push_back(i * 1000);
    copies.push_back(c.copies * 1000);
    deletions.push_back(c.deletions * 1000);
    ratios.push_back(i / c.copies);
    withDeletions.push_back(i / (c.copies + c.deletions));
  }
  PrintDetail("install: installation %s ms; CopyFile %s ms; deleting the package and the working file %s ms",
              Listed(install, "%.1f").c_str(), Listed(copies, "%.1f").c_str(), Listed(deletions, "%.1f").c_str());
  PrintDetail("install: ratio to CopyFile alone %.3f", Median(ratios));
  PrintFigure("install", Median(withDeletions), Goal::AtMost, 1.25);
  return 0;
}
