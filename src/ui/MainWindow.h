#pragma once
#include <windows.h>

#include <array>
#include <string>
#include <vector>

#include "package/PackageLoading.h"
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
// progress bar and check marks of the installation. Closing it ends the
// program (WM_DESTROY posts the quit message).
class MainWindow : public Form {
 public:
  static constexpr wchar_t kClassName[] = L"TMainform";
  // Client area and place at 96 dpi; the window scales them to the display.
  static constexpr int kClientWidth = 673;
  static constexpr int kClientHeight = 373;
  static constexpr int kLeft = 204;
  static constexpr int kTop = 122;
  static constexpr int kSceneSlots = 5;

  MainWindow();

  // Creates the window, hidden, with all its controls, and runs FormCreate
  // on the package in packageFolder (the program file's folder, ending in a
  // backslash). Throws Error when a window or a picture cannot be made.
  void Create(const std::wstring& packageFolder);
  // The box that "Info" shows (created after this window); it must outlive
  // the window. Without one, "Info" does nothing.
  void SetAboutBox(AboutBox* about) { about_ = about; }

  // Controls, in stacking order (bottom to top).
  PictureControl Hintergrund;
  TransparentLabel Kampagnenname;
  CreditsPanel Scroll;
  std::array<TransparentLabel, kSceneSlots> Name;  // Name0 .. Name4
  PictureControl Schiff;
  FlatProgressBar PB;
  std::array<PictureControl, kSceneSlots> Okay;  // Okay0 .. Okay4
  TransparentLabel Label1;
  FlatButton Installieren;
  FlatButton Beenden;
  MemoBox Memo10;
  std::array<FlatButton, kSceneSlots> Auftragstext;  // Auftragstext0 .. Auftragstext4
  FlatButton Info;

  // Whether the first activation after showing has happened.
  bool Activated() const { return activated_; }

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  // The line splitter, which is no control of the form's stack.
  void ScaleChanged() override;
  // "Installieren" when it can be pressed, else "Beenden".
  Control* FirstFocus() const override;

 private:
  void CreateControls();
  // Runs FormActivate the first time only.
  void FirstActivation();

  // Handlers named after control and event.
  void FormCreate();
  void FormActivate();
  void BeendenClick();
  void InfoClick();
  void InstallierenClick();
  void AuftragstextClick(int scene);
  void ScrollClick();

  void DamagedPackageResponse();
  std::wstring packageFolder_;
  std::string ReadBriefing(int scene) const;

  AboutBox* about_ = nullptr;
  bool activated_ = false;
  LoadedPackage package_;
  BriefingPanelSurface briefingSurface_{Scroll, Schiff, Memo10};
  BriefingViewer viewer_{briefingSurface_, [this](int scene) { return ReadBriefing(scene); }};
  InstallProgressView installView_{*this, viewer_, PB, Okay};
};

}  // namespace havenlicht
