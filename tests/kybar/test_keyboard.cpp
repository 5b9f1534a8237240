// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The bar's keyboard through injected keys on the headless backend: what the
// objects answer to both inputs, the focus order, the dotted focus frame's
// pixels, activation, opening and closing, the focus after content changes,
// and reduced motion.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "items_test.h"
#include "platform/controls/application.h"
#include "platform/controls/keys.h"

namespace kybar::testing {
namespace {

using kyplat::Rect;
using kyplat::TRect;

// The content, with the fixed face (6 pixels a byte, text height 13), 16 x 16
// item icons and groups 200 wide at x = 12 (as the pointer tests have it):
//   group 0 "Group", header band (12, 17, 212, 40), items from y 48:
//     A menu item "Alpha" id 1 (24, 48, 76, 64); C check box "Check" id 3;
//     D check box "Off", disabled, id 4; a text line; H menu item "Hidden"
//   group 1 "More": E menu item "Echo" id 5
class KeyboardTest : public ItemsTest {
 protected:
  KeyboardTest() {
    bar->SetHeight(400);
    bar->BeginUpdate();
    g0 = group;
    g0->AddItem("Alpha", "Alpha hint", 1, 0);
    g0->AddCheckBox("Check", "Check hint", 3, false, true, true);
    g0->AddCheckBox("Off", "Off hint", 4, false, false, true);
    g0->AddLine("Plain", kyplat::clBtnText, {}, false);
    g0->AddItem("Hidden", "Hidden hint", 9, 0);
    g1 = bar->Groups().Add("More", false);
    g1->AddItem("Echo", "Echo hint", 5, 0);
    bar->EndUpdate();
    bar->Repaint();
    bar->SetOnMenuItemClick([this](kyplat::TObject*, int id) { clicks.push_back(id); });
  }

  TKyCustomItem* Item(TKyGroup* g, int index) const {
    return g->Items()[static_cast<std::size_t>(index)].get();
  }
  TKyMenuItem* A() const { return dynamic_cast<TKyMenuItem*>(Item(g0, 0)); }
  TKyCheckBox* C() const { return dynamic_cast<TKyCheckBox*>(Item(g0, 1)); }
  TKyCheckBox* D() const { return dynamic_cast<TKyCheckBox*>(Item(g0, 2)); }
  TKyCustomItem* L() const { return Item(g0, 3); }
  TKyMenuItem* H() const { return dynamic_cast<TKyMenuItem*>(Item(g0, 4)); }
  TKyMenuItem* E() const { return dynamic_cast<TKyMenuItem*>(Item(g1, 0)); }

  std::string FocusName() const {
    const TKyBarObject* o = bar->FocusObject();
    return o ? o->AccessibleName() : "none";
  }
  void Key(kyplat::Word key, kyplat::TShiftState shift = {}) { backend.PressKey(key, shift); }

