#pragma once
#include <windows.h>

#include "ui/FlatProgressBar.h"
#include "ui/Form.h"
#include "ui/PictureControl.h"
#include "ui/TransparentLabel.h"

namespace havenlicht {

// The intro window (class "TIntrowin"): a picture with "Installation
// vorbereiten" and a progress bar, on the screen while the game check runs.
// It only shows: the application shows it, then runs the check, which tells
// it what to show. The hidden label Merker mirrors the check's outcome for
// whoever looks at the window: "FALSE" when the game folder is known, "TRUE"
// when it is not or the check was abandoned by an error, the design text
// "Merker" before the check; nothing reads it back. Its close box only
// hides it.
class IntroWindow : public Form {
 public:
  static constexpr wchar_t kClassName[] = L"TIntrowin";
  static constexpr int kClientWidth = 397;
  static constexpr int kClientHeight = 228;

  IntroWindow();

  // Creates the window, hidden, centred on the screen. Throws Error.
  void Create();
  // Shows the window in front, activated and painted.
  void ShowActivated();

  // The game check has begun (Merker "TRUE"); what changed on the window
  // since it was shown is painted at once, before the check holds the thread.
  void BeginGameCheck();
  // The short show of progress: the bar runs from empty to full, each step
  // drawn at once, no message let through, and stands empty again.
  void ShowGameCheckProgress();
  // The game folder is known (Merker "FALSE").
  void ShowGameFound();

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  // The tests look at the controls through it (tests/ui/WindowControls.h).
  friend struct IntroWindowControls;
  void CreateControls();

  // Controls, in stacking order (bottom to top).
  PictureControl EnImage1;
  TransparentLabel Label1;
  FlatProgressBar Progress;
  TransparentLabel Merker;
};

}  // namespace havenlicht
