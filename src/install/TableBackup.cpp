#include "install/TableBackup.h"

#include <exception>

#include "base/GameFiles.h"
#include "base/Paths.h"
#include "win/FileIo.h"
#include "win/FileSession.h"
#include "win/Text.h"

namespace havenlicht {

namespace {

// Whether both files hold the same bytes, read as every source of the
// program is read; false when either cannot be read. Only files up to the
// table's limit are compared.
bool HoldSameBytes(win::FileSession& session, const win::HeldFolder& folder, const std::wstring& name,
                   const win::HeldFolder& otherFolder, const std::wstring& otherName) {
  const std::uint64_t size = win::FileSizeIn(folder, name).value_or(0);
  if (size == 0 || size > win::kLargestTableFile || win::FileSizeIn(otherFolder, otherName) != size) return false;
  try {
    return win::ReadWholeFile(session, folder, name, win::Sharing::Read, win::kLargestTableFile) ==
           win::ReadWholeFile(session, otherFolder, otherName, win::Sharing::Read, win::kLargestTableFile);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

void BackUpTextTable(const GameFileView& files, VirtualizationProbe& probe) noexcept {
  try {
    win::FileSession session;
    const win::HeldFolder& target =
        files.writeFolder != files.gameFolder ? session.HoldMaking(files.writeFolder) : session.Hold(files.writeFolder);
    const std::wstring table = files.GameReads(win::Widen(kTextTableName), probe);
    const std::wstring tableFolder = FolderOfPath(table);
    const win::HeldFolder& source = session.Hold(tableFolder);
    const std::wstring tableName = table.substr(tableFolder.size());
    const std::wstring backupName = win::Widen(kTextTableBackupName);
    if (HoldSameBytes(session, source, tableName, target, backupName)) return;
    win::CopyFileReplacing(session, source, tableName, target, backupName, win::kLargestTableFile);
  } catch (const std::exception&) {
  }
}

}  // namespace havenlicht
