/*
 * Builds the main window through Flow over a registered game and a package without scenes, then
 * checks it against its design: class, frame, icons, the place and stacking of the controls, their
 * settings and the pixels drawn. The fixture creates the window but leaves it hidden, so tests
 * that read the screen or need activation show it first. Messages go to a sink and are collected
 * as narrow text. The closing tests set up their own window, because closing destroys it and posts
 * the quit message. The about box is observed by a timer that runs inside its modal loop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Flow.h"
#include "resource.h"
#include "support/GameFixture.h"
#include "ui/AboutBox.h"
#include "ui/JpegImage.h"
#include "ui/MainWindow.h"
#include "ui/ProgramIcon.h"
#include "ui/ScaledPicture.h"
#include "ui/UiTesting.h"
#include "ui/WindowControls.h"
#include "ui/WindowTexts.h"
#include "win/MessageBox.h"
#include "win/Text.h"

namespace havenlicht {
namespace {

// A registered game and a complete package without scenes or names: the
// window's creation finds everything and fills nothing.
struct EmptyPackage {
  static test::PackageContent Content() {
    test::PackageContent content;
    content.campaignName = "";
    content.sceneNames.clear();
    content.briefings.clear();
    return content;
  }
  // The order of the members matters: the registry entry is built from the game's path, so the
  // game must be constructed before it and outlive it.
  test::GameInstallation game;
  test::AppPathsEntry entry{game.Path()};
  test::CampaignPackage package{Content()};
};

// Members are built in order of declaration: the flow reads the package's path from setting, so
// setting comes first. The window is declared last and is destroyed first, while the flow that
// created it still exists. The sink is cleared in the destructor's body, before the message vector
// goes.
struct MainFixture : testing::Test {
  MainFixture() {
    win::SetMessageSink([this](const win::Message& m) { messages.push_back(win::Narrow(m.text)); });
    flow.CreateMainWindow(main);
  }
  ~MainFixture() override { win::SetMessageSink({}); }
  EmptyPackage setting;
  std::vector<std::string> messages;
  Flow flow{win::Widen(setting.package.Path())};
  MainWindow main;
};

using MainWindowTest = MainFixture;

// An icon's width and height in pixels.
SIZE IconSize(HICON icon) {
  ICONINFO info{};
  // An icon that can't be read yields 0 by 0, which then fails the comparison with the system's
  // sizes.
  if (!GetIconInfo(icon, &info)) return {};
  BITMAP bitmap{};
  // A monochrome icon has no colour bitmap, so its mask is measured: a mask of 32 by 64 means an
  // icon of 32 by 32.
  GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
  // A monochrome icon's mask holds the AND and the XOR image one above the other.
  SIZE size{bitmap.bmWidth, info.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2};
  // GetIconInfo hands out copies of the bitmaps, which the caller has to delete. The icon itself
  // is left alone.
  if (info.hbmColor) DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return size;
}

// The window's class carries the program's icon at the system's two sizes.
void ExpectProgramIcons(HWND window) {
  const WindowIcons icons = ProgramIcons();
  // A failing ASSERT leaves only this helper; the calling test goes on with its next line.
  ASSERT_NE(icons.largeIcon, nullptr);
  ASSERT_NE(icons.smallIcon, nullptr);
  EXPECT_EQ(reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICON)), icons.largeIcon);
  EXPECT_EQ(reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICONSM)), icons.smallIcon);
  const SIZE largeSize = IconSize(icons.largeIcon);
  const SIZE smallSize = IconSize(icons.smallIcon);
  EXPECT_EQ(largeSize.cx, GetSystemMetrics(SM_CXICON));
  EXPECT_EQ(largeSize.cy, GetSystemMetrics(SM_CYICON));
  EXPECT_EQ(smallSize.cx, GetSystemMetrics(SM_CXSMICON));
  EXPECT_EQ(smallSize.cy, GetSystemMetrics(SM_CYSMICON));
}

TEST_F(MainWindowTest, WindowHasItsClassCaptionBorderAndPlace) {
  HWND h = main.Handle();
  wchar_t cls[32]{};
  GetClassNameW(h, cls, 32);
  EXPECT_STREQ(cls, L"TMainform");
  EXPECT_EQ(main.Text(), kWindowCaption);
  EXPECT_FALSE(main.Visible());  // shown later by the message loop's start
  LONG style = GetWindowLongW(h, GWL_STYLE);
  EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & WS_THICKFRAME);
  EXPECT_FALSE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & (WS_POPUP | WS_CHILD));
  RECT client;
  GetClientRect(h, &client);
  EXPECT_EQ(client.right, 673);
  EXPECT_EQ(client.bottom, 373);
  RECT window;
  GetWindowRect(h, &window);
  EXPECT_EQ(window.left, 204);
  EXPECT_EQ(window.top, 122);
  ExpectProgramIcons(h);
  EXPECT_TRUE(messages.empty());
}

// One control with what is expected of it. The place is in the parent's client coordinates, with
// right and bottom exclusive.
struct ControlRow {
  const char* name;
  HWND hwnd;
  RECT place;
  bool visible;
  std::string text;
};

// Lists the controls from the bottom of the stack to the top. The order of the rows is itself an
// expectation, so a new control must be inserted at its stacking position and not just appended.
std::vector<ControlRow> StackedControls(const MainWindow& m) {
  std::vector<ControlRow> rows = {
      {"Hintergrund", Controls(m).Hintergrund.Handle(), {0, 0, 675, 375}, true, ""},
      {"Kampagnenname", Controls(m).Kampagnenname.Handle(), {40, 44, 345, 74}, true, ""},
      {"Scroll", Controls(m).Scroll.Handle(), {394, 21, 651, 355}, false, ""},
  };
  // The names are stacked from 4 down to 0, unlike the other rows of five. Each stands 32 pixels
  // below the one before it in index: n = 4 gives 136 + 128 = 264 to 289.
  for (int n = 4; n >= 0; --n) {
    rows.push_back({"Name", Controls(m).Name[n].Handle(), {88, 136 + 32 * n, 338, 161 + 32 * n}, true, ""});
  }
  rows.push_back({"Schiff", Controls(m).Schiff.Handle(), {379, 0, 675, 375}, true, ""});
  rows.push_back({"PB", Controls(m).PB.Handle(), {24, 304, 360, 321}, false, ""});
  for (int n = 0; n < 5; ++n) {
    rows.push_back({"Okay", Controls(m).Okay[n].Handle(), {352, 136 + 32 * n, 377, 161 + 32 * n}, false, ""});
  }
  rows.push_back({"Label1", Controls(m).Label1.Handle(), {24, 355, 70, 371}, true, "V 1.1.3.5"});
  rows.push_back({"Installieren", Controls(m).Installieren.Handle(), {232, 328, 361, 353}, true, "Installieren"});
  rows.push_back({"Beenden", Controls(m).Beenden.Handle(), {24, 328, 161, 353}, true, "Beenden"});
  // Its top of 456 lies below the client area's height of 373, so it would stay out of sight even
  // with its visible bit set.
  rows.push_back({"Memo10", Controls(m).Memo10.Handle(), {400, 456, 665, 497}, false, ""});
  for (int n = 0; n < 5; ++n) {
    rows.push_back(
        {"Auftragstext", Controls(m).Auftragstext[n].Handle(), {8, 136 + 32 * n, 73, 161 + 32 * n}, false, ""});
  }
  rows.push_back({"Info", Controls(m).Info.Handle(), {168, 328, 225, 353}, true, "Info"});
  return rows;
}

TEST_F(MainWindowTest, ControlsStandAtTheirPlacesInStackingOrder) {
  std::vector<ControlRow> rows = StackedControls(main);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ControlRow& row = rows[i];
    SCOPED_TRACE(std::string(row.name) + " #" + std::to_string(i));
    ASSERT_NE(row.hwnd, nullptr);
    EXPECT_EQ(GetParent(row.hwnd), main.Handle());
    RECT r = test::ChildRect(row.hwnd);
    EXPECT_TRUE(EqualRect(&r, &row.place)) << r.left << "," << r.top << " " << r.right << "," << r.bottom;
    EXPECT_EQ((GetWindowLongW(row.hwnd, GWL_STYLE) & WS_VISIBLE) != 0, row.visible);
    int n = GetWindowTextLengthW(row.hwnd);
    // GetWindowTextW also writes a terminating null, so the buffer has one character more than the
    // text and is cut back afterwards.
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    GetWindowTextW(row.hwnd, text.data(), n + 1);
    text.resize(static_cast<size_t>(n));
    EXPECT_EQ(std::string(text.begin(), text.end()), row.text);
  }
  // The window's children from the top of the Z-order down: the stack reversed.
  std::vector<HWND> zOrder;
  for (HWND child = GetWindow(main.Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    // GetWindow walks from the top child down. Inserting each one at the front turns that round,
    // so index 0 is the bottom child, as in the rows. Comparing the sizes first also catches a
    // child that has no row.
    zOrder.insert(zOrder.begin(), child);
  }
  ASSERT_EQ(zOrder.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(zOrder[i], rows[i].hwnd) << rows[i].name;
}

TEST_F(MainWindowTest, ControlsStartWithTheirSettings) {
  EXPECT_EQ(Controls(main).PB.Min(), 0);
  EXPECT_EQ(Controls(main).PB.Max(), 7000);
  EXPECT_FALSE(Controls(main).Scroll.Visible());
  EXPECT_FALSE(Controls(main).Scroll.Animate());
  EXPECT_EQ(Controls(main).Scroll.Interval(), 30u);
  EXPECT_TRUE(Controls(main).Scroll.Credits().empty());
  EXPECT_FALSE(Controls(main).Scroll.Scrolling());
  EXPECT_EQ(Controls(main).Memo10.LineCount(), 0);
  for (const FlatButton* b : {&Controls(main).Installieren, &Controls(main).Beenden, &Controls(main).Info})
    EXPECT_TRUE(b->Enabled());
  const TransparentLabel::Style& title = Controls(main).Kampagnenname.LabelStyle();
  EXPECT_EQ(title.font, (FontSpec{kComicSans, 17}));
  EXPECT_EQ(title.align, TransparentLabel::Align::Center);
  EXPECT_TRUE(title.centerVertically);
  EXPECT_EQ(Controls(main).Name[0].LabelStyle().font, (FontSpec{kComicSans, 15, true}));
  EXPECT_EQ(Controls(main).Label1.LabelStyle().font, (FontSpec{kTrebuchet, 11}));
}

TEST_F(MainWindowTest, ShowsItsPicturesAndButtonFrames) {
  main.ShowActive();
  HWND h = main.Handle();
  test::Snapshot shot(h, {0, 0, 673, 373});
  const JpegImage& parchment = PictureAtScale(IDR_PARCHMENT, DpiScale());
  const JpegImage& ship = PictureAtScale(IDR_SHIP, DpiScale());
  EXPECT_EQ(shot.At(5, 5), parchment.Pixel(5, 5));
  EXPECT_EQ(shot.At(20, 300), parchment.Pixel(20, 300));
  // The ship stands at x = 379, so the window's column 500 is the picture's column 121, and the
  // last one, 672, is column 293.
  EXPECT_EQ(shot.At(500, 200), ship.Pixel(500 - 379, 200));
  EXPECT_EQ(shot.At(672, 372), ship.Pixel(672 - 379, 372));
  // Right and bottom are exclusive: "Beenden" spans 24 to 161 and 328 to 353, so its last frame
  // pixel is 160, 352.
  for (POINT corner : {POINT{24, 328}, POINT{160, 352}, POINT{168, 328}, POINT{232, 328}, POINT{360, 352}}) {
    EXPECT_EQ(shot.At(corner.x, corner.y), RGB(162, 154, 130)) << corner.x << "," << corner.y;
  }
  // Inside a button's frame the parchment shows through.
  EXPECT_EQ(shot.At(26, 330), parchment.Pixel(26, 330));
}

TEST_F(MainWindowTest, FirstActivationOnlyAfterShowing) {
  // An activation message that arrives while the window is hidden must not count as the first
  // activation.
  SendMessageW(main.Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_FALSE(main.Activated());
  main.ShowActive();
  test::PumpMessages();
  EXPECT_TRUE(main.Activated());
}

// close is a plain function pointer, so the cases can only use lambdas that capture nothing; the
// window is passed in.
struct CloseCase {
  const char* how;
  void (*close)(MainWindow&);
};

class MainWindowCloseTest : public testing::TestWithParam<CloseCase> {};

TEST_P(MainWindowCloseTest, EndsTheProgram) {
  EmptyPackage setting;
  Flow flow(win::Widen(setting.package.Path()));
  MainWindow main;
  flow.CreateMainWindow(main);
  main.ShowActive();
  GetParam().close(main);
  EXPECT_EQ(main.Handle(), nullptr);  // the window is gone
  MSG msg;
  // Taking the quit message out of the queue also keeps it from ending a message loop in a later
  // test of the same thread.
  EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, MainWindowCloseTest,
    testing::Values(CloseCase{"Beenden", [](MainWindow& m) { test::Click(Controls(m).Beenden.Handle(), 10, 10); }},
                    CloseCase{"close box",
                              [](MainWindow& m) { SendMessageW(m.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); }}),
    [](const testing::TestParamInfo<CloseCase>& info) { return info.index == 0 ? "Beenden" : "CloseBox"; });

// Seen from inside the about box's modal loop.
struct ModalView {
  HWND main = nullptr;
  HWND about = nullptr;
  bool aboutVisible = false;
  bool mainEnabled = true;
};
// Global because the timer's callback is a plain function pointer and can't capture the test's
// locals.
ModalView gView;

TEST_F(MainWindowTest, InfoShowsTheAboutBoxModallyAndGivesTheFocusBack) {
  AboutBox about;
  about.Create();
  main.SetAboutBox(&about);
  main.ShowActive();
  test::PumpMessages();
  ASSERT_TRUE(main.Activated());
  // The flags left out fall back to false and true, the opposite of what is expected below, so a
  // callback that never looked makes the test fail.
  gView = {main.Handle(), about.Handle()};
  // Runs inside the modal loop: looks, then presses "OK".
  SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
    // A thread timer repeats until it is killed. Stopping it first keeps it from firing again
    // while the click is handled.
    KillTimer(nullptr, id);
    gView.aboutVisible = IsWindowVisible(gView.about) != FALSE;
    gView.mainEnabled = IsWindowEnabled(gView.main) != FALSE;
    HWND ok = GetWindow(gView.about, GW_CHILD);  // the top child: "OK"
    test::Click(ok, 5, 5);
  });
  // The click is sent, not posted, so this call returns only after the modal loop has ended. The
  // timer must therefore be set before it.
  test::Click(Controls(main).Info.Handle(), 10, 10);
  EXPECT_TRUE(gView.aboutVisible);
  EXPECT_FALSE(gView.mainEnabled);
  EXPECT_FALSE(about.Visible());
  EXPECT_TRUE(main.Enabled());
  EXPECT_EQ(GetActiveWindow(), main.Handle());
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace havenlicht
