/*
 * Sets the desktop's LogPixels value for the current user while an object lives: the constructor
 * remembers the old value before it writes the new one, and the destructor writes the old one
 * back, so nested objects must end in reverse order.
 */
#include "support/DisplayScale.h"

#include <stdexcept>
#include <string>

namespace havenlicht::test {

namespace {

constexpr wchar_t kDesktopKey[] = L"Control Panel\\Desktop";
constexpr wchar_t kLogPixels[] = L"LogPixels";

// An empty `dpi` deletes the value instead of writing it.
void WriteLogPixels(const std::optional<DWORD>& dpi) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kDesktopKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    throw std::runtime_error("cannot open HKCU\\Control Panel\\Desktop");
  }
  LONG result = dpi ? RegSetValueExW(key, kLogPixels, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&*dpi), sizeof(DWORD))
                    : RegDeleteValueW(key, kLogPixels);
  RegCloseKey(key);
  // A failed delete is let pass, since the value may already be gone.
  if (result != ERROR_SUCCESS && dpi) throw std::runtime_error("cannot write LogPixels");
}

}  // namespace

DisplayScale::DisplayScale(int dpi) {
  DWORD value = 0;
  DWORD size = sizeof(value);
  if (RegGetValueW(HKEY_CURRENT_USER, kDesktopKey, kLogPixels, RRF_RT_REG_DWORD, nullptr, &value, &size) ==
      ERROR_SUCCESS) {
    before_ = value;
  }
  WriteLogPixels(static_cast<DWORD>(dpi));
}

DisplayScale::~DisplayScale() {
  try {
    WriteLogPixels(before_);
  } catch (const std::exception&) {
    // Nothing more can be done at scope exit; the next DisplayScale writes anew.
  }
}

}  // namespace havenlicht::test
