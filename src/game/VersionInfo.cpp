#include "game/VersionInfo.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "win/Text.h"

namespace havenlicht {

namespace {

struct LanguageAndCodePage {
  WORD language;
  WORD codePage;
};

}  // namespace

void VersionInfo::SetFileName(const std::wstring& path) {
  resource_.clear();
  translation_.clear();
  const std::wstring& widePath = path;
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeW(widePath.c_str(), &ignored);
  if (size == 0) return;
  std::vector<unsigned char> resource(size);
  if (!GetFileVersionInfoW(widePath.c_str(), 0, size, resource.data())) return;
  resource_ = std::move(resource);

  void* table = nullptr;
  UINT tableSize = 0;
  if (VerQueryValueW(resource_.data(), L"\\VarFileInfo\\Translation", &table, &tableSize) && table &&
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
  if (!VerQueryValueW(resource_.data(), block.c_str(), &value, &length) || !value) return {};
  const auto* text = static_cast<const wchar_t*>(value);
  return win::Narrow(std::wstring(text, wcsnlen(text, length)));
}

}  // namespace havenlicht
