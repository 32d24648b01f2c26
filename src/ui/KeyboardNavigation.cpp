/*
 * Offers each key press to the top-level window above the key's target through a registered
 * message and reports whether that window used it.
 */
#include "ui/KeyboardNavigation.h"

namespace havenlicht {

UINT DialogKeyMessage() {
  static const UINT message = RegisterWindowMessageW(L"Havenlicht.DialogKey");
  return message;
}

bool HandleDialogKey(const MSG& msg) {
  if ((msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) || !msg.hwnd) return false;
  HWND root = GetAncestor(msg.hwnd, GA_ROOT);
  return root && SendMessageW(root, DialogKeyMessage(), msg.wParam, msg.lParam) != 0;
}

}  // namespace havenlicht
