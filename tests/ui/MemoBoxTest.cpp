/*
 * Checks the memo box as a hidden, multi-line Windows edit control inside a host form: its style
 * and place, how it splits text at line breaks, and how it wraps long text to its width. Each test
 * builds its own form and box, sets a text and reads the lines back.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ui/MemoBox.h"
#include "ui/UiTesting.h"
#include "win/Text.h"

namespace havenlicht {
namespace {

using Lines = std::vector<std::string>;

struct Fixture {
  test::HostForm form;
  MemoBox memo;
  Fixture() { memo.Create(form, 10, 10, 265, 41, {kTrebuchet, 13, true}); }
};

TEST(MemoBox, IsAHiddenWrappingEditBox) {
  Fixture f;
  wchar_t cls[16]{};
  GetClassNameW(f.memo.Handle(), cls, 16);
  EXPECT_STREQ(cls, L"Edit");
  LONG style = GetWindowLongW(f.memo.Handle(), GWL_STYLE);
  EXPECT_TRUE(style & ES_MULTILINE);
  EXPECT_TRUE(style & WS_VSCROLL);
  EXPECT_FALSE(style & ES_AUTOHSCROLL);
  EXPECT_FALSE(style & WS_VISIBLE);
  RECT r = test::ChildRect(f.memo.Handle());
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.right - r.left, 265);
  EXPECT_EQ(r.bottom - r.top, 41);
  // The scroll bar is always there. (The box takes WS_BORDER out of its
  // style and draws the border inside its client area itself.)
  RECT client;
  GetClientRect(f.memo.Handle(), &client);
  // With the scroll bar always present, the client width is the box's 265 less the bar, even while
  // the box is empty.
  EXPECT_EQ(client.right, 265 - GetSystemMetrics(SM_CXVSCROLL));
}

struct SplitCase {
  const char* text;
  Lines lines;
};

class MemoSplitTest : public testing::TestWithParam<SplitCase> {};

TEST_P(MemoSplitTest, SplitsAtLineBreaks) {
  Fixture f;
  f.memo.SetText(GetParam().text);
  EXPECT_EQ(f.memo.Lines(), GetParam().lines);
  EXPECT_EQ(f.memo.LineCount(), static_cast<int>(GetParam().lines.size()));
}

// A break at the end adds no line, while a blank line at the start or in the middle is kept as an
// empty string. The literals are split after \xDF because the following "e" would be read as
// another hex digit.
INSTANTIATE_TEST_SUITE_P(Cases, MemoSplitTest,
                         testing::Values(SplitCase{"", {}}, SplitCase{"eins", {"eins"}},
                                         SplitCase{"eins\r\n", {"eins"}}, SplitCase{"a\r\n\r\nb", {"a", "", "b"}},
                                         SplitCase{"\r\nx", {"", "x"}},
                                         SplitCase{"gr\xFC\xDF"
                                                   "e\r\n(C)",
                                                   {"gr\xFC\xDF"
                                                    "e",
                                                    "(C)"}}));

TEST(MemoBox, WrapsWordsToItsWidth) {
  Fixture f;
  std::string text;
  for (int i = 0; i < 40; ++i) text += "Segel" + std::to_string(i) + " ";
  f.memo.SetText(text);
  Lines lines = f.memo.Lines();
  ASSERT_GT(lines.size(), 3u);
  // The words come out in order; no line is wider than the box.
  std::string joined;
  HDC dc = GetDC(f.memo.Handle());
  // Measuring needs the same font spec as the box, or the widths would say nothing about its
  // wrapping.
  HGDIOBJ old = SelectObject(dc, SharedFont({kTrebuchet, 13, true}));
  for (const std::string& line : lines) {
    joined += line;
    std::wstring wide = win::Widen(line);
    SIZE size{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    EXPECT_LT(size.cx, 265) << line;
  }
  SelectObject(dc, old);
  ReleaseDC(f.memo.Handle(), dc);
  // Plain joining restores the text, so wrapping keeps the space after each word and adds no break
  // characters.
  EXPECT_EQ(joined, text);
  f.memo.Clear();
  EXPECT_EQ(f.memo.LineCount(), 0);
  EXPECT_EQ(f.memo.Text(), "");
}

}  // namespace
}  // namespace havenlicht
