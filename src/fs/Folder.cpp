#include "fs/Folder.h"

#include <cwchar>

#include "base/Error.h"
#include "fs/ByPath.h"
#include "fs/FileEvents.h"
#include "fs/Session.h"

namespace havenlicht::fs {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// FILE_WRITE_THROUGH as NtCreateFile takes it: a rename through such a
// handle is on the disk when it returns, as MOVEFILE_WRITE_THROUGH makes it.
constexpr ULONG kWriteThrough = 0x00000002;
// 336, ERROR_DIRECTORY_NOT_SUPPORTED, which MinGW's headers lack.
constexpr DWORD kDirectoryNotSupported = 336;
// One call reads or writes at most this much; the copy loop's buffer.
constexpr std::size_t kCopyPiece = 1u << 20;

// What a file written here is opened with. The attributes are read by the
// proof of every handle.
constexpr ACCESS_MASK kWriteAccess = FILE_GENERIC_WRITE | FILE_READ_ATTRIBUTES;
// A file made new can also be read back, renamed or removed through its own
// handle.
constexpr ACCESS_MASK kNewFileAccess = FILE_GENERIC_READ | FILE_GENERIC_WRITE | DELETE;

DWORD ShareMode(Sharing sharing) {
  return sharing == Sharing::None ? 0 : sharing == Sharing::Read ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE;
}

bool IsMissing(DWORD code) { return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND; }

// Every byte of the source after `prefix` into the target: the one copy
// loop of the layer. Large pieces, the prefix at the head of the first: a
// few calls, each writing whole pages of the file but the last. The buffer
// is made once; the program copies on one thread.
void CopyBetween(File& source, File& target, std::string_view prefix) {
  static std::string buffer(kCopyPiece, '\0');
  std::size_t filled = 0;
  if (prefix.size() < buffer.size())
    filled = prefix.copy(buffer.data(), prefix.size());
  else
    target.Write(prefix);
  for (bool more = true; more;) {
    const std::size_t wanted = buffer.size() - filled;
    const std::size_t got = source.ReadSome(buffer.data() + filled, wanted);
    more = got == wanted;
    target.Write(std::string_view(buffer.data(), filled + got));
    filled = 0;
  }
}

}  // namespace

// A file made new beside a target, under a fixed name or a free one of the
// layer's choosing, and kept open from its creation to its rename over the
// target: nothing can take its place meanwhile. Removed through its own
// handle unless it was put in place.
struct Folder::Temporary {
  File file;
  std::wstring name;
  bool placed = false;

  Temporary(File made, std::wstring madeName) : file(std::move(made)), name(std::move(madeName)) {}
  Temporary(Temporary&&) = default;
  ~Temporary() {
    if (!placed) file.Discard();
  }
};

Folder::Folder(Session& session, FileHandle handle, std::wstring path)
    : session_(&session), handle_(std::move(handle)), path_(std::move(path)) {}

const std::optional<std::wstring>& Folder::BelowVolume() const {
  if (!belowVolume_) belowVolume_ = native::PathBelowVolume(handle_.Get());
  return *belowVolume_;
}

DWORD Folder::Prove(HANDLE handle, const std::wstring& name, Use use, native::Facts& facts, bool& reopen,
                    std::optional<std::wstring>* finalPath) const {
  reopen = false;
  if (const DWORD code = native::QueryFacts(handle, facts)) return code;
  if (facts.attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    // Only a link leads elsewhere; a cloud or deduplicated file is itself.
    if (native::IsLinkTag(facts.reparseTag)) return kLinkRefusedCode;
    reopen = true;
  }
  if (use == Use::Content && facts.links > 1) return kLinkRefusedCode;
  // The final path where the system gives it for both; beyond Wine's limit
  // for it, the path below the volume for both, and then the volume too.
  // Wine shows a Unix link nowhere else.
  if (finalPath_) {
    std::optional<std::wstring> seen = native::FinalPath(handle);
    if (seen) {
      // The folder's volume is asked of no entry: opened relative to the
      // folder as itself, an entry that is no link lies on the folder's
      // volume (Windows), and a final path with the folder's drive or share
      // in it is on that volume (Wine, whose Unix links lead anywhere).
      const bool same = SamePath(*seen, *finalPath_ + L"\\" + name);
      if (finalPath) *finalPath = std::move(seen);
      return same ? ERROR_SUCCESS : kLinkRefusedCode;
    }
  }
  const std::optional<std::wstring> below = native::PathBelowVolume(handle);
  if (!below || !BelowVolume() || !SamePath(*below, *BelowVolume() + L"\\" + name)) return kLinkRefusedCode;
  // The same path below the root of another drive: a link there.
  return native::VolumeSerial(handle) == id_.volume ? ERROR_SUCCESS : kLinkRefusedCode;
}

