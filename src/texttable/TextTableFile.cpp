#include "texttable/TextTableFile.h"

#include "texttable/core/TextTableCodec.h"
#include "win/FileIo.h"

namespace havenlicht {

void TranscodeTextTable(const std::wstring& sourcePath, const std::wstring& targetPath, TargetKind kind,
                        const std::wstring& temporaryPath) {
  // Every byte of the source as it stands (a byte 26 is data, not an end
  // mark); others may go on reading it but not write it meanwhile.
  const std::string table = TranscodeTable(win::ReadFileRange(sourcePath, 0, kTextTableLength, win::Sharing::Read));
  if (kind == TargetKind::WorkingFile)
    win::WriteWholeFile(targetPath, table);
  else
    win::ReplaceFileContents(targetPath, table, {temporaryPath});
}

}  // namespace havenlicht
