/*
 * Checks the lines that describe a journal in words: the stage first, then the package folder,
 * then one line per file in the journal's order. The role picks the wording, and an empty backup
 * turns into a remark that the file was new.
 */
#include <gtest/gtest.h>

#include "install/core/JournalFacts.h"

namespace havenlicht {
namespace {

TEST(JournalFacts, NamesTheStageThePackageAndEachFileWithItsBackup) {
  Journal journal;
  journal.stage = JournalStage::Changing;
  journal.packageFolder = "C:\\Pakete\\K\xC3\xBCste\\";
  // The package file has no backup either, yet its line carries no such remark.
  journal.entries = {
      {JournalRole::Installed, "C:\\Anno\\text.cod", "C:\\Anno\\text.cod.havenlicht-alt"},
      {JournalRole::Working, "C:\\Anno\\text.txt", ""},
      {JournalRole::Package, "C:\\Pakete\\K\xC3\xBCste\\Kartwerk.ini", ""},
  };
  EXPECT_EQ(DescribeJournal(journal),
            (std::vector<std::string>{
                "journal stage: the game was being changed; the run is undone",
                "journal package folder: C:\\Pakete\\K\xC3\xBCste\\",
                "journal game file: C:\\Anno\\text.cod (earlier content kept in C:\\Anno\\text.cod.havenlicht-alt)",
                "journal working file: C:\\Anno\\text.txt (new in that run)",
                "journal package file: C:\\Pakete\\K\xC3\xBCste\\Kartwerk.ini",
            }));
  // Just the first line is compared, as the stage is all that changed.
  journal.stage = JournalStage::InPlace;
  EXPECT_EQ(DescribeJournal(journal).front(),
            "journal stage: every scene was in place; the run is finished (the package removed)");
}

}  // namespace
}  // namespace havenlicht
