/*
 * Drives a real about box and checks its frame, layout, credits, painting and modal behaviour. The
 * fixture creates the box hidden, and the tests reach its child controls through Controls. The
 * scrolling text is either left to its timer while messages are pumped or moved by hand with Step.
 * ShowModal returns only once the box is closed, so the modal tests go through ShowAndClose, whose
 * timer runs a callback inside the loop; these callbacks capture nothing and hand results back
 * through static variables.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/AboutBox.h"
#include "ui/UiTesting.h"
#include "ui/WindowControls.h"
#include "ui/core/CreditsMarkup.h"
#include "version.h"
#include "win/MessageBox.h"
#include "win/Text.h"

namespace havenlicht {
namespace {

// Each test gets a fresh box and an empty message list. Members are destroyed in reverse order, so
// the box goes before the list.
struct AboutBoxTest : testing::Test {
  AboutBoxTest() {
    // The sink is set before Create, so that messages raised during creation are collected too.
    win::SetMessageSink([this](const win::Message& m) { messages.push_back(win::Narrow(m.text)); });
    about.Create();
  }
  // The sink captures this fixture and must be removed before the members go, or a later message
  // would write to a dead list.
  ~AboutBoxTest() override { win::SetMessageSink({}); }
  std::vector<std::string> messages;
  AboutBox about;
};

TEST_F(AboutBoxTest, IsAHiddenDialogWithItsControls) {
  HWND h = about.Handle();
  wchar_t cls[32]{};
  GetClassNameW(h, cls, 32);
  EXPECT_STREQ(cls, L"TAboutBox");
  EXPECT_EQ(about.Text(), "Info");
  EXPECT_FALSE(IsWindowVisible(h));
  LONG style = GetWindowLongW(h, GWL_STYLE);
  // WS_CAPTION consists of two bits, so the masked value is compared whole; a plain truth test
  // would pass with only one of them set.
  EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_TRUE(style & WS_POPUP);
  EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
  EXPECT_TRUE(GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
  RECT client;
  GetClientRect(h, &client);
  EXPECT_EQ(client.right, 298);
  EXPECT_EQ(client.bottom, 426);

  RECT panel = test::ChildRect(Controls(about).ScrollingCredits1.Handle());
  // Right and bottom are exclusive: the panel is 281 wide and 361 high, and its last pixel is at
  // 288, 368. Later tests build on these numbers.
  RECT panelExpected{8, 8, 289, 369};
  EXPECT_TRUE(EqualRect(&panel, &panelExpected));
  RECT ok = test::ChildRect(Controls(about).FlatButton1.Handle());
  RECT okExpected{8, 384, 289, 417};
  EXPECT_TRUE(EqualRect(&ok, &okExpected));
  EXPECT_EQ(Controls(about).FlatButton1.Text(), "OK");
  // The control reports its own state here, which is true although the dialog around it is hidden.
  EXPECT_TRUE(Controls(about).ScrollingCredits1.Visible());
  EXPECT_TRUE(Controls(about).ScrollingCredits1.Animate());
  EXPECT_EQ(Controls(about).ScrollingCredits1.Interval(), 50u);
  EXPECT_TRUE(Controls(about).ScrollingCredits1.Scrolling());
}

TEST_F(AboutBoxTest, CarriesItsLines) {
  const std::vector<std::string>& lines = Controls(about).ScrollingCredits1.Credits();
  ASSERT_EQ(lines.size(), 31u);
  // The text is compared byte for byte, markup and trailing blanks included. Two literals are
  // split after \xFC and \xE4 because the next letters are hex digits and would be read as part of
  // the escape.
  const std::vector<std::string> first23 = {
      "&bHavenlicht 1.0",
      "",
      "Programm zur Installation von ",
      "Kampagnendateien f\xFCr das Spiel Anno 1602,",
      "Produktversion V. 1.0.0.7",
      "",
      "&b&c255,0,0; Das Programm ist kein offizielles ",
      "&b&c255,0,0;Erg\xE4nzungsset zum Spiel <Anno 1602>",
      "&b&c255,0,0;der Firma Sunflowers GmbH",
      "",
      "Wir k\xF6nnen f\xFCr die Richtigkeit der ",
      "gemachten Angaben keine wie auch immer ",
      "geartete Haftung \xFC"
      "bernehmen, ebenso nicht ",
      "f\xFCr die aus der Verwendung dieses ",
      "Programmes oder dessen Extrakte ",
      "eventuellentstehenden Folgesch\xE4"
      "den. Die ",
      "Nutzung der hier vorgestellten oder/und ",
      "beschriebenen Programme erfolgt ",
      "vollst\xE4ndig auf eigene Gefahr des Nutzers. ",
      " ",
      " ",
      "",
      "",
  };
  for (std::size_t i = 0; i < first23.size(); ++i) EXPECT_EQ(lines[i], first23[i]) << "line " << i + 1;
  for (std::size_t i = 23; i < 28; ++i) {
    EXPECT_FALSE(lines[i].empty()) << "line " << i + 1;
    EXPECT_EQ(lines[i].find('&'), std::string::npos) << "line " << i + 1;
  }
  EXPECT_EQ(lines[28], "");
  // The year is taken from the version macro, so the credits and the macro have to change
  // together.
  EXPECT_NE(lines[29].find(HAVENLICHT_COPYRIGHT_YEAR), std::string::npos);
  EXPECT_FALSE(lines[30].empty());
}

TEST_F(AboutBoxTest, EveryLineFitsThePanel) {
  HDC dc = GetDC(nullptr);
  for (const std::string& line : Controls(about).ScrollingCredits1.Credits()) {
    // Only the text left after parsing is measured; the markup codes take no room on the panel.
    CreditsLine parsed = ParseCreditsLine(line);
    // Bold text runs wider, so each line is measured in the weight its markup asks for. The old
    // font is put back before the next line.
    HGDIOBJ old = SelectObject(dc, SharedFont({kTrebuchet, 13, parsed.boldAlone}));
    std::wstring text = win::Widen(parsed.text);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    // 281 is the panel's width, less one border pixel on each side.
    EXPECT_LE(size.cx, 281 - 2) << line;
  }
  ReleaseDC(nullptr, dc);
}

TEST_F(AboutBoxTest, KeepsScrollingWhileHidden) {
  ASSERT_FALSE(IsWindowVisible(about.Handle()));
  int start = Controls(about).ScrollingCredits1.TextTop();
  // Gives up after ten seconds, so a text that never moves fails the check below instead of
  // hanging the run.
  DWORD giveUp = GetTickCount() + 10000;
  while (Controls(about).ScrollingCredits1.TextTop() == start && GetTickCount() < giveUp) {
    // Sleeps until a message arrives or 100 ms pass. The timer can only move the text if its
    // messages are then pumped on this thread.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    test::PumpMessages();
  }
  EXPECT_LT(Controls(about).ScrollingCredits1.TextTop(), start);
  EXPECT_FALSE(IsWindowVisible(about.Handle()));
}

TEST_F(AboutBoxTest, DrawsRedWarningBorderAndButton) {
  CreditsPanel& panel = Controls(about).ScrollingCredits1;
  // The text must hold still for the pixel checks, so the interval is set to 0 and Step does the
  // moving.
  panel.SetInterval(0);
  int h = panel.LineHeight();
  // Line 1 at panel row 20: lines 7 to 9 follow at 20 + 6h.
  while (panel.TextTop() > 20) panel.Step();
  ShowWindow(about.Handle(), SW_SHOWNA);
  test::Snapshot shot(about.Handle(), {0, 0, 298, 426});
  auto row = [&](int line) {
    int top = 8 + 20 + (line - 1) * h;
    return test::Snapshot(about.Handle(), {9, top, 288, top + h});
  };
  // A minimum of 20 pixels in the exact colour shows that text was drawn without depending on the
  // shapes of the glyphs.
  EXPECT_GT(row(1).Count(RGB(0, 0, 0)), 20);
  EXPECT_EQ(row(1).Count(RGB(255, 0, 0)), 0);
  for (int line : {7, 8, 9}) {
    EXPECT_GT(row(line).Count(RGB(255, 0, 0)), 20) << line;
    EXPECT_EQ(row(line).Count(RGB(0, 0, 0)), 0) << line;
  }
  EXPECT_EQ(row(11).Count(RGB(255, 0, 0)), 0);
  EXPECT_GT(row(11).Count(RGB(0, 0, 0)), 20);
  // White border, menu-coloured panel, the "OK" frame, the button face.
  for (POINT p : {POINT{8, 8}, POINT{288, 8}, POINT{8, 368}, POINT{288, 368}, POINT{150, 8}}) {
    EXPECT_EQ(shot.At(p.x, p.y), RGB(255, 255, 255)) << p.x << "," << p.y;
  }
  EXPECT_EQ(shot.At(12, 12), GetSysColor(COLOR_MENU));
  EXPECT_EQ(shot.At(8, 384), RGB(160, 150, 131));
  EXPECT_EQ(shot.At(288, 416), RGB(160, 150, 131));
  EXPECT_EQ(shot.At(12, 388), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(shot.At(3, 3), GetSysColor(COLOR_BTNFACE));
}

// Closes the box from inside its modal loop, the way given by gClose.
void (*gClose)(AboutBox&) = nullptr;
// A timer callback has a fixed signature and no place for own data, so the box and the closing
// function are handed over in globals.
AboutBox* gBox = nullptr;

// The timer is set before ShowModal, whose loop then delivers it. The callback must close the box,
// otherwise this call never returns.
int ShowAndClose(AboutBox& box, HWND owner, void (*close)(AboutBox&)) {
  gBox = &box;
  gClose = close;
  SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
    // Windows timers repeat. Killing this one first keeps it from firing again if the callback
    // handles messages itself.
    KillTimer(nullptr, id);
    gClose(*gBox);
  });
  return box.ShowModal(owner);
}

TEST_F(AboutBoxTest, OkAndCloseBoxEndTheModalLoopWithTheirResults) {
  test::HostForm owner;
  int ok =
      ShowAndClose(about, owner.Handle(), [](AboutBox& b) { test::Click(Controls(b).FlatButton1.Handle(), 5, 5); });
  EXPECT_EQ(ok, AboutBox::kResultOk);
  EXPECT_FALSE(IsWindowVisible(about.Handle()));
  // The owner has to accept input again once the loop has ended, whichever way the box was closed.
  EXPECT_TRUE(IsWindowEnabled(owner.Handle()));
  int cancel =
      ShowAndClose(about, owner.Handle(), [](AboutBox& b) { SendMessageW(b.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); });
  EXPECT_EQ(cancel, AboutBox::kResultCancel);
  EXPECT_FALSE(IsWindowVisible(about.Handle()));
  EXPECT_NE(about.Handle(), nullptr);  // hidden, not destroyed
  EXPECT_TRUE(IsWindowEnabled(owner.Handle()));
  EXPECT_TRUE(messages.empty());
}

TEST_F(AboutBoxTest, CentredFirstThenWhereItWasLeft) {
  test::HostForm owner;
  ShowAndClose(about, owner.Handle(), [](AboutBox& b) {
    // SWP_NOSIZE makes the two zeros for width and height irrelevant; only the position changes,
    // before the click ends the loop.
    SetWindowPos(b.Handle(), nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    test::Click(Controls(b).FlatButton1.Handle(), 5, 5);
  });
  // The first showing was centred; the box was moved while open.
  RECT r;
  GetWindowRect(about.Handle(), &r);
  EXPECT_EQ(r.left, 30);
  EXPECT_EQ(r.top, 40);
  RECT seen{};
  // A lambda that converts to a plain function pointer cannot capture, but it may name a static
  // variable.
  static RECT* seenAt = &seen;
  ShowAndClose(about, owner.Handle(), [](AboutBox& b) {
    GetWindowRect(b.Handle(), seenAt);
    test::Click(Controls(b).FlatButton1.Handle(), 5, 5);
  });
  EXPECT_EQ(seen.left, 30);
  EXPECT_EQ(seen.top, 40);
}

TEST_F(AboutBoxTest, FirstShowingIsCentredOnTheScreen) {
  test::HostForm owner;
  static RECT seen{};
  ShowAndClose(about, owner.Handle(), [](AboutBox& b) {
    // Measured inside the loop, while the box is actually on show.
    GetWindowRect(b.Handle(), &seen);
    test::Click(Controls(b).FlatButton1.Handle(), 5, 5);
  });
  int width = seen.right - seen.left;
  int height = seen.bottom - seen.top;
  // The whole window counts, frame included: 304 wide on a screen of 1024 would start at (1024 -
  // 304) / 2 = 360.
  EXPECT_EQ(seen.left, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
  EXPECT_EQ(seen.top, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);
}

TEST_F(AboutBoxTest, OpeningDoesNotRestartTheText) {
  test::HostForm owner;
  CreditsPanel& panel = Controls(about).ScrollingCredits1;
  for (int i = 0; i < 40; ++i) panel.Step();
  static int seenTop = 0;
  ShowAndClose(about, owner.Handle(), [](AboutBox& b) {
    seenTop = Controls(b).ScrollingCredits1.TextTop();
    test::Click(Controls(b).FlatButton1.Handle(), 5, 5);
  });
  // 361 is the panel's height. A text set back to 361 plus one line would miss this bound by the
  // 40 steps taken above; running further is allowed, since the timer may step meanwhile.
  EXPECT_LE(seenTop, 361 + panel.LineHeight() - 40);
}

}  // namespace
}  // namespace havenlicht
