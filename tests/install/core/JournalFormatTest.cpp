#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "install/core/JournalFormat.h"

namespace havenlicht {
namespace {

using Kind = RecoveryStep::Kind;

// A run over a game that had a table and an earlier scene 1, with an umlaut
// in a folder name (UTF-8).
Journal SampleJournal(JournalStage stage) {
  Journal journal;
  journal.stage = stage;
  journal.packageFolder = "C:\\K\xC3\xBCste\\";
  journal.entries = {
      {JournalRole::Working, "G:\\text.txt", ""},
      {JournalRole::Installed, "G:\\text.cod", "G:\\text.cod.alt"},
      {JournalRole::Working, "G:\\text.cod.neu", ""},
      {JournalRole::Working, "G:\\Kampagnensample.szs", "G:\\Kampagnensample.szs.alt"},
      {JournalRole::Installed, "G:\\Szenes\\K0.szs", ""},
      {JournalRole::Installed, "G:\\Szenes\\K1.szs", "G:\\Szenes\\K1.szs.alt"},
      {JournalRole::Package, "C:\\K\xC3\xBCste\\K0.szs", ""},
      {JournalRole::Package, "C:\\K\xC3\xBCste\\Kartwerk.ini", ""},
  };
  return journal;
}

TEST(JournalFormatTest, AJournalReadsBackAsWritten) {
  for (JournalStage stage : {JournalStage::Changing, JournalStage::InPlace}) {
    const Journal journal = SampleJournal(stage);
    const DecodedJournal decoded = DecodeJournal(EncodeJournal(journal));
    ASSERT_EQ(decoded.reading, JournalReading::Read);
    EXPECT_EQ(decoded.journal, journal);
  }
  Journal empty;
  empty.packageFolder = "P\\";
  EXPECT_EQ(DecodeJournal(EncodeJournal(empty)).journal, empty);
}

TEST(JournalFormatTest, EveryChangedByteAndEveryCutIsRefused) {
  const std::string bytes = EncodeJournal(SampleJournal(JournalStage::Changing));
  for (size_t at = 0; at < bytes.size(); ++at) {
    for (unsigned char flip : {0x01, 0x80, 0xFF}) {
      std::string damaged = bytes;
      damaged[at] = static_cast<char>(damaged[at] ^ flip);
      EXPECT_NE(DecodeJournal(damaged).reading, JournalReading::Read) << "byte " << at << " ^ " << int(flip);
    }
  }
  for (size_t length = 0; length < bytes.size(); ++length)
    EXPECT_EQ(DecodeJournal(bytes.substr(0, length)).reading, JournalReading::Damaged) << "cut at " << length;
  EXPECT_EQ(DecodeJournal(bytes + "x").reading, JournalReading::Damaged);
}

// The body is checked beyond its checksum: a journal that a faulty writer
// could have sealed is refused all the same.
TEST(JournalFormatTest, ASealedButMalformedBodyIsRefused) {
  auto seal = [](const std::string& body) {
    std::string out = "HVNLJRNL";
    auto put = [&](std::uint32_t v) {
      for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
    };
    put(kJournalVersion);
    put(static_cast<std::uint32_t>(body.size()));
    put(Crc32(body));
    return out + body;
  };
  auto text = [](const std::string& s) {
    std::string out;
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(s.size() >> (8 * i)));
    return out + s;
  };
  const std::string none("\0\0\0\0", 4);
  const std::string one("\1\0\0\0", 4);
  struct Case {
    const char* what;
    std::string body;
    JournalReading expected;
  };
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

TEST(JournalFormatTest, AnotherVersionIsReportedAsSuch) {
  std::string bytes = EncodeJournal(SampleJournal(JournalStage::Changing));
  bytes[8] = 2;
  EXPECT_EQ(DecodeJournal(bytes).reading, JournalReading::UnknownVersion);
  bytes[8] = 0;
  EXPECT_EQ(DecodeJournal(bytes).reading, JournalReading::UnknownVersion);
}

TEST(JournalFormatTest, Crc32IsTheCommonOne) {
  EXPECT_EQ(Crc32(""), 0u);
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
}

TEST(JournalFormatTest, AnInterruptedChangeIsUndoneNewestFirstAndLeavesThePackage) {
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
  const std::vector<RecoveryStep> expected = {
      {Kind::Remove, "G:\\text.txt", "", false},
      {Kind::Remove, "G:\\text.cod.alt", "", false},
      {Kind::Remove, "G:\\text.cod.neu", "", false},
      {Kind::Remove, "G:\\Kampagnensample.szs", "", false},
      {Kind::Remove, "G:\\Kampagnensample.szs.alt", "", false},
      {Kind::Remove, "G:\\Szenes\\K1.szs.alt", "", false},
      {Kind::Remove, "C:\\K\xC3\xBCste\\K0.szs", "", true},
      {Kind::Remove, "C:\\K\xC3\xBCste\\Kartwerk.ini", "", true},
  };
  EXPECT_EQ(PlanRecovery(SampleJournal(JournalStage::InPlace)), expected);
}

}  // namespace
}  // namespace havenlicht
