/*
 * Puts a button on a host form of a known colour, drives it with mouse input through rest, hover,
 * press, release and disabled, and reads the form's pixels back to check frame, face, caption and
 * glyph. Snapshots use form coordinates, while the mouse messages sent to the button use its own,
 * with 0, 0 at its top left. A snapshot shows the state at the time it is taken, so a check has to
 * follow the change it is about.
 */
#include <gtest/gtest.h>

#include "resource.h"
#include "ui/FlatButton.h"
#include "ui/UiTesting.h"

namespace havenlicht {
namespace {

using test::HostForm;
using test::Snapshot;

constexpr COLORREF kBeneath = RGB(20, 40, 60);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr RECT kPlace{20, 30, 157, 55};  // 137 x 25, like "Beenden"

FlatButton::Style CaptionStyle(FlatButton::Look look = FlatButton::Look::Transparent) {
  return {look, {kComicSans, 15, true}, kWhite};
}

struct Fixture {
  HostForm form{kBeneath};
  FlatButton button;
  int clicks = 0;
  explicit Fixture(const std::string& caption = "Beenden", FlatButton::Look look = FlatButton::Look::Transparent) {
    button.Create(form, kPlace.left, kPlace.top, kPlace.right - kPlace.left, kPlace.bottom - kPlace.top, caption,
                  CaptionStyle(look));
    button.SetOnClick([this] { ++clicks; });
  }
  Snapshot Shot() const { return Snapshot(form.Handle(), kPlace); }
  void Hover() const {
    POINT p{(kPlace.left + kPlace.right) / 2, (kPlace.top + kPlace.bottom) / 2};
    // The true cursor goes to 88, 42 of the form, the button's middle, and the message names a
    // point inside the button too, so both agree that the mouse is over it.
    ClientToScreen(form.Handle(), &p);
    SetCursorPos(p.x, p.y);
    SendMessageW(button.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(60, 12));
  }
};

TEST(FlatButton, IsAChildWindowWithItsCaptionAsText) {
  Fixture f;
  EXPECT_EQ(f.button.Text(), "Beenden");
  RECT r = test::ChildRect(f.button.Handle());
  EXPECT_TRUE(EqualRect(&r, &kPlace));
  LONG style = GetWindowLongW(f.button.Handle(), GWL_STYLE);
  EXPECT_TRUE(style & WS_CHILD);
  EXPECT_TRUE(style & WS_CLIPSIBLINGS);
}

TEST(FlatButton, TransparentFrameAtRestHoveredHeldAndDisabled) {
  Fixture f;
  auto check = [&](const char* state, COLORREF frame) {
    Snapshot shot = f.Shot();
    EXPECT_EQ(shot.At(kPlace.left, kPlace.top), frame) << state;
    EXPECT_EQ(shot.At(kPlace.right - 1, kPlace.bottom - 1), frame) << state;
    EXPECT_EQ(shot.At(kPlace.left + 50, kPlace.bottom - 1), frame) << state;
    // No face: what lies beneath shows inside the frame.
    EXPECT_EQ(shot.At(kPlace.left + 2, kPlace.top + 2), kBeneath) << state;
  };
  check("rest", RGB(162, 154, 130));
  f.Hover();
  EXPECT_TRUE(f.button.Hovered());
  check("hovered", RGB(239, 233, 224));
  // Held has the same frame as hovered, so Pressed is what tells the two apart here.
  SendMessageW(f.button.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 12));
  EXPECT_TRUE(f.button.Pressed());
  check("held", RGB(239, 233, 224));
  SendMessageW(f.button.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(60, 12));
  // The cursor hasn't been moved off the button: disabling alone has to end the hover and bring
  // back the frame of rest.
  f.button.Enable(false);
  EXPECT_FALSE(f.button.Hovered());
  check("disabled", RGB(162, 154, 130));
}

TEST(FlatButton, ClickRunsOnClickOnlyWhenReleasedOverIt) {
  Fixture f;
  test::Click(f.button.Handle(), 10, 10);
  EXPECT_EQ(f.clicks, 1);
  SendMessageW(f.button.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  // 200 is past the button's width of 137, so this release ends the press without a click; had the
  // press been kept, the next release would count as one.
  SendMessageW(f.button.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(200, 10));
  EXPECT_EQ(f.clicks, 1);
  SendMessageW(f.button.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(10, 10));  // no press before
  EXPECT_EQ(f.clicks, 1);
}

TEST(FlatButton, UserClickWorksAndNotWhileDisabled) {
  Fixture f;
  test::UserClick(f.form.Handle(), 60, 40);
  EXPECT_EQ(f.clicks, 1);
  f.button.Enable(false);
  test::UserClick(f.form.Handle(), 60, 40);
  EXPECT_EQ(f.clicks, 1);
}

TEST(FlatButton, CaptionMovesOnePixelWhileHeld) {
  Fixture f;
  RECT rest = f.Shot().Bounds(kWhite);
  ASSERT_FALSE(IsRectEmpty(&rest));
  SendMessageW(f.button.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 12));
  RECT held = f.Shot().Bounds(kWhite);
  OffsetRect(&rest, 1, 1);
  EXPECT_TRUE(EqualRect(&rest, &held));
}

TEST(FlatButton, DisabledCaptionIsEngraved) {
  Fixture f;
  f.button.Enable(false);
  Snapshot shot = f.Shot();
  COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  // The bounds below are found by colour, so equal system colours would make them one and the
  // same.
  ASSERT_NE(shadow, light);
  RECT dark = shot.Bounds(shadow);
  RECT bright = shot.Bounds(light);
  EXPECT_GT(shot.Count(shadow), 20);
  EXPECT_GT(shot.Count(light), 5);
  // The highlight lies one pixel right and down of the shadow.
  EXPECT_EQ(bright.right, dark.right + 1);
  EXPECT_EQ(bright.bottom, dark.bottom + 1);
}

TEST(FlatButton, GlyphIsCentredWithItsBackgroundLeftOut) {
  Fixture f("");
  f.button.SetGlyph(IDB_SEALED_SCROLL);
  HBITMAP bitmap = static_cast<HBITMAP>(
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_SEALED_SCROLL), IMAGE_BITMAP, 0, 0, 0));
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(memory, bitmap);
  // The bottom-left pixel gives the background colour, and the bitmap loaded here is the reference
  // for the others.
  COLORREF transparent = GetPixel(memory, 0, 19);
  Snapshot shot = f.Shot();
  // 55 x 20 centred in 137 x 25: from x 41, y 2 of the button.
  int x0 = kPlace.left + 41;
  int y0 = kPlace.top + 2;
  int same = 0;
  int opaque = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 55; ++x) {
      COLORREF source = GetPixel(memory, x, y);
      if (source == transparent) {
        EXPECT_EQ(shot.At(x0 + x, y0 + y), kBeneath) << x << "," << y;
      } else {
        ++opaque;
        same += shot.At(x0 + x, y0 + y) == source;
      }
    }
  }
  // A bitmap must not be deleted while it is selected into a device context, so the old one goes
  // back first.
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);
  // Without this, a bitmap of background alone would pass the next check as 0 equal to 0.
  EXPECT_GT(opaque, 100);
  EXPECT_EQ(same, opaque);
  EXPECT_EQ(shot.Count(transparent), 0);
}

