#include "install/InstallJournal.h"

#include <algorithm>

#include "win/FileIo.h"

namespace havenlicht {

void InstallJournal::KeepTextTable(const std::string& path, std::optional<std::string> bytes) {
  if (bytes) textTable_ = Kept{path, std::move(bytes)};
}

void InstallJournal::KeepBeforeWriting(const std::string& path) {
  bool known = std::any_of(files_.begin(), files_.end(), [&](const Kept& k) { return k.path == path; });
  if (known) return;
  if (win::IsFile(path)) {
    files_.push_back({path, win::ReadWholeFile(path, win::Sharing::Read)});
  } else {
    files_.push_back({path, std::nullopt});
  }
}

void InstallJournal::KeepTemporary(const std::string& path) { temporaries_.push_back(path); }

void InstallJournal::Rollback() noexcept {
  if (textTable_) {
    try {
      win::ReplaceFileContents(textTable_->path, *textTable_->bytes);
    } catch (...) {
      // The start-up's backup copy of the table is still there.
    }
  }
  for (auto it = files_.rbegin(); it != files_.rend(); ++it) {
    if (!it->bytes) {
      win::DeleteFileIfPresent(it->path);
      continue;
    }
    try {
      win::ReplaceFileContents(it->path, *it->bytes);
    } catch (...) {
    }
  }
  for (const auto& path : temporaries_) win::DeleteFileIfPresent(path);
}

}  // namespace havenlicht
