#pragma once
#include <string>

#include "game/DriveSearch.h"
#include "game/GameFileView.h"
#include "game/VersionInfo.h"
#include "install/InstallJournal.h"
#include "install/InstallRun.h"
#include "package/PackageLoading.h"

namespace havenlicht {

class IntroWindow;
class MainWindow;

// The program's flow, from the game check to the end of an installation. It
// owns what the work finds as typed values (the game's folder and how the
// game sees its files, the package, the install plan, what a recovery did)
// and hands the windows what they show; the windows raise the events on
// which it acts. Everything runs on the GUI thread.
//
// The drive search dispatches window messages while it runs, so a handler
// can be called in the middle of the flow's own work: the flow is busy then,
// and a handler that would start work does nothing.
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

  // The intro window's first activation runs the game check.
  void AttachIntro(IntroWindow& intro);
  // Creates the main window with the flow's handlers and checks the
  // package into it (the window's creation step). When the package cannot
  // be read the window is destroyed again, which ends the program.
  void CreateMainWindow(MainWindow& main);

  // Whether the game check found the game; false before it ran.
  bool GameFound() const { return gameFound_; }
  // Whether the flow is in the middle of its work.
  bool Busy() const { return busy_; }
  const LoadedPackage& Package() const { return package_; }
  const RecoveryReport& Recovery() const { return recovery_; }

 private:
  // Marks the flow busy for its lifetime.
  class BusyScope {
   public:
    explicit BusyScope(bool& busy) : busy_(busy) { busy_ = true; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    ~BusyScope() { busy_ = false; }

   private:
    bool& busy_;
  };

  // The intro window's check (its FormActivate).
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
  InstallPlan PlanInstallation(const GameFileView& files) const;
  std::string ReadBriefing(int scene) const;

  std::wstring programFolder_;
  IntroWindow* intro_ = nullptr;
  MainWindow* main_ = nullptr;
  bool busy_ = false;
  bool gameFound_ = false;
  RecoveryReport recovery_;
  LoadedPackage package_;
};

}  // namespace havenlicht
