#include "install/core/JournalBounds.h"

#include <vector>

#include "base/DeviceNames.h"
#include "base/GameFiles.h"

namespace havenlicht {

namespace {

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  return true;
}

bool StartsWithName(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameName(text.substr(0, prefix.size()), prefix);
}

bool IsSeparator(char c, bool verbatim) { return c == '\\' || (!verbatim && c == '/'); }

bool IsDriveRoot(std::string_view text, bool verbatim) {
  return text.size() >= 3 && ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z')) &&
         text[1] == ':' && IsSeparator(text[2], verbatim);
}

// One segment of a path: a file or folder name as the program writes it.
bool IsPlainSegment(std::string_view segment) {
  if (segment.empty() || segment == "." || segment == "..") return false;
  constexpr std::string_view kForbidden = ":*?\"<>|/\\";
  for (char c : segment)
    if (static_cast<unsigned char>(c) < 32 || kForbidden.find(c) != std::string_view::npos) return false;
  // Windows drops a trailing dot or blank, so such a name stands for another.
  if (segment.back() == '.' || segment.back() == ' ') return false;
  return !IsDeviceFileName(segment);
}

// The segments after the root; false when the root is of no form the program
// writes. In the plain forms '/' separates too and repeated separators count
// as one, as the system reads them (a game folder from the registry may end
// in a backslash of its own); the \\?\ form is taken as it stands.
bool SplitFullPath(std::string_view path, std::vector<std::string_view>& segments) {
  std::string_view rest;
  bool verbatim = false;
  if (path.substr(0, 4) == "\\\\?\\") {
    verbatim = true;
    // The program's long-path form: a drive or a share after it, nothing else
    // (no \\?\GLOBALROOT, no volume names).
    const std::string_view after = path.substr(4);
    if (IsDriveRoot(after, true)) {
      rest = after.substr(3);
    } else if (StartsWithName(after, "UNC\\")) {
      rest = after.substr(4);
      if (rest.empty()) return false;
    } else {
      return false;
    }
  } else if (path.size() >= 2 && IsSeparator(path[0], false) && IsSeparator(path[1], false)) {
    rest = path.substr(2);  // \\server\share\...
  } else if (IsDriveRoot(path, false)) {
    rest = path.substr(3);
  } else {
    // Relative, drive-relative, \??\ and \\.\ forms.
    return false;
  }
  const std::string_view separators = verbatim ? "\\" : "\\/";
  segments.clear();
  for (std::size_t at = 0;;) {
    const std::size_t end = rest.find_first_of(separators, at);
    const std::string_view segment = rest.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    if (verbatim || !segment.empty() || end == std::string_view::npos) segments.push_back(segment);
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return true;
}

// "<campaign><digit>.szs" with a digit 0 to 4; the campaign name goes to `campaign`.
bool IsSceneName(std::string_view name, std::string_view& campaign) {
  const std::string_view extension = kSceneExtension;
  if (name.size() < extension.size() + 2 || !SameName(name.substr(name.size() - extension.size()), extension))
    return false;
  const char digit = name[name.size() - extension.size() - 1];
  if (digit < '0' || digit > '4') return false;
  campaign = name.substr(0, name.size() - extension.size() - 1);
  return !campaign.empty();
}

std::string WithoutLongPathPrefix(const std::string& path) {
  if (path.substr(0, 4) != "\\\\?\\") return path;
  if (StartsWithName(std::string_view(path).substr(4), "UNC\\")) return "\\\\" + path.substr(8);
  return path.substr(4);
}

class BoundsCheck {
 public:
  BoundsCheck(std::string_view journalFolder, const FullPathOf& fullPath)
      : journalFolder_(journalFolder), fullPath_(fullPath) {}

  bool Entry(const Journal& journal, const JournalEntry& entry) {
    const std::optional<std::string> full = Full(entry.path);
    if (!full) return false;
    if (entry.role == JournalRole::Package) return PackageEntry(journal, *full);
    if (!StartsWithName(*full, journalFolder_)) return false;
    const std::string_view name = std::string_view(*full).substr(journalFolder_.size());
    if (!RunFile(entry, name)) return false;
    // The backup is named for exactly this path.
    return entry.backup.empty() || entry.backup == entry.path + kBackupSuffix;
  }

 private:
  // The resolved form, in plain form (without the \\?\ prefix).
  std::optional<std::string> Full(const std::string& path) {
    if (!IsPlainFullPath(path)) return std::nullopt;
    std::optional<std::string> full = fullPath_(path);
    if (!full || !IsPlainFullPath(*full)) return std::nullopt;
    return WithoutLongPathPrefix(*full);
  }

  bool RunFile(const JournalEntry& entry, std::string_view name) {
    const bool withBackup = !entry.backup.empty();
    switch (entry.role) {
      case JournalRole::Installed: {
        if (SameName(name, kTextTableName)) return true;
        const std::string_view scenes = kScenesFolderName;
        if (name.size() <= scenes.size() + 1 || !SameName(name.substr(0, scenes.size()), scenes) ||
            name[scenes.size()] != '\\')
          return false;
        return Scene(name.substr(scenes.size() + 1));
      }
      case JournalRole::Working: {
        if (SameName(name, kWorkingTableName) || SameName(name, kSampleSceneName)) return true;
        // The run's temporary files: made new, never with a backup.
        const std::string table = kTextTableName;
        return !withBackup && (SameName(name, table + kBackupSuffix + kBackupTemporarySuffix) ||
                               SameName(name, table + kNewTableSuffix));
      }
      case JournalRole::Package:
        break;
    }
    return false;
  }

  bool PackageEntry(const Journal& journal, const std::string& full) {
    if (!packageFolder_) {
      packageFolder_ = Full(journal.packageFolder).value_or("");
      if (!packageFolder_->empty() && packageFolder_->back() != '\\') packageFolder_->clear();
    }
    if (packageFolder_->empty() || !StartsWithName(full, *packageFolder_)) return false;
    const std::string_view name = std::string_view(full).substr(packageFolder_->size());
    return SameName(name, kDescriptionFileName) || SameName(name, kSampleSceneName) || Scene(name);
  }

  // A scene of the journal's one campaign, a plain file name.
  bool Scene(std::string_view name) {
    std::string_view campaign;
    if (!IsPlainSegment(name) || !IsSceneName(name, campaign)) return false;
    if (!campaign_) campaign_ = std::string(campaign);
    return *campaign_ == campaign;
  }

  std::string journalFolder_;
  const FullPathOf& fullPath_;
  std::optional<std::string> packageFolder_;
  std::optional<std::string> campaign_;
};

}  // namespace

bool IsPlainFullPath(std::string_view path) {
  std::vector<std::string_view> segments;
  if (!SplitFullPath(path, segments)) return false;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    // A folder's path ends in a backslash: its last segment is empty.
    if (i + 1 == segments.size() && segments[i].empty()) continue;
    if (!IsPlainSegment(segments[i])) return false;
  }
  return true;
}

bool IsJournalWithinBounds(const Journal& journal, std::string_view journalFolder, const FullPathOf& fullPath) {
  if (journalFolder.empty() || journalFolder.back() != '\\' || !IsPlainFullPath(journalFolder)) return false;
  BoundsCheck check(WithoutLongPathPrefix(std::string(journalFolder)), fullPath);
  for (const auto& entry : journal.entries)
    if (!check.Entry(journal, entry)) return false;
  return true;
}

}  // namespace havenlicht
