// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// Content that changes after the bar is built: items of every kind and
// groups inserted at an index, deleted, cleared; the update lock; bad
// indexes; and removals in the states that could leave the bar holding a
// freed object: hot, pressed, animating, or removed from its own click
// handler or from inside the bar's own passes. Run under ASan, these are
// the tests that catch a dangling pointer.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "items_test.h"

namespace kybar::testing {
namespace {

using kyplat::Rect;
using kyplat::TCursorShape;

// The content, with the fixed face (6 pixels a byte, text height 13), 16 x 16
// item icons and groups 200 wide at x = 12. A menu item with an icon
// measures and paints 20 rows (16 for the icon, a 4-row gap), and so does a
// one-line check box (its 16-row box).
//
// group 0 "Group" from y 8: header band (12, 17, 212, 40), items from 48:
//   A  "Alpha", hint "Alpha hint", id 1     (24, 48, 76, 64)
//   B  "Beta", hint "Beta hint", id 2       (24, 68, 70, 84)
//   body 8 + 40 + 8 = 56; the group takes 32 + 56 + 8 = 96 rows.
// group 1 "More" from y 104: header band (12, 113, 212, 136), items from 144:
//   E  "Echo", hint "Echo hint", id 5       (24, 144, 70, 160)
//   C  check box "Check", hint "Check hint", id 3, enabled  (24, 164, 76, 180)
//   body 8 + 20 + 20 + 8 = 56; content 104 + 32 + 56 + 8 = 200.
constexpr int kContent = 200;
constexpr kyplat::TRect kRectA{24, 48, 76, 64};
constexpr kyplat::TRect kRectB{24, 68, 70, 84};

class ContentTest : public ItemsTest {
 protected:
  ContentTest() {
    bar->SetHeight(400);
    Build();
    box = bar->PaintBox();
    renders = CountRenders(*bar);
    bar->SetOnMenuItemClick([this](kyplat::TObject*, int id) {
      clicks.push_back(id);
      if (onClick) onClick(id);
    });
  }

  // The content above on an empty bar, laid out and shown.
  void Build() {
    bar->BeginUpdate();
    bar->Groups().Clear();
    g0 = bar->Groups().Add("Group", false);
    g0->AddItem("Alpha", "Alpha hint", 1, 0);
    g0->AddItem("Beta", "Beta hint", 2, 0);
    g1 = bar->Groups().Add("More", false);
    g1->AddItem("Echo", "Echo hint", 5, 0);
    g1->AddCheckBox("Check", "Check hint", 3, false, true, true);
    bar->EndUpdate();
    bar->Repaint();
    group = g0;
  }

  TKyMenuItem* Item(TKyGroup* g, int index) const {
    return dynamic_cast<TKyMenuItem*>(g->Items()[static_cast<std::size_t>(index)].get());
  }
  TKyMenuItem* A() const { return Item(g0, 0); }
  TKyMenuItem* B() const { return Item(g0, 1); }
  TKyMenuItem* E() const { return Item(g1, 0); }

  // The bar holds nothing of a hot object: none, no hint shown or kept, the
  // default pointer.
  void ExpectNothingHot(const std::string& what) {
    EXPECT_EQ(bar->Hot(), nullptr) << what;
    EXPECT_FALSE(bar->ShowHint()) << what;
    EXPECT_EQ(bar->Hint(), "") << what;
    EXPECT_FALSE(backend.HintShown()) << what;
    EXPECT_EQ(backend.HintText(), "") << what;
    EXPECT_EQ(box->Cursor(), kyplat::crDefault) << what;
    EXPECT_EQ(backend.Cursor(), TCursorShape::Arrow) << what;
  }

  // The content moved under a pointer standing at (x, y): what is there now
  // is hot, with its hint and the hand, or nothing is (inside an update the
  // bar waits for its end).
  void ExpectHotIsWhatIsThere(int x, int y, const std::string& what) {
    kyplat::TObject* there = bar->Updating() ? nullptr : bar->ObjectAt(x, y);
    if (there == nullptr) {
      ExpectNothingHot(what);
      return;
    }
    EXPECT_EQ(bar->Hot(), there) << what;
    EXPECT_EQ(box->Cursor(), kyplat::crHand) << what;
  }

