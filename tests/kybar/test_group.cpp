// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The group model (creation, write operations, watermark, destruction), the
// group list, and how a group measures itself into the layout.

#include <gtest/gtest.h>

#include "group_test.h"

namespace kybar::testing {
namespace {

using kyplat::Rect;

class GroupTest : public KyBarTest {};

TEST_F(GroupTest, NewGroupHasPlaceholderHeightsAndADisabledTimer) {
  TKyBar& bar = MakeBar();
  bar.SetWidth(224);
  TKyGroup* group = bar.Groups().Add("Caption", true);
  EXPECT_EQ(group->Caption(), "Caption");
  EXPECT_TRUE(group->Special());
  EXPECT_EQ(group->State(), gsExpanded);
  EXPECT_EQ(group->FullHeight(), 25);
  EXPECT_EQ(group->TargetHeight(), 25);
  EXPECT_EQ(group->VisibleHeight(), 25);
  EXPECT_EQ(group->ImageIndex(), -1);
  EXPECT_EQ(group->Speed(), 0);
  EXPECT_EQ(group->MaxSpeed(), 0);
  EXPECT_EQ(group->Background(), nullptr);
  EXPECT_EQ(group->Width(), 200);
  EXPECT_EQ(group->Bar(), &bar);
  EXPECT_FALSE(group->Timer()->Enabled());
  EXPECT_EQ(group->Timer()->Interval(), 30);
  // The group already exists here, so 276 (300 - 24) shows that the width follows later changes of
  // the bar.
  bar.SetWidth(300);
  EXPECT_EQ(group->Width(), 276);

  // Fields that creation does not name start empty.
  const TKyGroup bare(&bar);
  EXPECT_EQ(bare.Caption(), "");
  EXPECT_FALSE(bare.Special());
  EXPECT_EQ(bare.HeaderRect(), kyplat::TRect{});
  EXPECT_EQ(bare.BodyRect(), kyplat::TRect{});
  EXPECT_EQ(bare.ItemCount(), 0);
  EXPECT_EQ(bare.Width(), 276);
}

TEST_F(GroupTest, AddSetsCaptionAndSpecialBeforeTheGroupIsInTheList) {
  TKyBar& bar = MakeBar();
  // Renders once up front so that the layout is not dirty; the dirty flag seen after Add can then
  // only come from Add.
  bar.Repaint();
  std::vector<int> countAtRender;
  TFlickerFreePaintBox* box = bar.PaintBox();
  const TPaintBufferEvent inner = box->OnPaintBuffer();
  // Wraps the bar's own paint handler. The count is taken at the start of each render, and the
  // inner handler must still run or the bar would not be drawn.
  box->SetOnPaintBuffer([&](kyplat::TObject* sender, TBitmap* bitmap) {
    countAtRender.push_back(bar.Groups().Count());
    inner(sender, bitmap);
  });
  ASSERT_FALSE(bar.LayoutDirty());
  TKyGroup* group = bar.Groups().Add("First", true);
  // SetCaption and SetSpecial each repainted, the group not yet listed.
  EXPECT_EQ(countAtRender, (std::vector<int>{0, 0}));
  EXPECT_EQ(bar.Groups().Count(), 1);
  EXPECT_EQ(bar.Groups().Items(0), group);
  // Add marks the layout dirty only after the two setters have repainted, and does not lay out by
  // itself, so the header rectangle is still empty.
  EXPECT_TRUE(bar.LayoutDirty());
  EXPECT_EQ(group->HeaderRect(), kyplat::TRect{});

  bar.BeginUpdate();
  TKyGroup* second = bar.Groups().Add("Second", false);
  // Still the two renders from the first Add: inside an update the setters store their values
  // without repainting, while the list grows at once.
  EXPECT_EQ(countAtRender.size(), 2u);
  EXPECT_EQ(bar.Groups().Items(1), second);
  bar.EndUpdate();
}

TEST_F(GroupTest, WriteOperationsRepaintUnlessInAnUpdateAndNeverDirtyTheLayout) {
  const std::function<void(TKyGroup&)> writes[] = {
      [](TKyGroup& g) { g.SetCaption("New"); },
      [](TKyGroup& g) { g.SetSpecial(true); },
      [](TKyGroup& g) { g.SetImageIndex(3); },
  };
  for (const bool update : {false, true}) {
    for (const auto& write : writes) {
      TKyBar& bar = MakeBar();
      TKyGroup* group = bar.Groups().Add("Old", false);
      bar.Repaint();
      ASSERT_FALSE(bar.LayoutDirty());
      // Counting starts after the first render, so the expected 1 or 0 belongs to the write alone.
      int* renders = CountRenders(bar);
      if (update) bar.BeginUpdate();
      write(*group);
      EXPECT_EQ(*renders, update ? 0 : 1) << update;
      EXPECT_FALSE(bar.LayoutDirty());
      if (update) bar.EndUpdate();
      // Each round drops its form, so the next MakeBar starts from a fresh bar with no update or
      // render count carried over.
      form.reset();
    }
  }
  TKyBar& bar = MakeBar();
  TKyGroup* group = bar.Groups().Add("Old", false);
  bar.BeginUpdate();
  group->SetCaption("New");
  group->SetSpecial(true);
  group->SetImageIndex(3);
  // Read back while the update is still open: an update holds back the repaint, not the new value.
  EXPECT_EQ(group->Caption(), "New");
  EXPECT_TRUE(group->Special());
  EXPECT_EQ(group->ImageIndex(), 3);
  bar.EndUpdate();
}

TEST_F(GroupTest, TheWatermarkIsTheGroupsOwnCopyInOneReusedBitmap) {
  TKyBar& bar = MakeBar();
  TKyGroup* group = bar.Groups().Add("G", false);
  bar.Repaint();
  int* renders = CountRenders(bar);

  group->SetBackground(nullptr);  // none yet: nothing happens
  EXPECT_EQ(group->Background(), nullptr);

  auto first = Filled(60, 40, kyplat::FromHex(0x123456));
  group->SetBackground(first.get());
  const TBitmap* copy = group->Background();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, first.get());
  first.reset();  // the caller's picture goes; the copy stays
  EXPECT_EQ(copy->Width(), 60);
  EXPECT_EQ(At(*copy, 59, 39), kyplat::FromHex(0x123456));

