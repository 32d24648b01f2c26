#pragma once
#include <map>
#include <string>
#include <vector>

#include "game/GameFileView.h"

namespace havenlicht {

// The answers of this Windows: the virtualized roots and the user's
// VirtualStore from the known folders (as the environment names them, else
// from the known-folder API), writability by trying.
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
  // The long form of a path that may hold a short name, resolved once; the
  // path itself (the reference passed in) when it cannot.
  const std::wstring& LongFormOf(const std::wstring& path);

  std::vector<std::wstring> roots_;
  std::wstring localAppData_;
  std::map<std::wstring, std::wstring> longForms_;
};

// Whether `path` is `root` or lies below it: compared as Windows compares
// file names (ordinal, ignoring case), at a whole folder name.
bool IsPathWithin(const std::wstring& path, const std::wstring& root);

}  // namespace havenlicht
