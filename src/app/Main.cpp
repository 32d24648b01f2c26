// Entry point of Havenlicht.exe.
#include <windows.h>

#include "app/core/AppTexts.h"
#include "win/Text.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  MessageBoxW(nullptr, havenlicht::win::Widen(havenlicht::kWindowCaption).c_str(), L"", MB_OK);
  return 0;
}