  // The bar's whole area on the screen is its background: nothing of the
  // removed content is left in the picture.
  std::string FirstNonBackground() {
    auto screen = backend.Screen(*form);
    return FirstOther(*screen, Rect(0, 0, 224, 300), kyplat::FromHex(kBlue[0]));
  }

  TKyGroup* g0 = nullptr;
  TKyGroup* g1 = nullptr;
  TFlickerFreePaintBox* box = nullptr;
  int* renders = nullptr;
  std::vector<int> clicks;
  std::function<void(int)> onClick;
};

TEST_F(ContentTest, ContentSitsWhereTheArithmeticPutsIt) {
  EXPECT_EQ(g0->HeaderRect(), Rect(12, 17, 212, 40));
  EXPECT_EQ(A()->ItemRect(), kRectA);
  EXPECT_EQ(B()->ItemRect(), kRectB);
  EXPECT_EQ(g1->HeaderRect(), Rect(12, 113, 212, 136));
  EXPECT_EQ(E()->ItemRect(), Rect(24, 144, 70, 160));
  EXPECT_EQ(Item(g1, 1)->ItemRect(), Rect(24, 164, 76, 180));
  EXPECT_EQ(bar->ContentHeight(), kContent);
}

// Each kind inserted at the top of group 0 outside an update: it is at
// index 0, A follows it, and the bar has laid out and rendered once, so A
// already sits below the new item's painted advance and the content has
// grown by its measured one.
TEST_F(ContentTest, AnInsertOfEachKindLandsAtItsIndexAndShowsAtOnce) {
  auto photo = Filled(153, 20, kyplat::FromHex(0x808080));
  struct TCase {
    const char* kind;
    std::function<TKyCustomItem*()> insert;
    int painted;   // A's top moves down by this
    int measured;  // the content grows by this
  };
  const TCase cases[] = {
      {"menu item", [&] { return g0->InsertItem(0, "Zed", "Zed hint", 7, 1); }, 20, 20},
      {"check box", [&] { return g0->InsertCheckBox(0, "Box", "", 8, true, true, false); }, 20, 20},
      // 153 x 20 at its natural size in a bar wider than 217: 20 + 8.
      {"picture", [&] { return g0->InsertPicture(0, photo.get()); }, 28, 28},
      // One line of 13 + 1 rows, and 7 more before a menu item.
      {"text line", [&] { return g0->InsertLine(0, "Plain", kyplat::clBtnText, {}, false); }, 21, 21},
      // 20 rows and the 8-row gap.
      {"progress bar",
       [&] { return g0->InsertProgressBar(0, 0, 100, 50, 20, kyplat::cl3DDkShadow, kyplat::clBtnShadow); },
       28, 28},
  };
  for (const TCase& c : cases) {
    Build();
    TKyMenuItem* a = A();
    const int before = *renders;
    TKyCustomItem* item = c.insert();
    ASSERT_NE(item, nullptr) << c.kind;
    EXPECT_EQ(g0->ItemCount(), 3) << c.kind;
    EXPECT_EQ(g0->IndexOfItem(item), 0) << c.kind;
    EXPECT_EQ(g0->IndexOfItem(a), 1) << c.kind;
    EXPECT_EQ(item->Group(), g0) << c.kind;
    EXPECT_EQ(*renders, before + 1) << c.kind;
    EXPECT_FALSE(bar->LayoutDirty()) << c.kind;
    EXPECT_EQ(a->ItemRect().Top, 48 + c.painted) << c.kind;
    EXPECT_EQ(bar->ContentHeight(), kContent + c.measured) << c.kind;
  }

  // The kinds keep their values.
  Build();
  TKyMenuItem* e = E();
  auto* box3 = g0->InsertCheckBox(2, "Box", "Box hint", 8, true, false, true);
  EXPECT_EQ(g0->IndexOfItem(box3), 2);  // appended
  EXPECT_EQ(box3->Caption(), "Box");
  EXPECT_EQ(box3->Hint(), "Box hint");
  EXPECT_EQ(box3->Id(), 8);
  EXPECT_TRUE(box3->Checked());
  EXPECT_FALSE(box3->Enabled());
  EXPECT_TRUE(box3->Flat());
  auto* line = g1->InsertLine(1, "Note", kyplat::clRed, {kyplat::fsBold}, true);
  EXPECT_EQ(g1->IndexOfItem(line), 1);
  EXPECT_EQ(line->Text(), "Note");
  EXPECT_EQ(line->Color(), kyplat::clRed);
  EXPECT_TRUE(line->WordWrap());
  auto* progress = g1->InsertProgressBar(0, 5, 15, 10, 12, kyplat::clRed, kyplat::clBlue);
  EXPECT_EQ(progress->Min(), 5);
  EXPECT_EQ(progress->Max(), 15);
  EXPECT_EQ(progress->Position(), 10);
  EXPECT_EQ(progress->BarHeight(), 12);
  auto* item = g1->InsertItem(2, "Zed", "Zed hint", 7, 1);
  EXPECT_EQ(item->Id(), 7);
  EXPECT_EQ(item->ImageIndex(), 1);
  EXPECT_EQ(g1->IndexOfItem(item), 2);
  EXPECT_EQ(g1->IndexOfItem(e), 1);

  // A picture item made without a picture takes no room.
  const int content = bar->ContentHeight();
  EXPECT_NE(g0->InsertPicture(1, nullptr), nullptr);
  EXPECT_EQ(bar->ContentHeight(), content);
}

TEST_F(ContentTest, AGroupInsertedAtAnIndexShowsAtOnce) {
  const int before = *renders;
  TKyGroup* first = bar->Groups().Insert(0, "First", true);
  EXPECT_EQ(*renders, before + 1);
  EXPECT_EQ(bar->Groups().Count(), 3);
  EXPECT_EQ(bar->Groups().IndexOf(first), 0);
  EXPECT_EQ(bar->Groups().IndexOf(g0), 1);
  EXPECT_EQ(first->Caption(), "First");
  EXPECT_TRUE(first->Special());
  // An empty body of 16 rows: the new group takes 32 + 16 + 8 = 56, and
  // group 0 moves down by as much.
  EXPECT_EQ(first->HeaderRect(), Rect(12, 17, 212, 40));
  EXPECT_EQ(g0->HeaderRect(), Rect(12, 17 + 56, 212, 40 + 56));
  EXPECT_EQ(A()->ItemRect().Top, 48 + 56);
  EXPECT_EQ(bar->ContentHeight(), kContent + 56);

  TKyGroup* last = bar->Groups().Insert(3, "Last", false);
  EXPECT_EQ(bar->Groups().IndexOf(last), 3);
  EXPECT_EQ(bar->ContentHeight(), kContent + 2 * 56);
  EXPECT_EQ(bar->Groups().IndexOf(nullptr), -1);
  EXPECT_EQ(g0->IndexOfItem(E()), -1);
}

TEST_F(ContentTest, DeletesAndClearsShowAtOnce) {
  // A goes: B moves up into its place, the content shrinks by 20.
  TKyMenuItem* b = B();
  int before = *renders;
  g0->DeleteItem(0);
  EXPECT_EQ(*renders, before + 1);
  EXPECT_EQ(g0->ItemCount(), 1);
  EXPECT_EQ(b, Item(g0, 0));
  EXPECT_EQ(Item(g0, 0)->ItemRect(), Rect(24, 48, 70, 64));
  EXPECT_EQ(bar->ContentHeight(), kContent - 20);

  // Group 0 goes: group 1 moves to the top.
  before = *renders;
  bar->Groups().Delete(0);
  EXPECT_EQ(*renders, before + 1);
  EXPECT_EQ(bar->Groups().Count(), 1);
  EXPECT_EQ(bar->Groups().Items(0), g1);
  EXPECT_EQ(g1->HeaderRect(), Rect(12, 17, 212, 40));
  EXPECT_EQ(E()->ItemRect(), Rect(24, 48, 70, 64));
  EXPECT_EQ(bar->ContentHeight(), 8 + 32 + 56 + 8);

  // Its items go: an empty body of 16 rows.
  g1->Clear();
  EXPECT_EQ(g1->ItemCount(), 0);
  EXPECT_EQ(g1->FullHeight(), 16);
  EXPECT_EQ(bar->ContentHeight(), 8 + 32 + 16 + 8);

  // The bar empties: 8 rows, and the screen shows only the background.
  before = *renders;
  bar->Groups().Clear();
  EXPECT_EQ(*renders, before + 1);
  EXPECT_EQ(bar->Groups().Count(), 0);
  EXPECT_EQ(bar->ContentHeight(), 8);
  EXPECT_EQ(box->Height(), 8);
  EXPECT_EQ(FirstNonBackground(), "");
  // Clearing what is empty changes nothing and is no error.
  bar->Groups().Clear();
  EXPECT_EQ(bar->Groups().Count(), 0);
}

TEST_F(ContentTest, InsideAnUpdateNothingIsLaidOutOrPainted) {
  TKyMenuItem* a = A();
  const int presents = backend.PresentCount(*box);
  bar->BeginUpdate();
  g0->DeleteItem(1);
  g0->InsertItem(0, "Zed", "", 7, 0);
  g0->InsertCheckBox(0, "Box", "", 8, false, true, false);
  g0->InsertPicture(0, nullptr);
  g0->InsertLine(0, "Line", kyplat::clBtnText, {}, true);
  g0->InsertProgressBar(0, 0, 10, 5, 20, kyplat::clBtnText, kyplat::clBtnText);
  g1->Clear();
  bar->Groups().Insert(0, "First", false);
  bar->Groups().Delete(2);
  EXPECT_EQ(*renders, 0);
  EXPECT_EQ(backend.PresentCount(*box), presents);
  EXPECT_EQ(bar->ContentHeight(), kContent);
  EXPECT_TRUE(bar->LayoutDirty());
  EXPECT_EQ(a->ItemRect(), kRectA);  // not painted again

  // EndUpdate lays out: an empty group (56 rows) over group 0 with a
  // progress bar (28), a word-wrapped line (14 + 7), a picture item without
  // a picture (0), a check box, Zed and A (20 each).
  bar->EndUpdate();
  EXPECT_EQ(bar->Groups().Count(), 2);
  EXPECT_EQ(g0->ItemCount(), 6);
  EXPECT_EQ(bar->ContentHeight(), 8 + 56 + 32 + 8 + 28 + 21 + 0 + 20 + 20 + 20 + 8 + 8);
  EXPECT_TRUE(bar->LayoutDirty());
  // And the next repaint shows it.
  bar->Repaint();
  EXPECT_EQ(*renders, 1);
  EXPECT_FALSE(bar->LayoutDirty());
}

// Every operation with a bad index: std::out_of_range naming the index and
// the count, and nothing changed, nothing painted.
TEST_F(ContentTest, OutOfRangeIndexesAreClearErrorsThatChangeNothing) {
  auto photo = Filled(10, 10, kyplat::clRed);
  struct TCase {
    const char* message;  // "" where only the index and count are checked
    std::function<void()> call;
  };
  const TCase cases[] = {
      {"TKyGroup::DeleteItem: index 2 is out of range (2 items, valid 0 .. 1)",
       [&] { g0->DeleteItem(2); }},
      {"TKyGroup::DeleteItem: index -1 is out of range (2 items, valid 0 .. 1)",
       [&] { g0->DeleteItem(-1); }},
      {"TKyGroup::InsertItem: index 3 is out of range (2 items, valid 0 .. 2)",
       [&] { g0->InsertItem(3, "X", "", 1, 0); }},
      {"", [&] { g0->InsertItem(-1, "X", "", 1, 0); }},
      {"", [&] { g0->InsertCheckBox(3, "X", "", 1, true, true, true); }},
      {"", [&] { g0->InsertPicture(-2, photo.get()); }},
      {"", [&] { g0->InsertLine(3, "X", kyplat::clBtnText, {}, false); }},
      {"", [&] { g0->InsertProgressBar(1000000, 0, 1, 0, 20, kyplat::clRed, kyplat::clRed); }},
      {"", [&] { g0->InsertCustomItem(3, std::make_unique<THeightItem>(g0, 5)); }},
      {"TKyGroups::Delete: index 2 is out of range (2 groups, valid 0 .. 1)",
       [&] { bar->Groups().Delete(2); }},
      {"TKyGroups::Insert: index -1 is out of range (2 groups, valid 0 .. 2)",
       [&] { bar->Groups().Insert(-1, "X", false); }},
      {"", [&] { bar->Groups().Insert(3, "X", false); }},
  };
  for (const TCase& c : cases) {
    std::string what = "(no error)";
    try {
      c.call();
    } catch (const std::out_of_range& e) {
      what = e.what();
    }
    if (*c.message != '\0') {
      EXPECT_EQ(what, c.message);
    } else {
      EXPECT_NE(what.find("is out of range (2 "), std::string::npos) << what;
    }
    EXPECT_EQ(g0->ItemCount(), 2) << what;
    EXPECT_EQ(g1->ItemCount(), 2) << what;
    EXPECT_EQ(bar->Groups().Count(), 2) << what;
    EXPECT_EQ(*renders, 0) << what;
    EXPECT_FALSE(bar->LayoutDirty()) << what;
  }

  // Nothing to remove.
  g1->Clear();
  try {
    g1->DeleteItem(0);
    ADD_FAILURE() << "no error";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "TKyGroup::DeleteItem: index 0 is out of range (0 items, nothing to remove)");
  }
}

TEST_F(ContentTest, CustomItemsAndBarsWithoutItemIcons) {
  // A custom item at an index; a null one or one made for another group is
  // refused with nothing changed.
  auto own = std::make_unique<THeightItem>(g0, 30);
  THeightItem* raw = own.get();
  EXPECT_EQ(g0->InsertCustomItem(1, std::move(own)), raw);
  EXPECT_EQ(g0->IndexOfItem(raw), 1);
  EXPECT_EQ(bar->ContentHeight(), kContent + 30);
  EXPECT_THROW(g0->InsertCustomItem(0, nullptr), std::invalid_argument);
  EXPECT_THROW(g0->InsertCustomItem(0, std::make_unique<THeightItem>(g1, 5)), std::invalid_argument);
  EXPECT_EQ(g0->ItemCount(), 3);

  // As AddItem: no menu item without an item image list; the index is still
  // checked, and nothing is drawn.
  bar->SetItemIcons(nullptr);
  const int before = *renders;
  EXPECT_EQ(g0->InsertItem(0, "X", "", 1, 0), nullptr);
  EXPECT_THROW(g0->InsertItem(9, "X", "", 1, 0), std::out_of_range);
  EXPECT_EQ(g0->ItemCount(), 3);
  EXPECT_EQ(*renders, before);
  EXPECT_NE(g0->InsertCheckBox(0, "Box", "", 2, false, true, false), nullptr);
}

// The pointer stands on something hot, and the content under it goes.
TEST_F(ContentTest, RemovingTheHotObjectLeavesNothingHotNoHintAndTheArrow) {
  struct TCase {
    const char* what;
    int x, y;  // where the pointer stands
    std::function<void()> remove;
  };
  const TCase cases[] = {
      {"the hot item", 30, 50, [&] { g0->DeleteItem(0); }},
      {"the hot item inside an update", 30, 50,
       [&] {
         bar->BeginUpdate();
         g0->DeleteItem(0);
         bar->EndUpdate();
       }},
      {"the hot item's group", 30, 146, [&] { bar->Groups().Delete(1); }},
      {"the hot header's group", 100, 30, [&] { bar->Groups().Delete(0); }},
      {"the hot check box with its group's items", 30, 166, [&] { g1->Clear(); }},
      {"everything", 30, 70, [&] { bar->Groups().Clear(); }},
      {"everything inside an update", 30, 70,
       [&] {
         bar->BeginUpdate();
         bar->Groups().Clear();
       }},
  };
  for (const TCase& c : cases) {
    Build();
    backend.MouseMove(c.x, c.y);
    ASSERT_NE(bar->Hot(), nullptr) << c.what;
    ASSERT_EQ(backend.Cursor(), TCursorShape::PointingHand) << c.what;
    c.remove();
    ExpectHotIsWhatIsThere(c.x, c.y, c.what);
    if (bar->Updating()) bar->EndUpdate();
    bar->Repaint();
    // The pointer works on: a move finds what is there now, and a leave or
    // a click touch nothing that was freed.
    backend.MouseMove(c.x + 1, c.y + 1);
    EXPECT_EQ(bar->Hot(), bar->ObjectAt(c.x + 1, c.y + 1)) << c.what;
    backend.Click(c.x + 1, c.y + 1);
    backend.Leave();
    EXPECT_EQ(bar->Hot(), nullptr) << c.what;
    clicks.clear();
  }
}

TEST_F(ContentTest, RemovingWhatIsNotHotKeepsTheHotItemItsHintAndTheHand) {
  TKyMenuItem* a = A();
  backend.MouseMove(30, 50);
  ASSERT_EQ(bar->Hot(), a);
  g0->DeleteItem(1);
  bar->Groups().Delete(1);
  EXPECT_EQ(bar->Hot(), a);
  EXPECT_EQ(backend.HintText(), "Alpha hint");
  EXPECT_EQ(backend.Cursor(), TCursorShape::PointingHand);
  // A moves down under a still pointer: the bar hit-tests again, and Zed,
  // now under it, is hot (it has no hint).
  g0->InsertItem(0, "Zed", "", 7, 0);
  EXPECT_EQ(a->ItemRect().Top, 68);
  EXPECT_EQ(bar->Hot(), Item(g0, 0));
  EXPECT_EQ(backend.HintText(), "");
  EXPECT_EQ(backend.Cursor(), TCursorShape::PointingHand);
}

// A press on an item whose item goes before the release (a timer of the
// program's, say): the release clicks nothing, even where another item now
// lies.
TEST_F(ContentTest, AnItemRemovedWhilePressedIsNeverClicked) {
  const std::function<void()> removals[] = {
      [&] { g0->DeleteItem(0); },
      [&] { bar->Groups().Delete(0); },
      [&] { bar->Groups().Clear(); },
  };
  for (const auto& remove : removals) {
    Build();
    backend.MouseMove(30, 50);
    backend.MouseDown(kyplat::mbLeft, 30, 50);
    remove();
    backend.MouseUp(kyplat::mbLeft, 30, 50);
    EXPECT_TRUE(clicks.empty());
    ExpectHotIsWhatIsThere(30, 50, "after the release");
    backend.MouseMove(150, 300);
  }

  // Removing another item while the press holds leaves the click alone.
  Build();
  backend.MouseMove(30, 50);
  backend.MouseDown(kyplat::mbLeft, 30, 50);
  g0->DeleteItem(1);
  bar->Groups().Delete(1);
  backend.MouseUp(kyplat::mbLeft, 30, 50);
  EXPECT_EQ(clicks, std::vector<int>{1});
}

// Click handlers that remove what was clicked, or more.
TEST_F(ContentTest, AClickHandlerMayRemoveItsOwnItemItsGroupOrEverything) {
  struct TCase {
    const char* what;
    int x, y;
    int id;
    std::function<void()> remove;
    int groups, itemsLeft;  // of the group that held the item, when it stays
  };
  const TCase cases[] = {
      {"its own item", 30, 50, 1, [&] { g0->DeleteItem(g0->IndexOfItem(A())); }, 2, 1},
      {"its own check box", 30, 166, 3, [&] { g1->DeleteItem(1); }, 2, 1},
      {"its group", 30, 146, 5, [&] { bar->Groups().Delete(1); }, 1, -1},
      {"its group's items", 30, 70, 2, [&] { g0->Clear(); }, 2, 0},
      {"the whole bar", 30, 70, 2, [&] { bar->Groups().Clear(); }, 0, -1},
      {"the whole bar, rebuilt in an update", 30, 50, 1,
       [&] {
         bar->BeginUpdate();
         bar->Groups().Clear();
         bar->Groups().Add("New", false)->AddItem("Fresh", "Fresh hint", 9, 0);
         bar->EndUpdate();
       },
       1, -1},
  };
  for (const TCase& c : cases) {
    Build();
    TKyGroup* holder = c.y < 104 ? g0 : g1;
    onClick = [&](int) { c.remove(); };
    backend.MouseMove(c.x, c.y);
    backend.Click(c.x, c.y);
    onClick = nullptr;
    EXPECT_EQ(clicks, std::vector<int>{c.id}) << c.what;
    ExpectHotIsWhatIsThere(c.x, c.y, c.what);
    EXPECT_EQ(bar->Groups().Count(), c.groups) << c.what;
    if (c.itemsLeft >= 0) {
      EXPECT_EQ(holder->ItemCount(), c.itemsLeft) << c.what;
    }
    EXPECT_FALSE(bar->LayoutDirty()) << c.what;  // the release re-rendered
    // Whatever now lies under the pointer is found by the next move.
    backend.MouseMove(c.x, c.y + 1);
    EXPECT_EQ(bar->Hot(), bar->ObjectAt(c.x, c.y + 1)) << c.what;
    backend.MouseMove(150, 300);
    clicks.clear();
  }
  // After the last case the rebuilt content shows under the pointer.
  backend.MouseMove(30, 50);
  EXPECT_EQ(backend.HintText(), "Fresh hint");
}

// Content taller than the bar, scrolled to its end with the pointer on an
// item there; the content shrinks under it.
TEST_F(ContentTest, ContentThatShrinksUnderAScrolledBarScrollsBack) {
  bar->BeginUpdate();
  for (int i = 0; i < 30; ++i) g1->InsertItem(0, "More", "More hint", 100 + i, 0);
  bar->EndUpdate();
  bar->Repaint();
  ASSERT_GT(bar->ContentHeight(), 400);
  kyplat::TControlScrollBar& vert = bar->VertScrollBar();
  ASSERT_TRUE(vert.IsScrollBarVisible());
  vert.SetPosition(vert.MaxPosition());
  ASSERT_GT(vert.Position(), 0);
  EXPECT_EQ(box->Top(), -vert.Position());
  // The check box, last of the 800 rows (764 .. 780), scrolled by 400.
  EXPECT_EQ(vert.Position(), 800 - 400);
  backend.MouseMove(30, 372);
  ASSERT_EQ(bar->Hot(), g1->Items().back().get());

  g1->Clear();
  ExpectNothingHot("cleared");
  EXPECT_EQ(bar->ContentHeight(), kContent - 56 + 16);
  EXPECT_FALSE(vert.IsScrollBarVisible());
  EXPECT_EQ(vert.Position(), 0);
  EXPECT_EQ(box->Top(), 0);
  // The groups are drawn for the full client width again.
  EXPECT_EQ(g0->Width(), 200);
  backend.MouseMove(30, 50);
  EXPECT_EQ(bar->Hot(), g0->Items()[0].get());
  backend.Click(30, 50);
  EXPECT_EQ(clicks, std::vector<int>{1});
}

TEST_F(ContentTest, AnAnimatingGroupCanBeRemovedOrEmptied) {
  // Group 1 closing with its timer running, removed after two ticks.
  backend.MouseMove(100, 120);
  backend.Click(100, 120);
  ASSERT_EQ(g1->State(), gsCollapsing);
  backend.Advance(60);
  ASSERT_EQ(backend.RunningTimerCount(), 1);
  bar->Groups().Delete(1);
  EXPECT_EQ(backend.RunningTimerCount(), 0);
  ExpectNothingHot("the closing group");
  backend.Advance(1000);
  EXPECT_EQ(bar->ContentHeight(), 8 + 96);

  // Group 0 opening, emptied half way: it ends open at the height of its
  // empty body.
  bar->SetAnimate(false);
  g0->Toggle();
  bar->SetAnimate(true);
  g0->Toggle();
  ASSERT_EQ(g0->State(), gsExpanding);
  backend.Advance(60);
  g0->Clear();
  backend.Advance(1000);
  EXPECT_EQ(g0->State(), gsExpanded);
  EXPECT_FALSE(g0->Timer()->Enabled());
  EXPECT_EQ(g0->FullHeight(), 16);
  EXPECT_EQ(g0->VisibleHeight(), 16);
  EXPECT_EQ(bar->ContentHeight(), 8 + 32 + 16 + 8);

  // Items inserted while it closes: it ends closed, and opens to the new
  // height.
  g0->Toggle();
  backend.Advance(30);
  g0->InsertItem(0, "Late", "", 7, 0);
  backend.Advance(1000);
  EXPECT_EQ(g0->State(), gsCollapsed);
  EXPECT_EQ(g0->VisibleHeight(), 0);
  g0->Toggle();
  backend.Advance(1000);
  EXPECT_EQ(g0->VisibleHeight(), 8 + 20 + 8);
}

// The bar's layout pass raises OnResize, and a program may change the
// content there; a group toggled by a click, or stepping its animation,
// must then not touch itself after the pass.
TEST_F(ContentTest, AGroupRemovedFromTheResizeEventOfItsOwnToggleOrTick) {
  bool armed = false;
  bar->SetOnResize([&](kyplat::TObject*) {
    if (!armed) return;
    armed = false;
    bar->Groups().Delete(1);
  });
  // The click on group 1's header: its Toggle's layout pass removes it.
  backend.MouseMove(100, 120);
  armed = true;
  backend.Click(100, 120);
  EXPECT_FALSE(armed);
  EXPECT_EQ(bar->Groups().Count(), 1);
  ExpectNothingHot("toggled");
  EXPECT_EQ(backend.RunningTimerCount(), 0);

  // Group 0 closing: a tick's layout pass removes it.
  g1 = bar->Groups().Add("More", false);
  bar->Repaint();
  g0->Toggle();
  backend.Advance(30);
  ASSERT_EQ(g0->State(), gsCollapsing);
  bar->SetOnResize([&](kyplat::TObject*) {
    if (!armed) return;
    armed = false;
    bar->Groups().Delete(0);
  });
  armed = true;
  backend.Advance(30);
  EXPECT_FALSE(armed);
  EXPECT_EQ(bar->Groups().Count(), 1);
  EXPECT_EQ(bar->Groups().Items(0), g1);
  EXPECT_EQ(backend.RunningTimerCount(), 0);
  backend.Advance(1000);
}

// A check box's click repaints the bar as it toggles; with the layout dirty
// (a group added outside an update) that repaint lays out and raises
// OnResize, whose handler may remove the check box before it is reported.
TEST_F(ContentTest, ACheckBoxRemovedFromTheResizeEventOfItsOwnClick) {
  bool armed = false;
  bar->SetOnResize([&](kyplat::TObject*) {
    if (!armed) return;
    armed = false;
    g1->DeleteItem(1);
  });
  backend.MouseMove(30, 166);
  bar->Groups().Add("Late", false);
  ASSERT_TRUE(bar->LayoutDirty());
  armed = true;
  backend.Click(30, 166);
  EXPECT_FALSE(armed);
  EXPECT_EQ(g1->ItemCount(), 1);
  EXPECT_EQ(clicks, std::vector<int>{3});
  ExpectNothingHot("after the click");
}

}  // namespace
}  // namespace kybar::testing
