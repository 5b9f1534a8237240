// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The bar core: construction, the update lock, the layout and render passes,
// Repaint, Resize with the scroll bar rule, and destruction.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "kybar_test.h"

namespace kybar::testing {
namespace {

using kyplat::RGB;
using kyplat::Rect;

class BarTest : public KyBarTest {
 protected:
  ~BarTest() override { form.reset(); }  // before the image lists go

  // n empty groups: each measures 16 and advances the layout by 56.
  static void AddGroups(TKyBar& bar, int n) {
    for (int i = 0; i < n; ++i) bar.Groups().Add("Group " + std::to_string(i), false);
  }

  // An image list of one icon of the size, every pixel the colour.
  static void AddIcon(kyplat::TImageList& list, int size, TColor rgb) {
    auto icon = Filled(size, size, rgb);
    list.Add(*icon);
  }

  kyplat::TImageList itemIcons{16, 16};
  kyplat::TImageList otherItemIcons{16, 16};
  kyplat::TImageList groupIcons{32, 32};
};

// The fixed face draws a byte other than the space over rows 3 to 9 and
// columns 1 to 4 of its 6 x 13 cell.
constexpr int kStrokeRow = 5;

TEST_F(BarTest, NewBarHasTheDocumentedStateAndChildren) {
  kyplat::TForm& f = MakeForm();
  TKyBar* bar = kyplat::Create<TKyBar>(&f);
  EXPECT_EQ(bar->Width(), 218);
  EXPECT_EQ(bar->Height(), 300);
  EXPECT_EQ(bar->LastWidth(), 218);
  EXPECT_EQ(bar->ControlStyle(),
            kyplat::TControlStyle({kyplat::csAcceptsControls, kyplat::csCaptureMouse,
                                   kyplat::csClickEvents, kyplat::csSetCaption,
                                   kyplat::csDoubleClicks}));
  EXPECT_FALSE(bar->ParentColor());
  EXPECT_EQ(bar->Color(), kyplat::clWhite);
  EXPECT_FALSE(bar->Updating());
  EXPECT_TRUE(bar->Animate());
  EXPECT_TRUE(bar->LayoutDirty());
  EXPECT_EQ(bar->GroupIcons(), nullptr);
  EXPECT_EQ(bar->ItemIcons(), nullptr);
  EXPECT_EQ(bar->Hot(), nullptr);
  EXPECT_EQ(bar->Skin(), nullptr);
  EXPECT_EQ(bar->ShowStep(), 0);
  EXPECT_EQ(bar->ContentHeight(), 0);
  EXPECT_FALSE(bar->OnMenuItemClick());
  EXPECT_EQ(bar->Groups().Count(), 0);

  const kyplat::TControlScrollBar& vert = bar->VertScrollBar();
  EXPECT_TRUE(vert.Smooth());
  EXPECT_TRUE(vert.Tracking());
  EXPECT_EQ(vert.ButtonSize(), 17);
  EXPECT_FALSE(vert.Visible());
  EXPECT_FALSE(bar->HorzScrollBar().Visible());
  EXPECT_TRUE(bar->AutoScroll());

  TFlickerFreePaintBox* box = bar->PaintBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Owner(), bar);
  EXPECT_EQ(box->Parent(), bar);
  EXPECT_EQ(box->BoundsRect(), Rect(0, 0, 218, 1));
  EXPECT_EQ(box->Buffer()->Width(), 218);
  EXPECT_EQ(box->Buffer()->Height(), 1);
  EXPECT_TRUE(box->OnPaintBuffer());
  EXPECT_TRUE(box->OnMouseMove());
  EXPECT_TRUE(box->OnMouseUp());
  EXPECT_TRUE(box->ParentColor());
  EXPECT_EQ(box->Color(), kyplat::clWhite);

