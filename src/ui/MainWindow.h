#pragma once
#include <windows.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "base/GameFiles.h"
#include "ui/BriefingPanelSurface.h"
#include "ui/CreditsPanel.h"
#include "ui/FlatButton.h"
#include "ui/FlatProgressBar.h"
#include "ui/Form.h"
#include "ui/InstallProgressView.h"
#include "ui/MemoBox.h"
#include "ui/PictureControl.h"
#include "ui/TransparentLabel.h"
#include "ui/core/BriefingViewer.h"

namespace havenlicht {

class AboutBox;

// The program's working window (class "TMainform"): the campaign's name and
// scene names on a parchment picture, a briefing button per scene, the
// buttons "Beenden", "Info" and "Installieren", the briefing panel, the
// progress bar and check marks of the installation. It shows what the
// application hands it and raises events for the application to act on;
// it reads nothing back from its labels. Closing it ends the program
// (WM_DESTROY posts the quit message).
class MainWindow : public Form {
 public:
  static constexpr wchar_t kClassName[] = L"TMainform";
  // Client area and place at 96 dpi; the window scales them to the display.
  static constexpr int kClientWidth = 673;
  static constexpr int kClientHeight = 373;
  static constexpr int kLeft = 204;
  static constexpr int kTop = 122;

  MainWindow();

  // What the application does at the window's events.
  struct Events {
    // The first activation after the window was shown (FormActivate); once.
    std::function<void()> firstActivation;
    // "Installieren" clicked (InstallierenClick).
    std::function<void()> install;
    // The briefing text of scene n, read when its button shows it.
    std::function<std::string(int scene)> briefing;
  };

  // Creates the window, hidden, with all its controls in their state at
  // start. Throws Error when a window or a picture cannot be made.
  void Create(Events events);

  // What the package check found, shown: the campaign's name, the author
  // for the briefings, the names of the first `rows` scene rows, which also
  // name their briefing buttons for screen readers ("Auftragstext Hafen").
  void ShowCampaign(const std::string& campaignName, const std::string& authorName,
                    const std::array<std::string, kMaxScenes>& sceneNames, int rows);
  // A package that cannot be installed: "Installieren" hidden and disabled,
  // the briefing buttons disabled.
  void RefuseInstallation();
  // No game to install into: "Installieren" hidden.
  void HideInstallButton();
  // The campaign is there already: "Installieren" disabled.
  void DisableInstallation();
  // The briefing buttons of the named scenes, and the bar's maximum.
  void OfferInstallation(const std::array<bool, kMaxScenes>& briefingButtons, int progressMax);
  // What an installation does to the window.
  InstallView& InstallProgress() { return installView_; }
  // The box that "Info" shows (created after this window); it must outlive
  // the window. Without one, "Info" does nothing.
  void SetAboutBox(AboutBox* about) { about_ = about; }
  // Destroys the window, which ends the program.
  void Close();

  // Whether the first activation after showing has happened.
  bool Activated() const { return activated_; }

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  // The line splitter, which is no control of the form's stack.
  void ScaleChanged() override;
  // "Installieren" when it can be pressed, else "Beenden".
  Control* FirstFocus() const override;

 private:
  // The tests look at the controls through it (tests/ui/WindowControls.h).
  friend struct MainWindowControls;
  void CreateControls();

  // Handlers named after control and event.
  void FormActivate();
  void BeendenClick();
  void InfoClick();
  void InstallierenClick();
  void AuftragstextClick(int scene);
  void ScrollClick();

  // Controls, in stacking order (bottom to top).
  PictureControl Hintergrund;
  TransparentLabel Kampagnenname;
  CreditsPanel Scroll;
  std::array<TransparentLabel, kMaxScenes> Name;  // Name0 .. Name4
  PictureControl Schiff;
  FlatProgressBar PB;
  std::array<PictureControl, kMaxScenes> Okay;  // Okay0 .. Okay4
  TransparentLabel Label1;
  FlatButton Installieren;
  FlatButton Beenden;
  MemoBox Memo10;
  std::array<FlatButton, kMaxScenes> Auftragstext;  // Auftragstext0 .. Auftragstext4
  FlatButton Info;

  Events events_;
  AboutBox* about_ = nullptr;
  bool activated_ = false;
  BriefingPanelSurface briefingSurface_{Scroll, Schiff, Memo10};
  BriefingViewer viewer_{briefingSurface_,
                         [this](int scene) { return events_.briefing ? events_.briefing(scene) : std::string(); }};
  InstallProgressView installView_{*this, viewer_, PB, Okay};
};

}  // namespace havenlicht
