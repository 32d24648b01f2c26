#pragma once
#include <string>

#include "fs/Folder.h"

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

// The table file `name` as it stands, every byte (a byte 26 is data, not an
// end mark); others may go on reading it but not write it meanwhile. A file
// larger than kLargestTableFile is no table of the game's and is refused
// (ERROR_FILE_TOO_LARGE), as is one with more than one link. Throws
// fs::FileError.
std::string ReadTableFile(const fs::Folder& folder, const std::wstring& name);

// Writes exactly kTextTableLength characters of `text` (transcoded already)
// as `kind` says. A target that is read-only or held open by another program
// is reported before anything is written. A game file's temporary file gets
// `temporaryName` when one is given (a name the caller can find again after
// a crash), else a name of the file layer's choosing. Throws fs::FileError.
void WriteTableFile(const fs::Folder& folder, const std::wstring& name, const std::string& text, TargetKind kind,
                    const std::wstring& temporaryName = {});

// Decodes or encodes the game's text table between two files: the source
// read by ReadTableFile, its transcoding written by WriteTableFile.
void TranscodeTextTable(const fs::Folder& sourceFolder, const std::wstring& sourceName, const fs::Folder& targetFolder,
                        const std::wstring& targetName, TargetKind kind = TargetKind::GameFile,
                        const std::wstring& temporaryName = {});

// The same by full paths (UTF-16): both folders are held for the call.
void TranscodeTextTable(const std::wstring& sourcePath, const std::wstring& targetPath,
                        TargetKind kind = TargetKind::GameFile);

}  // namespace havenlicht
