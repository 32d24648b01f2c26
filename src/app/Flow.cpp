#include "app/Flow.h"

#include "ui/IntroWindow.h"
#include "ui/MainWindow.h"
#include "win/ErrorReport.h"
#include "win/MessagePump.h"

namespace havenlicht {

Flow::Flow(std::wstring programFolder) : programFolder_(std::move(programFolder)) {}

void Flow::CheckGame(IntroWindow& intro) {
  if (gameChecked_) return;
  gameChecked_ = true;
  intro_ = &intro;
  // Work of the start-up, which no window's event started: the intro window
  // stays movable and its close box works while the search runs.
  win::WorkScope work;
  // A check abandoned by an error ends the program: the error ends the run.
  if (!win::RunGuarded([this] { RunGameCheck(); })) outcome_ = ExitCode::ProgramError;
}

void Flow::CreateMainWindow(MainWindow& main) {
  main_ = &main;
  main.Create({[this] { CheckInstalled(); }, [this] { Install(); }, [this](int scene) { return ReadBriefing(scene); }});
  CheckPackage();
}

}  // namespace havenlicht