  kyplat::TTimer* timer = bar->ShowTimer();
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->Owner(), nullptr);
  EXPECT_FALSE(timer->Enabled());
  EXPECT_EQ(timer->Interval(), 30);
  EXPECT_TRUE(timer->OnTimer());
}

// An empty bar, plain or skinned: the buffer holds the background only, and
// the bar's colour shows below it.
struct EmptyCase {
  const char* name;
  bool skinned;
  std::uint32_t back;
};

class EmptyBarTest : public BarTest, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(EmptyBarTest, LaysOutEightPixelsAndShowsItsColourEverywhere) {
  const EmptyCase c = GetParam();
  TKyBar& bar = MakeBar();
  auto strip = SkinStrip(kBlue);
  bar.BeginUpdate();
  if (c.skinned) bar.SetSkin(strip.get());
  bar.EndUpdate();
  EXPECT_EQ(bar.PaintBox()->Height(), 8);
  EXPECT_EQ(bar.ContentHeight(), 8);
  EXPECT_TRUE(bar.LayoutDirty());  // EndUpdate does not clear it

  bar.Repaint();
  EXPECT_FALSE(bar.LayoutDirty());
  const TColor back = kyplat::FromHex(c.back);
  ASSERT_EQ(bar.PaintBox()->Buffer()->Width(), 218);
  ASSERT_EQ(bar.PaintBox()->Buffer()->Height(), 8);
  EXPECT_EQ(FirstOther(*bar.PaintBox()->Buffer(), Rect(0, 0, 218, 8), back), "");
  // On screen: the paint box's rows and the rest of the bar, erased in the
  // bar's colour; the form around it keeps its own.
  auto screen = backend.Screen(*form);
  EXPECT_EQ(FirstOther(*screen, Rect(0, 0, 218, 300), back), "");
  EXPECT_EQ(At(*screen, 218, 0), kyplat::ColorToRGB(kyplat::clBtnFace));
  EXPECT_EQ(At(*screen, 0, 300), kyplat::ColorToRGB(kyplat::clBtnFace));
}

INSTANTIATE_TEST_SUITE_P(BySkin, EmptyBarTest,
                         ::testing::Values(EmptyCase{"Plain", false, 0xFFFFFF},
                                           EmptyCase{"Blue", true, 0x7AA0E6}),
                         [](const ::testing::TestParamInfo<EmptyCase>& tp) {
                           return std::string(tp.param.name);
                         });

TEST_F(BarTest, UpdateLockIsOneFlagAndHoldsBackEveryRepaint) {
  TKyBar& bar = MakeBar();
  int* renders = CountRenders(bar);
  bar.BeginUpdate();
  bar.BeginUpdate();
  AddGroups(bar, 2);  // their setters would repaint outside an update
  bar.Repaint();
  EXPECT_EQ(*renders, 0);
  EXPECT_TRUE(bar.LayoutDirty());
  EXPECT_EQ(bar.Groups().Items(0)->FullHeight(), 25);  // not measured yet
  bar.EndUpdate();
  EXPECT_FALSE(bar.Updating());  // the first EndUpdate ends it
  EXPECT_EQ(bar.ContentHeight(), 8 + 2 * 56);
  EXPECT_EQ(bar.PaintBox()->Height(), 8 + 2 * 56);
  EXPECT_EQ(*renders, 0);
  bar.Repaint();
  EXPECT_EQ(*renders, 1);
  EXPECT_FALSE(bar.LayoutDirty());

  // A layout pass that finds the same height leaves the paint box alone: its
  // buffer is neither replaced nor marked for rendering.
  const TBitmap* buffer = bar.PaintBox()->Buffer();
  bar.BeginUpdate();
  bar.EndUpdate();
  EXPECT_EQ(bar.PaintBox()->Buffer(), buffer);
  EXPECT_FALSE(bar.PaintBox()->Dirty());
}

