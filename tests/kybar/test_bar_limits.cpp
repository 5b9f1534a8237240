// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// Content the bar cannot hold: layouts taller than a paint box buffer of the
// bar's width can hold are cut at that height by every pass that lays out
// (EndUpdate, a width change, Toggle, an animation tick), and negative item
// heights count as 0. Whatever the content, the paint box, its buffer, the
// content height and the scroll range agree, and no handler raises.
//
// The buffers here are large (up to 1 GiB at the widest bar), which is what
// the cases are about; each case frees its bar before the next.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "kybar_test.h"

namespace kybar::testing {
namespace {

class BarLimitsTest : public KyBarTest {
 protected:
  BarLimitsTest() {
    kyplat::Application.SetOnException(
        [this](const std::exception& e) { reported.push_back(e.what()); });
  }
  ~BarLimitsTest() override { kyplat::Application.SetOnException(nullptr); }

  // A bar of the width, 300 high, with one group holding an item of the
  // height, laid out.
  TKyBar& TallBar(int width, int itemHeight, THeightItem** item = nullptr) {
    TKyBar& bar = MakeBar(2400, 400);
    bar.SetWidth(width);
    bar.BeginUpdate();
    THeightItem* added = AddHeightItem(bar.Groups().Add("Tall", false), itemHeight);
    if (item != nullptr) *item = added;
    bar.EndUpdate();
    return bar;
  }

  // The paint box, its buffer, the content height and the scroll range agree,
  // within what a buffer of the paint box's width holds.
  static void ExpectConsistent(const TKyBar& bar, int contentHeight) {
    const TFlickerFreePaintBox* box = bar.PaintBox();
    EXPECT_EQ(bar.ContentHeight(), contentHeight);
    EXPECT_EQ(box->Height(), contentHeight);
    EXPECT_EQ(box->Buffer()->Height(), box->Height());
    EXPECT_EQ(box->Buffer()->Width(), box->Width());
    EXPECT_EQ(const_cast<TKyBar&>(bar).VertScrollBar().Range(), box->Height());
    EXPECT_LE(bar.ContentHeight(), TKyBar::MaxContentHeight(box->Width()));
  }

