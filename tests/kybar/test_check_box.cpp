// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The check box: paint and measure heights, the picture cell and flat frame,
// the caption's look by state, flags, repaint rules.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <string>

#include "items_test.h"
#include "platform/graphics/gdi.h"

namespace kybar::testing {
namespace {

using kyplat::Rect;

class CheckBoxTest : public ItemsTest {
 protected:
  TKyCheckBox* AddBox(const std::string& caption, bool checked = false, bool enabled = true,
                      bool flat = true) {
    group->AddCheckBox(caption, "hint", 5, checked, enabled, flat);
    return dynamic_cast<TKyCheckBox*>(group->Items().back().get());
  }

  // The system picture as DrawFrameControl draws it into a 13 x 13 cell.
  static std::unique_ptr<TBitmap> Reference(unsigned flags) {
    auto cell = Filled(13, 13, kPaper);
    kyplat::DrawFrameControl(cell->Canvas().Handle(), Rect(0, 0, 13, 13), kyplat::DFC_BUTTON,
                             flags);
    return cell;
  }
};

TEST_F(CheckBoxTest, StartUpMeasuredAThirteenPixelPicture) {
  EXPECT_EQ(CheckCellWidth, 13);
  EXPECT_EQ(CheckCellHeight, 13);
}

TEST_F(CheckBoxTest, AddCheckBoxSetsEveryFieldAndNeedsNoImageList) {
  bar->SetItemIcons(nullptr);
  group->AddCheckBox("Show hidden", "Shows what is hidden", 7, true, false, false);
  ASSERT_EQ(group->ItemCount(), 1);
  const auto* box = dynamic_cast<const TKyCheckBox*>(group->Items()[0].get());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Caption(), "Show hidden");
  EXPECT_EQ(box->Hint(), "Shows what is hidden");
  EXPECT_EQ(box->Id(), 7);
  EXPECT_TRUE(box->Checked());
  EXPECT_FALSE(box->Enabled());
  EXPECT_FALSE(box->Flat());
  EXPECT_EQ(box->ImageIndex(), -1);
  EXPECT_EQ(box->Glyph(), nullptr);
  EXPECT_EQ(box->BoxHeight(), 0);
  EXPECT_EQ(box->TextIndent(), 0);

