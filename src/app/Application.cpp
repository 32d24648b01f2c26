#include "app/Application.h"

#include <windows.h>

#include <string>
#include <vector>

#include "app/ErrorTexts.h"
#include "app/ProgramFolder.h"
#include "app/RunLog.h"
#include "resource.h"
#include "ui/AboutBox.h"
#include "ui/Dpi.h"
#include "ui/IntroWindow.h"
#include "ui/KeyboardNavigation.h"
#include "ui/MainWindow.h"
#include "ui/ScaledPicture.h"
#include "win/ErrorReport.h"

namespace havenlicht {

Application::Application() : flow_(ProgramFolder()) { win::SetErrorReporter(&ShowErrorReport); }

Application::~Application() {
  // The windows go first: their events call into the flow.
  mainform_.reset();
  introwin_.reset();
  aboutBox_.reset();
}

int Application::Run() {
  try {
    CreateWindows();
  } catch (...) {
    if (introwin_ && introwin_->Handle()) introwin_->Show(false);
    throw;
  }
  if (flow_.GameFound() && mainform_->Handle()) {
    // The main window is shown right after, activated.
    introwin_->HideForNext();
    RunMessageLoop();
  } else {
    introwin_->Show(false);
  }
  return static_cast<int>(flow_.Outcome());
}

void Application::CreateWindows() {
  // The pictures both windows show at once, decoded on another processor
  // meanwhile. Not the briefing panel's: the panel is hidden until a
  // briefing is shown, and its picture is decoded when it is first drawn.
  pictures_ = std::make_unique<PicturePreparation>(
      std::vector<int>{IDR_INTRO_BACKGROUND, IDR_PARCHMENT, IDR_SHIP, IDR_TICK}, DpiScale(SystemDpi()));
  introwin_ = std::make_unique<IntroWindow>();
  introwin_->Create();
  introwin_->ShowActivated();
  flow_.CheckGame(*introwin_);
  // What the check's messages uncovered, and the bar set back.
  introwin_->PaintPending();
  if (!flow_.GameFound()) return;
  mainform_ = std::make_unique<MainWindow>();
  // The package check runs in here; when it closes the window, the program
  // ends without going on. The hidden about box is made once the main
  // window is on the screen: nobody can ask for it before the message loop
  // runs, and the player sees the main window that much sooner.
  flow_.CreateMainWindow(*mainform_);
}

void Application::CreateAboutBox() {
  aboutBox_ = std::make_unique<AboutBox>();
  aboutBox_->Create();
  mainform_->SetAboutBox(aboutBox_.get());
}

void Application::RunMessageLoop() {
  mainform_->ShowActive();
  // Should another program have taken the front meanwhile (the player may
  // have clicked there during the check), the main window takes it back,
  // as far as the system lets it, so that it is activated (and its
  // activation handler runs) as it is shown.
  SetForegroundWindow(mainform_->Handle());
  CreateAboutBox();
  // The start's record goes to the disk once the main window is painted and
  // nothing waits in the queue: the player does not wait for the log to see
  // the window. (Without a main window the record is written as the
  // program ends.)
  bool startWritten = false;
  MSG msg;
  for (;;) {
    if (!startWritten && !PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      WriteRunLog();
      startWritten = true;
    }
    if (GetMessageW(&msg, nullptr, 0, 0) <= 0) break;
    if (HandleDialogKey(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

}  // namespace havenlicht
