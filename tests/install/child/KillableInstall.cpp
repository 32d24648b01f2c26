// killable_install.exe: runs an installation, or the start-up's recovery,
// and ends its own process without any clean-up just before a chosen file
// operation, the way a crash or a power cut ends the program.
//
//   killable_install install|install-held|recover <plan file> <operation index>
//
// The plan file holds, one per line: game folder, package folder, scenes
// folder (UTF-8), campaign name and the five scene names (Windows-1252
// bytes). The
// index counts the announced file operations from 0; an index equal to
// their number ends the process just after the last one. Exit code 77: it
// ended itself; 0: the work was done before the index was reached.
// install-held: the file of the operation with the index is held open
// without sharing (as another program would) and the process ends itself
// while the run waits for it, at its second pause; exit code 78 when there
// is no such file to hold, 79 when the run went on without waiting.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/FilePatience.h"
#include "fs/FileEvents.h"
#include "fs/Handle.h"
#include "install/InstallJournal.h"
#include "install/InstallRun.h"
#include "support/SilentInstallView.h"
#include "win/MessageBox.h"
#include "win/Text.h"

namespace {

constexpr UINT kEndedItself = 77;
constexpr int kNothingToHold = 78;
constexpr int kDidNotWait = 79;
constexpr int kPausesBeforeTheEnd = 2;
long killAt = -1;
long seen = 0;

void EndHere() { TerminateProcess(GetCurrentProcess(), kEndedItself); }

havenlicht::InstallPlan ReadPlan(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  lines.resize(9);
  havenlicht::InstallPlan plan;
  std::wstring* folders[] = {&plan.gameFolder, &plan.packageFolder, &plan.scenesFolder};
  for (int i = 0; i < 3; ++i) *folders[i] = havenlicht::win::PathFromUtf8(lines[i]).value_or(L"");
  plan.campaignName = lines[3];
  for (int n = 0; n < 5; ++n) plan.sceneNames[n] = lines[4 + n];
  return plan;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace havenlicht;
  if (argc != 4) {
    std::fprintf(stderr, "usage: killable_install install|recover <plan file> <operation index>\n");
    return 2;
  }
  const std::string mode = argv[1];
  const InstallPlan plan = ReadPlan(argv[2]);
  killAt = std::strtol(argv[3], nullptr, 10);
  win::SetMessageSink([](const win::Message&) {});
  const bool hold = mode == "install-held";
  fs::FileHandle held;
  bool nothingToHold = false;
  fs::SetFileOperationObserver([&](fs::FileOperation, const std::wstring& path) {
    if (seen++ != killAt) return;
    if (!hold) EndHere();
    held = fs::FileHandle(
        CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    nothingToHold = !held.Valid();
  });
  // The program's policy, ended in its second pause instead of sleeping.
  fs::Patience retry = PatientFileAccess();
  int pauses = 0;
  retry.wait = [&](unsigned) {
    if (++pauses == kPausesBeforeTheEnd) EndHere();
  };
  if (mode == "install" || hold) {
    test::SilentInstallView view;
    try {
      RunInstallation(plan, view, hold ? retry : fs::Patience{});
    } catch (const std::exception& e) {
      std::fprintf(stderr, "stopped: %s\n", e.what());
    }
  } else {
    RecoverInterruptedInstallation(plan.gameFolder, plan.packageFolder);
  }
  if (hold) return nothingToHold ? kNothingToHold : kDidNotWait;
  if (seen == killAt) EndHere();
  return 0;
}
