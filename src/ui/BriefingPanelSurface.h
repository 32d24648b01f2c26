#pragma once
#include "ui/CreditsPanel.h"
#include "ui/MemoBox.h"
#include "ui/PictureControl.h"
#include "ui/core/BriefingViewer.h"

namespace havenlicht {

// The briefing viewer's view of the main window: the credits panel, the
// ship picture above it and the hidden line splitter Memo10.
class BriefingPanelSurface : public BriefingSurface {
 public:
  BriefingPanelSurface(CreditsPanel& panel, PictureControl& ship, MemoBox& splitter)
      : panel_(panel), ship_(ship), splitter_(splitter) {}

  void ClearPanelLines() override { panel_.ClearCredits(); }
  void AppendPanelLines(const std::vector<std::string>& lines) override { panel_.AddCredits(lines); }
  void SetPanelVisible(bool visible) override { panel_.SetVisible(visible); }
  void AnimatePanel() override { panel_.SetAnimate(true); }
  void SetPanelInterval(int milliseconds) override { panel_.SetInterval(static_cast<unsigned>(milliseconds)); }
  // Screen readers are told as the ship and the panel swap.
  void ShowShip(bool visible) override;
  void SetSplitterText(const std::string& text) override { splitter_.SetText(text); }
  std::vector<std::string> SplitterLines() override { return splitter_.Lines(); }

 private:
  CreditsPanel& panel_;
  PictureControl& ship_;
  MemoBox& splitter_;
};

}  // namespace havenlicht
