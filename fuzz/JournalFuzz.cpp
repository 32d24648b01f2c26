// Any bytes, as they come and sealed as a journal's body (with a right
// length and checksum, so that the body's reader is reached): the journal
// reader either refuses them or reads a journal that writes back to exactly
// these bytes, and whose recovery names only paths the journal holds.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "install/core/JournalFormat.h"

namespace {

using namespace havenlicht;

std::string Sealed(std::string_view body) {
  std::string out = "HVNLJRNL";
  for (std::uint32_t value : {kJournalVersion, static_cast<std::uint32_t>(body.size()), Crc32(body)})
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
  return out.append(body);
}

void Check(std::string_view input) {
  const DecodedJournal decoded = DecodeJournal(input);
  if (decoded.reading != JournalReading::Read) return;
  if (EncodeJournal(decoded.journal) != input) std::abort();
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
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  Check(input);
  Check(Sealed(input));
  return 0;
}
