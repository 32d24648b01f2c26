#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace havenlicht {

// The installation journal: what a run is about to create and replace in the
// game, kept on disk so that a run the system cut off can be undone, or
// finished, at the next start. Paths are UTF-8 text, whatever code page the
// program's own strings use.

// What a file is to the run.
enum class JournalRole : std::uint8_t {
  Installed = 1,  // stays after a completed run: the text table, an installed scene
  Working = 2,    // the run's own: removed at its end
  Package = 3,    // a file of the package: removed once everything is in place
};

// How far the run came.
enum class JournalStage : std::uint8_t {
  Changing = 1,  // the game is being changed: an interrupted run is undone
  InPlace = 2,   // every file is in place: an interrupted run is finished
};

// What tells a file from every other while it exists, and its size.
struct FileMark {
  std::uint32_t volume = 0;
  std::uint64_t index = 0;
  std::uint64_t size = 0;
  bool operator==(const FileMark&) const = default;
};

struct JournalEntry {
  JournalRole role;
  std::string path;
  // Where the file's content from before the run is kept while the run
  // lasts; empty when the file did not exist. The backup appears under this
  // name only once its bytes are on the disk, so a backup that exists is
  // always whole.
  std::string backup;
  // A package file: which file it was at the run's start. Only that file is
  // ever removed; a journal without it (the first version's) removes none.
  std::optional<FileMark> identity = std::nullopt;
  // An installed scene: the size it has once it is in place.
  std::optional<std::uint64_t> size = std::nullopt;
  bool operator==(const JournalEntry&) const = default;
};

struct Journal {
  JournalStage stage = JournalStage::Changing;
  std::string packageFolder;
  // In the order the run touches the files.
  std::vector<JournalEntry> entries;
  // The lines the run enters in the game's campaign list (Windows-1252, the
  // names as trimmed): kMaxScenes of them, or none in a journal of the
  // first version.
  std::vector<std::string> sceneLines;
  bool operator==(const Journal&) const = default;
};

// The version this program writes; it reads the first one too.
inline constexpr std::uint32_t kJournalVersion = 2;

// No journal of a run is larger: about 30 paths of at most 32767 UTF-16
// units each. A larger file is not a journal of this program and is not read.
inline constexpr std::size_t kLargestJournalSize = 4u << 20;

// The journal file: its record (magic, version, body length and CRC-32 of
// the body, then the body, at the stage Changing), followed by a stage
// record when the journal is at another stage. A run writes the record once
// and appends a stage record when its stage changes, so the bytes on the
// disk are never overwritten: a write cut off by a power cut leaves at worst
// a stage record cut short, which counts as not written.
std::string EncodeJournal(const Journal& journal);
// A stage record: a magic, the stage and a CRC-32 of both.
std::string EncodeStageRecord(JournalStage stage);

enum class JournalReading { Read, Damaged, UnknownVersion };
struct DecodedJournal {
  JournalReading reading = JournalReading::Damaged;
  Journal journal;  // meaningful only when reading is Read
};
// Never throws; any byte sequence is either a whole journal of a known
// version (its record, any whole stage records after it, and at most one
// stage record's length of bytes cut short at its end) or refused.
DecodedJournal DecodeJournal(std::string_view bytes);

std::uint32_t Crc32(std::string_view bytes);

// One step of putting the game right after an interruption. Every step can
// be done again with the same result, so a recovery that is itself cut off
// is simply run again.
struct RecoveryStep {
  enum class Kind {
    PutBack,  // when `from` exists: move it over `path`, replacing what is there
    Remove,   // delete `path` when it exists
  };
  Kind kind;
  std::string path;
  std::string from;  // PutBack only
  // Remove only: a file of the package, deleted only when the system lets it
  // (a read-only package file stays, as at the end of a run) and only when
  // it is still the file of `identity`; without one it stays.
  bool packageFile = false;
  std::optional<FileMark> identity = std::nullopt;
  bool operator==(const RecoveryStep&) const = default;
};

// Changing: every file back as before the run, newest first; the package is
// left alone. InPlace: the run's own files, the kept earlier contents and the
// package are removed; what was installed stays.
std::vector<RecoveryStep> PlanRecovery(const Journal& journal);

}  // namespace havenlicht
