#pragma once
#include <array>
#include <string>

#include "base/GameFiles.h"
#include "fs/Session.h"
#include "install/RunPlanning.h"

namespace havenlicht {

// What the run does to the main window while it works.
class InstallView {
 public:
  virtual ~InstallView() = default;
  // Closes a shown briefing the way the second briefing button hides it.
  virtual void HideBriefing() = 0;
  // Shows the progress bar and repaints it.
  virtual void ShowProgress() = 0;
  // Raises the bar one unit at a time up to `position`, drawing every step.
  virtual void AdvanceProgressTo(int position) = 0;
  // Sets the bar and repaints it.
  virtual void SetProgress(int position) = 0;
  // Shows scene n's check mark and repaints the whole window.
  virtual void ShowSceneInstalled(int n) = 0;
  // Waits without handling messages.
  virtual void Pause(unsigned milliseconds) = 0;
};

enum class InstallOutcome {
  Installed,        // success reported; the main window is to close
  SceneCopyFailed,  // the game was put back, the failure reported; the main window is to close
};

// The installation run. A failure while the text table is decoded, edited
// or encoded is thrown after the game is put back (the window stays open; a
// new run starts afresh).
// A failure while the scenes are copied puts the game back as it was before
// the run and returns SceneCopyFailed; the caller reports it. After success
// the run waits two seconds before it returns Installed.
// Before it changes anything the run puts a journal on disk in the game
// folder (InstallJournal.h), from which the next start undoes a run that was
// cut off, or finishes one that had every scene in place. The package is
// only read until every scene is in place. A journal left by an earlier run
// is never written over: the run then throws an Error of kind
// PendingJournal before it changes anything.
// Every file operation of the run, its undo included, is as patient as
// `patience` says: the program waits a moment for a file another program
// holds; the default is a single try.
InstallOutcome RunInstallation(const InstallPlan& plan, InstallView& view, const fs::Patience& patience = {});

}  // namespace havenlicht
