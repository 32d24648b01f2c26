// The version resource read from its bytes: a well-formed tree built byte by
// byte, then each way a crafted one may lie about its lengths.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/core/VersionResource.h"

namespace havenlicht {
namespace {

using Bytes = std::vector<std::uint8_t>;

void PutWord(Bytes& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

std::uint16_t WordAt(const Bytes& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// A block of the tree: key, value and children; written as the resource
// compilers write it, every part on a four-byte boundary, the lengths
// counting the block's own bytes without the padding after its last child.
struct Node {
  std::u16string key;
  Bytes value;
  std::uint16_t valueLength = 0;  // bytes, or characters for a text
  std::uint16_t type = 1;         // 1: text, 0: binary
  std::vector<Node> children;
};

Node TextNode(const std::u16string& key, const std::u16string& text) {
  Node node{key, {}, static_cast<std::uint16_t>(text.size() + 1), 1, {}};
  for (char16_t c : text + u'\0') {
    node.value.push_back(static_cast<std::uint8_t>(c & 0xFF));
    node.value.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  return node;
}

Node BinaryNode(const std::u16string& key, const Bytes& value) {
  return {key, value, static_cast<std::uint16_t>(value.size()), 0, {}};
}

// The bytes of a tree, and where each block begins (by its key, the first
// block of that key).
struct Written {
  Bytes bytes;
  std::map<std::u16string, std::size_t> at;
};

void Write(const Node& node, Written& out) {
  while (out.bytes.size() % 4) out.bytes.push_back(0);
  const std::size_t begin = out.bytes.size();
  out.at.emplace(node.key, begin);
  out.bytes.resize(begin + 6, 0);
  for (char16_t c : node.key + u'\0') {
    out.bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
    out.bytes.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  if (!node.value.empty()) {
    while (out.bytes.size() % 4) out.bytes.push_back(0);
    out.bytes.insert(out.bytes.end(), node.value.begin(), node.value.end());
  }
  for (const Node& child : node.children) Write(child, out);
  PutWord(out.bytes, begin, static_cast<std::uint16_t>(out.bytes.size() - begin));
  PutWord(out.bytes, begin + 2, node.valueLength);
  PutWord(out.bytes, begin + 4, node.type);
}

Bytes FixedFileInfo() {
  Bytes fixed(52, 0);
  const std::uint32_t words[] = {0xFEEF04BD, 0x00010000, 0x00010000, 0x00000005};
  for (std::size_t i = 0; i < 4; ++i)
    for (int b = 0; b < 4; ++b) fixed[4 * i + b] = static_cast<std::uint8_t>(words[i] >> (8 * b));
  return fixed;
}

// The game's resource: German in code page 1252, a second, English table
// that the translation does not choose, and the translation table last.
Node GameTree(std::vector<Node> extraRootChildren = {}) {
  Node root = BinaryNode(u"VS_VERSION_INFO", FixedFileInfo());
  Node strings{u"StringFileInfo", {}, 0, 1, {}};
  strings.children.push_back(
      {u"040704e4", {}, 0, 1, {TextNode(u"CompanyName", u"Max Design"), TextNode(u"ProductVersion", u"1, 0, 0, 5")}});
  strings.children.push_back({u"040904b0", {}, 0, 1, {TextNode(u"ProductVersion", u"2, 0, 0, 0")}});
  root.children.push_back(strings);
  for (Node& extra : extraRootChildren) root.children.push_back(std::move(extra));
  root.children.push_back({u"VarFileInfo", {}, 0, 1, {BinaryNode(u"Translation", {0x07, 0x04, 0xE4, 0x04})}});
  return root;
}

Written WriteTree(const Node& root) {
  Written out;
  Write(root, out);
  return out;
}

std::optional<std::u16string> Read(const Bytes& bytes) { return ReadProductVersion(bytes); }

// A block "Tiefe" holding a chain of `depth` blocks "T", each the only
// child of the one before: each is 10 bytes of its own, its child 12 bytes on.
Node Chain(int depth) {
  Bytes chain(12 * static_cast<std::size_t>(depth - 1) + 10, 0);
  for (int i = 0; i < depth; ++i) {
    PutWord(chain, 12 * i, static_cast<std::uint16_t>(12 * (depth - i - 1) + 10));
    PutWord(chain, 12 * i + 4, 1);
    PutWord(chain, 12 * i + 6, u'T');
  }
  // Too deep to build as nodes: written as the value's bytes, while the
  // value's length of 0 makes them its children.
  return {u"Tiefe", std::move(chain), 0, 1, {}};
}

struct Case {
  const char* what;
  std::function<Bytes()> resource;
  std::optional<std::u16string> expected;
};

Bytes Game() { return WriteTree(GameTree()).bytes; }

// The game's resource with one change made to its bytes.
Bytes GameChanged(const std::function<void(Written&)>& change) {
  Written written = WriteTree(GameTree());
  change(written);
  return written.bytes;
}

TEST(VersionResourceTest, EachResourceReadsAsItsBoundsAllow) {
  const std::u16string genuine = u"1, 0, 0, 5";
  const std::vector<Case> cases = {
      {"well-formed", Game, genuine},
      {"bytes after the root (the resource padded)",
       [] {
         Bytes bytes = Game();
         bytes.resize(bytes.size() + 8, 0xCC);
         return bytes;
       },
       genuine},
      {"root length past the end",
       [] { return GameChanged([](Written& w) { PutWord(w.bytes, 0, WordAt(w.bytes, 0) + 4); }); }, std::nullopt},
      {"resource one byte short of its root length",
       [] {
         Bytes bytes = Game();
         bytes.pop_back();
         return bytes;
       },
       std::nullopt},
      {"root length the largest possible", [] { return GameChanged([](Written& w) { PutWord(w.bytes, 0, 0xFFFF); }); },
       std::nullopt},
      {"the chosen string table past its parent",
       [] {
         return GameChanged([](Written& w) {
           const std::size_t table = w.at[u"040704e4"];
           PutWord(w.bytes, table, static_cast<std::uint16_t>(WordAt(w.bytes, w.at[u"StringFileInfo"]) + 8));
         });
       },
       std::nullopt},
      {"a string table that is not chosen past its parent",
       [] {
         return GameChanged([](Written& w) {
           const std::size_t parentEnd = w.at[u"StringFileInfo"] + WordAt(w.bytes, w.at[u"StringFileInfo"]);
           const std::size_t table = w.at[u"040904b0"];
           PutWord(w.bytes, table, static_cast<std::uint16_t>(parentEnd - table + 4));
         });
       },
       std::nullopt},
      {"the translation past the end of its parent, within the root",
       [] {
         return GameChanged(
             [](Written& w) { PutWord(w.bytes, w.at[u"Translation"], WordAt(w.bytes, w.at[u"Translation"]) + 4); });
       },
       std::nullopt},
      {"a child of length zero",
       [] { return GameChanged([](Written& w) { PutWord(w.bytes, w.at[u"CompanyName"], 0); }); }, std::nullopt},
      {"a child shorter than its header and key",
       [] { return GameChanged([](Written& w) { PutWord(w.bytes, w.at[u"CompanyName"], 7); }); }, std::nullopt},
      {"a root shorter than its header", [] { return GameChanged([](Written& w) { PutWord(w.bytes, 0, 4); }); },
       std::nullopt},
      {"an odd length: a binary value of three bytes",
       [] {
         return WriteTree(GameTree({{u"Extra", {}, 0, 1, {BinaryNode(u"Odd", {1, 2, 3}), BinaryNode(u"After", {4})}}}))
             .bytes;
       },
       genuine},
      {"a key without its NUL before the block's end",
       [] {
         return GameChanged([](Written& w) {
           // "CompanyName" cut after four characters: the block ends inside its key.
           PutWord(w.bytes, w.at[u"CompanyName"], 6 + 8);
         });
       },
       std::nullopt},
      {"a key running to the resource's very end",
       [] {
         Bytes bytes(6 + 8, 0);
         PutWord(bytes, 0, static_cast<std::uint16_t>(bytes.size()));
         for (std::size_t i = 6; i < bytes.size(); i += 2) PutWord(bytes, i, u'V');
         return bytes;
       },
       std::nullopt},
      {"the version's value length past its block",
       [] { return GameChanged([](Written& w) { PutWord(w.bytes, w.at[u"ProductVersion"] + 2, 200); }); },
       std::nullopt},
      {"the version's length counted in bytes (twice its characters)",
       [] { return GameChanged([](Written& w) { PutWord(w.bytes, w.at[u"ProductVersion"] + 2, 22); }); }, std::nullopt},
      {"the fixed file info past the root", [] { return GameChanged([](Written& w) { PutWord(w.bytes, 2, 0xFFF0); }); },
       std::nullopt},
      {"the translation's value past its block",
       [] { return GameChanged([](Written& w) { PutWord(w.bytes, w.at[u"Translation"] + 2, 8); }); }, std::nullopt},
      {"deep nesting, well-formed", [] { return WriteTree(GameTree({Chain(4000)})).bytes; }, genuine},
      {"deep nesting, the innermost block past its parent",
       [] {
         Written written = WriteTree(GameTree({Chain(4000)}));
         // "Tiefe" is 20 bytes of its own; the innermost "T" is 10 long and ends with its parent.
         const std::size_t innermost = written.at[u"Tiefe"] + 20 + 12 * (4000 - 1);
         PutWord(written.bytes, innermost, 12);
         return written.bytes;
       },
       std::nullopt},
      {"no translation table",
       [] {
         Node root = GameTree();
         root.children.pop_back();
         return WriteTree(root).bytes;
       },
       std::nullopt},
      {"an empty translation table",
       [] {
         Node root = GameTree();
         root.children.back().children[0] = BinaryNode(u"Translation", {});
         return WriteTree(root).bytes;
       },
       std::nullopt},
      {"the first translation without a string table",
       [] {
         Node root = GameTree();
         root.children.back().children[0] =
             BinaryNode(u"Translation", {0x13, 0x04, 0xE4, 0x04, 0x07, 0x04, 0xE4, 0x04});
         return WriteTree(root).bytes;
       },
       std::nullopt},
      {"the English table chosen first",
       [] {
         Node root = GameTree();
         root.children.back().children[0] = BinaryNode(u"Translation", {0x09, 0x04, 0xB0, 0x04});
         return WriteTree(root).bytes;
       },
       u"2, 0, 0, 0"},
      {"keys in other letter cases",
       [] {
         Node root = GameTree();
         root.children[0].key = u"STRINGFILEINFO";
         root.children[0].children[0].key = u"040704E4";
         root.children[0].children[0].children[1].key = u"productversion";
         return WriteTree(root).bytes;
       },
       genuine},
      {"a version with a NUL inside",
       [] {
         Node root = GameTree();
         root.children[0].children[0].children[1] =
             TextNode(u"ProductVersion", std::u16string(u"1, 0, 0, 5\0Rest", 15));
         return WriteTree(root).bytes;
       },
       genuine},
      {"an empty version",
       [] {
         Node root = GameTree();
         root.children[0].children[0].children[1] = TextNode(u"ProductVersion", u"");
         return WriteTree(root).bytes;
       },
       u""},
      {"no bytes", [] { return Bytes{}; }, std::nullopt},
      {"a header alone", [] { return Bytes{6, 0, 0, 0, 0, 0}; }, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.resource()), c.expected) << c.what;
}

// Whatever the resource's bytes say, nothing past them is read: each prefix
// of the well-formed resource is refused, in a buffer of exactly its size
// (the sanitizers watch its end).
TEST(VersionResourceTest, EveryShortenedResourceIsRefused) {
  const Bytes whole = Game();
  for (std::size_t size = 0; size < whole.size(); ++size) {
    const Bytes prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_EQ(Read(prefix), std::nullopt) << size << " of " << whole.size() << " bytes";
  }
  EXPECT_EQ(Read(whole), u"1, 0, 0, 5");
}

}  // namespace
}  // namespace havenlicht
