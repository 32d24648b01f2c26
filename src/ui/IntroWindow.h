#pragma once
#include <windows.h>

#include <functional>

#include "ui/FlatProgressBar.h"
#include "ui/Form.h"
#include "ui/PictureControl.h"
#include "ui/TransparentLabel.h"

namespace havenlicht {

// The intro window (class "TIntrowin"): a picture with "Installation
// vorbereiten" and a progress bar. Its first activation raises the event on
// which the application runs the game check. The hidden label Merker mirrors
// the check's outcome for whoever looks at the window: "FALSE" when the game
// folder is known, "TRUE" when it is not or the check was abandoned by an
// error, the design text "Merker" before the check; nothing reads it back.
// Its close box only hides it.
class IntroWindow : public Form {
 public:
  static constexpr wchar_t kClassName[] = L"TIntrowin";
  static constexpr int kClientWidth = 397;
  static constexpr int kClientHeight = 228;

  IntroWindow();

  // Creates the window, hidden, centred on the screen. Throws Error.
  void Create();
  // What runs at the window's first activation (the game check), once.
  void SetOnFirstActivation(std::function<void()> handler) { onFirstActivation_ = std::move(handler); }
  // Shows the window; its first activation raises the event, whose handler
  // has ended, message boxes answered, when this returns.
  void ShowAndCheck();
  // The short show of progress: the bar runs from empty to full, each step
  // drawn at once, no message let through, and stands empty again.
  void PlayProgressAnimation();

  // Controls, in stacking order (bottom to top).
  PictureControl EnImage1;
  TransparentLabel Label1;
  FlatProgressBar Progress;
  TransparentLabel Merker;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void CreateControls();
  // Raises the first-activation event, once.
  void FormActivate();

  std::function<void()> onFirstActivation_;
  bool activated_ = false;
};

}  // namespace havenlicht
