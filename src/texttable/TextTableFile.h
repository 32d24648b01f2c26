#pragma once
#include <string>

namespace havenlicht {

// What the target of a transcoding is to the game.
enum class TargetKind {
  // A file of the game (text.cod): written whole through a temporary file in
  // its folder that is flushed and then moved over the target, so that a
  // failure, or a crash, leaves the old target in place.
  GameFile,
  // A working file of the run: written directly; a failure removes it.
  WorkingFile,
};

// Decodes or encodes the game's text table between two files: exactly 34001
// characters are written. The source is opened for reading (others may read,
// not write). A target that is read-only or held open by another program is
// reported before anything is written. Throws InOutError with the system's
// error code. Paths are UTF-16. A game file's temporary file gets
// `temporaryPath` when one is given (a name the caller can find again after a
// crash), else a name of the file layer's choosing.
void TranscodeTextTable(const std::wstring& sourcePath, const std::wstring& targetPath,
                        TargetKind kind = TargetKind::GameFile, const std::wstring& temporaryPath = {});

}  // namespace havenlicht
