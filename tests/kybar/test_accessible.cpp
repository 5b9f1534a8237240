// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The bar's accessible tree on the headless backend: roles, names, states,
// actions and rectangles from the documented arithmetic, the actions doing
// what a click does, the events that changes raise, and content that goes
// while the tree is known.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "items_test.h"
#include "kybar/accessible_tree_p.h"

namespace kybar::testing {
namespace {

using kyplat::Rect;
using kyplat::TAccessibleAction;
using kyplat::TAccessibleChange;
using kyplat::TAccessibleNode;
using kyplat::TAccessibleRole;

// The content, with the fixed face (6 pixels a byte, text height 13), 16 x 16
// item icons and groups 200 wide at x = 12, no scroll bar (273 rows of
// content in a bar of 300):
//
// group 0 "Group" painted from y 8: header band (12, 17, 212, 40), items from
// 48, each painting 20 rows:
//   menu item "Alpha", hint "Alpha hint", id 1   (24, 48, 76, 64)
//   check box "Check", enabled, id 3             (24, 68, 76, 84)
//   check box "Off", disabled, id 4              (24, 88, 64, 104)
// The body is painted down to 108 + 8 = 116 (the check boxes measure 18 rows
// but paint 20), so group 1 is painted from 124:
// group 1 "More": header band (12, 133, 212, 156), items from 164:
//   menu item "Echo", no hint, id 5              (24, 164, 70, 180)
//   text line "Plain": 14 rows + 7 before the picture; its row within the
//   body's 12-pixel margins                      (24, 184, 200, 205)
//   a 153 x 20 picture, advancing 28             (24, 205, 200, 233)
//   a progress bar 0 to 100 at 50, 20 high, advancing 28: its frame
//                                                (24, 233, 200, 253)
// and its body ends at 261 + 8 = 269.
class AccessibleTest : public ItemsTest {
 protected:
  AccessibleTest() {
    bar->BeginUpdate();
    g0 = group;
    g0->AddItem("Alpha", "Alpha hint", 1, 0);
    g0->AddCheckBox("Check", "Check hint", 3, false, true, true);
    g0->AddCheckBox("Off", "Off hint", 4, false, false, true);
    g1 = bar->Groups().Add("More", false);
    g1->AddItem("Echo", "", 5, 0);
    g1->AddLine("Plain", kyplat::clBtnText, {}, false);
    photo = Filled(153, 20, kyplat::FromHex(0x808080));
    g1->AddPicture(photo.get());
    g1->AddProgressBar(0, 100, 50, 20, kyplat::cl3DDkShadow, kyplat::clBtnShadow);
    bar->EndUpdate();
    bar->Repaint();
    bar->SetOnMenuItemClick([this](kyplat::TObject*, int id) {
      clicks.push_back(id);
      checkedAtClick = Check()->Checked();
    });
    backend.SetAccessibleEventHook([this](const kyplat::TAccessibleEvent& e) { Record(e); });
  }
  ~AccessibleTest() override { backend.SetAccessibleEventHook(nullptr); }

  TAccessibleNode& Root() { return *bar->AccessibleRoot(); }
  TAccessibleNode* Node(int g, int c) { return Root().Child(g)->Child(c); }
  TKyCheckBox* Check() const { return dynamic_cast<TKyCheckBox*>(g0->Items()[1].get()); }

