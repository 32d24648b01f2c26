/*
 * Runs AsksForCheckRun over a table of whole command lines, program name included, and compares
 * each answer with the expected one.
 */
#include <gtest/gtest.h>

#include "app/CheckRun.h"

namespace havenlicht {
namespace {

// The rows expecting false include near misses: a letter too many, a missing slash, a dash instead
// of it, and quotes that join several words into one argument.
TEST(CheckRunArguments, OnlyPruefenOrCheckAsAnArgumentInAnyCaseAsksForIt) {
  const struct {
    const wchar_t* commandLine;
    bool asks;
  } cases[] = {
      {L"Havenlicht.exe", false},
      {L"\"C:\\Pakete\\Nordmeer\\Havenlicht.exe\"", false},
      {L"\"C:\\Pakete\\Nordmeer\\Havenlicht.exe\" /pruefen", true},
      {L"Havenlicht.exe /check", true},
      {L"Havenlicht.exe /PRUEFEN", true},
      {L"Havenlicht.exe /Check", true},
      {L"Havenlicht.exe egal \"noch etwas\" /pruefen", true},
      {L"Havenlicht.exe\t\"/check\"", true},
      {L"Havenlicht.exe /pruefenx", false},
      {L"Havenlicht.exe pruefen", false},
      {L"Havenlicht.exe -check", false},
      {L"Havenlicht.exe \"/check mit Leerzeichen\"", false},
      // The program's own name is no argument, also when it reads so.
      {L"\"C:\\a b\\/check\" x", false},
      {L"C:\\check\\/pruefen", false},
      {L"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AsksForCheckRun(c.commandLine), c.asks) << testing::PrintToString(c.commandLine);
}

}  // namespace
}  // namespace havenlicht
