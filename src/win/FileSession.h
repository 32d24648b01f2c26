#pragma once
#include <windows.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "win/FileRetry.h"
#include "win/Handles.h"

namespace havenlicht::win {

// What tells one file or folder from every other while it exists: its
// volume's serial number and its index on that volume.
struct FileId {
  DWORD volume = 0;
  std::uint64_t index = 0;
  bool operator==(const FileId&) const = default;
};

// A folder the program may change, opened once and held while it works:
// refused when it is a link (a reparse point, or under Wine a Unix link that
// leads elsewhere than its path says), held without FILE_SHARE_DELETE so
// that neither Windows nor Wine lets it be renamed or replaced meanwhile, and known
// by its file ID. Every file the program changes is opened relative to such
// a handle, under a plain one-segment name (win/FileIo.h), so a name in it
// can only ever reach an entry of this folder.
class HeldFolder {
 public:
  HeldFolder(const HeldFolder&) = delete;
  HeldFolder& operator=(const HeldFolder&) = delete;
  HeldFolder(HeldFolder&&) = default;
  HeldFolder& operator=(HeldFolder&&) = default;

  HANDLE Handle() const { return handle_.Get(); }
  // The path it was held by, ending in a backslash: for the file layer's
  // announcements (win/FileEvents.h) and for messages, never to open a file.
  const std::wstring& Path() const { return path_; }
  const FileId& Id() const { return id_; }

  // Where it lies, as the identity check of a file opened in it compares:
  // its final path without the \\?\ prefix, and its path below its volume's
  // root (Wine gives no final path beyond 260 characters).
  const std::optional<std::wstring>& FinalPath() const { return finalPath_; }
  const std::optional<std::wstring>& BelowVolume() const { return belowVolume_; }

 private:
  friend class FileSession;
  HeldFolder() = default;
  FileHandle handle_;
  std::wstring path_;
  FileId id_;
  std::optional<std::wstring> finalPath_, belowVolume_;
};

// The state one piece of the program's file work carries down to the file
// layer: the start's backup, an installation run, a recovery. It holds the
// folders the work may change for as long as it lives, and the retry policy
// for files that another program holds for a moment. Created by the work,
// passed down by reference; nothing of it is found up the stack.
class FileSession {
 public:
  explicit FileSession(RetryPolicy retry = {});
  FileSession(const FileSession&) = delete;
  FileSession& operator=(const FileSession&) = delete;

  const RetryPolicy& Retry() const { return retry_; }

  // Holds the folder at `path` (ending in a backslash or not) for the
  // session's life. Throws InOutError: kLinkRefusedCode for a link or a
  // folder that lies elsewhere than its path says, the system's code when it
  // cannot be opened (ERROR_FILE_NOT_FOUND / ERROR_PATH_NOT_FOUND when missing).
  const HeldFolder& Hold(const std::wstring& path);
  // As Hold, but nullptr for a folder that is not there.
  const HeldFolder* HoldIfPresent(const std::wstring& path);
  // The folder `name` (one segment) in `parent`, opened relative to it;
  // nullptr when it is not there. Throws as Hold.
  const HeldFolder* HoldInIfPresent(const HeldFolder& parent, const std::wstring& name);
  // Holds the folder, making it and each missing folder above it first,
  // each relative to the folder above it (a VirtualStore has only the
  // folders that something was written into). Throws as Hold.
  const HeldFolder& HoldMaking(const std::wstring& path);

  // A file this session wrote, created or renamed: an access denied on it
  // is taken for another program that opened it to read it as it appeared
  // (a scanner) and tried again. Names compare without regard to case.
  void NoteWritten(const HeldFolder& folder, const std::wstring& name);
  bool Wrote(const HeldFolder& folder, const std::wstring& name) const;

 private:
  const HeldFolder& Keep(HeldFolder folder);

  RetryPolicy retry_;
  std::deque<HeldFolder> folders_;  // a deque: references stay valid as it grows
  std::vector<std::pair<const HeldFolder*, std::wstring>> written_;
};

}  // namespace havenlicht::win