TEST_F(BarTest, AGroupAddedOutsideAnUpdateShowsAtTheNextRepaintWhichLaysOutFirst) {
  TKyBar& bar = MakeBar();
  bar.Repaint();
  ASSERT_EQ(bar.ContentHeight(), 8);
  TKyGroup* group = bar.Groups().Add("Late", false);
  EXPECT_TRUE(bar.LayoutDirty());
  EXPECT_EQ(group->FullHeight(), 25);
  EXPECT_EQ(bar.ContentHeight(), 8);
  // The repaints of the caption and special setters ran before the group was
  // in the list: the picture is still the empty bar's.
  const TColor white = kyplat::clWhite;
  EXPECT_EQ(bar.PaintBox()->Buffer()->Height(), 8);
  EXPECT_EQ(At(*backend.Screen(*form), 100, 30), white);

  bar.Repaint();
  EXPECT_FALSE(bar.LayoutDirty());
  EXPECT_EQ(group->FullHeight(), 16);
  EXPECT_EQ(bar.ContentHeight(), 64);
  EXPECT_EQ(group->HeaderRect(), Rect(12, 17, 12 + 194, 40));
  // The buffer: 8 + 32 + 16 + 8 rows, with the plain header band at rows
  // 17 .. 39, the caption "Late" in bold from (20, 8 + 13), the body's left
  // frame at column 12 from row 40 to 40 + 16 - 2, and background below.
  const TBitmap& buffer = *bar.PaintBox()->Buffer();
  ASSERT_EQ(buffer.Height(), 64);
  const TColor face = kyplat::ColorToRGB(kyplat::clBtnFace);
  EXPECT_EQ(At(buffer, 100, 17), face);
  EXPECT_EQ(At(buffer, 205, 39), face);
  EXPECT_EQ(At(buffer, 100, 16), white);
  EXPECT_EQ(At(buffer, 21, 21 + kStrokeRow), kyplat::ColorToRGB(kyplat::clBtnText));
  EXPECT_EQ(FirstOther(buffer, Rect(12, 40, 13, 55), face), "");
  EXPECT_EQ(FirstOther(buffer, Rect(0, 56, 218, 64), white), "");
  auto screen = backend.Screen(*form);
  EXPECT_EQ(At(*screen, 100, 30), face);
  EXPECT_EQ(At(*screen, 100, 64), white);
}

TEST_F(BarTest, GroupListIndexOutsideTheListRaises) {
  TKyBar& bar = MakeBar();
  AddGroups(bar, 2);
  EXPECT_NO_THROW(bar.Groups().Items(1));
  EXPECT_THROW(bar.Groups().Items(2), std::out_of_range);
  EXPECT_THROW(bar.Groups().Items(-1), std::out_of_range);
}

// Content of 8 + 56 * 7 = 400 pixels, plus `extra` in the first group.
struct ScrollCase {
  int extra;
  bool scrollBar;
  int groupWidth;
};

class ScrollBarRuleTest : public BarTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollBarRuleTest, ContentTallerThanTheClientAreaPermitsTheScrollBar) {
  const ScrollCase c = GetParam();
  TKyBar& bar = MakeBar(500, 500);
  bar.SetHeight(400);
  bar.BeginUpdate();
  AddGroups(bar, 7);
  THeightItem* item = c.extra > 0 ? AddHeightItem(bar.Groups().Items(0), c.extra) : nullptr;
  bar.EndUpdate();
  bar.Repaint();

  EXPECT_EQ(bar.ContentHeight(), 400 + c.extra);
  EXPECT_EQ(bar.VertScrollBar().Visible(), c.scrollBar);
  EXPECT_EQ(bar.VertScrollBar().IsScrollBarVisible(), c.scrollBar);
  EXPECT_EQ(bar.ClientWidth(), c.scrollBar ? 218 - 17 : 218);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(bar.Groups().Items(i)->Width(), c.groupWidth) << i;
  EXPECT_EQ(bar.PaintBox()->Width(), 218);  // the full width, under the scroll bar too
  EXPECT_EQ(bar.PaintBox()->Height(), 400 + c.extra);
  if (item != nullptr) {
    EXPECT_GE(item->Paints, 1);
  }

