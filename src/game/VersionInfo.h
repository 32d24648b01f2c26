#pragma once
#include <string>
#include <vector>

namespace havenlicht {

// Reads the version resource of a program file and its product version.
class VersionInfo {
 public:
  // Reads the file's version resource at once and selects the first
  // language / code-page pair of its translation table. A missing file or
  // one without a version resource leaves no version information.
  void SetFileName(const std::wstring& path);

  // The string "ProductVersion" of the selected pair, up to its first NUL,
  // as Windows-1252 text ('?' for a character it lacks); empty without version information, without a
  // translation table or without that entry.
  std::string ProductVersion() const;

 private:
  std::vector<unsigned char> resource_;
  // The selected translation, "%4.4x%4.4x" of language and code page; empty
  // when the table is missing or empty.
  std::string translation_;
};

}  // namespace havenlicht
