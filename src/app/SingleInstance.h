#pragma once
#include <windows.h>

namespace havenlicht {

// One instance of the program at a time in a Windows session: a player who
// starts it twice (a double click that seemed to do nothing while the drive
// search ran) gets the running one's window to the front instead of a
// second program that would meet the first one's installation. The first
// instance holds a named mutex for its life and leaves its process ID where
// a second one finds it. The check run for authors changes nothing and
// takes no part in this.
class SingleInstance {
 public:
  SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;
  ~SingleInstance();

  // Whether this is the only instance (also when the system gave no mutex
  // at all: then nothing keeps two apart, and the journal still does).
  bool First() const { return first_; }
  // Brings the running instance's front window (a message box of it, when
  // it shows one) to the front. Changes nothing else.
  void ShowRunning() const;

 private:
  HANDLE mutex_ = nullptr;
  HANDLE shared_ = nullptr;
  bool first_ = true;
};

}  // namespace havenlicht