  auto second = Filled(20, 30, kyplat::FromHex(0x654321));
  group->SetBackground(second.get());
  // The second picture goes into the same bitmap object, which changes from 60 x 40 to 20 x 30. A
  // pointer from Background() therefore stays good across a replacement, but not across
  // SetBackground(nullptr).
  EXPECT_EQ(group->Background(), copy);
  EXPECT_EQ(copy->Width(), 20);
  EXPECT_EQ(copy->Height(), 30);
  EXPECT_EQ(At(*copy, 0, 0), kyplat::FromHex(0x654321));

  group->SetBackground(nullptr);
  EXPECT_EQ(group->Background(), nullptr);
  // None of the four SetBackground calls renders, unlike the caption, special and image index
  // setters. A new watermark shows only at the next repaint.
  EXPECT_EQ(*renders, 0);
}

// Records, when it dies, whether its group's timer and watermark still live.
class TGroupWitness : public TKyCustomItem {
 public:
  TGroupWitness(TKyGroup* group, bool* timerAlive, bool* watermarkAlive)
      : TKyCustomItem(group),
        FTimer(group->Timer()),
        FTimerAlive(timerAlive),
        FWatermarkAlive(watermarkAlive) {}
  // Asks the group for its watermark from within the item's destructor, so the group's members
  // must still be usable while its items die. The results go to flags owned by the test, which
  // outlive the bar.
  ~TGroupWitness() override {
    *FTimerAlive = FTimer.Alive();
    *FWatermarkAlive = Group()->Background() != nullptr;
  }

