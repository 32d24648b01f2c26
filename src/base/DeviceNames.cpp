/*
 * Reduces a file name to an upper-case stem and compares that with the fixed device names, then
 * with COM or LPT plus one digit.
 */
#include "base/DeviceNames.h"

#include <string>

#include "base/AsciiCase.h"

namespace havenlicht {

bool IsDeviceFileName(std::string_view fileName) {
  std::string base(fileName.substr(0, fileName.find('.')));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  for (char& c : base) c = FoldAsciiCase(c);
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL" || base == "CONIN$" || base == "CONOUT$")
    return true;
  // A stem shorter than three characters fails both comparisons, so the substr(3) below cannot
  // throw.
  if (base.compare(0, 3, "COM") != 0 && base.compare(0, 3, "LPT") != 0) return false;
  const std::string_view digit = std::string_view(base).substr(3);
  if (digit.size() == 1)
    return (digit[0] >= '0' && digit[0] <= '9') || digit == "\xB9" || digit == "\xB2" || digit == "\xB3";
  return digit == "\xC2\xB9" || digit == "\xC2\xB2" || digit == "\xC2\xB3";
}

}  // namespace havenlicht
