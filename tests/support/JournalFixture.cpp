/*
 * Supplies expected values for journal tests: a file's identity and size, a journal's bytes built
 * by hand, and the encoded text table after a campaign was registered.
 */
#include "support/JournalFixture.h"

#include <windows.h>

#include "fs/Handle.h"
#include "support/GameFixture.h"
#include "support/PathText.h"
#include "texttable/core/CampaignRegistration.h"

namespace havenlicht::test {

FileMark MarkOf(const std::string& path) {
  // Asks for attributes only and shares everything, so files in use elsewhere can usually be
  // marked too. A file that cannot be opened gives an empty mark.
  const fs::FileHandle file(CreateFileW(WidePath(path).c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  if (!file.Valid() || !GetFileInformationByHandle(file.Get(), &info)) return {};
  return {info.dwVolumeSerialNumber, (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
          (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow};
}

std::string FirstVersionJournal(const Journal& journal) {
  // Lowest byte first: 1 becomes 01 00 00 00.
  auto u32 = [](std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
  };
  // The length goes before the bytes, so a text needs no terminator.
  auto text = [&](std::string& out, const std::string& value) {
    u32(out, static_cast<std::uint32_t>(value.size()));
    out += value;
  };
  std::string body;
  body.push_back(static_cast<char>(journal.stage));
  text(body, journal.packageFolder);
  u32(body, static_cast<std::uint32_t>(journal.entries.size()));
  for (const JournalEntry& entry : journal.entries) {
    body.push_back(static_cast<char>(entry.role));
    text(body, entry.path);
    text(body, entry.backup);
  }
  // Twenty bytes precede the body: the 8-byte signature, the number 1, the body's size and its
  // checksum. The body is built first because the last two depend on it.
  std::string out = "HVNLJRNL";
  u32(out, 1);
  u32(out, static_cast<std::uint32_t>(body.size()));
  u32(out, Crc32(body));
  return out + body;
}

std::string TableListing(const std::array<std::string, kMaxScenes>& sceneNames) {
  return EncodeTextTable(RegisterCampaignInText(SampleTextTable(), sceneNames, ',').text);
}

}  // namespace havenlicht::test
