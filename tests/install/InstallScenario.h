#pragma once
// The installations that the fault matrix and the kill matrix put through
// their cases: a game and a package in temporary folders.
#include <windows.h>

#include <ostream>
#include <string>
#include <utility>

#include "game/GameFileView.h"
#include "install/InstallRun.h"
#include "install/TableBackup.h"
#include "support/Files.h"
#include "support/GameFixture.h"
#include "win/Text.h"

namespace havenlicht::test {

// The start's backup of the table in a game folder that is not virtualized,
// the step that follows the start's recovery.
inline void BackUpTable(const std::wstring& gameFolder) {
  struct NotVirtualized : VirtualizationProbe {
    bool IsUnderVirtualizedRoot(const std::wstring&) override { return false; }
    std::wstring VirtualStoreFolder(const std::wstring&) override { return {}; }
    bool CanWriteGameFiles(const std::wstring&) override { return true; }
    bool FileExists(const std::wstring&) override { return false; }
  } probe;
  BackUpTextTable(GameFileView{gameFolder, {}, gameFolder, false}, probe);
}

// A game and a package as a user has them just before pressing "Installieren".
struct Scenario {
  const char* name;
  // Traces of earlier installations: a text table of the full 34001 bytes
  // as an installation writes it, an earlier install of scene 1 in the
  // game's scene folder and a sample copy left in the game folder.
  bool leftovers;
  // The game on drive T:, the package on another drive. Otherwise both
  // share a drive (T: for the disk faults).
  bool acrossDrives;
};

inline const Scenario kScenarios[] = {
    {"fresh", false, false}, {"leftovers", true, false}, {"acrossDrives", false, true}};

inline void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

class Setting {
 public:
  Setting(const Scenario& scenario, const std::string& gameParent, const std::string& packageParent)
      : game_("game", gameParent), package_("pkg", packageParent) {
    std::string table = EncodeTextTable(SampleTextTable());
    if (scenario.leftovers) table.resize(34001, '\x1A');
    WriteBytes(game_ / "1602.exe", "stand-in");
    WriteBytes(game_ / "text.cod", table);
    WriteBytes(game_ / "textcod.bak", table);
    MakeFolder(game_ / "Szenes");
    WriteBytes(game_ / "Szenes\\Andere0.szs", MakeScene("another campaign", 1500));

    // Scenes 0, 1 and 3 named; scene 2 has a file but a blank name.
    plan_.sceneNames = {"Die Robbeninsel", "Nebel", "  ", "Der lange Winter", ""};
    WriteBytes(package_ / "Havenlicht.exe", "program");
    WriteBytes(package_ / "Kartwerk.ini", "[Kampagnenname]\r\nName=Nordmeer\r\n[Szenes]\r\nAnzahl=4\r\n");
    WriteBytes(package_ / "Kampagnensample.szs", std::string(3000, '\x11'));
    // Scene 1 fills its last 4 KB page: installed with the header in front,
    // it needs one more page of the drive.
    const size_t sizes[] = {20000, 8192, 700, 15000};
    for (int n = 0; n < 4; ++n)
      WriteBytes(package_ / ("Nordmeer" + std::to_string(n) + ".szs"),
                 MakeScene("Auftrag " + std::to_string(n), sizes[n]));
    if (scenario.leftovers) {
      WriteBytes(game_ / "Szenes\\Nordmeer1.szs", MakeScene("older scene 1", 45000));
      WriteBytes(game_ / "Kampagnensample.szs", std::string(2000, '\x22'));
    }

    plan_.gameFolder = win::Widen(game_.Path());
    plan_.packageFolder = win::Widen(package_.Path());
    plan_.scenesFolder = win::Widen(game_.Path() + "Szenes\\");
    plan_.campaignName = "Nordmeer";
  }

  const InstallPlan& Plan() const { return plan_; }
  TreeSnapshot Game() const { return SnapshotTree(game_.Path()); }
  TreeSnapshot Package() const { return SnapshotTree(package_.Path()); }

  // Where a path lies, for reports and snapshots: ("game", "text.cod").
  std::pair<std::string, std::string> Place(const std::string& path) const {
    for (const auto& [folder, label] : {std::pair{game_.Path(), "game"}, std::pair{package_.Path(), "pkg"}}) {
      if (path.size() >= folder.size() && _stricmp(path.substr(0, folder.size()).c_str(), folder.c_str()) == 0)
        return {label, path.substr(folder.size())};
    }
    return {"", path};
  }
  std::string Describe(const std::string& path) const {
    auto [label, rest] = Place(path);
    return label.empty() ? rest : label + "\\" + rest;
  }
  // A text with the folders' paths written as "game\" and "pkg\".
  std::string Shorten(std::string text) const {
    for (const auto& [folder, label] : {std::pair{game_.Path(), "game\\"}, std::pair{package_.Path(), "pkg\\"}}) {
      for (size_t at; (at = text.find(folder)) != std::string::npos;) text.replace(at, folder.size(), label);
    }
    return text;
  }

 private:
  TempFolder game_;
  TempFolder package_;
  InstallPlan plan_;
};

}  // namespace havenlicht::test
