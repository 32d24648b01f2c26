#pragma once
#include <string>

#include "app/ExitCode.h"
#include "game/DriveSearch.h"
#include "game/GameFileView.h"
#include "game/VersionInfo.h"
#include "install/InstallRun.h"
#include "package/PackageLoading.h"

namespace havenlicht {

class IntroWindow;
class MainWindow;

// The program's flow, from the game check to the end of an installation. It
// owns what the work finds as typed values (the game's folder and how the
// game sees its files, the package, the install plan) and tells the windows
// what to show through their operations; the windows raise the events on
// which it acts. Everything runs on the GUI thread.
//
// The drive search and the waits for a held file dispatch window messages
// while the flow works: the window whose event started the work is held
// meanwhile (win::WorkScope), so nothing in it can start work again.
class Flow {
 public:
  // programFolder: the folder of the running program, with its trailing
  // backslash; the package lies there.
  explicit Flow(std::wstring programFolder);
  Flow(const Flow&) = delete;
  Flow& operator=(const Flow&) = delete;

  // The drive search and the version reader of the game check; a test
  // points the search at folders of its own.
  DriveSearch FileFind;
  VersionInfo Dateinfo;

  // The game check, once, with the intro window on the screen (shown and
  // activated by the application): finds the game, settles an interrupted
  // installation, backs up the text table, checks the game's version, and
  // tells the player where needed. An error abandons it and is reported as
  // any handler's error is.
  void CheckGame(IntroWindow& intro);
  // Creates the main window with the flow's handlers and checks the
  // package into it (the window's creation step). When the package cannot
  // be read the window is closed again, which ends the program.
  void CreateMainWindow(MainWindow& main);

  // Whether the game check found the game; false before it ran.
  bool GameFound() const { return gameFound_; }
  // The exit code the run has earned so far: Done until something is
  // refused, fails or is not found; the last such event decides.
  ExitCode Outcome() const { return outcome_; }

 private:
  // The check, which CheckGame runs behind the error report.
  void RunGameCheck();
  // Undoes or finishes an installation that was cut off, and tells the
  // player. False when the program is to end: the journal cannot be read or
  // not everything could be put back (nothing is installed over it), or the
  // finished run removed the package beside the program.
  bool SettleInterruptedInstallation(const std::wstring& folder);
  // The main window's creation (its FormCreate), first activation
  // (FormActivate) and "Installieren" (InstallierenClick).
  void CheckPackage();
  void CheckInstalled();
  void Install();
  std::string ReadBriefing(int scene) const;

  std::wstring programFolder_;
  IntroWindow* intro_ = nullptr;
  MainWindow* main_ = nullptr;
  bool gameChecked_ = false;
  bool gameFound_ = false;
  ExitCode outcome_ = ExitCode::Done;
  LoadedPackage package_;
};

}  // namespace havenlicht
