#pragma once
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace havenlicht {

// Havenlicht.log: what a run found and did, one fact a line, in English, for
// the campaign's author to read when a player sends it. Never a file's
// contents: names, sizes, codes and the program's decisions only.
//
// Every layer records a fact through LogFact; the application decides where
// the lines go (SetLogSink) and when they reach the disk. Without a sink
// (tests, tools) facts are dropped. Logging never throws and never changes
// what the program does.

// The file's name, in the program's folder (else in the user's temporary folder).
inline constexpr char kLogFileName[] = "Havenlicht.log";
// Past this size the oldest runs are dropped, whole.
inline constexpr std::size_t kLogLimit = 256 * 1024;
// Every file begins with it, so that Notepad on every Windows reads UTF-8.
inline constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";
// A run's first line begins with this.
inline constexpr char kRunHeaderStart[] = "=== Havenlicht ";

// line: UTF-8, without a line break (breaks in it become blanks).
void LogFact(std::string_view line);

// Windows-1252 text (a name of the package or the game) as a fact writes
// it: UTF-8, in quotation marks.
std::string QuotedCp1252(std::string_view text);

// Whether a sink takes facts: a caller may spare itself composing a line.
bool Logging();

using LogSink = void (*)(std::string_view line);
// nullptr: facts are dropped.
void SetLogSink(LogSink sink);

// Puts what was logged so far on the disk now, flushed, when the
// application gave a way to (SetLogWriter): before a box that tells the
// player of a failure, so that the log holds it while the box is up.
void WriteLogNow();
using LogWriter = void (*)();
// nullptr: nothing is written before a box.
void SetLogWriter(LogWriter writer);

// While it lives, counts something; when it goes, records
// "<what>: <count> <unit> in <milliseconds> ms".
class LoggedSpan {
 public:
  LoggedSpan(const char* what, const std::size_t& count, const char* unit);
  LoggedSpan(const LoggedSpan&) = delete;
  LoggedSpan& operator=(const LoggedSpan&) = delete;
  ~LoggedSpan();

 private:
  const char* what_;
  const std::size_t& count_;
  const char* unit_;
  std::chrono::steady_clock::time_point start_;
};

// A local date and time, with its distance from UTC.
struct LocalDateTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  int utcOffsetMinutes = 0;
};

// "2026-12-18T02:33:10+01:00" (ISO 8601, local time with its offset).
std::string IsoDateTime(const LocalDateTime& time);

// The first line of a run: "=== Havenlicht 1.0.0.7, started 2026-12-18T02:33:10+01:00 ===".
std::string RunHeaderLine(std::string_view version, const LocalDateTime& started);

// One line of the file: the fact with CR and LF inside made blanks, ended by CR LF.
std::string LogLine(std::string_view fact);

// The whole file: the BOM, then the earlier runs, then `run`. Whatever
// `earlier` holds before its first run's header (a cut-off run, a BOM, bytes
// of anything else) is left out; then the oldest runs go, whole, until the
// file fits in `limit`. The new run always stays, even alone past the limit.
std::string ComposeLogFile(std::string_view earlier, std::string_view run, std::size_t limit = kLogLimit);

}  // namespace havenlicht
