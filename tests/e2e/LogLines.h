#pragma once
// Reading Havenlicht.log in the end-to-end tests: the lines of the last run,
// and whether one of them holds given facts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Log.h"
#include "base/LogPrivacy.h"
#include "support/Files.h"
#include "support/PathText.h"
#include "win/PlayerFolders.h"
#include "win/Text.h"

namespace havenlicht::test {

// A path (support/PathText.h) as the log writes it: UTF-8, with the
// player's folders as placeholders (the tests' folders lie in %TEMP%).
inline std::string Logged(const std::string& path) {
  return MaskFolders(*win::PathToUtf8(WidePath(path)), win::PlayerFolders());
}

// The log's text after its BOM; checks the form every log has.
inline std::string LogText(const std::string& path) {
  const std::string bytes = ReadBytes(path);
  EXPECT_EQ(bytes.rfind(kUtf8Bom, 0), 0u) << "no UTF-8 byte-order mark";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "a line break without CR at " << i;
    }
    if (bytes[i] == '\r') {
      EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "a lone CR at " << i;
    }
  }
  EXPECT_TRUE(bytes.size() >= 2 && bytes.substr(bytes.size() - 2) == "\r\n") << "the last line is not ended";
  return bytes.size() >= 3 ? bytes.substr(3) : "";
}

// The lines of the last run in the log.
inline std::vector<std::string> LastRun(const std::string& path) {
  const std::string text = LogText(path);
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    const std::string line = text.substr(at, end - at);
    if (line.rfind(kRunHeaderStart, 0) == 0) lines.clear();
    lines.push_back(line);
    if (end == std::string::npos) break;
    at = end + 2;
  }
  return lines;
}

// Whether a line of the run holds every one of the pieces.
inline bool HasFact(const std::vector<std::string>& run, const std::vector<std::string>& pieces) {
  for (const std::string& line : run) {
    bool all = true;
    for (const std::string& piece : pieces) all = all && line.find(piece) != std::string::npos;
    if (all) return true;
  }
  return false;
}

inline std::string Printed(const std::vector<std::string>& run) {
  std::string text;
  for (const std::string& line : run) text += "  " + line + "\n";
  return text;
}

#define EXPECT_FACT(run, ...) \
  EXPECT_TRUE(HasFact(run, {__VA_ARGS__})) << "no line with " #__VA_ARGS__ "\n" << Printed(run)

}  // namespace havenlicht::test
