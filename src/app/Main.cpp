// Entry point of Havenlicht.exe. A player starts it without arguments; a
// campaign's author may start it with /pruefen (or /check) for the check run,
// which changes nothing and writes its findings to the log, and with /still
// besides for no box at all; /? shows the switches.
#include <windows.h>

#include <exception>
#include <optional>

#include "app/Application.h"
#include "app/CheckRun.h"
#include "app/CommandLine.h"
#include "app/ErrorTexts.h"
#include "app/ExitCode.h"
#include "app/ProgramFolder.h"
#include "app/RunLog.h"
#include "app/SingleInstance.h"
#include "app/Usage.h"
#include "win/InputMethod.h"
#include "win/SystemLibrary.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // Before anything can load a DLL: players start the program from a
  // download folder, where a DLL named like one of Windows' may lie.
  havenlicht::win::LimitDllSearchToSystemFolder();
  // Before the first window: nothing in the program takes typed text.
  havenlicht::win::TurnOffInputMethod();
  const havenlicht::StartRequest request = havenlicht::ReadCommandLine(GetCommandLineW());
  const bool runs = request.mode == havenlicht::StartMode::Install || request.mode == havenlicht::StartMode::Check;
  // The help and a wrong switch start no run, and leave no log.
  if (!runs) return havenlicht::AnswerCommandLine(request);
  // A second start while the program runs changes nothing, not even the
  // log: the running one comes to the front. The check run changes
  // nothing and may run beside it.
  std::optional<havenlicht::SingleInstance> instance;
  if (request.mode == havenlicht::StartMode::Install) {
    instance.emplace();
    if (!instance->First()) {
      instance->ShowRunning();
      return static_cast<int>(havenlicht::ExitCode::AlreadyRunning);
    }
  }
  // Outlives everything else, so that the run's last fact, an error report
  // included, reaches the log.
  havenlicht::RunLog log(havenlicht::ProgramFolder());
  try {
    if (request.mode == havenlicht::StartMode::Check)
      return havenlicht::RunCheck(havenlicht::ProgramFolder(), log, request.quiet);
    havenlicht::Application application;
    return application.Run();
  } catch (const std::exception& error) {
    // An error that escaped the start-up: reported with the application
    // title as caption, and the program ends.
    havenlicht::ShowErrorReport(error);
  } catch (...) {
    havenlicht::ShowErrorReport(std::exception());
  }
  return static_cast<int>(havenlicht::ExitCode::ProgramError);
}