  TKyGroup* g0 = nullptr;
  TKyGroup* g1 = nullptr;
  std::vector<int> clicks;
};

TEST_F(KeyboardTest, EveryKindAnswersThePointerAndTheKeyboardAsBefore) {
  struct TRow {
    const char* Name;
    TKyBarObject* Object;
    TRect Hit;
    TKyGroup* Look;
    std::string Hint;
    bool Hand;  // the cursor while hot: crHand, else unchanged
    bool Focus;
    TKyRole Role;
    std::string Description;
  };
  const TRow rows[] = {
      {"header", g0, g0->HeaderRect(), g0, "", true, true, TKyRole::Grouping, ""},
      {"menu item", A(), A()->ItemRect(), g0, "Alpha hint", true, true, TKyRole::Link, "Alpha hint"},
      {"check box", C(), C()->ItemRect(), g0, "Check hint", true, true, TKyRole::CheckBox,
       "Check hint"},
      {"disabled check box", D(), D()->ItemRect(), g0, "Off hint", false, false,
       TKyRole::CheckBox, "Off hint"},
      {"text line", L(), TRect{}, nullptr, "", false, false, TKyRole::StaticText, ""},
  };
  for (const TRow& r : rows) {
    SCOPED_TRACE(r.Name);
    EXPECT_EQ(r.Object->HitRect(), r.Hit);
    EXPECT_EQ(r.Object->LookGroup(), r.Look);
    EXPECT_EQ(r.Object->HintText(), r.Hint);
    EXPECT_EQ(r.Object->HotCursor().has_value(), r.Hand);
    if (r.Hand) {
      EXPECT_EQ(*r.Object->HotCursor(), kyplat::crHand);
    }
    EXPECT_EQ(r.Object->CanFocus(), r.Focus);
    EXPECT_EQ(r.Object->AccessibleRole(), r.Role);
    EXPECT_EQ(r.Object->AccessibleDescription(), r.Description);
  }
  EXPECT_EQ(g0->AccessibleName(), "Group");
  EXPECT_EQ(L()->AccessibleName(), "Plain");
  EXPECT_TRUE(g0->AccessibleState().Expanded);
  EXPECT_TRUE(D()->AccessibleState().Disabled);

  // Activation: the disabled check box does nothing; the enabled one toggles
  // first and reports its number; a menu item reports; a text line nothing.
  EXPECT_FALSE(D()->Activate().Report);
  EXPECT_FALSE(D()->Checked());
  const TKyActivation c = C()->Activate();
  EXPECT_TRUE(c.Report);
  EXPECT_EQ(c.Id, 3);
  EXPECT_TRUE(C()->Checked());
  EXPECT_TRUE(C()->AccessibleState().Checked);
  EXPECT_EQ(A()->Activate().Id, 1);
  EXPECT_FALSE(L()->Activate().Report);
}

TEST_F(KeyboardTest, TabGivesTheBarTheFocusAndTheArrowsWalkTheOpenGroupsInScreenOrder) {
  // Headers and what can act: the disabled box, the text line are left out.
  std::vector<std::string> order;
  for (TKyBarObject* o : bar->FocusOrder()) order.push_back(o->AccessibleName());
  EXPECT_EQ(order, (std::vector<std::string>{"Group", "Alpha", "Check", "Hidden", "More", "Echo"}));

  const struct {
    kyplat::Word Key;
    const char* Focus;
  } steps[] = {
      {kyplat::VK_TAB, "Group"}, {kyplat::VK_DOWN, "Alpha"}, {kyplat::VK_DOWN, "Check"},
      {kyplat::VK_DOWN, "Hidden"}, {kyplat::VK_DOWN, "More"}, {kyplat::VK_DOWN, "Echo"},
      {kyplat::VK_DOWN, "Echo"},  // no wrap at the end
      {kyplat::VK_HOME, "Group"}, {kyplat::VK_UP, "Group"}, {kyplat::VK_END, "Echo"},
      {kyplat::VK_UP, "More"},
  };
  for (const auto& s : steps) {
    Key(s.Key);
    EXPECT_EQ(FocusName(), s.Focus) << s.Key;
  }
  EXPECT_EQ(form->ActiveControl(), bar);
  EXPECT_EQ(backend.Focused(), bar);
  // Tab leaves the bar (it is one stop in the window's order; the form has
  // nothing else, so it comes back) and the focus inside stays.
  Key(kyplat::VK_TAB);
  EXPECT_EQ(FocusName(), "More");
  EXPECT_TRUE(clicks.empty());
}

TEST_F(KeyboardTest, EnterAndSpaceActLikeAClickAndLeftRightCloseAndOpen) {
  bar->SetAnimate(false);
  Key(kyplat::VK_TAB);
  Key(kyplat::VK_DOWN);
  Key(kyplat::VK_RETURN);  // Alpha
  Key(kyplat::VK_DOWN);
  Key(kyplat::VK_SPACE);  // Check: on, reported
  EXPECT_EQ(clicks, (std::vector<int>{1, 3}));
  EXPECT_TRUE(C()->Checked());
  Key(kyplat::VK_SPACE);
  EXPECT_FALSE(C()->Checked());

  // Left on an item closes its group; the header keeps the focus.
  Key(kyplat::VK_LEFT);
  EXPECT_EQ(g0->State(), gsCollapsed);
  EXPECT_EQ(FocusName(), "Group");
  Key(kyplat::VK_LEFT);  // closed already
  EXPECT_EQ(g0->State(), gsCollapsed);
  Key(kyplat::VK_DOWN);
  EXPECT_EQ(FocusName(), "More");
  Key(kyplat::VK_UP);
  Key(kyplat::VK_ADD);
  EXPECT_EQ(g0->State(), gsExpanded);
  Key(kyplat::VK_SUBTRACT);
  EXPECT_EQ(g0->State(), gsCollapsed);
  Key(kyplat::VK_RIGHT);
  EXPECT_EQ(g0->State(), gsExpanded);
  Key(kyplat::VK_RETURN);  // a header toggles
  EXPECT_EQ(g0->State(), gsCollapsed);
  EXPECT_EQ(clicks, (std::vector<int>{1, 3, 3}));
}

TEST_F(KeyboardTest, AnimatedCloseStartsTheAnimationAndReducedMotionClosesAtOnce) {
  Key(kyplat::VK_TAB);
  Key(kyplat::VK_LEFT);
  EXPECT_EQ(g0->State(), gsCollapsing);
  backend.Advance(1000);
  EXPECT_EQ(g0->State(), gsCollapsed);

  // The bar's own setting, then the application's.
  bar->SetReducedMotion(true);
  Key(kyplat::VK_RIGHT);
  EXPECT_EQ(g0->State(), gsExpanded);
  EXPECT_FALSE(g0->Timer()->Enabled());
  bar->ShowAnimated();
  EXPECT_EQ(bar->ShowStep(), 0);
  EXPECT_FALSE(bar->ShowTimer()->Enabled());

  bar->FollowApplicationReducedMotion();
  EXPECT_FALSE(bar->ReducedMotion());
  kyplat::Application.SetReducedMotion(true);
  EXPECT_TRUE(bar->ReducedMotion());
  g0->Toggle();
  EXPECT_EQ(g0->State(), gsCollapsed);
  kyplat::Application.SetReducedMotion(false);
  g0->Toggle();
  EXPECT_EQ(g0->State(), gsExpanding);
}

// The frame's pixels: the picture with the frame against the one without,
// from the documented arithmetic: the frame lies one pixel outside the text,
// and every pixel of its border whose x + y is even is inverted.
std::set<std::pair<int, int>> FramePixels(const TRect& r) {
  std::set<std::pair<int, int>> pixels;
  for (int x = r.Left; x < r.Right; ++x)
    for (int y : {r.Top, r.Bottom - 1})
      if ((x + y) % 2 == 0) pixels.insert({x, y});
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x : {r.Left, r.Right - 1})
      if ((x + y) % 2 == 0) pixels.insert({x, y});
  return pixels;
}

void ExpectFrame(const TBitmap& with, const TBitmap& without, const TRect& frame) {
  const auto expected = FramePixels(frame);
  std::set<std::pair<int, int>> changed;
  for (int y = 0; y < with.Height(); ++y)
    for (int x = 0; x < with.Width(); ++x) {
      const TColor a = At(with, x, y);
      const TColor b = At(without, x, y);
      if (a == b) continue;
      changed.insert({x, y});
      EXPECT_EQ(a, kyplat::RGB(255 - kyplat::GetRValue(b), 255 - kyplat::GetGValue(b),
                               255 - kyplat::GetBValue(b)))
          << x << "," << y;
    }
  EXPECT_EQ(changed, expected);
}

TEST_F(KeyboardTest, TheFocusFrameIsDottedAroundTheCaptionOrTheTextOnceKeysWereUsed) {
  // A click gives the bar the focus, but no frame shows before a key.
  backend.MouseMove(30, 5);
  backend.Click(30, 5);
  EXPECT_EQ(form->ActiveControl(), bar);
  EXPECT_FALSE(bar->FocusDrawn());
  TBitmap plain;
  plain.Assign(*bar->PaintBox()->Buffer());

  // "Group": no icon, caption at x + 8 = 20, top 8 + 8 + (24 - 13) / 2 = 21,
  // 5 x 6 wide: (20, 21, 50, 34); the frame (19, 20, 51, 35).
  backend.PressKey(kyplat::VK_SHIFT);  // a modifier shows no cues
  EXPECT_FALSE(bar->FocusDrawn());
  Key(kyplat::VK_HOME);
  EXPECT_TRUE(bar->FocusDrawn());
  EXPECT_EQ(g0->FocusRect(), Rect(19, 20, 51, 35));
  ExpectFrame(*bar->PaintBox()->Buffer(), plain, Rect(19, 20, 51, 35));

  // "Alpha": the text at x + 34 = 46 to 76, rows 48 .. 64 of its rectangle:
  // the frame (45, 48, 77, 64).
  Key(kyplat::VK_DOWN);
  EXPECT_EQ(A()->FocusRect(), Rect(45, 48, 77, 64));
  ExpectFrame(*bar->PaintBox()->Buffer(), plain, Rect(45, 48, 77, 64));

  // The check box's text starts at x + 34 as well.
  Key(kyplat::VK_DOWN);
  const TRect box = C()->ItemRect();
  EXPECT_EQ(C()->FocusRect(), Rect(45, box.Top, box.Right + 1, box.Bottom));

  // Leaving the bar takes the frame away.
  form->SetActiveControl(nullptr);
  EXPECT_FALSE(bar->FocusDrawn());
  EXPECT_EQ(FirstOther(*bar->PaintBox()->Buffer(), Rect(40, box.Top, 45, box.Bottom),
                       At(plain, 40, box.Top)),
            "");
}

TEST_F(KeyboardTest, TheFocusedObjectsHintShowsAfterAKeyAndGoesWithTheNext) {
  form->SetActiveControl(bar);
  Key(kyplat::VK_HOME);  // a header: no hint
  EXPECT_FALSE(backend.HintShown());
  // Alpha's text (45, 48, 77, 64): the hint's point 16 above a place 2 below it.
  Key(kyplat::VK_DOWN);
  EXPECT_TRUE(backend.HintShown());
  EXPECT_EQ(backend.HintText(), "Alpha hint");
  EXPECT_EQ(backend.HintPos(), bar->PaintBox()->ClientToForm({45, 64 - 16 + 2}));
  // It leaves the frame clear.
  const kyplat::TPoint frame = bar->PaintBox()->ClientToForm({45, 48});
  EXPECT_EQ(backend.HintArea(), kyplat::Rect(frame.X, frame.Y, frame.X + 32, frame.Y + 16));
  Key(kyplat::VK_DOWN);
  EXPECT_EQ(backend.HintText(), "Check hint");
  // A key that moves nothing takes it away; so does leaving the bar.
  backend.PressKey(kyplat::VK_SHIFT);
  EXPECT_FALSE(backend.HintShown());
  Key(kyplat::VK_UP);
  EXPECT_EQ(backend.HintText(), "Alpha hint");
  form->SetActiveControl(nullptr);
  EXPECT_FALSE(backend.HintShown());
}

TEST_F(KeyboardTest, TheFocusSurvivesASkinChangeARewrapAHiddenItemAndAClosingGroup) {
  bar->SetAnimate(false);
  Key(kyplat::VK_TAB);
  Key(kyplat::VK_DOWN);
  Key(kyplat::VK_DOWN);
  ASSERT_EQ(FocusName(), "Check");
  bar->SetSkin(nullptr);
  bar->Repaint();
  EXPECT_EQ(FocusName(), "Check");
  bar->SetWidth(100);  // re-wraps every caption
  EXPECT_EQ(FocusName(), "Check");
  EXPECT_EQ(bar->FocusObject()->FocusRect().Left, 45);

  // Hidden: its header takes the focus.
  bar->BeginUpdate();
  C()->SetVisible(false);
  bar->EndUpdate();
  bar->Repaint();
  EXPECT_EQ(FocusName(), "Group");

  // A group closed by the pointer while one of its items has the focus.
  Key(kyplat::VK_DOWN);
  ASSERT_EQ(FocusName(), "Alpha");
  const TRect header = g0->HeaderRect();
  backend.MouseMove(header.Left + 2, header.Top + 2);
  backend.Click(header.Left + 2, header.Top + 2);
  EXPECT_EQ(g0->State(), gsCollapsed);
  EXPECT_EQ(FocusName(), "Group");

  // An item removed while it has the focus hands it to its group; a removed
  // group to nobody, and the next key starts at the first header.
  Key(kyplat::VK_END);
  ASSERT_EQ(FocusName(), "Echo");
  g1->DeleteItem(0);
  EXPECT_EQ(bar->FocusObject(), g1);
  bar->Groups().Delete(1);
  EXPECT_EQ(bar->FocusObject(), nullptr);
  Key(kyplat::VK_DOWN);
  EXPECT_EQ(FocusName(), "Group");
}

TEST_F(KeyboardTest, AClickMovesTheKeyboardFocusToWhatItActivated) {
  Key(kyplat::VK_TAB);
  const TRect e = E()->ItemRect();
  backend.MouseMove(e.Left + 1, e.Top + 1);
  backend.Click(e.Left + 1, e.Top + 1);
  EXPECT_EQ(clicks, (std::vector<int>{5}));
  EXPECT_EQ(FocusName(), "Echo");
  Key(kyplat::VK_UP);
  EXPECT_EQ(FocusName(), "More");
}

TEST_F(KeyboardTest, PageDownAndUpMoveAboutAClientHeightAndScrollTheFocusIntoView) {
  // A short bar: the content is taller than the client area.
  bar->SetHeight(60);
  bar->Repaint();
  ASSERT_TRUE(bar->VertScrollBar().IsScrollBarVisible());
  Key(kyplat::VK_TAB);
  Key(kyplat::VK_END);
  const auto visible = [&](const TRect& r) {
    const int top = bar->VertScrollBar().Position();
    return r.Top >= top && r.Bottom <= top + bar->ClientHeight();
  };
  EXPECT_EQ(FocusName(), "Echo");
  EXPECT_TRUE(visible(E()->ItemRect()));
  // Scrolled just far enough: the item's bottom at the client area's.
  EXPECT_EQ(bar->VertScrollBar().Position(), E()->ItemRect().Bottom - bar->ClientHeight());

  Key(kyplat::VK_HOME);
  EXPECT_EQ(bar->VertScrollBar().Position(), 0);  // the header slot and the 8 rows above
  // The objects' tops from the last paint; a page is the client height.
  const int page = bar->ClientHeight();
  const std::vector<TKyBarObject*> order = bar->FocusOrder();
  std::size_t expected = 0;
  while (expected + 1 < order.size() && order[expected + 1]->HitRect().Top - g0->HeaderRect().Top <= page)
    ++expected;
  Key(kyplat::VK_NEXT);
  EXPECT_EQ(bar->FocusObject(), order[std::max<std::size_t>(expected, 1)]);
  EXPECT_TRUE(visible(bar->FocusObject()->HitRect()));
  Key(kyplat::VK_PRIOR);
  EXPECT_EQ(FocusName(), "Group");
}

TEST_F(KeyboardTest, AProgramsKeyHandlerComesFirstAndCtrlKeysAreItsOwn) {
  Key(kyplat::VK_TAB);
  bar->SetOnKeyDown([](kyplat::TObject*, kyplat::Word& key, kyplat::TShiftState) {
    if (key == kyplat::VK_DOWN) key = 0;
  });
  Key(kyplat::VK_DOWN);
  EXPECT_EQ(FocusName(), "Group");
  bar->SetOnKeyDown(nullptr);
  Key(kyplat::VK_DOWN, {kyplat::ssCtrl});
  EXPECT_EQ(FocusName(), "Group");
  Key(kyplat::VK_DOWN);
  EXPECT_EQ(FocusName(), "Alpha");
}

}  // namespace
}  // namespace kybar::testing
