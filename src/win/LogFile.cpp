#include "win/LogFile.h"

#include <algorithm>
#include <exception>

#include "base/Error.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "win/FileIo.h"
#include "win/FileLinks.h"
#include "win/FileSession.h"
#include "win/LogText.h"

namespace havenlicht::win {

namespace {

std::wstring NameOf(const std::wstring& path) { return path.substr(FolderOfPath(path).size()); }

}  // namespace

// Both go through the program's file layer: the log's folder is held, the
// log is opened relative to it, and a link or a file of more than one name
// is never read or written through.
std::string ReadEarlierLog(const std::wstring& path, std::size_t limit) {
  try {
    FileSession session;
    const HeldFolder* folder = session.HoldIfPresent(FolderOfPath(path));
    if (!folder || !IsFileIn(*folder, NameOf(path))) return {};
    InFile log = InFile::Open(session, *folder, NameOf(path), Sharing::ReadWrite);
    const std::uint64_t size = log.Size();
    const std::uint64_t wanted = std::min<std::uint64_t>(size, limit);
    return log.ReadRange(size - wanted, static_cast<std::size_t>(wanted));
  } catch (const Error& failure) {
    if (failure.Code() == kLinkRefusedCode)
      LogFact("earlier log not read (a link, or a file of more than one name): " + Utf8ForLog(path));
    return {};
  } catch (const std::exception&) {
    return {};
  }
}

bool ReplaceLog(const std::wstring& path, std::string_view bytes) {
  try {
    FileSession session;
    const HeldFolder& folder = session.Hold(FolderOfPath(path));
    ReplaceFileContents(session, folder, NameOf(path), bytes, {NameOf(path) + L".new", false, false});
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace havenlicht::win
