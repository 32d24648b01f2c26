// Entry point of Havenlicht.exe. The program takes no command-line arguments.
#include <windows.h>

#include <exception>

#include "app/Application.h"
#include "app/ErrorTexts.h"
#include "win/InputMethod.h"
#include "win/SystemLibrary.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // Before anything can load a DLL: players start the program from a
  // download folder, where a DLL named like one of Windows' may lie.
  havenlicht::win::LimitDllSearchToSystemFolder();
  // Before the first window: nothing in the program takes typed text.
  havenlicht::win::TurnOffInputMethod();
  try {
    havenlicht::Application application;
    return application.Run();
  } catch (const std::exception& error) {
    // An error that escaped the start-up: reported with the application
    // title as caption, and the program ends.
    havenlicht::ShowErrorReport(error);
  } catch (...) {
    havenlicht::ShowErrorReport(std::exception());
  }
  return 1;
}