  // "What Name", with the changed states for a state change.
  void Record(const kyplat::TAccessibleEvent& e) {
    // Into view or out of it: kept apart ("Shown Link Alpha", "Hidden ...").
    kyplat::TAccessibleState offscreen;
    offscreen.Offscreen = true;
    if (e.What == TAccessibleChange::State && e.Changed == offscreen) {
      showing.push_back((e.Node->State().Offscreen ? "Hidden " : "Shown ") + Label(*e.Node));
      return;
    }
    static const char* const kWhat[] = {"Focus", "State", "Value", "Name", "Added", "Destroyed"};
    std::string line = std::string(kWhat[static_cast<int>(e.What)]) + " " + Label(*e.Node);
    if (e.What == TAccessibleChange::State) {
      if (e.Changed.Checked) line += " checked";
      if (e.Changed.Expanded) line += " expanded";
      if (e.Changed.Collapsed) line += " collapsed";
      if (e.Changed.Disabled) line += " disabled";
      if (e.Changed.Focused) line += " focused";
    }
    events.push_back(line);
  }
  // The node's role and name, "Link Alpha".
  static std::string Label(const TAccessibleNode& node) {
    static const char* const kRole[] = {"Pane",       "Grouping", "Heading",     "Link",
                                        "Button",     "CheckBox", "StaticText",  "Graphic",
                                        "ProgressBar", "Unknown"};
    return std::string(kRole[static_cast<int>(node.Role())]) + " " + node.Name();
  }

  TKyGroup* g0 = nullptr;
  TKyGroup* g1 = nullptr;
  std::unique_ptr<TBitmap> photo;
  std::vector<int> clicks;
  bool checkedAtClick = false;
  std::vector<std::string> events;
  std::vector<std::string> showing;
};

using TActions = std::vector<TAccessibleAction>;
const TActions kHeaderActions = {TAccessibleAction::Press, TAccessibleAction::Expand,
                                 TAccessibleAction::Collapse};

TEST_F(AccessibleTest, TheTreeNamesEveryObjectWhereTheBarDrewIt) {
  TAccessibleNode& root = Root();
  EXPECT_EQ(root.Role(), TAccessibleRole::Pane);
  EXPECT_EQ(root.Parent(), nullptr);
  EXPECT_EQ(&root.Control(), bar);
  EXPECT_EQ(root.Bounds(), Rect(0, 0, 224, 300));
  ASSERT_EQ(root.ChildCount(), 2);

  struct TRow {
    int Group, Child;
    std::string Label;
    std::string Description;
    kyplat::TRect Bounds;
    TActions Actions;
  };
  const TRow rows[] = {
      {0, 0, "Heading Group", "", Rect(12, 17, 212, 40), kHeaderActions},
      {0, 1, "Link Alpha", "Alpha hint", Rect(24, 48, 76, 64), {TAccessibleAction::Press}},
      {0, 2, "CheckBox Check", "Check hint", Rect(24, 68, 76, 84), {TAccessibleAction::Toggle}},
      // Disabled: nothing to do.
      {0, 3, "CheckBox Off", "Off hint", Rect(24, 88, 64, 104), {}},
      {1, 0, "Heading More", "", Rect(12, 133, 212, 156), kHeaderActions},
      {1, 1, "Link Echo", "", Rect(24, 164, 70, 180), {TAccessibleAction::Press}},
      {1, 2, "StaticText Plain", "", Rect(24, 184, 200, 205), {}},
      {1, 3, "Graphic ", "", Rect(24, 205, 200, 233), {}},
      // The frame that is drawn, not the 8 rows of gap below it.
      {1, 4, "ProgressBar ", "", Rect(24, 233, 200, 253), {}},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Label);
    TAccessibleNode* node = Node(row.Group, row.Child);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(Label(*node), row.Label);
    EXPECT_EQ(node->Description(), row.Description);
    EXPECT_EQ(node->Bounds(), row.Bounds);
    EXPECT_EQ(node->Actions(), row.Actions);
    EXPECT_EQ(node->Parent(), root.Child(row.Group));
    EXPECT_EQ(node->IndexInParent(), row.Child);
    EXPECT_EQ(node->ChildCount(), 0);
    EXPECT_FALSE(node->State().Offscreen);
  }
  EXPECT_EQ(Label(*root.Child(0)), "Grouping Group");
  // Each grouping is named by its heading; nothing else names a node.
  for (int g = 0; g < 2; ++g) {
    EXPECT_EQ(root.Child(g)->LabelledBy(), Node(g, 0));
    for (int c = 0; c < root.Child(g)->ChildCount(); ++c) EXPECT_EQ(Node(g, c)->LabelledBy(), nullptr);
  }
  EXPECT_EQ(root.LabelledBy(), nullptr);
  EXPECT_EQ(root.Child(0)->Bounds(), Rect(12, 17, 212, 116));
  EXPECT_EQ(root.Child(1)->Bounds(), Rect(12, 133, 212, 269));
  EXPECT_EQ(root.Child(0)->Actions(), kHeaderActions);
  EXPECT_EQ(root.Child(1)->ChildCount(), 5);
  EXPECT_EQ(root.Child(2), nullptr);
  EXPECT_EQ(root.Child(-1), nullptr);

