// The real program killed (TerminateProcess, what kill -9 does under Wine)
// while it copies a large scene, then started again: the interrupted run is
// undone, the player told, and a second run installs the campaign in full.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "e2e/E2eCommon.h"
#include "fs/Handle.h"
#include "support/GameFixture.h"
#include "win/Text.h"

namespace havenlicht::test {
namespace {

// Kills the program in the middle of copying a scene and checks that the next start restores the
// game and leaves the package usable for a full installation. The scene is 400 MiB (419430400
// bytes), so the copy lasts long enough to be caught by watching the target file grow. Large files
// are compared by size and checksum, the small ones byte for byte. The order matters: the
// checksums and snapshots that serve as the measure are taken before "Installieren" is pressed.
constexpr std::uint64_t kLargeSceneSize = 400ull << 20;
constexpr int kCampaignIndex = 2;  // two campaigns in the fixture's table

// Gives 0 for a file that does not exist as well as for an empty one, so a caller can poll a path
// before the file is there.
std::uint64_t FileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(win::Widen(path).c_str(), GetFileExInfoStandard, &data)) return 0;
  // Widened before the shift, because the high half is a 32-bit value and cannot be shifted by 32
  // itself.
  return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// FNV-1a over a prefix and then a file's bytes, read in pieces: the large
// scene is never held whole.
std::uint64_t Checksum(const std::string& path, const std::string& prefix = {}) {
  std::uint64_t hash = 1469598103934665603ull;
  auto add = [&](const char* bytes, size_t count) {
    // The cast keeps bytes from 0x80 up from being sign-extended, which would alter the upper bits
    // of the hash too.
    for (size_t i = 0; i < count; ++i) hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ull;
  };
  // With the header as prefix the result is the checksum of header and scene joined, which is what
  // the installed file must have, without such a file being built.
  add(prefix.data(), prefix.size());
  fs::FileHandle file(CreateFileW(win::Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) throw std::runtime_error("cannot read " + path);
  std::string buffer(1 << 20, '\0');
  // At the end of the file ReadFile succeeds with a count of 0, which ends the loop.
  for (DWORD got = 0; ReadFile(file.Get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) && got;)
    add(buffer.data(), got);
  return hash;
}

// A scene with its briefing up front and `size` bytes in all, written in pieces.
void WriteLargeScene(const std::string& path, std::uint64_t size) {
  fs::FileHandle file(
      CreateFileW(win::Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(file.Valid());
  std::string piece = MakeScene("&bAuftrag:\r\nHalten Sie die Insel.", 1 << 20);
  // Only whole pieces are written, so the size has to be a multiple of the piece's length for the
  // file to come out exact.
  for (std::uint64_t written = 0; written < size; written += piece.size()) {
    DWORD done = 0;
    ASSERT_TRUE(WriteFile(file.Get(), piece.data(), static_cast<DWORD>(piece.size()), &done, nullptr));
    // Changes the buffer after the write, so the first piece goes out as made. The piece's number
    // picks the byte: piece 0 alters byte 4000, piece 399 byte 4399.
    piece[4000 + (written >> 20) % 1000] ^= 0x5A;  // no two pieces alike
  }
}

TEST(KilledInstallE2e, AKilledInstallationIsUndoneAtTheNextStartAndCanBeRepeated) {
  GameInstallation game;
  AppPathsEntry registration{game.Path().substr(0, game.Path().size() - 1)};
  PackageContent content;
  // Two scenes: the small one is in place before the large one is copied, so the undo has to
  // remove a finished file as well as a partial one.
  content.sceneNames = {"Die Robbeninsel", "Nebel vor Helgoland"};
  content.briefings.resize(2);
  CampaignPackage package(content);
  const std::string largeScene = package / "Nordmeer1.szs";
  WriteLargeScene(largeScene, kLargeSceneSize);
  const std::uint64_t largeChecksum = Checksum(largeScene);
  std::string header = content.sample.substr(0, 24);
  header[20] = static_cast<char>(kCampaignIndex);
  const std::uint64_t installedChecksum = Checksum(largeScene, header);
  const std::string installedScene = game / "Szenes\\Nordmeer1.szs";
  const std::string oldTable = ReadBytes(game / "text.cod");

  TreeSnapshot gameBefore, smallPackageFiles;
  for (const char* name : {"Havenlicht.exe", "Kartwerk.ini", "Kampagnensample.szs", "Nordmeer0.szs"})
    smallPackageFiles[name] = ReadBytes(package / name);
  {
    UiProgram program(package.Program(), package.Path());
    HWND main = program.WaitForWindow(kMainCaption, kMainClientSize);
    gameBefore = SnapshotTree(game.Path());  // with the start's "textcod.bak"
    PressButton(main, "Installieren");
    // Also ends when the program does, so a run that fails early does not use up the whole waiting
    // time.
    WaitUntil([&] { return FileSize(installedScene) > 0 || !program.Running(); }, "the copy of the large scene", 120);
    program.Kill();
    const std::uint64_t caught = FileSize(installedScene);
    EXPECT_GT(caught, 0u);
    // A finished copy would have 419430424 bytes, the scene and its 24-byte header; anything from
    // 1 byte to just below that was interrupted.
    EXPECT_LT(caught, kLargeSceneSize + 24) << "the program was not caught while it copied";
  }

  {
    UiProgram program(package.Program(), package.Path());
    // Nothing has been pressed yet: the undo belongs to the start, and its notice is answered
    // before the main window is used.
    MessageBoxInfo notice = program.WaitForMessageBox();
    EXPECT_EQ(notice.caption, "Hinweis");
    EXPECT_EQ(notice.text,
              "Eine unterbrochene Installation wurde r\xFC"
              "ckg\xE4ngig gemacht.\r\n"
              "Sie k\xF6nnen die Installation erneut starten.");
    EXPECT_EQ(notice.icon, BoxIcon::Information);
    PressOk(notice);
    HWND main = program.WaitForWindow(kMainCaption, kMainClientSize);

    EXPECT_EQ(ReadBytes(game / "text.cod"), oldTable);
    EXPECT_EQ(ReadBytes(game / "textcod.bak"), oldTable);
    // The snapshot covers the whole game folder, so a leftover journal, working file or partial
    // scene would show up here.
    EXPECT_EQ(DescribeDifference(gameBefore, SnapshotTree(game.Path())), "");
    for (const auto& [name, bytes] : smallPackageFiles) EXPECT_EQ(ReadBytes(package / name), bytes) << name;
    EXPECT_EQ(FileSize(largeScene), kLargeSceneSize);
    EXPECT_EQ(Checksum(largeScene), largeChecksum);
    EXPECT_TRUE(Installieren(main).enabled);

    PressButton(main, "Installieren");
    MessageBoxInfo done = program.WaitForMessageBox(120);
    EXPECT_EQ(done.text, "Die Kampagne wurde erfolgreich installiert !\r\n\r\n");
    PressOk(done);
    EXPECT_EQ(program.WaitForExit(), 0u);
  }
  EXPECT_EQ(FileSize(installedScene), kLargeSceneSize + 24);
  EXPECT_EQ(Checksum(installedScene), installedChecksum);
  // The package's scene survived the killed run but must be gone after the completed one.
  EXPECT_FALSE(FileExists(largeScene));
  DeleteFileW(win::Widen(installedScene).c_str());
}

}  // namespace
}  // namespace havenlicht::test
