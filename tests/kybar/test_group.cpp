// Group measure and paint as far as the bar's passes rely on them.

#include <gtest/gtest.h>

#include "kybar_test.h"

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
  bar.SetWidth(300);
  EXPECT_EQ(group->Width(), 276);
}

struct MeasureCase {
  TKyGroupState state;
  std::vector<int> items;
  int fullHeight;
  int advance;
};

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
    EXPECT_EQ(y, 8 + c.advance) << int(c.state);
    EXPECT_EQ(x, 12);
    form.reset();
  }
}

TEST_F(GroupTest, DuringAnUpdateMeasureAndPaintChangeNothing) {
  TKyBar& bar = MakeBar();
  TKyGroup* group = bar.Groups().Add("G", false);
  bar.BeginUpdate();
  int y = 8;
  int x = 12;
  group->Measure(*bar.PaintBox()->Buffer(), x, y);
  group->Paint(*bar.PaintBox()->Buffer(), x, y);
  EXPECT_EQ(y, 8);
  EXPECT_EQ(group->FullHeight(), 25);
  EXPECT_EQ(group->HeaderRect(), kyplat::TRect{});
}

TEST_F(GroupTest, PaintRecordsItsRectanglesAndLeavesNoClip) {
  TKyBar& bar = MakeBar();
  bar.SetWidth(224);  // groups 200 wide
  TKyGroup* group = bar.Groups().Add("G", false);
  bar.SetAnimate(false);
  group->Toggle();
  TBitmap target(300, 100);
  int x = 12;
  int y = 8;
  group->Paint(target, x, y);
  EXPECT_EQ(group->HeaderRect(), Rect(12, 17, 212, 40));
  EXPECT_EQ(group->BodyRect(), Rect(12, 40, 212, 40));
  EXPECT_EQ(y, 48);
  EXPECT_EQ(target.Canvas().ClipRegion(), std::nullopt);
}

}  // namespace
}  // namespace kybar::testing