FileHandle Folder::OpenProven(const std::wstring& name, const native::OpenHow& how, Use use, FileOp op,
                              bool writing) const {
  const std::wstring path = PathOf(name);
  FileHandle handle;
  unsigned waited = 0;
  DWORD code = session_->Patiently([&] { return native::OpenRelative(handle_.Get(), name, how, handle); }, path, waited,
                                   this, name);
  if (code != ERROR_SUCCESS) throw FileError(op, path, code, waited);
  native::Facts facts;
  bool reopen = false;
  code = Prove(handle.Get(), name, use, facts, reopen);
  // A read-only file is refused as the system refuses it to others, also
  // where it opened it (Wine run as root).
  if (writing && (facts.attributes & FILE_ATTRIBUTE_READONLY)) code = ERROR_ACCESS_DENIED;
  if (code != ERROR_SUCCESS) throw FileError(op, path, code);
  if (!reopen) return handle;
  // A reparse point that is no link: opened again as the system serves its
  // contents, and taken only when it is the same file.
  handle.Close();
  native::OpenHow served = how;
  served.asItself = false;
  code = native::OpenRelative(handle_.Get(), name, served, handle);
  if (code != ERROR_SUCCESS) throw FileError(op, path, code);
  native::Facts again;
  code = native::QueryFacts(handle.Get(), again);
  if (code == ERROR_SUCCESS && (native::VolumeSerial(handle.Get()) != id_.volume || again.index != facts.index))
    code = kLinkRefusedCode;
  if (code != ERROR_SUCCESS) throw FileError(op, path, code);
  return handle;
}

bool Folder::Has(const std::wstring& name) const {
  FileHandle file;
  return native::OpenRelative(handle_.Get(), name, {FILE_READ_ATTRIBUTES, kShareAll, FILE_OPEN}, file) == ERROR_SUCCESS;
}

std::optional<std::uint64_t> Folder::SizeOf(const std::wstring& name) const {
  const std::optional<EntryFacts> facts = FactsOf(name);
  return facts ? std::optional<std::uint64_t>(facts->size) : std::nullopt;
}

std::optional<EntryFacts> Folder::FactsOf(const std::wstring& name) const {
  FileHandle file;
  native::Facts facts;
  if (native::OpenRelative(handle_.Get(), name, {FILE_READ_ATTRIBUTES, kShareAll, FILE_OPEN}, file) != ERROR_SUCCESS ||
      native::QueryFacts(file.Get(), facts) != ERROR_SUCCESS)
    return std::nullopt;
  // The folder's volume: the entry's own, unless it is a link, whose target
  // nothing here writes or removes (the proof refuses it).
  return EntryFacts{{id_.volume, facts.index}, facts.size};
}

std::optional<EntryFacts> Folder::Identify(const std::wstring& name) const {
  FileHandle file;
  if (native::OpenRelative(handle_.Get(), name, {FILE_READ_ATTRIBUTES, kShareAll, FILE_OPEN}, file) != ERROR_SUCCESS)
    return std::nullopt;
  native::Facts facts;
  bool reopen = false;
  if (Prove(file.Get(), name, Use::Name, facts, reopen) != ERROR_SUCCESS) return std::nullopt;
  return EntryFacts{{id_.volume, facts.index}, facts.size};
}

bool Folder::MayCreate(const std::wstring& name) const {
  // Removed by the system as soon as it is closed: nothing stays.
  FileHandle probe;
  return native::OpenRelative(handle_.Get(), name,
                              {FILE_GENERIC_WRITE | DELETE, 0, FILE_CREATE, FILE_DELETE_ON_CLOSE,
                               FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN},
                              probe) != ERROR_ACCESS_DENIED;
}

bool Folder::MayWrite(const std::wstring& name) const {
  // Opened as itself: a link is not followed where the system shows it,
  // and nothing is written or emptied in any case.
  FileHandle probe;
  return native::OpenRelative(handle_.Get(), name, {FILE_WRITE_DATA | FILE_READ_ATTRIBUTES, kShareAll, FILE_OPEN},
                              probe) != ERROR_ACCESS_DENIED;
}

File Folder::OpenRead(const std::wstring& name, Sharing sharing) const {
  const std::wstring path = PathOf(name);
  NoteFileOperation(FileOperation::Read, path);
  // A file with other links is another file's content as well: never a source.
  FileHandle file =
      OpenProven(name, {GENERIC_READ, ShareMode(sharing), FILE_OPEN, FILE_SEQUENTIAL_ONLY}, Use::Content, FileOp::Read);
  return File(*session_, std::move(file), path);
}

