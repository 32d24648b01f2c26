#include "package/core/PackageDescription.h"

#include <string>

#include "base/IntegerText.h"

namespace havenlicht {

std::optional<std::int32_t> ParseProfileInteger(std::string_view text) {
  // The "0x" prefix is rewritten before anything else, so " 0x1A" stays invalid.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    std::string hex = "$";
    hex += text.substr(2);
    return ParseInteger(hex);
  }
  return ParseInteger(text);
}

int SceneRows(std::int32_t sceneCount) {
  if (sceneCount < 1) return 0;
  if (sceneCount > kMaxScenes) return kMaxScenes;
  return sceneCount;
}

}  // namespace havenlicht