 private:
  kyplat::TLifeGuard FTimer;
  bool* FTimerAlive;
  bool* FWatermarkAlive;
};

TEST_F(GroupTest, DestructionFreesTheItemsBeforeTheTimerAndStopsAnAnimation) {
  TKyBar& bar = MakeBar();
  TKyGroup* group = bar.Groups().Add("G", false);
  auto mark = Filled(8, 8, kyplat::clRed);
  group->SetBackground(mark.get());
  // Both flags start false, so the test also fails if the witness is never destroyed.
  bool timerAlive = false;
  bool watermarkAlive = false;
  group->AppendItem(std::make_unique<TGroupWitness>(group, &timerAlive, &watermarkAlive));
  bar.Repaint();
  // Leaves the closing animation under way, so the bar is freed with a running timer; the count of
  // running timers at the end must be back to 0.
  group->Toggle();
  ASSERT_TRUE(group->Timer()->Running());
  bar.Free();
  EXPECT_TRUE(timerAlive);
  EXPECT_TRUE(watermarkAlive);
  EXPECT_EQ(backend.RunningTimerCount(), 0);
}

// Sits in a group freed after the first one and looks at the hot object.
class THotProbe : public TKyCustomItem {
 public:
  THotProbe(TKyGroup* group, bool* cleared) : TKyCustomItem(group), FCleared(cleared) {}
  // Runs while the bar is being freed, the last moment at which the bar can still be asked for its
  // hot object.
  ~THotProbe() override { *FCleared = Group()->Bar()->Hot() == nullptr; }

