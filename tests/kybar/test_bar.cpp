// The bar core: construction, the update lock, the layout and render passes,
// Repaint, Resize with the scroll bar rule, and destruction.

#include <gtest/gtest.h>

#include <vector>

#include "kybar_test.h"

namespace kybar::testing {
namespace {

using kyplat::RGB;
using kyplat::Rect;

class BarTest : public KyBarTest {
 protected:
  // n empty groups: each measures 16 and advances the layout by 56.
  static void AddGroups(TKyBar& bar, int n) {
    for (int i = 0; i < n; ++i) bar.Groups().Add("Group " + std::to_string(i), false);
  }
};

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

TEST_F(BarTest, EmptyBarLaysOutEightPixelsAndShowsItsColourEverywhere) {
  TKyBar& bar = MakeBar();
  auto strip = SkinStrip(kBlue);
  bar.BeginUpdate();
  bar.SetSkin(strip.get());
  bar.EndUpdate();
  EXPECT_EQ(bar.PaintBox()->Height(), 8);
  EXPECT_EQ(bar.ContentHeight(), 8);
  EXPECT_TRUE(bar.LayoutDirty());  // EndUpdate does not clear it

  bar.Repaint();
  EXPECT_FALSE(bar.LayoutDirty());
  const TColor back = kyplat::FromHex(0x7AA0E6);
  EXPECT_EQ(FirstOther(*bar.PaintBox()->Buffer(), Rect(0, 0, 218, 8), back), "");
  // On screen: the paint box's rows and the rest of the bar, erased in the
  // bar's colour; the form around it keeps its own.
  auto screen = backend.Screen(*form);
  EXPECT_EQ(FirstOther(*screen, Rect(0, 0, 218, 300), back), "");
  EXPECT_EQ(At(*screen, 218, 0), kyplat::ColorToRGB(kyplat::clBtnFace));
  EXPECT_EQ(At(*screen, 0, 300), kyplat::ColorToRGB(kyplat::clBtnFace));
}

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
  bar.Repaint();
  EXPECT_FALSE(bar.LayoutDirty());
  EXPECT_EQ(group->FullHeight(), 16);
  EXPECT_EQ(bar.ContentHeight(), 64);
  EXPECT_EQ(group->HeaderRect(), Rect(12, 17, 12 + 194, 40));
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
