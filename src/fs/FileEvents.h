#pragma once
#include <functional>
#include <string>

namespace havenlicht::fs {

// What a file operation of the program is about to do to the file it names.
enum class FileOperation {
  Read,    // opens an existing file for reading
  Write,   // creates the file, or opens it to write it
  CopyTo,  // a copy is about to replace or create the file
  MoveTo,  // a file is about to be moved over (or to) this name
  Delete,  // the file is about to be deleted
};

// Called by the file layer (its Folder methods) at the start of every file operation.
// Does nothing unless an observer is set.
void NoteFileOperation(FileOperation kind, const std::wstring& path);

// Sets the one observer, or clears it with nullptr. For tests, which use it
// to change a file just before the program touches it (fault injection).
using FileOperationObserver = std::function<void(FileOperation kind, const std::wstring& path)>;
void SetFileOperationObserver(FileOperationObserver observer);

}  // namespace havenlicht::fs
