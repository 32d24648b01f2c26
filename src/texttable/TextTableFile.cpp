#include "texttable/TextTableFile.h"

#include <windows.h>

#include "base/Paths.h"
#include "texttable/core/TextTableCodec.h"
#include "win/FileIo.h"

namespace havenlicht {

void TranscodeTextTable(win::FileSession& session, const win::HeldFolder& sourceFolder, const std::wstring& sourceName,
                        const win::HeldFolder& targetFolder, const std::wstring& targetName, TargetKind kind,
                        const std::wstring& temporaryName) {
  // Every byte of the source as it stands (a byte 26 is data, not an end
  // mark); others may go on reading it but not write it meanwhile. A table
  // far beyond the game's size is no table of the game's.
  win::InFile source = win::InFile::Open(session, sourceFolder, sourceName, win::Sharing::Read);
  if (source.Size() > win::kLargestTableFile) throw InOutError(ERROR_FILE_TOO_LARGE);
  const std::string table = TranscodeTable(source.ReadRange(0, kTextTableLength));
  if (kind == TargetKind::WorkingFile)
    win::WriteWholeFile(session, targetFolder, targetName, table);
  else
    win::ReplaceFileContents(session, targetFolder, targetName, table, {temporaryName});
}

void TranscodeTextTable(const std::wstring& sourcePath, const std::wstring& targetPath, TargetKind kind) {
  win::FileSession session;
  const std::wstring sourceFolder = FolderOfPath(sourcePath);
  const std::wstring targetFolder = FolderOfPath(targetPath);
  TranscodeTextTable(session, session.Hold(sourceFolder), sourcePath.substr(sourceFolder.size()),
                     session.Hold(targetFolder), targetPath.substr(targetFolder.size()), kind);
}

}  // namespace havenlicht
