#include "ui/MainWindow.h"

#include "game/GameFileView.h"
#include "game/GameFolderLookup.h"
#include "game/SystemVirtualization.h"
#include "install/InstallRun.h"
#include "package/PackageFiles.h"
#include "package/PackageLoading.h"
#include "package/core/SceneLayout.h"
#include "resource.h"
#include "ui/AboutBox.h"
#include "ui/WindowTexts.h"
#include "win/MessageBox.h"

namespace havenlicht {

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kMaroon = RGB(128, 0, 0);
constexpr int kRowTop = 136;  // the scene rows: top 136 + 32 * n
constexpr int kRowStep = 32;

int RowTop(int scene) { return kRowTop + kRowStep * scene; }

FlatButton::Style CaptionButton() { return {FlatButton::Look::Transparent, {kComicSans, 15, true}, kWhite}; }

}  // namespace

MainWindow::MainWindow() : Form(SystemColor(COLOR_MENU)) {}

void MainWindow::Create(const std::wstring& packageFolder) {
  packageFolder_ = packageFolder;
  HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_HAVENLICHT));
  RegisterWindowClass(kClassName, 0, nullptr, icon);
  DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  CreateForm(0, kClassName, kWindowCaption, style, {kClientWidth, kClientHeight}, POINT{kLeft, kTop});
  CreateControls();
  FormCreate();
}

void MainWindow::CreateControls() {
  Hintergrund.Create(*this, 0, 0, IDR_PARCHMENT);
  Kampagnenname.Create(*this, 40, 44, 305, 30, {},
                       {{kComicSans, 17}, RGB(0, 0, 0), TransparentLabel::Align::Center, true});

  Scroll.Create(*this, 394, 21, 257, 334, false);
  Scroll.SetCreditsFont({kComicSans, 13, true}, kWhite);
  Scroll.SetBackgroundImage(IDR_PANEL_PARCHMENT);
  Scroll.SetBackgroundColor(kMaroon);
  Scroll.SetBorder(true, RGB(239, 233, 224));
  Scroll.SetInterval(30);
  Scroll.SetOnClick([this] { ScrollClick(); });

  for (int scene = kSceneSlots - 1; scene >= 0; --scene) {
    Name[scene].Create(*this, 88, RowTop(scene), 250, 25, {},
                       {{kComicSans, 15, true}, kWhite, TransparentLabel::Align::Left, true});
  }
  Schiff.Create(*this, 379, 0, IDR_SHIP);
  PB.Create(*this, 24, 304, 336, 17, {true, RGB(51, 102, 153), RGB(162, 154, 130)}, false);
  PB.SetMax(7000);
  for (int scene = 0; scene < kSceneSlots; ++scene) Okay[scene].Create(*this, 352, RowTop(scene), IDR_TICK, false);
  Label1.Create(*this, 24, 355, 46, 16, "V 1.1.3.5", {{kTrebuchet, 11}, kWhite});

  Installieren.Create(*this, 232, 328, 129, 25, "Installieren", CaptionButton());
  Installieren.SetOnClick([this] { InstallierenClick(); });
  Beenden.Create(*this, 24, 328, 137, 25, "Beenden", CaptionButton());
  Beenden.SetOnClick([this] { BeendenClick(); });
  Memo10.Create(*this, 400, 456, 265, 41, {kTrebuchet, 13, true});
  for (int scene = 0; scene < kSceneSlots; ++scene) {
    Auftragstext[scene].Create(*this, 8, RowTop(scene), 65, 25, {}, CaptionButton(), false);
    Auftragstext[scene].SetGlyph(IDB_SEALED_SCROLL);
    Auftragstext[scene].SetOnClick([this, scene] { AuftragstextClick(scene); });
  }
  Info.Create(*this, 168, 328, 57, 25, "Info", CaptionButton());
  Info.SetOnClick([this] { InfoClick(); });

  // The briefing buttons top to bottom, then the bottom row left to right.
  std::vector<Control*> tabOrder;
  for (FlatButton& button : Auftragstext) tabOrder.push_back(&button);
  for (FlatButton* button : {&Beenden, &Info, &Installieren}) tabOrder.push_back(button);
  SetTabOrder(std::move(tabOrder));
}

Control* MainWindow::FirstFocus() const {
  if (CanFocus(&Installieren)) return const_cast<FlatButton*>(&Installieren);
  return CanFocus(&Beenden) ? const_cast<FlatButton*>(&Beenden) : nullptr;
}

