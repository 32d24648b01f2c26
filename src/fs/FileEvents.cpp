/*
 * Hands each announced operation to the one process-wide observer, which runs to its end before
 * the caller goes on.
 */
#include "fs/FileEvents.h"

#include <utility>

namespace havenlicht::fs {

namespace {

FileOperationObserver fileOperationObserver;

}  // namespace

void NoteFileOperation(FileOperation kind, const std::wstring& path) {
  // Calling an empty std::function would throw.
  if (fileOperationObserver) fileOperationObserver(kind, path);
}

void SetFileOperationObserver(FileOperationObserver observer) { fileOperationObserver = std::move(observer); }

}  // namespace havenlicht::fs
