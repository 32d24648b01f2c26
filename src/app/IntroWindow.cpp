#include "app/IntroWindow.h"

#include "app/GameFolderLookup.h"
#include "app/core/AppTexts.h"
#include "app/core/GameCheckTexts.h"
#include "install/InstallJournal.h"
#include "install/RecoveryTexts.h"
#include "package/PackageLoading.h"
#include "resource.h"
#include "ui/Fonts.h"
#include "win/ErrorReport.h"
#include "win/FileIo.h"
#include "win/MessageBox.h"
#include "win/Text.h"

namespace havenlicht {

namespace {

constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr int kAnimationSteps = 25000;
constexpr char kOutcomeGameFound[] = "FALSE";
constexpr char kOutcomeGameMissing[] = "TRUE";

}  // namespace

IntroWindow::IntroWindow() : Form(SystemColor(COLOR_BTNFACE)) {}

void IntroWindow::Create() {
  HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_HAVENLICHT));
  RegisterWindowClass(kClassName, 0, nullptr, icon);
  RECT frame{0, 0, kClientWidth, kClientHeight};
  AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
  int width = frame.right - frame.left;
  int height = frame.bottom - frame.top;
  int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  CreateWindowHandle(0, kClassName, kWindowCaption, kStyle, left, top, width, height, nullptr);
  CreateControls();
}

void IntroWindow::CreateControls() {
  EnImage1.Create(*this, 0, 0, IDR_INTRO_BACKGROUND);
  Label1.Create(*this, 24, 144, 353, 25, "Installation vorbereiten",
                {{kComicSans, 19, true}, RGB(255, 255, 255), TransparentLabel::Align::Center});
  Progress.Create(*this, 24, 201, 354, 15, {});
  Merker.Create(*this, 352, 8, 33, 13, "Merker", {{"MS Sans Serif", 11}}, false);
}

void IntroWindow::ShowAndCheck() {
  ShowWindow(Handle(), SW_SHOWNORMAL);
  SetForegroundWindow(Handle());
  UpdateWindow(Handle());
  // Normally the activation above has run the check; a window that the
  // system did not let come to the front gets it all the same.
  win::RunGuarded([this] { RunCheckOnce(); });
}

LRESULT IntroWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ACTIVATE: {
      LRESULT result = DefaultHandling(msg, wParam, lParam);
      if (LOWORD(wParam) != WA_INACTIVE && IsWindowVisible(Handle())) RunCheckOnce();
      return result;
    }
    case WM_CLOSE:
      // Not the main window: closing only hides it, also during the check.
      ShowWindow(Handle(), SW_HIDE);
      return 0;
    default:
      return Form::HandleMessage(msg, wParam, lParam);
  }
}

void IntroWindow::RunCheckOnce() {
  if (checked_) return;
  checked_ = true;
  FormActivate();
}

void IntroWindow::FormActivate() {
  Merker.SetCaption(kOutcomeGameMissing);
  Repaint();
  gameFolder_ = LocateGameFolder(FileFind);

  // A short show of progress; it draws each step at once and lets no
  // message through.
  Progress.SetPosition(0);
  Progress.SetMax(kAnimationSteps);
  for (int step = 0; step < kAnimationSteps; ++step) Progress.StepIt();
  Progress.SetPosition(0);

  if (gameFolder_.empty()) {
    win::ShowMessage(kGameNotFoundMessage, kCaptionError, win::MessageIcon::Error);
    return;
  }
  if (!SettleInterruptedInstallation()) return;
  // Whether the backup came about is not looked at.
  win::CopyFileReplacing(gameFolder_ + "text.cod", gameFolder_ + "textcod.bak");
  Dateinfo.SetFileName(gameFolder_ + kGameExecutable);
  gameVersion_ = Dateinfo.ProductVersion();
  Merker.SetCaption(kOutcomeGameFound);
  if (gameVersion_ != kExpectedGameVersion)
    win::ShowMessage(kGameVersionWarning, kCaptionNotice, win::MessageIcon::Warning);
}

bool IntroWindow::SettleInterruptedInstallation() {
  const RecoveryReport report = RecoverInterruptedInstallation(gameFolder_);
  switch (report.outcome) {
    case RecoveryReport::Outcome::NoJournal:
      return true;
    case RecoveryReport::Outcome::Undone:
      win::ShowMessage(kInstallationUndoneMessage, kCaptionNotice, win::MessageIcon::Information);
      return true;
    case RecoveryReport::Outcome::Finished:
      win::ShowMessage(kInstallationFinishedMessage, kCaptionNotice, win::MessageIcon::Information);
      // The package beside the program is gone, as after a completed run,
      // which ends the program too; another package goes on as usual.
      return CompareStringOrdinal(win::Widen(report.packageFolder).c_str(), -1, win::Widen(ProgramFolder()).c_str(), -1,
                                  TRUE) != CSTR_EQUAL;
    case RecoveryReport::Outcome::Unreadable:
      win::ShowMessage(UnreadableJournalMessage(report.journalPath), kCaptionError, win::MessageIcon::Error);
      return false;
    case RecoveryReport::Outcome::Stuck:
      win::ShowMessage(StuckRecoveryMessage(report.journalPath), kCaptionError, win::MessageIcon::Error);
      return false;
  }
  return false;
}

}  // namespace havenlicht
