// The one way the tests and the benchmarks start a child program: a start
// that fails is tried again and reported with the system's error code.
#include <gtest/gtest.h>
#include <windows.h>

#include <stdexcept>
#include <string>

#include "base/Paths.h"
#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/PathText.h"

namespace havenlicht::test {
namespace {

// The name is appended directly, so the folder taken from this program's path has to keep its
// trailing backslash.
std::wstring BesideThisProgram(const wchar_t* name) {
  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  return FolderOfPath(std::wstring(self, length)) + name;
}

TEST(ChildProcessTest, StartsTheProgramWithItsArgumentsInTheFolderGiven) {
  TempFolder folder("child");
  const std::string answer = folder / "codepage.txt";
  // The quotes keep the answer's path one argument even if a folder name has a space.
  const ChildProcess child = StartChild(BesideThisProgram(L"uidriver.exe"), L"code-page \"" + WidePath(answer) + L"\"",
                                        WidePath(folder.Path()));
  ASSERT_TRUE(child.process.Valid());
  EXPECT_NE(child.id, 0u);
  EXPECT_NE(child.startedAt.QuadPart, 0);
  // Ends the test if the child is still running after 60 seconds: its exit code and its answer
  // mean something only once it has ended.
  ASSERT_EQ(WaitForSingleObject(child.process.Get(), 60000), WAIT_OBJECT_0);
  // Starts as a failure, so a call that cannot read the code does not pass for success.
  DWORD code = 1;
  GetExitCodeProcess(child.process.Get(), &code);
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(ReadBytes(answer), std::to_string(GetACP()));
}

TEST(ChildProcessTest, AStartThatKeepsFailingNamesTheProgramTheTriesAndTheErrorCode) {
  // StartChild must throw for a missing program and not return an invalid handle.
  const std::wstring missing = BesideThisProgram(L"havenlicht-no-such-program.exe");
  try {
    StartChild(missing);
    FAIL() << "a missing program started";
  } catch (const std::runtime_error& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("havenlicht-no-such-program.exe"), std::string::npos) << what;
    // Shows that the error comes from the last try, after the earlier ones were used up.
    EXPECT_NE(what.find("try 3 of 3"), std::string::npos) << what;
    // The parenthesis ends the number, so error 20 or 267 would not match.
    EXPECT_NE(what.find("error 2 ("), std::string::npos) << what;  // ERROR_FILE_NOT_FOUND
    EXPECT_NE(what.find("status 0x"), std::string::npos) << what;
  }
}

}  // namespace
}  // namespace havenlicht::test
