// What the file layer refuses, one row each, with the error a run reports
// for it; and what a name relative to a held folder can reach.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ErrorTexts.h"
#include "base/Error.h"
#include "base/GameFiles.h"
#include "fs/Handle.h"
#include "fs/Native.h"
#include "fs/Session.h"
#include "support/Files.h"
#include "support/Links.h"
#include "support/PathText.h"
#include "win/Text.h"

namespace havenlicht {
namespace {

using test::ReadBytes;
using test::WidePath;
using test::WriteBytes;

constexpr char kForeign[] = "a file of someone else's, outside the game";

// Another program's handle: reading and writing shared, deleting not.
fs::FileHandle HoldWithoutDelete(const std::string& path) {
  return fs::FileHandle(CreateFileW(WidePath(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
}

class FileRefusalTest : public testing::Test {
 public:
  void SetUp() override {
    WriteBytes(outside / "fremd.txt", kForeign);
    WriteBytes(game / "text.cod", "the game's table");
  }
  // `name` in the game folder made a hard link to the file outside.
  bool HardLink(const std::string& name) {
    return CreateHardLinkW(WidePath(game / name).c_str(), WidePath(outside / "fremd.txt").c_str(), nullptr) != FALSE;
  }

  test::TempFolder game{"game"};
  test::TempFolder outside{"outside"};
};

struct Refusal {
  const char* what;
  // Plants what is refused; false when the system here cannot make it.
  std::function<bool(FileRefusalTest&)> plant;
  std::function<void(fs::Session&, const fs::Folder&)> operation;
  unsigned long code;  // the error's code; 0: the operation succeeds
  const char* text;    // what the run reports for it
  // A symbolic link planted under this name, removed as itself afterwards.
  const char* symbolicLink = nullptr;
};

// The file layer's answer to each planted thing. The file outside is never
// changed, whatever the operation does.
TEST_F(FileRefusalTest, EachRefusalWithTheErrorTheRunReports) {
  using S = fs::Session;
  using F = fs::Folder;
  fs::FileHandle holder;
  const std::vector<Refusal> refusals = {
      {"a hard link read as a source", [](FileRefusalTest& t) { return t.HardLink("text.txt"); },
       [](S&, const F& f) { f.OpenRead(L"text.txt", fs::Sharing::Read).ReadAll(1000); }, 4395, "I/O-Fehler 4395"},
      {"a hard link emptied and written", [](FileRefusalTest& t) { return t.HardLink("text.txt"); },
       [](S&, const F& f) { f.WriteWhole(L"text.txt", "x"); }, 4395, "I/O-Fehler 4395"},
      {"a hard link copied from", [](FileRefusalTest& t) { return t.HardLink("Kampagnensample.szs"); },
       [](S&, const F& f) { f.CopyNew(f, L"Kampagnensample.szs", L"kopie.szs").Close(); }, 4395, "I/O-Fehler 4395"},
      {"a hard link read-only: its attribute is not cleared, so it stays",
       [](FileRefusalTest& t) {
         test::SetReadOnly(t.outside / "fremd.txt", true);
         return t.HardLink("text.txt");
       },
       [](S&, const F& f) { f.Remove(L"text.txt", fs::ReadOnly::Clear); }, 5, "Dateizugriff verweigert"},
      {"a hard link replaced whole: only its name goes", [](FileRefusalTest& t) { return t.HardLink("textcod.bak"); },
       [](S&, const F& f) { f.CopyReplacing(f, L"text.cod", L"textcod.bak", kLargestTableFile); }, 0, ""},
      {"a symbolic link written",
       [](FileRefusalTest& t) { return test::MakeSymbolicLink(t.game / "text.txt", t.outside / "fremd.txt", false); },
       [](S&, const F& f) { f.WriteWhole(L"text.txt", "x"); }, 4395, "I/O-Fehler 4395", "text.txt"},
      {"a leftover temporary file that another program holds",
       [&holder](FileRefusalTest& t) {
         WriteBytes(t.game / "text.cod.havenlicht-neu", "left over");
         holder = HoldWithoutDelete(t.game / "text.cod.havenlicht-neu");
         return holder.Valid();
       },
       [](S&, const F& f) { f.Replace(L"text.cod", "new", {L"text.cod.havenlicht-neu"}); }, 32, "I/O-Fehler 32"},
      {"a leftover temporary file that is a held hard link",
       [&holder](FileRefusalTest& t) {
         if (!t.HardLink("Havenlicht-Installation.journal.neu")) return false;
         holder = HoldWithoutDelete(t.outside / "fremd.txt");
         return holder.Valid();
       },
       [](S&, const F& f) {
         f.Replace(L"Havenlicht-Installation.journal", "new", {L"Havenlicht-Installation.journal.neu", true});
       },
       32, "I/O-Fehler 32"},
      {"a name of more than one segment", [](FileRefusalTest&) { return true; },
       [](S&, const F& f) { f.WriteWhole(L"..\\fremd.txt", "x"); }, 123, "I/O-Fehler 123"},
      {"a table far larger than the game's (2 GiB, never written)",
       [](FileRefusalTest& t) {
         fs::FileHandle table(
             CreateFileW(WidePath(t.game / "text.cod").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
         LARGE_INTEGER end;
         end.QuadPart = 2LL << 30;
         return SetFilePointerEx(table.Get(), end, nullptr, FILE_BEGIN) && SetEndOfFile(table.Get());
       },
       [](S&, const F& f) { f.CopyReplacing(f, L"text.cod", L"textcod.bak", kLargestTableFile); }, 223,
       "I/O-Fehler 223"},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.what);
    if (!refusal.plant(*this)) {
      ADD_FAILURE() << "could not be planted here";
      continue;
    }
    unsigned long code = 0;
    std::string text;
    {
      fs::Session session;
      try {
        refusal.operation(session, session.Hold(WidePath(game.Path())));
      } catch (const InOutError& e) {
        code = e.Code();
        text = win::Narrow(ErrorMessage(e));
      }
    }
    EXPECT_EQ(code, refusal.code);
    EXPECT_EQ(text, refusal.text);
    holder.Close();
    if (refusal.symbolicLink) test::RemoveSymbolicLink(game / refusal.symbolicLink, false);
    test::SetReadOnly(outside / "fremd.txt", false);
    EXPECT_EQ(ReadBytes(outside / "fremd.txt"), kForeign);
    EXPECT_EQ(test::SnapshotTree(outside.Path()).size(), 1u);
    test::RemoveTree(game.Path());
    test::MakeFolder(game.Path());
    WriteBytes(game / "text.cod", "the game's table");
  }
}

// A name relative to a held folder reaches that folder's entries only.
TEST_F(FileRefusalTest, ANameReachesOnlyAnEntryOfTheHeldFolder) {
  test::MakeFolder(game / "Szenes");
  fs::Session session;
  const fs::Folder& scenes = session.Hold(WidePath(game / "Szenes\\"));
  const std::wstring outsideFile = WidePath(outside / "fremd.txt");
  for (const std::wstring& name :
       {std::wstring(L".."), std::wstring(L"."), std::wstring(), std::wstring(L"..\\text.cod"),
        std::wstring(L"Unter\\datei.txt"), std::wstring(L"../text.cod"), std::wstring(L"text.cod:strom"), outsideFile,
        L"\\??\\" + outsideFile}) {
    SCOPED_TRACE(win::Narrow(name));
    try {
      scenes.OpenRead(name, fs::Sharing::Read).ReadAll(1000);
      ADD_FAILURE() << "read";
    } catch (const InOutError& e) {
      EXPECT_EQ(e.Code(), static_cast<unsigned long>(ERROR_INVALID_NAME));
    }
    EXPECT_THROW(scenes.WriteWhole(name, "x"), InOutError);
    EXPECT_THROW(scenes.Remove(name, fs::ReadOnly::Keep), InOutError);
  }
  EXPECT_EQ(ReadBytes(game / "text.cod"), "the game's table");
  EXPECT_EQ(ReadBytes(outside / "fremd.txt"), kForeign);
  EXPECT_EQ(test::SnapshotTree(game.Path()).size(), 1u) << "nothing made in the game folder";
}

// A named pipe stands nowhere in a folder: no name relative to a held folder
// reaches one, so the pipe's server never sees the program connect.
TEST_F(FileRefusalTest, NoNameInAHeldFolderReachesANamedPipe) {
  const std::wstring pipeName = L"\\\\.\\pipe\\havenlicht-test-" + std::to_wstring(GetCurrentProcessId());
  fs::FileHandle pipe(CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED,
                                       PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr));
  ASSERT_TRUE(pipe.Valid());
  fs::FileHandle connected(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  OVERLAPPED overlapped{};
  overlapped.hEvent = connected.Get();
  ConnectNamedPipe(pipe.Get(), &overlapped);
  fs::Session session;
  const fs::Folder& folder = session.Hold(WidePath(game.Path()));
  for (const std::wstring& name :
       {pipeName, std::wstring(L"\\??\\pipe\\havenlicht-test"),
        L"..\\..\\..\\..\\..\\pipe\\havenlicht-test-" + std::to_wstring(GetCurrentProcessId())})
    EXPECT_THROW(folder.OpenRead(name, fs::Sharing::Read).ReadAll(1000), InOutError);
  EXPECT_EQ(WaitForSingleObject(connected.Get(), 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the pipe saw a client";
  CancelIo(pipe.Get());
}

// The layer's own opens by path (the held folders) tell a pipe answering
// them nothing of the user: they ask for anonymous impersonation. The level
// a server gets is compared with a plain open's, where the system shows it.
// They follow the links on the way to a folder: those are the player's.
TEST(FileOpenFlagsTest, OpensByPathAskForAnonymousImpersonation) {
  EXPECT_EQ(fs::native::kByPathFlags & SECURITY_SQOS_PRESENT, static_cast<DWORD>(SECURITY_SQOS_PRESENT));
  EXPECT_EQ(fs::native::kByPathFlags & (SECURITY_IDENTIFICATION | SECURITY_IMPERSONATION | SECURITY_DELEGATION), 0u);
  EXPECT_EQ(fs::native::kByPathFlags & FILE_FLAG_OPEN_REPARSE_POINT, 0u);

  // The level a pipe server is given by a client opening it with `flags`.
  auto levelGiven = [](DWORD flags) -> std::optional<SECURITY_IMPERSONATION_LEVEL> {
    const std::wstring name = L"\\\\.\\pipe\\havenlicht-sqos-" + std::to_wstring(GetCurrentProcessId());
    fs::FileHandle pipe(
        CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 64, 64, 0, nullptr));
    fs::FileHandle client(
        CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, flags, nullptr));
    if (!pipe.Valid() || !client.Valid()) return std::nullopt;
    DWORD written = 0;
    char byte = 'x';
    // A server impersonates a client once it has read from it.
    WriteFile(client.Get(), &byte, 1, &written, nullptr);
    ReadFile(pipe.Get(), &byte, 1, &written, nullptr);
    if (!ImpersonateNamedPipeClient(pipe.Get())) return std::nullopt;
    HANDLE token = nullptr;
    std::optional<SECURITY_IMPERSONATION_LEVEL> level;
    if (OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &token)) {
      SECURITY_IMPERSONATION_LEVEL found{};
      DWORD size = 0;
      if (GetTokenInformation(token, TokenImpersonationLevel, &found, sizeof(found), &size)) level = found;
      CloseHandle(token);
    }
    RevertToSelf();
    return level;
  };
  // Wine 8 gives a pipe server the client's full impersonation whatever the
  // client asked for.
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  if (ntdll && GetProcAddress(ntdll, "wine_get_version"))
    GTEST_SKIP() << "Wine ignores the security quality of service of a pipe's client";
  const auto plain = levelGiven(0);
  const auto layer = levelGiven(fs::native::kByPathFlags);
  ASSERT_TRUE(plain && layer);
  EXPECT_EQ(*layer, SecurityAnonymous);
  EXPECT_NE(*plain, *layer);
}

}  // namespace
}  // namespace havenlicht
