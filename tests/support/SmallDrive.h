#pragma once
#include <string>

namespace havenlicht::test {

// Drive T: of the test prefix: a small RAM drive (3 MB) that scripts/test
// mounts when it runs as root, for tests of a full disk and of a second
// drive. Tests that need it skip without it.
inline constexpr char kSmallDrive[] = "T:\\";

bool SmallDriveAvailable();

// Fills the small drive until no more than `room` bytes stay free (tmpfs
// counts whole 4 KB pages). Returns whether that was reached.
bool FillSmallDrive(unsigned long long room);

// Gives the room taken by FillSmallDrive back.
void EmptySmallDrive();

}  // namespace havenlicht::test
