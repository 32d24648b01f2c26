/*
 * Transcodes the text table at its fixed length and measures the content of a decoded one.
 */
#include "texttable/core/TextTableCodec.h"

namespace havenlicht {

namespace {
constexpr char kPlainFiller = static_cast<char>(TranscodeByte(kTextTableFiller));  // 230
}

std::string TranscodeTable(std::string_view source) {
  // Filled in advance, so a short source needs no second loop for the rest.
  std::string result(kTextTableLength, kPlainFiller);
  const std::size_t n = source.size() < kTextTableLength ? source.size() : kTextTableLength;
  for (std::size_t i = 0; i < n; ++i) {
    result[i] = static_cast<char>(TranscodeByte(static_cast<unsigned char>(source[i])));
  }
  return result;
}

std::size_t PlainContentLength(std::string_view plain) {
  // Content that itself ends in character 230 cannot be told from filler and is not counted.
  std::size_t last = plain.find_last_not_of(kPlainFiller);
  return last == std::string_view::npos ? 0 : last + 1;
}

}  // namespace havenlicht
