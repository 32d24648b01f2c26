#include "game/core/VersionResource.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "base/AsciiCase.h"

namespace havenlicht {

namespace {

constexpr std::size_t kHeaderSize = 6;  // wLength, wValueLength, wType

constexpr std::size_t Aligned(std::size_t offset) { return (offset + 3) & ~std::size_t{3}; }

// One block, as offsets into the resource: [begin, end) is the whole block.
struct Block {
  std::size_t begin = 0, end = 0;
  std::size_t keyBegin = 0, keyLength = 0;  // the key's characters, without its NUL
  std::size_t valueBegin = 0, valueBytes = 0;
  std::uint16_t valueLength = 0;  // as stored: bytes, or characters for a text
  std::size_t childrenBegin = 0;
};

class Tree {
 public:
  explicit Tree(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::uint16_t Word(std::size_t at) const { return static_cast<std::uint16_t>(bytes_[at] | (bytes_[at + 1] << 8)); }

  // The block at `begin`, which must end by `limit`; nothing when it does not
  // or when its key or value run past its own end.
  std::optional<Block> BlockAt(std::size_t begin, std::size_t limit) const {
    if (begin > limit || limit - begin < kHeaderSize) return std::nullopt;
    Block block;
    block.begin = begin;
    const std::size_t length = Word(begin);
    if (length < kHeaderSize + 2 || length > limit - begin) return std::nullopt;
    block.end = begin + length;
    block.valueLength = Word(begin + 2);
    const bool text = Word(begin + 4) != 0;
    block.keyBegin = begin + kHeaderSize;
    std::size_t at = block.keyBegin;
    while (true) {
      if (block.end - at < 2) return std::nullopt;  // no NUL before the block's end
      if (Word(at) == 0) break;
      at += 2;
    }
    block.keyLength = (at - block.keyBegin) / 2;
    block.valueBytes = text ? 2 * std::size_t{block.valueLength} : block.valueLength;
    block.valueBegin = Aligned(at + 2);
    if (block.valueBytes > 0 && (block.valueBegin > block.end || block.valueBytes > block.end - block.valueBegin))
      return std::nullopt;
    block.childrenBegin = Aligned(block.valueBegin + block.valueBytes);
    return block;
  }

  // Every block of the tree, walked without recursion (a tree may nest as
  // deep as its bytes allow): whether each lies within its parent.
  std::optional<Block> CheckedRoot() const {
    const std::optional<Block> root = BlockAt(0, bytes_.size());
    if (!root) return std::nullopt;
    struct Pending {
      std::size_t next, end;
    };
    std::vector<Pending> open = {{root->childrenBegin, root->end}};
    while (!open.empty()) {
      Pending& parent = open.back();
      if (parent.next >= parent.end) {
        open.pop_back();
        continue;
      }
      const std::optional<Block> child = BlockAt(parent.next, parent.end);
      if (!child) return std::nullopt;
      parent.next = Aligned(child->end);
      open.push_back({child->childrenBegin, child->end});
    }
    return root;
  }

  bool KeyIs(const Block& block, std::u16string_view key) const {
    if (block.keyLength != key.size()) return false;
    for (std::size_t i = 0; i < key.size(); ++i)
      if (FoldAsciiCase(static_cast<char16_t>(Word(block.keyBegin + 2 * i))) != FoldAsciiCase(key[i])) return false;
    return true;
  }

  // The first child of a checked block with this key.
  std::optional<Block> Child(const Block& parent, std::u16string_view key) const {
    for (std::size_t at = parent.childrenBegin; at < parent.end;) {
      const std::optional<Block> child = BlockAt(at, parent.end);
      if (!child) return std::nullopt;
      if (KeyIs(*child, key)) return child;
      at = Aligned(child->end);
    }
    return std::nullopt;
  }

  std::optional<Block> Find(const Block& root, std::initializer_list<std::u16string_view> path) const {
    std::optional<Block> block = root;
    for (std::u16string_view key : path) {
      block = Child(*block, key);
      if (!block) return std::nullopt;
    }
    return block;
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

std::u16string HexWord(std::uint16_t value) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::u16string text;
  for (int shift = 12; shift >= 0; shift -= 4) text.push_back(static_cast<char16_t>(kDigits[(value >> shift) & 0xF]));
  return text;
}

}  // namespace

std::optional<std::u16string> ReadProductVersion(std::span<const std::uint8_t> resource) {
  const Tree tree(resource);
  const std::optional<Block> root = tree.CheckedRoot();
  if (!root) return std::nullopt;

  // The length VerQueryValue reports for the table is wValueLength as stored.
  const std::optional<Block> translations = tree.Find(*root, {u"VarFileInfo", u"Translation"});
  if (!translations || translations->valueLength < 4 || translations->valueBytes < 4) return std::nullopt;
  const std::u16string table =
      HexWord(tree.Word(translations->valueBegin)) + HexWord(tree.Word(translations->valueBegin + 2));

  const std::optional<Block> version = tree.Find(*root, {u"StringFileInfo", table, u"ProductVersion"});
  if (!version) return std::nullopt;
  // wValueLength counts characters, read no further than the value's bytes.
  const std::size_t characters = std::min<std::size_t>(version->valueLength, version->valueBytes / 2);
  std::u16string text;
  for (std::size_t i = 0; i < characters; ++i) {
    const char16_t c = static_cast<char16_t>(tree.Word(version->valueBegin + 2 * i));
    if (c == 0) break;
    text.push_back(c);
  }
  return text;
}

}  // namespace havenlicht
