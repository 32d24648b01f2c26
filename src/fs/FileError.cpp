/*
 * Maps each FileOp to a fixed phrase for the log; the phrases are string literals, so the pointer
 * stays valid and nobody frees it.
 */
#include "fs/FileError.h"

namespace havenlicht::fs {

const char* OperationText(FileOp op) {
  switch (op) {
    case FileOp::Hold:
      return "holding the folder";
    case FileOp::Read:
      return "reading";
    case FileOp::Create:
      return "creating";
    case FileOp::Write:
      return "writing";
    case FileOp::Replace:
      return "replacing";
    case FileOp::Copy:
      return "copying";
    case FileOp::Rename:
      return "renaming";
    case FileOp::Remove:
      return "removing";
  }
  // Reached only by a value outside the enumerators.
  return "working on";
}

}  // namespace havenlicht::fs