  const auto heading = Node(0, 0)->State();
  EXPECT_TRUE(heading.Expandable && heading.Expanded && heading.Focusable);
  EXPECT_FALSE(heading.Collapsed);
  const auto check = Node(0, 2)->State();
  EXPECT_TRUE(check.Checkable && check.Focusable);
  EXPECT_FALSE(check.Checked || check.Disabled);
  const auto off = Node(0, 3)->State();
  EXPECT_TRUE(off.Checkable && off.Disabled);
  EXPECT_FALSE(off.Focusable);
  // A text line reads as read-only text; nothing else does.
  EXPECT_TRUE(Node(1, 2)->State().ReadOnly);
  EXPECT_FALSE(Node(1, 1)->State().ReadOnly || Node(0, 0)->State().ReadOnly);
  int lo = -1, hi = -1, value = -1;
  ASSERT_TRUE(Node(1, 4)->Value(lo, hi, value));
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 100);
  EXPECT_EQ(value, 50);
  EXPECT_FALSE(Node(1, 1)->Value(lo, hi, value));
  // The same node every time.
  EXPECT_EQ(Node(0, 1), Node(0, 1));
  EXPECT_EQ(bar->AccessibleTree()->NodeOf(g0->Items()[0].get()), Node(0, 1));
  EXPECT_EQ(bar->AccessibleTree()->HeaderNodeOf(g1), Node(1, 0));
}

TEST_F(AccessibleTest, TheHotObjectReadsAsHotAndScrolledRectanglesMove) {
  backend.MouseMove(40, 56);  // over Alpha
  ASSERT_EQ(bar->Hot(), g0->Items()[0].get());
  EXPECT_TRUE(Node(0, 1)->State().HotTracked);
  EXPECT_FALSE(Node(0, 2)->State().HotTracked);

  // A bar too short for its content scrolls by moving the paint box.
  bar->SetHeight(150);
  ASSERT_TRUE(bar->VertScrollBar().Visible());
  const kyplat::TRect heading = Node(1, 0)->Bounds();
  const kyplat::TRect first = Node(0, 0)->Bounds();
  bar->VertScrollBar().SetPosition(50);
  ASSERT_EQ(bar->VertScrollBar().Position(), 50);
  const kyplat::TRect moved = Node(1, 0)->Bounds();
  EXPECT_EQ(moved, Rect(heading.Left, heading.Top - 50, heading.Right, heading.Bottom - 50));
  EXPECT_EQ(Node(0, 0)->Bounds().Top, first.Top - 50);
  // The first header (rows 17 to 40) is above the top now, the last item
  // below the bottom.
  EXPECT_TRUE(Node(0, 0)->State().Offscreen);
  EXPECT_FALSE(Node(1, 0)->State().Offscreen);
  EXPECT_TRUE(Node(1, 4)->State().Offscreen);
}

