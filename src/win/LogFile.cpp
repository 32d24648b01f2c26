#include "win/LogFile.h"

#include <algorithm>
#include <exception>

#include "base/Error.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "fs/Session.h"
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
    fs::Session session;
    const fs::Folder* folder = session.HoldIfPresent(FolderOfPath(path));
    if (!folder || !folder->Has(NameOf(path))) return {};
    fs::File log = folder->OpenRead(NameOf(path), fs::Sharing::ReadWrite);
    const std::uint64_t size = log.Size();
    const std::uint64_t wanted = std::min<std::uint64_t>(size, limit);
    return log.ReadAt(size - wanted, static_cast<std::size_t>(wanted));
  } catch (const Error& failure) {
    if (failure.Code() == fs::kLinkRefusedCode)
      LogFact("earlier log not read (a link, or a file of more than one name): " + Utf8ForLog(path));
    return {};
  } catch (const std::exception&) {
    return {};
  }
}

bool ReplaceLog(const std::wstring& path, std::string_view bytes, bool durable) {
  try {
    fs::Session session;
    session.Hold(FolderOfPath(path)).Replace(NameOf(path), bytes, {NameOf(path) + L".new", false, durable});
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace havenlicht::win