  // The screen: the scroll bar column is the bar's own, not the picture's.
  auto screen = backend.Screen(*form);
  const TColor right = At(*screen, 217, 200);
  if (c.scrollBar) {
    EXPECT_NE(right, kyplat::clWhite);
  } else {
    EXPECT_EQ(right, kyplat::clWhite);
  }
}

INSTANTIATE_TEST_SUITE_P(AtTheEdge, ScrollBarRuleTest,
                         ::testing::Values(ScrollCase{0, false, 218 - 24},
                                           ScrollCase{1, true, 218 - 17 - 24}));

TEST_F(BarTest, ScrollBarGoesAgainWhenTheContentShrinks) {
  TKyBar& bar = MakeBar(500, 500);
  bar.SetHeight(400);
  bar.BeginUpdate();
  AddGroups(bar, 7);
  THeightItem* item = AddHeightItem(bar.Groups().Items(0), 50);
  bar.EndUpdate();
  ASSERT_TRUE(bar.VertScrollBar().IsScrollBarVisible());
  item->SetVisible(false);
  bar.BeginUpdate();
  bar.EndUpdate();
  EXPECT_EQ(bar.ContentHeight(), 400);
  EXPECT_FALSE(bar.VertScrollBar().Visible());
  EXPECT_FALSE(bar.VertScrollBar().IsScrollBarVisible());
  EXPECT_EQ(bar.Groups().Items(3)->Width(), 218 - 24);
}

TEST_F(BarTest, WidthChangeReMeasuresForTheNewClientWidthAndAHeightChangeDoesNot) {
  TKyBar& bar = MakeBar(500, 500);
  bar.BeginUpdate();
  AddGroups(bar, 1);
  THeightItem* item = AddHeightItem(bar.Groups().Items(0), 20);
  bar.EndUpdate();
  bar.Repaint();
  int* renders = CountRenders(bar);
  const int measures = item->Measures;

  bar.SetHeight(350);
  EXPECT_EQ(item->Measures, measures);
  EXPECT_EQ(*renders, 0);

  // OnResize comes first (the width not yet recorded), then once more from
  // the layout pass's own Resize, which finds nothing left to change.
  std::vector<int> seen;
  bar.SetOnResize([&seen, &bar](kyplat::TObject*) { seen.push_back(bar.LastWidth()); });
  bar.SetWidth(300);
  EXPECT_EQ(seen, (std::vector<int>{218, 300}));
  bar.SetOnResize(nullptr);
  EXPECT_EQ(bar.LastWidth(), 300);
  EXPECT_EQ(bar.PaintBox()->Width(), 300);
  EXPECT_EQ(bar.PaintBox()->Buffer()->Width(), 300);
  EXPECT_EQ(bar.Groups().Items(0)->Width(), 276);
  EXPECT_EQ(item->Measures, measures + 2);  // UpdateHeight, then the layout pass
  EXPECT_EQ(*renders, 1);
}

TEST_F(BarTest, WidthChangeDuringAnUpdateLaysOutNothingAndRepaintsNothing) {
  TKyBar& bar = MakeBar(500, 500);
  bar.BeginUpdate();
  AddGroups(bar, 3);
  THeightItem* item = AddHeightItem(bar.Groups().Items(1), 20);
  bar.EndUpdate();
  bar.Repaint();
  ASSERT_EQ(bar.ContentHeight(), 8 + 3 * 56 + 20);
  int* renders = CountRenders(bar);
  const int paints = item->Paints;
  const int measures = item->Measures;

  bar.BeginUpdate();
  bar.SetWidth(250);
  EXPECT_EQ(bar.LastWidth(), 250);
  EXPECT_EQ(bar.PaintBox()->Height(), 8);
  EXPECT_EQ(bar.ContentHeight(), 8);
  EXPECT_EQ(bar.Groups().Items(0)->Width(), 250 - 24);
  EXPECT_EQ(*renders, 0);
  EXPECT_EQ(item->Measures, measures);
  // A paint message of the platform may still show the paint box, but the
  // render pass draws no group during the update.
  kyplat::model::Flush();
  EXPECT_EQ(item->Paints, paints);

  bar.EndUpdate();
  EXPECT_EQ(bar.ContentHeight(), 8 + 3 * 56 + 20);
  EXPECT_EQ(bar.PaintBox()->Height(), 8 + 3 * 56 + 20);
}

