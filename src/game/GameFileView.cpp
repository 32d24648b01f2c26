/*
 * Fixes the write folder once from the probe's answers, while each GameReads call asks again, so a
 * store copy made later is found through the same view.
 */
#include "game/GameFileView.h"

#include "base/GameFiles.h"
#include "win/Text.h"

namespace havenlicht {

std::wstring GameFileView::GameReads(const std::wstring& relative, VirtualizationProbe& probe) const {
  if (!storeFolder.empty() && probe.FileExists(storeFolder + relative)) return storeFolder + relative;
  return gameFolder + relative;
}

std::wstring VirtualStoreFolderOf(const std::wstring& gameFolder, VirtualizationProbe& probe) {
  // The order matters: VirtualStoreFolder may only be asked about a folder under a virtualized
  // root.
  if (gameFolder.empty() || !probe.IsUnderVirtualizedRoot(gameFolder)) return {};
  return probe.VirtualStoreFolder(gameFolder);
}

GameFileView ViewGameFolder(const std::wstring& gameFolder, VirtualizationProbe& probe) {
  GameFileView view;
  view.gameFolder = gameFolder;
  view.writeFolder = gameFolder;
  view.storeFolder = VirtualStoreFolderOf(gameFolder, probe);
  if (view.storeFolder.empty()) return view;
  // A table already in the store settles it untested, leaving forThisUserOnly false even if the
  // real folder is protected.
  if (probe.FileExists(view.storeFolder + win::Widen(kTextTableName))) {
    view.writeFolder = view.storeFolder;
  } else if (!probe.CanWriteGameFiles(gameFolder)) {
    view.writeFolder = view.storeFolder;
    view.forThisUserOnly = true;
  }
  return view;
}

}  // namespace havenlicht
