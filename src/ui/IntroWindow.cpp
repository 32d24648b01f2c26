#include "ui/IntroWindow.h"

#include "game/GameFileView.h"
#include "game/GameFolderLookup.h"
#include "game/SystemVirtualization.h"
#include "install/InstallJournal.h"
#include "resource.h"
#include "ui/Fonts.h"
#include "ui/WindowTexts.h"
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
constexpr char kExpectedGameVersion[] = "1, 0, 0, 5";

// Copies the table the game reads to "textcod.bak" where an installation
// writes: in a protected folder that is the user's VirtualStore, made where
// missing, as the copy of a virtualized program would land there. Failures
// are silent.
void BackUpTextTable(const GameFileView& files, VirtualizationProbe& probe) {
  try {
    if (files.writeFolder != files.gameFolder) win::CreateFolders(files.writeFolder);
  } catch (const std::exception&) {
    return;
  }
  win::CopyFileReplacing(files.GameReads(L"text.cod", probe), files.WritePath(L"textcod.bak"));
}

}  // namespace

IntroWindow::IntroWindow(std::wstring programFolder)
    : Form(SystemColor(COLOR_BTNFACE)), programFolder_(std::move(programFolder)) {}

void IntroWindow::Create() {
  HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_HAVENLICHT));
  RegisterWindowClass(kClassName, 0, nullptr, icon);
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
  const std::wstring gameFolder = LocateGameFolder(FileFind);

  // A short show of progress; it draws each step at once and lets no
  // message through.
  Progress.SetPosition(0);
  Progress.SetMax(kAnimationSteps);
  for (int step = 0; step < kAnimationSteps; ++step) Progress.StepIt();
  Progress.SetPosition(0);

  if (gameFolder.empty()) {
    win::ShowMessage(kGameNotFoundMessage, kCaptionError, win::MessageIcon::Error);
    return;
  }
  // An interrupted run left its journal where it wrote: in the game folder
  // or, for a game under a protected folder, in the user's VirtualStore.
  SystemVirtualization system;
  if (!SettleInterruptedInstallation(gameFolder)) return;
  const std::wstring storeFolder = ViewGameFolder(gameFolder, system).storeFolder;
  if (!storeFolder.empty() && !SettleInterruptedInstallation(storeFolder)) return;
  // The backup is of the table the game reads, kept where an installation
  // would write it; decided after the recovery, which may have taken back a
  // table. Whether the backup came about is not looked at.
  BackUpTextTable(ViewGameFolder(gameFolder, system), system);
  Dateinfo.SetFileName(gameFolder + win::Widen(kGameExecutable));
  const std::string gameVersion = Dateinfo.ProductVersion();
  Merker.SetCaption(kOutcomeGameFound);
  if (gameVersion != kExpectedGameVersion)
    win::ShowMessage(kGameVersionWarning, kCaptionNotice, win::MessageIcon::Warning);
}

bool IntroWindow::SettleInterruptedInstallation(const std::wstring& gameFolder) {
  const RecoveryReport report = RecoverInterruptedInstallation(gameFolder, win::PatientFileAccess());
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
      return CompareStringOrdinal(report.packageFolder.c_str(), -1, programFolder_.c_str(), -1, TRUE) != CSTR_EQUAL;
    case RecoveryReport::Outcome::Unreadable:
      win::ShowMessage(win::Widen(kUnreadableJournalBefore) + report.journalPath + win::Widen(kUnreadableJournalAfter),
                       win::Widen(kCaptionError), win::MessageIcon::Error);
      return false;
    case RecoveryReport::Outcome::Stuck:
      win::ShowMessage(win::Widen(kStuckRecoveryBefore) + report.journalPath + win::Widen(kStuckRecoveryAfter),
                       win::Widen(kCaptionError), win::MessageIcon::Error);
      return false;
  }
  return false;
}

}  // namespace havenlicht
