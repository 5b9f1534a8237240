// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// Changes that repaint less than the whole bar (a check box's state, a
// progress bar's position) give the picture a full render of the same state
// gives, pixel for pixel.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "items_test.h"

namespace kybar::testing {
namespace {

class PartialRenderTest : public ItemsTest {
 public:
  PartialRenderTest() {
    bar->SetHeight(400);
    bar->BeginUpdate();
    g0 = group;
    g0->AddItem("Alpha", "Alpha hint", 1, 0);
    g0->AddCheckBox("Check", "Check hint", 3, false, true, true);
    g0->AddCheckBox("Unflat", "", 4, true, true, false);
    spacer0 = AddHeightItem(g0, 6);
    g1 = bar->Groups().Add("More", true);
    g1->AddLine("Plain", kyplat::clBtnText, {}, false);
    g1->AddProgressBar(0, 100, 50, 20, kyplat::cl3DDkShadow, kyplat::clBtnShadow);
    g1->AddCheckBox("Below", "", 6, false, true, true);
    spacer1 = AddHeightItem(g1, 0);
    bar->EndUpdate();
    bar->Repaint();
    box = bar->PaintBox();
    renders = CountRenders(*bar);
  }

  TKyCheckBox* Box(TKyGroup* g, int index) const {
    return dynamic_cast<TKyCheckBox*>(g->Items()[static_cast<std::size_t>(index)].get());
  }
  TKyProgressBar* Progress() const {
    return dynamic_cast<TKyProgressBar*>(g1->Items()[1].get());
  }

  // What the screen shows now equals what it shows after a full render of the
  // same state, and so does the buffer.
  void ExpectAFullRendersPicture(const std::string& step) {
    SCOPED_TRACE(step);
    TBitmap shown;
    shown.Assign(*backend.Screen(*form));
    TBitmap buffer;
    buffer.Assign(*box->Buffer());
    box->Repaint();
    EXPECT_EQ(FirstDifference(buffer, *box->Buffer()), "");
    EXPECT_EQ(FirstDifference(shown, *backend.Screen(*form)), "");
  }

