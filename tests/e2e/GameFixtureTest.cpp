// The fixtures that the end-to-end tests build their game and package from.
#include <gtest/gtest.h>
#include <windows.h>

#include <sstream>
#include <string>

#include "support/GameFixture.h"
#include "win/Text.h"

namespace havenlicht::test {
namespace {

TEST(GameFixture, EncodesTheTextTableWithTheGamesByteCode) {
  // Each byte is replaced by its negative modulo 256: 0x01 becomes 0xFF and 'A' (0x41) becomes
  // 0xBF, while 0x80 and 0x00 map to themselves. The length 8 is given because the bytes contain a
  // zero, and the literal is split because "\x00A" would be read as one escape.
  const std::string plain(
      "\x01\x0A\x0D\x1A\x80\x00"
      "A\xFF",
      8);
  const std::string encoded("\xFF\xF6\xF3\xE6\x80\x00\xBF\x01", 8);
  EXPECT_EQ(EncodeTextTable(plain), encoded);
  // The code is its own inverse, so one function both encodes and decodes.
  EXPECT_EQ(EncodeTextTable(encoded), plain);
}

TEST(GameFixture, SampleTableHasTwoCampaignsBeforeTheFigureSection) {
  std::string table = SampleTextTable();
  size_t campaigns = table.find("[KAMPAGNE]\r\n");
  size_t figures = table.find("[FIGKIND]\r\n");
  ASSERT_NE(campaigns, std::string::npos);
  ASSERT_NE(figures, std::string::npos);
  // The cut ends just before the figure marker, so that line is not counted.
  std::string section = table.substr(campaigns, figures - campaigns);
  // The marker line, 2 x 5 scene lines and two closing lines.
  size_t lines = 0;
  for (size_t at = section.find("\r\n"); at != std::string::npos; at = section.find("\r\n", at + 2)) ++lines;
  EXPECT_EQ(lines, 13u);
}

TEST(GameFixture, SceneCarriesTheBriefingAtItsOffsetEndedByTheOnlyZero) {
  std::string scene = MakeScene("&bAuftrag:\r\nHafen", 4000);
  ASSERT_EQ(scene.size(), 4000u);
  EXPECT_EQ(scene.substr(1264, 17), "&bAuftrag:\r\nHafen");
  // The briefing is 17 bytes long, so its zero stands at 1264 + 17 = 1281 and the search for
  // another starts at 1282.
  EXPECT_EQ(scene.find('\0'), 1264u + 17);
  EXPECT_EQ(scene.find('\0', 1264 + 18), std::string::npos);
  // The requested size wins over the text: from 1264 on only two bytes of "Hafen" have room in
  // 1266.
  EXPECT_EQ(MakeScene("Hafen", 1266).size(), 1266u);
}

TEST(GameFixture, GameFolderHoldsGameTableAndEmptySceneFolder) {
  GameInstallation game("v10004");
  EXPECT_EQ(ReadBytes(game / "1602.exe"), ReadBytes(StandinPath("v10004")));
  EXPECT_EQ(ReadBytes(game / "text.cod"), EncodeTextTable(SampleTextTable()));
  DWORD scenes = GetFileAttributesW(win::Widen(game / "Szenes").c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, so without this check a missing folder would pass
  // the directory test below.
  ASSERT_NE(scenes, INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(scenes & FILE_ATTRIBUTE_DIRECTORY);
}

// The value of `key` in `section` of the ini file, as its bytes; "-" when
// there is none. Read from the bytes: the system's profile functions decode
// the file with the ANSI code page, which is not Windows-1252 everywhere.
std::string Profile(const std::string& file, const std::string& section, const std::string& key) {
  std::istringstream lines(ReadBytes(file));
  bool inSection = false;
  for (std::string line; std::getline(lines, line);) {
    // getline splits at the line feed and leaves the carriage return, which would otherwise end up
    // in the value and spoil the comparison of section headers.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == '[') {
      // Any other header ends the section, so the same key under another section is not taken:
      // "Name" occurs under both "Kampagnenname" and "Verfasser".
      inSection = line == "[" + section + "]";
    } else if (inSection && line.rfind(key + "=", 0) == 0) {
      return line.substr(key.size() + 1);
    }
  }
  return "-";
}

TEST(GameFixture, PackageHoldsProgramDescriptionSampleAndScenes) {
  PackageContent content;
  content.campaignName = "K\xFCstenwacht";
  content.sceneNames = {"Erste", "Zweite"};
  content.briefings = {"Eins", "Zwei"};
  CampaignPackage package(content);

  EXPECT_EQ(ReadBytes(package.Program()), ReadBytes(ProgramPath()));
  std::string ini = package / "Kartwerk.ini";
  EXPECT_EQ(Profile(ini, "Kampagnenname", "Name"), "K\xFCstenwacht");
  EXPECT_EQ(Profile(ini, "Verfasser", "Name"), "Kartograph Jansen");
  EXPECT_EQ(Profile(ini, "Szenes", "Anzahl"), "2");
  EXPECT_EQ(Profile(ini, "Kampagne", "Szene0"), "Erste");
  EXPECT_EQ(Profile(ini, "Kampagne", "Szene1"), "Zweite");
  // Two scenes leave no third key, not even an empty one, which would give "" instead of "-".
  EXPECT_EQ(Profile(ini, "Kampagne", "Szene2"), "-");
  EXPECT_EQ(ReadBytes(package / "Kampagnensample.szs"), content.sample);
  EXPECT_EQ(ReadBytes(package / "K\xFCstenwacht0.szs"), MakeScene("Eins"));
  EXPECT_EQ(ReadBytes(package / "K\xFCstenwacht1.szs"), MakeScene("Zwei"));
  EXPECT_FALSE(FileExists(package / "K\xFCstenwacht2.szs"));
}

TEST(GameFixture, RegistrationLastsForTheScopeOfTheEntry) {
  auto read = [] {
    HKEY key = nullptr;
    // KEY_WOW64_32KEY selects the 32-bit registry view, whatever the bitness of the test program.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\1602.exe", 0,
                      KEY_QUERY_VALUE | KEY_WOW64_32KEY, &key) != ERROR_SUCCESS)
      return std::string("(none)");
    wchar_t value[MAX_PATH] = L"";
    DWORD size = sizeof value;
    LSTATUS status = RegGetValueW(key, nullptr, L"Path", RRF_RT_REG_SZ, nullptr, value, &size);
    // The key is closed before the status is looked at, so both outcomes release it.
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? win::Narrow(value) : std::string("(no value)");
  };
  {
    AppPathsEntry entry("C:\\Spiele\\Anno 1602");
    EXPECT_EQ(read(), "C:\\Spiele\\Anno 1602");
  }
  // "(none)" means that the key itself is gone; a key left without its Path would read "(no
  // value)".
  EXPECT_EQ(read(), "(none)");
}

}  // namespace
}  // namespace havenlicht::test
