#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "base/GameFiles.h"

namespace havenlicht {

// What the briefing viewer drives on the main window: the credits panel,
// the ship picture that covers it, and the line splitter whose word wrap
// breaks a briefing into display lines.
class BriefingSurface {
 public:
  virtual ~BriefingSurface() = default;
  virtual void ClearPanelLines() = 0;
  virtual void AppendPanelLines(const std::vector<std::string>& lines) = 0;
  virtual void SetPanelVisible(bool visible) = 0;
  // Restarts the panel's text one line height below its bottom edge.
  virtual void AnimatePanel() = 0;
  // Milliseconds per one-pixel step; 0 stops the scrolling.
  virtual void SetPanelInterval(int milliseconds) = 0;
  virtual void ShowShip(bool visible) = 0;
  // The splitter: text in (CR LF between lines), display lines out.
  virtual void SetSplitterText(const std::string& text) = 0;
  virtual std::vector<std::string> SplitterLines() = 0;
};

inline constexpr int kBriefingInterval = 30;
inline constexpr char kBriefingRule[] = "--------------------------";

// The text the splitter gets for a briefing: the briefing, an empty line,
// the rule of 26 hyphens and "(C)" with the author's name.
std::string BriefingSplitterText(const std::string& briefing, const std::string& authorName);

// The mission briefing viewer of the main window: which scene's briefing
// each button last showed, and whether a click on the panel paused it.
class BriefingViewer {
 public:
  // Reads scene n's briefing text; throws when the scene file cannot be read.
  using BriefingReader = std::function<std::string(int scene)>;

  BriefingViewer(BriefingSurface& surface, BriefingReader readBriefing);

  void Reset();
  void Toggle(int scene);
  // Throws what the reader throws; the panel then stays shown and empty.
  void Show(int scene);
  void Hide(int scene);
  void PanelClick();

  void SetAuthorName(std::string authorName) { authorName_ = std::move(authorName); }
  bool Shown(int scene) const { return shown_.at(static_cast<size_t>(scene)); }
  bool Paused() const { return paused_; }

 private:
  BriefingSurface& surface_;
  BriefingReader readBriefing_;
  std::string authorName_;
  std::array<bool, kMaxScenes> shown_{};
  bool paused_ = false;
};

}  // namespace havenlicht
