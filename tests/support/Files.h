#pragma once
#include <map>
#include <string>

namespace havenlicht::test {

// A fresh folder for one test, removed with everything in it at scope exit.
// Path() ends in a backslash, like the program's folders; paths as support/PathText.h says.
// It lies in the system's temporary folder unless a parent folder is given.
class TempFolder {
 public:
  explicit TempFolder(const std::string& hint = "t", const std::string& parent = "");
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + name; }

 private:
  std::string path_;
};

// A folder's path without its trailing backslash, as the registry and the
// shell name folders ("C:\\Spiele\\Anno 1602" for TempFolder's "...\\Anno 1602\\").
inline std::string Unslashed(const std::string& folder) { return folder.substr(0, folder.size() - 1); }

void WriteBytes(const std::string& path, const std::string& bytes);
// Throws std::runtime_error when the file cannot be read.
std::string ReadBytes(const std::string& path);
bool FileExists(const std::string& path);
void MakeFolder(const std::string& path);
void SetReadOnly(const std::string& path, bool readOnly);
// Removes a folder and everything below it; read-only files too.
void RemoveTree(const std::string& path);

// Every file below a folder: relative path -> bytes ("Szenes\\a.szs"); the
// program's own Havenlicht.log in the folder itself is left out, and so is
// Havenlicht.log.new, the log while it is rewritten.
using TreeSnapshot = std::map<std::string, std::string>;
TreeSnapshot SnapshotTree(const std::string& folder);
// A readable account of how two snapshots differ; empty when they are equal.
std::string DescribeDifference(const TreeSnapshot& before, const TreeSnapshot& after);

}  // namespace havenlicht::test
