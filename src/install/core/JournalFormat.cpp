#include "install/core/JournalFormat.h"

#include <algorithm>
#include <array>

#include "base/Utf8.h"

namespace havenlicht {

namespace {

constexpr std::string_view kMagic{"HVNLJRNL", 8};
constexpr std::string_view kStageMagic{"HVNLSTAG", 8};
constexpr std::size_t kHeaderSize = kMagic.size() + 3 * 4;
constexpr std::size_t kStageRecordSize = kStageMagic.size() + 1 + 4;
// The first version: no file marks, no scene lines, no stage records.
constexpr std::uint32_t kFirstVersion = 1;
// No path of Windows is longer; a larger length can only be damage.
constexpr std::uint32_t kLongestText = 32767 * 3;
// A scene line is a name of the description, which holds at most 1023 bytes.
constexpr std::uint32_t kLongestSceneLine = 1023;
constexpr int kSceneLines = 5;
// Which marks an entry carries (version 2).
constexpr std::uint8_t kHasIdentity = 1;
constexpr std::uint8_t kHasSize = 2;

void PutU32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void PutU64(std::string& out, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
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
  std::uint64_t U64() {
    const std::uint64_t low = U32();
    return low | (static_cast<std::uint64_t>(U32()) << 32);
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

// A scene line as the run enters it: no line break, no zero byte.
bool IsSceneLine(std::string_view text) {
  return text.size() <= kLongestSceneLine &&
         text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// The body of a record of `version`; false when it is malformed.
bool ReadBody(std::string_view body, std::uint32_t version, Journal& journal) {
  BodyReader reader(body);
  const std::uint8_t stage = reader.Byte();
  if (!KnownStage(stage)) return false;
  journal.stage = static_cast<JournalStage>(stage);
  journal.packageFolder = reader.Text();
  if (!IsPathText(journal.packageFolder)) return false;
  const std::uint32_t count = reader.U32();
  // Each entry takes at least nine bytes: no count can promise more.
  if (!reader.Ok() || count > reader.Left() / 9) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint8_t role = reader.Byte();
    JournalEntry entry{static_cast<JournalRole>(role), reader.Text(), reader.Text()};
    if (!reader.Ok() || !KnownRole(role) || !IsPathText(entry.path)) return false;
    if (!entry.backup.empty() && (!IsPathText(entry.backup) || entry.role == JournalRole::Package)) return false;
    if (version != kFirstVersion) {
      const std::uint8_t marks = reader.Byte();
      if (marks & ~(kHasIdentity | kHasSize)) return false;
      // An identity belongs to a package file, a size to an installed file.
      if ((marks & kHasIdentity) && entry.role != JournalRole::Package) return false;
      if ((marks & kHasSize) && entry.role != JournalRole::Installed) return false;
      if (marks & kHasIdentity) {
        FileMark mark;
        mark.volume = reader.U32();
        mark.index = reader.U64();
        mark.size = reader.U64();
        entry.identity = mark;
      }
      if (marks & kHasSize) entry.size = reader.U64();
      if (!reader.Ok()) return false;
    }
    journal.entries.push_back(std::move(entry));
  }
  if (version != kFirstVersion) {
    if (reader.U32() != kSceneLines) return false;
    for (int n = 0; n < kSceneLines; ++n) {
      journal.sceneLines.push_back(reader.Text());
      if (!reader.Ok() || !IsSceneLine(journal.sceneLines.back())) return false;
    }
  }
  return reader.AtEnd();
}

// Whether `tail` can be a stage record whose writing was cut off: no longer
// than one, and its bytes as far as they go either the record's magic or
// zeros (a file grown before its bytes reached the disk).
bool IsCutStageRecord(std::string_view tail) {
  if (tail.size() > kStageRecordSize) return false;
  if (tail.find_first_not_of('\0') == std::string_view::npos) return true;
  const std::size_t magic = std::min(tail.size(), kStageMagic.size());
  return tail.substr(0, magic) == kStageMagic.substr(0, magic);
}

// The stage a whole stage record holds; nullopt for anything else.
std::optional<JournalStage> ReadStageRecord(std::string_view bytes) {
  if (bytes.size() != kStageRecordSize || bytes.substr(0, kStageMagic.size()) != kStageMagic) return std::nullopt;
  const std::uint8_t stage = static_cast<std::uint8_t>(bytes[kStageMagic.size()]);
  if (!KnownStage(stage) || Crc32(bytes.substr(0, kStageMagic.size() + 1)) != ReadU32At(bytes, kStageMagic.size() + 1))
    return std::nullopt;
  return static_cast<JournalStage>(stage);
}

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
  body.push_back(static_cast<char>(JournalStage::Changing));
  PutText(body, journal.packageFolder);
  PutU32(body, static_cast<std::uint32_t>(journal.entries.size()));
  for (const auto& entry : journal.entries) {
    body.push_back(static_cast<char>(entry.role));
    PutText(body, entry.path);
    PutText(body, entry.backup);
    body.push_back(static_cast<char>((entry.identity ? kHasIdentity : 0) | (entry.size ? kHasSize : 0)));
    if (entry.identity) {
      PutU32(body, entry.identity->volume);
      PutU64(body, entry.identity->index);
      PutU64(body, entry.identity->size);
    }
    if (entry.size) PutU64(body, *entry.size);
  }
  PutU32(body, kSceneLines);
  for (int n = 0; n < kSceneLines; ++n)
    PutText(body, n < static_cast<int>(journal.sceneLines.size()) ? journal.sceneLines[n] : std::string());
  std::string out(kMagic);
  PutU32(out, kJournalVersion);
  PutU32(out, static_cast<std::uint32_t>(body.size()));
  PutU32(out, Crc32(body));
  out += body;
  if (journal.stage != JournalStage::Changing) out += EncodeStageRecord(journal.stage);
  return out;
}

std::string EncodeStageRecord(JournalStage stage) {
  std::string out(kStageMagic);
  out.push_back(static_cast<char>(stage));
  PutU32(out, Crc32(out));
  return out;
}

DecodedJournal DecodeJournal(std::string_view bytes) {
  DecodedJournal result;
  if (bytes.size() < kHeaderSize || bytes.size() > kLargestJournalSize || bytes.substr(0, kMagic.size()) != kMagic)
    return result;
  // A later version may lay out even its header differently.
  const std::uint32_t version = ReadU32At(bytes, kMagic.size());
  if (version != kJournalVersion && version != kFirstVersion) {
    result.reading = JournalReading::UnknownVersion;
    return result;
  }
  const std::uint32_t length = ReadU32At(bytes, kMagic.size() + 4);
  if (bytes.size() - kHeaderSize < length) return result;
  const std::string_view body = bytes.substr(kHeaderSize, length);
  if (Crc32(body) != ReadU32At(bytes, kMagic.size() + 8)) return result;
  Journal journal;
  if (!ReadBody(body, version, journal)) return result;
  // The first version is its record alone; a later one may have stage
  // records after it, the last of them perhaps cut short by a power cut.
  std::string_view rest = bytes.substr(kHeaderSize + length);
  if (version == kFirstVersion && !rest.empty()) return result;
  if (version != kFirstVersion && journal.stage != JournalStage::Changing) return result;
  for (; !rest.empty(); rest.remove_prefix(std::min(rest.size(), kStageRecordSize))) {
    const std::optional<JournalStage> stage =
        rest.size() >= kStageRecordSize ? ReadStageRecord(rest.substr(0, kStageRecordSize)) : std::nullopt;
    if (stage) {
      journal.stage = *stage;
      continue;
    }
    // Only the very last record may be one whose writing was cut off.
    if (!IsCutStageRecord(rest)) return result;
  }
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
        steps.push_back({Kind::Remove, entry.path, {}, true, entry.identity});
        break;
    }
  }
  return steps;
}

}  // namespace havenlicht
