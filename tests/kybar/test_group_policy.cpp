// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// Toggle events from every source, refusal and lazy filling, the exclusive
// policy, the bulk commands, their keys and the header menu.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kybar_test.h"
#include "platform/controls/keys.h"

namespace kybar::testing {
namespace {

// Three groups A, B, C 200 wide, each with one item 40 high (bodies of
// 8 + 40 + 8 = 56). Header bands while all are open: A (12, 17, 212, 40),
// B (12, 113, 212, 136), C (12, 209, 212, 232).
class GroupPolicyTest : public KyBarTest {
 protected:
  GroupPolicyTest() {
    bar = &MakeBar();
    bar->SetWidth(224);
    bar->SetHeight(400);
    bar->BeginUpdate();
    for (const char* caption : {"A", "B", "C"}) {
      TKyGroup* g = bar->Groups().Add(caption, false);
      AddHeightItem(g, 40);
      groups.push_back(g);
    }
    bar->EndUpdate();
    bar->Repaint();
    bar->SetOnGroupToggling([this](kyplat::TObject* sender, TKyGroup* g, bool opening, bool& allow) {
      EXPECT_EQ(sender, bar);
      log.push_back("ing " + g->Caption() + (opening ? " open" : " close"));
      if (refuse == g) allow = false;
      if (fill == g && opening) {
        AddHeightItem(g, 100);
        fill = nullptr;
      }
    });
    bar->SetOnGroupToggled([this](kyplat::TObject*, TKyGroup* g, bool opened) {
      log.push_back("ed " + g->Caption() + (opened ? " open" : " closed"));
    });
    bar->SetOnStateChanged([this](kyplat::TObject*) { ++stateChanges; });
  }

  TKyGroup* A() const { return groups[0]; }
  TKyGroup* B() const { return groups[1]; }
  TKyGroup* C() const { return groups[2]; }
  // One letter a group: o open, c closed, + opening, - closing.
  std::string States() const {
    std::string s;
    for (const TKyGroup* g : groups) {
      switch (g->State()) {
        case gsExpanded: s += 'o'; break;
        case gsCollapsed: s += 'c'; break;
        case gsExpanding: s += '+'; break;
        case gsCollapsing: s += '-'; break;
      }
    }
    return s;
  }
  std::vector<std::string> TakeLog() { return std::exchange(log, {}); }
  void ClickHeader(TKyGroup* g, kyplat::TMouseButton button = kyplat::mbLeft) {
    const kyplat::TRect& r = g->HeaderRect();
    backend.MouseMove(r.Left + 50, r.Top + 5);
    backend.Click(r.Left + 50, r.Top + 5, button);
  }

