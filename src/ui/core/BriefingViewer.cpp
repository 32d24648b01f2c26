/*
 * Switches the panel between a scene's briefing and the ship picture. The text goes from the
 * reader through the splitter, which wraps it, to the panel. Toggle chooses Show or Hide by the
 * scene's flag in shown_; paused_ is separate and changes only in PanelClick and Reset.
 */
#include "ui/core/BriefingViewer.h"

namespace havenlicht {

std::string BriefingSplitterText(const std::string& briefing, const std::string& authorName) {
  std::string text;
  if (!briefing.empty()) text = briefing + "\r\n";
  text += "\r\n";
  text += kBriefingRule;
  text += "\r\n(C)" + authorName;
  return text;
}

BriefingViewer::BriefingViewer(BriefingSurface& surface, BriefingReader readBriefing)
    : surface_(surface), readBriefing_(std::move(readBriefing)) {}

void BriefingViewer::Reset() {
  shown_.fill(false);
  paused_ = false;
  surface_.ClearPanelLines();
}

void BriefingViewer::Toggle(int scene) {
  if (Shown(scene)) {
    Hide(scene);
  } else {
    Show(scene);
  }
}

void BriefingViewer::Show(int scene) {
  surface_.ClearPanelLines();
  surface_.SetSplitterText("");
  surface_.ShowShip(false);
  surface_.SetPanelVisible(true);
  // The reader may throw. The flag is set last, so the scene does not newly count as shown after a
  // failure.
  const std::string briefing = readBriefing_(scene);
  surface_.SetSplitterText(BriefingSplitterText(briefing, authorName_));
  surface_.AppendPanelLines(surface_.SplitterLines());
  surface_.AnimatePanel();
  shown_.at(static_cast<size_t>(scene)) = true;
}

void BriefingViewer::Hide(int scene) {
  surface_.SetSplitterText("");
  shown_.at(static_cast<size_t>(scene)) = false;
  surface_.ShowShip(true);
  surface_.SetPanelVisible(false);
}

void BriefingViewer::PanelClick() {
  paused_ = !paused_;
  // Resuming restores the interval only, without restarting the text.
  surface_.SetPanelInterval(paused_ ? 0 : kBriefingInterval);
}

}  // namespace havenlicht
