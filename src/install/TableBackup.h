#pragma once

#include "game/GameFileView.h"

namespace havenlicht {

// The start's copy of the table the game reads, "textcod.bak", kept where an
// installation writes: in a protected folder that is the user's
// VirtualStore, made where missing, as the copy of a virtualized program
// would land there. Written whole into a new file that is renamed over the
// old backup, so a link planted under that name is only ever replaced. A
// backup that holds the table's bytes already is left as it is (most starts
// find the table as the last one left it), which spares a flushed copy. A
// table larger than kLargestTableFile, or one with more than one link,
// is not copied. Failures are silent, as a failed backup always was.
void BackUpTextTable(const GameFileView& files, VirtualizationProbe& probe) noexcept;

}  // namespace havenlicht
