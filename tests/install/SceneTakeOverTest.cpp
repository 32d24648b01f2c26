#include "install/SceneTakeOver.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "app/core/AppError.h"
#include "support/Files.h"
#include "support/SmallDrive.h"
#include "win/Handles.h"
#include "win/Text.h"

namespace havenlicht {
namespace {

using test::FileExists;
using test::kSmallDrive;
using test::SmallDriveAvailable;
using test::ReadBytes;
using test::WriteBytes;

constexpr char kHeader[] = "SAMPLE-HEADER-24-BYTES..";  // 24 bytes

std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + 7) % 255);
  return bytes;
}

// A package folder and a scene folder on one drive (the system's temporary
// folder unless a parent is given).
struct Folders {
  explicit Folders(const std::string& parent = "") : package("pkg", parent), scenes("Szenes", parent) {}
  std::string PackageScene() const { return package / "Nordmeer0.szs"; }
  std::string Installed() const { return scenes / "Nordmeer0.szs"; }
  test::TempFolder package;
  test::TempFolder scenes;
};

// A scene of two megabytes moves in eight pieces; small and empty ones too.
// The file is held until the take-over is let go of.
TEST(SceneTakeOverTest, MovesTheSceneAndPutsTheHeaderInFrontOrPutsItBack) {
  for (std::size_t size : {std::size_t{0}, std::size_t{10}, std::size_t{5000}, std::size_t{2000000}}) {
    for (bool putBack : {false, true}) {
      Folders folders;
      const std::string scene = Pattern(size);
      WriteBytes(folders.PackageScene(), scene);
      std::vector<char> buffer(256 * 1024);
      auto takeOver = SceneTakeOver::Begin(folders.PackageScene(), buffer);
      ASSERT_NE(takeOver, nullptr);
      ASSERT_TRUE(takeOver->MoveTo(folders.Installed()));
      takeOver->PutHeaderInFront(kHeader);
      EXPECT_FALSE(FileExists(folders.PackageScene())) << size;
      if (putBack) takeOver->PutBack();
      takeOver.reset();
      if (putBack) {
        EXPECT_FALSE(FileExists(folders.Installed())) << size;
        EXPECT_EQ(ReadBytes(folders.PackageScene()), scene) << size;
      } else {
        EXPECT_EQ(ReadBytes(folders.Installed()), kHeader + scene) << size;
      }
    }
  }
}

TEST(SceneTakeOverTest, ReplacesAnEarlierInstalledScene) {
  Folders folders;
  WriteBytes(folders.PackageScene(), Pattern(3000));
  WriteBytes(folders.Installed(), std::string(9000, 'o'));
  std::vector<char> buffer(1000);
  auto takeOver = SceneTakeOver::Begin(folders.PackageScene(), buffer);
  ASSERT_NE(takeOver, nullptr);
  ASSERT_TRUE(takeOver->MoveTo(folders.Installed()));
  takeOver->PutHeaderInFront(kHeader);
  takeOver.reset();
  EXPECT_EQ(ReadBytes(folders.Installed()), kHeader + Pattern(3000));
}

// Files whose bytes are not the package's alone to change, or that another
// program holds, are left as they are (the run copies them instead).
TEST(SceneTakeOverTest, LeavesFilesThatAreNotPlainOrAreHeld) {
  struct Case {
    const char* what;
    std::function<std::function<void()>(const std::string& path, const std::string& folder)> prepare;
  };
  const Case cases[] = {
      {"read-only", [](const std::string& path, const std::string&) {
         test::SetReadOnly(path, true);
         return std::function<void()>([path] { test::SetReadOnly(path, false); });
       }},
      {"hidden", [](const std::string& path, const std::string&) {
         SetFileAttributesW(win::Widen(path).c_str(), FILE_ATTRIBUTE_HIDDEN);
         return std::function<void()>([] {});
       }},
      {"second name", [](const std::string& path, const std::string& folder) {
         EXPECT_TRUE(CreateHardLinkW(win::Widen(folder + "link.szs").c_str(), win::Widen(path).c_str(), nullptr));
         return std::function<void()>([] {});
       }},
      {"held open", [](const std::string& path, const std::string&) {
         auto held = std::make_shared<win::FileHandle>(CreateFileW(win::Widen(path).c_str(), GENERIC_READ,
                                                                   FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                                                   FILE_ATTRIBUTE_NORMAL, nullptr));
         EXPECT_TRUE(held->Valid());
         return std::function<void()>([held] { held->Close(); });
       }},
  };
  for (const Case& c : cases) {
    Folders folders;
    WriteBytes(folders.PackageScene(), Pattern(4000));
    const std::function<void()> undo = c.prepare(folders.PackageScene(), folders.package.Path());
    std::vector<char> buffer(1000);
    EXPECT_EQ(SceneTakeOver::Begin(folders.PackageScene(), buffer), nullptr) << c.what;
    undo();
    EXPECT_EQ(ReadBytes(folders.PackageScene()), Pattern(4000)) << c.what;
    EXPECT_FALSE(FileExists(folders.Installed())) << c.what;
  }
}

TEST(SceneTakeOverTest, DoesNotMoveToAnotherDrive) {
  if (!SmallDriveAvailable()) GTEST_SKIP() << "drive T: (set up by scripts/test when run as root) is missing";
  test::TempFolder package("pkg");
  test::TempFolder scenes("Szenes", kSmallDrive);
  WriteBytes(package / "Nordmeer0.szs", Pattern(4000));
  std::vector<char> buffer(1000);
  auto takeOver = SceneTakeOver::Begin(package / "Nordmeer0.szs", buffer);
  ASSERT_NE(takeOver, nullptr);
  EXPECT_FALSE(takeOver->MoveTo(scenes / "Nordmeer0.szs"));
  takeOver.reset();
  EXPECT_EQ(ReadBytes(package / "Nordmeer0.szs"), Pattern(4000));
  EXPECT_FALSE(FileExists(scenes / "Nordmeer0.szs"));
}

// A scene that fills its last page needs one more for the header; on a
// full drive the header cannot be put in front, and the scene goes back.
TEST(SceneTakeOverTest, AFullDriveStopsTheHeaderAndTheSceneGoesBackWhole) {
  if (!SmallDriveAvailable()) GTEST_SKIP() << "drive T: (set up by scripts/test when run as root) is missing";
  Folders folders(kSmallDrive);
  const std::string scene = Pattern(16384);
  WriteBytes(folders.PackageScene(), scene);
  ASSERT_TRUE(test::FillSmallDrive(0));
  std::vector<char> buffer(4096);
  auto takeOver = SceneTakeOver::Begin(folders.PackageScene(), buffer);
  ASSERT_NE(takeOver, nullptr);
  ASSERT_TRUE(takeOver->MoveTo(folders.Installed()));
  EXPECT_THROW(takeOver->PutHeaderInFront(kHeader), InOutError);
  takeOver->PutBack();
  takeOver.reset();
  test::EmptySmallDrive();
  EXPECT_EQ(ReadBytes(folders.PackageScene()), scene);
  EXPECT_FALSE(FileExists(folders.Installed()));
}

}  // namespace
}  // namespace havenlicht
