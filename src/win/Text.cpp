#include "win/Text.h"

#include <windows.h>

namespace havenlicht::win {

namespace {
constexpr UINT kCodePage = 1252;
}

std::wstring Widen(const std::string& cp1252) {
  if (cp1252.empty()) return {};
  int n = MultiByteToWideChar(kCodePage, 0, cp1252.data(), static_cast<int>(cp1252.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(kCodePage, 0, cp1252.data(), static_cast<int>(cp1252.size()), wide.data(), n);
  return wide;
}

std::string Narrow(const std::wstring& wide) {
  if (wide.empty()) return {};
  int n = WideCharToMultiByte(kCodePage, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(kCodePage, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(), n, nullptr, nullptr);
  return bytes;
}

}  // namespace havenlicht::win
