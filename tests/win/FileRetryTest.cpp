// The file layer's patience with files that another program holds for a
// moment: which failures it tries again and how long it waits.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "base/Error.h"
#include "support/Files.h"
#include "support/PathText.h"
#include "win/FileIo.h"
#include "win/FileRetry.h"
#include "win/FileSession.h"
#include "win/Handles.h"

namespace havenlicht {
namespace {

using test::ReadBytes;
using test::WriteBytes;

// The pauses of the installation's policy when the file never comes free:
// 50 ms doubling to 500 ms, 3 seconds in all.
const std::vector<unsigned> kAllPauses = {50, 100, 200, 400, 500, 500, 500, 500, 250};

// What holds the file in a case, the way another program would.
enum class Hold {
  NoSharing,  // open without any sharing
  ReadOnly,   // the read-only attribute, which no waiting mends
  Nothing,    // the file is missing
};

// A policy that records its pauses instead of waiting, and frees the file
// after a given number of them.
struct RecordingPolicy {
  explicit RecordingPolicy(std::optional<size_t> pausesHeld) : freeAfter(pausesHeld) {
    policy = win::PatientFileAccess();
    policy.wait = [this](unsigned ms) {
      pauses.push_back(ms);
      if (freeAfter && pauses.size() == *freeAfter && free) free();
    };
  }
  std::optional<size_t> freeAfter;
  std::vector<unsigned> pauses;
  std::function<void()> free;
  win::RetryPolicy policy;
};

class Holder {
 public:
  Holder(const std::string& path, Hold hold) : path_(test::WidePath(path)), hold_(hold) {
    switch (hold) {
      case Hold::NoSharing:
        file_ = win::FileHandle(
            CreateFileW(path_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        EXPECT_TRUE(file_.Valid());
        break;
      case Hold::ReadOnly:
        EXPECT_TRUE(SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_READONLY));
        break;
      case Hold::Nothing:
        DeleteFileW(path_.c_str());
        break;
    }
  }
  ~Holder() { Free(); }
  void Free() {
    if (hold_ == Hold::ReadOnly) SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
    file_.Close();
  }

 private:
  std::wstring path_;
  Hold hold_;
  win::FileHandle file_;
};

// An operation of the file layer on the file `name` in a held folder.
using Operation = std::function<void(win::FileSession&, const win::HeldFolder&, const std::wstring& name)>;

struct Case {
  const char* name;
  Hold hold;
  Operation operation;
  std::optional<size_t> freeAfter;  // pauses until the file is free; none: held throughout
  DWORD failure;                    // 0: the operation succeeds
  std::vector<unsigned> pauses;
};

const std::wstring kOther = L"-other";
using S = win::FileSession;
using F = win::HeldFolder;
using N = std::wstring;

const std::vector<Case> kCases = {
    {"read, free after two pauses",
     Hold::NoSharing,
     [](S& s, const F& f, const N& n) { EXPECT_EQ(win::ReadWholeFile(s, f, n, win::Sharing::Read, 100), "bytes"); },
     2,
     0,
     {50, 100}},
    {"read, held throughout", Hold::NoSharing,
     [](S& s, const F& f, const N& n) { win::ReadWholeFile(s, f, n, win::Sharing::Read, 100); }, std::nullopt,
     ERROR_SHARING_VIOLATION, kAllPauses},
    {"read, free at the last pause", Hold::NoSharing,
     [](S& s, const F& f, const N& n) { win::ReadWholeFile(s, f, n, win::Sharing::Read, 100); }, kAllPauses.size(), 0,
     kAllPauses},
    {"write over, free after one pause",
     Hold::NoSharing,
     [](S& s, const F& f, const N& n) { win::WriteWholeFile(s, f, n, "new"); },
     1,
     0,
     {50}},
    {"replace, held throughout", Hold::NoSharing,
     [](S& s, const F& f, const N& n) { win::ReplaceFileContents(s, f, n, "new"); }, std::nullopt,
     ERROR_SHARING_VIOLATION, kAllPauses},
    {"rename away, free after three pauses",
     Hold::NoSharing,
     [](S& s, const F& f, const N& n) { win::RenameFile(s, f, n, n + kOther); },
     3,
     0,
     {50, 100, 200}},
    {"rename over it, free after two pauses",
     Hold::NoSharing,
     [](S& s, const F& f, const N& n) { win::RenameFile(s, f, n + kOther, n); },
     2,
     0,
     {50, 100}},
    {"copy over, free after one pause",
     Hold::NoSharing,
     [](S& s, const F& f, const N& n) { win::CopyFileReplacing(s, f, n + kOther, f, n, 100); },
     1,
     0,
     {50}},
    {"delete, free after four pauses",
     Hold::NoSharing,
     [](S& s, const F& f, const N& n) { EXPECT_TRUE(win::DeleteFileIfPresent(s, f, n)); },
     4,
     0,
     {50, 100, 200, 400}},
    // Failures that waiting does not mend count at once.
    {"read a missing file",
     Hold::Nothing,
     [](S& s, const F& f, const N& n) { win::ReadWholeFile(s, f, n, win::Sharing::Read, 100); },
     std::nullopt,
     ERROR_FILE_NOT_FOUND,
     {}},
    {"delete a read-only file of someone else's",
     Hold::ReadOnly,
     [](S& s, const F& f, const N& n) {
       if (!win::DeleteFileIfPresent(s, f, n)) throw InOutError(GetLastError());
     },
     std::nullopt,
     ERROR_ACCESS_DENIED,
     {}},
    {"write a read-only file",
     Hold::ReadOnly,
     [](S& s, const F& f, const N& n) { win::WriteWholeFile(s, f, n, "new"); },
     std::nullopt,
     ERROR_ACCESS_DENIED,
     {}},
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class FileRetryTest : public testing::TestWithParam<Case> {
 protected:
  test::TempFolder folder{"retry"};
};

TEST_P(FileRetryTest, TriesAgainOnlyWhatWaitingMends) {
  const Case& c = GetParam();
  const std::string path = folder / "file.bin";
  WriteBytes(path, "bytes");
  WriteBytes(path + "-other", "other bytes");
  RecordingPolicy recording(c.freeAfter);
  Holder holder(path, c.hold);
  recording.free = [&] { holder.Free(); };
  DWORD failure = 0;
  {
    win::FileSession session(recording.policy);
    try {
      c.operation(session, session.Hold(test::WidePath(folder.Path())), L"file.bin");
    } catch (const InOutError& e) {
      failure = e.Code();
    }
  }
  EXPECT_EQ(failure, c.failure);
  EXPECT_EQ(recording.pauses, c.pauses);
  EXPECT_LE(std::accumulate(recording.pauses.begin(), recording.pauses.end(), 0u), 3000u);
}

INSTANTIATE_TEST_SUITE_P(Cases, FileRetryTest, testing::ValuesIn(kCases), [](const auto& info) {
  std::string name = info.param.name;
  for (char& ch : name)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
});

// Which system errors count as a file in use. Wine does not make reads and
// writes fail on another handle's byte-range lock, so the lock violation is
// given here by the attempt itself, like the others.
struct ErrorCase {
  DWORD error;
  bool written;  // the path is a file the session wrote
  bool triedAgain;
};

const ErrorCase kErrorCases[] = {
    {ERROR_SHARING_VIOLATION, false, true}, {ERROR_LOCK_VIOLATION, false, true},
    {ERROR_ACCESS_DENIED, true, true},      {ERROR_ACCESS_DENIED, false, false},
    {ERROR_FILE_NOT_FOUND, true, false},    {ERROR_PATH_NOT_FOUND, false, false},
    {ERROR_DISK_FULL, true, false},         {ERROR_HANDLE_DISK_FULL, true, false},
    {ERROR_WRITE_PROTECT, true, false},     {ERROR_FILENAME_EXCED_RANGE, false, false},
    {ERROR_INVALID_NAME, false, false},
};

TEST(FileRetryErrorTest, OnlyAFileInUseIsTriedAgain) {
  test::TempFolder folder("retry");
  const std::wstring own = L"own";
  const std::wstring other = L"other";
  for (const ErrorCase& c : kErrorCases) {
    RecordingPolicy recording(std::nullopt);
    win::FileSession session(recording.policy);
    const win::HeldFolder& held = session.Hold(test::WidePath(folder.Path()));
    win::WriteWholeFile(session, held, own, "written here");
    int tries = 0;
    const bool succeeded = win::TryWhileInUse(
        session,
        [&] {
          // Fails twice, then succeeds.
          if (++tries > 2) return true;
          SetLastError(c.error);
          return false;
        },
        &held, c.written ? own : other);
    EXPECT_EQ(succeeded, c.triedAgain) << "error " << c.error;
    EXPECT_EQ(tries, c.triedAgain ? 3 : 1) << "error " << c.error;
    if (!succeeded) {
      EXPECT_EQ(GetLastError(), c.error) << "the failure's own code stays";
    }
    EXPECT_EQ(recording.pauses, c.triedAgain ? (std::vector<unsigned>{50, 100}) : std::vector<unsigned>{})
        << "error " << c.error;
  }
}

// The code a read fails with; 0 when it succeeds.
DWORD ReadFailure(win::FileSession& session, const std::string& path) {
  try {
    const std::wstring wide = test::WidePath(path);
    const std::wstring folder = wide.substr(0, wide.find_last_of(L'\\') + 1);
    win::ReadWholeFile(session, session.Hold(folder), wide.substr(folder.size()), win::Sharing::Read, 100);
  } catch (const InOutError& e) {
    return e.Code();
  }
  return 0;
}

TEST(FileRetrySessionTest, AnotherSessionsPolicyDoesNotHold) {
  test::TempFolder folder("retry");
  WriteBytes(folder / "a", "bytes");
  RecordingPolicy recording(1);
  { const win::FileSession patient(recording.policy); }
  win::FileSession session;
  Holder holder(folder / "a", Hold::NoSharing);
  EXPECT_EQ(ReadFailure(session, folder / "a"), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_EQ(ReadFailure(session, folder / "missing"), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_TRUE(recording.pauses.empty());
}

TEST(FileRetrySessionTest, TheDefaultPolicyIsASingleTry) {
  test::TempFolder folder("retry");
  WriteBytes(folder / "a", "bytes");
  const win::RetryPolicy single;
  win::FileSession session(single);
  Holder holder(folder / "a", Hold::NoSharing);
  EXPECT_EQ(ReadFailure(session, folder / "a"), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_EQ(ReadFailure(session, folder / "missing"), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// Access denied on a file the scope itself wrote is another program reading
// it as it appeared; on any other file it is a lack of rights.
TEST(FileRetrySessionTest, AccessDeniedIsTriedAgainOnlyOnTheSessionsOwnFiles) {
  test::TempFolder folder("retry");
  const std::wstring own = test::WidePath(folder / "own");
  const std::wstring foreign = test::WidePath(folder / "foreign");
  WriteBytes(folder / "foreign", "bytes");
  RecordingPolicy recording(2);
  win::FileSession session(recording.policy);
  const win::HeldFolder& held = session.Hold(test::WidePath(folder.Path()));
  win::WriteWholeFile(session, held, L"own", "written here");
  SetFileAttributesW(own.c_str(), FILE_ATTRIBUTE_READONLY);
  SetFileAttributesW(foreign.c_str(), FILE_ATTRIBUTE_READONLY);

  EXPECT_FALSE(win::DeleteFileIfPresent(session, held, L"foreign"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(recording.pauses.empty());

  recording.free = [&] { SetFileAttributesW(own.c_str(), FILE_ATTRIBUTE_NORMAL); };
  // The name in other letter case is the same file.
  EXPECT_TRUE(win::DeleteFileIfPresent(session, held, L"OWN"));
  EXPECT_EQ(recording.pauses, (std::vector<unsigned>{50, 100}));
  EXPECT_FALSE(test::FileExists(folder / "own"));
  SetFileAttributesW(foreign.c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
}  // namespace havenlicht
