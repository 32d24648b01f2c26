#pragma once
#include <string>
#include <vector>

namespace havenlicht::test {

// Full paths of every file on every drive (A: to Z:) whose name is one of
// `names`, letter case ignored. Meant for the test prefix, whose drives are
// small (no Z: mapping the whole Linux root).
std::vector<std::string> FindOnDrives(const std::vector<std::string>& names);

}  // namespace havenlicht::test