// The scroll bar shows for 8 groups (8 + 8 * 56 = 456 rows) in 400. A width
// change during an update lays out nothing: the content drops to 8 rows, so
// the scroll bar goes and the groups take the whole client width; EndUpdate
// measures again and the scroll bar comes back.
TEST_F(BarTest, WidthChangeDuringAnUpdateHidesTheScrollBarUntilEndUpdate) {
  TKyBar& bar = MakeBar(500, 500);
  bar.SetHeight(400);
  bar.BeginUpdate();
  AddGroups(bar, 8);
  bar.EndUpdate();
  bar.Repaint();
  ASSERT_EQ(bar.ContentHeight(), 456);
  ASSERT_TRUE(bar.VertScrollBar().IsScrollBarVisible());
  ASSERT_EQ(bar.Groups().Items(0)->Width(), 218 - 17 - 24);
  int* renders = CountRenders(bar);

  bar.BeginUpdate();
  bar.SetWidth(250);
  EXPECT_EQ(bar.LastWidth(), 250);
  EXPECT_EQ(bar.ContentHeight(), 8);
  EXPECT_EQ(bar.PaintBox()->Height(), 8);
  EXPECT_EQ(bar.PaintBox()->Width(), 250);
  EXPECT_FALSE(bar.VertScrollBar().Visible());
  EXPECT_FALSE(bar.VertScrollBar().IsScrollBarVisible());
  EXPECT_EQ(bar.ClientWidth(), 250);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(bar.Groups().Items(i)->Width(), 250 - 24) << i;
  EXPECT_EQ(*renders, 0);

  bar.EndUpdate();
  EXPECT_EQ(bar.ContentHeight(), 456);
  EXPECT_EQ(bar.PaintBox()->Height(), 456);
  EXPECT_TRUE(bar.VertScrollBar().Visible());
  EXPECT_TRUE(bar.VertScrollBar().IsScrollBarVisible());
  EXPECT_EQ(bar.ClientWidth(), 250 - 17);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(bar.Groups().Items(i)->Width(), 250 - 17 - 24) << i;
  // Showing the scroll bar again repaints once, at the narrower width.
  EXPECT_EQ(*renders, 1);
  EXPECT_EQ(bar.Groups().Items(7)->HeaderRect(), Rect(12, 8 + 7 * 56 + 9, 12 + 209, 8 + 7 * 56 + 32));
}

// A menu item with a 16 x 16 icon wraps its caption at the group width
// (bar width - 24) + 12 - 34 - 24 = bar width - 70. "Rename this file or
// folder" is 26 bytes, 156 pixels; its words with their spaces are 42, 30, 30,
// 18 and 36 pixels. A line takes words while it stays narrower than the
// limit. Each line is 14 rows; the item is max(1 + 14 n, 16) + 4 rows, so the
// group's body is 16 more and the content 8 + 32 + body + 8.
struct WrapStep {
  int width;
  int lines;
  int widestLine;
};