// Scrolling brings objects into view and out of it (the bar's client area
// is rows 0 to 150 of the paint box at position 0, 50 to 200 at 50): what
// left the view is told first, then what came into it, in the tree's order;
// the wheel does the same as the scroll bar.
TEST_F(AccessibleTest, ScrollingTellsWhatComesIntoViewAndWhatLeavesIt) {
  bar->SetHeight(150);
  ASSERT_TRUE(bar->VertScrollBar().Visible());
  Root();
  EXPECT_FALSE(Node(1, 0)->State().Offscreen);
  EXPECT_TRUE(Node(1, 1)->State().Offscreen);
  bar->VertScrollBar().SetPosition(50);
  EXPECT_EQ(showing, (std::vector<std::string>{"Hidden Heading Group", "Shown Link Echo",
                                               "Shown StaticText Plain"}));
  EXPECT_TRUE(events.empty());
  showing.clear();
  bar->VertScrollBar().SetPosition(0);
  EXPECT_EQ(showing, (std::vector<std::string>{"Hidden Link Echo", "Hidden StaticText Plain",
                                               "Shown Heading Group"}));
  // A render after the scroll tells nothing more.
  showing.clear();
  bar->Repaint();
  EXPECT_TRUE(showing.empty());
  // The wheel, down to the end: the first group (rows 8 to 116) leaves the
  // view whole.
  backend.Wheel(-1200, 100, 100);
  ASSERT_EQ(bar->VertScrollBar().Position(), bar->PaintBox()->Height() - bar->ClientHeight());
  ASSERT_GT(bar->VertScrollBar().Position(), 116);
  EXPECT_EQ(showing, (std::vector<std::string>{"Hidden Grouping Group", "Hidden Heading Group",
                                               "Hidden Link Alpha",
                                               "Hidden CheckBox Check", "Hidden CheckBox Off",
                                               "Shown Link Echo", "Shown StaticText Plain",
                                               "Shown Graphic ", "Shown ProgressBar "}));
  // A layout that moves what is in view: the first group closes, the
  // content is shorter, the second group's end shows at the bottom.
  showing.clear();
  bar->SetAnimate(false);
  g0->Toggle();
  for (int i = 0; i < Root().Child(1)->ChildCount(); ++i)
    EXPECT_FALSE(Root().Child(1)->Child(i)->State().Offscreen) << i;
  EXPECT_TRUE(showing.empty() || showing.back().rfind("Shown", 0) == 0);
}

// A group icon rises the 9 rows of the header slot above the band: the
// header's box and its group's start there; without an icon list, or with
// no image index, the band alone.
TEST_F(AccessibleTest, TheHeadersBoxTakesInTheIconAboveItsBand) {
  auto picture = Filled(32, 32, kyplat::FromHex(0x204060));
  kyplat::TImageList groupIcons(32, 32);
  groupIcons.Add(*picture);
  struct Case {
    int index;
    bool list;
    int top;  // of group 1's header and group box; the band starts at 133
  };
  const Case cases[] = {{0, true, 124}, {-1, true, 133}, {0, false, 133}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.index << " " << c.list);
    bar->BeginUpdate();
    g1->SetImageIndex(c.index);
    bar->SetGroupIcons(c.list ? &groupIcons : nullptr);
    bar->EndUpdate();
    bar->Repaint();
    EXPECT_EQ(Node(1, 0)->Bounds(), Rect(12, c.top, 212, 156));
    EXPECT_EQ(Root().Child(1)->Bounds(), Rect(12, c.top, 212, 269));
    // The other group has no icon.
    EXPECT_EQ(Node(0, 0)->Bounds(), Rect(12, 17, 212, 40));
  }
  bar->SetGroupIcons(nullptr);
}

