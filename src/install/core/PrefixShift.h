#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace havenlicht {

// A file read and written at given offsets. Each call does all it is asked
// or throws; a write that throws may have written part of its bytes.
class PieceFile {
 public:
  virtual ~PieceFile() = default;
  virtual void ReadAt(std::uint64_t offset, std::span<char> into) = 0;
  virtual void WriteAt(std::uint64_t offset, std::span<const char> bytes) = 0;
  virtual void Truncate(std::uint64_t size) = 0;
};

// Puts a prefix in front of a file's bytes within the file itself: the
// bytes move up by the prefix's length one piece at a time, from the end
// towards the start, through a buffer of any size, and the prefix is
// written last. Remembers how far it came, so that Undo can give the file
// back its own bytes from any point at which Apply stopped.
class PrefixShift {
 public:
  // `size`: the file's length before the shift. The buffer must outlive the
  // shift and hold at least one byte.
  PrefixShift(PieceFile& file, std::uint64_t size, std::size_t prefixSize, std::span<char> buffer);

  // Moves the bytes and writes `prefix` (prefixSize bytes) at the start.
  // Throws what the file throws; Undo can follow.
  void Apply(std::string_view prefix);

  // Gives the file back its `size` former bytes, whether Apply finished,
  // stopped part way or never ran. Throws what the file throws.
  void Undo();

 private:
  PieceFile& file_;
  std::uint64_t size_;
  std::size_t prefixSize_;
  std::span<char> buffer_;
  // Every byte at or after this offset of the former file has been moved.
  std::uint64_t movedFrom_;
  // The piece whose write was under way: its former bytes are in the buffer.
  std::uint64_t pendingOffset_ = 0;
  std::size_t pendingLength_ = 0;
};

}  // namespace havenlicht
