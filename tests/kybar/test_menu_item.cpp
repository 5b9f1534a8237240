// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The menu item: add operation, row heights, item rectangle, hot look, canvas
// state, repaint and destruction rules.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "items_test.h"

namespace kybar::testing {
namespace {

using kyplat::Rect;

class MenuItemTest : public ItemsTest {
 protected:
  TKyMenuItem* AddMenuItem(const std::string& caption, int imageIndex) {
    group->AddItem(caption, "hint", 1, imageIndex);
    return dynamic_cast<TKyMenuItem*>(group->Items().back().get());
  }
};

TEST_F(MenuItemTest, AddItemNeedsTheItemImageList) {
  bar->SetItemIcons(nullptr);
  group->AddItem("Rename this file", "hint", 8, 4);
  EXPECT_EQ(group->ItemCount(), 0);

  bar->SetItemIcons(&icons);
  group->AddItem("Rename this file", "Gives this file or folder a new label that you type for it",
                 8, 4);
  ASSERT_EQ(group->ItemCount(), 1);
  const auto* item = dynamic_cast<const TKyMenuItem*>(group->Items()[0].get());
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Caption(), "Rename this file");
  EXPECT_EQ(item->Hint(), "Gives this file or folder a new label that you type for it");
  EXPECT_EQ(item->Id(), 8);
  EXPECT_EQ(item->ImageIndex(), 4);
  EXPECT_EQ(item->Glyph(), nullptr);
  EXPECT_TRUE(item->Visible());
  EXPECT_EQ(item->Group(), group);
  EXPECT_EQ(item->ItemRect(), Rect(-1, -1, -1, -1));
}

TEST_F(MenuItemTest, PlainConstructorHasTheDefaults) {
  const TKyMenuItem item(group);
  EXPECT_EQ(item.Caption(), "MenuItem");
  EXPECT_EQ(item.Hint(), "MenuItem");
  EXPECT_EQ(item.Id(), -1);
  EXPECT_EQ(item.ImageIndex(), -1);
  EXPECT_EQ(item.Glyph(), nullptr);
  EXPECT_EQ(item.ItemRect(), Rect(-1, -1, -1, -1));
}

struct RowCase {
  const char* name;
  std::string caption;
  int imageIndex;
  int glyphWidth;  // > 0: a glyph of this size instead of an icon
  int glyphHeight;
  int advance;
  kyplat::TRect itemRect;  // painted at x = 12, y0 = 50
};

// Group width 200, x = 12: the wrap limit is 200 - indent - 12.
TEST_F(MenuItemTest, RowHeightsAndItemRectangle) {
  const std::string twoLines = std::string(20, 'a') + " bbbbb";  // 126 fits 154, 156 does not
  const RowCase cases[] = {
      // (16 - 13) / 2 = 1 down, y0 + 15 raised to y0 + 16, + 4.
      {"one line, icon", "Rename", 0, 0, 0, 20, Rect(24, 50, 46 + 36, 66)},
      {"two lines, icon", twoLines, 0, 0, 0, 1 + 2 * 14 + 4, Rect(24, 50, 46 + 126, 50 + 29)},
      {"one line, no icon", "Rename", -1, 0, 0, 14 + 4, Rect(24, 50, 24 + 36, 64)},
      {"empty, icon", "", 0, 0, 0, 20, Rect(24, 50, 46, 66)},
      {"empty, no icon", "", -1, 0, 0, 18, Rect(24, 50, 24, 64)},
      // An index the list does not hold: no icon, but its indent and height.
      {"index not held", "Rename", 99, 0, 0, 20, Rect(24, 50, 46 + 36, 66)},
      // A 20 x 24 glyph: indent 38, (24 - 13) / 2 = 5 down, bottom y0 + 24.
      {"glyph", "Rename", 0, 20, 24, 28, Rect(24, 50, 12 + 38 + 36, 74)},
  };
  for (const RowCase& c : cases) {
    TKyMenuItem* item = AddMenuItem(c.caption, c.imageIndex);
    if (c.glyphWidth > 0) item->SetGlyph(Filled(c.glyphWidth, c.glyphHeight, kIconRGB));
    for (const bool hot : {false, true}) {
      TKyCustomItem::SetHotForTests(*bar, hot ? item : nullptr);
      const TAdvance a = Advance(*item);
      EXPECT_EQ(a.painted, c.advance) << c.name << (hot ? " hot" : "");
      EXPECT_EQ(a.measured, c.advance) << c.name << (hot ? " hot" : "");
      EXPECT_EQ(item->ItemRect(), c.itemRect) << c.name;
    }
  }
  TKyCustomItem::SetHotForTests(*bar, nullptr);
}

TEST_F(MenuItemTest, MeasureLeavesTheItemRectangleAlone) {
  TKyMenuItem* item = AddMenuItem("Rename", 0);
  int x = 12, y = 50, w = group->Width();
  item->Measure(*paper, x, y, w);
  EXPECT_EQ(item->ItemRect(), Rect(-1, -1, -1, -1));
}

TEST_F(MenuItemTest, TheScratchMeasureAtXZeroWrapsTwelvePixelsEarlier) {
  // No icon: limit 176 at x = 12, 164 at x = 0; 'a' * 26 + ' b' is 168.
  TKyMenuItem* item = AddMenuItem(std::string(26, 'a') + " b", -1);
  EXPECT_EQ(Advance(*item, 12).measured, 18);
  EXPECT_EQ(Advance(*item, 0).measured, 32);
}

struct EndCase {
  const char* name;
  int x, y;
  int barWidth;     // the group is 24 narrower
  bool hugeIcons;   // an empty image list of INT_MAX x INT_MAX icons
  int end;          // y after Paint and after Measure
  kyplat::TRect itemRect;
};

// Items placed at the ends of the int range, or with icons as large as it:
// every sum that would pass an end is held there, so y stops at INT_MAX and
// nothing lands on the paper. 'Rename' is 36 pixels wide.
TEST_F(MenuItemTest, PositionsAndSizesAtTheEndsOfTheIntRangeAreHeldThere) {
  const EndCase cases[] = {
      {"in the bar", 12, 50, 224, false, 70, Rect(24, 50, 46 + 36, 66)},
      {"below INT_MAX", 12, INT_MAX - 5, 224, false, INT_MAX,
       Rect(24, INT_MAX - 5, 46 + 36, INT_MAX)},
      {"right of INT_MAX", INT_MAX - 20, 50, 224, false, 70, Rect(INT_MAX - 8, 50, INT_MAX, 66)},
      // Group width 0: the limit 0 + x - 34 - 24 is held at INT_MIN, so the
      // word is cut to 'R...' (24 pixels).
      {"at INT_MIN, group 0 wide", INT_MIN, 50, 24, false, 70,
       Rect(INT_MIN + 12, 50, INT_MIN + 34 + 24, 66)},
      // Index 0 is not in the empty list: nothing drawn, the indent and the
      // icon height of INT_MAX held at the end of the range.
      {"icons INT_MAX wide and high", 12, 50, 224, true, INT_MAX, Rect(24, 50, INT_MAX, INT_MAX)},
  };
  kyplat::TImageList huge(INT_MAX, INT_MAX);
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    bar->SetWidth(c.barWidth);
    ASSERT_EQ(group->Width(), c.barWidth - 24);
    bar->SetItemIcons(c.hugeIcons ? &huge : &icons);
    TKyMenuItem* item = AddMenuItem("Rename", 0);
    paper = Filled(300, 200, kPaper);
    int x = c.x, y = c.y, w = group->Width();
    item->Paint(*paper, x, y, w);
    EXPECT_EQ(y, c.end);
    EXPECT_EQ(item->ItemRect(), c.itemRect);
    y = c.y;
    item->Measure(*paper, x, y, w);
    EXPECT_EQ(y, c.end);
    if (c.y == 50 && c.x == 12 && !c.hugeIcons) continue;  // drawn as in the tests above
    EXPECT_EQ(FirstOther(*paper, Rect(0, 0, 300, 200), kPaper), "");
  }
  bar->SetItemIcons(&icons);
}