  std::vector<std::string> reported;
};

TEST_F(BarLimitsTest, MaxContentHeightIsWhatABufferOfTheWidthHolds) {
  // 2^20 rows while 2^20 rows of the stride stay within 1 GiB (stride 1024 at
  // width 341), then 2^30 / stride.
  EXPECT_EQ(TKyBar::MaxContentHeight(0), 1 << 20);
  EXPECT_EQ(TKyBar::MaxContentHeight(218), 1 << 20);
  EXPECT_EQ(TKyBar::MaxContentHeight(341), 1 << 20);
  EXPECT_EQ(TKyBar::MaxContentHeight(342), (1 << 30) / 1028);
  EXPECT_EQ(TKyBar::MaxContentHeight(2000), (1 << 30) / 6000);  // 178956
  EXPECT_EQ(TKyBar::MaxContentHeight(1 << 20), (1 << 30) / (3 << 20));
  EXPECT_EQ(TKyBar::MaxContentHeight((1 << 20) + 1), 0);
}

// A progress bar of 2,000,000 rows in a bar 30 pixels wide: the layout is cut
// at 2^20 rows by EndUpdate, and the bar renders.
TEST_F(BarLimitsTest, EndUpdateCutsContentTallerThanABufferHolds) {
  TKyBar& bar = MakeBar(400, 400);
  bar.SetWidth(30);
  bar.BeginUpdate();
  TKyGroup* group = bar.Groups().Add("Tall", false);
  group->AddProgressBar(0, 100, 50, 2000000, kyplat::clRed, kyplat::clBlue);
  bar.EndUpdate();
  ExpectConsistent(bar, 1 << 20);
  // The group itself keeps its measured height; only the shown part stops.
  EXPECT_EQ(group->FullHeight(), 16 + 2000000 + 8);
  bar.Repaint();
  EXPECT_EQ(At(*bar.PaintBox()->Buffer(), 2, (1 << 20) - 1), kyplat::clWhite);
  EXPECT_TRUE(reported.empty());
}

// Held content at a narrow width, then the bar widened to 2000: the wider
// buffer holds fewer rows, and the width change cuts the content again.
TEST_F(BarLimitsTest, AWiderBarHoldsFewerRows) {
  TKyBar& bar = TallBar(30, 1500000);
  ExpectConsistent(bar, 1 << 20);
  bar.SetWidth(2000);
  EXPECT_EQ(bar.PaintBox()->Width(), 2000);
  ExpectConsistent(bar, (1 << 30) / 6000);
  bar.SetWidth(30);
  ExpectConsistent(bar, 1 << 20);
  EXPECT_TRUE(reported.empty());
}

// Toggle without animation opens a group whose body cannot be held; an
// animation tick lays out content that grew past the limit since the last
// pass. Both cut it, and nothing is reported to the application (a timer
// tick's exception would be).
TEST_F(BarLimitsTest, ToggleAndAnimationTicksCutTheContent) {
  THeightItem* item = nullptr;
  TKyBar& bar = TallBar(30, 1500000, &item);
  TKyGroup* group = bar.Groups().Items(0);
  bar.SetAnimate(false);
  group->Toggle();
  ASSERT_EQ(group->State(), gsCollapsed);
  ExpectConsistent(bar, 8 + 40);
  group->Toggle();
  ASSERT_EQ(group->State(), gsExpanded);
  ExpectConsistent(bar, 1 << 20);

  // Back to a small body, closed, then an animated opening during which the
  // item grows past the limit: the next tick's layout cuts it.
  item->Height = 100;
  group->Toggle();
  ASSERT_EQ(group->State(), gsCollapsed);
  bar.SetAnimate(true);
  group->Toggle();
  ASSERT_EQ(group->State(), gsExpanding);
  ExpectConsistent(bar, 8 + 32 + 16 + 100 + 8);
  item->Height = 3000000;
  backend.Advance(30);
  ExpectConsistent(bar, 1 << 20);
  while (group->State() == gsExpanding) backend.Advance(30);
  ExpectConsistent(bar, 1 << 20);
  EXPECT_FALSE(group->Timer()->Enabled());
  EXPECT_TRUE(reported.empty()) << reported.front();
}

// A bar taller than the buffer can hold, with a collapsing group: the room
// left below the content stops at the limit too.
TEST_F(BarLimitsTest, TheCollapsingRoomStopsAtTheLimit) {
  THeightItem* item = nullptr;
  TKyBar& bar = TallBar(30, 100, &item);
  bar.SetHeight(2000000);
  TKyGroup* group = bar.Groups().Items(0);
  group->Toggle();
  ASSERT_EQ(group->State(), gsCollapsing);
  EXPECT_EQ(bar.ContentHeight(), 8 + 40);
  EXPECT_EQ(bar.PaintBox()->Height(), 1 << 20);
  EXPECT_EQ(bar.PaintBox()->Buffer()->Height(), 1 << 20);
  while (group->State() == gsCollapsing) backend.Advance(30);
  ExpectConsistent(bar, 8 + 40);
  EXPECT_TRUE(reported.empty());
}

// Negative heights: a progress bar's counts as 0 (it advances only its gap of
// 8), so the group's full height stays 16 or more; a custom item that moves
// the running y back above the top leaves a content height of 0.
TEST_F(BarLimitsTest, NegativeHeightsCountAsZero) {
  for (const int height : {-1, -1000, INT_MIN}) {
    SCOPED_TRACE(height);
    TKyBar& bar = MakeBar(400, 400);
    bar.BeginUpdate();
    TKyGroup* group = bar.Groups().Add("Bars", false);
    group->AddProgressBar(0, 100, 50, height, kyplat::clRed, kyplat::clBlue);
    group->AddProgressBar(0, 100, 50, height, kyplat::clRed, kyplat::clBlue);
    bar.EndUpdate();
    const auto* progress = dynamic_cast<const TKyProgressBar*>(group->Items().front().get());
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->BarHeight(), 0);
    EXPECT_EQ(group->FullHeight(), 16 + 8 + 8);
    EXPECT_EQ(group->VisibleHeight(), 16 + 8 + 8);
    ExpectConsistent(bar, 8 + 32 + 32 + 8);
    bar.Repaint();
    form.reset();
  }
  TKyBar& bar = MakeBar(400, 400);
  bar.BeginUpdate();
  AddHeightItem(bar.Groups().Add("Back", false), -1000);
  bar.EndUpdate();
  ExpectConsistent(bar, 0);
  bar.Repaint();
  EXPECT_TRUE(reported.empty());
}

// Content at and past the limit, then the scale, the width and the
// alignment changed call by call: nothing raises, and after every call the
// content stays within what a buffer of the paint box's width holds, the
// paint box covers the content at the scale (or stops at the limit), its
// buffer is its size at the scale, and the scroll range is its height.
// A narrow bar meets the side limit (2^20 rows) at every scale; a wide one
// the byte limit (a GiB of rows), whose buffers make the case slow, so it
// takes only the scale change that raised.
TEST_F(BarLimitsTest, EveryLimitHoldsAtEveryScaleAfterEveryCall) {
  const auto expectHeld = [this](const TKyBar& bar, const std::string& call) {
    SCOPED_TRACE(call);
    const TFlickerFreePaintBox* box = bar.PaintBox();
    const int units = bar.ScaleUnits();
    const int held = TKyBar::MaxContentHeight(box->BufferWidth());
    EXPECT_LE(bar.ContentHeight(), held);
    int cover = LogicalCover(bar.ContentHeight(), units);
    if (ScaleLength(cover, units) > held) cover = LogicalWithin(held, units);
    EXPECT_EQ(box->Height(), cover);
    EXPECT_EQ(box->Buffer()->Width(), ScaleLength(box->Width(), units));
    EXPECT_EQ(box->Buffer()->Height(), ScaleLength(box->Height(), units));
    EXPECT_EQ(const_cast<TKyBar&>(bar).VertScrollBar().Range(), box->Height());
    EXPECT_TRUE(reported.empty()) << reported.front();
  };
  {
    // The side limit: a form 20 wide, a bar 10 wide with 1,500,000 rows.
    TKyBar& bar = MakeBar(20, 400);
    bar.SetWidth(10);
    bar.BeginUpdate();
    AddHeightItem(bar.Groups().Add("Tall", false), 1500000);
    bar.EndUpdate();
    expectHeld(bar, "laid out");
    for (const double scale : {1.25, 3.0, 1.0}) {
      EXPECT_NO_THROW(bar.SetScale(scale));
      expectHeld(bar, "SetScale " + std::to_string(scale));
    }
    for (const int width : {16, 10}) {
      EXPECT_NO_THROW(bar.SetWidth(width));
      expectHeld(bar, "SetWidth " + std::to_string(width));
    }
    for (const kyplat::TAlign align : {kyplat::alClient, kyplat::alNone}) {
      EXPECT_NO_THROW(bar.SetAlign(align));
      expectHeld(bar, "SetAlign " + std::to_string(static_cast<int>(align)));
    }
    EXPECT_NO_THROW(bar.SetScale(2.0));
    EXPECT_NO_THROW(bar.SetAlign(kyplat::alClient));
    expectHeld(bar, "SetScale 2 and SetAlign alClient");
    EXPECT_NO_THROW(bar.Repaint());
    form.reset();
  }
  {
    // The byte limit: 895 wide, content 48 rows short of it.
    TKyBar& bar = TallBar(895, TKyBar::MaxContentHeight(895) - 48);
    expectHeld(bar, "laid out");
    EXPECT_NO_THROW(bar.SetScale(1.25));
    expectHeld(bar, "SetScale 1.25");
    form.reset();
  }
}

}  // namespace
}  // namespace kybar::testing