 private:
  bool* FCleared;
};

TEST_F(GroupTest, DestroyingTheHotGroupOrAGroupWithTheHotItemLeavesNoHotObject) {
  for (const bool hotItem : {false, true}) {
    TKyBar& bar = MakeBar();
    TKyGroup* group = bar.Groups().Add("G", false);
    THeightItem* item = AddHeightItem(group, 20);
    // The two branches have unrelated pointer types, so one is cast to the common base TObject to
    // give the conditional a type.
    TKyCustomItem::SetHotForTests(bar, hotItem ? static_cast<kyplat::TObject*>(item) : group);
    bool cleared = false;
    // Groups are freed in list order, so this one dies after the hot group and its probe sees what
    // that group's destruction left behind.
    TKyGroup* later = bar.Groups().Add("Later", false);
    later->AppendItem(std::make_unique<THotProbe>(later, &cleared));
    bar.Free();
    EXPECT_TRUE(cleared) << hotItem;
  }
}

struct MeasureCase {
  TKyGroupState state;
  std::vector<int> items;
  int fullHeight;
  int advance;
};

// The full height is 16 of padding plus the items. The advance is 32 for the header and 8 for the
// gap, plus the full height when the group is open or opening. Items of 20 and 20 give 16 + 40 =
// 56 and 32 + 56 + 8 = 96; a closed or closing group advances by 40.
TEST_F(GroupTest, MeasureAdvancesByHeaderBodyAndGapOrByHeaderAndGap) {
  const MeasureCase cases[] = {
      {gsExpanded, {}, 16, 56},        {gsCollapsed, {}, 16, 40},
      {gsCollapsing, {}, 16, 40},      {gsExpanding, {}, 16, 56},
      {gsExpanded, {20, 20}, 56, 96},
  };
  for (const MeasureCase& c : cases) {
    TKyBar& bar = MakeBar();
    TKyGroup* group = bar.Groups().Add("G", false);
    for (const int h : c.items) AddHeightItem(group, h);
    if (c.state != gsExpanded) {
      // With animation off Toggle ends in gsCollapsed at once; with it on the group stays in
      // gsCollapsing, as no time passes here. gsExpanding needs an instant collapse first and then
      // an animated toggle.
      bar.SetAnimate(c.state == gsExpanding || c.state == gsCollapsing);
      if (c.state == gsExpanding) {
        bar.SetAnimate(false);
        group->Toggle();  // collapsed
        bar.SetAnimate(true);
      }
      group->Toggle();
    }
    ASSERT_EQ(group->State(), c.state);
    int x = 12;
    int y = 8;
    group->Measure(*bar.PaintBox()->Buffer(), x, y);
    EXPECT_EQ(group->FullHeight(), c.fullHeight);
    if (c.state == gsExpanded) {
      EXPECT_EQ(group->VisibleHeight(), c.fullHeight);
    }
    EXPECT_EQ(y, 8 + c.advance) << int(c.state);
    EXPECT_EQ(x, 12);
    form.reset();
  }
}

TEST_F(GroupTest, ItemsMeasureFromTheBodysTopWithTheGroupsXAndWidthAndHiddenOnesTakeNoRoom) {
  TKyBar& bar = MakeBar();
  bar.SetWidth(224);
  // One update around all the additions means a single measure, at EndUpdate, with the second item
  // already hidden. That is why each visible item has exactly one record.
  bar.BeginUpdate();
  TKyGroup* group = bar.Groups().Add("G", false);
  TRecordItem* first = AddRecordItem(group, 20);
  TRecordItem* hidden = AddRecordItem(group, 50);
  TRecordItem* last = AddRecordItem(group, 7);
  hidden->SetVisible(false);
  bar.EndUpdate();
  ASSERT_EQ(first->Measured.size(), 1u);
  EXPECT_EQ(first->Measured[0].x, 12);
  EXPECT_EQ(first->Measured[0].y, 8 + 32 + 8);
  EXPECT_EQ(first->Measured[0].width, 200);
  EXPECT_TRUE(hidden->Measured.empty());
  ASSERT_EQ(last->Measured.size(), 1u);
  // The hidden 50-pixel item adds nothing: the last item starts at 48 + 20 = 68, right below the
  // first.
  EXPECT_EQ(last->Measured[0].y, 8 + 32 + 8 + 20);
  EXPECT_EQ(group->FullHeight(), 16 + 27);
  EXPECT_EQ(bar.ContentHeight(), 8 + 32 + 43 + 8);

  // UpdateHeight measures the group alone from (0, 0) with the paint box's
  // buffer and leaves the layout as it was.
  hidden->SetVisible(true);
  group->UpdateHeight();
  ASSERT_EQ(first->Measured.size(), 2u);
  EXPECT_EQ(first->Measured[1].x, 0);
  EXPECT_EQ(first->Measured[1].y, 32 + 8);
  // One record, not two: SetVisible did not measure by itself, only UpdateHeight did.
  EXPECT_EQ(hidden->Measured.size(), 1u);
  EXPECT_EQ(group->FullHeight(), 16 + 77);
  EXPECT_EQ(group->VisibleHeight(), 16 + 77);
  // The group now needs 16 + 20 + 50 + 7 = 93, yet the content height stays at 91 from the last
  // layout, since UpdateHeight does not lay out the bar.
  EXPECT_EQ(bar.ContentHeight(), 8 + 32 + 43 + 8);
}

// Measure's rule for the visible height: it follows the full height when the
// group is expanded, or when the full height drops below it; else it stays.
struct VisibleCase {
  const char* name;
  TKyGroupState state;
  int visibleBefore;
  bool hideItem;  // the 40-pixel item leaves the view before the measure
  int visibleAfter;
};

// The least obvious rows are the opening ones. When the full height drops from 76 to 36, a visible
// height of 23 is still below it and stays, while 42 is above it and is cut to 36.
TEST_F(GroupTest, MeasureLetsTheVisibleHeightFollowTheFullHeightDown) {
  // A body of 16 + 40 + 20 = 76; without the 40-pixel item, 36.
  const VisibleCase cases[] = {
      {"expanded, shrinking", gsExpanded, 76, true, 36},
      {"expanded, unchanged", gsExpanded, 76, false, 76},
      {"collapsed at once, shrinking", gsCollapsed, 76, true, 36},
      {"collapsed at once", gsCollapsed, 76, false, 76},
      {"collapsed by an animation", gsCollapsed, 0, false, 0},
      {"collapsed by an animation, shrinking", gsCollapsed, 0, true, 0},
      {"collapsing, shrinking", gsCollapsing, 76, true, 36},
      {"expanding after two ticks", gsExpanding, 23, false, 23},
      {"expanding after two ticks, shrinking", gsExpanding, 23, true, 23},
      {"expanding after four ticks, shrinking", gsExpanding, 42, true, 36},
  };
  for (const VisibleCase& c : cases) {
    SCOPED_TRACE(c.name);
    TKyBar& bar = MakeBar();
    bar.BeginUpdate();
    TKyGroup* group = bar.Groups().Add("G", false);
    THeightItem* big = AddHeightItem(group, 40);
    AddHeightItem(group, 20);
    bar.EndUpdate();
    ASSERT_EQ(group->FullHeight(), 76);
    if (c.state == gsCollapsed) {
      // An animated close runs the visible height down to 0, but an instant one leaves it at 76,
      // so the wanted starting value picks the way to close.
      bar.SetAnimate(c.visibleBefore == 0);
      group->Toggle();
      while (group->Timer()->Enabled()) backend.Advance(30);
    } else if (c.state == gsCollapsing) {
      group->Toggle();
    } else if (c.state == gsExpanding) {
      // Closing at once leaves 76 as the visible height, yet the animated opening starts again
      // from 0, as the 12 after its first step shows.
      bar.SetAnimate(false);
      group->Toggle();
      bar.SetAnimate(true);
      group->Toggle();
      // RampLimit (0, 76, 1) = 13: steps 12, 11, 10, 9 give 12, 23, 33, 42.
      backend.Advance(c.visibleBefore == 23 ? 60 : 120);
    }
    ASSERT_EQ(group->State(), c.state);
    ASSERT_EQ(group->VisibleHeight(), c.visibleBefore);
    if (c.hideItem) big->SetVisible(false);
    int x = 12;
    int y = 8;
    group->Measure(*bar.PaintBox()->Buffer(), x, y);
    EXPECT_EQ(group->FullHeight(), c.hideItem ? 36 : 76);
    EXPECT_EQ(group->VisibleHeight(), c.visibleAfter);
    form.reset();
  }
}

TEST_F(GroupTest, DuringAnUpdateMeasureAndPaintChangeNothing) {
  TKyBar& bar = MakeBar();
  TKyGroup* group = bar.Groups().Add("G", false);
  THeightItem* item = AddHeightItem(group, 20);
  bar.BeginUpdate();
  auto target = Filled(300, 100, kyplat::clRed);
  int y = 8;
  int x = 12;
  group->Measure(*bar.PaintBox()->Buffer(), x, y);
  group->Paint(*target, x, y);
  EXPECT_EQ(y, 8);
  // Still the placeholder: adding the item did not measure the group, and Measure returns early
  // during an update, leaving y alone too.
  EXPECT_EQ(group->FullHeight(), 25);
  EXPECT_EQ(group->VisibleHeight(), 25);
  EXPECT_EQ(group->HeaderRect(), kyplat::TRect{});
  EXPECT_EQ(group->BodyRect(), kyplat::TRect{});
  EXPECT_EQ(item->Measures, 0);
  EXPECT_EQ(item->Paints, 0);
  EXPECT_EQ(FirstOther(*target, Rect(0, 0, 300, 100), kyplat::clRed), "");
}

TEST_F(GroupTest, PaintRecordsItsRectanglesAndLeavesNoClip) {
  TKyBar& bar = MakeBar();
  bar.SetWidth(224);  // groups 200 wide
  TKyGroup* group = bar.Groups().Add("G", false);
  // Collapsing at once leaves only the header to paint, so the body rectangle has no height.
  bar.SetAnimate(false);
  group->Toggle();
  TBitmap target(300, 100);
  int x = 12;
  int y = 8;
  group->Paint(target, x, y);
  // The band starts 9 below y and ends at y + 32, so y = 8 gives 17 to 40. The empty body sits at
  // 40, and the gap of 8 brings y to 48.
  EXPECT_EQ(group->HeaderRect(), Rect(12, 17, 212, 40));
  EXPECT_EQ(group->BodyRect(), Rect(12, 40, 212, 40));
  EXPECT_EQ(y, 48);
  EXPECT_EQ(target.Canvas().ClipRegion(), std::nullopt);
}

}  // namespace
}  // namespace kybar::testing
