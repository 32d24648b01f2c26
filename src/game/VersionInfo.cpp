#include "game/VersionInfo.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "game/core/VersionResource.h"
#include "win/SystemLibrary.h"
#include "win/Text.h"

namespace havenlicht {

namespace {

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
};

// A program file mapped for reading its resources only; nothing of it runs.
// Freed when the owner goes.
struct FreeModule {
  void operator()(HMODULE module) const { FreeLibrary(module); }
};
using ResourceFile = std::unique_ptr<std::remove_pointer_t<HMODULE>, FreeModule>;

// The version resource through the version API, for a file that the loader
// does not map: one deeper than the loader's path limit (Wine's loader
// refuses such a path where the file functions take it). The block it fills
// is larger than the resource; the reader keeps within the block.
std::optional<std::vector<std::uint8_t>> ReadVersionResourceThroughVersionApi(const std::wstring& path) {
  const VersionApi& api = VersionApi::Get();
  if (!api.getFileVersionInfoSize || !api.getFileVersionInfo) return std::nullopt;
  DWORD ignored = 0;
  const DWORD size = api.getFileVersionInfoSize(path.c_str(), &ignored);
  if (size == 0) return std::nullopt;
  std::vector<std::uint8_t> block(size, 0);
  if (!api.getFileVersionInfo(path.c_str(), 0, size, block.data())) return std::nullopt;
  return block;
}

// The file's version resource, exactly its bytes; nothing when the file
// cannot be mapped as data and the version API cannot read it, or when it
// has none. Mapped once here, where GetFileVersionInfoSize and
// GetFileVersionInfo would map it once each (under Wine about 4 ms apiece at
// start-up).
std::optional<std::vector<std::uint8_t>> ReadVersionResource(const std::wstring& path) {
  const ResourceFile file(
      LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
  if (!file) return ReadVersionResourceThroughVersionApi(path);
  HRSRC found = FindResourceW(file.get(), MAKEINTRESOURCEW(VS_VERSION_INFO), RT_VERSION);
  const DWORD size = found ? SizeofResource(file.get(), found) : 0;
  HGLOBAL loaded = size ? LoadResource(file.get(), found) : nullptr;
  const auto* bytes = loaded ? static_cast<const std::uint8_t*>(LockResource(loaded)) : nullptr;
  if (!bytes) return std::nullopt;
  return std::vector<std::uint8_t>(bytes, bytes + size);
}

}  // namespace

void VersionInfo::SetFileName(const std::wstring& path) {
  productVersion_.clear();
  const std::optional<std::vector<std::uint8_t>> resource = ReadVersionResource(path);
  if (!resource) return;
  const std::optional<std::u16string> version = ReadProductVersion(*resource);
  if (version) productVersion_ = win::Narrow(std::wstring(version->begin(), version->end()));
}

}  // namespace havenlicht
