#pragma once
#include <windows.h>

#include <string>

#include "game/DriveSearch.h"
#include "game/VersionInfo.h"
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

  // programFolder: the folder of the running program, with its trailing
  // backslash; a package there is the program's own.
  explicit IntroWindow(std::wstring programFolder);

  // Creates the window, hidden, centred on the screen. Throws Error.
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
  bool SettleInterruptedInstallation(const std::wstring& gameFolder);

  std::wstring programFolder_;
  bool checked_ = false;
};

}  // namespace havenlicht
