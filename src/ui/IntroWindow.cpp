#include "ui/IntroWindow.h"

#include "resource.h"
#include "ui/Fonts.h"
#include "ui/ProgramIcon.h"
#include "ui/WindowTexts.h"

namespace havenlicht {

namespace {

constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr int kAnimationSteps = 25000;

}  // namespace

IntroWindow::IntroWindow() : Form(SystemColor(COLOR_BTNFACE)) {}

void IntroWindow::Create() {
  const WindowIcons icons = ProgramIcons();
  RegisterWindowClass(kClassName, 0, nullptr, icons.largeIcon, icons.smallIcon);
  CreateForm(0, kClassName, kWindowCaption, kStyle, {kClientWidth, kClientHeight}, std::nullopt);
  CreateControls();
}

void IntroWindow::CreateControls() {
  EnImage1.Create(*this, 0, 0, IDR_INTRO_BACKGROUND);
  Label1.Create(*this, 24, 144, 353, 25, "Installation vorbereiten",
                {{kComicSans, 19, true}, RGB(255, 255, 255), TransparentLabel::Align::Center});
  Progress.Create(*this, 24, 201, 354, 15, {});
  Merker.Create(*this, 352, 8, 33, 13, "Merker", {{"MS Sans Serif", 11}}, false);
}

void IntroWindow::ShowActivated() {
  ShowWindow(Handle(), SW_SHOWNORMAL);
  SetForegroundWindow(Handle());
  UpdateWindow(Handle());
}

void IntroWindow::BeginGameCheck() {
  Merker.SetCaption("TRUE");
  // Drawn whole as it was shown: only what changed since.
  PaintPending();
}

void IntroWindow::ShowGameFound() { Merker.SetCaption("FALSE"); }

LRESULT IntroWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CLOSE:
      // Not the main window: closing only hides it, also during the check.
      ShowWindow(Handle(), SW_HIDE);
      return 0;
    case WM_SHOWWINDOW:
      // Hidden, the window is done with (the start-up never shows it again):
      // its picture, four times the memory at 200 %, is freed before the
      // main window is shown. Painted after all, it is decoded anew.
      if (!wParam) EnImage1.ReleasePicture();
      return Form::HandleMessage(msg, wParam, lParam);
    default:
      return Form::HandleMessage(msg, wParam, lParam);
  }
}

void IntroWindow::ShowGameCheckProgress() {
  Progress.SetPosition(0);
  Progress.SetMax(kAnimationSteps);
  for (int step = 0; step < kAnimationSteps; ++step) Progress.StepIt();
  Progress.SetPosition(0);
}

}  // namespace havenlicht