TEST_F(AccessibleTest, ActionsDoWhatAClickDoes) {
  EXPECT_TRUE(Node(0, 1)->DoAction(TAccessibleAction::Press));
  EXPECT_EQ(clicks, std::vector<int>{1});
  EXPECT_FALSE(Node(0, 1)->DoAction(TAccessibleAction::Toggle));  // not a check box's
  EXPECT_EQ(clicks.size(), 1u);

  EXPECT_TRUE(Node(0, 2)->DoAction(TAccessibleAction::Toggle));
  EXPECT_EQ(clicks, (std::vector<int>{1, 3}));
  EXPECT_TRUE(checkedAtClick);
  EXPECT_TRUE(Node(0, 2)->State().Checked);

  EXPECT_FALSE(Node(0, 3)->DoAction(TAccessibleAction::Toggle));  // disabled: none offered
  EXPECT_EQ(clicks.size(), 2u);
  EXPECT_FALSE(dynamic_cast<TKyCheckBox&>(*g0->Items()[2]).Checked());
  EXPECT_FALSE(Node(1, 2)->DoAction(TAccessibleAction::Press));  // a text line has none

  // Headers, at once without animations.
  bar->SetAnimate(false);
  EXPECT_TRUE(Node(1, 0)->DoAction(TAccessibleAction::Expand));  // open: nothing
  EXPECT_EQ(g1->State(), gsExpanded);
  EXPECT_TRUE(Node(1, 0)->DoAction(TAccessibleAction::Collapse));
  EXPECT_EQ(g1->State(), gsCollapsed);
  EXPECT_EQ(Root().Child(1)->ChildCount(), 1);  // the heading alone
  EXPECT_TRUE(Root().Child(1)->State().Collapsed);
  EXPECT_TRUE(Node(1, 0)->DoAction(TAccessibleAction::Collapse));  // closed: nothing
  EXPECT_EQ(g1->State(), gsCollapsed);
  EXPECT_TRUE(Node(1, 0)->DoAction(TAccessibleAction::Press));
  EXPECT_EQ(g1->State(), gsExpanded);
  // With animations, on the group's timer.
  bar->SetAnimate(true);
  EXPECT_TRUE(Root().Child(0)->DoAction(TAccessibleAction::Press));
  EXPECT_EQ(g0->State(), gsCollapsing);
  EXPECT_EQ(Root().Child(0)->ChildCount(), 1);
  backend.Advance(2000);
  EXPECT_EQ(g0->State(), gsCollapsed);
  EXPECT_EQ(clicks.size(), 2u);  // headers report nothing
}

TEST_F(AccessibleTest, ChangesRaiseTheirEvents) {
  Root();  // a screen reader has looked
  Node(0, 2)->DoAction(TAccessibleAction::Toggle);
  EXPECT_EQ(events, std::vector<std::string>{"State CheckBox Check checked"});

  events.clear();
  bar->SetAnimate(false);
  g1->Toggle();
  EXPECT_EQ(events, (std::vector<std::string>{
                        "Destroyed Link Echo", "Destroyed StaticText Plain", "Destroyed Graphic ",
                        "Destroyed ProgressBar ", "State Grouping More expanded collapsed",
                        "State Heading More expanded collapsed"}));
  events.clear();
  g1->Toggle();
  EXPECT_EQ(events, (std::vector<std::string>{
                        "Added Link Echo", "Added StaticText Plain", "Added Graphic ",
                        "Added ProgressBar ", "State Grouping More expanded collapsed",
                        "State Heading More expanded collapsed"}));

  events.clear();
  bar->BeginUpdate();
  g0->Items()[0]->SetVisible(false);
  dynamic_cast<TKyProgressBar&>(*g1->Items()[3]).SetPosition(70);
  EXPECT_TRUE(events.empty()) << "nothing is told during an update";
  bar->EndUpdate();
  EXPECT_EQ(events, (std::vector<std::string>{"Destroyed Link Alpha", "Value ProgressBar "}));
  EXPECT_EQ(Root().Child(0)->ChildCount(), 3);
  EXPECT_EQ(Label(*Node(0, 1)), "CheckBox Check");

  events.clear();
  bar->BeginUpdate();
  g0->Items()[0]->SetVisible(true);
  bar->EndUpdate();
  EXPECT_EQ(events, std::vector<std::string>{"Added Link Alpha"});

  events.clear();
  g1->SetCaption("Renamed");
  EXPECT_EQ(events, (std::vector<std::string>{"Name Grouping Renamed", "Name Heading Renamed"}));
}