  TKyBar* bar = nullptr;
  std::vector<TKyGroup*> groups;
  std::vector<std::string> log;
  TKyGroup* refuse = nullptr;
  TKyGroup* fill = nullptr;
  int stateChanges = 0;
};

using Log = std::vector<std::string>;

TEST_F(GroupPolicyTest, EverySourceRaisesBothEventsOnceAndTheyFollowTheRestingState) {
  bar->SetAnimate(false);
  EXPECT_EQ(A()->HeaderRect(), kyplat::Rect(12, 17, 212, 40));
  EXPECT_EQ(C()->HeaderRect(), kyplat::Rect(12, 209, 212, 232));

  ClickHeader(A());  // the pointer
  EXPECT_EQ(TakeLog(), (Log{"ing A close", "ed A closed"}));
  backend.PressKey(kyplat::VK_TAB);  // the focus on A's header
  backend.PressKey(kyplat::VK_RIGHT);  // the keyboard
  EXPECT_EQ(TakeLog(), (Log{"ing A open", "ed A open"}));
  backend.PressKey(kyplat::VK_RIGHT);  // open already: no request at all
  EXPECT_EQ(TakeLog(), Log{});
  kyplat::TAccessibleNode* heading = bar->AccessibleRoot()->Child(1)->Child(0);
  EXPECT_TRUE(heading->DoAction(kyplat::TAccessibleAction::Collapse));  // assistive technology
  EXPECT_EQ(TakeLog(), (Log{"ing B close", "ed B closed"}));
  B()->Toggle();  // the program
  EXPECT_EQ(TakeLog(), (Log{"ing B open", "ed B open"}));
  bar->CollapseAll();  // a command
  EXPECT_EQ(TakeLog(), (Log{"ing A close", "ed A closed", "ing B close", "ed B closed",
                            "ing C close", "ed C closed"}));
  EXPECT_EQ(stateChanges, 7 + 1);  // the click on A gave it the focus

  // With the animation every request is asked at once and the change is
  // told when the group comes to rest.
  bar->SetAnimate(true);
  A()->Toggle();
  EXPECT_EQ(States(), "+cc");
  EXPECT_EQ(TakeLog(), (Log{"ing A open"}));
  backend.Advance(2000);
  EXPECT_EQ(States(), "occ");
  EXPECT_EQ(TakeLog(), (Log{"ed A open"}));
  // Reversed halfway: the group never rested closed, nothing is told.
  A()->Toggle();
  backend.Advance(30);
  A()->Toggle();
  EXPECT_EQ(States(), "+cc");
  backend.Advance(2000);
  EXPECT_EQ(States(), "occ");
  EXPECT_EQ(TakeLog(), (Log{"ing A close", "ing A open"}));
}

TEST_F(GroupPolicyTest, ARefusalLeavesEverythingAsItWas) {
  refuse = B();
  for (const bool animate : {false, true}) {
    bar->SetAnimate(animate);
    const int presents = backend.PresentCount(*bar->PaintBox());
    ClickHeader(B());
    B()->Toggle();
    EXPECT_EQ(States(), "ooo");
    EXPECT_FALSE(B()->Timer()->Enabled());
    EXPECT_EQ(B()->VisibleHeight(), 56);
    EXPECT_EQ(TakeLog(), (Log{"ing B close", "ing B close"}));
    // The click itself re-renders as every release does; the refusal adds
    // nothing of its own.
    EXPECT_LE(backend.PresentCount(*bar->PaintBox()), presents + 2);
  }
  // Exclusive: a refused close keeps that group open beside the new one.
  bar->SetAnimate(false);
  bar->SetGroupPolicy(TKyGroupPolicy::Exclusive);
  C()->Toggle();
  EXPECT_EQ(States(), "ooc");
  C()->Toggle();  // C opens: A closes, B refuses
  EXPECT_EQ(States(), "coo");
  EXPECT_EQ(TakeLog(), (Log{"ing C close", "ed C closed", "ing C open", "ing A close", "ed A closed",
                            "ing B close", "ed C open"}));
  // The first click gave the bar the focus (the first header) and then B;
  // then C closed, A closed and C opened.
  EXPECT_EQ(stateChanges, 2 + 3);
}

TEST_F(GroupPolicyTest, AHandlerFillsAGroupAsItOpens) {
  for (const bool animate : {false, true}) {
    bar->SetAnimate(false);
    C()->Toggle();
    ASSERT_EQ(C()->State(), gsCollapsed);
    bar->SetAnimate(animate);
    fill = C();
    C()->Toggle();
    backend.Advance(3000);
    // 8 + 40 + 100 + 8, one more item each round.
    EXPECT_EQ(C()->ItemCount(), animate ? 3 : 2);
    EXPECT_EQ(C()->FullHeight(), animate ? 256 : 156);
    EXPECT_EQ(C()->VisibleHeight(), C()->FullHeight());
    EXPECT_EQ(bar->ContentHeight(), 200 + 32 + C()->FullHeight() + 8);
  }
  // A Toggle of the group from inside its own request does nothing.
  bar->SetAnimate(false);
  bar->SetOnGroupToggling([](kyplat::TObject*, TKyGroup* g, bool, bool&) { g->Toggle(); });
  A()->Toggle();
  EXPECT_EQ(States(), "coo");
}

// The exclusive policy as a table, with the animation: each row an action
// and the states right after it, then after the motion ended.
TEST_F(GroupPolicyTest, ExclusiveOpensOneAndClosesTheOthersTogether) {
  bar->SetAnimate(false);
  bar->CollapseAll();
  bar->SetAnimate(true);
  bar->SetGroupPolicy(TKyGroupPolicy::Exclusive);
  TakeLog();
  struct Row {
    const char* action;
    TKyGroup* group;
    int advance;
    const char* at;
    const char* after;
  };
  const Row rows[] = {
      {"open A", A(), 2000, "+cc", "occ"},
      {"open B", B(), 2000, "-+c", "coc"},
      {"close B", B(), 2000, "c-c", "ccc"},
      {"open A", A(), 2000, "+cc", "occ"},
      {"open C, toggle A midway", C(), 0, "-c+", "-c+"},
      {"toggle A (reopens, C turns)", A(), 2000, "+c-", "occ"},
      {"expand all (nothing)", nullptr, 0, "occ", "occ"},
  };
  for (const Row& row : rows) {
    if (row.group != nullptr) {
      row.group->Toggle();
    } else {
      bar->ExpandAll();
    }
    EXPECT_EQ(States(), row.at) << row.action;
    if (row.advance == 0) backend.Advance(30);
    if (row.advance > 0) {
      // Every moving group takes its steps in the same ticks (a closing
      // body's first step is 0).
      backend.Advance(60);
      for (TKyGroup* g : groups)
        if (g->Timer()->Enabled()) {
          EXPECT_NE(g->VisibleHeight(), g->State() == gsExpanding ? 0 : 56);
        }
      backend.Advance(row.advance);
    }
    EXPECT_EQ(States(), row.after) << row.action;
  }
  EXPECT_EQ(TakeLog(), (Log{"ing A open", "ed A open",                                   //
                            "ing B open", "ing A close", "ed A closed", "ed B open",     //
                            "ing B close", "ed B closed",                                //
                            "ing A open", "ed A open",                                   //
                            "ing C open", "ing A close",                                 //
                            "ing A open", "ing C close"}));
}

TEST_F(GroupPolicyTest, CommandsKeysAndTheHeaderMenu) {
  bar->SetAnimate(false);
  bar->CollapseOthers(B());
  EXPECT_EQ(States(), "coc");
  bar->ExpandAll();
  EXPECT_EQ(States(), "ooo");
  bar->CollapseOthers(nullptr);
  EXPECT_EQ(States(), "ccc");
  backend.PressKey(kyplat::VK_TAB);
  backend.PressKey(kyplat::VK_MULTIPLY);
  EXPECT_EQ(States(), "ooo");
  backend.PressKey(kyplat::VK_DIVIDE);
  EXPECT_EQ(States(), "ccc");
  backend.PressKey(kyplat::VK_MULTIPLY, {kyplat::ssCtrl});  // the program's
  EXPECT_EQ(States(), "ccc");
  bar->ExpandAll();

  // The menu key on the focused header (A): the menu below A's band at its
  // caption; "Collapse others" chosen.
  std::vector<std::string> offered;
  int choose = 2;
  backend.SetPopupMenuHook([&](const kyplat::TPopupMenuRecord& menu) {
    offered = menu.Items;
    return choose;
  });
  backend.PressKey(kyplat::VK_APPS);
  ASSERT_EQ(backend.PopupMenus().size(), 1u);
  EXPECT_EQ(offered, (std::vector<std::string>{"Expand all", "Collapse all", "Collapse others"}));
  // The caption starts at 12 + 8.
  EXPECT_EQ(backend.PopupMenus().back().Pos, (kyplat::TPoint{20, 40}));
  EXPECT_EQ(States(), "occ");
  // Shift+F10 on B's header; "Collapse all".
  backend.PressKey(kyplat::VK_DOWN);
  choose = 1;
  backend.PressKey(kyplat::VK_F1 + 9, {kyplat::ssShift});
  EXPECT_EQ(States(), "ccc");
  EXPECT_EQ(bar->FocusObject(), B());

  // A right click toggles as every button's release does, until the header
  // menu is on; then it opens the menu (exclusive: no "Expand all").
  ClickHeader(B(), kyplat::mbRight);
  EXPECT_EQ(States(), "coc");
  EXPECT_EQ(backend.PopupMenus().size(), 2u);
  bar->SetHeaderMenu(true);
  bar->SetGroupPolicy(TKyGroupPolicy::Exclusive);
  choose = -1;
  ClickHeader(B(), kyplat::mbRight);
  EXPECT_EQ(States(), "coc");
  ASSERT_EQ(backend.PopupMenus().size(), 3u);
  EXPECT_EQ(offered, (std::vector<std::string>{"Collapse all", "Collapse others"}));
  // Off a header: not the bar's menu.
  backend.Click(100, 300, kyplat::mbRight);
  EXPECT_EQ(backend.PopupMenus().size(), 3u);
}

}  // namespace
}  // namespace kybar::testing

