// Every failure of the file layer names the operation, the whole path of the
// file it failed on and the system's code: the log and the error report say
// which file it was without looking anywhere else.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>

#include "fs/FileError.h"
#include "fs/Handle.h"
#include "fs/Session.h"
#include "support/Files.h"
#include "support/PathText.h"

namespace havenlicht::fs {
namespace {

using test::WidePath;
using test::WriteBytes;

struct FailureCase {
  const char* name;
  // Makes the failure happen in `folder` (the game's), with "quelle.szs"
  // there and a held "gesperrt.txt".
  std::function<void(const Folder& folder)> act;
  FileOp op;
  const char* file;  // the file named, below the folder
  DWORD code;        // 0: whatever code the system gives
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

const FailureCase kFailures[] = {
    {"ReadAMissingFile", [](const Folder& f) { f.OpenRead(L"fehlt.txt", Sharing::Read); }, FileOp::Read, "fehlt.txt",
     ERROR_FILE_NOT_FOUND},
    {"ReadAHeldFile", [](const Folder& f) { f.OpenRead(L"gesperrt.txt", Sharing::Read); }, FileOp::Read, "gesperrt.txt",
     ERROR_SHARING_VIOLATION},
    {"CreateOverAFileThatIsThere", [](const Folder& f) { f.CreateNew(L"quelle.szs", Sharing::Read); }, FileOp::Create,
     "quelle.szs", ERROR_FILE_EXISTS},
    {"EmptyAHeldFile", [](const Folder& f) { f.CreateOrEmpty(L"gesperrt.txt", Sharing::Read); }, FileOp::Create,
     "gesperrt.txt", ERROR_SHARING_VIOLATION},
    {"ReplaceAHeldFile", [](const Folder& f) { f.Replace(L"gesperrt.txt", "neu"); }, FileOp::Replace, "gesperrt.txt",
     ERROR_SHARING_VIOLATION},
    {"CopyFromAMissingFile", [](const Folder& f) { f.CopyNew(f, L"fehlt.szs", L"kopie.szs").Close(); }, FileOp::Read,
     "fehlt.szs", ERROR_FILE_NOT_FOUND},
    {"CopyOntoAFileThatIsThere", [](const Folder& f) { f.CopyNew(f, L"quelle.szs", L"gesperrt.txt").Close(); },
     FileOp::Copy, "gesperrt.txt", ERROR_FILE_EXISTS},
    {"CopyOverAHeldFile", [](const Folder& f) { f.CopyReplacing(f, L"quelle.szs", L"gesperrt.txt", 1000); },
     FileOp::Copy, "gesperrt.txt", ERROR_SHARING_VIOLATION},
    {"CopyATooLargeFile", [](const Folder& f) { f.CopyReplacing(f, L"quelle.szs", L"kopie.szs", 3); }, FileOp::Copy,
     "quelle.szs", ERROR_FILE_TOO_LARGE},
    {"RenameAMissingFile", [](const Folder& f) { f.Rename(L"fehlt.txt", L"neu.txt"); }, FileOp::Rename, "fehlt.txt",
     ERROR_FILE_NOT_FOUND},
    // Windows and Wine differ in the code: a sharing violation or access denied.
    {"RenameOverAHeldFile", [](const Folder& f) { f.Rename(L"quelle.szs", L"gesperrt.txt"); }, FileOp::Rename,
     "gesperrt.txt", 0},
    {"RemoveAHeldFile", [](const Folder& f) { f.Remove(L"gesperrt.txt", ReadOnly::Clear); }, FileOp::Remove,
     "gesperrt.txt", ERROR_SHARING_VIOLATION},
    {"HoldAFileAsAFolder", [](const Folder& f) { f.SubMaking(L"quelle.szs"); }, FileOp::Hold, "quelle.szs\\", 0},
};

class FileErrorTest : public testing::TestWithParam<FailureCase> {};

TEST_P(FileErrorTest, TheFailureNamesItsOperationFileAndCode) {
  const FailureCase& c = GetParam();
  test::TempFolder folder("fehler");
  WriteBytes(folder / "quelle.szs", "Szene");
  WriteBytes(folder / "gesperrt.txt", "gesperrt");
  const FileHandle held(CreateFileW(WidePath(folder / "gesperrt.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(held.Valid());
  Session session;
  const Folder& game = session.Hold(WidePath(folder.Path()));
  try {
    c.act(game);
    ADD_FAILURE() << "no failure";
  } catch (const FileError& e) {
    EXPECT_EQ(e.Op(), c.op);
    EXPECT_EQ(e.Path(), WidePath(folder / c.file));
    if (c.code != 0) {
      EXPECT_EQ(e.Code(), c.code);
    }
    EXPECT_NE(e.Code(), 0u);
    EXPECT_EQ(e.WaitedMs(), 0u) << "a session without patience waits for nothing";
  }
}

INSTANTIATE_TEST_SUITE_P(Failures, FileErrorTest, testing::ValuesIn(kFailures),
                         [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// A failure after a wait for a held file says how long was waited.
TEST(FileErrorWaitTest, AFailureAfterWaitingSaysHowLong) {
  test::TempFolder folder("fehler");
  WriteBytes(folder / "gesperrt.txt", "gesperrt");
  const FileHandle held(CreateFileW(WidePath(folder / "gesperrt.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(held.Valid());
  unsigned paused = 0;
  Patience patience{50, 500, 700, [&](unsigned ms) { paused += ms; }, nullptr};
  Session session(patience);
  try {
    session.Hold(WidePath(folder.Path())).OpenRead(L"gesperrt.txt", Sharing::Read);
    ADD_FAILURE() << "no failure";
  } catch (const FileError& e) {
    EXPECT_EQ(e.Code(), static_cast<unsigned long>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(e.WaitedMs(), 700u);
    EXPECT_EQ(paused, 700u);
  }
}

}  // namespace
}  // namespace havenlicht::fs
