#pragma once
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fs/File.h"
#include "fs/Handle.h"
#include "fs/Native.h"

namespace havenlicht::fs {

class Session;

// What tells one file or folder from every other while it exists: its
// volume's serial number and its index on that volume.
struct FileId {
  DWORD volume = 0;
  std::uint64_t index = 0;
  bool operator==(const FileId&) const = default;
};

// A file's identity and size, as a proven open of it shows them.
struct EntryFacts {
  FileId id;
  std::uint64_t size = 0;
};

// What RemoveIfSame found.
enum class Removal {
  Removed,
  Absent,  // no file of the name
  Other,   // another file than the one asked for, left as it is
};

// What Remove does with a read-only file.
enum class ReadOnly {
  Keep,   // stays: someone else's file (the package's) that the system protects
  Clear,  // the attribute is cleared first: a file of the run's own (a copy
          // takes over its source's attribute), when it has a single link
};

// How Replace goes about it. By default the temporary file gets a free name
// of the layer's choosing; `temporaryName` gives it a fixed one instead,
// which a caller can find again after the process was cut off. `hidden`
// makes the temporary file, and so the target, hidden.
struct Replacement {
  std::wstring temporaryName;
  bool hidden = false;
  // False: neither the bytes nor the rename are flushed (the program's log,
  // whose newest lines a power cut may take, is not worth a wait at start).
  bool durable = true;
};

// A folder the program may change, held by a Session: opened once, held
// without FILE_SHARE_DELETE so that neither Windows nor Wine lets it be
// renamed or replaced meanwhile, and known by its file ID and final path.
//
// Every method names a file in it by a plain one-segment name ("text.cod")
// and opens it relative to the folder's handle, never through a path, so no
// name can lead out of it (a name with a separator, "." or ".." fails as
// ERROR_INVALID_NAME). Each opened handle is proven to be the folder's own
// entry before anything is done with it, here and nowhere else: a link (a
// reparse point whose tag is a name surrogate; under Wine a Unix link, which
// the system follows, seen in the handle's final path) fails with
// kLinkRefusedCode, and so does a file with more than one hard link wherever
// it would be read as a source, written or emptied. A file the folder makes
// new (FILE_CREATE, which follows no link, not even a dangling one) needs
// no proof. Other reparse points (cloud files, deduplication) are files
// like any other.
//
// Each method announces what it is about to do (fs/FileEvents.h), waits as
// its session's patience says for a file another program holds, and throws
// one FileError at its own boundary: the operation, the whole path, the
// system's code and the time waited.
class Folder {
 public:
  Folder(Folder&&) = default;
  Folder& operator=(Folder&&) = default;
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  // The path it was held by, ending in a backslash: for announcements,
  // errors and messages, never to open a file.
  const std::wstring& Path() const { return path_; }
  const FileId& Id() const { return id_; }
  HANDLE Handle() const { return handle_.Get(); }

  // Questions; they never throw. Whether an entry `name` that is not a
  // folder is there (a link counts: a name is taken).
  bool Has(const std::wstring& name) const;
  // Its size; nullopt when it is not there or tells none.
  std::optional<std::uint64_t> SizeOf(const std::wstring& name) const;
  // Its identity and size as its handle tells them, the entry not proven
  // (a link under the name tells its target's).
  std::optional<EntryFacts> FactsOf(const std::wstring& name) const;
  // Its identity and size, when it is the folder's own entry (not a link);
  // nullopt otherwise.
  std::optional<EntryFacts> Identify(const std::wstring& name) const;
  // Whether the system lets this program make a file `name` / open the
  // existing `name` to write it. False only for access denied; nothing
  // changes (a file made to try is removed by the system as it closes).
  bool MayCreate(const std::wstring& name) const;
  bool MayWrite(const std::wstring& name) const;

