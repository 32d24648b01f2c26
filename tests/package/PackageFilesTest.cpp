/*
 * Checks the reading of a package's single files: the values of the ini description, whether a
 * path names a file, and the briefing text inside a scene file. Each test uses its own temporary
 * folder, puts there just the bytes it needs and compares what the reading function gives back.
 * Description values that cannot be found come back as zero or empty text, whereas a scene file
 * that cannot be opened raises an Error carrying its kind and path.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "base/Error.h"
#include "fs/ByPath.h"
#include "fs/Handle.h"
#include "package/PackageFiles.h"
#include "package/core/SceneLayout.h"
#include "support/Files.h"
#include "win/Text.h"

namespace havenlicht {
namespace {

using test::TempFolder;
using test::WriteBytes;

PackageDescription ReadIni(const TempFolder& folder, const std::string& ini) {
  WriteBytes(folder / "Kartwerk.ini", ini);
  return ReadPackageDescription(win::Widen(folder / "Kartwerk.ini"));
}

TEST(ReadPackageDescriptionTest, ReadsEveryValue) {
  TempFolder folder;
  const PackageDescription d = ReadIni(folder,
                                       "[Szenes]\r\nAnzahl=3\r\n"
                                       "[Kampagnenname]\r\nName=Nordmeer\r\n"
                                       "[Verfasser]\r\nName=  Anna M\xFCller  \r\n"
                                       "[Kampagne]\r\nSzene0=Hafen\r\nSzene1=  Riff\r\nSzene2=K\xFCste\r\n");
  EXPECT_EQ(d.sceneCount, 3);
  EXPECT_EQ(d.campaignName, "Nordmeer");
  EXPECT_EQ(d.authorName, "Anna M\xFCller");
  EXPECT_EQ(d.sceneNames, (std::array<std::string, 5>{"Hafen", "Riff", "K\xFCste", "", ""}));
}

// Section and key names match in any letter case, a hexadecimal count is accepted (0x1A is 26),
// and a matching pair of single or double marks is stripped.
TEST(ReadPackageDescriptionTest, QuotesAndCase) {
  TempFolder folder;
  const PackageDescription d = ReadIni(folder,
                                       "[szenes]\r\nanzahl=0x1A\r\n"
                                       "[KAMPAGNENNAME]\r\nNAME=\"Nord meer\"\r\n"
                                       "[Verfasser]\r\nName='Anna'\r\n"
                                       "[kampagne]\r\nszene0=Hafen\r\nSZENE1=\"Riff\r\n");
  EXPECT_EQ(d.sceneCount, 26);
  EXPECT_EQ(d.campaignName, "Nord meer");
  EXPECT_EQ(d.authorName, "Anna");
  EXPECT_EQ(d.sceneNames[0], "Hafen");
  EXPECT_EQ(d.sceneNames[1], "\"Riff");  // no pair of marks: kept as written
}

TEST(ReadPackageDescriptionTest, LongValueIsCutTo1023Characters) {
  TempFolder folder;
  std::string longName(1500, 'n');
  // Marks the 1023rd character, the last one kept: a cut one too early loses the E, a cut one too
  // late adds an n.
  longName[1022] = 'E';
  const PackageDescription d = ReadIni(folder, "[Kampagnenname]\r\nName=" + longName + "\r\n");
  EXPECT_EQ(d.campaignName, longName.substr(0, 1023));
}

// The count is kept as read while the names stop at five rows: 7 stays 7 but gives A to E.
// $FFFFFFFF becomes -1 and reads no names, and a value that is not wholly a number, such as "3
// Szenen", counts as 0.
TEST(ReadPackageDescriptionTest, OnlyScenesBelowTheCountAreRead) {
  TempFolder folder;
  const std::string scenes = "[Kampagne]\r\nSzene0=A\r\nSzene1=B\r\nSzene2=C\r\nSzene3=D\r\nSzene4=E\r\n";
  const struct {
    const char* count;
    std::int32_t value;
    int read;
  } cases[] = {
      {"2", 2, 2},        {" +3 ", 3, 3}, {"7", 7, 5},   {"-1", -1, 0},
      {"3 Szenen", 0, 0}, {"", 0, 0},     {"-$3", 0, 0}, {"$FFFFFFFF", -1, 0},
  };
  for (const auto& c : cases) {
    const PackageDescription d = ReadIni(folder, std::string("[Szenes]\r\nAnzahl=") + c.count + "\r\n" + scenes);
    EXPECT_EQ(d.sceneCount, c.value) << c.count;
    for (int i = 0; i < kMaxScenes; ++i) {
      EXPECT_EQ(d.sceneNames[static_cast<std::size_t>(i)], i < c.read ? std::string(1, char('A' + i)) : "")
          << c.count << " " << i;
    }
  }
}

TEST(ReadPackageDescriptionTest, MissingFileOrKeysGiveDefaults) {
  TempFolder folder;
  const PackageDescription missing = ReadPackageDescription(win::Widen(folder / "Kartwerk.ini"));
  EXPECT_EQ(missing.sceneCount, 0);
  EXPECT_EQ(missing.campaignName, "");
  EXPECT_EQ(missing.authorName, "");
  // A Name key in another section is not taken for the campaign's, and a count of 5 without scene
  // keys leaves five empty names.
  const PackageDescription empty = ReadIni(folder, "[Szenes]\r\nAnzahl=5\r\n[Anderes]\r\nName=x\r\n");
  EXPECT_EQ(empty.sceneCount, 5);
  EXPECT_EQ(empty.campaignName, "");
  EXPECT_EQ(empty.sceneNames, (std::array<std::string, 5>{}));
}

TEST(FileExistsTest, FilesOnly) {
  TempFolder folder;
  WriteBytes(folder / "a.szs", "x");
  test::MakeFolder(folder / "Szenes");
  EXPECT_TRUE(fs::IsFileAt(win::Widen(folder / "a.szs")));
  EXPECT_TRUE(fs::IsFileAt(win::Widen(folder / "A.SZS")));
  EXPECT_FALSE(fs::IsFileAt(win::Widen(folder / "Szenes")));
  EXPECT_FALSE(fs::IsFileAt(win::Widen(folder / "b.szs")));
}

// The filler in front of the region is \x01 and the tail behind it is T, neither of them zero, so
// a read that starts too early or runs too long shows up as extra characters.
std::string SceneWithBriefing(const std::string& region, std::size_t tail) {
  return std::string(kBriefingOffset, '\x01') + region + std::string(tail, 'T');
}

// The text ends at the first zero, at the end of the 2077-byte region or at the end of the file,
// whichever comes first. In the first case the text has 38 characters and the zero with "Rest"
// adds 5, so the tail of 2077 - 43 + 500 bytes fills the region and runs 500 past it.
TEST(ReadBriefingTextTest, RegionUpToTheFirstZero) {
  TempFolder folder;
  const std::string path = folder / "Nordmeer0.szs";
  const std::string text = "Segelt nach Norden.\r\nFindet den Hafen!";
  const struct {
    std::string file;
    std::string briefing;
  } cases[] = {
      {SceneWithBriefing(text + '\0' + "Rest", 2077 - text.size() - 5 + 500), text},
      {SceneWithBriefing(std::string(1, '\0') + std::string(2076, 'x'), 100), ""},
      {SceneWithBriefing(std::string(36, 'a') + '\0' + std::string(2040, 'b'), 0), std::string(36, 'a')},
      {SceneWithBriefing(std::string(2077, 'r'), 300), std::string(2077, 'r')},  // no zero: all of it
      {SceneWithBriefing(std::string(100, 'k'), 0), std::string(100, 'k')},      // ends inside the region
      {std::string(kBriefingOffset, 'v'), ""},                                   // ends where it begins
      {std::string(500, 'v'), ""},                                               // ends before it
  };
  for (const auto& c : cases) {
    WriteBytes(path, c.file);
    EXPECT_EQ(ReadBriefingText(win::Widen(path)), c.briefing) << c.file.size();
  }
}

TEST(ReadBriefingTextTest, FileThatCannotBeOpened) {
  TempFolder folder;
  const std::string path = folder / "Nordmeer1.szs";
  // A try block rather than EXPECT_THROW, because the error's kind and path are checked too;
  // ADD_FAILURE covers the case that nothing is thrown.
  try {
    ReadBriefingText(win::Widen(path));
    ADD_FAILURE() << "no error for a missing file";
  } catch (const Error& e) {
    EXPECT_EQ(e.Kind(), ErrorKind::FileNotOpened);
    EXPECT_EQ(e.Path(), win::Widen(path));
  }
  WriteBytes(path, SceneWithBriefing(std::string("Text") + '\0', 10));
  {
    // Held by another program, even one that lets others read.
    fs::FileHandle other(CreateFileW(win::Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    // This handle lets others read, so the refusal below comes from what ReadBriefingText itself
    // asks for when opening. Without a valid handle nothing would hold the file and the check
    // would prove nothing.
    ASSERT_TRUE(other.Valid());
    try {
      ReadBriefingText(win::Widen(path));
      ADD_FAILURE() << "no error for a file held open";
    } catch (const Error& e) {
      EXPECT_EQ(e.Kind(), ErrorKind::FileNotOpened);
      EXPECT_EQ(e.Path(), win::Widen(path));
    }
  }
  EXPECT_EQ(ReadBriefingText(win::Widen(path)), "Text");  // closed again: a second read works
}

}  // namespace
}  // namespace havenlicht
