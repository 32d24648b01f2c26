#pragma once
#include <string>

namespace havenlicht {

// Decodes or encodes the game's text table between two files: exactly 34001
// characters are written. The source is opened for reading (others may read,
// not write); the target is written whole through a temporary file in its
// folder that is flushed and then moved over the target, so a failure leaves
// the old target in place. Throws InOutError with the system's error code.
void TranscodeTextTable(const std::string& sourcePath, const std::string& targetPath);

}  // namespace havenlicht
