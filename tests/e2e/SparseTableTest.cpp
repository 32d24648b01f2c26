// A "text.cod" of 2 GiB, sparse, whose first bytes are the game's table: the
// start makes no backup of it, the installation refuses it before anything
// changes, and the program never holds it in memory.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which they build on.
#include <psapi.h>
#include <winioctl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/GameFiles.h"
#include "e2e/E2eCommon.h"
#include "e2e/InstallModel.h"
#include "fs/Handle.h"
#include "support/GameFixture.h"
#include "support/PathText.h"

namespace havenlicht::test {
namespace {

constexpr std::uint64_t kSparseSize = std::uint64_t{2} << 30;
constexpr std::uint64_t kMemoryBound = std::uint64_t{256} << 20;

std::string Unslashed(const std::string& folder) { return folder.substr(0, folder.size() - 1); }

// The file grown to `size` without writing its new bytes: a hole.
void GrowSparse(const std::string& path, std::uint64_t size) {
  fs::FileHandle file(CreateFileW(WidePath(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(file.Valid());
  DWORD ignored = 0;
  // Where the file system has no sparse files, growing leaves a hole anyway (Wine).
  DeviceIoControl(file.Get(), FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &ignored, nullptr);
  LARGE_INTEGER end{};
  end.QuadPart = static_cast<LONGLONG>(size);
  ASSERT_TRUE(SetFilePointerEx(file.Get(), end, nullptr, FILE_BEGIN));
  ASSERT_TRUE(SetEndOfFile(file.Get()));
}

std::uint64_t FileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(WidePath(path).c_str(), GetFileExInfoStandard, &data)) return 0;
  return (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

std::string ReadFirstBytes(const std::string& path, std::size_t count) {
  fs::FileHandle file(CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
  std::string bytes(count, '\0');
  DWORD read = 0;
  if (!file.Valid() || !ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(count), &read, nullptr)) return {};
  bytes.resize(read);
  return bytes;
}

// The names in a folder, sorted as the system lists them.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found;
  fs::FindHandle find(FindFirstFileW(WidePath(folder + "*").c_str(), &found));
  if (!find.Valid()) return names;
  do {
    const std::string name = NarrowPath(found.cFileName);
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileW(find.Get(), &found));
  return names;
}

// The most the program has held so far, read from outside while it runs.
PROCESS_MEMORY_COUNTERS PeakMemory(DWORD processId) {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  fs::FileHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
  if (!process.Valid() || !K32GetProcessMemoryInfo(process.Get(), &counters, sizeof counters))
    ADD_FAILURE() << "cannot read the memory of process " << processId << ": " << GetLastError();
  return counters;
}

TEST(SparseTableE2e, AHugeTableIsNeitherCopiedNorReadWhole) {
  GameInstallation game;
  AppPathsEntry registration{Unslashed(game.Path())};
  CampaignPackage package;
  const std::string table = game / kTextTableName;
  // The game's table whole, 34001 bytes with its filler, so that everything
  // but its size is as the game has it.
  std::string tableStart = EncodeTextTable(SampleTextTable());
  tableStart.resize(kTableLength, '\x1A');
  WriteBytes(table, tableStart);
  GrowSparse(table, kSparseSize);
  ASSERT_EQ(FileSize(table), kSparseSize);
  const std::vector<std::string> gameNames = Names(game.Path());

  UiProgram program(package.Program(), package.Path());
  // Patience for a program that copies the whole table first.
  constexpr int kPatience = 240;
  HWND main = program.WaitForWindow(kMainCaption, kMainClientSize, kPatience);
  EXPECT_FALSE(FileExists(game / kTextTableBackupName)) << "the start copied the table";
  EXPECT_EQ(Names(game.Path()), gameNames);

  PressButton(main, "Installieren");
  MessageBoxInfo box = program.WaitForMessageBox(kPatience);
  // Read while the program still runs: its peaks over the start and the run.
  const PROCESS_MEMORY_COUNTERS peak = PeakMemory(program.ProcessId());
  // Refused in the run's first stage: the application's error report, as for
  // a table that cannot be read, and the window stays.
  EXPECT_EQ(box.caption, kAppTitle) << box.text;
  EXPECT_EQ(box.icon, BoxIcon::Error);
  EXPECT_FALSE(box.text.empty());
  PressOk(box);
  ASSERT_TRUE(program.Running());
  EXPECT_TRUE(Installieren(main).enabled);
  PressButton(main, "Beenden");
  // The installation failed, before anything changed.
  EXPECT_EQ(program.WaitForExit(), 2u);

  EXPECT_GT(peak.PeakWorkingSetSize, 0u);
  EXPECT_LT(peak.PeakWorkingSetSize, kMemoryBound);
  EXPECT_LT(peak.PeakPagefileUsage, kMemoryBound);
  // The game as it was: the same names, the table's size and first bytes.
  EXPECT_EQ(Names(game.Path()), gameNames);
  EXPECT_TRUE(Names(game / (std::string(kScenesFolderName) + "\\")).empty());
  EXPECT_EQ(FileSize(table), kSparseSize);
  EXPECT_EQ(ReadFirstBytes(table, tableStart.size()), tableStart);
}

}  // namespace
}  // namespace havenlicht::test