TEST_F(BarTest, WidthChangesReWrapAMenuItemsCaption) {
  AddIcon(itemIcons, 16, kyplat::clRed);
  TKyBar& bar = MakeBar(500, 500);
  bar.SetItemIcons(&itemIcons);
  bar.BeginUpdate();
  TKyGroup* group = bar.Groups().Add("Files", false);
  group->AddItem("Rename this file or folder", "", 1, 0);
  bar.EndUpdate();
  bar.Repaint();
  ASSERT_EQ(group->ItemCount(), 1);
  const auto* item = dynamic_cast<const TKyMenuItem*>(group->Items()[0].get());
  ASSERT_NE(item, nullptr);

  const WrapStep steps[] = {
      {218, 2, 120},  // limit 148: "Rename this file or " / "folder"
      {300, 1, 156},  // limit 230: one line
      {226, 2, 120},  // limit 156: the whole caption is exactly as wide
      {227, 1, 156},  // limit 157
      {150, 3, 72},   // limit 80: "Rename this " / "file or " / "folder"
      {218, 2, 120},
  };
  const TColor ink = kyplat::ColorToRGB(kyplat::clBtnText);
  const TColor body = kyplat::ColorToRGB(kyplat::clWindow);
  for (const WrapStep& step : steps) {
    if (bar.Width() != step.width) bar.SetWidth(step.width);
    const int text = std::max(1 + 14 * step.lines, 16);
    const int itemHeight = text + 4;
    EXPECT_EQ(group->Width(), step.width - 24) << step.width;
    EXPECT_EQ(group->FullHeight(), 16 + itemHeight) << step.width;
    EXPECT_EQ(bar.ContentHeight(), 8 + 32 + 16 + itemHeight + 8) << step.width;
    EXPECT_EQ(bar.PaintBox()->Height(), bar.ContentHeight()) << step.width;
    EXPECT_FALSE(bar.VertScrollBar().Visible()) << step.width;
    // The item from y 48, its text from x 46 and one row down.
    EXPECT_EQ(item->ItemRect(), Rect(24, 48, 46 + step.widestLine, 48 + text)) << step.width;
    const TBitmap& buffer = *bar.PaintBox()->Buffer();
    for (int line = 0; line < step.lines; ++line)
      EXPECT_EQ(At(buffer, 47, 49 + 14 * line + kStrokeRow), ink) << step.width << " line " << line;
    EXPECT_EQ(At(buffer, 47, 49 + 14 * step.lines + kStrokeRow), body) << step.width;
    // The first line is the widest; nothing of the caption follows it on
    // its row, up to the caption's full width or the body's right frame.
    const int rowEnd = std::min(46 + 156, 12 + group->Width() - 1);
    EXPECT_EQ(FirstOther(buffer, Rect(46 + step.widestLine, 49, rowEnd, 49 + 13), body), "")
        << step.width;
  }
}

TEST_F(BarTest, CollapsingGroupKeepsTheBufferOnePixelShortOfTheClientArea) {
  TKyBar& bar = MakeBar();
  bar.BeginUpdate();
  AddGroups(bar, 2);
  bar.EndUpdate();
  bar.Repaint();
  TKyGroup* group = bar.Groups().Items(0);
  group->Toggle();  // animations on: starts closing
  ASSERT_EQ(group->State(), gsCollapsing);
  EXPECT_EQ(bar.ContentHeight(), 8 + 40 + 56);
  EXPECT_EQ(bar.PaintBox()->Height(), 300 - 1);
  while (group->State() == gsCollapsing) backend.Advance(30);
  EXPECT_EQ(group->State(), gsCollapsed);
  EXPECT_EQ(bar.PaintBox()->Height(), 8 + 40 + 56);
}

