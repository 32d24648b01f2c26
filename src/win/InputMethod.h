#pragma once

namespace havenlicht::win {

// Switches the input method (the IME that turns keystrokes into Japanese,
// Chinese or Korean text) off for the calling thread. The program takes no
// typed text anywhere, so its windows need none; without this, the thread's
// first top-level window makes the system's default IME window and the
// first activation loads an input context, which under Wine adds up to
// 15 ms to a start. Must run before the thread makes its first top-level window;
// later it does nothing. Returns whether the system took it.
// https://learn.microsoft.com/windows/win32/api/imm/nf-imm-immdisableime
bool TurnOffInputMethod();

}  // namespace havenlicht::win
