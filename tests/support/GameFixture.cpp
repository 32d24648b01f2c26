#include "support/GameFixture.h"

#include <windows.h>

#include <algorithm>
#include <stdexcept>

#include "base/Paths.h"
#include "support/PathText.h"
#include "win/Handles.h"
#include "win/Text.h"

namespace havenlicht::test {

namespace {

constexpr wchar_t kAppPathsKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths";
constexpr size_t kBriefingOffset = 1264;

// Resolves the ".." parts of a path. A result of MAX_PATH or more means the buffer was too small;
// then, as on failure, the path comes back unchanged.
std::string FullPath(const std::string& path) {
  wchar_t full[MAX_PATH];
  DWORD n = GetFullPathNameW(WidePath(path).c_str(), MAX_PATH, full, nullptr);
  return n > 0 && n < MAX_PATH ? NarrowPath(full) : path;
}

void CopyInto(const std::string& from, const std::string& to) {
  if (!CopyFileW(WidePath(from).c_str(), WidePath(to).c_str(), FALSE))
    throw std::runtime_error("cannot copy " + from + " to " + to);
}

}  // namespace

std::string BuildFolder() {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::string folder = FolderOfPath(NarrowPath(self));
  // Three characters are a drive root such as "C:\", where the climb ends.
  while (folder.size() > 3) {
    if (FileExists(folder + "standin\\standin_v10005.exe")) return folder;
    // The trailing backslash is cut off first, so that the next step reaches the parent folder.
    folder = FolderOfPath(folder.substr(0, folder.size() - 1));
  }
  throw std::runtime_error("no build folder with standin\\ above the test program");
}

std::string StandinPath(const std::string& variant) {
  std::string path = BuildFolder() + "standin\\standin_" + variant + ".exe";
  if (!FileExists(path)) throw std::runtime_error("no stand-in " + path);
  return path;
}

std::string ProgramPath() {
  // The order matters: a copy on Q: wins over the one in dist.
  for (const std::string& candidate :
       {std::string("Q:\\Havenlicht.exe"), FullPath(BuildFolder() + "..\\..\\dist\\Havenlicht.exe")})
    if (FileExists(candidate)) return candidate;
  throw std::runtime_error("Havenlicht.exe not found (Q:\\ or dist\\ beside the build tree)");
}

std::string EncodeTextTable(const std::string& plain) {
  std::string encoded = plain;
  // 'A' (65) becomes 191, and 191 becomes 65 again, so encoding twice gives back the plain text.
  // Zero gives 256, which the cast brings back to 0.
  for (char& c : encoded) c = static_cast<char>(256 - static_cast<unsigned char>(c));
  return encoded;
}

std::string SampleTextTable() {
  // Two literals are split after a hex escape because the letters that follow, "d" and "e", are
  // hex digits and would be read as part of it. The second campaign fills two of its five scene
  // lines; the empty strings keep the remaining places, so the line positions stay right.
  const char* const kLines[] = {"[ALLGEMEIN]",
                                "Neues Spiel",
                                "Spiel laden",
                                "Spiel speichern",
                                "Optionen",
                                "Beenden",
                                "[WAREN]",
                                "Holz",
                                "Werkzeug",
                                "Ziegel",
                                "Tuch",
                                "Gew\xFCrze",
                                "Tabakwaren",
                                "[KAMPAGNE]",
                                "Die erste Insel",
                                "Handel mit dem Festland",
                                "Der Vulkan",
                                "Piraten",
                                "Der Friede",
                                "Seuche im S\xFC"
                                "den",
                                "Die Goldmine",
                                "",
                                "",
                                "",
                                "Ende der Kampagnen",
                                "",
                                "[FIGKIND]",
                                "Siedler",
                                "B\xFCrger",
                                "Kaufleute",
                                "Aristokraten",
                                "[SCHIFFE]",
                                "Kleines Handelsschiff",
                                "Gro\xDF"
                                "es Kriegsschiff"};
  std::string table;
  for (const char* line : kLines) table += std::string(line) + "\r\n";
  return table;
}

GameInstallation::GameInstallation(const std::string& standinVariant, const std::string& plainTable,
                                   const std::string& parent)
    : folder_("game", parent) {
  WriteGameFiles(folder_.Path(), standinVariant, plainTable);
}

void WriteGameFiles(const std::string& folder, const std::string& standinVariant, const std::string& plainTable) {
  CopyInto(StandinPath(standinVariant), folder + "1602.exe");
  WriteBytes(folder + "text.cod", EncodeTextTable(plainTable));
  MakeFolder(folder + "Szenes");
}

AppPathsEntry::AppPathsEntry(const std::string& folder) {
  // Clears entries from earlier runs in both views, so that only the one written here can be
  // found.
  Remove();
  win::RegistryKey key;
  std::wstring path = std::wstring(kAppPathsKey) + L"\\1602.exe";
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE | KEY_WOW64_32KEY, nullptr,
                      key.Receive(), nullptr) != ERROR_SUCCESS)
    throw std::runtime_error("cannot create the App Paths key");
  std::wstring value = WidePath(folder);
  // The size is in bytes and includes the closing zero: a folder of 7 characters takes (7 + 1) * 2
  // = 16.
  if (RegSetValueExW(key.Get(), L"Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) != ERROR_SUCCESS)
    throw std::runtime_error("cannot write the App Paths value");
}

AppPathsEntry::~AppPathsEntry() { Remove(); }

// A missing key is no error, so this may run before anything was registered.
void AppPathsEntry::Remove() {
  for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
    win::RegistryKey parent;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kAppPathsKey, 0, KEY_ALL_ACCESS | view, parent.Receive()) == ERROR_SUCCESS)
      RegDeleteTreeW(parent.Get(), L"1602.exe");
  }
}

