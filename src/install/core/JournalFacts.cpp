/*
 * Turns a journal into log text without changing it: the stage and package folder first, then the
 * entries in journal order, then the campaign lines on one line.
 */
#include "install/core/JournalFacts.h"

#include "base/Log.h"

namespace havenlicht {

namespace {

const char* RoleName(JournalRole role) {
  switch (role) {
    case JournalRole::Installed:
      return "game file";
    case JournalRole::Working:
      return "working file";
    case JournalRole::Package:
      return "package file";
  }
  return "unknown";
}

}  // namespace

std::vector<std::string> DescribeJournal(const Journal& journal) {
  std::vector<std::string> facts;
  // Any stage but InPlace reads as undone, the same split PlanRecovery makes.
  facts.push_back(journal.stage == JournalStage::InPlace
                      ? "journal stage: every scene was in place; the run is finished (the package removed)"
                      : "journal stage: the game was being changed; the run is undone");
  facts.push_back("journal package folder: " + journal.packageFolder);
  for (const JournalEntry& entry : journal.entries) {
    std::string fact = std::string("journal ") + RoleName(entry.role) + ": " + entry.path;
    // A package file is only removed; a file of the game was new, or had its content kept.
    if (entry.role != JournalRole::Package)
      fact += entry.backup.empty() ? " (new in that run)" : " (earlier content kept in " + entry.backup + ")";
    if (entry.size) fact += " (" + std::to_string(*entry.size) + " bytes once in place)";
    // Volume 7, index 42 and size 900 give " (file 7:42, 900 bytes at the run's start)".
    // DecodeJournal accepts an identity only on a package entry and a size only on an installed
    // one.
    if (entry.identity)
      fact += " (file " + std::to_string(entry.identity->volume) + ":" + std::to_string(entry.identity->index) + ", " +
              std::to_string(entry.identity->size) + " bytes at the run's start)";
    facts.push_back(fact);
  }
  // A first-version journal has no such lines, so this fact is left out.
  if (!journal.sceneLines.empty()) {
    std::string lines = "journal lines entered in the game's campaign list:";
    // The lines are Windows-1252 while the paths are UTF-8, hence QuotedCp1252 here only.
    for (const std::string& line : journal.sceneLines) lines += " " + QuotedCp1252(line);
    facts.push_back(lines);
  }
  return facts;
}

}  // namespace havenlicht
