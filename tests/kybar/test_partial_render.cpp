// Changes that repaint less than the whole bar (a check box's state, a
// progress bar's position) give the picture a full render of the same state
// gives, pixel for pixel.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "items_test.h"

namespace kybar::testing {
namespace {

// The first pixel where two pictures of one size differ, as "x,y", or "" when
// none does (or "size" when their sizes differ).
std::string FirstDifference(const TBitmap& a, const TBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return "size";
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (At(a, x, y) != At(b, x, y)) return std::to_string(x) + "," + std::to_string(y);
  return "";
}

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

}  // namespace
}  // namespace kybar::testing
