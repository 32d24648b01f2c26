#include "ui/InstallProgressView.h"

#include <windows.h>

namespace havenlicht {

void InstallProgressView::ShowProgress() {
  bar_.Show(true);
  bar_.Repaint();
}

void InstallProgressView::AdvanceProgressTo(int position) {
  // One unit at a time, each step drawn at once; the bar never passes its maximum.
  for (int p = bar_.Position() + 1; p <= position && p <= bar_.Max(); ++p) bar_.SetPosition(p);
  bar_.Repaint();
}

void InstallProgressView::SetProgress(int position) {
  bar_.SetPosition(position);
  bar_.Repaint();
}

void InstallProgressView::ShowSceneInstalled(int n) {
  ticks_.at(static_cast<size_t>(n)).Show(true);
  window_.Repaint();
}

void InstallProgressView::Pause(unsigned milliseconds) { Sleep(milliseconds); }

}  // namespace havenlicht