TEST(FlatButton, FaceLookAtRestHoveredAndHeld) {
  Fixture f("OK", FlatButton::Look::Face);
  // Edges are sampled ten pixels from a corner, away from where the light and dark sides meet.
  auto check = [&](const char* state, COLORREF face, COLORREF topLeft, COLORREF bottomRight) {
    Snapshot shot = f.Shot();
    EXPECT_EQ(shot.At(kPlace.left + 3, kPlace.top + 3), face) << state;
    EXPECT_EQ(shot.At(kPlace.left, kPlace.top + 10), topLeft) << state;
    EXPECT_EQ(shot.At(kPlace.left + 10, kPlace.top), topLeft) << state;
    EXPECT_EQ(shot.At(kPlace.right - 1, kPlace.top + 10), bottomRight) << state;
    EXPECT_EQ(shot.At(kPlace.left + 10, kPlace.bottom - 1), bottomRight) << state;
  };
  check("rest", kBeneath, FlatButton::kFaceFrame, FlatButton::kFaceFrame);
  f.Hover();
  check("hovered", FlatButton::kFaceHot, kWhite, kBlack);
  SendMessageW(f.button.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 12));
  // Black and white change places against hover, and the face has its own colour; at rest there
  // was none, and the form showed through.
  check("held", FlatButton::kFaceDown, kBlack, kWhite);
}

}  // namespace
}  // namespace havenlicht
