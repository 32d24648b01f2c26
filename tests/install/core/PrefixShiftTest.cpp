#include "install/core/PrefixShift.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace havenlicht {
namespace {

constexpr char kPrefix[] = "HEADER-of-24-bytes-here!";
constexpr std::size_t kPrefixSize = 24;

std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 37 + 11) % 253);
  return bytes;
}

// A file in memory that can be told to fail at its n-th call, after writing
// only part of what it was given (the way a full disk stops a write).
class MemoryFile : public PieceFile {
 public:
  explicit MemoryFile(std::string bytes) : bytes_(std::move(bytes)) {}

  void ReadAt(std::uint64_t offset, std::span<char> into) override {
    Call();
    if (offset + into.size() > bytes_.size()) throw std::runtime_error("read past the end");
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), into.size(), into.begin());
  }
  void WriteAt(std::uint64_t offset, std::span<const char> bytes) override {
    const bool fail = calls_ == failAt_;
    const std::size_t count = fail ? bytes.size() / 2 : bytes.size();
    // Like a file, a write past the end fills the gap with zeros.
    if (offset + count > bytes_.size()) bytes_.resize(offset + count);
    std::copy_n(bytes.begin(), count, bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
    Call();
  }
  void Truncate(std::uint64_t size) override {
    Call();
    bytes_.resize(size);
  }

  // The call (counted from 0) that fails; -1: none.
  void FailAt(long call) {
    failAt_ = call;
    calls_ = 0;
  }
  long Calls() const { return calls_; }
  const std::string& Bytes() const { return bytes_; }

 private:
  void Call() {
    if (calls_++ == failAt_) throw std::runtime_error("injected failure");
  }
  std::string bytes_;
  long calls_ = 0;
  long failAt_ = -1;
};

struct ShiftCase {
  std::size_t size;
  std::size_t buffer;
};

// Sizes around the buffer and the prefix: empty, shorter than the prefix,
// exact multiples, one over, and a scene-sized file.
const ShiftCase kCases[] = {{0, 64},  {1, 64},   {23, 64},  {24, 64},  {25, 7},     {64, 64},
                            {65, 64}, {128, 64}, {200, 1},  {1000, 24}, {1000, 23}, {70000, 4096}};

class PrefixShiftTest : public testing::TestWithParam<ShiftCase> {};

TEST_P(PrefixShiftTest, PutsThePrefixInFrontAndUndoesIt) {
  const auto [size, bufferSize] = GetParam();
  const std::string original = Pattern(size);
  MemoryFile file(original);
  std::vector<char> buffer(bufferSize);
  PrefixShift shift(file, size, kPrefixSize, buffer);
  shift.Apply(kPrefix);
  EXPECT_EQ(file.Bytes(), std::string(kPrefix) + original);
  shift.Undo();
  EXPECT_EQ(file.Bytes(), original);
}

// Whichever call fails, Undo gives the file back its own bytes.
TEST_P(PrefixShiftTest, UndoRestoresTheFileFromAnyFailedStep) {
  const auto [size, bufferSize] = GetParam();
  const std::string original = Pattern(size);
  long steps = 0;
  {
    MemoryFile file(original);
    std::vector<char> buffer(bufferSize);
    PrefixShift(file, size, kPrefixSize, buffer).Apply(kPrefix);
    steps = file.Calls();
  }
  for (long failAt = 0; failAt < steps; ++failAt) {
    MemoryFile file(original);
    std::vector<char> buffer(bufferSize);
    PrefixShift shift(file, size, kPrefixSize, buffer);
    file.FailAt(failAt);
    EXPECT_THROW(shift.Apply(kPrefix), std::runtime_error) << "step " << failAt;
    file.FailAt(-1);
    shift.Undo();
    ASSERT_EQ(file.Bytes(), original) << "size " << size << ", buffer " << bufferSize << ", failed step " << failAt;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PrefixShiftTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ShiftCase>& info) {
                           return "size" + std::to_string(info.param.size) + "_buffer" +
                                  std::to_string(info.param.buffer);
                         });

// An undo that itself fails can be tried again.
TEST(PrefixShiftUndoTest, AnInterruptedUndoCanBeRepeated) {
  const std::string original = Pattern(1000);
  MemoryFile file(original);
  std::vector<char> buffer(100);
  PrefixShift shift(file, original.size(), kPrefixSize, buffer);
  shift.Apply(kPrefix);
  file.FailAt(5);
  EXPECT_THROW(shift.Undo(), std::runtime_error);
  file.FailAt(-1);
  shift.Undo();
  EXPECT_EQ(file.Bytes(), original);
}

TEST(PrefixShiftUndoTest, APrefixOfTheWrongLengthIsRefusedBeforeAnythingIsWritten) {
  MemoryFile file(Pattern(100));
  std::vector<char> buffer(16);
  PrefixShift shift(file, 100, kPrefixSize, buffer);
  EXPECT_THROW(shift.Apply("short"), std::invalid_argument);
  EXPECT_EQ(file.Calls(), 0);
}

}  // namespace
}  // namespace havenlicht
