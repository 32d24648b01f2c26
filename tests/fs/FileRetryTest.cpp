// The file layer's patience with files that another program holds for a
// moment: which failures it tries again and how long it waits.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "app/FilePatience.h"
#include "base/Error.h"
#include "fs/Handle.h"
#include "fs/Session.h"
#include "support/Files.h"
#include "support/PathText.h"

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
    policy = PatientFileAccess();
    policy.wait = [this](unsigned ms) {
      pauses.push_back(ms);
      if (freeAfter && pauses.size() == *freeAfter && free) free();
    };
  }
  std::optional<size_t> freeAfter;
  std::vector<unsigned> pauses;
  std::function<void()> free;
  fs::Patience policy;
};

class Holder {
 public:
  Holder(const std::string& path, Hold hold) : path_(test::WidePath(path)), hold_(hold) {
    switch (hold) {
      case Hold::NoSharing:
        file_ = fs::FileHandle(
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
  fs::FileHandle file_;
};

// An operation of the file layer on the file `name` in a held folder.
using Operation = std::function<void(fs::Session&, const fs::Folder&, const std::wstring& name)>;

struct Case {
  const char* name;
  Hold hold;
  Operation operation;
  std::optional<size_t> freeAfter;  // pauses until the file is free; none: held throughout
  DWORD failure;                    // 0: the operation succeeds
  std::vector<unsigned> pauses;
};

const std::wstring kOther = L"-other";
using S = fs::Session;
using F = fs::Folder;
using N = std::wstring;

const std::vector<Case> kCases = {
    {"read, free after two pauses",
     Hold::NoSharing,
     [](S&, const F& f, const N& n) { EXPECT_EQ(f.OpenRead(n, fs::Sharing::Read).ReadAll(100), "bytes"); },
     2,
     0,
     {50, 100}},
    {"read, held throughout", Hold::NoSharing,
     [](S&, const F& f, const N& n) { f.OpenRead(n, fs::Sharing::Read).ReadAll(100); }, std::nullopt,
     ERROR_SHARING_VIOLATION, kAllPauses},
    {"read, free at the last pause", Hold::NoSharing,
     [](S&, const F& f, const N& n) { f.OpenRead(n, fs::Sharing::Read).ReadAll(100); }, kAllPauses.size(), 0,
     kAllPauses},
    {"write over, free after one pause",
     Hold::NoSharing,
     [](S&, const F& f, const N& n) { f.WriteWhole(n, "new"); },
     1,
     0,
     {50}},
    {"replace, held throughout", Hold::NoSharing, [](S&, const F& f, const N& n) { f.Replace(n, "new"); }, std::nullopt,
     ERROR_SHARING_VIOLATION, kAllPauses},
    {"rename away, free after three pauses",
     Hold::NoSharing,
     [](S&, const F& f, const N& n) { f.Rename(n, n + kOther); },
     3,
     0,
     {50, 100, 200}},
    {"rename over it, free after two pauses",
     Hold::NoSharing,
     [](S&, const F& f, const N& n) { f.Rename(n + kOther, n); },
     2,
     0,
     {50, 100}},
    {"copy over, free after one pause",
     Hold::NoSharing,
     [](S&, const F& f, const N& n) { f.CopyReplacing(f, n + kOther, n, 100); },
     1,
     0,
     {50}},
    {"delete, free after four pauses",
     Hold::NoSharing,
     [](S&, const F& f, const N& n) { EXPECT_TRUE(f.Remove(n, fs::ReadOnly::Keep)); },
     4,
     0,
     {50, 100, 200, 400}},
    // Failures that waiting does not mend count at once.
    {"read a missing file",
     Hold::Nothing,
     [](S&, const F& f, const N& n) { f.OpenRead(n, fs::Sharing::Read).ReadAll(100); },
     std::nullopt,
     ERROR_FILE_NOT_FOUND,
     {}},
    {"delete a read-only file of someone else's",
     Hold::ReadOnly,
     [](S&, const F& f, const N& n) { f.Remove(n, fs::ReadOnly::Keep); },
     std::nullopt,
     ERROR_ACCESS_DENIED,
     {}},
    {"write a read-only file",
     Hold::ReadOnly,
     [](S&, const F& f, const N& n) { f.WriteWhole(n, "new"); },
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
    fs::Session session(recording.policy);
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
    fs::Session session(recording.policy);
    const fs::Folder& held = session.Hold(test::WidePath(folder.Path()));
    held.WriteWhole(own, "written here");
    int tries = 0;
    unsigned waited = 0;
    const DWORD code = session.Patiently(
        [&] {
          // Fails twice, then succeeds.
          return ++tries > 2 ? DWORD{ERROR_SUCCESS} : c.error;
        },
        held.Path() + own, waited, &held, c.written ? own : other);
    const bool succeeded = code == ERROR_SUCCESS;
    EXPECT_EQ(succeeded, c.triedAgain) << "error " << c.error;
    EXPECT_EQ(tries, c.triedAgain ? 3 : 1) << "error " << c.error;
    if (!succeeded) {
      EXPECT_EQ(code, c.error) << "the failure's own code stays";
    }
    EXPECT_EQ(recording.pauses, c.triedAgain ? (std::vector<unsigned>{50, 100}) : std::vector<unsigned>{})
        << "error " << c.error;
  }
}

// The code a read fails with; 0 when it succeeds.
DWORD ReadFailure(fs::Session& session, const std::string& path) {
  try {
    const std::wstring wide = test::WidePath(path);
    const std::wstring folder = wide.substr(0, wide.find_last_of(L'\\') + 1);
    session.Hold(folder).OpenRead(wide.substr(folder.size()), fs::Sharing::Read).ReadAll(100);
  } catch (const InOutError& e) {
    return e.Code();
  }
  return 0;
}

TEST(FileRetrySessionTest, AnotherSessionsPolicyDoesNotHold) {
  test::TempFolder folder("retry");
  WriteBytes(folder / "a", "bytes");
  RecordingPolicy recording(1);
  { const fs::Session patient(recording.policy); }
  fs::Session session;
  Holder holder(folder / "a", Hold::NoSharing);
  EXPECT_EQ(ReadFailure(session, folder / "a"), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_EQ(ReadFailure(session, folder / "missing"), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_TRUE(recording.pauses.empty());
}

TEST(FileRetrySessionTest, TheDefaultPolicyIsASingleTry) {
  test::TempFolder folder("retry");
  WriteBytes(folder / "a", "bytes");
  const fs::Patience single;
  fs::Session session(single);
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
  fs::Session session(recording.policy);
  const fs::Folder& held = session.Hold(test::WidePath(folder.Path()));
  held.WriteWhole(L"own", "written here");
  SetFileAttributesW(own.c_str(), FILE_ATTRIBUTE_READONLY);
  SetFileAttributesW(foreign.c_str(), FILE_ATTRIBUTE_READONLY);

  try {
    held.Remove(L"foreign", fs::ReadOnly::Keep);
    ADD_FAILURE() << "a read-only file of someone else's removed";
  } catch (const InOutError& e) {
    EXPECT_EQ(e.Code(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  }
  EXPECT_TRUE(recording.pauses.empty());

  recording.free = [&] { SetFileAttributesW(own.c_str(), FILE_ATTRIBUTE_NORMAL); };
  // The name in other letter case is the same file.
  EXPECT_TRUE(held.Remove(L"OWN", fs::ReadOnly::Keep));
  EXPECT_EQ(recording.pauses, (std::vector<unsigned>{50, 100}));
  EXPECT_FALSE(test::FileExists(folder / "own"));
  SetFileAttributesW(foreign.c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
}  // namespace havenlicht
