/*
 * Runs the file-level transcode on real files in temporary folders and checks the bytes written,
 * the error raised and the names left in the folder. Expected failures go through TranscodeError,
 * which turns the exception into a comparable pair of code and text; expected successes call
 * TranscodeTextTable directly, so an exception there fails the test. Conflicts with other programs
 * are staged within this process by keeping a second handle open during the transcode. Expected
 * tables come from the in-memory codec or from the small worked example in AbcDecoded.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "app/ErrorTexts.h"
#include "base/Error.h"
#include "fs/Handle.h"
#include "support/Files.h"
#include "support/SmallDrive.h"
#include "texttable/TextTableFile.h"
#include "texttable/core/TextTableCodec.h"
#include "win/Text.h"

namespace havenlicht {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// The values run from 27 to 226 and start again at index 200, so neither 0 nor the filler byte 26
// occurs. Decoded they lie between 30 and 229, which keeps the content distinct from the decoded
// filler 230.
std::string Content(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(27 + i % 200);
  return bytes;
}

// The names in a folder, to see that no temporary file was left behind.
std::vector<std::string> FolderEntries(const TempFolder& folder) {
  std::vector<std::string> names;
  // The tests compare with literal lists, so they rely on the order in which the snapshot yields
  // names: text.cod before text.txt.
  for (const auto& [name, bytes] : test::SnapshotTree(folder.Path())) names.push_back(name);
  return names;
}

// Another program's handle on a file.
fs::FileHandle Hold(const std::string& path, DWORD access, DWORD share) {
  // OPEN_EXISTING means the file has to be written before it can be held. A share mode of 0 shuts
  // out other opens for as long as the handle lives.
  fs::FileHandle h(
      CreateFileW(win::Widen(path).c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  EXPECT_TRUE(h.Valid()) << path;
  return h;
}

// The code and text of the InOutError that a transcode raises.
std::pair<unsigned long, std::string> TranscodeError(const std::string& source, const std::string& target,
                                                     TargetKind kind = TargetKind::GameFile) {
  try {
    TranscodeTextTable(win::Widen(source), win::Widen(target), kind);
  } catch (const InOutError& e) {
    // Only InOutError is turned into a result; another exception type passes through and fails the
    // calling test.
    return {e.Code(), win::Narrow(ErrorMessage(e))};
  }
  // Code 0 matches none of the expected codes, so a transcode that wrongly succeeds shows up as a
  // mismatch.
  return {0, "(no error)"};
}

// "abc" through the table's byte code (256 - b): 9F 9E 9D, then the filler
// 26 as 230 (E6) up to the table's length.
std::string AbcDecoded() { return std::string("\x9F\x9E\x9D") + std::string(kTextTableLength - 3, '\xE6'); }

TEST(TranscodeTextTableTest, DecodesAShortTableAndFillsItUp) {
  TempFolder folder;
  const std::string cod = Content(30000);
  WriteBytes(folder / "text.cod", cod);
  TranscodeTextTable(win::Widen(folder / "text.cod"), win::Widen(folder / "text.txt"));
  const std::string plain = ReadBytes(folder / "text.txt");
  ASSERT_EQ(plain.size(), kTextTableLength);
  EXPECT_TRUE(plain == TranscodeTable(cod));
  // 30000 content bytes leave 4001 positions up to 34001; the search finds nothing only if they
  // all hold E6.
  EXPECT_EQ(plain.find_first_not_of('\xE6', 30000), std::string::npos);
  EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"text.cod", "text.txt"}));
}

TEST(TranscodeTextTableTest, DecodeThenEncodeGivesTheTableBack) {
  TempFolder folder;
  // 32000 + 2001 is exactly 34001. A shorter table would come back filled up and could not equal
  // its source.
  std::string cod = Content(32000) + std::string(2001, '\x1A');
  cod[100] = '\x1A';  // a byte 26 inside the content is data
  WriteBytes(folder / "text.cod", cod);
  TranscodeTextTable(win::Widen(folder / "text.cod"), win::Widen(folder / "text.txt"));
  EXPECT_TRUE(ReadBytes(folder / "text.txt") == TranscodeTable(cod));
  // The different capital still opens text.txt, because Windows file names ignore case by default.
  // The target already exists here, so this pass also covers overwriting.
  TranscodeTextTable(win::Widen(folder / "Text.txt"), win::Widen(folder / "text.cod"));
  EXPECT_TRUE(ReadBytes(folder / "text.cod") == cod);
}

TEST(TranscodeTextTableTest, ReplacesALongerTargetWhole) {
  TempFolder folder;
  WriteBytes(folder / "src", "abc");
  // 50000 bytes exceed the table's 34001, so a target that was overwritten but not cut would keep
  // a tail of 'z'.
  WriteBytes(folder / "dst", std::string(50000, 'z'));
  TranscodeTextTable(win::Widen(folder / "src"), win::Widen(folder / "dst"));
  EXPECT_TRUE(ReadBytes(folder / "dst") == AbcDecoded());
}

TEST(TranscodeTextTableTest, MissingSourceIsCode2) {
  TempFolder folder;
  EXPECT_EQ(TranscodeError(folder / "text.cod", folder / "text.txt"),
            std::make_pair(2ul, std::string("Datei nicht gefunden")));
  // A failed open of the source must not leave an empty target behind.
  EXPECT_TRUE(FolderEntries(folder).empty());
}

// The kinds are written differently, a working file in place and a game file beside the target and
// then moved over it, so a refused target is tried with both.
constexpr TargetKind kBothKinds[] = {TargetKind::GameFile, TargetKind::WorkingFile};

TEST(TranscodeTextTableTest, ReadOnlyTargetIsCode5AndStaysAsItWas) {
  for (TargetKind kind : kBothKinds) {
    TempFolder folder;
    WriteBytes(folder / "text.txt", "bearbeitet");
    WriteBytes(folder / "text.cod", "alt");
    test::SetReadOnly(folder / "text.cod", true);
    EXPECT_EQ(TranscodeError(folder / "text.txt", folder / "text.cod", kind),
              std::make_pair(5ul, std::string("Dateizugriff verweigert")));
    // An in-place write that emptied the file before noticing the refusal would lose "alt".
    EXPECT_EQ(ReadBytes(folder / "text.cod"), "alt");
    EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"text.cod", "text.txt"}));
  }
}

TEST(TranscodeTextTableTest, TargetHeldWithoutSharingIsCode32) {
  for (TargetKind kind : kBothKinds) {
    TempFolder folder;
    WriteBytes(folder / "text.txt", "bearbeitet");
    WriteBytes(folder / "text.cod", "alt");
    {
      // The inner block closes this handle before the checks below; while it is open without
      // sharing, ReadBytes could not open the file either.
      fs::FileHandle other = Hold(folder / "text.cod", GENERIC_READ, 0);
      EXPECT_EQ(TranscodeError(folder / "text.txt", folder / "text.cod", kind),
                std::make_pair(32ul, std::string("I/O-Fehler 32")));
    }
    EXPECT_EQ(ReadBytes(folder / "text.cod"), "alt");
    EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"text.cod", "text.txt"}));
  }
}

// A working file is written in place; one that a full drive cut short is
// removed again.
TEST(TranscodeTextTableTest, AWorkingFileCutShortByAFullDriveIsRemoved) {
  if (!test::SmallDriveAvailable())
    GTEST_SKIP() << "drive T: (a small RAM drive, set up by scripts/test when run as root) is missing";
  TempFolder folder("full", test::kSmallDrive);
  // The source has to be on the drive before the drive is filled.
  WriteBytes(folder / "text.cod", TranscodeTable(Content(kTextTableLength)));
  ASSERT_TRUE(test::FillSmallDrive(0));
  // The code is kept and judged only after the drive has been emptied, so a failed check cannot
  // leave the drive full.
  const unsigned long code = TranscodeError(folder / "text.cod", folder / "text.txt", TargetKind::WorkingFile).first;
  test::EmptySmallDrive();
  // 112 is Windows' code for a full disk; 101 is accepted as well.
  EXPECT_TRUE(code == 112 || code == 101) << code;
  EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"text.cod"}));
}

TEST(TranscodeTextTableTest, FailedReplaceLeavesTheTargetAndNoTemporaryFile) {
  // A reader that lets others write but not delete or rename: the new table
  // is written beside the target, but cannot be moved over it.
  TempFolder folder;
  WriteBytes(folder / "text.txt", "bearbeitet");
  WriteBytes(folder / "text.cod", "alt");
  {
    fs::FileHandle reader = Hold(folder / "text.cod", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
    const unsigned long code = TranscodeError(folder / "text.txt", folder / "text.cod").first;
    // The refused replacement may surface as access denied (5) or as a sharing violation (32).
    EXPECT_TRUE(code == 5 || code == 32) << code;
  }
  EXPECT_EQ(ReadBytes(folder / "text.cod"), "alt");
  EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"text.cod", "text.txt"}));
}

TEST(TranscodeTextTableTest, SourceBeingWrittenByAnotherProgramIsCode32) {
  // Others may read the source meanwhile, not write it.
  TempFolder folder;
  WriteBytes(folder / "text.cod", "abc");
  // This handle lets others read and write, so the 32 comes from the transcode's own share mode,
  // which does not admit a writer that is already open.
  fs::FileHandle writer = Hold(folder / "text.cod", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
  EXPECT_EQ(TranscodeError(folder / "text.cod", folder / "text.txt").first, 32ul);
  // The writer must be closed first: the next handle shares reading only and could not be opened
  // beside it.
  writer.Close();
  fs::FileHandle reader = Hold(folder / "text.cod", GENERIC_READ, FILE_SHARE_READ);
  TranscodeTextTable(win::Widen(folder / "text.cod"), win::Widen(folder / "text.txt"));
  EXPECT_TRUE(ReadBytes(folder / "text.txt") == AbcDecoded());
}

TEST(TranscodeTextTableTest, MissingTargetFolderIsCode3) {
  TempFolder folder;
  WriteBytes(folder / "text.cod", "abc");
  // The missing part is the folder, not the file, hence 3 and not 2. The transcode does not create
  // the folder, as the listing below confirms.
  EXPECT_EQ(TranscodeError(folder / "text.cod", folder / "fehlt\\text.txt"),
            std::make_pair(3ul, std::string("Ung\xFCltiger Dateiname")));
  EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"text.cod"}));
}

}  // namespace
}  // namespace havenlicht
