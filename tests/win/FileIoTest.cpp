// A scene's copy behind its header, written in large pieces and handed
// back unflushed.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "support/Files.h"
#include "support/PathText.h"
#include "win/FileIo.h"

namespace havenlicht {
namespace {

// A copy with a prefix comes back open and unflushed; its bytes are whole
// once it is closed.
TEST(PrefixedCopyTest, ThePrefixAndEveryByteOfTheSourceAcrossPieces) {
  test::TempFolder folder("prefixed");
  std::string scene(3 * 1024 * 1024 + 17, '\0');
  for (std::size_t i = 0; i < scene.size(); ++i) scene[i] = static_cast<char>(i * 31 + i / 4096);
  test::WriteBytes(folder / "quelle.szs", scene);
  win::FileSession session;
  const win::HeldFolder& held = session.Hold(test::WidePath(folder.Path()));
  win::OutFile copy = win::WritePrefixedCopy(session, held, L"quelle.szs", held, L"ziel.szs", "KOPF");
  copy.Flush();
  copy.Close();
  EXPECT_TRUE(test::ReadBytes(folder / "ziel.szs") == "KOPF" + scene);
}

// A file opened to append to keeps what it held; a missing one is made.
TEST(AppendTest, WritesGoToTheEndOfTheFileAndAMissingOneIsMade) {
  test::TempFolder folder("append");
  win::FileSession session;
  const win::HeldFolder& held = session.Hold(test::WidePath(folder.Path()));
  for (const char* line : {"eins\r\n", "zwei\r\n"}) {
    win::OutFile log = win::OutFile::OpenForAppend(session, held, L"Havenlicht.log", win::Sharing::Read);
    log.Write(line);
    log.Close();
  }
  EXPECT_EQ(test::ReadBytes(folder / "Havenlicht.log"), "eins\r\nzwei\r\n");
}

}  // namespace
}  // namespace havenlicht
