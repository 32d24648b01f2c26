#pragma once
#include <string>
#include <vector>

#include "support/Files.h"

namespace havenlicht::test {

// Fixtures for end-to-end tests: a simulated game installation, its registry
// entry and a campaign package holding a copy of the real program. Texts and
// file contents are Windows-1252 bytes; paths as support/PathText.h says;
// folders end in a backslash.

// The build folder of the running test program (the one that holds standin\).
std::string BuildFolder();
// A stand-in for the game's executable, by its version variant ("v10005",
// "v10004", "dotted", "noversion", "notranslation").
std::string StandinPath(const std::string& variant);
// The program under test, dist\Havenlicht.exe: Q:\ in the test prefix, else
// found beside the build tree.
std::string ProgramPath();

// The game's byte code: character c is stored as (256 - c) mod 256.
std::string EncodeTextTable(const std::string& plain);
// A plain text table shaped like the game's: some sections, then the campaign
// section "[KAMPAGNE]" with two campaigns of five scene lines each, two
// closing lines, "[FIGKIND]", more sections. Lines end in CR LF.
std::string SampleTextTable();

// Writes a game into an existing folder: "1602.exe" (a stand-in), "text.cod"
// encoded from the plain table, an empty "Szenes" folder.
void WriteGameFiles(const std::string& folder, const std::string& standinVariant = "v10005",
                    const std::string& plainTable = SampleTextTable());

// A game folder with the files WriteGameFiles writes. Removed at scope exit.
class GameInstallation {
 public:
  // In the system's temporary folder, or below `parent` when one is given.
  explicit GameInstallation(const std::string& standinVariant = "v10005",
                            const std::string& plainTable = SampleTextTable(), const std::string& parent = "");
  const std::string& Path() const { return folder_.Path(); }
  std::string operator/(const std::string& name) const { return folder_ / name; }

 private:
  TempFolder folder_;
};

// The game's App Paths registration: HKLM "...\App Paths\1602.exe", value
// "Path", in the 32-bit registry view. The key is removed at scope exit.
class AppPathsEntry {
 public:
  // Registers the folder as given (no backslash is added or removed).
  explicit AppPathsEntry(const std::string& folder);
  AppPathsEntry(const AppPathsEntry&) = delete;
  AppPathsEntry& operator=(const AppPathsEntry&) = delete;
  ~AppPathsEntry();
  // Removes the key with everything below it, in both registry views.
  static void Remove();
};

// What a campaign package holds.
struct PackageContent {
  std::string campaignName = "Nordmeer";
  std::string authorName = "Kartograph Jansen";
  std::vector<std::string> sceneNames = {"Die Robbeninsel", "Nebel vor Helgoland", "Der lange Winter"};
  // One scene file per entry, named campaignName + index + ".szs".
  std::vector<std::string> briefings = {"&bAuftrag:\r\nBesiedeln Sie die Robbeninsel.",
                                        "&c0,0,128;Nebel\r\nF\xFChren Sie Ihre Flotte sicher durch die Untiefen.",
                                        "&bAuftrag:\r\n\xDC"
                                        "berstehen Sie den Winter mit gen\xFCgend Vorr\xE4ten."};
  std::string sample = std::string(64, '\x11');
};

// "Kartwerk.ini" for the content: [Kampagnenname], [Verfasser], [Szenes]
// Anzahl = number of scene names, [Kampagne] Szene0..
std::string KartwerkIni(const PackageContent& content);
// A scene file of `size` bytes: non-zero filler with the briefing at offset
// 1264, ended by a zero byte.
std::string MakeScene(const std::string& briefing, size_t size = 4000);

// A package folder: a copy of the program, "Kartwerk.ini",
// "Kampagnensample.szs" and the scene files. Removed at scope exit.
class CampaignPackage {
 public:
  // In the system's temporary folder, or below `parent` when one is given.
  explicit CampaignPackage(const PackageContent& content = {}, const std::string& parent = "");
  const std::string& Path() const { return folder_.Path(); }
  std::string operator/(const std::string& name) const { return folder_ / name; }
  std::string Program() const { return folder_ / "Havenlicht.exe"; }

 private:
  TempFolder folder_;
};

}  // namespace havenlicht::test
