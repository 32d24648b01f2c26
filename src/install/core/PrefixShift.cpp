#include "install/core/PrefixShift.h"

#include <algorithm>
#include <stdexcept>

namespace havenlicht {

PrefixShift::PrefixShift(PieceFile& file, std::uint64_t size, std::size_t prefixSize, std::span<char> buffer)
    : file_(file), size_(size), prefixSize_(prefixSize), buffer_(buffer), movedFrom_(size) {
  if (buffer_.empty()) throw std::invalid_argument("PrefixShift needs a buffer");
}

void PrefixShift::Apply(std::string_view prefix) {
  if (prefix.size() != prefixSize_) throw std::invalid_argument("PrefixShift: prefix of the wrong length");
  // From the end backwards: a piece's new place overlaps only its own former
  // bytes and those of pieces already moved.
  while (movedFrom_ > 0) {
    const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(buffer_.size(), movedFrom_));
    const std::uint64_t offset = movedFrom_ - length;
    file_.ReadAt(offset, buffer_.first(length));
    pendingOffset_ = offset;
    pendingLength_ = length;
    file_.WriteAt(offset + prefixSize_, buffer_.first(length));
    pendingLength_ = 0;
    movedFrom_ = offset;
  }
  file_.WriteAt(0, std::span<const char>(prefix.data(), prefix.size()));
}

void PrefixShift::Undo() {
  // The piece that was being written goes back to where it came from; its
  // former bytes are still in the buffer.
  if (pendingLength_ > 0) {
    file_.WriteAt(pendingOffset_, buffer_.first(pendingLength_));
    movedFrom_ = pendingOffset_ + pendingLength_;
    pendingLength_ = 0;
  }
  // The moved bytes come down again, from the start onwards: a piece's
  // former place overlaps only its own new bytes and pieces already back.
  for (std::uint64_t offset = movedFrom_; offset < size_;) {
    const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(buffer_.size(), size_ - offset));
    file_.ReadAt(offset + prefixSize_, buffer_.first(length));
    // A write that stops part way may have overwritten the piece's own new
    // bytes; kept as pending, the buffer puts it right on the next Undo.
    pendingOffset_ = offset;
    pendingLength_ = length;
    file_.WriteAt(offset, buffer_.first(length));
    pendingLength_ = 0;
    offset += length;
    movedFrom_ = offset;
  }
  file_.Truncate(size_);
  movedFrom_ = size_;
}

}  // namespace havenlicht