// A check box or a progress bar that changes in place tells its own node
// only (the bar paints its group alone); whatever changed the structure is
// told in full. After each step a whole walk of the tree finds nothing left
// to tell: a client sees the same tree either way.
TEST_F(AccessibleTest, AnInPlaceChangeTellsItsNodeAndStructureChangesTellTheWholeTree) {
  Root();
  auto* progress = dynamic_cast<TKyProgressBar*>(g1->Items()[3].get());
  auto* off = dynamic_cast<TKyCheckBox*>(g0->Items()[2].get());
  TKyGroup* late = nullptr;
  using TEvents = std::vector<std::string>;
  struct TStep {
    const char* What;
    std::function<void()> Do;
    TEvents Told;
  };
  const TStep steps[] = {
      {"toggle", [&] { Check()->SetChecked(true); }, {"State CheckBox Check checked"}},
      {"progress", [&] { progress->SetPosition(70); }, {"Value ProgressBar "}},
      {"the same position", [&] { progress->SetPosition(70); }, {}},
      {"a disabled box set by the program", [&] { off->SetChecked(true); },
       {"State CheckBox Off checked"}},
      {"the keyboard into the bar", [&] { backend.PressKey(kyplat::VK_TAB); },
       {"State Heading Group focused", "Focus Heading Group"}},
      {"toggle with the focus in the bar", [&] { Check()->SetChecked(false); },
       {"State CheckBox Check checked"}},
      {"an item added (news once laid out)", [&] { g0->AddItem("Late", "", 9, 0); }, {}},
      {"a progress change in the other group", [&] { progress->SetPosition(60); },
       {"Added Link Late", "Value ProgressBar "}},
      {"toggle after it", [&] { Check()->SetChecked(true); }, {"State CheckBox Check checked"}},
      {"an item deleted", [&] { g0->DeleteItem(3); }, {"Destroyed Link Late"}},
      {"an item hidden (news once laid out)", [&] { g1->Items()[0]->SetVisible(false); }, {}},
      {"a toggle in the other group", [&] { Check()->SetChecked(false); },
       {"Destroyed Link Echo", "State CheckBox Check checked"}},
      {"shown again in an update",
       [&] {
         bar->BeginUpdate();
         g1->Items()[0]->SetVisible(true);
         bar->EndUpdate();
       },
       {"Added Link Echo"}},
      {"a group added, then a toggle",
       [&] {
         late = bar->Groups().Add("Late", false);
         late->AddLine("Line", kyplat::clBtnText, {}, true);
         Check()->SetChecked(true);
       },
       {"Added Grouping Late", "State CheckBox Check checked"}},
      {"an item hidden and a toggle in one update",
       [&] {
         bar->BeginUpdate();
         g0->Items()[0]->SetVisible(false);
         Check()->SetChecked(false);
         bar->EndUpdate();
       },
       {"Destroyed Link Alpha", "State CheckBox Check checked"}},
      {"a group deleted", [&] { bar->Groups().Delete(bar->Groups().IndexOf(g1)); },
       {"Destroyed Heading More", "Destroyed Link Echo", "Destroyed StaticText Plain",
        "Destroyed Graphic ", "Destroyed ProgressBar ", "Destroyed Grouping More"}},
      {"toggle after it", [&] { Check()->SetChecked(true); }, {"State CheckBox Check checked"}},
      {"a toggle in a closed group",
       [&] {
         bar->SetAnimate(false);
         g0->Toggle();
         events.clear();
         Check()->SetChecked(false);
       },
       {}},
  };
  for (const TStep& step : steps) {
    events.clear();
    step.Do();
    EXPECT_EQ(events, step.Told) << step.What;
    if (std::string(step.What).find("news") != std::string::npos) continue;
    events.clear();
    bar->AccessibleTree()->Sync();
    EXPECT_EQ(events, TEvents{}) << step.What << ": left untold";
  }
  // What a client reads now: the group closed, then open again with the
  // check box's state as it is.
  ASSERT_EQ(Root().ChildCount(), 2);
  EXPECT_EQ(Label(*Root().Child(1)), "Grouping Late");
  EXPECT_EQ(Root().Child(0)->ChildCount(), 1);
  g0->Toggle();
  ASSERT_EQ(Root().Child(0)->ChildCount(), 3);
  EXPECT_EQ(Label(*Node(0, 1)), "CheckBox Check");
  EXPECT_FALSE(Node(0, 1)->State().Checked);
}

