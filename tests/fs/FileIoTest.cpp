// A scene's copy behind its header, written in large pieces and handed
// back unflushed.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "fs/Session.h"
#include "support/Files.h"
#include "support/PathText.h"

namespace havenlicht {
namespace {

// A copy with a prefix comes back open and unflushed; its bytes are whole
// once it is closed.
TEST(PrefixedCopyTest, ThePrefixAndEveryByteOfTheSourceAcrossPieces) {
  test::TempFolder folder("prefixed");
  std::string scene(3 * 1024 * 1024 + 17, '\0');
  for (std::size_t i = 0; i < scene.size(); ++i) scene[i] = static_cast<char>(i * 31 + i / 4096);
  test::WriteBytes(folder / "quelle.szs", scene);
  fs::Session session;
  const fs::Folder& held = session.Hold(test::WidePath(folder.Path()));
  fs::File copy = held.CopyNew(held, L"quelle.szs", L"ziel.szs", "KOPF");
  copy.Flush();
  copy.Close();
  EXPECT_TRUE(test::ReadBytes(folder / "ziel.szs") == "KOPF" + scene);
}

}  // namespace
}  // namespace havenlicht
