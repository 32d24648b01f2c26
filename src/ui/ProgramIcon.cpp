/*
 * Loads the program's icon from its own resources at two sizes on the first call and returns the
 * same two handles from then on.
 */
#include "ui/ProgramIcon.h"

#include "resource.h"

namespace havenlicht {

WindowIcons ProgramIcons() {
  static const WindowIcons icons = [] {
    const HINSTANCE program = GetModuleHandleW(nullptr);
    WindowIcons loaded;
    // With zero sizes, LR_DEFAULTSIZE takes the system's metrics for a large icon.
    loaded.largeIcon = static_cast<HICON>(
        LoadImageW(program, MAKEINTRESOURCEW(IDI_HAVENLICHT), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
    loaded.smallIcon =
        static_cast<HICON>(LoadImageW(program, MAKEINTRESOURCEW(IDI_HAVENLICHT), IMAGE_ICON,
                                      GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    return loaded;
  }();
  return icons;
}

}  // namespace havenlicht
