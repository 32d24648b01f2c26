/*
 * Checks the table codec on strings in memory. One code, 256 minus the byte modulo 256, serves
 * both directions, and a transcoded table has 34001 characters whether its source was empty, short
 * or too long. Content builds the inputs, Transcoded computes the expected bytes separately from
 * the codec, and FirstDifference reduces a comparison of long strings to one position. The last
 * test covers the measuring of content in front of the trailing filler.
 */
#include <gtest/gtest.h>

#include <string>

#include "texttable/core/TextTableCodec.h"

namespace havenlicht {
namespace {

constexpr char kPlainFiller = '\xE6';  // character 230

// Bytes 1..255 cycled: no byte 0 and no byte 26 unless asked for.
std::string Content(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) {
    unsigned char b = static_cast<unsigned char>(1 + i % 255);
    // Index 25 would give 26 and becomes 27, the same as index 26. Decoded content therefore never
    // holds 230, the filler character.
    if (b == 26) b = 27;
    bytes[i] = static_cast<char>(b);
  }
  return bytes;
}

// Where two byte strings first differ (their common length when one is a
// prefix of the other); npos when they are equal. Keeps failures short.
std::size_t FirstDifference(const std::string& a, const std::string& b) {
  if (a == b) return std::string::npos;
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return i;
}

// Only applies the code and keeps the length, so the tests check the filler separately. The modulo
// matters for byte 0 alone: 256 - 0 would not fit a byte and becomes 0 again.
std::string Transcoded(const std::string& bytes) {
  std::string out = bytes;
  for (char& c : out) c = static_cast<char>((256 - static_cast<unsigned char>(c)) % 256);
  return out;
}

TEST(TranscodeByteTest, CodeIsItsOwnInverse) {
  // 0 and 128 map to themselves; 26 and 230 are the filler before and after decoding.
  const struct {
    unsigned char byte, character;
  } pairs[] = {
      {1, 255}, {10, 246}, {13, 243}, {26, 230}, {128, 128}, {0, 0}, {100, 156},
  };
  for (const auto& p : pairs) {
    EXPECT_EQ(TranscodeByte(p.byte), p.character) << int(p.byte);
    EXPECT_EQ(TranscodeByte(p.character), p.byte) << int(p.character);
  }
  for (int b = 0; b < 256; ++b) EXPECT_EQ(TranscodeByte(TranscodeByte(static_cast<unsigned char>(b))), b);
}

TEST(TranscodeTableTest, ShortTableIsFilledUpWith230) {
  const std::string source = Content(30000);
  const std::string plain = TranscodeTable(source);
  ASSERT_EQ(plain.size(), kTextTableLength);
  EXPECT_EQ(FirstDifference(plain.substr(0, 30000), Transcoded(source)), std::string::npos);
  EXPECT_EQ(FirstDifference(plain.substr(30000), std::string(4001, kPlainFiller)), std::string::npos);
}

TEST(TranscodeTableTest, WrittenTableRoundTripsUnchanged) {
  // As an earlier installation leaves it: content, then bytes 26 up to 34001.
  std::string cod = Content(33000) + std::string(1001, '\x1A');
  ASSERT_EQ(cod.size(), kTextTableLength);
  const std::string plain = TranscodeTable(cod);
  EXPECT_EQ(FirstDifference(plain.substr(0, 33000), Transcoded(cod.substr(0, 33000))), std::string::npos);
  EXPECT_EQ(FirstDifference(plain.substr(33000), std::string(1001, kPlainFiller)), std::string::npos);
  // The second pass restores the source exactly because it already had the full length and its
  // tail was byte 26, which goes to 230 and back.
  EXPECT_EQ(FirstDifference(TranscodeTable(plain), cod), std::string::npos);
}

TEST(TranscodeTableTest, EmptySourceGivesOnlyFiller) {
  EXPECT_EQ(FirstDifference(TranscodeTable(""), std::string(kTextTableLength, kPlainFiller)), std::string::npos);
}

TEST(TranscodeTableTest, LineBreaksAndZeroAreOrdinaryCharacters) {
  // The zero is appended as a single character, since a literal converted to a string would end
  // there.
  const std::string plain = std::string("A\r\nB") + '\0' + "C\n";
  const std::string cod = TranscodeTable(plain);
  ASSERT_EQ(cod.size(), kTextTableLength);
  // 'A' is 65 and gives 191 (BF), CR 13 gives 243 (F3), LF 10 gives 246 (F6). The explicit length
  // 7 carries the zero along.
  EXPECT_EQ(cod.substr(0, 7), std::string("\xBF\xF3\xF6\xBE\0\xBD\xF6", 7));
  // Past the end of its source every pass reads 26, which comes out as 230.
  EXPECT_EQ(FirstDifference(cod.substr(7), std::string(kTextTableLength - 7, kPlainFiller)), std::string::npos);
  // Only the first 7 characters can match: the second pass turns the filler 230 into 26, which the
  // short source never had.
  EXPECT_EQ(TranscodeTable(cod).substr(0, 7), plain);
}

TEST(TranscodeTableTest, LongerInputKeepsItsFirst34001Characters) {
  const std::string source = Content(40000);
  const std::string out = TranscodeTable(source);
  ASSERT_EQ(out.size(), kTextTableLength);
  EXPECT_EQ(FirstDifference(out, Transcoded(source.substr(0, kTextTableLength))), std::string::npos);
  // Nothing is appended after the 34001st character.
  EXPECT_EQ(out.back(), static_cast<char>(TranscodeByte(static_cast<unsigned char>(source[34000]))));
}

TEST(TranscodeTableTest, Byte26InsideTheContentDoesNotEndIt) {
  std::string source = Content(100);
  source[40] = '\x1A';
  const std::string plain = TranscodeTable(source);
  EXPECT_EQ(plain.substr(0, 100), Transcoded(source));
  // This character looks just like filler; it counts as content because of its position, and
  // decoding goes on after it.
  EXPECT_EQ(static_cast<unsigned char>(plain[40]), 230);
  EXPECT_EQ(plain[41], Transcoded(source.substr(41, 1))[0]);
  EXPECT_EQ(TranscodeTable(plain).substr(0, 100), source);
}

TEST(PlainContentLengthTest, StopsBeforeTheTrailingFiller) {
  const std::string filler(20, kPlainFiller);
  EXPECT_EQ(PlainContentLength(""), 0u);
  EXPECT_EQ(PlainContentLength(filler), 0u);
  EXPECT_EQ(PlainContentLength("abc"), 3u);
  EXPECT_EQ(PlainContentLength("abc" + filler), 3u);
  // 1 + 20 + 1 = 22: the inner run belongs to the content because "b" follows it.
  EXPECT_EQ(PlainContentLength("a" + filler + "b" + filler), 22u);  // only the run at the end counts
  EXPECT_EQ(PlainContentLength(TranscodeTable(Content(30000))), 30000u);
}

}  // namespace
}  // namespace havenlicht
