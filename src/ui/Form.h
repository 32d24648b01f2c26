#pragma once
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/BackBuffer.h"
#include "ui/core/DpiScale.h"
#include "win/Window.h"

namespace havenlicht {

class Control;

// Base of the program's top-level windows. A form paints nothing of its own
// but its window colour: everything it shows is a control, a child window,
// and controls are kept in stacking order (the order of creation, bottom to
// top), which is also their Z-order. A transparent control composes itself
// over the controls that lie beneath it through PaintLayersBelow.
class Form : public win::Window {
 public:
  // The colour under all controls (a system colour index or an RGB value).
  COLORREF Color() const { return color_; }

  // The display scale of the monitor the form stands on; its controls are
  // laid out at 96 dpi and scaled by it.
  const DpiScale& Scale() const { return scale_; }

  // Paints into `dc` what lies beneath `control` within `area` (client
  // coordinates of the form): the window colour, then every shown control
  // stacked below it that overlaps the area, in stacking order. The dc's
  // origin (0, 0) stands for the area's top-left corner.
  void PaintLayersBelow(const Control& control, HDC dc, const RECT& area) const;

  // Repaints, at the next paint, the shown controls stacked above `control`
  // that overlap it: they show it through their transparent parts.
  void InvalidateAbove(const Control& control) const;

  // Shows the form, activated, and paints it at once.
  void ShowActive();
  // Hides the form and leaves the activation with it, for a form that
  // another of the program's windows replaces at once: hiding it with
  // ShowWindow would first hand the activation to another window, maybe
  // another program's, which the next window then takes back.
  void HideForNext();

  // Called by Control::CreateControl: puts the new control on top.
  void AddControl(Control& control);
  // Puts a child window of another kind (an EDIT box) on top of the stack.
  void StackOnTop(HWND child) const;

  // Keyboard, as dialogs have it. The controls that Tab and Shift+Tab move
  // through, in this order; a hidden or disabled one is passed over. Each
  // becomes a tab stop (WS_TABSTOP).
  void SetTabOrder(std::vector<Control*> stops);
  // Called by a control that has taken the focus: when the form is
  // activated again (after a message box, the about box, another program),
  // the focus goes back to it.
  void FocusTaken(Control& control);
  // Called by a control that has been hidden or disabled: when it was the
  // one with the focus, the focus goes to the form's first choice.
  void ControlWithdrawn(const Control& control);
  // Whether a focused control draws its focus mark: only once the keyboard
  // has been used in the form (its UI state lost UISF_HIDEFOCUS), as with
  // Windows' own buttons; a mouse user never sees one.
  bool ShowsFocusMark() const;

  // The memory bitmap in which the controls compose themselves, one at a
  // time (they paint one after another on the one GUI thread): one bitmap
  // for the whole form instead of one per control, which under Wine saves
  // a round trip to the server per control and the memory of each.
  BackBuffer& PaintBuffer() const { return paintBuffer_; }

 protected:
  // color: the window colour behind the controls.
  explicit Form(COLORREF color) : color_(color) {}

  // Creates the top-level window with a client area of `client` (96 dpi)
  // scaled to the display, at `place` (96 dpi, scaled too), or centred on the
  // screen without one. Throws Error.
  void CreateForm(DWORD exStyle, const wchar_t* className, const std::string& caption, DWORD style, SIZE client,
                  std::optional<POINT> place);
  // The control that takes the focus when the form gets it and no control
  // of it had it before, or nullptr: by default the first available tab
  // stop.
  virtual Control* FirstFocus() const;
  // A key pressed in the form (HandleDialogKey) that the form may use,
  // besides Tab: returns true when it did. By default it uses none.
  virtual bool DialogKey(WPARAM /*key*/) { return false; }
  // Whether the control can take the focus now: shown and enabled.
  static bool CanFocus(const Control* control);

  // After a move to a monitor of another scale, when the controls have
  // their new places: for what a form holds besides its controls.
  virtual void ScaleChanged() {}
  // WM_ERASEBKGND does nothing (the controls cover the form); WM_PAINT fills
  // what no control covers with the window colour; WM_DPICHANGED takes the
  // rectangle the system suggests and lays out, draws and measures every
  // control anew at the new scale; WM_SETFOCUS hands the focus on to the
  // control that had it last (or the first choice); the UI state messages
  // keep the form's state; the dialog key message moves the focus on Tab.
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  // Sizes the window to its client area at the current scale.
  void FitToClient(std::optional<POINT> place);
  // The window's rectangle on the screen for the design client area at the
  // current scale, at `place` or centred on the screen.
  RECT FrameFor(std::optional<POINT> place) const;
  // Whether the client area has the design size at the current scale.
  bool ClientHasItsSize() const;
  void DpiChanged(int dpi, const RECT& suggested);
  bool HandleDialogKeyMessage(WPARAM key);
  void MoveFocus(bool backward);

  COLORREF color_;
  DpiScale scale_;
  SIZE designClient_{};
  DWORD style_ = 0;
  DWORD exStyle_ = 0;
  std::vector<Control*> controls_;
  std::vector<Control*> tabOrder_;
  Control* lastFocus_ = nullptr;
  // The window's UI state (UISF_HIDEFOCUS, UISF_HIDEACCEL), kept here: Wine
  // 8 keeps none for a window. Hidden until the keyboard is used.
  WORD uiState_ = UISF_HIDEFOCUS | UISF_HIDEACCEL;
  mutable BackBuffer paintBuffer_;
};

// The system colour `index` (COLOR_MENU, COLOR_BTNFACE ...) as RGB.
COLORREF SystemColor(int index);

}  // namespace havenlicht