TEST_F(AccessibleTest, TheKeyboardsObjectIsTheFocusedNode) {
  Root();
  backend.PressKey(kyplat::VK_TAB);  // into the bar: its first header
  ASSERT_EQ(bar->FocusObject(), g0);
  EXPECT_TRUE(Node(0, 0)->State().Focused);
  EXPECT_FALSE(Root().Child(0)->State().Focused);  // the heading has it, not the grouping
  EXPECT_EQ(events, (std::vector<std::string>{"State Heading Group focused", "Focus Heading Group"}));

  events.clear();
  backend.PressKey(kyplat::VK_DOWN);
  EXPECT_TRUE(Node(0, 1)->State().Focused);
  EXPECT_FALSE(Node(0, 0)->State().Focused);
  EXPECT_EQ(events, (std::vector<std::string>{"State Heading Group focused",
                                              "State Link Alpha focused", "Focus Link Alpha"}));

  // Space on the check box: checked, reported, and still focused.
  events.clear();
  backend.PressKey(kyplat::VK_DOWN);
  backend.PressKey(kyplat::VK_SPACE);
  EXPECT_EQ(clicks, std::vector<int>{3});
  EXPECT_TRUE(Node(0, 2)->State().Focused && Node(0, 2)->State().Checked);
  EXPECT_EQ(events, (std::vector<std::string>{"State Link Alpha focused",
                                              "State CheckBox Check focused",
                                              "Focus CheckBox Check",
                                              "State CheckBox Check checked"}));
}

TEST_F(AccessibleTest, ContentThatGoesTakesItsNodesAlong) {
  Root();
  TAccessibleNode* echo = Node(1, 1);
  g1->DeleteItem(0);
  EXPECT_EQ(events, std::vector<std::string>{"Destroyed Link Echo"});
  EXPECT_EQ(Root().Child(1)->ChildCount(), 4);
  EXPECT_NE(Node(1, 1), echo);
  EXPECT_EQ(Label(*Node(1, 1)), "StaticText Plain");

  events.clear();
  bar->Groups().Delete(0);
  EXPECT_EQ(events, (std::vector<std::string>{
                        "Destroyed Heading Group", "Destroyed Link Alpha",
                        "Destroyed CheckBox Check", "Destroyed CheckBox Off",
                        "Destroyed Grouping Group"}));
  ASSERT_EQ(Root().ChildCount(), 1);
  EXPECT_EQ(Label(*Root().Child(0)), "Grouping More");

  // A new group is news once the bar has laid it out.
  events.clear();
  bar->Groups().Add("Late", false)->AddLine("Line", kyplat::clBtnText, {}, true);
  bar->Repaint();
  EXPECT_EQ(events, std::vector<std::string>{"Added Grouping Late"});
  EXPECT_EQ(Root().Child(1)->ChildCount(), 2);

  // The bar going tells of every node, the root last.
  events.clear();
  form.reset();
  ASSERT_EQ(events.size(), 9u);
  EXPECT_EQ(events.back(), "Destroyed Pane ");
}

// A walk of the whole tree by index costs what the tree holds: each node
// lists its children once, not once a child (counted as the entries the
// tree listed), and what the walk finds is what a listing gives; a change
// (an item hidden) is seen by the next walk.
TEST_F(AccessibleTest, AWalkByIndexListsEachNodesChildrenOnce) {
  constexpr int kGroups = 5000;
  constexpr int kItems = 4;
  bar->BeginUpdate();
  bar->Groups().Clear();
  for (int g = 0; g < kGroups; ++g) {
    TKyGroup* added = bar->Groups().Add("G" + std::to_string(g), false);
    for (int i = 0; i < kItems; ++i)
      added->AddLine("L" + std::to_string(i), kyplat::clBtnText, {}, false);
  }
  bar->EndUpdate();
  TAccessibleNode& root = Root();
  const TKyAccessibleTree& tree = *bar->AccessibleTree();
  const auto walk = [&root] {
    int nodes = 0;
    for (int g = 0; g < root.ChildCount(); ++g) {
      TAccessibleNode* grouping = root.Child(g);
      for (int c = 0; c < grouping->ChildCount(); ++c) {
        EXPECT_EQ(grouping->Child(c)->Parent(), grouping);
        ++nodes;
      }
      ++nodes;
    }
    return nodes;
  };
  const std::uint64_t before = tree.ListedChildren();
  EXPECT_EQ(walk(), kGroups * (2 + kItems));
  // The root's groups once (for its count), each group's header and items
  // once.
  EXPECT_LE(tree.ListedChildren() - before, std::uint64_t{kGroups} + kGroups * (1 + kItems));
  EXPECT_EQ(root.Child(kGroups - 1)->Child(kItems)->Name(), "L" + std::to_string(kItems - 1));
  bar->Groups().Items(kGroups - 1)->Items()[1]->SetVisible(false);
  EXPECT_EQ(root.Child(kGroups - 1)->ChildCount(), kItems);
  EXPECT_EQ(root.Child(kGroups - 1)->Child(2)->Name(), "L2");
  EXPECT_EQ(root.Child(kGroups), nullptr);
}

