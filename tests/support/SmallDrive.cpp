/*
 * Fills and empties the small drive through a single filler file, judging the result by the free
 * space the system reports.
 */
#include "support/SmallDrive.h"

#include <windows.h>

#include <algorithm>
#include <optional>

#include "fs/Handle.h"
#include "win/Text.h"

namespace havenlicht::test {

namespace {

constexpr wchar_t kFillerName[] = L"T:\\filler.bin";

std::optional<unsigned long long> FreeBytes() {
  ULARGE_INTEGER free{}, total{};
  if (!GetDiskFreeSpaceExW(win::Widen(kSmallDrive).c_str(), &free, &total, nullptr)) return std::nullopt;
  return free.QuadPart;
}

}  // namespace

bool SmallDriveAvailable() {
  ULARGE_INTEGER free{}, total{};
  if (!GetDiskFreeSpaceExW(win::Widen(kSmallDrive).c_str(), &free, &total, nullptr)) return false;
  // A larger disk under the same letter does not count, so tests that ask first leave it alone.
  return total.QuadPart > 0 && total.QuadPart <= 64ull << 20;
}

bool FillSmallDrive(unsigned long long room) {
  fs::FileHandle filler(
      CreateFileW(kFillerName, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!filler.Valid()) return false;
  const std::string chunk(64 * 1024, '\x5A');
  // Measured after CREATE_ALWAYS has emptied any earlier filler, so a repeated fill starts afresh.
  unsigned long long left = FreeBytes().value_or(0);
  // Guards the unsigned subtraction: with less free than `room`, nothing is written.
  left = left > room ? left - room : 0;
  while (left > 0) {
    DWORD written = 0;
    const DWORD size = static_cast<DWORD>(std::min<unsigned long long>(left, chunk.size()));
    if (!WriteFile(filler.Get(), chunk.data(), size, &written, nullptr) || written == 0) break;
    left -= written;
  }
  // Free space that cannot be read counts as the largest value, hence as not reached.
  return FreeBytes().value_or(~0ull) <= room;
}

void EmptySmallDrive() { DeleteFileW(kFillerName); }

}  // namespace havenlicht::test
