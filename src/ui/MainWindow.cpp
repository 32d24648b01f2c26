/*
 * Builds the main window's controls and joins them to the briefing viewer and to the callbacks
 * given to Create. Create must run first: it stores the callbacks, makes the window, then fills it
 * with controls. From then on control runs both ways: clicks and the first activation go out
 * through the callbacks or the viewer, while the public methods set captions and show, hide or
 * disable controls. Destroying the window posts the quit message for the thread's message loop.
 */
#include "ui/MainWindow.h"

#include "resource.h"
#include "ui/AboutBox.h"
#include "ui/ProgramIcon.h"
#include "ui/WindowTexts.h"
#include "version.h"
#include "win/MessagePump.h"

namespace havenlicht {

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kMaroon = RGB(128, 0, 0);
constexpr int kRowTop = 136;  // the scene rows: top 136 + 32 * n
constexpr int kRowStep = 32;

// Scene 0 is at 136 and scene 3 at 136 + 32 * 3 = 232; names, ticks and briefing buttons share
// this value and so line up.
int RowTop(int scene) { return kRowTop + kRowStep * scene; }

FlatButton::Style CaptionButton() { return {FlatButton::Look::Transparent, {kComicSans, 15, true}, kWhite}; }

}  // namespace

MainWindow::MainWindow() : Form(SystemColor(COLOR_MENU)) {}

void MainWindow::Create(Events events) {
  events_ = std::move(events);
  const WindowIcons icons = ProgramIcons();
  RegisterWindowClass(kClassName, 0, nullptr, icons.largeIcon, icons.smallIcon);
  DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  CreateForm(0, kClassName, kWindowCaption, style, {kClientWidth, kClientHeight}, POINT{kLeft, kTop});
  CreateControls();
  viewer_.Reset();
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

  // Creation order is stacking order, so counting down leaves the label of scene 0 above the other
  // names.
  for (int scene = kMaxScenes - 1; scene >= 0; --scene) {
    Name[scene].Create(*this, 88, RowTop(scene), 250, 25, {},
                       {{kComicSans, 15, true}, kWhite, TransparentLabel::Align::Left, true});
  }
  Schiff.Create(*this, 379, 0, IDR_SHIP);
  PB.Create(*this, 24, 304, 336, 17, {true, RGB(51, 102, 153), RGB(162, 154, 130)}, false);
  PB.SetMax(7000);
  for (int scene = 0; scene < kMaxScenes; ++scene) Okay[scene].Create(*this, 352, RowTop(scene), IDR_TICK, false);
  Label1.Create(*this, 24, 355, 46, 16, HAVENLICHT_WINDOW_VERSION_LABEL, {{kTrebuchet, 11}, kWhite});

  Installieren.Create(*this, 232, 328, 129, 25, "Installieren", CaptionButton());
  Installieren.SetOnClick([this] { InstallierenClick(); });
  Beenden.Create(*this, 24, 328, 137, 25, "Beenden", CaptionButton());
  Beenden.SetOnClick([this] { BeendenClick(); });
  Memo10.Create(*this, 400, 456, 265, 41, {kTrebuchet, 13, true});
  for (int scene = 0; scene < kMaxScenes; ++scene) {
    Auftragstext[scene].Create(*this, 8, RowTop(scene), 65, 25, {}, CaptionButton(), false);
    Auftragstext[scene].SetGlyph(IDB_SEALED_SCROLL);
    // The scene is captured by value, because the loop variable is gone by the time of a click.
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
  // The const_cast is needed because this const method must return a mutable Control. After
  // RefuseInstallation or HideInstallButton the choice falls to Beenden.
  if (CanFocus(&Installieren)) return const_cast<FlatButton*>(&Installieren);
  return CanFocus(&Beenden) ? const_cast<FlatButton*>(&Beenden) : nullptr;
}

LRESULT MainWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ACTIVATE:
      // The first activation after the window was shown, and only that one:
      // the focus coming back from a message box or the about box is not it.
      if (LOWORD(wParam) != WA_INACTIVE && IsWindowVisible(Handle())) FormActivate();
      return DefaultHandling(msg, wParam, lParam);
    case WM_WINDOWPOSCHANGED:
      // Already the active window while hidden: showing it is the activation.
      if ((reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_SHOWWINDOW) && GetActiveWindow() == Handle()) {
        // Complements WM_ACTIVATE, which skips a window that is still hidden. If both messages
        // report the same showing, the flag in FormActivate lets only the first through.
        FormActivate();
      }
      return DefaultHandling(msg, wParam, lParam);
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return Form::HandleMessage(msg, wParam, lParam);
  }
}

// Memo10 is brought to the new scale separately, after the form has placed its controls.
void MainWindow::ScaleChanged() { Memo10.ApplyScale(); }

void MainWindow::FormActivate() {
  if (activated_) return;
  // Set before the callback runs, so that an activation arriving during the callback cannot start
  // it a second time.
  activated_ = true;
  if (events_.firstActivation) events_.firstActivation();
}

void MainWindow::BeendenClick() { SendMessageW(Handle(), WM_CLOSE, 0, 0); }

void MainWindow::InfoClick() {
  if (about_) about_->ShowModal(Handle());
}

void MainWindow::ShowCampaign(const std::string& campaignName, const std::string& authorName,
                              const std::array<std::string, kMaxScenes>& sceneNames, int rows) {
  Kampagnenname.SetCaption(campaignName);
  viewer_.SetAuthorName(authorName);
  // Names from `rows` on keep their captions. `rows` must not exceed kMaxScenes, since neither
  // array is checked here.
  for (int i = 0; i < rows; ++i) Name[i].SetCaption(sceneNames[i]);
  // The buttons show only a picture: screen readers tell them apart by the
  // scene each one belongs to.
  for (int i = 0; i < kMaxScenes; ++i) {
    // With rows = 2 and an empty second name, only button 0 gets a name; the others are set to an
    // empty one.
    const bool named = i < rows && !sceneNames[i].empty();
    Auftragstext[i].SetAccessibleName(named ? std::string(kBriefingButtonName) + " " + sceneNames[i] : "");
  }
}

void MainWindow::RefuseInstallation() {
  Installieren.Show(false);
  Installieren.Enable(false);
  for (auto& button : Auftragstext) button.Enable(false);
}

void MainWindow::HideInstallButton() { Installieren.Show(false); }

void MainWindow::DisableInstallation() { Installieren.Enable(false); }

void MainWindow::Close() { DestroyWindow(Handle()); }

// Changes only which buttons are shown: one disabled by RefuseInstallation stays disabled.
void MainWindow::OfferInstallation(const std::array<bool, kMaxScenes>& briefingButtons, int progressMax) {
  for (int i = 0; i < kMaxScenes; ++i) Auftragstext[i].Show(briefingButtons[i]);
  PB.SetMax(progressMax);
}

void MainWindow::AuftragstextClick(int scene) { viewer_.Toggle(scene); }

void MainWindow::ScrollClick() { viewer_.PanelClick(); }

void MainWindow::InstallierenClick() {
  // The run holds the window: its waits and message boxes let messages
  // through, and nothing in the window may start anything meanwhile.
  win::WorkScope work(Handle());
  // `work` lives until the callback has returned or thrown, so it spans the whole run.
  if (events_.install) events_.install();
}

}  // namespace havenlicht
