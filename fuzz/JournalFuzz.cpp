// Any bytes: the journal reader either refuses them or reads a journal that
// writes back to exactly these bytes, and whose recovery names only paths
// the journal holds.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "install/core/JournalFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace havenlicht;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const DecodedJournal decoded = DecodeJournal(input);
  if (decoded.reading != JournalReading::Read) return 0;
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
  return 0;
}
