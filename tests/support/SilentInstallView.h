#pragma once
#include "install/InstallRun.h"

namespace havenlicht::test {

// An installation's view that shows nothing: no bar steps, no check marks,
// no pause.
class SilentInstallView : public InstallView {
 public:
  void HideBriefing() override {}
  void ShowProgress() override {}
  void AdvanceProgressTo(int) override {}
  void SetProgress(int) override {}
  void ShowSceneInstalled(int) override {}
  void Pause(unsigned) override {}
};

}  // namespace havenlicht::test
