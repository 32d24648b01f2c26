#include "win/InputMethod.h"

#include <windows.h>
// imm.h needs windows.h first.
#include <imm.h>

namespace havenlicht::win {

bool TurnOffInputMethod() { return ImmDisableIME(GetCurrentThreadId()) != FALSE; }

}  // namespace havenlicht::win
