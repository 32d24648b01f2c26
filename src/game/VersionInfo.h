#pragma once
#include <string>

namespace havenlicht {

// Reads the version resource of a program file and its product version.
class VersionInfo {
 public:
  // Reads the file's version resource at once, within its bounds
  // (game/core/VersionResource.h): the string "ProductVersion" of the first
  // language / code-page pair of its translation table. A missing file, one
  // without a version resource or with one that cannot be read leaves no
  // version information.
  void SetFileName(const std::wstring& path);

  // That string up to its first NUL, as Windows-1252 text ('?' for a
  // character it lacks); empty without version information, without a
  // translation table or without that entry.
  const std::string& ProductVersion() const { return productVersion_; }

 private:
  std::string productVersion_;
};

}  // namespace havenlicht
