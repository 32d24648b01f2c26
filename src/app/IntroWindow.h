#pragma once
#include <windows.h>

#include <string>

#include "app/DriveSearch.h"
#include "app/VersionInfo.h"
#include "ui/FlatProgressBar.h"
#include "ui/Form.h"
#include "ui/PictureControl.h"
#include "ui/TransparentLabel.h"

namespace havenlicht {

// The intro window (class "TIntrowin"): a picture with "Installation
// vorbereiten" and a progress bar. Its first activation runs the game check,
// which leaves its outcome in the hidden label Merker: "FALSE" when the game
// folder is known, "TRUE" when it is not or the check was abandoned by an
// error, the design text "Merker" before the check. Its close box only hides
// it.
class IntroWindow : public Form {
 public:
  static constexpr wchar_t kClassName[] = L"TIntrowin";
  static constexpr int kClientWidth = 397;
  static constexpr int kClientHeight = 228;

  IntroWindow();

  // Creates the window, hidden, centred on the screen. Throws AppError.
  void Create();
  // Shows the window; its first activation runs the check (FormActivate),
  // which has ended, message boxes answered, when this returns.
  void ShowAndCheck();

  // Controls, in stacking order (bottom to top).
  PictureControl EnImage1;
  TransparentLabel Label1;
  FlatProgressBar Progress;
  TransparentLabel Merker;
  // The drive search and the version reader the check uses.
  DriveSearch FileFind;
  VersionInfo Dateinfo;

  // What the check found: the game folder (empty when not found) and the
  // game's product version (empty when none could be read).
  const std::string& GameFolder() const { return gameFolder_; }
  const std::string& GameVersion() const { return gameVersion_; }

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void CreateControls();
  // The game check; runs once.
  void FormActivate();
  void RunCheckOnce();
  // Undoes or finishes an installation that was cut off, and tells the
  // player. False when the program is to end: the journal cannot be read or
  // not everything could be put back (nothing is installed over it), or the
  // finished run removed the package beside the program.
  bool SettleInterruptedInstallation();

  bool checked_ = false;
  std::string gameFolder_;
  std::string gameVersion_;
};

}  // namespace havenlicht