LRESULT MainWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ACTIVATE:
      // The first activation after the window was shown, and only that one:
      // the focus coming back from a message box or the about box is not it.
      if (LOWORD(wParam) != WA_INACTIVE && IsWindowVisible(Handle())) FirstActivation();
      return DefaultHandling(msg, wParam, lParam);
    case WM_WINDOWPOSCHANGED:
      // Already the active window while hidden: showing it is the activation.
      if ((reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_SHOWWINDOW) && GetActiveWindow() == Handle()) {
        FirstActivation();
      }
      return DefaultHandling(msg, wParam, lParam);
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return Form::HandleMessage(msg, wParam, lParam);
  }
}

void MainWindow::ScaleChanged() { Memo10.ApplyScale(); }

void MainWindow::FirstActivation() {
  if (activated_) return;
  activated_ = true;
  FormActivate();
}

void MainWindow::BeendenClick() { SendMessageW(Handle(), WM_CLOSE, 0, 0); }

void MainWindow::InfoClick() {
  if (about_) about_->ShowModal(Handle());
}

void MainWindow::FormCreate() {
  viewer_.Reset();
  const std::wstring gameFolder = LocateGameFolder();
  if (gameFolder.empty()) {
    package_.state = PackageState::GameMissing;
    win::ShowMessage(kGameMissingMessage, kCaptionError, win::MessageIcon::Error);
    Installieren.Show(false);
    return;
  }
  try {
    package_ = LoadPackage(gameFolder, packageFolder_);
    if (package_.state == PackageState::PackageMissing) {
      DamagedPackageResponse();
      return;
    }
    const PackageDescription& description = package_.description;
    Kampagnenname.SetCaption(description.campaignName);
    viewer_.SetAuthorName(description.authorName);
    for (int i = 0; i < package_.rowsShown; ++i) Name[i].SetCaption(description.sceneNames[i]);
    if (package_.state == PackageState::PackageDamaged) {
      DamagedPackageResponse();
      return;
    }
    for (int i = 0; i < kSceneSlots; ++i) Auftragstext[i].Show(package_.briefingButtons[i]);
    PB.SetMax(package_.progressMax);
  } catch (const std::exception&) {
    win::ShowMessage(kFileSystemErrorMessage, kCaptionError, win::MessageIcon::Error);
    // Destroying the window ends the program before it was ever shown.
    DestroyWindow(Handle());
  }
}

void MainWindow::DamagedPackageResponse() {
  win::ShowMessage(kPackageDamagedMessage, kCaptionError, win::MessageIcon::Error);
  Installieren.Show(false);
  Installieren.Enable(false);
  for (auto& button : Auftragstext) button.Enable(false);
}

void MainWindow::FormActivate() {
  // Only a package whose files were found is looked for in the game; with the
  // game or the package missing there is no campaign to look for.
  SystemVirtualization system;
  const GameFileView files = ViewGameFolder(package_.gameFolder, system);
  if (CampaignAlreadyInstalled(package_,
                               [&](const std::wstring& relative) { return files.GameReads(relative, system); })) {
    win::ShowMessage(kAlreadyInstalledMessage, kCaptionNotice, win::MessageIcon::Warning);
    Installieren.Enable(false);
  }
}

std::string MainWindow::ReadBriefing(int scene) const {
  return ReadBriefingText(ScenePath(package_.packageFolder, Kampagnenname.Caption(), scene));
}

void MainWindow::AuftragstextClick(int scene) { viewer_.Toggle(scene); }

void MainWindow::ScrollClick() { viewer_.PanelClick(); }

void MainWindow::InstallierenClick() {
  // Where the game reads and where the run writes is settled before
  // anything changes, and the player learns first when the campaign can only
  // go where this Windows user's game sees it.
  SystemVirtualization system;
  const GameFileView files = ViewGameFolder(package_.gameFolder, system);
  if (files.forThisUserOnly) win::ShowMessage(kThisUserOnlyNotice, kCaptionNotice, win::MessageIcon::Information);
  InstallPlan plan;
  plan.gameFolder = files.writeFolder;
  plan.packageFolder = package_.packageFolder;
  plan.scenesFolder = files.WritePath(L"Szenes\\");
  plan.tableSource = files.GameReads(L"text.cod", system);
  plan.createFolders = files.writeFolder != files.gameFolder;
  plan.campaignName = Kampagnenname.Caption();
  for (int i = 0; i < kSceneSlots; ++i) plan.sceneNames[i] = Name[i].Caption();
  if (RunInstallation(plan, installView_) == InstallOutcome::Installed)
    win::ShowMessage(kInstalledMessage, kCaptionNotice, win::MessageIcon::Warning);
  else
    win::ShowMessage(kFileSystemErrorMessage, kCaptionError, win::MessageIcon::Error);
  // Installed, or the game put back after a failed copy: either way the run
  // has ended and so has the program.
  DestroyWindow(Handle());
}

}  // namespace havenlicht