  TKyGroup* g0 = nullptr;
  TKyGroup* g1 = nullptr;
  THeightItem* spacer0 = nullptr;
  THeightItem* spacer1 = nullptr;
  TFlickerFreePaintBox* box = nullptr;
  int* renders = nullptr;
};

struct TItemChange {
  const char* name;
  std::function<void()> before;  // state changed beforehand, not shown
  std::function<void()> change;
  bool groupOnly;  // only the changed item's group is painted again
  int group;       // the changed item's group
};

TEST_F(PartialRenderTest, AnItemChangePaintsOnlyItsGroupWhileItsLayoutStandsAndAlwaysShowsAFullRender) {
  const TItemChange cases[] = {
      {"toggle", nullptr, [this] { Box(g0, 1)->SetChecked(true); }, true, 0},
      {"toggle back", nullptr, [this] { Box(g0, 1)->SetChecked(false); }, true, 0},
      {"unflat toggle", nullptr, [this] { Box(g0, 2)->SetChecked(false); }, true, 0},
      {"toggle in the second group", nullptr, [this] { Box(g1, 2)->SetChecked(true); },
       true, 1},
      {"progress", nullptr, [this] { Progress()->SetPosition(80); }, true, 1},
      {"progress past the end", nullptr, [this] { Progress()->SetPosition(250); }, true, 1},
      {"hover elsewhere first",
       [this] { backend.MouseMove(30, 10 + g1->HeaderRect().Top); },
       [this] { Box(g0, 1)->SetChecked(true); }, true, 0},
      // A height the last paint did not see: the group lays out anew, which
      // moves everything below it, so the bar renders all of it.
      {"an item grew unshown", [this] { spacer0->Height = 9; },
       [this] { Box(g0, 1)->SetChecked(false); }, false, 0},
      // Changes that show only with the next render: the next item change
      // renders everything.
      {"plain colour unshown", [this] { bar->SetSkin(nullptr); },
       [this] { Progress()->SetPosition(20); }, false, 1},
      {"skin unshown", [this] { bar->SetSkin(skin.get()); },
       [this] { Box(g1, 2)->SetChecked(false); }, false, 1},
      {"watermark unshown",
       [this] {
         const auto mark = Filled(30, 12, kyplat::FromHex(0x334455));
         g1->SetBackground(mark.get());
       },
       [this] { Box(g0, 1)->SetChecked(true); }, false, 0},
      // An item added shows with the next render, which the change elsewhere
      // then is.
      {"an item added unshown", [this] { g1->AddLine("Added", kyplat::clBtnText, {}, false); },
       [this] { Box(g0, 2)->SetChecked(true); }, false, 0},
      {"an item hidden unshown", [this] { g1->Items()[0]->SetVisible(false); },
       [this] { Box(g0, 2)->SetChecked(false); }, false, 0},
      {"collapsed group", [this] {
         bar->SetAnimate(false);
         g0->Toggle();
       },
       [this] { Box(g0, 1)->SetChecked(false); }, true, 0},
  };
  for (const TItemChange& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.before) c.before();
    const int rendersBefore = *renders;
    spacer0->Paints = spacer1->Paints = 0;
    c.change();
    if (c.groupOnly) {
      EXPECT_EQ(*renders, rendersBefore);
      const bool open = (c.group == 0 ? g0 : g1)->State() != gsCollapsed;
      EXPECT_EQ(spacer0->Paints, c.group == 0 && open ? 1 : 0);
      EXPECT_EQ(spacer1->Paints, c.group == 1 ? 1 : 0);
    } else {
      EXPECT_EQ(*renders, rendersBefore + 1);
    }
    ExpectAFullRendersPicture(c.name);
  }
}

TEST_F(PartialRenderTest, AnItemChangeDuringAnOpeningAndAnUpdateShowsWhatAFullRenderShows) {
  g0->Toggle();  // closing, animated
  ASSERT_EQ(g0->State(), gsCollapsing);
  g0->AnimationTick(nullptr);
  const int rendersBefore = *renders;
  Box(g0, 1)->SetChecked(true);
  Progress()->SetPosition(10);
  EXPECT_EQ(*renders, rendersBefore);
  ExpectAFullRendersPicture("closing");

  // In an update nothing is painted; EndUpdate lays out and the next item
  // change renders everything.
  bar->BeginUpdate();
  Progress()->SetPosition(30);
  EXPECT_EQ(*renders, rendersBefore + 1);
  bar->EndUpdate();
  Box(g1, 2)->SetChecked(true);
  ExpectAFullRendersPicture("after the update");
}

// Hover targets: the headers and menu items of the fixture, a point on
// nothing, and the pointer leaving the bar.
enum THoverTarget { kHeader0, kAlpha, kCheck, kUnflat, kHeader1, kBelow, kNothing, kLeave };

struct THoverCase {
  const char* name;
  std::function<void()> before;
  std::vector<THoverTarget> path;
  bool rows;  // only the rows of the objects that lost and gained the hot look are painted
};

class HoverRowsTest : public PartialRenderTest {
 public:
  kyplat::TRect RectOf(THoverTarget target) const {
    switch (target) {
      case kHeader0: return g0->HeaderRect();
      case kAlpha: return dynamic_cast<TKyMenuItem*>(g0->Items()[0].get())->ItemRect();
      case kCheck: return Box(g0, 1)->ItemRect();
      case kUnflat: return Box(g0, 2)->ItemRect();
      case kHeader1: return g1->HeaderRect();
      case kBelow: return Box(g1, 2)->ItemRect();
      default: return kyplat::Rect(1, 1, 3, 3);
    }
  }

  void HoverTo(THoverTarget target) {
    if (target == kLeave) {
      backend.Leave();
      return;
    }
    const kyplat::TRect r = RectOf(target);
    const int q = bar->ScaleUnits();
    backend.MouseMove((r.Left + r.Right) / 2 * kScaleOne / q, (r.Top + r.Bottom) / 2 * kScaleOne / q);
  }

