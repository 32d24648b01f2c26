/*
 * Pins down the bytes of the installation journal and the recovery steps drawn from it. A journal
 * is encoded as a sealed record, with a signature, version, body length and checksum before the
 * body, and a later stage is appended as a small record of its own. The tests damage, cut and
 * forge such bytes to see what DecodeJournal still reads, then compare the steps of PlanRecovery
 * for both stages. Hand-built records repeat the layout byte by byte, so a change of the format
 * has to be made here as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "install/core/JournalFormat.h"

namespace havenlicht {
namespace {

using Kind = RecoveryStep::Kind;

// The second number needs more than 32 bits: cut to its lower half it would be 0x00030004, and the
// comparison after reading back would fail.
constexpr FileMark kScene0{0x1234ABCD, 0x0001000200030004ull, 5000};
constexpr FileMark kDescription{0x1234ABCD, 77, 210};

// A run over a game that had a table and an earlier scene 1, with an umlaut
// in a folder name (UTF-8), the identities of its package's files, the sizes
// of its scenes once in place and the lines it enters in the game's list.
Journal SampleJournal(JournalStage stage) {
  Journal journal;
  journal.stage = stage;
  journal.packageFolder = "C:\\K\xC3\xBCste\\";
  // The order is that of the run, and the recovery plans depend on it. Working and Installed files
  // each occur with and without a backup, because the plans treat these four cases differently.
  journal.entries = {
      {JournalRole::Working, "G:\\text.txt", ""},
      {JournalRole::Installed, "G:\\text.cod", "G:\\text.cod.alt"},
      {JournalRole::Working, "G:\\text.cod.neu", ""},
      {JournalRole::Working, "G:\\Kampagnensample.szs", "G:\\Kampagnensample.szs.alt"},
      {JournalRole::Installed, "G:\\Szenes\\K0.szs", "", std::nullopt, 5024},
      {JournalRole::Installed, "G:\\Szenes\\K1.szs", "G:\\Szenes\\K1.szs.alt", std::nullopt, 24},
      {JournalRole::Package, "C:\\K\xC3\xBCste\\K0.szs", "", kScene0},
      {JournalRole::Package, "C:\\K\xC3\xBCste\\Kartwerk.ini", "", kDescription},
  };
  // Scene lines are not UTF-8 as the paths are: E4 followed by h would be malformed there, yet it
  // has to read back unchanged.
  journal.sceneLines = {"Die Robbeninsel", "", "F\xE4hre", "", ""};
  return journal;
}

// A record as the first version wrote it: no marks, no scene lines.
std::string FirstVersionRecord(const std::string& body) {
  std::string out = "HVNLJRNL";
  auto put = [&](std::uint32_t v) {
    // Lowest byte first whatever the machine, so put(1) appends 01 00 00 00.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
  };
  put(1);
  put(static_cast<std::uint32_t>(body.size()));
  // The checksum covers the body alone, so the version can be altered without breaking it.
  put(Crc32(body));
  return out + body;
}

// A text as the journal stores it: its length in four bytes, lowest first, then its bytes without
// a terminator. Text("P\\") is 02 00 00 00 50 5C, and an empty text is four zero bytes.
std::string Text(const std::string& s) {
  std::string out;
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(s.size() >> (8 * i)));
  return out + s;
}

TEST(JournalFormatTest, AJournalReadsBackAsWritten) {
  for (JournalStage stage : {JournalStage::Changing, JournalStage::InPlace}) {
    const Journal journal = SampleJournal(stage);
    const DecodedJournal decoded = DecodeJournal(EncodeJournal(journal));
    ASSERT_EQ(decoded.reading, JournalReading::Read);
    EXPECT_EQ(decoded.journal, journal);
  }
  // The smallest journal has no entries but still names a package folder, since an empty one is
  // refused when read.
  Journal empty;
  empty.packageFolder = "P\\";
  empty.sceneLines = {"", "", "", "", ""};
  EXPECT_EQ(DecodeJournal(EncodeJournal(empty)).journal, empty);
}

TEST(JournalFormatTest, EveryChangedByteAndEveryCutIsRefused) {
  // The first stage is chosen because its bytes end with the record. At the later stage a damaged
  // or cut stage record would follow, and that still reads as the stage before.
  const std::string bytes = EncodeJournal(SampleJournal(JournalStage::Changing));
  for (size_t at = 0; at < bytes.size(); ++at) {
    for (unsigned char flip : {0x01, 0x80, 0xFF}) {
      std::string damaged = bytes;
      damaged[at] = static_cast<char>(damaged[at] ^ flip);
      // Not being Read is all that can be asked here: a changed byte in the version number, which
      // starts at byte 8, is reported as UnknownVersion and not as Damaged.
      EXPECT_NE(DecodeJournal(damaged).reading, JournalReading::Read) << "byte " << at << " ^ " << int(flip);
    }
  }
  // Length 0 stands for an empty file, and the first lengths cut into the header itself.
  for (size_t length = 0; length < bytes.size(); ++length)
    EXPECT_EQ(DecodeJournal(bytes.substr(0, length)).reading, JournalReading::Damaged) << "cut at " << length;
  EXPECT_EQ(DecodeJournal(bytes + "x").reading, JournalReading::Damaged);
}

// The body is checked beyond its checksum: a journal that a faulty writer
// could have sealed is refused all the same.
TEST(JournalFormatTest, ASealedButMalformedBodyIsRefused) {
  const auto seal = FirstVersionRecord;
  const auto text = Text;
  // The length is passed because a string made from the bare literal would end at its first zero
  // byte. These four bytes are the entry count.
  const std::string none("\0\0\0\0", 4);
  const std::string one("\1\0\0\0", 4);
  struct Case {
    const char* what;
    std::string body;
    JournalReading expected;
  };
  // A body is the stage, the package folder, the entry count and then role, path and backup for
  // each entry. The NUL and UTF-8 rows put the bad text in the package folder: C0 AF is a slash
  // spelt in two bytes, ED A0 80 the surrogate D800. The row with too many entries claims
  // 0x0FFFFFFF of them, 268435455, with no byte behind the count.
  const std::vector<Case> cases = {
      {"well formed", "\1" + text("P\\") + one + "\1" + text("a") + text("b"), JournalReading::Read},
      {"unknown stage", "\3" + text("P\\") + none, JournalReading::Damaged},
      {"unknown role", "\1" + text("P\\") + one + "\4" + text("a") + text(""), JournalReading::Damaged},
      {"empty path", "\1" + text("P\\") + one + "\1" + text("") + text(""), JournalReading::Damaged},
      {"empty package folder", "\1" + text("") + none, JournalReading::Damaged},
      {"NUL in a path", "\1" + text(std::string("a\0b", 3)) + none, JournalReading::Damaged},
      {"broken UTF-8", "\1" + text("\xC3(") + none, JournalReading::Damaged},
      {"overlong UTF-8", "\1" + text("\xC0\xAF") + none, JournalReading::Damaged},
      {"surrogate in UTF-8", "\1" + text("\xED\xA0\x80") + none, JournalReading::Damaged},
      {"package file with backup", "\1" + text("P\\") + one + "\3" + text("a") + text("b"), JournalReading::Damaged},
      {"more entries than bytes", "\1" + text("P\\") + std::string("\xFF\xFF\xFF\x0F", 4), JournalReading::Damaged},
      {"bytes after the entries", "\1" + text("P\\") + none + "x", JournalReading::Damaged},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeJournal(seal(c.body)).reading, c.expected) << c.what;
}

// The marks and lines of the second version are checked as its paths are.
TEST(JournalFormatTest, MalformedMarksAndLinesAreRefused) {
  // Seals a body correctly as version 2, so that a refusal is owed to the body and not to the
  // header.
  auto seal = [](const std::string& body) {
    std::string out = "HVNLJRNL";
    auto put = [&](std::uint32_t v) {
      for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
    };
    put(2);
    put(static_cast<std::uint32_t>(body.size()));
    put(Crc32(body));
    return out + body;
  };
  const std::string one("\1\0\0\0", 4);
  const std::string five("\5\0\0\0", 4);
  // The count and five texts, the last four of them empty: 4 + 5 + 4 * 4 = 25 bytes.
  const std::string lines = five + Text("a") + Text("") + Text("") + Text("") + Text("");
  // Just the widths matter, 4 + 8 + 8 = 20 bytes; the values are filler.
  const std::string identity = std::string(4 + 8 + 8, '\x11');
  const std::string size = std::string(8, '\x22');
  struct Case {
    const char* what;
    std::string body;
    JournalReading expected;
  };
  // After the backup comes a byte that tells which mark follows: 1 for an identity of 20 bytes, 2
  // for a size of 8. The mark has to suit the role, so an identity is accepted for a package file
  // (role 3) and refused for an installed one (role 1), and a size the other way round.
  const std::vector<Case> cases = {
      {"a package file with its identity",
       "\1" + Text("P\\") + one + "\3" + Text("a") + Text("") + "\1" + identity + lines, JournalReading::Read},
      {"an installed file with its size", "\1" + Text("P\\") + one + "\1" + Text("a") + Text("") + "\2" + size + lines,
       JournalReading::Read},
      {"an identity of an installed file",
       "\1" + Text("P\\") + one + "\1" + Text("a") + Text("") + "\1" + identity + lines, JournalReading::Damaged},
      {"a size of a package file", "\1" + Text("P\\") + one + "\3" + Text("a") + Text("") + "\2" + size + lines,
       JournalReading::Damaged},
      {"an unknown mark", "\1" + Text("P\\") + one + "\2" + Text("a") + Text("") + "\4" + lines,
       JournalReading::Damaged},
      {"an identity cut short", "\1" + Text("P\\") + one + "\3" + Text("a") + Text("") + "\1" + identity.substr(3),
       JournalReading::Damaged},
      {"four scene lines",
       "\1" + Text("P\\") + one + "\2" + Text("a") + Text("") + "\0" + std::string("\4\0\0\0", 4) + Text("a") +
           Text("") + Text("") + Text(""),
       JournalReading::Damaged},
      {"a scene line with a line break",
       "\1" + Text("P\\") + one + "\2" + Text("a") + Text("") + "\0" + five + Text("a\r\nb") + Text("") + Text("") +
           Text("") + Text(""),
       JournalReading::Damaged},
      {"no scene lines", "\1" + Text("P\\") + one + "\2" + Text("a") + Text("") + "\0", JournalReading::Damaged},
      // Its record is at the first stage; a later one comes as a stage record.
      {"a record at the second stage", "\2" + Text("P\\") + one + "\2" + Text("a") + Text("") + "\0" + lines,
       JournalReading::Damaged},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeJournal(seal(c.body)).reading, c.expected) << c.what;
}

TEST(JournalFormatTest, AnotherVersionIsReportedAsSuch) {
  std::string bytes = EncodeJournal(SampleJournal(JournalStage::Changing));
  // Byte 8 is the lowest byte of the version, right after the eight characters of the signature.
  // Length and checksum still fit, so the version alone is at fault.
  bytes[8] = 3;
  EXPECT_EQ(DecodeJournal(bytes).reading, JournalReading::UnknownVersion);
  bytes[8] = 0;
  EXPECT_EQ(DecodeJournal(bytes).reading, JournalReading::UnknownVersion);
}

// A journal of the first version still reads: without marks or lines, and
// without stage records after it.
TEST(JournalFormatTest, AFirstVersionJournalStillReads) {
  const std::string one("\1\0\0\0", 4);
  const std::string record =
      FirstVersionRecord("\2" + Text("C:\\Paket\\") + one + "\3" + Text("C:\\Paket\\Kartwerk.ini") + Text(""));
  const DecodedJournal decoded = DecodeJournal(record);
  ASSERT_EQ(decoded.reading, JournalReading::Read);
  EXPECT_EQ(decoded.journal.stage, JournalStage::InPlace);
  ASSERT_EQ(decoded.journal.entries.size(), 1u);
  EXPECT_FALSE(decoded.journal.entries[0].identity.has_value());
  EXPECT_TRUE(decoded.journal.sceneLines.empty());
  // In this version the stage is part of the body, here 2 for InPlace, so nothing may follow the
  // record.
  EXPECT_EQ(DecodeJournal(record + EncodeStageRecord(JournalStage::InPlace)).reading, JournalReading::Damaged);
  // Its package file has no identity: the recovery removes no package file.
  const std::vector<RecoveryStep> plan = PlanRecovery(decoded.journal);
  ASSERT_EQ(plan.size(), 1u);
  EXPECT_TRUE(plan[0].packageFile);
  EXPECT_FALSE(plan[0].identity.has_value());
}

// The stage comes in a record appended to the journal; the last whole one
// counts, and one whose writing was cut off counts as not written.
TEST(JournalFormatTest, TheStageIsTheLastWholeStageRecord) {
  const std::string record = EncodeJournal(SampleJournal(JournalStage::Changing));
  const std::string inPlace = EncodeStageRecord(JournalStage::InPlace);
  // Going on to the next stage appends bytes and leaves the record before them as it was, so a
  // write that is cut off cannot harm what was already readable.
  EXPECT_EQ(record + inPlace, EncodeJournal(SampleJournal(JournalStage::InPlace)));
  struct Case {
    const char* what;
    std::string bytes;
    JournalReading reading;
    JournalStage stage;
  };
  // A tail that could come from an interrupted write is passed over, and the stage before it
  // holds. That excuse is open to the last stage record alone: a bad one with a good one after it
  // makes the journal Damaged, as does Nachtrag, which is no beginning of a stage record.
  const std::vector<Case> cases = {
      {"the record alone", record, JournalReading::Read, JournalStage::Changing},
      {"a stage record", record + inPlace, JournalReading::Read, JournalStage::InPlace},
      {"a stage record cut short", record + inPlace.substr(0, 9), JournalReading::Read, JournalStage::Changing},
      {"a stage record of zeros, its bytes never written", record + std::string(inPlace.size(), '\0'),
       JournalReading::Read, JournalStage::Changing},
      {"a stage record with a wrong check", record + inPlace.substr(0, 12) + "X", JournalReading::Read,
       JournalStage::Changing},
      {"a whole one, then one cut short", record + inPlace + inPlace.substr(0, 3), JournalReading::Read,
       JournalStage::InPlace},
      {"a bad one before a good one", record + inPlace.substr(0, 12) + "X" + inPlace, JournalReading::Damaged,
       JournalStage::Changing},
      {"anything else after the record", record + "Nachtrag", JournalReading::Damaged, JournalStage::Changing},
  };
  for (const auto& c : cases) {
    const DecodedJournal decoded = DecodeJournal(c.bytes);
    EXPECT_EQ(decoded.reading, c.reading) << c.what;
    // For a damaged journal the stage in the table is a filler and is not compared.
    if (decoded.reading == JournalReading::Read) {
      EXPECT_EQ(decoded.journal.stage, c.stage) << c.what;
    }
  }
}

TEST(JournalFormatTest, Crc32IsTheCommonOne) {
  // The second value is the usual check value of the CRC-32 known from zip files, taken over the
  // digits 1 to 9.
  EXPECT_EQ(Crc32(""), 0u);
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
}

TEST(JournalFormatTest, AnInterruptedChangeIsUndoneNewestFirstAndLeavesThePackage) {
  // The entries are walked from last to first: one with a backup is put back, one without was new
  // and is removed. The two package entries give no step, so eight entries make six steps and the
  // package can be installed again.
  const std::vector<RecoveryStep> expected = {
      {Kind::PutBack, "G:\\Szenes\\K1.szs", "G:\\Szenes\\K1.szs.alt", false},
      {Kind::Remove, "G:\\Szenes\\K0.szs", "", false},
      {Kind::PutBack, "G:\\Kampagnensample.szs", "G:\\Kampagnensample.szs.alt", false},
      {Kind::Remove, "G:\\text.cod.neu", "", false},
      {Kind::PutBack, "G:\\text.cod", "G:\\text.cod.alt", false},
      {Kind::Remove, "G:\\text.txt", "", false},
  };
  EXPECT_EQ(PlanRecovery(SampleJournal(JournalStage::Changing)), expected);
}

TEST(JournalFormatTest, AnInterruptedEndIsFinishedKeepingWhatWasInstalled) {
  // Here the entries are walked forwards. A working file goes along with its backup, an installed
  // one loses just its backup, so K0.szs in the game gives no step and the sample gives two.
  // Package files come with their identity, which ties the removal to the file the journal
  // recorded.
  const std::vector<RecoveryStep> expected = {
      {Kind::Remove, "G:\\text.txt", "", false},
      {Kind::Remove, "G:\\text.cod.alt", "", false},
      {Kind::Remove, "G:\\text.cod.neu", "", false},
      {Kind::Remove, "G:\\Kampagnensample.szs", "", false},
      {Kind::Remove, "G:\\Kampagnensample.szs.alt", "", false},
      {Kind::Remove, "G:\\Szenes\\K1.szs.alt", "", false},
      {Kind::Remove, "C:\\K\xC3\xBCste\\K0.szs", "", true, kScene0},
      {Kind::Remove, "C:\\K\xC3\xBCste\\Kartwerk.ini", "", true, kDescription},
  };
  EXPECT_EQ(PlanRecovery(SampleJournal(JournalStage::InPlace)), expected);
}

}  // namespace
}  // namespace havenlicht
