#include "support/Links.h"

#include <windows.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "base/Paths.h"
#include "support/ChildProcess.h"
#include "support/PathText.h"

namespace havenlicht::test {

namespace {

using UnixFileName = char*(CDECL*)(LPCWSTR);

// The Unix path of an existing Windows path under Wine; empty elsewhere.
std::string UnixPath(UnixFileName toUnix, const std::wstring& path) {
  char* unix = toUnix(path.c_str());
  if (!unix) return {};
  std::string result(unix);
  HeapFree(GetProcessHeap(), 0, unix);
  return result;
}

UnixFileName WineUnixFileName() {
  return reinterpret_cast<UnixFileName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
}

// The Unix path of a Windows path whose folder exists.
std::string UnixPathInFolder(UnixFileName toUnix, const std::wstring& path) {
  const std::wstring folder = FolderOfPath(path);
  const std::string folderPath = UnixPath(toUnix, folder);
  if (folderPath.empty()) return {};
  return folderPath + (folderPath.back() == '/' ? "" : "/") + NarrowPath(path.substr(folder.size()));
}

// Runs a Unix program (Wine starts one given by its \\?\unix\ path).
bool RunUnix(const wchar_t* program, const std::wstring& command) {
  ChildProcess child;
  try {
    child = StartChildWithCommandLine(program, command);
  } catch (const std::runtime_error&) {
    return false;  // reported by the start
  }
  // Under Wine 8 the handle of a Unix program does not tell when it ends,
  // nor its exit code: the caller looks for what the program did.
  WaitForSingleObject(child.process.Get(), 10000);
  return true;
}

// Waits until `done` holds, up to five seconds.
bool WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 250; ++i) {
    if (done()) return true;
    Sleep(20);
  }
  return false;
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A Unix path as Wine's file calls take it: \\?\unix\tmp\...
std::wstring UnixAsWindows(const std::string& unixPath) {
  std::wstring path = L"\\\\?\\unix" + WidePath(unixPath);
  for (wchar_t& c : path)
    if (c == L'/') c = L'\\';
  return path;
}

}  // namespace

void RemoveSymbolicLink(const std::string& link, bool folder) {
  const std::wstring wideLink = WidePath(link);
  const UnixFileName toUnix = WineUnixFileName();
  if (!toUnix) {
    folder ? RemoveDirectoryW(wideLink.c_str()) : DeleteFileW(wideLink.c_str());
    return;
  }
  const std::string unixLink = UnixPathInFolder(toUnix, wideLink);
  if (!unixLink.empty() && RunUnix(L"\\\\?\\unix\\bin\\rm", L"rm -f \"" + WidePath(unixLink) + L"\""))
    WaitFor([&] { return !Exists(wideLink); });
}

bool MakeSymbolicLink(const std::string& link, const std::string& target, bool folder) {
  const std::wstring wideLink = WidePath(link), wideTarget = WidePath(target);
  const UnixFileName toUnix = WineUnixFileName();
  if (!toUnix) {
    return CreateSymbolicLinkW(wideLink.c_str(), wideTarget.c_str(),
                               (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | 0x2 /* unprivileged create */) != FALSE;
  }
  // The link's folder exists; the target may not, its folder does.
  const std::string unixLink = UnixPathInFolder(toUnix, wideLink);
  const std::string unixTarget = UnixPathInFolder(toUnix, wideTarget);
  if (unixLink.empty() || unixTarget.empty()) return false;
  if (!RunUnix(L"\\\\?\\unix\\bin\\ln", L"ln -s \"" + WidePath(unixTarget) + L"\" \"" + WidePath(unixLink) + L"\""))
    return false;
  // A link to a missing target shows as nothing: a moment for ln is all it gets.
  if (!Exists(wideTarget)) return Sleep(200), true;
  return WaitFor([&] { return Exists(wideLink); });
}

UnixFolder::UnixFolder(const std::string& hint)
    : path_("/tmp/havenlicht-" + hint + "-" + std::to_string(GetCurrentProcessId())) {
  if (!WineUnixFileName()) return;
  const std::wstring wide = WidePath(path_);
  made_ = RunUnix(L"\\\\?\\unix\\bin\\mkdir", L"mkdir -p \"" + wide + L"\"") &&
          WaitFor([&] { return Exists(UnixAsWindows(path_)); });
}

UnixFolder::~UnixFolder() {
  if (made_) RunUnix(L"\\\\?\\unix\\bin\\rm", L"rm -rf \"" + WidePath(path_) + L"\"");
}

bool UnixFolder::LinkFrom(const std::string& link, const std::string& below) const {
  const UnixFileName toUnix = WineUnixFileName();
  if (!made_ || !toUnix) return false;
  const std::wstring wideLink = WidePath(link);
  const std::string unixLink = UnixPathInFolder(toUnix, wideLink);
  if (unixLink.empty()) return false;
  const std::string target = below.empty() ? path_ : path_ + "/" + below;
  if (!RunUnix(L"\\\\?\\unix\\bin\\ln", L"ln -s \"" + WidePath(target) + L"\" \"" + WidePath(unixLink) + L"\""))
    return false;
  return WaitFor([&] { return Exists(wideLink); });
}

}  // namespace havenlicht::test