  // A pixel of each shown group's lower body padding, which no hover look
  // covers, changed in the buffer; a whole group painted again restores it.
  struct TMarker {
    int x, y;
    TColor was;
  };
  std::vector<TMarker> Mark() {
    std::vector<TMarker> marks;
    TBitmap& buffer = *box->Buffer();
    for (TKyGroup* g : {g0, g1}) {
      if (g->State() == gsCollapsed) continue;
      const TMarker m{g->BodyRect().Left + 3, g->BodyRect().Bottom - 3, 0};
      marks.push_back({m.x, m.y, At(buffer, m.x, m.y)});
      Put(buffer, m.x, m.y, marks.back().was ^ 0x5A5A5A);
    }
    return marks;
  }
};

TEST_F(HoverRowsTest, AHoverPaintsOnlyTheRowsOfWhatChangedItsLookAndAlwaysShowsAFullRender) {
  const THoverCase cases[] = {
      {"item to item in one group", nullptr, {kAlpha, kCheck, kUnflat, kAlpha}, true},
      {"header to item and to the other group", nullptr, {kHeader0, kAlpha, kHeader1, kBelow},
       true},
      {"item to the other group and back", nullptr, {kCheck, kBelow, kUnflat}, true},
      {"item to nothing, and a leave", nullptr, {kAlpha, kNothing, kCheck, kLeave}, true},
      {"with the focus frame shown",
       [this] {
         backend.Click(2, 2);
         backend.PressKey(kyplat::VK_HOME);
         backend.PressKey(kyplat::VK_DOWN);
         ASSERT_TRUE(bar->FocusDrawn());
       },
       {kHeader0, kAlpha, kCheck, kAlpha, kHeader0}, true},
      {"a watermark",
       [this] {
         const auto mark = Filled(60, 40, kyplat::FromHex(0x336699));
         g1->SetBackground(mark.get());
         bar->Repaint();
       },
       {kBelow, kHeader1, kAlpha, kBelow}, true},
      {"a group animating elsewhere",
       [this] {
         g0->Toggle();  // closing
         g0->AnimationTick(nullptr);
         ASSERT_EQ(g0->State(), gsCollapsing);
       },
       {kHeader1, kBelow, kHeader1}, true},
      {"the hovered group animating",
       [this] {
         while (g0->State() == gsCollapsing) g0->AnimationTick(nullptr);
         g0->Toggle();  // opening
         g0->AnimationTick(nullptr);
         ASSERT_EQ(g0->State(), gsExpanding);
       },
       {kHeader0}, false},
      {"a picture that is not the render of the state",
       [this] {
         while (g0->State() == gsExpanding) g0->AnimationTick(nullptr);
         TKyCustomItem::SetHotForTests(*bar, nullptr);
       },
       {kAlpha}, false},
  };
  for (const bool skinned : {true, false}) {
    for (const double scale : {1.0, 1.5}) {
      bar->SetSkin(skinned ? skin.get() : nullptr);
      bar->SetScale(scale);
      g1->SetBackground(nullptr);
      bar->Repaint();
      for (const THoverCase& c : cases) {
        SCOPED_TRACE(std::string(skinned ? "skin" : "plain") + " scale " +
                     std::to_string(scale) + ": " + c.name);
        if (c.before) c.before();
        int step = 0;
        for (const THoverTarget target : c.path) {
          const std::string name = "step " + std::to_string(step++);
          const std::vector<TMarker> marks = Mark();
          const int rendersBefore = *renders;
          HoverTo(target);
          EXPECT_EQ(*renders, rendersBefore) << name;
          TBitmap& buffer = *box->Buffer();
          bool kept = true;
          for (const TMarker& m : marks) {
            kept = kept && At(buffer, m.x, m.y) == (m.was ^ 0x5A5A5A);
            Put(buffer, m.x, m.y, m.was);
          }
          EXPECT_EQ(kept, c.rows) << name;
          ExpectAFullRendersPicture(name);
        }
      }
    }
  }
}

}  // namespace
}  // namespace kybar::testing
