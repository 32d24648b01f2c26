#include "install/InstallJournal.h"

#include <algorithm>

#include "win/FileIo.h"

namespace havenlicht {

void InstallJournal::KeepTextTable(const std::wstring& path, std::optional<std::string> bytes) {
  if (bytes) textTable_ = Kept{path, std::move(bytes)};
}

void InstallJournal::KeepBeforeWriting(const std::wstring& path) {
  bool known = std::any_of(files_.begin(), files_.end(), [&](const Kept& k) { return k.path == path; });
  if (known) return;
  if (win::IsFile(path)) {
    files_.push_back({path, win::ReadWholeFile(path, win::Sharing::Read)});
  } else {
    files_.push_back({path, std::nullopt});
  }
}

void InstallJournal::KeepTemporary(const std::wstring& path) { temporaries_.push_back(path); }

void InstallJournal::Settle() {
  files_.clear();
  temporaries_.clear();
  textTable_.reset();
}

namespace {

// Puts a file's earlier bytes back: whole through a temporary file where the
// drive has room for it, else over the file's own bytes, which on a full
// drive still fit where the new ones stood (the text table is 34001 bytes
// before and after). What cannot be put back stays as it is; for the text
// table the start-up's backup copy "textcod.bak" remains.
void PutBack(const std::wstring& path, const std::string& bytes) noexcept {
  try {
    win::ReplaceFileContents(path, bytes);
    return;
  } catch (...) {
  }
  try {
    win::RewriteFileInPlace(path, bytes);
  } catch (...) {
  }
}

}  // namespace

void InstallJournal::Rollback() noexcept {
  // The files the run made go first: on a full drive that gives back the
  // room the others need.
  for (auto it = files_.rbegin(); it != files_.rend(); ++it)
    if (!it->bytes) win::DeleteWorkingFile(it->path);
  for (const auto& path : temporaries_) win::DeleteWorkingFile(path);
  for (auto it = files_.rbegin(); it != files_.rend(); ++it)
    if (it->bytes) PutBack(it->path, *it->bytes);
  if (textTable_) PutBack(textTable_->path, *textTable_->bytes);
}

}  // namespace havenlicht
