#pragma once
#include <cstddef>
#include <cstdint>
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

struct JournalEntry {
  JournalRole role;
  std::string path;
  // Where the file's content from before the run is kept while the run
  // lasts; empty when the file did not exist. The backup appears under this
  // name only once its bytes are on the disk, so a backup that exists is
  // always whole.
  std::string backup;
  bool operator==(const JournalEntry&) const = default;
};

struct Journal {
  JournalStage stage = JournalStage::Changing;
  std::string packageFolder;
  // In the order the run touches the files.
  std::vector<JournalEntry> entries;
  bool operator==(const Journal&) const = default;
};

inline constexpr std::uint32_t kJournalVersion = 1;

// No journal of a run is larger: about 30 paths of at most 32767 UTF-16
// units each. A larger file is not a journal of this program and is not read.
inline constexpr std::size_t kLargestJournalSize = 4u << 20;

// Magic, version, body length and CRC-32 of the body, then the body.
std::string EncodeJournal(const Journal& journal);

enum class JournalReading { Read, Damaged, UnknownVersion };
struct DecodedJournal {
  JournalReading reading = JournalReading::Damaged;
  Journal journal;  // meaningful only when reading is Read
};
// Never throws; any byte sequence is either a whole journal of this
// version or refused.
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
  // (a read-only package file stays, as at the end of a run).
  bool packageFile = false;
  bool operator==(const RecoveryStep&) const = default;
};

// Changing: every file back as before the run, newest first; the package is
// left alone. InPlace: the run's own files, the kept earlier contents and the
// package are removed; what was installed stays.
std::vector<RecoveryStep> PlanRecovery(const Journal& journal);

}  // namespace havenlicht
