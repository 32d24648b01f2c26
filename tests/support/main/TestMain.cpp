// Test entry point for the test programs that run under Wine. The standard
// error report speaks the program's texts, as in the program.
#include <gtest/gtest.h>

#include "app/ErrorTexts.h"
#include "win/ErrorReport.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  havenlicht::win::SetErrorReporter(&havenlicht::ShowErrorReport);
  return RUN_ALL_TESTS();
}
