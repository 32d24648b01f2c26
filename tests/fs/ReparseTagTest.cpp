// Which reparse points count as links: only those that lead elsewhere (name
// surrogates). A cloud file, a deduplicated file and the like are files of
// their own folder and are read and written as any other.
#include <gtest/gtest.h>
#include <windows.h>

#include "fs/Native.h"

namespace havenlicht::fs {
namespace {

struct TagCase {
  const char* name;
  DWORD tag;
  bool link;
};

void PrintTo(const TagCase& c, std::ostream* out) { *out << c.name; }

// The tags' values as Microsoft lists them:
// https://learn.microsoft.com/openspecs/windows_protocols/ms-fscc/c8e77b37-3909-4fe6-a4ea-2b9d423b1ee4
const TagCase kTags[] = {
    {"SymbolicLink", 0xA000000C, true},                // IO_REPARSE_TAG_SYMLINK
    {"MountPointOrJunction", 0xA0000003, true},        // IO_REPARSE_TAG_MOUNT_POINT
    {"LinuxSymbolicLink", 0xA000001D, true},           // IO_REPARSE_TAG_LX_SYMLINK, a name surrogate
    {"ProjectedTombstone", 0xA0000022, true},          // IO_REPARSE_TAG_PROJFS_TOMBSTONE, a name surrogate
    {"CloudFiles", 0x9000001A, false},                 // IO_REPARSE_TAG_CLOUD (OneDrive's Files On-Demand)
    {"CloudFilesVariant", 0x9000301A, false},          // IO_REPARSE_TAG_CLOUD_3
    {"CloudFilesLastVariant", 0x9000F01A, false},      // IO_REPARSE_TAG_CLOUD_F
    {"Deduplication", 0x80000013, false},              // IO_REPARSE_TAG_DEDUP
    {"WindowsContainerIsolation", 0x80000018, false},  // IO_REPARSE_TAG_WCI
    {"AppExecutionAlias", 0x8000001B, false},          // IO_REPARSE_TAG_APPEXECLINK: no name surrogate
    {"None", 0, false},
};

class ReparseTagTest : public testing::TestWithParam<TagCase> {};

TEST_P(ReparseTagTest, OnlyANameSurrogateIsALink) { EXPECT_EQ(native::IsLinkTag(GetParam().tag), GetParam().link); }

INSTANTIATE_TEST_SUITE_P(Tags, ReparseTagTest, testing::ValuesIn(kTags),
                         [](const testing::TestParamInfo<TagCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace havenlicht::fs