TEST_F(BarTest, RenderPassFillsWithTheBackgroundAndPaintsGroupsTopToBottom) {
  TKyBar& bar = MakeBar();
  bar.BeginUpdate();
  AddGroups(bar, 2);
  THeightItem* first = AddHeightItem(bar.Groups().Items(0), 10);
  THeightItem* second = AddHeightItem(bar.Groups().Items(1), 10);
  bar.EndUpdate();
  bar.Repaint();
  EXPECT_EQ(first->Paints, 1);
  EXPECT_EQ(second->Paints, 1);
  EXPECT_EQ(bar.Groups().Items(0)->HeaderRect().Top, 8 + 9);
  EXPECT_EQ(bar.Groups().Items(1)->HeaderRect().Top, 8 + 32 + 26 + 8 + 9);
  // Between and below the groups: the background.
  const TBitmap& buffer = *bar.PaintBox()->Buffer();
  EXPECT_EQ(At(buffer, 5, 100), kyplat::clWhite);
  EXPECT_EQ(FirstOther(buffer, Rect(0, 0, 218, 17), kyplat::clWhite), "");
}

TEST_F(BarTest, NarrowWidthsGiveNegativeGroupWidthsAndStillDraw) {
  TKyBar& bar = MakeBar();
  auto strip = SkinStrip(kBlue);
  bar.BeginUpdate();
  bar.SetSkin(strip.get());
  AddGroups(bar, 2);
  AddHeightItem(bar.Groups().Items(0), 20);
  bar.EndUpdate();
  for (const int width : {29, 10, 0, 218}) {
    bar.SetWidth(width);
    bar.Repaint();
    EXPECT_EQ(bar.Groups().Items(1)->Width(), width - 24);
    EXPECT_EQ(bar.PaintBox()->Buffer()->Width(), width);
    EXPECT_EQ(bar.ContentHeight(), 8 + 56 + 20 + 56);
  }
  const TBitmap& buffer = *bar.PaintBox()->Buffer();
  EXPECT_EQ(At(buffer, 100, 50), kyplat::FromHex(kBlue[1]));
}

TEST_F(BarTest, PropertiesChangeWithoutRepainting) {
  TKyBar& bar = MakeBar();
  bar.Repaint();
  int* renders = CountRenders(bar);
  kyplat::TImageList icons(16, 16);
  bar.SetGroupIcons(&icons);
  bar.SetItemIcons(&icons);
  bar.SetAnimate(false);
  int clicked = 0;
  bar.SetOnMenuItemClick([&clicked](kyplat::TObject*, int id) { clicked = id; });
  EXPECT_EQ(bar.GroupIcons(), &icons);
  EXPECT_EQ(bar.ItemIcons(), &icons);
  EXPECT_FALSE(bar.Animate());
  EXPECT_EQ(*renders, 0);
  bar.OnMenuItemClick()(&bar, 7);
  EXPECT_EQ(clicked, 7);
  bar.SetGroupIcons(nullptr);
  bar.SetItemIcons(nullptr);
}

