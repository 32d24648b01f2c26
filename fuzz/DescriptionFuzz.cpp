// The reading of "Kartwerk.ini": any bytes decode without a fault, every
// value keeps its limit, and one text saved as UTF-8 or as UTF-16 in either
// byte order (each with its mark) reads back as the same characters and the
// same description. The check run's review of it ends, gives each finding
// as one line of well-formed UTF-8, and finds the same in every form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/Cp1252.h"
#include "base/Utf8.h"
#include "package/core/DescriptionReview.h"
#include "package/core/DescriptionText.h"
#include "package/core/PackageDescription.h"

namespace {

using havenlicht::PackageDescription;

void Check(bool condition) {
  if (!condition) std::abort();
}

std::string Utf8(std::u32string_view text) {
  std::string bytes = "\xEF\xBB\xBF";
  for (char32_t c : text) {
    if (c < 0x80) {
      bytes += static_cast<char>(c);
    } else if (c < 0x800) {
      bytes += static_cast<char>(0xC0 | (c >> 6));
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      bytes += static_cast<char>(0xE0 | (c >> 12));
      bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      bytes += static_cast<char>(0xF0 | (c >> 18));
      bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return bytes;
}

std::string Utf16(std::u32string_view text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  auto unit = [&](char32_t u) {
    const char high = static_cast<char>(u >> 8);
    const char low = static_cast<char>(u & 0xFF);
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  };
  for (char32_t c : text) {
    if (c < 0x10000) {
      unit(c);
    } else {
      unit(0xD800 + ((c - 0x10000) >> 10));
      unit(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return bytes;
}

bool Same(const PackageDescription& a, const PackageDescription& b) {
  return a.sceneCount == b.sceneCount && a.campaignName == b.campaignName && a.authorName == b.authorName &&
         a.sceneNames == b.sceneNames && a.nameOutsideCodePage == b.nameOutsideCodePage;
}

bool SameFindings(const havenlicht::Findings& a, const havenlicht::Findings& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].severity != b[i].severity || a[i].text != b[i].text) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const PackageDescription read = havenlicht::ParsePackageDescription(bytes);
  Check(read.campaignName.size() <= 1023 && read.authorName.size() <= 1023);
  for (const std::string& name : read.sceneNames) Check(name.size() <= 1023);

  // The characters the bytes stand for, saved again in the three Unicode forms.
  const std::u32string text = havenlicht::DecodeDescriptionText(bytes);
  for (char32_t c : text) Check(c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF));
  const std::string forms[] = {Utf8(text), Utf16(text, false), Utf16(text, true)};
  const PackageDescription first = havenlicht::ParsePackageDescription(forms[0]);
  const havenlicht::Findings review = havenlicht::ReviewDescription(text);
  for (const havenlicht::Finding& finding : review) {
    Check(!finding.text.empty() && finding.text.find_first_of("\r\n") == std::string::npos);
    Check(havenlicht::DecodeUtf8(finding.text).has_value());
  }
  for (const std::string& form : forms) {
    Check(havenlicht::DecodeDescriptionText(form) == text);
    Check(Same(havenlicht::ParsePackageDescription(form), first));
    Check(SameFindings(havenlicht::ReviewDescription(havenlicht::DecodeDescriptionText(form)), review));
  }
  return 0;
}