// Anzahl follows sceneNames, not briefings, so a test can make the announced scenes and the scene
// files disagree. The default content gives Anzahl=3 and Szene0 to Szene2.
std::string KartwerkIni(const PackageContent& content) {
  std::string ini =
      "[Kampagnenname]\r\nName=" + content.campaignName + "\r\n\r\n[Verfasser]\r\nName=" + content.authorName +
      "\r\n\r\n[Szenes]\r\nAnzahl=" + std::to_string(content.sceneNames.size()) + "\r\n\r\n[Kampagne]\r\n";
  for (size_t i = 0; i < content.sceneNames.size(); ++i)
    ini += "Szene" + std::to_string(i) + "=" + content.sceneNames[i] + "\r\n";
  return ini;
}

std::string MakeScene(const std::string& briefing, size_t size) {
  std::string scene(size, '\0');
  // The filler runs from 1 to 255 and is never zero (1, 38, 75, ...), so the first zero byte in
  // the scene is the one that ends the briefing.
  for (size_t i = 0; i < size; ++i) scene[i] = static_cast<char>(1 + (i * 37) % 255);
  std::string region = briefing + '\0';
  if (kBriefingOffset < size) {
    // A briefing too long for the scene is cut, closing zero included: a size of 1270 leaves room
    // for 6 bytes. With a size of 1264 or less the scene holds filler only.
    size_t n = std::min(region.size(), size - kBriefingOffset);
    scene.replace(kBriefingOffset, n, region, 0, n);
  }
  return scene;
}

CampaignPackage::CampaignPackage(const PackageContent& content, const std::string& parent) : folder_("pkg", parent) {
  CopyInto(ProgramPath(), Program());
  WriteBytes(folder_ / "Kartwerk.ini", KartwerkIni(content));
  WriteBytes(folder_ / "Kampagnensample.szs", content.sample);
  // The default content yields Nordmeer0.szs to Nordmeer2.szs.
  for (size_t i = 0; i < content.briefings.size(); ++i)
    WriteBytes(folder_ / (content.campaignName + std::to_string(i) + ".szs"), MakeScene(content.briefings[i]));
}

}  // namespace havenlicht::test