  const TKyCheckBox plain(group);
  EXPECT_EQ(plain.Caption(), "MenuItem");
  EXPECT_TRUE(plain.Flat());
  EXPECT_FALSE(plain.Checked());
  EXPECT_TRUE(plain.Enabled());
}

struct BoxRowCase {
  const char* name;
  std::string caption;
  int advance;     // painted and measured alike
  int itemRight;   // x = 12
  int itemBottom;  // y0 = 50
};

TEST_F(CheckBoxTest, PaintAndMeasureLayTheRowOutInASixteenPixelBox) {
  // Both wrap at 200 + 12 - 34 - 24 = 154. Two words of 13 (78 each, 156
  // together) and 'b' make 162.
  const BoxRowCase cases[] = {
      // (16 - 13) / 2 = 1 down, y0 + 15 raised to y0 + 16, + 4.
      {"one line", "Hide", 20, 46 + 24, 66},
      {"empty", "", 20, 46, 66},
      {"two lines", std::string(12, 'a') + " " + std::string(12, 'a') + " b", 1 + 2 * 14 + 4,
       46 + 84, 79},  // the wider second line
  };
  for (const BoxRowCase& c : cases) {
    for (const bool checked : {false, true}) {
      TKyCheckBox* box = AddBox(c.caption, checked);
      const TAdvance a = Advance(*box);
      EXPECT_EQ(a.painted, c.advance) << c.name;
      EXPECT_EQ(a.measured, c.advance) << c.name;
      EXPECT_EQ(box->ItemRect(), Rect(24, 50, c.itemRight, c.itemBottom)) << c.name;
      EXPECT_EQ(box->BoxHeight(), 16);
      EXPECT_EQ(box->TextIndent(), 34);
    }
  }
}

struct BoxEndCase {
  const char* name;
  int x, y;
  int barWidth;  // the group is 24 narrower
  int painted, measured;  // y after Paint and after Measure
  kyplat::TRect itemRect;
};

// Check boxes placed at the ends of the int range: every sum that would pass
// an end is held there, so y stops at INT_MAX and nothing lands on the paper.
// 'Hide' is 24 pixels wide.
TEST_F(CheckBoxTest, PositionsAtTheEndsOfTheIntRangeAreHeldThere) {
  const BoxEndCase cases[] = {
      {"in the bar", 12, 50, 224, 70, 70, Rect(24, 50, 46 + 24, 66)},
      {"below INT_MAX", 12, INT_MAX - 5, 224, INT_MAX, INT_MAX,
       Rect(24, INT_MAX - 5, 46 + 24, INT_MAX)},
      {"right of INT_MAX", INT_MAX - 20, 50, 224, 70, 70, Rect(INT_MAX - 8, 50, INT_MAX, 66)},
      // Group width 0: both wrap limits are held at INT_MIN, so the word is
      // cut to 'H...', again 24 pixels.
      {"at INT_MIN, group 0 wide", INT_MIN, 50, 24, 70, 70,
       Rect(INT_MIN + 12, 50, INT_MIN + 34 + 24, 66)},
  };
  for (const BoxEndCase& c : cases) {
    SCOPED_TRACE(c.name);
    bar->SetWidth(c.barWidth);
    ASSERT_EQ(group->Width(), c.barWidth - 24);
    TKyCheckBox* box = AddBox("Hide", true);
    paper = Filled(300, 200, kPaper);
    int x = c.x, y = c.y, w = group->Width();
    box->Paint(*paper, x, y, w);
    EXPECT_EQ(y, c.painted);
    EXPECT_EQ(box->ItemRect(), c.itemRect);
    y = c.y;
    box->Measure(*paper, x, y, w);
    EXPECT_EQ(y, c.measured);
    if (c.x == 12 && c.y == 50) continue;  // drawn as in the tests above
    EXPECT_EQ(FirstOther(*paper, Rect(0, 0, 300, 200), kPaper), "");
  }
}

TEST_F(CheckBoxTest, FlagsOfThePicture) {
  struct {
    TCheckBoxState state;
    bool enabled;
    unsigned flags;
  } const cases[] = {
      {TCheckBoxState::cbUnchecked, true, 0},   {TCheckBoxState::cbChecked, true, 1024},
      {TCheckBoxState::cbGrayed, true, 1032},   {TCheckBoxState::cbUnchecked, false, 256},
      {TCheckBoxState::cbChecked, false, 1280}, {TCheckBoxState::cbGrayed, false, 1288},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CheckImageFlags(c.state, c.enabled), c.flags)
        << static_cast<int>(c.state) << " " << c.enabled;
  }
}

// The cell (x + 13, y0 + 1, x + 26, y0 + 14) holds the system picture; the
// flat frame replaces its ring one pixel inside the edge, (x + 14, y0 + 2) to
// (x + 25, y0 + 13) exclusive, with clBtnShadow.
TEST_F(CheckBoxTest, PaintDrawsTheSystemPictureCentredInTheBoxWithTheFlatFrame) {
  const int x = 12;
  const int y0 = 50;
  const TColor shadow = kyplat::ColorToRGB(kyplat::clBtnShadow);
  for (const bool checked : {false, true}) {
    for (const bool enabled : {false, true}) {
      for (const bool flat : {false, true}) {
        paper = Filled(300, 200, kPaper);
        TKyCheckBox* box = AddBox("Hide", checked, enabled, flat);
        Advance(*box, x, y0);
        const auto reference = Reference(CheckImageFlags(
            checked ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked, enabled));
        for (int r = 0; r < 13; ++r) {
          for (int c = 0; c < 13; ++c) {
            const bool ring = (r >= 1 && r <= 11 && (c == 1 || c == 11)) ||
                              (c >= 1 && c <= 11 && (r == 1 || r == 11));
            const TColor expected = flat && ring ? shadow : At(*reference, c, r);
            ASSERT_EQ(At(*paper, x + 13 + c, y0 + 1 + r), expected)
                << "cell " << c << "," << r << " checked " << checked << " enabled " << enabled
                << " flat " << flat;
          }
        }
        // The rest of the 16 x 16 box is left alone.
        EXPECT_EQ(At(*paper, x + 12, y0), kPaper);
        EXPECT_EQ(At(*paper, x + 26, y0 + 14), kPaper);
        EXPECT_EQ(At(*paper, x + 27, y0 + 15), kPaper);
      }
    }
  }
}

