// Any bytes, as they come and sealed as a journal's body of either version
// (with a right length and checksum, so that the body's reader is reached):
// the journal reader either refuses them or reads a journal that writes back
// to one that reads the same, and whose recovery names only paths the
// journal holds. A
// journal that the bounds accept for the game folder below leads every step
// of its recovery only to the files a run writes there, or to the package's
// files directly in its package folder.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/GameFiles.h"
#include "install/core/JournalBounds.h"
#include "install/core/JournalFormat.h"

namespace {

using namespace havenlicht;

std::string Sealed(std::string_view body, std::uint32_t version) {
  std::string out = "HVNLJRNL";
  for (std::uint32_t value : {version, static_cast<std::uint32_t>(body.size()), Crc32(body)})
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
  return out.append(body);
}

constexpr std::string_view kFolder = "C:\\Spiele\\Anno 1602\\";

bool StartsWithFolded(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (fold(text[i]) != fold(prefix[i])) return false;
  }
  return true;
}

bool EndsWithFolded(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && StartsWithFolded(text.substr(text.size() - end.size()), end);
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Stated apart from the bounds themselves: where a step may lead.
bool StepInside(const Journal& journal, const RecoveryStep& step, const std::string& path) {
  if (!IsPlainFullPath(path) || path.find("..") != std::string::npos) return false;
  if (step.packageFile) {
    if (!StartsWithFolded(path, journal.packageFolder)) return false;
    const std::string_view name = std::string_view(path).substr(journal.packageFolder.size());
    return name.find('\\') == std::string_view::npos && name.find(':') == std::string_view::npos &&
           (StartsWithFolded(name, kDescriptionFileName) || EndsWithFolded(name, ".szs"));
  }
  if (!StartsWithFolded(path, kFolder)) return false;
  std::string_view name = std::string_view(path).substr(kFolder.size());
  if (name.find(':') != std::string_view::npos || name.empty()) return false;
  const std::size_t slash = name.find('\\');
  if (slash != std::string_view::npos) {
    if (!StartsWithFolded(name, "Szenes\\") || name.find('\\', slash + 1) != std::string_view::npos) return false;
    name.remove_prefix(slash + 1);
  }
  if (EndsWith(name, kBackupSuffix)) name.remove_suffix(std::string_view(kBackupSuffix).size());
  return StartsWithFolded(name, "text.") || StartsWithFolded(name, kSampleSceneName) ||
         (slash != std::string_view::npos && name.size() > 5 && EndsWithFolded(name, ".szs"));
}

void CheckBounds(const Journal& journal) {
  const FullPathOf asWritten = [](const std::string& path) { return std::optional<std::string>(path); };
  if (!IsJournalWithinBounds(journal, kFolder, asWritten)) return;
  for (const auto& step : PlanRecovery(journal)) {
    if (!StepInside(journal, step, step.path)) std::abort();
    if (step.kind == RecoveryStep::Kind::PutBack &&
        (!StepInside(journal, step, step.from) || step.from != step.path + kBackupSuffix))
      std::abort();
  }
}

void Check(std::string_view input) {
  const DecodedJournal decoded = DecodeJournal(input);
  if (decoded.reading != JournalReading::Read) return;
  // A journal of the first version is written back as one of this version,
  // with its scene lines empty.
  Journal written = decoded.journal;
  if (written.sceneLines.empty()) written.sceneLines.assign(5, {});
  const DecodedJournal again = DecodeJournal(EncodeJournal(written));
  if (again.reading != JournalReading::Read || again.journal != written) std::abort();
  auto known = [&](const std::string& path) {
    for (const auto& entry : decoded.journal.entries)
      if (entry.path == path || entry.backup == path) return true;
    return false;
  };
  for (const auto& step : PlanRecovery(decoded.journal)) {
    if (!known(step.path)) std::abort();
    if (step.kind == RecoveryStep::Kind::PutBack &&
        (!known(step.from) || decoded.journal.stage != JournalStage::Changing))
      std::abort();
  }
  CheckBounds(decoded.journal);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  Check(input);
  Check(Sealed(input, 1));
  Check(Sealed(input, kJournalVersion));
  return 0;
}