// The image lists are plain references: setting them draws nothing, and the
// next repaint draws their icons, the group's 32 x 32 at the header slot's
// top-left (12, 8), the item's 16 x 16 at (12 + 12, 48).
TEST_F(BarTest, IconListsSetWithoutARepaintShowAtTheNextRepaint) {
  const TColor red = kyplat::FromHex(0xFF0000);
  const TColor green = kyplat::FromHex(0x00C000);
  const TColor blue = kyplat::FromHex(0x0000FF);
  AddIcon(itemIcons, 16, red);
  AddIcon(otherItemIcons, 16, green);
  AddIcon(groupIcons, 32, blue);
  TKyBar& bar = MakeBar();
  bar.SetItemIcons(&itemIcons);
  bar.BeginUpdate();
  TKyGroup* group = bar.Groups().Add("Tasks", false);
  group->SetImageIndex(0);
  group->AddItem("Alpha", "", 1, 0);
  bar.EndUpdate();
  bar.Repaint();
  const kyplat::TRect groupIcon = Rect(12, 8, 44, 40);
  const kyplat::TRect itemIcon = Rect(24, 48, 40, 64);
  ASSERT_EQ(At(*bar.PaintBox()->Buffer(), 20, 10), kyplat::clWhite);
  ASSERT_EQ(FirstOther(*bar.PaintBox()->Buffer(), itemIcon, red), "");
  int* renders = CountRenders(bar);

  bar.SetGroupIcons(&groupIcons);
  bar.SetItemIcons(&otherItemIcons);
  EXPECT_EQ(*renders, 0);
  EXPECT_EQ(At(*bar.PaintBox()->Buffer(), 20, 10), kyplat::clWhite);
  EXPECT_EQ(FirstOther(*bar.PaintBox()->Buffer(), itemIcon, red), "");
  auto before = backend.Screen(*form);
  EXPECT_EQ(At(*before, 20, 10), kyplat::clWhite);
  EXPECT_EQ(At(*before, 30, 50), red);

  bar.Repaint();
  EXPECT_EQ(*renders, 1);
  const TBitmap& buffer = *bar.PaintBox()->Buffer();
  EXPECT_EQ(FirstOther(buffer, groupIcon, blue), "");
  EXPECT_EQ(FirstOther(buffer, itemIcon, green), "");
  // The caption moved right of the icon: bold "Tasks" from x 12 + 40.
  EXPECT_EQ(At(buffer, 53, 21 + kStrokeRow), kyplat::ColorToRGB(kyplat::clBtnText));
  auto after = backend.Screen(*form);
  EXPECT_EQ(At(*after, 20, 10), blue);
  EXPECT_EQ(At(*after, 30, 50), green);
}

// Records, when it dies, whether the paint box and the show timer still live.
class TWitnessItem : public TKyCustomItem {
 public:
  TWitnessItem(TKyGroup* group, kyplat::TLifeGuard box, kyplat::TLifeGuard timer, bool* boxAlive,
               bool* timerAlive)
      : TKyCustomItem(group), FBox(box), FTimer(timer), FBoxAlive(boxAlive), FTimerAlive(timerAlive) {}
  ~TWitnessItem() override {
    *FBoxAlive = FBox.Alive();
    *FTimerAlive = FTimer.Alive();
  }

 private:
  kyplat::TLifeGuard FBox;
  kyplat::TLifeGuard FTimer;
  bool* FBoxAlive;
  bool* FTimerAlive;
};

TEST_F(BarTest, DestructionFreesThePaintBoxBeforeTheGroupsAndTheTimerAfter) {
  TKyBar& bar = MakeBar();
  auto strip = SkinStrip(kOlive);
  bar.SetSkin(strip.get());
  TKyGroup* group = bar.Groups().Add("Doomed", true);
  bool boxAlive = true;
  bool timerAlive = false;
  group->AppendItem(std::make_unique<TWitnessItem>(group, kyplat::TLifeGuard(bar.PaintBox()),
                                                   kyplat::TLifeGuard(bar.ShowTimer()), &boxAlive,
                                                   &timerAlive));
  bar.ShowAnimated();
  bar.Free();
  EXPECT_FALSE(boxAlive);
  EXPECT_TRUE(timerAlive);
  EXPECT_EQ(backend.RunningTimerCount(), 0);
}

// A bar without an owner, destroyed by its holder while its scroll bar shows:
// the teardown hides the scroll bar, and the user's size handler must not run
// on the half-destroyed bar.
TEST_F(BarTest, DestroyingABarRaisesNoSizeEvent) {
  std::unique_ptr<TKyBar> bar = kyplat::CreateUnowned<TKyBar>();
  bar->SetParent(form.get());
  bar->SetHeight(400);
  bar->BeginUpdate();
  AddGroups(*bar, 8);  // 8 + 56 * 8 = 456 pixels
  bar->EndUpdate();
  ASSERT_TRUE(bar->VertScrollBar().IsScrollBarVisible());
  int resizes = 0;
  bar->SetOnResize([&](kyplat::TObject*) { ++resizes; });
  bar.reset();
  EXPECT_EQ(resizes, 0);
}

}  // namespace
}  // namespace kybar::testing