TEST_F(CheckBoxTest, GreyedCheckMarkWhenDisabled) {
  // The mark's pixel at cell (9, 3): clWindowText, or clBtnShadow inactive.
  for (const bool enabled : {true, false}) {
    paper = Filled(300, 200, kPaper);
    TKyCheckBox* box = AddBox("Hide", true, enabled);
    Advance(*box, 12, 50);
    EXPECT_EQ(At(*paper, 12 + 13 + 9, 50 + 1 + 3),
              kyplat::ColorToRGB(enabled ? kyplat::clWindowText : kyplat::clBtnShadow));
  }
}

struct LookCase {
  bool checked;
  bool enabled;
  bool hot;
  bool bold;
  bool underline;
  TColor ink;
};

TEST_F(CheckBoxTest, CaptionIsBoldWhenCheckedAndEnabledAndHotOnlyWhenEnabled) {
  const LookCase cases[] = {
      {false, true, false, false, false, kTextRGB},  {true, true, false, true, false, kTextRGB},
      {false, true, true, false, true, kHotRGB},     {true, true, true, true, true, kHotRGB},
      {false, false, false, false, false, kTextRGB}, {true, false, false, false, false, kTextRGB},
      {false, false, true, false, false, kTextRGB},  {true, false, true, false, false, kTextRGB},
  };
  const int textLeft = 12 + 34;
  const int textTop = 50 + 1;
  for (const LookCase& c : cases) {
    paper = Filled(300, 200, kPaper);
    TKyCheckBox* box = AddBox("H", c.checked, c.enabled);
    TKyCustomItem::SetHotForTests(*bar, c.hot ? box : nullptr);
    Advance(*box, 12, 50);
    const std::string where = std::string("checked ") + (c.checked ? "1" : "0") + " enabled " +
                              (c.enabled ? "1" : "0") + " hot " + (c.hot ? "1" : "0");
    EXPECT_EQ(At(*paper, textLeft + 1, textTop + kGlyphRow), c.ink) << where;
    EXPECT_EQ(At(*paper, textLeft + 5, textTop + kGlyphRow), c.bold ? c.ink : kPaper) << where;
    EXPECT_EQ(At(*paper, textLeft, textTop + kUnderlineRow), c.underline ? c.ink : kPaper) << where;
    EXPECT_EQ(At(*paper, textLeft, textTop + kGlyphRow), kPaper) << "transparent, " << where;
  }
  TKyCustomItem::SetHotForTests(*bar, nullptr);
}

TEST_F(CheckBoxTest, PaintCheckImageCentresWithTruncatingHalvings) {
  // A 10 x 10 rectangle at (10, 10): (10 - 13) / 2 is -1, so the cell starts
  // at (9, 9), not (8, 8).
  TKyCheckBox* box = AddBox("Hide", false, true, false);
  box->PaintCheckImage(Canvas(), Rect(10, 10, 20, 20), TCheckBoxState::cbUnchecked, true);
  const auto reference = Reference(0);
  EXPECT_EQ(At(*paper, 9, 9), At(*reference, 0, 0));
  EXPECT_EQ(At(*paper, 21, 21), At(*reference, 12, 12));
  EXPECT_EQ(At(*paper, 8, 8), kPaper);
  EXPECT_EQ(At(*paper, 22, 22), kPaper);
  // A 20 x 17 rectangle at (100, 100): the cell at (103, 102).
  box->PaintCheckImage(Canvas(), Rect(100, 100, 120, 117), TCheckBoxState::cbGrayed, true);
  const auto greyed = Reference(CheckImageFlags(TCheckBoxState::cbGrayed, true));
  EXPECT_EQ(FirstOther(*paper, Rect(100, 100, 103, 117), kPaper), "");
  EXPECT_EQ(At(*paper, 103 + 6, 102 + 6), At(*greyed, 6, 6));
  EXPECT_EQ(At(*paper, 103 + 9, 102 + 3), At(*greyed, 9, 3));
}