  // A file to read, as a source: one with more than one link is refused.
  File OpenRead(const std::wstring& name, Sharing sharing) const;
  // An existing file to read, write or remove through its handle, as the
  // folder's own single entry; a read-only one is refused.
  File OpenForChange(const std::wstring& name, Sharing sharing) const;
  // A file that must not exist yet (ERROR_FILE_EXISTS when it does), open
  // for reading and writing; `hidden` makes it hidden.
  File CreateNew(const std::wstring& name, Sharing sharing, bool hidden = false) const;
  // Made new where missing; an existing file is opened as it is, proven,
  // refused when read-only (access denied, also where the system would open
  // it, as Wine run as root does) and only then emptied.
  File CreateOrEmpty(const std::wstring& name, Sharing sharing) const;
  // CreateOrEmpty, the bytes written and the file closed; a file left half
  // written by a failure is removed again.
  void WriteWhole(const std::wstring& name, std::string_view bytes) const;
  // Writes the bytes to a new temporary file beside the target, flushes it
  // and renames that same handle over the target with the rename on the
  // disk before this returns, so the target is never left half written and
  // a link under its name is replaced, never written through. A target that
  // is read-only, a folder, a link or held open by another program is
  // reported before anything is written. A leftover under a fixed temporary
  // name is removed first; one that cannot be removed fails the call before
  // anything changed. On failure the old target stays and the temporary
  // file is removed.
  void Replace(const std::wstring& name, std::string_view bytes, const Replacement& how = {}) const;
  // Creates `toName`, which must not exist, and writes `prefix`, then every
  // byte of the source. The source is opened first (others may read it
  // meanwhile, not write it), so a source that cannot be opened leaves the
  // target untouched; a half-made copy is removed. Returns the copy still
  // open (to read back or to write on) and not yet flushed: the caller
  // flushes it before anything says it is there.
  [[nodiscard]] File CopyNew(const Folder& from, const std::wstring& fromName, const std::wstring& toName,
                             std::string_view prefix = {}) const;
  // Copies the source over `toName` as Replace puts bytes there. A source
  // larger than `largest` is not copied (ERROR_FILE_TOO_LARGE).
  void CopyReplacing(const Folder& from, const std::wstring& fromName, const std::wstring& toName,
                     std::uint64_t largest) const;
  // Renames `fromName` to `toName`, replacing a file there (also a
  // read-only one with a single link: the program renames only over its own
  // files and their backups), and returns once the new name is on the disk.
  // A link under either name is acted on as itself, never its target.
  void Rename(const std::wstring& fromName, const std::wstring& toName) const;
  // Deletes the name (never a link's target) through a handle of its own,
  // opened once and proven; true when it is removed, false when it was not
  // there.
  bool Remove(const std::wstring& name, ReadOnly readOnly) const;
  // The same, only when it is still the file `expected` names (its
  // identity and size), told on the handle that removes it.
  Removal RemoveIfSame(const std::wstring& name, ReadOnly readOnly, const EntryFacts& expected) const;

  // The folder `name` inside this one, held by the same session; nullptr
  // when it is not there. A link there is refused (kLinkRefusedCode).
  const Folder* Sub(const std::wstring& name) const;
  // The same, made first where it is missing.
  const Folder& SubMaking(const std::wstring& name) const;

 private:
  friend class Session;
  Folder(Session& session, FileHandle handle, std::wstring path);

  // Others may read and write in a held folder, never delete or rename it.
  static constexpr DWORD kHeldSharing = FILE_SHARE_READ | FILE_SHARE_WRITE;
  static constexpr ACCESS_MASK kHeldAccess = FILE_READ_ATTRIBUTES | FILE_TRAVERSE | SYNCHRONIZE;

  // How an opened handle is to be proven.
  enum class Use {
    Name,     // renamed or deleted: another hard link elsewhere keeps its bytes
    Content,  // read as a source, written, emptied: a single link
  };
  // Opens `name`, waiting as the session's patience says, and proves the
  // handle; throws FileError(op) for either failure, and access denied for
  // a read-only file where `writing`.
  FileHandle OpenProven(const std::wstring& name, const native::OpenHow& how, Use use, FileOp op,
                        bool writing = false) const;
  // Whether the open handle is `name` in this folder itself:
  // ERROR_SUCCESS, kLinkRefusedCode, or the code of a failed query. `facts`
  // are the handle's, `finalPath` (when asked for) the final path it showed.
  // `reopen` is set where the handle is a reparse point that is no link,
  // which is then opened again without FILE_OPEN_REPARSE_POINT.
  DWORD Prove(HANDLE handle, const std::wstring& name, Use use, native::Facts& facts, bool& reopen,
              std::optional<std::wstring>* finalPath = nullptr) const;
  // The path below the volume, asked of the folder's handle once, when
  // a proof first needs it.
  const std::optional<std::wstring>& BelowVolume() const;
  // Makes `name`, which must not exist, open for reading and writing,
  // without an announcement; the system's code when it fails.
  DWORD MakeNew(const std::wstring& name, Sharing sharing, bool hidden, FileHandle& made) const;
  struct Temporary;
  Temporary MakeTemporary(const std::wstring& fixedName, bool hidden) const;
  void PutInPlace(Temporary& temporary, const std::wstring& target, bool durable) const;
  void CheckReplaceable(const std::wstring& name, FileOp op) const;
  void RenameOpen(HANDLE file, const std::wstring& fromName, const std::wstring& toName) const;
  const Folder* HoldSub(const std::wstring& name, bool make) const;
  // Remove without its announcement: a leftover of the layer's own. With
  // `expected`, only that file is removed.
  Removal RemoveUnannounced(const std::wstring& name, ReadOnly readOnly,
                            const std::optional<EntryFacts>& expected = std::nullopt) const;
  std::wstring PathOf(const std::wstring& name) const { return path_ + name; }

  Session* session_;
  FileHandle handle_;
  std::wstring path_;
  FileId id_;
  // Where it lies, as the proof of an entry compares: its final path
  // without the \\?\ prefix, else (Wine gives no final path beyond 260
  // characters) its path below its volume's root.
  std::optional<std::wstring> finalPath_;
  mutable std::optional<std::optional<std::wstring>> belowVolume_;
};

}  // namespace havenlicht::fs
