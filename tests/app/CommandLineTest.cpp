// The command line: which switches start what, in every form a user types.
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace havenlicht {
namespace {

TEST(CommandLineTest, EverySwitchFormInAnyCaseAndAnUnknownOne) {
  const struct {
    const wchar_t* commandLine;
    StartMode mode;
    bool quiet;
    const wchar_t* unknownSwitch;
  } cases[] = {
      {L"Havenlicht.exe", StartMode::Install, false, L""},
      {L"\"C:\\Pakete\\Nordmeer\\Havenlicht.exe\"", StartMode::Install, false, L""},
      {L"", StartMode::Install, false, L""},
      // The check run: /pruefen, /prüfen with its umlaut, /check, in any case.
      {L"\"C:\\Pakete\\Nordmeer\\Havenlicht.exe\" /pruefen", StartMode::Check, false, L""},
      {L"Havenlicht.exe /PRUEFEN", StartMode::Check, false, L""},
      {L"Havenlicht.exe /pr\u00FCfen", StartMode::Check, false, L""},
      {L"Havenlicht.exe /PR\u00DCFEN", StartMode::Check, false, L""},
      {L"Havenlicht.exe /Pr\u00DCfen", StartMode::Check, false, L""},
      {L"Havenlicht.exe /check", StartMode::Check, false, L""},
      {L"Havenlicht.exe /Check", StartMode::Check, false, L""},
      {L"Havenlicht.exe\t\"/check\"", StartMode::Check, false, L""},
      // Quiet, with the check run, in either order and any case.
      {L"Havenlicht.exe /pruefen /still", StartMode::Check, true, L""},
      {L"Havenlicht.exe /STILL /Pruefen", StartMode::Check, true, L""},
      {L"Havenlicht.exe /check /quiet", StartMode::Check, true, L""},
      {L"Havenlicht.exe /pr\u00FCfen /Quiet", StartMode::Check, true, L""},
      // Quiet alone starts nothing.
      {L"Havenlicht.exe /still", StartMode::QuietAlone, true, L""},
      {L"Havenlicht.exe /QUIET", StartMode::QuietAlone, true, L""},
      // The help wins over the check run.
      {L"Havenlicht.exe /?", StartMode::Help, false, L""},
      {L"Havenlicht.exe /hilfe", StartMode::Help, false, L""},
      {L"Havenlicht.exe /HELP", StartMode::Help, false, L""},
      {L"Havenlicht.exe /pruefen /?", StartMode::Help, false, L""},
      {L"Havenlicht.exe /? /still", StartMode::Help, true, L""},
      // An unknown switch wins over everything, and the first is named.
      {L"Havenlicht.exe /pruefenx", StartMode::UnknownSwitch, false, L"/pruefenx"},
      {L"Havenlicht.exe /pruefen /stil", StartMode::UnknownSwitch, false, L"/stil"},
      {L"Havenlicht.exe /still /x /y", StartMode::UnknownSwitch, true, L"/x"},
      {L"Havenlicht.exe /? /Install", StartMode::UnknownSwitch, false, L"/Install"},
      {L"Havenlicht.exe /", StartMode::UnknownSwitch, false, L"/"},
      {L"Havenlicht.exe \"/check mit Leerzeichen\"", StartMode::UnknownSwitch, false, L"/check mit Leerzeichen"},
      {L"Havenlicht.exe /pr\u00E4fen", StartMode::UnknownSwitch, false, L"/pr\u00E4fen"},
      // Arguments without "/" are no switches and are passed over, as a file
      // dropped on the program gives one.
      {L"Havenlicht.exe egal \"noch etwas\" /pruefen", StartMode::Check, false, L""},
      {L"Havenlicht.exe pruefen", StartMode::Install, false, L""},
      {L"Havenlicht.exe -check", StartMode::Install, false, L""},
      {L"Havenlicht.exe \"C:\\Pakete\\Nordmeer\\Kartwerk.ini\"", StartMode::Install, false, L""},
      // The program's own name is no argument, also when it reads so.
      {L"\"C:\\a b\\/check\" x", StartMode::Install, false, L""},
      {L"C:\\check\\/pruefen", StartMode::Install, false, L""},
  };
  for (const auto& c : cases) {
    const StartRequest request = ReadCommandLine(c.commandLine);
    EXPECT_EQ(request.mode, c.mode) << testing::PrintToString(c.commandLine);
    EXPECT_EQ(request.quiet, c.quiet) << testing::PrintToString(c.commandLine);
    EXPECT_EQ(request.unknownSwitch, c.unknownSwitch) << testing::PrintToString(c.commandLine);
  }
}

}  // namespace
}  // namespace havenlicht
