#pragma once
#include <string>

namespace havenlicht::test {

// Makes `link` a symbolic link to `target` (both Windows paths as
// support/PathText.h says; the target need not exist). Under Wine this is a
// Unix symbolic link, made with /bin/ln, which Wine 8 follows like the file
// it points to; on Windows a symbolic link (needs developer mode or the
// privilege). Returns false when the system allows none.
bool MakeSymbolicLink(const std::string& link, const std::string& target, bool folder);

// Removes a link as itself (Wine 8's DeleteFileW would delete its target).
void RemoveSymbolicLink(const std::string& link, bool folder);

// Under Wine only: a folder of the Unix side that no drive of the prefix
// shows (the test prefix has no Z:), as a player's home folder or another
// disk is to a Wine prefix; made at construction, removed with everything in
// it at scope exit. Made() is false elsewhere, or when it could not be made.
class UnixFolder {
 public:
  explicit UnixFolder(const std::string& hint);
  UnixFolder(const UnixFolder&) = delete;
  UnixFolder& operator=(const UnixFolder&) = delete;
  ~UnixFolder();
  bool Made() const { return made_; }
  // Its Unix path, "/tmp/havenlicht-<hint>-<process>".
  const std::string& UnixPath() const { return path_; }
  // Makes `link` (a Windows path whose folder exists, the name free) a Unix
  // symbolic link to this folder, or to `below` inside it.
  bool LinkFrom(const std::string& link, const std::string& below = "") const;

 private:
  std::string path_;
  bool made_ = false;
};

}  // namespace havenlicht::test