// Kept in step by what changed: with the tree known, a toggle, a group
// opening step by step, a width change or a scroll compares the nodes of the
// group it touched, the keyboard's object and those in view, never the whole
// tree (2000 groups of 4 items, 12000 nodes; a 300-row bar shows some 30).
TEST_F(AccessibleTest, APassComparesWhatChangedNotTheWholeTree) {
  constexpr int kGroups = 2000;
  constexpr int kItems = 4;
  bar->BeginUpdate();
  for (int g = 0; g < kGroups; ++g) {
    TKyGroup* added = bar->Groups().Add("G" + std::to_string(g), false);
    for (int i = 0; i < kItems; ++i)
      added->AddCheckBox("C" + std::to_string(i), "", i, false, true, true);
  }
  bar->EndUpdate();
  bar->Repaint();
  Root();
  const TKyAccessibleTree& tree = *bar->AccessibleTree();
  constexpr std::uint64_t kBound = 200;  // far below the 12000 nodes
  struct Step {
    const char* what;
    std::function<void()> run;
    int passes = 1;  // layout passes and renders it takes
  };
  TKyGroup* middle = bar->Groups().Items(kGroups / 2);
  const std::vector<Step> steps = {
      {"a check box toggled", [&] { Check()->SetChecked(!Check()->Checked()); }},
      {"a group far below closed", [&] {
         bar->SetAnimate(false);
         middle->Toggle();
       }},
      {"and opened, a step of the animation", [&] {
         bar->SetAnimate(true);
         middle->Toggle();
       }},
      {"another step", [&] { backend.Advance(30); }},
      {"the rest", [&] {
         for (int i = 0; i < 40 && middle->State() == gsExpanding; ++i) backend.Advance(30);
       }, 40},
      {"the width changed", [&] { bar->SetWidth(bar->Width() - 20); }},
      {"scrolled", [&] { bar->VertScrollBar().SetPosition(400); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    events.clear();
    const std::uint64_t before = tree.ComparedNodes();
    step.run();
    EXPECT_LE(tree.ComparedNodes() - before, std::uint64_t(step.passes) * kBound);
  }
  // What the steps told is what a whole comparison would find: nothing is
  // left to tell.
  EXPECT_TRUE(Check()->Checked());
  EXPECT_EQ(middle->State(), gsExpanded);
  EXPECT_EQ(Root().Child(kGroups / 2)->ChildCount(), 1 + kItems);
  events.clear();
  bar->BeginUpdate();
  bar->EndUpdate();  // a whole comparison
  EXPECT_TRUE(events.empty()) << events.front();
}

TEST_F(AccessibleTest, AnActionWhoseHandlerFreesTheBarTouchesNothingAfterwards) {
  bar->SetOnMenuItemClick([this](kyplat::TObject*, int) { form.reset(); });
  TAccessibleNode* alpha = Node(0, 1);
  events.clear();
  EXPECT_TRUE(alpha->DoAction(TAccessibleAction::Press));
  EXPECT_EQ(form, nullptr);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), "Destroyed Pane ");
}

}  // namespace
}  // namespace kybar::testing
