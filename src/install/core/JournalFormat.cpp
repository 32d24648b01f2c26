#include "install/core/JournalFormat.h"

#include <array>

#include "base/Utf8.h"

namespace havenlicht {

namespace {

constexpr std::string_view kMagic{"HVNLJRNL", 8};
constexpr std::size_t kHeaderSize = kMagic.size() + 3 * 4;
// No path of Windows is longer; a larger length can only be damage.
constexpr std::uint32_t kLongestText = 32767 * 3;

void PutU32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void PutText(std::string& out, const std::string& text) {
  PutU32(out, static_cast<std::uint32_t>(text.size()));
  out += text;
}

// Reads the body front to back; any read past its end marks it damaged.
class BodyReader {
 public:
  explicit BodyReader(std::string_view bytes) : bytes_(bytes) {}

  bool Ok() const { return ok_; }
  bool AtEnd() const { return ok_ && at_ == bytes_.size(); }

  std::uint8_t Byte() {
    if (!Need(1)) return 0;
    return static_cast<std::uint8_t>(bytes_[at_++]);
  }
  std::uint32_t U32() {
    if (!Need(4)) return 0;
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
      value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes_[at_++])) << (8 * i);
    return value;
  }
  std::string Text() {
    const std::uint32_t length = U32();
    if (length > kLongestText || !Need(length)) {
      ok_ = false;
      return {};
    }
    std::string text(bytes_.substr(at_, length));
    at_ += length;
    return text;
  }
  std::size_t Left() const { return bytes_.size() - at_; }

 private:
  bool Need(std::size_t count) {
    if (!ok_ || bytes_.size() - at_ < count) ok_ = false;
    return ok_;
  }
  std::string_view bytes_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

std::uint32_t ReadU32At(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + i])) << (8 * i);
  return value;
}

// Well-formed UTF-8 without NUL: a path the program can have written.
bool IsPathText(std::string_view text) {
  return !text.empty() && text.find('\0') == std::string_view::npos && DecodeUtf8(text).has_value();
}

bool KnownRole(std::uint8_t role) { return role >= 1 && role <= 3; }
bool KnownStage(std::uint8_t stage) { return stage == 1 || stage == 2; }

}  // namespace

std::uint32_t Crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (char byte : bytes) crc = table[(crc ^ static_cast<std::uint8_t>(byte)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

std::string EncodeJournal(const Journal& journal) {
  std::string body;
  body.push_back(static_cast<char>(journal.stage));
  PutText(body, journal.packageFolder);
  PutU32(body, static_cast<std::uint32_t>(journal.entries.size()));
  for (const auto& entry : journal.entries) {
    body.push_back(static_cast<char>(entry.role));
    PutText(body, entry.path);
    PutText(body, entry.backup);
  }
  std::string out(kMagic);
  PutU32(out, kJournalVersion);
  PutU32(out, static_cast<std::uint32_t>(body.size()));
  PutU32(out, Crc32(body));
  return out + body;
}

DecodedJournal DecodeJournal(std::string_view bytes) {
  DecodedJournal result;
  if (bytes.size() < kHeaderSize || bytes.size() > kLargestJournalSize || bytes.substr(0, kMagic.size()) != kMagic)
    return result;
  // A later version may lay out even its header differently.
  if (ReadU32At(bytes, kMagic.size()) != kJournalVersion) {
    result.reading = JournalReading::UnknownVersion;
    return result;
  }
  const std::uint32_t length = ReadU32At(bytes, kMagic.size() + 4);
  const std::string_view body = bytes.substr(kHeaderSize);
  if (body.size() != length || Crc32(body) != ReadU32At(bytes, kMagic.size() + 8)) return result;

  BodyReader reader(body);
  Journal journal;
  const std::uint8_t stage = reader.Byte();
  if (!KnownStage(stage)) return result;
  journal.stage = static_cast<JournalStage>(stage);
  journal.packageFolder = reader.Text();
  if (!IsPathText(journal.packageFolder)) return result;
  const std::uint32_t count = reader.U32();
  // Each entry takes at least nine bytes: no count can promise more.
  if (!reader.Ok() || count > reader.Left() / 9) return result;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint8_t role = reader.Byte();
    JournalEntry entry{static_cast<JournalRole>(role), reader.Text(), reader.Text()};
    if (!reader.Ok() || !KnownRole(role) || !IsPathText(entry.path)) return result;
    if (!entry.backup.empty() && (!IsPathText(entry.backup) || entry.role == JournalRole::Package)) return result;
    journal.entries.push_back(std::move(entry));
  }
  if (!reader.AtEnd()) return result;
  result.reading = JournalReading::Read;
  result.journal = std::move(journal);
  return result;
}

std::vector<RecoveryStep> PlanRecovery(const Journal& journal) {
  using Kind = RecoveryStep::Kind;
  std::vector<RecoveryStep> steps;
  if (journal.stage == JournalStage::Changing) {
    // Newest first: a file is removed or given back its earlier content
    // before the backup it may have been made from is looked at.
    for (auto it = journal.entries.rbegin(); it != journal.entries.rend(); ++it) {
      if (it->role == JournalRole::Package) continue;
      if (it->backup.empty())
        steps.push_back({Kind::Remove, it->path, {}, false});
      else
        steps.push_back({Kind::PutBack, it->path, it->backup, false});
    }
    return steps;
  }
  for (const auto& entry : journal.entries) {
    switch (entry.role) {
      case JournalRole::Installed:
        if (!entry.backup.empty()) steps.push_back({Kind::Remove, entry.backup, {}, false});
        break;
      case JournalRole::Working:
        steps.push_back({Kind::Remove, entry.path, {}, false});
        if (!entry.backup.empty()) steps.push_back({Kind::Remove, entry.backup, {}, false});
        break;
      case JournalRole::Package:
        steps.push_back({Kind::Remove, entry.path, {}, true});
        break;
    }
  }
  return steps;
}

}  // namespace havenlicht
