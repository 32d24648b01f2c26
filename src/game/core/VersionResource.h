#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace havenlicht {

// The product version of a program file's version resource (a VS_VERSIONINFO
// tree), read from the resource's bytes alone and never past them.
//
// Every block is a header of three little-endian 16-bit words (wLength,
// wValueLength, wType), a NUL-terminated UTF-16 key, its value and its child
// blocks, each of these starting on a four-byte boundary of the resource.
// A value's size is wValueLength bytes, or characters where wType is not 0.
// The whole tree is checked first: a root longer than the resource, a block
// running past its parent, a length that cannot hold a block's header and
// key, a key without its NUL, or a value running past its block make a
// resource that cannot be read.
//
// Read as VerQueryValueW reads it: keys matched without regard to the case of
// A to Z, the first match counting; the first pair of language and code page
// in "\VarFileInfo\Translation" names the string table ("%4.4x%4.4x",
// language first) below "\StringFileInfo", whose "ProductVersion" is the
// answer, up to its first NUL character.
//
// Nothing when the resource cannot be read, has no translation table (or an
// empty one), or no "ProductVersion" for the first translation.
std::optional<std::u16string> ReadProductVersion(std::span<const std::uint8_t> resource);

}  // namespace havenlicht
