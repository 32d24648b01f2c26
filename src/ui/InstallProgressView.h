#pragma once
#include <array>

#include "base/GameFiles.h"
#include "install/InstallRun.h"
#include "ui/FlatProgressBar.h"
#include "ui/Form.h"
#include "ui/PictureControl.h"
#include "ui/core/BriefingViewer.h"

namespace havenlicht {

// What an installation shows on the main window: the progress bar, the
// check marks, and the briefing it closes first.
class InstallProgressView : public InstallView {
 public:
  InstallProgressView(Form& window, BriefingViewer& viewer, FlatProgressBar& bar,
                      std::array<PictureControl, kMaxScenes>& ticks)
      : window_(window), viewer_(viewer), bar_(bar), ticks_(ticks) {}

  // The hiding click of the second briefing button.
  void HideBriefing() override { viewer_.Hide(1); }
  void ShowProgress() override;
  void AdvanceProgressTo(int position) override;
  void SetProgress(int position) override;
  void ShowSceneInstalled(int n) override;
  void Pause(unsigned milliseconds) override;

 private:
  Form& window_;
  BriefingViewer& viewer_;
  FlatProgressBar& bar_;
  std::array<PictureControl, kMaxScenes>& ticks_;
};

}  // namespace havenlicht