namespace kybar::testing {
namespace {

// Following an opening group. Bar 150 high; every item 40 high unless said.
class FollowOpeningTest : public KyBarTest {
 protected:
  FollowOpeningTest() {
    bar = &MakeBar();
    bar->SetWidth(224);
    bar->SetHeight(150);
  }
  TKyGroup* Add(const char* caption, int itemHeight) {
    TKyGroup* g = bar->Groups().Add(caption, false);
    AddHeightItem(g, itemHeight);
    bar->UpdateLayout();
    bar->Repaint();
    return g;
  }
  int Scroll() const { return bar->VertScrollBar().Position(); }
  TKyBar* bar = nullptr;
};

// A program's opening at the bottom: C's slot is at 200 (A and B open, 96
// rows each); its body ends at 200 + 32 + 8 + h + 8. At every step the body
// shows as far as the header stays at or below the top.
TEST_F(FollowOpeningTest, TheBodyOfAnOpeningGroupIsScrolledIntoViewBelowItsHeader) {
  for (const int h : {40, 300}) {
    bar->Groups().Clear();
    Add("A", 40);
    Add("B", 40);
    TKyGroup* c = Add("C", h);
    bar->SetAnimate(false);
    c->Toggle();
    bar->VertScrollBar().SetPosition(0);
    bar->SetAnimate(true);
    bar->SetFollowOpening(true);
    c->Toggle();
    int steps = 0;
    while (c->State() == gsExpanding && steps < 500) {
      const int bottom = 200 + 32 + c->VisibleHeight();
      EXPECT_LE(Scroll(), 200) << h << " step " << steps;
      EXPECT_TRUE(bottom <= Scroll() + 150 || Scroll() == 200) << h << " step " << steps;
      backend.Advance(30);
      ++steps;
    }
    EXPECT_EQ(Scroll(), std::min(200, 200 + 32 + 8 + h + 8 - 150)) << h;
    bar->SetFollowOpening(false);
  }
}

// Z (body 56), A (body 100), B and C closed; scrolled to the end (174), B's
// band at row 244 + 9, 79 below the top. Under the exclusive policy a click
// on B closes Z and A above it; B's band is 79 below the top again when the
// groups come to rest (B's slot at 88, the position 18). (While they move,
// the layout already counts the closing bodies as gone, and the scroll
// range may hold the position lower.)
TEST_F(FollowOpeningTest, AClickedHeaderStaysUnderThePointerWhileTheGroupsAboveClose) {
  for (const bool animate : {false, true}) {
    bar->Groups().Clear();
    Add("Z", 40);
    Add("A", 84);
    TKyGroup* b = Add("B", 40);
    TKyGroup* c = Add("C", 40);
    bar->SetAnimate(false);
    bar->SetGroupPolicy(TKyGroupPolicy::Free);
    b->Toggle();
    c->Toggle();
    bar->SetAnimate(animate);
    bar->SetGroupPolicy(TKyGroupPolicy::Exclusive);
    bar->SetFollowOpening(true);
    bar->VertScrollBar().SetPosition(1000);
    ASSERT_EQ(Scroll(), 174);
    ASSERT_EQ(b->HeaderRect().Top - Scroll(), 79);
    backend.MouseMove(60, 85);
    backend.Click(60, 85);
    backend.Advance(3000);
    EXPECT_EQ(b->State(), gsExpanded) << animate;
    EXPECT_EQ(bar->Groups().Items(0)->State(), gsCollapsed) << animate;
    EXPECT_EQ(Scroll(), 88 - 70) << animate;
    EXPECT_EQ(b->HeaderRect().Top - Scroll(), 79) << animate;
  }
}

}  // namespace
}  // namespace kybar::testing