File Folder::OpenForChange(const std::wstring& name, Sharing sharing) const {
  const std::wstring path = PathOf(name);
  NoteFileOperation(FileOperation::Write, path);
  FileHandle file = OpenProven(name, {GENERIC_READ | GENERIC_WRITE | DELETE, ShareMode(sharing), FILE_OPEN},
                               Use::Content, FileOp::Create, true);
  return File(*session_, std::move(file), path);
}

DWORD Folder::MakeNew(const std::wstring& name, Sharing sharing, bool hidden, FileHandle& made) const {
  const DWORD code = native::OpenRelative(handle_.Get(), name,
                                          {kNewFileAccess, ShareMode(sharing), FILE_CREATE, 0,
                                           static_cast<DWORD>(hidden ? FILE_ATTRIBUTE_HIDDEN : FILE_ATTRIBUTE_NORMAL)},
                                          made);
  if (code == ERROR_SUCCESS) session_->NoteWritten(*this, name);
  return code;
}

File Folder::CreateNew(const std::wstring& name, Sharing sharing, bool hidden) const {
  const std::wstring path = PathOf(name);
  NoteFileOperation(FileOperation::Write, path);
  FileHandle file;
  if (const DWORD code = MakeNew(name, sharing, hidden, file)) throw FileError(FileOp::Create, path, code);
  return File(*session_, std::move(file), path);
}

File Folder::CreateOrEmpty(const std::wstring& name, Sharing sharing) const {
  const std::wstring path = PathOf(name);
  NoteFileOperation(FileOperation::Write, path);
  // Made new where missing; an existing file is opened as it is, proven,
  // and only then emptied, so that a link is refused before its target is
  // touched.
  FileHandle file;
  const DWORD code = MakeNew(name, sharing, false, file);
  if (code == ERROR_SUCCESS) return File(*session_, std::move(file), path);
  if (code != ERROR_FILE_EXISTS) throw FileError(FileOp::Create, path, code);
  file = OpenProven(name, {kWriteAccess, ShareMode(sharing), FILE_OPEN}, Use::Content, FileOp::Create, true);
  if (const DWORD cut = native::CutHere(file.Get())) throw FileError(FileOp::Create, path, cut);
  session_->NoteWritten(*this, name);
  return File(*session_, std::move(file), path);
}

void Folder::WriteWhole(const std::wstring& name, std::string_view bytes) const {
  File file = CreateOrEmpty(name, Sharing::Read);
  try {
    file.Write(bytes);
    file.Close();
  } catch (...) {
    file.Abandon();
    try {
      Remove(name, ReadOnly::Clear);
    } catch (const FileError&) {
    }
    throw;
  }
}

void Folder::CheckReplaceable(const std::wstring& name, FileOp op) const {
  const std::wstring path = PathOf(name);
  FileHandle file;
  unsigned waited = 0;
  DWORD code = session_->Patiently(
      [&] {
        return native::OpenRelative(handle_.Get(), name, {kWriteAccess, FILE_SHARE_READ, FILE_OPEN}, file);
      },
      path, waited, this, name);
  // A missing target is fine: it is created.
  if (code == ERROR_FILE_NOT_FOUND) return;
  // A folder under the name: nothing that may be written over.
  if (code == ERROR_DIRECTORY || code == kDirectoryNotSupported) code = ERROR_ACCESS_DENIED;
  if (code != ERROR_SUCCESS) throw FileError(op, path, code, waited);
  // Its name alone is replaced, so a file with other links elsewhere keeps them.
  native::Facts facts;
  bool reopen = false;
  code = Prove(file.Get(), name, Use::Name, facts, reopen);
  if (facts.attributes & FILE_ATTRIBUTE_READONLY) code = ERROR_ACCESS_DENIED;
  if (code != ERROR_SUCCESS) throw FileError(op, path, code);
}

