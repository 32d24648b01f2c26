/*
 * Builds a box with scrolling credits above an "OK" button and runs it modally over an owner
 * window. Create has to come before ShowModal, which works on the finished window. While ShowModal
 * runs messages, the button, the keys and the close box all go through CloseWith, whose non-zero
 * result_ ends the loop. The window is hidden rather than destroyed, so the same box can be shown
 * again.
 */
#include "ui/AboutBox.h"

#include "ui/KeyboardNavigation.h"
#include "version.h"
#include "win/MessagePump.h"

namespace havenlicht {

namespace {
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
}  // namespace

// The umlauts are written as single-byte escapes. A literal is split after the escape where the
// next letter is a hex digit, as in "\xFC" "bernehmen": unsplit, the b would be read as part of
// the escape.
std::vector<std::string> AboutBox::CreditLines() {
  return {
      "&b" HAVENLICHT_PRODUCT_NAME " 1.0",
      "",
      "Programm zur Installation von ",
      "Kampagnendateien f\xFCr das Spiel Anno 1602,",
      "Produktversion V. " HAVENLICHT_VERSION_TEXT,
      "",
      "&b&c255,0,0; Das Programm ist kein offizielles ",
      "&b&c255,0,0;Erg\xE4nzungsset zum Spiel <Anno 1602>",
      "&b&c255,0,0;der Firma Sunflowers GmbH",
      "",
      "Wir k\xF6nnen f\xFCr die Richtigkeit der ",
      "gemachten Angaben keine wie auch immer ",
      "geartete Haftung \xFC"
      "bernehmen, ebenso nicht ",
      "f\xFCr die aus der Verwendung dieses ",
      "Programmes oder dessen Extrakte ",
      "eventuellentstehenden Folgesch\xE4"
      "den. Die ",
      "Nutzung der hier vorgestellten oder/und ",
      "beschriebenen Programme erfolgt ",
      "vollst\xE4ndig auf eigene Gefahr des Nutzers. ",
      " ",
      " ",
      "",
      "",
      "Das Spiel Anno 1602 und alle Namen ",
      "daraus sind gesch\xFCtztes Eigentum ",
      "ihres Herstellers. Alle anderen ",
      "Markennamen geh\xF6ren ihren ",
      "jeweiligen Inhabern.",
      "",
      "Havenlicht-Projekt " HAVENLICHT_COPYRIGHT_YEAR,
      "Fehler melden: siehe README des Projekts",
  };
}

AboutBox::AboutBox() : Form(SystemColor(COLOR_BTNFACE)) {}

void AboutBox::Create() {
  RegisterWindowClass(kClassName, 0);
  // WS_VISIBLE is left out, so that the box stays hidden until ShowModal shows it.
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_CLIPCHILDREN;
  DWORD exStyle = WS_EX_DLGMODALFRAME;
  // Placed when first shown.
  CreateForm(exStyle, kClassName, "Info", style, {kClientWidth, kClientHeight}, POINT{0, 0});

  ScrollingCredits1.Create(*this, 8, 8, 281, 361);
  ScrollingCredits1.SetCreditsFont({kTrebuchet, 13}, kBlack);
  ScrollingCredits1.SetBackgroundColor(SystemColor(COLOR_MENU));
  ScrollingCredits1.SetBorder(true, kWhite);
  ScrollingCredits1.SetCredits(CreditLines());
  ScrollingCredits1.SetInterval(50);
  ScrollingCredits1.SetAnimate(true);

  COLORREF captionColor = SystemColor(COLOR_WINDOWTEXT);
  FlatButton1.Create(*this, 8, 384, 281, 33, "OK", {FlatButton::Look::Face, {kTrebuchet, 13, true}, captionColor});
  FlatButton1.SetOnClick([this] { CloseWith(kResultOk); });
  SetTabOrder({&FlatButton1});
}

bool AboutBox::DialogKey(WPARAM key) {
  // Enter counts here only while the form itself has the focus. With the button focused the answer
  // is false and the key is left to the button.
  if (key == VK_ESCAPE || (key == VK_RETURN && GetFocus() == Handle())) {
    CloseWith(kResultOk);
    return true;
  }
  return false;
}

int AboutBox::ShowModal(HWND owner) {
  // Owned by `owner`, the box stays above it and goes with it.
  SetWindowLongPtrW(Handle(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
  if (!shownBefore_) {
    RECT r;
    GetWindowRect(Handle(), &r);
    // Centres the whole window, frame included: one 304 wide on a screen of 1920 starts at x =
    // 808.
    int x = (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2;
    SetWindowPos(Handle(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    shownBefore_ = true;
  }
  // Cleared before the loop starts: a result left from an earlier showing would end the new one at
  // once.
  result_ = 0;
  {
    // The inner scope ends the ModalOwner before the owner is activated below, because a disabled
    // window cannot take the focus.
    win::ModalOwner modal(owner);
    ShowWindow(Handle(), SW_SHOW);
    if (!win::RunModalLoop([this] { return result_ != 0; }, [](const MSG& msg) { return HandleDialogKey(msg); }))
      result_ = kResultCancel;
  }
  // Messages run by the loop may have destroyed either window, so both are checked before use.
  if (Handle()) ShowWindow(Handle(), SW_HIDE);
  if (owner && IsWindow(owner)) {
    SetActiveWindow(owner);
    SetFocus(owner);
  }
  return result_;
}

// Setting result_ is enough to end a running loop, which tests it; the call itself returns to its
// message handler first.
void AboutBox::CloseWith(int result) {
  result_ = result;
  // Outside ShowModal nothing waits for the result: just hide.
  ShowWindow(Handle(), SW_HIDE);
}

LRESULT AboutBox::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Kept from the default handling, which would destroy the window and leave nothing for the next
  // ShowModal.
  if (msg == WM_CLOSE) {
    CloseWith(kResultCancel);
    return 0;
  }
  return Form::HandleMessage(msg, wParam, lParam);
}

}  // namespace havenlicht
