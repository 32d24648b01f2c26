/*
 * Moves the text table between files and memory: a source is read whole, transcoded, then written
 * in the way its target kind asks for. The overload taking paths only splits them and holds the
 * folders.
 */
#include "texttable/TextTableFile.h"

#include <windows.h>

#include "base/GameFiles.h"
#include "base/Paths.h"
#include "fs/Session.h"
#include "texttable/core/TextTableCodec.h"

namespace havenlicht {

std::string ReadTableFile(const fs::Folder& folder, const std::wstring& name) {
  return folder.OpenRead(name, fs::Sharing::Read).ReadAll(kLargestTableFile);
}

void WriteTableFile(const fs::Folder& folder, const std::wstring& name, const std::string& text, TargetKind kind,
                    const std::wstring& temporaryName) {
  // This only cuts, it does not pad: a shorter text would be written short. TranscodeTable's
  // result already has the full length.
  const std::string whole = text.substr(0, kTextTableLength);
  if (kind == TargetKind::WorkingFile)
    folder.WriteWhole(name, whole);
  else
    folder.Replace(name, whole, {temporaryName});
}

void TranscodeTextTable(const fs::Folder& sourceFolder, const std::wstring& sourceName, const fs::Folder& targetFolder,
                        const std::wstring& targetName, TargetKind kind, const std::wstring& temporaryName) {
  // The source is read and transcoded before the write starts, so a failed read leaves the target
  // untouched.
  WriteTableFile(targetFolder, targetName, TranscodeTable(ReadTableFile(sourceFolder, sourceName)), kind,
                 temporaryName);
}

void TranscodeTextTable(const std::wstring& sourcePath, const std::wstring& targetPath, TargetKind kind) {
  fs::Session session;
  const std::wstring sourceFolder = FolderOfPath(sourcePath);
  const std::wstring targetFolder = FolderOfPath(targetPath);
  // Cutting the name at the folder's length relies on FolderOfPath returning an unchanged leading
  // part of the path, closing backslash included.
  TranscodeTextTable(session.Hold(sourceFolder), sourcePath.substr(sourceFolder.size()), session.Hold(targetFolder),
                     targetPath.substr(targetFolder.size()), kind);
}

}  // namespace havenlicht