TEST_F(MenuItemTest, PaintDrawsIconAndTransparentTextInTheTextColours) {
  TKyMenuItem* item = AddMenuItem("Ab", 0);
  const int x = 12;
  const int y0 = 50;
  const int textLeft = x + 34;
  const int textTop = y0 + 1;
  for (const bool hot : {false, true}) {
    paper = Filled(300, 200, kPaper);
    TKyCustomItem::SetHotForTests(*bar, hot ? item : nullptr);
    Advance(*item, x, y0);
    EXPECT_EQ(FirstOther(*paper, Rect(x + 12, y0, x + 28, y0 + 16), kIconRGB), "");
    EXPECT_EQ(At(*paper, x + 11, y0), kPaper);
    EXPECT_EQ(At(*paper, x + 28, y0), kPaper);
    const TColor ink = hot ? kHotRGB : kTextRGB;
    EXPECT_EQ(At(*paper, textLeft + 1, textTop + kGlyphRow), ink) << hot;
    EXPECT_EQ(At(*paper, textLeft + 6 + 4, textTop + kGlyphRow), ink) << hot;
    // Transparent: the paper between the glyphs stays; underline only hot.
    EXPECT_EQ(At(*paper, textLeft, textTop + kGlyphRow), kPaper);
    EXPECT_EQ(At(*paper, textLeft, textTop + kUnderlineRow), hot ? kHotRGB : kPaper);
    EXPECT_EQ(At(*paper, textLeft + 12, textTop + kGlyphRow), kPaper) << "two characters only";
  }
  TKyCustomItem::SetHotForTests(*bar, nullptr);
}

