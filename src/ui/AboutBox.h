#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "ui/CreditsPanel.h"
#include "ui/FlatButton.h"
#include "ui/Form.h"

namespace havenlicht {

// The about box (class "TAboutBox", caption "Info"): the program's name,
// purpose, version, a disclaimer and a rights notice scrolling in a credits
// panel, with "OK" below. Created hidden at start-up; its text scrolls from
// then on, also while the box is hidden.
class AboutBox : public Form {
 public:
  static constexpr wchar_t kClassName[] = L"TAboutBox";
  static constexpr int kClientWidth = 298;
  static constexpr int kClientHeight = 426;
  enum Result { kResultOk = 1, kResultCancel = 2 };

  AboutBox();

  // Creates the box hidden and starts its text scrolling. Throws Error.
  void Create();

  // Shows the box over `owner` (centred on the screen the first time, later
  // where it was left), keeps `owner` disabled and runs messages until "OK"
  // (kResultOk) or the close box (kResultCancel) hides it; then enables the
  // owner again and gives it the focus back. Enter, Space and Esc close it
  // as "OK" does (Space and Enter on the focused "OK").
  int ShowModal(HWND owner);

  // The panel's lines.
  static std::vector<std::string> CreditLines();

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  // Esc, and Enter while no control has the focus: "OK".
  bool DialogKey(WPARAM key) override;

 private:
  // The tests look at the controls through it (tests/ui/WindowControls.h).
  friend struct AboutBoxControls;
  void CloseWith(int result);

  CreditsPanel ScrollingCredits1;
  FlatButton FlatButton1;

  bool shownBefore_ = false;
  int result_ = 0;
};

}  // namespace havenlicht
