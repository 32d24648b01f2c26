#include "game/GameFileView.h"

#include "base/GameFiles.h"
#include "win/Text.h"

namespace havenlicht {

std::wstring GameFileView::GameReads(const std::wstring& relative, VirtualizationProbe& probe) const {
  if (!storeFolder.empty() && probe.FileExists(storeFolder + relative)) return storeFolder + relative;
  return gameFolder + relative;
}

GameFileView ViewGameFolder(const std::wstring& gameFolder, VirtualizationProbe& probe) {
  GameFileView view;
  view.gameFolder = gameFolder;
  view.writeFolder = gameFolder;
  if (gameFolder.empty() || !probe.IsUnderVirtualizedRoot(gameFolder)) return view;
  view.storeFolder = probe.VirtualStoreFolder(gameFolder);
  if (probe.FileExists(view.storeFolder + win::Widen(kTextTableName))) {
    view.writeFolder = view.storeFolder;
  } else if (!probe.CanWriteGameFiles(gameFolder)) {
    view.writeFolder = view.storeFolder;
    view.forThisUserOnly = true;
  }
  return view;
}

}  // namespace havenlicht
