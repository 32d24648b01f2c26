/*
 * Passes facts to a sink and composes the text of the log file. LogFact hands a line to the
 * installed sink, and LoggedSpan goes through it when it is destroyed. RunHeaderLine, LogLine and
 * ComposeLogFile only build strings and touch neither sink nor disk. The sink and the writer are
 * program-wide pointers, null until they are set.
 */
#include "base/Log.h"

#include <cstdio>
#include <cstdlib>

#include "base/Cp1252.h"
#include "base/Utf8.h"

namespace havenlicht {

namespace {

LogSink currentSink = nullptr;
LogWriter currentWriter = nullptr;

std::string TwoDigits(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

// Where each run of `text` begins: at offset 0 or after a line break, a line
// that starts with the header.
std::size_t NextRunStart(std::string_view text, std::size_t from) {
  const std::string_view header = kRunHeaderStart;
  for (std::size_t at = from; at < text.size();) {
    // Asking for a line start keeps header text inside a fact from counting as a new run.
    if ((at == 0 || text[at - 1] == '\n') && text.substr(at, header.size()) == header) return at;
    const std::size_t lineEnd = text.find('\n', at);
    if (lineEnd == std::string_view::npos) break;
    at = lineEnd + 1;
  }
  return std::string_view::npos;
}

}  // namespace

void SetLogSink(LogSink sink) { currentSink = sink; }

void SetLogWriter(LogWriter writer) { currentWriter = writer; }

void WriteLogNow() {
  if (currentWriter) currentWriter();
}

bool Logging() { return currentSink != nullptr; }

// Windows-1252 text yields no surrogates, so the "?" is only a fallback.
std::string QuotedCp1252(std::string_view text) { return "\"" + Utf16ToUtf8(Cp1252ToUtf16(text)).value_or("?") + "\""; }

void LogFact(std::string_view line) {
  if (!currentSink) return;
  try {
    currentSink(line);
  } catch (...) {
    // A fact that could not be kept is lost; the program goes on as it would.
  }
}

// The count is held by reference, so the span reports its value at the end; the counter and both
// texts must outlive the span.
LoggedSpan::LoggedSpan(const char* what, const std::size_t& count, const char* unit)
    : what_(what), count_(count), unit_(unit), start_(std::chrono::steady_clock::now()) {}

LoggedSpan::~LoggedSpan() {
  if (!Logging()) return;
  // Composing the line can throw when memory runs out, and an exception leaving a destructor would
  // end the program.
  try {
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count();
    LogFact(std::string(what_) + ": " + std::to_string(count_) + " " + unit_ + " in " + std::to_string(elapsed) +
            " ms");
  } catch (...) {
  }
}

std::string IsoDateTime(const LocalDateTime& time) {
  // The sign is written separately, so hours and minutes come from the magnitude: -90 gives
  // "-01:30".
  const int offset = std::abs(time.utcOffsetMinutes);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%s-%sT%s:%s:%s%c%s:%s", time.year, TwoDigits(time.month).c_str(),
                TwoDigits(time.day).c_str(), TwoDigits(time.hour).c_str(), TwoDigits(time.minute).c_str(),
                TwoDigits(time.second).c_str(), time.utcOffsetMinutes < 0 ? '-' : '+', TwoDigits(offset / 60).c_str(),
                TwoDigits(offset % 60).c_str());
  return text;
}

std::string RunHeaderLine(std::string_view version, const LocalDateTime& started) {
  return std::string(kRunHeaderStart) + std::string(version) + ", started " + IsoDateTime(started) + " ===";
}

std::string LogLine(std::string_view fact) {
  std::string line(fact);
  for (char& c : line)
    if (c == '\r' || c == '\n') c = ' ';
  return line + "\r\n";
}

std::string ComposeLogFile(std::string_view earlier, std::string_view run, std::size_t limit) {
  const std::string_view bom = kUtf8Bom;
  if (earlier.substr(0, bom.size()) == bom) earlier.remove_prefix(bom.size());
  // The BOM has to be gone by now: a header counts only at offset 0 or after a line break, so
  // three bytes before it would hide the first run.
  std::size_t keepFrom = NextRunStart(earlier, 0);
  if (keepFrom == std::string_view::npos) keepFrom = earlier.size();
  // Whole runs only: each drop moves to the next run's header.
  while (keepFrom < earlier.size() && bom.size() + (earlier.size() - keepFrom) + run.size() > limit) {
    // The + 1 steps past the current header, which would otherwise be found again and stall the
    // loop. With a limit of 100, earlier runs of 40 and 50 bytes and a new one of 30, 3 + 90 + 30
    // is too much; dropping the first leaves 83.
    const std::size_t next = NextRunStart(earlier, keepFrom + 1);
    keepFrom = next == std::string_view::npos ? earlier.size() : next;
  }
  std::string file;
  // The last 2 is room for the line break that may be added below.
  file.reserve(bom.size() + (earlier.size() - keepFrom) + run.size() + 2);
  file += bom;
  file += earlier.substr(keepFrom);
  // An earlier run cut off in the middle of a line still ends in a break.
  if (file.size() > bom.size() && file.back() != '\n') file += "\r\n";
  file += run;
  return file;
}

}  // namespace havenlicht