TEST_F(MenuItemTest, PaintLeavesTheBrushClearAndThePenAsItWas) {
  TKyMenuItem* item = AddMenuItem("Rename", 0);
  Canvas().Brush().SetColor(kyplat::clRed);
  Canvas().Pen().SetColor(kyplat::clLime);
  Canvas().Pen().SetStyle(kyplat::TPenStyle::psDash);
  Advance(*item);
  EXPECT_EQ(Canvas().Brush().Style(), kyplat::TBrushStyle::bsClear);
  EXPECT_EQ(Canvas().Pen().Color(), kyplat::clLime);
  EXPECT_EQ(Canvas().Pen().Style(), kyplat::TPenStyle::psDash);
  // Measure sets the style to none and leaves the colour.
  Canvas().Font().SetColor(kyplat::clRed);
  Canvas().Font().SetStyle({kyplat::fsBold});
  int x = 12, y = 0, w = group->Width();
  item->Measure(*paper, x, y, w);
  EXPECT_TRUE(Canvas().Font().Style().Empty());
  EXPECT_EQ(Canvas().Font().Color(), kyplat::clRed);
}

TEST_F(MenuItemTest, ConstructorRepaintsOutsideAnUpdateBeforeTheItemIsInTheList) {
  const int* renders = CountRenders(*bar);
  bar->BeginUpdate();
  group->AddItem("First", "hint", 1, 0);
  EXPECT_EQ(*renders, 0) << "nothing repaints during an update";
  bar->EndUpdate();
  const int before = *renders;

  group->AddItem("Second", "hint", 2, 0);
  EXPECT_EQ(*renders, before + 1);
  ASSERT_EQ(group->ItemCount(), 2);
  const auto* second = dynamic_cast<const TKyMenuItem*>(group->Items()[1].get());
  EXPECT_EQ(second->ItemRect(), Rect(-1, -1, -1, -1)) << "not painted by its own repaint";
  bar->Repaint();
  EXPECT_NE(second->ItemRect(), Rect(-1, -1, -1, -1));
}

TEST_F(MenuItemTest, DestroyingTheHotItemLeavesNoHotObject) {
  auto item = TKyMenuItem::CreateItem(group, "Rename", "hint", 3, 0);
  TKyCustomItem::SetHotForTests(*bar, item.get());
  item->SetGlyph(Filled(4, 4, kIconRGB));
  item.reset();
  EXPECT_EQ(bar->Hot(), nullptr);

  // Another item's destruction leaves the hot object alone.
  auto other = TKyMenuItem::CreateItem(group, "Other", "hint", 4, 0);
  TKyCustomItem::SetHotForTests(*bar, group);
  other.reset();
  EXPECT_EQ(bar->Hot(), group);
  TKyCustomItem::SetHotForTests(*bar, nullptr);
}

TEST_F(MenuItemTest, PlaceholderItemDrawsADottedFrameAndLeavesPenAndBrushSo) {
  TKyCustomItem item(group);
  Canvas().Brush().SetColor(kyplat::clRed);
  const TAdvance a = Advance(item, 12, 50);
  EXPECT_EQ(a.painted, 20);
  EXPECT_EQ(a.measured, 20);
  EXPECT_EQ(Canvas().Brush().Style(), kyplat::TBrushStyle::bsClear);
  EXPECT_EQ(Canvas().Pen().Style(), kyplat::TPenStyle::psDot);
  const TColor frame = kyplat::ColorToRGB(kyplat::clBtnText);
  // Rectangle (24, 52) to (200, 68): the dots start at the top-left corner.
  EXPECT_EQ(At(*paper, 24, 52), frame);
  EXPECT_EQ(At(*paper, 25, 53), kPaper) << "not filled";
  EXPECT_EQ(At(*paper, 23, 52), kPaper);
}

}  // namespace
}  // namespace kybar::testing
