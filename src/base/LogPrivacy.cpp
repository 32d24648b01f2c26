/*
 * Walks the line once from left to right, tries the aliases at each position, and either writes
 * the alias of the longest folder that fits or copies one byte. Text an alias puts in is not
 * scanned again.
 */
#include "base/LogPrivacy.h"

#include "base/AsciiCase.h"

namespace havenlicht {

namespace {

constexpr std::size_t kShortestFolder = 4;

std::string_view WithoutTrailingBackslash(std::string_view folder) {
  while (!folder.empty() && folder.back() == '\\') folder.remove_suffix(1);
  return folder;
}

// Whether a folder's name may end before this character.
bool EndsAName(std::string_view line, std::size_t at) {
  if (at == line.size()) return true;
  // Unsigned, so that UTF-8 bytes from 80 on are not taken for control characters.
  const unsigned char c = static_cast<unsigned char>(line[at]);
  return c < 0x20 || std::string_view("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

std::string MaskFolders(std::string_view line, const std::vector<FolderAlias>& aliases) {
  std::string masked;
  masked.reserve(line.size());
  for (std::size_t at = 0; at < line.size();) {
    const FolderAlias* best = nullptr;
    std::size_t bestLength = 0;
    for (const FolderAlias& alias : aliases) {
      const std::string_view folder = WithoutTrailingBackslash(alias.folder);
      // Lengths count without trailing backslashes: "C:\" is two characters and is skipped.
      if (folder.size() < kShortestFolder || folder.size() <= bestLength) continue;
      // Near the line's end substr gives a shorter piece, which cannot be equal, so EndsAName is
      // never asked beyond the line.
      if (EqualIgnoringAsciiCase(line.substr(at, folder.size()), folder) && EndsAName(line, at + folder.size())) {
        best = &alias;
        bestLength = folder.size();
      }
    }
    if (best) {
      masked += best->alias;
      at += bestLength;
    } else {
      masked += line[at++];
    }
  }
  return masked;
}

}  // namespace havenlicht
