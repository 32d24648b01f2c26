#include "install/TableBackup.h"

#include <exception>

#include "base/GameFiles.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "fs/Session.h"
#include "win/LogText.h"
#include "win/Text.h"

namespace havenlicht {

namespace {

// Whether both files hold the same bytes, read as every source of the
// program is read; false when either cannot be read. Only files up to the
// table's limit are compared.
bool HoldSameBytes(const fs::Folder& folder, const std::wstring& name, const fs::Folder& otherFolder,
                   const std::wstring& otherName) {
  const std::uint64_t size = folder.SizeOf(name).value_or(0);
  if (size == 0 || size > kLargestTableFile || otherFolder.SizeOf(otherName) != size) return false;
  try {
    return folder.OpenRead(name, fs::Sharing::Read).ReadAll(kLargestTableFile) ==
           otherFolder.OpenRead(otherName, fs::Sharing::Read).ReadAll(kLargestTableFile);
  } catch (const fs::FileError&) {
    return false;
  }
}

}  // namespace

void BackUpTextTable(const GameFileView& files, VirtualizationProbe& probe) noexcept {
  try {
    fs::Session session;
    const fs::Folder& target =
        files.writeFolder != files.gameFolder ? session.HoldMaking(files.writeFolder) : session.Hold(files.writeFolder);
    const std::wstring table = files.GameReads(win::Widen(kTextTableName), probe);
    const std::wstring tableFolder = FolderOfPath(table);
    const fs::Folder& source = session.Hold(tableFolder);
    const std::wstring tableName = table.substr(tableFolder.size());
    const std::wstring backupName = win::Widen(kTextTableBackupName);
    if (HoldSameBytes(source, tableName, target, backupName)) return;
    target.CopyReplacing(source, tableName, backupName, kLargestTableFile);
  } catch (const std::exception& error) {
    // Silent to the player, as a failed backup always was; the log says why.
    LogFact("text table backup not made: " + win::DescribeFailure(error));
  }
}

}  // namespace havenlicht
