#pragma once

namespace havenlicht {

// A campaign has at most this many scenes: the rows of the main window, the
// names in the game's text table, the scene files.
inline constexpr int kMaxScenes = 5;

}  // namespace havenlicht
