// Any bytes as a program's version resource: the reader never reads past
// them (the sanitizers watch the buffer's end), reads nothing after the
// root's length, refuses a resource cut short of it, and any version it
// reads stands in the bytes as they are.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/core/VersionResource.h"

namespace {

using havenlicht::ReadProductVersion;

bool StandsIn(std::span<const std::uint8_t> bytes, const std::u16string& text) {
  std::vector<std::uint8_t> encoded;
  for (char16_t c : text) {
    encoded.push_back(static_cast<std::uint8_t>(c & 0xFF));
    encoded.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  return std::search(bytes.begin(), bytes.end(), encoded.begin(), encoded.end()) != bytes.end();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const std::optional<std::u16string> version = ReadProductVersion(bytes);
  if (!version) return 0;
  if (!StandsIn(bytes, *version)) std::abort();

  // Read, so the root's length fits the bytes.
  const std::size_t rootLength = static_cast<std::size_t>(data[0] | (data[1] << 8));
  if (rootLength > size) std::abort();
  // Copied, so that a read past the shorter buffer is seen.
  const std::vector<std::uint8_t> root(data, data + rootLength);
  if (ReadProductVersion(root) != version) std::abort();
  const std::vector<std::uint8_t> cut(data, data + rootLength - 1);
  if (ReadProductVersion(cut)) std::abort();
  return 0;
}
