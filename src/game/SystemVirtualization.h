#pragma once
#include <string>
#include <vector>

#include "game/GameFileView.h"

namespace havenlicht {

// The answers of this Windows: the virtualized roots and the user's
// VirtualStore from the known-folder API, writability by trying.
class SystemVirtualization : public VirtualizationProbe {
 public:
  SystemVirtualization();

  bool IsUnderVirtualizedRoot(const std::wstring& folder) override;
  std::wstring VirtualStoreFolder(const std::wstring& folder) override;
  bool CanWriteGameFiles(const std::wstring& folder) override;
  bool FileExists(const std::wstring& path) override;

  // Program Files, Program Files (x86), the Windows folder and ProgramData,
  // as this system names them; those it does not have are left out.
  const std::vector<std::wstring>& VirtualizedRoots() const { return roots_; }

 private:
  std::vector<std::wstring> roots_;
  std::wstring localAppData_;
};

// Whether `path` is `root` or lies below it: compared as Windows compares
// file names (ordinal, ignoring case), at a whole folder name.
bool IsPathWithin(const std::wstring& path, const std::wstring& root);

}  // namespace havenlicht
