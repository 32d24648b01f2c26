// Entry point of Havenlicht.exe. The program takes no command-line arguments.
#include <windows.h>

#include <exception>

#include "app/Application.h"
#include "app/ErrorTexts.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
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
