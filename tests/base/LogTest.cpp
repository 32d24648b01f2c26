/*
 * Checks how log lines are formed, how a new run is joined to the earlier log file and how facts
 * reach the sink. A file is one byte order mark followed by whole runs, each beginning with a
 * header line; ComposeLogFile relies on these headers to find where it may cut. The sink is global
 * state, so each test that sets one also removes it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Log.h"

namespace havenlicht {
namespace {

// Builds a run with the same functions the log uses. The date is fixed and only the second
// differs, which keeps runs apart and their sizes predictable.
std::string LoggedRun(const std::string& version, int second, const std::vector<std::string>& facts) {
  std::string run = LogLine(RunHeaderLine(version, {2026, 12, 18, 2, 33, second, 60}));
  for (const std::string& fact : facts) run += LogLine(fact);
  return run;
}

// The runs a composed file holds, by their header lines.
std::vector<std::string> Headers(const std::string& file) {
  std::vector<std::string> headers;
  // The byte order mark takes three bytes in UTF-8; left in, it would hide the header of the first
  // line.
  std::size_t at = file.rfind(kUtf8Bom, 0) == 0 ? 3 : 0;
  while (at < file.size()) {
    const std::size_t end = file.find("\r\n", at);
    const std::string line = file.substr(at, end - at);
    if (line.rfind(kRunHeaderStart, 0) == 0) headers.push_back(line);
    // Has to come before the step below: npos + 2 wraps round to 1, and the loop would start over
    // without end.
    if (end == std::string::npos) break;
    at = end + 2;
  }
  return headers;
}

TEST(LogFormat, DateTimeIsLocalIso8601WithItsOffset) {
  EXPECT_EQ(IsoDateTime({2026, 3, 7, 9, 5, 1, 60}), "2026-03-07T09:05:01+01:00");
  // The offset is in minutes: -330 is 5 hours and 30 minutes behind, with the sign written once in
  // front.
  EXPECT_EQ(IsoDateTime({2026, 12, 31, 23, 59, 59, -330}), "2026-12-31T23:59:59-05:30");
  EXPECT_EQ(IsoDateTime({2027, 1, 1, 0, 0, 0, 0}), "2027-01-01T00:00:00+00:00");
}

TEST(LogFormat, RunHeaderNamesVersionAndStart) {
  EXPECT_EQ(RunHeaderLine("1.0.0.7", {2026, 12, 18, 2, 33, 10, 60}),
            "=== Havenlicht 1.0.0.7, started 2026-12-18T02:33:10+01:00 ===");
}

TEST(LogFormat, LinesEndInCrLfAndHoldNoOtherBreak) {
  EXPECT_EQ(LogLine("scene 0: Nordmeer0.szs"), "scene 0: Nordmeer0.szs\r\n");
  // Each break character becomes one space, so "\r\n" leaves two. A fact can therefore never start
  // a line that looks like a run header.
  EXPECT_EQ(LogLine("one\r\ntwo\nthree\rfour"), "one  two three four\r\n");
  EXPECT_EQ(LogLine(""), "\r\n");
}

TEST(LogFile, ANewFileBeginsWithTheBomAndHoldsTheRun) {
  const std::string run = LoggedRun("1.0.0.7", 1, {"a fact"});
  EXPECT_EQ(ComposeLogFile("", run), std::string(kUtf8Bom) + run);
}

TEST(LogFile, EarlierRunsStayBeforeTheNewOneWithOneBom) {
  const std::string first = LoggedRun("1.0.0.6", 1, {"first"});
  const std::string second = LoggedRun("1.0.0.7", 2, {"second"});
  const std::string earlier = std::string(kUtf8Bom) + first;
  // The mark of the earlier file is not repeated before the second run.
  EXPECT_EQ(ComposeLogFile(earlier, second), std::string(kUtf8Bom) + first + second);
}

TEST(LogFile, WhatComesBeforeTheFirstRunIsLeftOut) {
  // A read that began in the middle of a run, or a file of other bytes.
  const std::string first = LoggedRun("1.0.0.7", 1, {"first"});
  const std::string second = LoggedRun("1.0.0.7", 2, {"second"});
  EXPECT_EQ(ComposeLogFile("ut off in the middle\r\nof a run\r\n" + first, second),
            std::string(kUtf8Bom) + first + second);
  // With no header at all nothing of the old file is kept, and the result equals a new file.
  EXPECT_EQ(ComposeLogFile("no run at all", second), std::string(kUtf8Bom) + second);
  // A header only counts at the start of a line.
  EXPECT_EQ(ComposeLogFile(std::string("x") + kRunHeaderStart + "1.0 ===\r\n", second), std::string(kUtf8Bom) + second);
}

TEST(LogFile, ALastRunCutOffMidLineStillEndsInABreak) {
  const std::string first = LoggedRun("1.0.0.7", 1, {"first"});
  const std::string second = LoggedRun("1.0.0.7", 2, {"second"});
  // The break is added because the new header would otherwise continue the cut line and no longer
  // be found as the start of a run.
  EXPECT_EQ(ComposeLogFile(first + "half a li", second), std::string(kUtf8Bom) + first + "half a li\r\n" + second);
}

TEST(LogFile, PastTheLimitTheOldestRunsGoWhole) {
  const std::string filler(100, 'x');
  std::vector<std::string> runs;
  std::string earlier(kUtf8Bom);
  for (int i = 0; i < 10; ++i) {
    runs.push_back(LoggedRun("1.0.0.7", i, {"run " + std::to_string(i), filler}));
    earlier += runs.back();
  }
  const std::string newest = LoggedRun("1.0.0.8", 59, {"newest"});
  // Room for exactly the last three earlier runs and the new one.
  const std::size_t limit = 3 + runs[7].size() + runs[8].size() + runs[9].size() + newest.size();
  for (std::size_t slack : {0, 1, 50}) {
    const std::string file = ComposeLogFile(earlier, newest, limit + slack);
    EXPECT_EQ(file, std::string(kUtf8Bom) + runs[7] + runs[8] + runs[9] + newest) << "slack " << slack;
    EXPECT_LE(file.size(), limit + slack);
  }
  // One byte less and run 7 goes too.
  EXPECT_EQ(ComposeLogFile(earlier, newest, limit - 1), std::string(kUtf8Bom) + runs[8] + runs[9] + newest);
}

TEST(LogFile, TheNewRunStaysEvenAlonePastTheLimit) {
  const std::string earlier = std::string(kUtf8Bom) + LoggedRun("1.0.0.7", 1, {"old"});
  const std::string big = LoggedRun("1.0.0.7", 2, {std::string(500, 'y')});
  // The limit of 100 is below the 500 bytes of the one fact: the old run goes, but the new one is
  // neither cut nor dropped.
  const std::string file = ComposeLogFile(earlier, big, 100);
  EXPECT_EQ(file, std::string(kUtf8Bom) + big);
  EXPECT_EQ(Headers(file).size(), 1u);
}

TEST(LogFile, TheRealLimitKeepsWholeRunsOnly) {
  std::string earlier(kUtf8Bom);
  const std::string line(200, 'z');
  for (int i = 0; i < 2000; ++i) earlier += LoggedRun("1.0.0.7", i % 60, {"run " + std::to_string(i), line});
  // Makes sure the default limit is really exceeded: 2000 runs with 200 filler bytes each are over
  // 400,000 bytes. Otherwise nothing would be cut and the checks below would prove little.
  ASSERT_GT(earlier.size(), kLogLimit);
  const std::string newest = LoggedRun("1.0.0.7", 0, {"newest"});
  const std::string file = ComposeLogFile(earlier, newest);
  EXPECT_LE(file.size(), kLogLimit);
  EXPECT_EQ(file.rfind(kUtf8Bom, 0), 0u);
  EXPECT_EQ(file.substr(3, std::string(kRunHeaderStart).size()), kRunHeaderStart);
  // What is kept is the end of the earlier file, starting at a run.
  const std::string kept = file.substr(3, file.size() - 3 - newest.size());
  // Comparing with the tail of the old file shows that runs are dropped only from the front, with
  // no gap between those kept.
  EXPECT_EQ(earlier.substr(earlier.size() - kept.size()), kept);
  EXPECT_EQ(file.substr(file.size() - newest.size()), newest);
}

TEST(LogFormat, NamesOfTheGameAndPackageGoInAsUtf8) {
  EXPECT_EQ(QuotedCp1252("K\xFCstenfahrt \x80"), "\"K\xC3\xBCstenfahrt \xE2\x82\xAC\"");
  EXPECT_EQ(QuotedCp1252(""), "\"\"");
}

// Where the sinks below write. Their lambdas capture nothing, so they reach the test's local
// vector through this pointer, which is reset before that vector goes.
std::vector<std::string>* recorded = nullptr;

TEST(LogSink, FactsGoToTheSinkAndWithoutOneAreDropped) {
  std::vector<std::string> facts;
  recorded = &facts;
  SetLogSink([](std::string_view line) { recorded->emplace_back(line); });
  EXPECT_TRUE(Logging());
  LogFact("one");
  LogFact("two");
  SetLogSink(nullptr);
  EXPECT_FALSE(Logging());
  LogFact("dropped");
  EXPECT_EQ(facts, (std::vector<std::string>{"one", "two"}));
  recorded = nullptr;
}

TEST(LogSink, ASpanRecordsItsCountWhenItGoes) {
  std::vector<std::string> facts;
  recorded = &facts;
  SetLogSink([](std::string_view line) { recorded->emplace_back(line); });
  {
    // Declared before the span, so it still exists when the span's destructor reads it.
    std::size_t folders = 0;
    const LoggedSpan span("drive search", folders, "folders searched");
    // Changed after the span was made: the record says 42, not 0, because the count is read at the
    // end.
    folders = 42;
    EXPECT_TRUE(facts.empty());
  }
  SetLogSink(nullptr);
  ASSERT_EQ(facts.size(), 1u);
  // Only the text around the duration is compared, as the measured time differs from run to run.
  EXPECT_EQ(facts[0].rfind("drive search: 42 folders searched in ", 0), 0u) << facts[0];
  EXPECT_EQ(facts[0].substr(facts[0].size() - 3), " ms");
  recorded = nullptr;
}

TEST(LogSink, ASinkThatThrowsChangesNothingForTheCaller) {
  SetLogSink([](std::string_view) { throw std::bad_alloc(); });
  // Logging is a side matter: a sink that runs out of memory loses the line but must not break the
  // work that reported it.
  EXPECT_NO_THROW(LogFact("lost"));
  SetLogSink(nullptr);
}

}  // namespace
}  // namespace havenlicht
