// The real program on the code pages of a Polish, Russian, Japanese and
// German Windows (Wine takes the ANSI code page from the Unix locale),
// with the game and the package in folders whose names no 8-bit code page
// holds, and descriptions as current editors save them: start, package
// check, a briefing, and an installation checked byte for byte.
//
// One installation per code page, not every folder on every code page: a
// run costs seconds under Wine, and what a code page can break is the same
// for every folder name (a path through the ANSI code page fails for a
// Polish, a Cyrillic and a Japanese name alike). So each row puts a different
// kind of name under a code page that lacks it, the characters outside the
// Basic Multilingual Plane and "★" (in no 8-bit code page) included, and
// each row reads the description in another encoding. Every row also reads
// German labels with umlauts back through the driver.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <ostream>
#include <string>

#include "base/Cp1252.h"
#include "base/Paths.h"
#include "base/Utf8.h"
#include "e2e/E2eCommon.h"
#include "e2e/InstallModel.h"
#include "support/ChildProcess.h"
#include "support/GameFixture.h"
#include "support/PathText.h"

namespace havenlicht::test {
namespace {

enum class Encoding { Cp1252, Utf8, Utf8WithMark, Utf16LittleEndian };

struct CodePageCase {
  const char* name;
  const wchar_t* locale;      // the Unix locale (LC_ALL) the row runs under
  const char* codePage;       // the ANSI code page Wine gives that LANG
  const char* gameFolder;     // UTF-8, below a fresh folder
  const char* packageFolder;  // UTF-8, below the same folder
  Encoding description;
};

// Test names show the row's name, not its bytes.
void PrintTo(const CodePageCase& c, std::ostream* out) { *out << c.name; }

// The description's text, Windows-1252, saved in the given encoding.
std::string Saved(const std::string& cp1252, Encoding encoding) {
  if (encoding == Encoding::Cp1252) return cp1252;
  std::string bytes = encoding == Encoding::Utf8WithMark ? "\xEF\xBB\xBF" : "";
  if (encoding == Encoding::Utf16LittleEndian) {
    bytes = "\xFF\xFE";
    for (char16_t unit : Cp1252ToUtf16(cp1252)) {
      bytes += static_cast<char>(unit & 0xFF);
      bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
  }
  std::u32string characters;
  for (char c : cp1252) characters += FromCp1252(static_cast<unsigned char>(c));
  return bytes + EncodeUtf8(characters);
}

// The ANSI code page of a process started now, as uidriver.exe (beside this
// test program) reads it: proof that LANG reaches the programs this test starts.
std::string CodePageOfANewProcess(const TempFolder& folder) {
  wchar_t self[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
  const std::wstring driver = FolderOfPath(std::wstring(self, n)) + L"uidriver.exe";
  const std::string answer = folder / "codepage.txt";
  const ChildProcess child = StartChild(driver, L"code-page \"" + WidePath(answer) + L"\"");
  WaitForSingleObject(child.process.Get(), 60000);
  return FileExists(answer) ? ReadBytes(answer) : "(no answer)";
}

void MakeFolders(const std::string& path) {
  for (std::size_t slash = path.find('\\', 3); slash != std::string::npos; slash = path.find('\\', slash + 1))
    MakeFolder(path.substr(0, slash));
}

class CodePageE2e : public testing::TestWithParam<CodePageCase> {};

TEST_P(CodePageE2e, StartsChecksShowsABriefingAndInstallsByteForByte) {
  const CodePageCase& c = GetParam();
  TempFolder root("cp");
  const std::string gameParent = root.Path() + c.gameFolder + "\\";
  const std::string packageParent = root.Path() + c.packageFolder + "\\";
  MakeFolders(gameParent);
  MakeFolders(packageParent);
  GameInstallation game("v10005", SampleTextTable(), gameParent);
  AppPathsEntry registration(Unslashed(game.Path()));
  PackageContent content;
  content.campaignName =
      "S\xFC"
      "dk\xFCste";
  content.authorName =
      "\xC5"
      "sa \x8A"
      "ukasz";
  content.sceneNames = {"Gr\xFCne Bucht", "\xC4gir vor \xD6land",
                        "Stra\xDF"
                        "e von Dover"};
  CampaignPackage package(content, packageParent);
  WriteBytes(package / "Kartwerk.ini", Saved(KartwerkIni(content), c.description));
  const TreeSnapshot packageBefore = SnapshotTree(package.Path());
  const std::string oldTable = ReadBytes(game / "text.cod");

  // Wine takes a process's code page from the Unix locale it starts with
  // (LC_ALL); a Windows process cannot change it for the ones it starts. So
  // each row runs in a test program started under its locale (see
  // windows/CMakeLists.txt) and is skipped under the others.
  if (std::to_string(GetACP()) != c.codePage)
    GTEST_SKIP() << "runs under LC_ALL=" << NarrowPath(c.locale) << " (code page " << c.codePage << ")";
  const std::string codePage = CodePageOfANewProcess(root);
  ASSERT_EQ(codePage.substr(0, codePage.find_first_of("\r\n")), c.codePage) << "LANG did not take effect";
  UiProgram program(package.Program(), package.Path());
  // The caption holds an umlaut: found, it reads right.
  HWND main = program.WaitForWindow(kMainCaption, kMainClientSize);
  EXPECT_FALSE(FindMessageBox(program.ProcessId())) << "no version warning, no damaged package";
  EXPECT_EQ(ChildAt(main, 40, 44).text, content.campaignName);
  for (int n = 0; n < 3; ++n) EXPECT_EQ(NameLabel(main, n).text, content.sceneNames[n]) << n;
  ASSERT_TRUE(Installieren(main).enabled);

  ClickControl(BriefingButton(main, 1).hwnd);
  WaitUntil([&] { return Panel(main).visible; }, "the briefing panel");
  EXPECT_FALSE(FindMessageBox(program.ProcessId())) << "the scene file in the package folder opens";
  ClickControl(BriefingButton(main, 1).hwnd);
  WaitUntil([&] { return !Panel(main).visible; }, "the panel to hide");

  PressButton(main, "Installieren");
  MessageBoxInfo box = program.WaitForMessageBox();
  EXPECT_EQ(box.text, "Die Kampagne wurde erfolgreich installiert !\r\n\r\n");
  PressOk(box);
  EXPECT_EQ(program.WaitForExit(), 0u);
  ExpectCompleteInstallation(game, package, content, packageBefore, oldTable);
}

// Folder names as UTF-8 literals.
constexpr char kStar[] = "Games\\Anno 1602 \xE2\x98\x85";
constexpr char kJapaneseWave[] =
    "Pakete\\\xE3\x82\xAD\xE3\x83\xA3\xE3\x83\xB3\xE3\x83\x9A\xE3\x83\xBC\xE3\x83\xB3 "
    "\xF0\x9F\x8C\x8A";
constexpr char kPolish[] = "U\xC5\xBCytkownicy\\\xC5\x81ukasz\\Pobrane\\Kampania P\xC3\xB3\xC5\x82noc";
constexpr char kCyrillic[] = "\xD0\x98\xD0\xB3\xD1\x80\xD1\x8B\\Anno 1602";
constexpr char kJapanese[] = "\xE3\x82\xAD\xE3\x83\xA3\xE3\x83\xB3\xE3\x83\x9A\xE3\x83\xBC\xE3\x83\xB3";
// Deeper than the system's old limit of 260 characters, with the game's file
// names on top. (A package that deep cannot be tried: a program file that
// deep is not started by Wine's CreateProcess.)
const std::string kDeep = [] {
  std::string path = "Tief";
  for (int i = 0; i < 9; ++i) path += "\\Ein recht langer Ordnername " + std::to_string(i);
  return path;
}();

INSTANTIATE_TEST_SUITE_P(Places, CodePageE2e,
                         testing::Values(CodePageCase{"German_StarAndOutsideThePlane", L"de_DE.UTF-8", "1252", kStar,
                                                      kJapaneseWave, Encoding::Utf8},
                                         CodePageCase{"Polish_PackageInPolishFolders", L"pl_PL.UTF-8", "1250",
                                                      "Gry\\Anno 1602", kPolish, Encoding::Utf8WithMark},
                                         CodePageCase{"Russian_GameInCyrillicFolder", L"ru_RU.UTF-8", "1251", kCyrillic,
                                                      "Pakete\\Nordmeer", Encoding::Utf16LittleEndian},
                                         CodePageCase{"Japanese_BothInJapaneseFolders", L"ja_JP.UTF-8", "932",
                                                      kJapanese, kJapanese, Encoding::Cp1252},
                                         CodePageCase{"German_DeepGameFolder", L"de_DE.UTF-8", "1252", kDeep.c_str(),
                                                      "Pakete\\Nordmeer", Encoding::Cp1252}),
                         [](const testing::TestParamInfo<CodePageCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace havenlicht::test