Folder::Temporary Folder::MakeTemporary(const std::wstring& fixedName, bool hidden) const {
  FileHandle file;
  if (!fixedName.empty()) {
    // A leftover under the fixed name is removed first; one that cannot be
    // removed fails here, before anything was written.
    static_cast<void>(RemoveUnannounced(fixedName, ReadOnly::Clear));
    const std::wstring path = PathOf(fixedName);
    NoteFileOperation(FileOperation::Write, path);
    if (const DWORD code = MakeNew(fixedName, Sharing::Read, hidden, file)) throw FileError(FileOp::Create, path, code);
    return Temporary(File(*session_, std::move(file), path), fixedName);
  }
  // GetTempFileName refuses folders longer than MAX_PATH - 14: the name is
  // chosen here, tried until one is free.
  static unsigned counter = GetTickCount();
  for (int attempt = 0; attempt < 100; ++attempt) {
    wchar_t name[32];
    swprintf(name, 32, L"hl%04X.tmp", ++counter & 0xFFFF);
    const DWORD code = MakeNew(name, Sharing::Read, hidden, file);
    if (code == ERROR_SUCCESS) return Temporary(File(*session_, std::move(file), PathOf(name)), name);
    if (code != ERROR_FILE_EXISTS) throw FileError(FileOp::Create, PathOf(name), code);
  }
  throw FileError(FileOp::Create, path_, ERROR_FILE_EXISTS);
}

void Folder::PutInPlace(Temporary& temporary, const std::wstring& target, bool durable) const {
  // Flushed, renamed over the target and flushed again, so that both its
  // bytes and its new name are on the disk; then closed.
  if (durable) temporary.file.Flush();
  NoteFileOperation(FileOperation::MoveTo, PathOf(target));
  RenameOpen(temporary.file.Handle(), temporary.name, target);
  temporary.placed = true;
  if (durable) temporary.file.Flush();
  temporary.file.Close();
}

void Folder::Replace(const std::wstring& name, std::string_view bytes, const Replacement& how) const {
  NoteFileOperation(FileOperation::Write, PathOf(name));
  CheckReplaceable(name, FileOp::Replace);
  Temporary temporary = MakeTemporary(how.temporaryName, how.hidden);
  temporary.file.Write(bytes);
  PutInPlace(temporary, name, how.durable);
}

File Folder::CopyNew(const Folder& from, const std::wstring& fromName, const std::wstring& toName,
                     std::string_view prefix) const {
  File source = from.OpenRead(fromName, Sharing::Read);
  const std::wstring path = PathOf(toName);
  NoteFileOperation(FileOperation::CopyTo, path);
  FileHandle made;
  if (const DWORD code = MakeNew(toName, Sharing::Read, false, made)) throw FileError(FileOp::Copy, path, code);
  File target(*session_, std::move(made), path);
  try {
    CopyBetween(source, target, prefix);
  } catch (...) {
    // A half-made copy is not left behind, as CopyFile leaves none.
    target.Discard();
    throw;
  }
  return target;
}

void Folder::CopyReplacing(const Folder& from, const std::wstring& fromName, const std::wstring& toName,
                           std::uint64_t largest) const {
  File source = from.OpenRead(fromName, Sharing::Read);
  NoteFileOperation(FileOperation::CopyTo, PathOf(toName));
  CheckReplaceable(toName, FileOp::Copy);
  if (source.Size() > largest) throw FileError(FileOp::Copy, source.Path(), ERROR_FILE_TOO_LARGE);
  // Into a new file beside the target, flushed, then renamed over it: a
  // link under the target's name is replaced, never written through.
  Temporary temporary = MakeTemporary({}, false);
  CopyBetween(source, temporary.file, {});
  PutInPlace(temporary, toName, true);
}

void Folder::RenameOpen(HANDLE file, const std::wstring& fromName, const std::wstring& toName) const {
  unsigned waited = 0;
  const DWORD code = session_->Patiently([&] { return native::RenameRelative(file, handle_.Get(), toName, true); },
                                         PathOf(toName), waited, this, toName, fromName);
  if (code != ERROR_SUCCESS) throw FileError(FileOp::Rename, PathOf(toName), code, waited);
  session_->NoteWritten(*this, toName);
}

void Folder::Rename(const std::wstring& fromName, const std::wstring& toName) const {
  NoteFileOperation(FileOperation::MoveTo, PathOf(toName));
  // The file itself, held while it is renamed: Windows renames a link as
  // itself, but Wine would move the link's target, which the proof refuses.
  const FileHandle source = OpenProven(fromName, {DELETE | FILE_READ_ATTRIBUTES, kShareAll, FILE_OPEN, kWriteThrough},
                                       Use::Name, FileOp::Rename);
  // A rename does not replace a read-only file; a copy of a read-only
  // sample is read-only too. The attribute is cleared only on the folder's
  // own entry with a single link; a link under the target's name is
  // replaced as itself, its target's attribute left alone.
  FileHandle target;
  if (native::OpenRelative(handle_.Get(), toName, {FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, kShareAll, FILE_OPEN},
                           target) == ERROR_SUCCESS) {
    native::Facts facts;
    bool reopen = false;
    if (native::QueryFacts(target.Get(), facts) == ERROR_SUCCESS && (facts.attributes & FILE_ATTRIBUTE_READONLY) &&
        Prove(target.Get(), toName, Use::Content, facts, reopen) == ERROR_SUCCESS)
      native::ClearReadOnly(target.Get(), facts.attributes);
    target.Close();
  }
  RenameOpen(source.Get(), fromName, toName);
}

