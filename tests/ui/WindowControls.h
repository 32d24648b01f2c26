#pragma once
// The controls of the program's windows, which the windows keep to
// themselves, for the tests that look at them (header only: the test
// folders build only *Test.cpp files).
#include <array>

#include "ui/AboutBox.h"
#include "ui/IntroWindow.h"
#include "ui/MainWindow.h"

namespace havenlicht {

struct IntroWindowControls {
  explicit IntroWindowControls(IntroWindow& w)
      : EnImage1(w.EnImage1), Label1(w.Label1), Progress(w.Progress), Merker(w.Merker) {}
  PictureControl& EnImage1;
  TransparentLabel& Label1;
  FlatProgressBar& Progress;
  TransparentLabel& Merker;
};

struct MainWindowControls {
  explicit MainWindowControls(MainWindow& w)
      : Hintergrund(w.Hintergrund),
        Kampagnenname(w.Kampagnenname),
        Scroll(w.Scroll),
        Name(w.Name),
        Schiff(w.Schiff),
        PB(w.PB),
        Okay(w.Okay),
        Label1(w.Label1),
        Installieren(w.Installieren),
        Beenden(w.Beenden),
        Memo10(w.Memo10),
        Auftragstext(w.Auftragstext),
        Info(w.Info) {}
  PictureControl& Hintergrund;
  TransparentLabel& Kampagnenname;
  CreditsPanel& Scroll;
  std::array<TransparentLabel, kMaxScenes>& Name;
  PictureControl& Schiff;
  FlatProgressBar& PB;
  std::array<PictureControl, kMaxScenes>& Okay;
  TransparentLabel& Label1;
  FlatButton& Installieren;
  FlatButton& Beenden;
  MemoBox& Memo10;
  std::array<FlatButton, kMaxScenes>& Auftragstext;
  FlatButton& Info;
};

struct AboutBoxControls {
  explicit AboutBoxControls(AboutBox& w) : ScrollingCredits1(w.ScrollingCredits1), FlatButton1(w.FlatButton1) {}
  CreditsPanel& ScrollingCredits1;
  FlatButton& FlatButton1;
};

// The controls of a window, by their names: Controls(main).Installieren.
inline IntroWindowControls Controls(IntroWindow& w) { return IntroWindowControls(w); }
inline MainWindowControls Controls(MainWindow& w) { return MainWindowControls(w); }
inline AboutBoxControls Controls(AboutBox& w) { return AboutBoxControls(w); }
// For a window the test holds as const.
inline IntroWindowControls Controls(const IntroWindow& w) { return IntroWindowControls(const_cast<IntroWindow&>(w)); }
inline MainWindowControls Controls(const MainWindow& w) { return MainWindowControls(const_cast<MainWindow&>(w)); }

}  // namespace havenlicht
