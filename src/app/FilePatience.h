#pragma once
#include "fs/Session.h"

namespace havenlicht {

// The program's patience with a file another program holds for a moment:
// 50 ms doubling to 500 ms, 3 seconds in all per operation, the windows
// kept painted meanwhile (win::WaitKeepingWindowsPainted), and each pause
// written to the log.
fs::Patience PatientFileAccess();

}  // namespace havenlicht
