#include "game/VersionInfo.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "win/SystemLibrary.h"
#include "win/Text.h"

namespace havenlicht {

namespace {

struct LanguageAndCodePage {
  WORD language;
  WORD codePage;
};

// The version API of version.dll, which is no known DLL: imported, it would
// be looked for in the program's folder first. Loaded from the system folder
// when first needed; each function is null when it cannot be had, which
// reads as a file without version information.
class VersionApi {
  // First: the functions below are looked up in it.
  win::SystemLibrary library_{L"version.dll"};

 public:
  static const VersionApi& Get() {
    static const VersionApi api;
    return api;
  }
  decltype(GetFileVersionInfoSizeW)* const getFileVersionInfoSize =
      library_.Find<decltype(GetFileVersionInfoSizeW)>("GetFileVersionInfoSizeW");
  decltype(GetFileVersionInfoW)* const getFileVersionInfo =
      library_.Find<decltype(GetFileVersionInfoW)>("GetFileVersionInfoW");
  decltype(VerQueryValueW)* const verQueryValue = library_.Find<decltype(VerQueryValueW)>("VerQueryValueW");
};

// A program file mapped for reading its resources only; nothing of it runs.
class ResourceFile {
 public:
  explicit ResourceFile(const std::wstring& path)
      : module_(LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
  ResourceFile(const ResourceFile&) = delete;
  ResourceFile& operator=(const ResourceFile&) = delete;
  ~ResourceFile() {
    if (module_) FreeLibrary(module_);
  }
  HMODULE Get() const { return module_; }

 private:
  HMODULE module_;
};

// The version resource through the version API, for a file that the loader
// does not map: one deeper than the loader's path limit (Wine's loader
// refuses such a path where the file functions take it).
bool ReadVersionResourceThroughVersionApi(const std::wstring& path, std::vector<unsigned char>& resource) {
  const VersionApi& api = VersionApi::Get();
  if (!api.getFileVersionInfoSize || !api.getFileVersionInfo) return false;
  DWORD ignored = 0;
  const DWORD size = api.getFileVersionInfoSize(path.c_str(), &ignored);
  if (size == 0) return false;
  resource.assign(size, 0);
  if (api.getFileVersionInfo(path.c_str(), 0, size, resource.data())) return true;
  resource.clear();
  return false;
}

// The file's version resource, copied into `resource`; false when the file
// cannot be mapped or has none. GetFileVersionInfoSize and GetFileVersionInfo
// would map the file once each (under Wine about 4 ms apiece at start-up); the
// copy is writable and twice the resource's size, as the block
// GetFileVersionInfo fills, so that VerQueryValue may use it alike.
// https://learn.microsoft.com/windows/win32/api/winver/nf-winver-verqueryvaluew
bool ReadVersionResource(const std::wstring& path, std::vector<unsigned char>& resource) {
  ResourceFile file(path);
  if (!file.Get()) return ReadVersionResourceThroughVersionApi(path, resource);
  HRSRC found = FindResourceW(file.Get(), MAKEINTRESOURCEW(VS_VERSION_INFO), RT_VERSION);
  const DWORD size = found ? SizeofResource(file.Get(), found) : 0;
  HGLOBAL loaded = size ? LoadResource(file.Get(), found) : nullptr;
  const auto* bytes = loaded ? static_cast<const unsigned char*>(LockResource(loaded)) : nullptr;
  if (!bytes) return false;
  resource.assign(bytes, bytes + size);
  resource.resize(2 * static_cast<std::size_t>(size));
  return true;
}

}  // namespace

void VersionInfo::SetFileName(const std::wstring& path) {
  resource_.clear();
  translation_.clear();
  const VersionApi& api = VersionApi::Get();
  if (!api.verQueryValue || !ReadVersionResource(path, resource_)) {
    resource_.clear();
    return;
  }

  void* table = nullptr;
  UINT tableSize = 0;
  if (api.verQueryValue(resource_.data(), L"\\VarFileInfo\\Translation", &table, &tableSize) && table &&
      tableSize >= sizeof(LanguageAndCodePage)) {
    const auto* first = static_cast<const LanguageAndCodePage*>(table);
    char text[9];
    std::snprintf(text, sizeof text, "%4.4x%4.4x", first->language, first->codePage);
    translation_ = text;
  }
}

std::string VersionInfo::ProductVersion() const {
  if (resource_.empty() || translation_.empty()) return {};
  std::wstring block = win::Widen("\\StringFileInfo\\" + translation_ + "\\ProductVersion");
  void* value = nullptr;
  UINT length = 0;
  if (!VersionApi::Get().verQueryValue(resource_.data(), block.c_str(), &value, &length) || !value) return {};
  const auto* text = static_cast<const wchar_t*>(value);
  return win::Narrow(std::wstring(text, wcsnlen(text, length)));
}

}  // namespace havenlicht
