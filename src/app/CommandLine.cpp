/*
 * Turns the raw command line into a StartRequest in two passes: Arguments splits the text, then
 * ReadCommandLine collects the switches and picks one mode after the last argument, so the order
 * of the switches does not matter.
 */
#include "app/CommandLine.h"

#include <vector>

namespace havenlicht {

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// The arguments after the program's name.
std::vector<std::wstring> Arguments(const std::wstring& commandLine) {
  std::vector<std::wstring> arguments;
  std::size_t at = 0;
  // The program's name: up to the closing quotation mark, or the first blank.
  if (at < commandLine.size() && commandLine[at] == L'"') {
    // Without a closing quotation mark the whole line counts as the name and no argument is left.
    const std::size_t close = commandLine.find(L'"', 1);
    at = close == std::wstring::npos ? commandLine.size() : close + 1;
  }
  while (at < commandLine.size() && !IsBlank(commandLine[at])) ++at;
  while (at < commandLine.size()) {
    while (at < commandLine.size() && IsBlank(commandLine[at])) ++at;
    // Trailing blanks end the loop here instead of adding an empty argument.
    if (at == commandLine.size()) break;
    std::wstring argument;
    bool quoted = false;
    for (; at < commandLine.size() && (quoted || !IsBlank(commandLine[at])); ++at) {
      // Quotation marks toggle the state and are dropped, so a quoted blank stays inside its
      // argument and "" yields an empty one.
      if (commandLine[at] == L'"')
        quoted = !quoted;
      else
        argument += commandLine[at];
    }
    arguments.push_back(argument);
  }
  return arguments;
}

// Capitals to small letters: A to Z, and the capitals of Latin-1 (Ü to ü).
wchar_t Small(wchar_t c) {
  if (c >= L'A' && c <= L'Z') return static_cast<wchar_t>(c - L'A' + L'a');
  // 0xD7 is the multiplication sign, which has no small form; Ü, 0xDC, becomes 0xFC.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<wchar_t>(c + 0x20);
  return c;
}

// The forms must be written in small letters, since only the argument is lowered. Lengths must
// match, so "/checks" is not taken for "/check".
bool IsOneOf(const std::wstring& argument, std::initializer_list<const wchar_t*> forms) {
  for (const wchar_t* form : forms) {
    const std::wstring known = form;
    if (known.size() != argument.size()) continue;
    bool same = true;
    for (std::size_t i = 0; same && i < known.size(); ++i) same = Small(argument[i]) == known[i];
    if (same) return true;
  }
  return false;
}

}  // namespace

StartRequest ReadCommandLine(const std::wstring& commandLine) {
  StartRequest request;
  bool check = false, help = false;
  for (const std::wstring& argument : Arguments(commandLine)) {
    if (argument.empty() || argument[0] != L'/') continue;
    if (IsOneOf(argument, {L"/pruefen", L"/pr\u00FCfen", L"/check"}))
      check = true;
    else if (IsOneOf(argument, {L"/still", L"/quiet"}))
      request.quiet = true;
    else if (IsOneOf(argument, {L"/?", L"/hilfe", L"/help"}))
      help = true;
    else if (request.unknownSwitch.empty())
      request.unknownSwitch = argument;
  }
  // quiet stays set beside any mode: "/still /foo" gives UnknownSwitch with quiet true.
  if (!request.unknownSwitch.empty())
    request.mode = StartMode::UnknownSwitch;
  else if (help)
    request.mode = StartMode::Help;
  else if (check)
    request.mode = StartMode::Check;
  else if (request.quiet)
    request.mode = StartMode::QuietAlone;
  return request;
}

}  // namespace havenlicht