// Rectangles as wide or as high as the int range centre the cell exactly:
// (2^32 - 10 - 13) / 2 = 2147483636 past INT_MIN + 5 is -7, so the paper shows
// the cell's last six columns (or rows). Empty rectangles at either end of the
// range put the cell beyond the paper.
TEST_F(CheckBoxTest, PaintCheckImageCentresInRectanglesSpanningTheIntRange) {
  struct Case {
    kyplat::TRect rect;
    std::int64_t left, top;  // the cell's top-left corner
  };
  const Case cases[] = {
      {Rect(INT_MIN + 5, 0, INT_MAX - 5, 16), -7, 1},
      {Rect(0, INT_MIN + 5, 16, INT_MAX - 5), 1, -7},
      {Rect(INT_MAX, 0, INT_MAX, 16), INT_MAX - 6, 1},
      {Rect(INT_MIN, INT_MIN, INT_MIN, INT_MIN), INT_MIN, INT_MIN},
  };
  const TColor shadow = kyplat::ColorToRGB(kyplat::clBtnShadow);
  const auto reference = Reference(CheckImageFlags(cbUnchecked, true));
  TKyCheckBox* box = AddBox("Hide");
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.rect.Left << "," << c.rect.Top << " " << c.rect.Right
                                      << "," << c.rect.Bottom);
    paper = Filled(300, 200, kPaper);
    box->PaintCheckImage(Canvas(), c.rect, cbUnchecked, true);
    for (int py = 0; py < 200; ++py) {
      for (int px = 0; px < 300; ++px) {
        const std::int64_t col = px - c.left;
        const std::int64_t row = py - c.top;
        TColor expected = kPaper;
        if (col >= 0 && col < 13 && row >= 0 && row < 13) {
          const int cc = static_cast<int>(col);
          const int r = static_cast<int>(row);
          const bool ring = (r >= 1 && r <= 11 && (cc == 1 || cc == 11)) ||
                            (cc >= 1 && cc <= 11 && (r == 1 || r == 11));
          expected = ring ? shadow : At(*reference, cc, r);
        }
        ASSERT_EQ(At(*paper, px, py), expected) << px << "," << py;
      }
    }
  }
}

TEST_F(CheckBoxTest, FlatFrameRestoresBrushStyleThenColourAndThePenColour) {
  TKyCheckBox* box = AddBox("Hide");
  kyplat::TCanvas& canvas = Canvas();
  canvas.Pen().SetColor(kyplat::clLime);
  canvas.Brush().SetColor(kyplat::clRed);
  box->PaintCheckImage(canvas, Rect(0, 0, 16, 16), TCheckBoxState::cbChecked, true);
  EXPECT_EQ(canvas.Brush().Style(), kyplat::TBrushStyle::bsSolid);
  EXPECT_EQ(canvas.Brush().Color(), kyplat::clRed);
  EXPECT_EQ(canvas.Pen().Color(), kyplat::clLime);
  // A clear brush comes back solid: its colour is restored after its style.
  canvas.Brush().SetStyle(kyplat::TBrushStyle::bsClear);
  box->PaintCheckImage(canvas, Rect(0, 0, 16, 16), TCheckBoxState::cbChecked, true);
  EXPECT_EQ(canvas.Brush().Style(), kyplat::TBrushStyle::bsSolid);
  EXPECT_EQ(canvas.Brush().Color(), kyplat::clRed);

  // Paint itself leaves the brush clear and the pen colour as it found it.
  Advance(*box);
  EXPECT_EQ(canvas.Brush().Style(), kyplat::TBrushStyle::bsClear);
  EXPECT_EQ(canvas.Pen().Color(), kyplat::clLime);
}

TEST_F(CheckBoxTest, SetCheckedRepaintsOutsideAnUpdateOnly) {
  TKyCheckBox* box = AddBox("Hide");
  const int* renders = CountRenders(*bar);
  bar->BeginUpdate();
  box->SetChecked(true);
  EXPECT_TRUE(box->Checked());
  EXPECT_EQ(*renders, 0);
  bar->EndUpdate();
  const int before = *renders;
  box->SetChecked(false);
  EXPECT_FALSE(box->Checked());
  EXPECT_EQ(*renders, before + 1);
}

TEST_F(CheckBoxTest, CreatedOutsideAnUpdateItRepaintsOnceBeforeItsGroupHoldsIt) {
  const int* renders = CountRenders(*bar);
  group->AddCheckBox("Hide", "hint", 1, true, true, true);
  EXPECT_EQ(*renders, 1);
  ASSERT_EQ(group->ItemCount(), 1);
  const auto* box = dynamic_cast<const TKyMenuItem*>(group->Items()[0].get());
  EXPECT_EQ(box->ItemRect(), Rect(-1, -1, -1, -1));
}

}  // namespace
}  // namespace kybar::testing
