#pragma once
#include <string>

#include "win/FileSession.h"

namespace havenlicht {

// What the target of a transcoding is to the game.
enum class TargetKind {
  // A file of the game (text.cod): written whole through a new temporary
  // file in its folder that is flushed and then renamed over the target, so
  // that a failure, or a crash, leaves the old target in place.
  GameFile,
  // A working file of the run: written directly; a failure removes it.
  WorkingFile,
};

// Decodes or encodes the game's text table between two files: exactly 34001
// characters are written. The source is opened for reading (others may read,
// not write); a source larger than win::kLargestTableFile is refused
// (ERROR_FILE_TOO_LARGE), as is one with more than one link. A target that
// is read-only or held open by another program is reported before anything
// is written. Throws InOutError with the system's error code. A game file's
// temporary file gets `temporaryName` when one is given (a name the caller
// can find again after a crash), else a name of the file layer's choosing.
void TranscodeTextTable(win::FileSession& session, const win::HeldFolder& sourceFolder, const std::wstring& sourceName,
                        const win::HeldFolder& targetFolder, const std::wstring& targetName,
                        TargetKind kind = TargetKind::GameFile, const std::wstring& temporaryName = {});

// The same by full paths (UTF-16): both folders are held for the call.
void TranscodeTextTable(const std::wstring& sourcePath, const std::wstring& targetPath,
                        TargetKind kind = TargetKind::GameFile);

}  // namespace havenlicht
