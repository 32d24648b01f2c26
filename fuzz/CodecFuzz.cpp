// A pass of the text table codec is its own inverse on the first 34001
// bytes of any input, filled up with bytes 26.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "texttable/core/TextTableCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace havenlicht;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string once = TranscodeTable(input);
  const std::string twice = TranscodeTable(once);
  std::string expected(input.substr(0, kTextTableLength));
  expected.resize(kTextTableLength, static_cast<char>(kTextTableFiller));
  if (once.size() != kTextTableLength || twice != expected) std::abort();
  if (PlainContentLength(once) > kTextTableLength) std::abort();
  return 0;
}
