// Campaign registration on arbitrary text: it never crashes, puts in exactly
// the five trimmed names at the place the layout gives or nothing at all,
// keeps every other line, and its index agrees with the lines it saved.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Error.h"
#include "texttable/core/CampaignRegistration.h"

namespace {

using havenlicht::kCampaignMarker;
using havenlicht::kFollowingMarker;

void Check(bool condition) {
  if (!condition) std::abort();
}

std::optional<std::size_t> Find(const std::vector<std::string>& lines, std::string_view marker) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find(marker) != std::string::npos) return i;
  }
  return std::nullopt;
}

// Name sets the first byte chooses from; the profile reader gives names
// without line breaks, so none holds one.
const std::array<std::array<std::string, 5>, 4> kNameSets = {{
    {"Hafen", "Riff", "Bucht", "Insel", "Meer"},
    {"  Hafen  ", "", "\t", "\x01K\xFCste\x1F", " "},
    {"[FIGKIND]", "", "x[KAMPAGNE]", "", ""},
    {std::string("a\0b", 3), "\xE6\xE6", "", "", "z"},
}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace havenlicht;
  if (size == 0) return 0;
  const char separator = (data[0] & 4) ? ',' : '.';
  const std::array<std::string, 5>& names = kNameSets[data[0] & 3];
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  Registration result;
  try {
    result = RegisterCampaignInText(text, names, separator);
  } catch (const Error& e) {
    Check(e.Kind() == ErrorKind::NotAnInteger || e.Kind() == ErrorKind::TextTableFull);
    return 0;
  }

  const std::vector<std::string> before = SplitLines(text);
  std::vector<std::string> expected = before;
  const std::optional<std::size_t> following = Find(before, kFollowingMarker);
  const bool insert = following && *following >= 2;
  Check(result.inserted == insert);
  if (insert) {
    std::vector<std::string> block;
    for (const std::string& name : names) block.push_back(TrimControls(name));
    expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(*following - 2), block.begin(), block.end());
  }
  Check(result.text == JoinLines(expected));

  // Five lines more or none; a last empty line has no break after it to
  // carry it, so it is not read back.
  const std::vector<std::string> after = SplitLines(result.text);
  const std::size_t lostEmptyLine = !before.empty() && before.back().empty() ? 1 : 0;
  Check(after.size() + lostEmptyLine == before.size() + (insert ? 5 : 0));

  const std::optional<std::size_t> f = Find(expected, kFollowingMarker);
  const std::optional<std::size_t> k = Find(expected, kCampaignMarker);
  const std::int64_t t = f ? static_cast<std::int64_t>(*f) - 2 : 0;
  const std::int64_t distance = t - (k ? static_cast<std::int64_t>(*k) + 1 : 0);
  Check(distance % 5 == 0);
  Check(result.campaignIndex == distance / 5 - 1);
  return 0;
}
