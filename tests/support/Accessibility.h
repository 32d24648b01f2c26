#pragma once
#include <windows.h>

#include <string>

namespace havenlicht::test {

// A window's client object as a screen reader reads it, through
// AccessibleObjectFromWindow (OBJID_CLIENT): in this process or across
// processes. Texts are Windows-1252 bytes; a missing text reads as empty.
struct AccessibleRead {
  long role = 0;
  std::string name;
  long state = 0;
  std::string defaultAction;
  std::string value;
};

// Throws std::runtime_error when the window has no accessible object.
AccessibleRead ReadAccessible(HWND window);

// Carries out the object's default action (accDoDefaultAction); returns its
// HRESULT.
long DoDefaultAction(HWND window);

// Readable names of the roles and states the program's controls use, for
// failure messages: "push button", "unavailable|invisible".
std::string RoleName(long role);
std::string StateNames(long state);

}  // namespace havenlicht::test
