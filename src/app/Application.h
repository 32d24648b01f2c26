#pragma once
#include <memory>

#include "app/Flow.h"

namespace havenlicht {

class AboutBox;
class IntroWindow;
class MainWindow;
class PicturePreparation;

// The application object: runs the start-up and owns the program's three
// windows, which it destroys when it goes.
class Application {
 public:
  // Makes the standard error report speak the program's texts.
  Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  ~Application();

  // The whole run: the intro window shown and the game check run, then,
  // when the game was found, the main window with the package check and the
  // message loop until the main window closes. Returns the
  // exit code (ExitCode, as the flow earned it). An error while the windows are built leaves the intro
  // window hidden and goes on to the caller.
  int Run();

 private:
  // Creates the windows; the game check runs once the intro window is shown.
  void CreateWindows();
  // The about box, hidden, handed to the main window.
  void CreateAboutBox();
  void RunMessageLoop();

  // Goes last: its thread may still be at work while the windows go.
  std::unique_ptr<PicturePreparation> pictures_;
  std::unique_ptr<IntroWindow> introwin_;
  std::unique_ptr<MainWindow> mainform_;
  std::unique_ptr<AboutBox> aboutBox_;
  // The work between the windows; it outlives them, whose events it handles.
  Flow flow_;
};

}  // namespace havenlicht
