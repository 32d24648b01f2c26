/*
 * Each wstring is copied unit for unit into a u16string, or back, so that the converters from
 * base/ do the actual work without a Windows call.
 */
#include "win/Text.h"

#include "base/Cp1252.h"
#include "base/Utf8.h"

namespace havenlicht::win {

// wchar_t is a UTF-16 unit on Windows: the conversions copy units.
std::wstring Widen(const std::string& cp1252) {
  const std::u16string units = Cp1252ToUtf16(cp1252);
  return std::wstring(units.begin(), units.end());
}

std::string Narrow(const std::wstring& wide) { return Utf16ToCp1252Marked(std::u16string(wide.begin(), wide.end())); }

std::optional<std::string> NarrowExactly(const std::wstring& wide) {
  return Utf16ToCp1252(std::u16string(wide.begin(), wide.end()));
}

std::optional<std::string> PathToUtf8(const std::wstring& path) {
  return Utf16ToUtf8(std::u16string(path.begin(), path.end()));
}

std::optional<std::wstring> PathFromUtf8(const std::string& utf8) {
  const std::optional<std::u16string> units = Utf8ToUtf16(utf8);
  // Malformed bytes are passed on as nullopt, not as an empty path, so the caller can tell the two
  // apart.
  if (!units) return std::nullopt;
  return std::wstring(units->begin(), units->end());
}

}  // namespace havenlicht::win
