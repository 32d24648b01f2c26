/*
 * Holds one package scene file through a take-over: Begin opens it, MoveTo and PutHeaderInFront
 * change it, and PutBack reverses both.
 */
#include "install/SceneTakeOver.h"

#include <windows.h>

#include "app/core/AppError.h"
#include "package/core/SceneLayout.h"

namespace havenlicht {

std::unique_ptr<SceneTakeOver> SceneTakeOver::Begin(const std::string& packageScene, std::span<char> buffer) {
  auto file = win::MovableFile::Open(packageScene);
  if (!file || !file->Plain()) return nullptr;
  return std::unique_ptr<SceneTakeOver>(new SceneTakeOver(std::move(file), buffer));
}

// The path is kept before any move, for PutBack; held_ must be declared before shift_, which is
// built on it.
SceneTakeOver::SceneTakeOver(std::unique_ptr<win::MovableFile> file, std::span<char> buffer)
    : file_(std::move(file)),
      packagePath_(file_->Path()),
      held_(*file_),
      shift_(held_, file_->Size(), kCampaignHeaderSize, buffer) {}

bool SceneTakeOver::MoveTo(const std::string& installed) {
  if (!file_->MoveTo(installed)) return false;
  // A file moved within a volume keeps the permissions it had in its old folder.
  file_->InheritFolderPermissions();
  return true;
}

void SceneTakeOver::PutHeaderInFront(std::string_view header) { shift_.Apply(header); }

void SceneTakeOver::PutBack() {
  shift_.Undo();
  // No move is needed when the scene still bears its package name.
  if (file_->Path() != packagePath_ && !file_->MoveTo(packagePath_)) throw InOutError(GetLastError());
}

}  // namespace havenlicht