bool Folder::Remove(const std::wstring& name, ReadOnly readOnly) const {
  NoteFileOperation(FileOperation::Delete, PathOf(name));
  return RemoveUnannounced(name, readOnly) == Removal::Removed;
}

Removal Folder::RemoveIfSame(const std::wstring& name, ReadOnly readOnly, const EntryFacts& expected) const {
  NoteFileOperation(FileOperation::Delete, PathOf(name));
  return RemoveUnannounced(name, readOnly, expected);
}

Removal Folder::RemoveUnannounced(const std::wstring& name, ReadOnly readOnly,
                                  const std::optional<EntryFacts>& expected) const {
  const std::wstring path = PathOf(name);
  const ACCESS_MASK access = DELETE | FILE_READ_ATTRIBUTES | (readOnly == ReadOnly::Clear ? FILE_WRITE_ATTRIBUTES : 0);
  // The whole open, proof and marking is one attempt: another program that
  // holds the file may refuse either.
  Removal removal = Removal::Removed;
  unsigned waited = 0;
  const DWORD code = session_->Patiently(
      [&] {
        removal = Removal::Removed;
        FileHandle file;
        DWORD result = native::OpenRelative(handle_.Get(), name, {access, kShareAll, FILE_OPEN}, file);
        if (IsMissing(result)) {
          removal = Removal::Absent;
          return DWORD{ERROR_SUCCESS};
        }
        if (result != ERROR_SUCCESS) return result;
        native::Facts facts;
        bool reopen = false;
        if ((result = Prove(file.Get(), name, Use::Name, facts, reopen)) != ERROR_SUCCESS) return result;
        if (expected && (FileId{id_.volume, facts.index} != expected->id || facts.size != expected->size)) {
          removal = Removal::Other;
          return DWORD{ERROR_SUCCESS};
        }
        if (readOnly == ReadOnly::Clear && (facts.attributes & FILE_ATTRIBUTE_READONLY) && facts.links == 1)
          native::ClearReadOnly(file.Get(), facts.attributes);
        return native::MarkForDeletion(file.Get());
      },
      path, waited, this, name);
  if (code != ERROR_SUCCESS) throw FileError(FileOp::Remove, path, code, waited);
  return removal;
}

const Folder* Folder::HoldSub(const std::wstring& name, bool make) const {
  const std::wstring path = PathOf(name) + L'\\';
  if (make) NoteFileOperation(FileOperation::Write, PathOf(name));
  FileHandle folder;
  const DWORD code = native::OpenRelative(
      handle_.Get(), name,
      {kHeldAccess, kHeldSharing, make ? ULONG{FILE_OPEN_IF} : ULONG{FILE_OPEN}, 0, FILE_ATTRIBUTE_NORMAL, true},
      folder);
  if (!make && IsMissing(code)) return nullptr;
  if (code != ERROR_SUCCESS) throw FileError(FileOp::Hold, path, code);
  // Opened relative to its parent: it is the parent's entry unless it is a
  // link, which its place shows under Wine.
  native::Facts facts;
  bool reopen = false;
  std::optional<std::wstring> finalPath;
  if (const DWORD proof = Prove(folder.Get(), name, Use::Name, facts, reopen, &finalPath))
    throw FileError(FileOp::Hold, path, proof);
  if (reopen) {
    folder.Close();
    if (const DWORD again = native::OpenRelative(
            handle_.Get(), name, {kHeldAccess, kHeldSharing, FILE_OPEN, 0, FILE_ATTRIBUTE_NORMAL, true, false}, folder))
      throw FileError(FileOp::Hold, path, again);
    native::Facts served;
    if (native::QueryFacts(folder.Get(), served) != ERROR_SUCCESS || served.index != facts.index)
      throw FileError(FileOp::Hold, path, kLinkRefusedCode);
  }
  if (!finalPath && finalPath_) finalPath = native::FinalPath(folder.Get());
  return &session_->Keep(Folder(*session_, std::move(folder), path), facts, id_.volume, std::move(finalPath));
}

const Folder* Folder::Sub(const std::wstring& name) const { return HoldSub(name, false); }

const Folder& Folder::SubMaking(const std::wstring& name) const { return *HoldSub(name, true); }

}  // namespace havenlicht::fs
