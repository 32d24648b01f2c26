#pragma once
#include <string>

namespace havenlicht {

// What the command line asks of the program.
enum class StartMode {
  Install,        // no switch: the ordinary start
  Check,          // /pruefen, /prüfen or /check: the check run
  Help,           // /?, /hilfe or /help: a box with the switches
  UnknownSwitch,  // a switch the program does not know: it says so and starts nothing
  QuietAlone,     // /still or /quiet without /pruefen: said so, nothing started
};

struct StartRequest {
  StartMode mode = StartMode::Install;
  // /still or /quiet: no box at all; the check run writes to standard output.
  bool quiet = false;
  // The first unknown switch, as given.
  std::wstring unknownSwitch;
};

// Reads the command line as GetCommandLineW gives it, the program's name
// first, split as the C runtime splits it (blanks between arguments,
// quotation marks around blanks). A switch begins with "/" and is known in
// any letter case (ü and Ü alike); an argument without "/" is no switch and
// is passed over, as it always was. An unknown switch wins over everything,
// then the help, then the check run.
StartRequest ReadCommandLine(const std::wstring& commandLine);

}  // namespace havenlicht
