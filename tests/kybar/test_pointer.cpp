// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// Pointer interaction through real input on the headless backend: hit tests,
// hover with the hint and the cursor, what a move repaints, clicks on items,
// check boxes and headers, the mouse-leave notification, and click handlers
// that run a modal loop or free the bar.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "items_test.h"
#include "platform/controls/dialogs.h"
#include "platform/controls/panel.h"

namespace kybar::testing {
namespace {

using kyplat::Rect;
using kyplat::TRect;
using kyplat::TCursorShape;
using kyplat::TShiftState;

// The content, with the fixed face (6 pixels a byte, text height 13), 16 x 16
// item icons and groups 200 wide at x = 12:
//
// group 0 "Group" from y 8: header band (12, 17, 212, 40), body from 40,
// items from 48:
//   A  menu item "Alpha", hint "Alpha hint", id 1, icon   (24, 48, 76, 64)
//   B  menu item "Beta", empty hint, id 2, icon           (24, 68, 70, 84)
//   C  check box "Check", enabled, id 3                   (24, 88, 76, 104)
//   D  check box "Off", disabled, id 4                    (24, 108, 64, 124)
//   H  menu item "Hidden", id 9, icon                     (24, 128, 82, 144)
//   a paint counter of no height
// Each item measures and paints 20 rows: the layout gives the body
// 16 + 100 = 116 rows and the content 8 + 40 + 116 + 8 + 145 = 317 rows,
// inside the bar's 400, so no scroll bar narrows the groups. Group 0's body
// ends at 48 + 100 + 8 = 156 and group 1 starts at 164.
//
// group 1 "More" painted from y 164: header band (12, 173, 212, 196), items
// from 204:
//   E  menu item "Echo", hint "Echo hint", id 5, icon     (24, 204, 70, 220)
//   a text line "Plain" at y 224 (14 rows + 7)
//   a 153 x 20 picture centred: (35, 245) to (188, 265), advancing 28
//   a progress bar (24, 273) to (200, 293), advancing 28
//   a paint counter of no height
// Its body ends at 301 + 8 = 309.
// The look of an item's caption: the colour of its first glyph's stroke and
// of the underline row below that glyph.
struct TLook {
  TColor Stroke;
  TColor Underline;
  friend bool operator==(const TLook&, const TLook&) = default;
};
void PrintTo(const TLook& l, std::ostream* os) {
  *os << std::hex << "{stroke " << l.Stroke << ", underline " << l.Underline << "}" << std::dec;
}
constexpr TLook kHotLook{kHotRGB, kHotRGB};
constexpr TLook kNormalLook{kTextRGB, kBodyRGB};

class PointerTest : public ItemsTest {
 protected:
  PointerTest() {
    bar->SetHeight(400);
    bar->BeginUpdate();
    g0 = group;
    g0->AddItem("Alpha", "Alpha hint", 1, 0);
    g0->AddItem("Beta", "", 2, 0);
    g0->AddCheckBox("Check", "Check hint", 3, false, true, true);
    g0->AddCheckBox("Off", "Off hint", 4, false, false, true);
    g0->AddItem("Hidden", "Hidden hint", 9, 0);
    paints0 = AddHeightItem(g0, 0);
    g1 = bar->Groups().Add("More", false);
    g1->AddItem("Echo", "Echo hint", 5, 0);
    g1->AddLine("Plain", kyplat::clBtnText, {}, false);
    photo = Filled(153, 20, kyplat::FromHex(0x808080));
    g1->AddPicture(photo.get());
    g1->AddProgressBar(0, 100, 50, 20, kyplat::cl3DDkShadow, kyplat::clBtnShadow);
    paints1 = AddHeightItem(g1, 0);
    bar->EndUpdate();
    bar->Repaint();
    box = bar->PaintBox();
    renders = CountRenders(*bar);
    bar->SetOnMenuItemClick([this](kyplat::TObject* sender, int id) {
      EXPECT_EQ(sender, bar);
      clicks.push_back(id);
    });
  }

  TKyMenuItem* Item(TKyGroup* g, int index) const {
    return dynamic_cast<TKyMenuItem*>(g->Items()[static_cast<std::size_t>(index)].get());
  }
  TKyMenuItem* A() const { return Item(g0, 0); }
  TKyMenuItem* B() const { return Item(g0, 1); }
  TKyCheckBox* C() const { return dynamic_cast<TKyCheckBox*>(Item(g0, 2)); }
  TKyCheckBox* D() const { return dynamic_cast<TKyCheckBox*>(Item(g0, 3)); }
  TKyMenuItem* H() const { return Item(g0, 4); }
  TKyMenuItem* E() const { return Item(g1, 0); }

  int Presents() { return backend.PresentCount(*box); }
  int GroupPaints() const { return paints0->Paints + paints1->Paints; }

  // An item's caption as the screen shows it. The text starts at x + 34
  // and, beside a 16-row icon or box, one row below the item's top.
  TLook LookOf(const TKyMenuItem* item) {
    auto screen = backend.Screen(*form);
    const int left = 46, top = item->ItemRect().Top + 1;
    return {At(*screen, left + 1, top + kGlyphRow), At(*screen, left, top + kUnderlineRow)};
  }

  TKyGroup* g0 = nullptr;
  TKyGroup* g1 = nullptr;
  THeightItem* paints0 = nullptr;
  THeightItem* paints1 = nullptr;
  std::unique_ptr<TBitmap> photo;
  TFlickerFreePaintBox* box = nullptr;
  int* renders = nullptr;
  std::vector<int> clicks;
};

TEST_F(PointerTest, ContentSitsWhereTheArithmeticPutsIt) {
  EXPECT_EQ(g0->HeaderRect(), Rect(12, 17, 212, 40));
  EXPECT_EQ(g0->BodyRect(), Rect(12, 40, 212, 156));
  EXPECT_EQ(g0->FullHeight(), 116);
  EXPECT_EQ(A()->ItemRect(), Rect(24, 48, 76, 64));
  EXPECT_EQ(B()->ItemRect(), Rect(24, 68, 70, 84));
  EXPECT_EQ(C()->ItemRect(), Rect(24, 88, 76, 104));
  EXPECT_EQ(D()->ItemRect(), Rect(24, 108, 64, 124));
  EXPECT_EQ(H()->ItemRect(), Rect(24, 128, 82, 144));
  EXPECT_EQ(g1->HeaderRect(), Rect(12, 173, 212, 196));
  EXPECT_EQ(g1->BodyRect(), Rect(12, 196, 212, 309));
  EXPECT_EQ(E()->ItemRect(), Rect(24, 204, 70, 220));
  EXPECT_EQ(bar->ContentHeight(), 317);
  EXPECT_FALSE(bar->VertScrollBar().Visible());
}

TEST_F(PointerTest, ObjectAtTriesHeaderThenVisibleMenuItemsWithExclusiveEdges) {
  struct TCase {
    int x, y;
    int expect;  // 0 nothing, 1 group 0, 2 group 1, 10 + n: item n of group 0, 20: E
    const char* what;
  };
  const TCase cases[] = {
      {12, 17, 1, "header band's top-left pixel"},
      {211, 39, 1, "header band's bottom-right pixel"},
      {212, 30, 0, "header band's right edge"},
      {100, 16, 0, "the 9 rows above the band that an icon may cover"},
      {11, 30, 0, "left of the header"},
      {100, 40, 0, "body's top row, on no item"},
      {150, 60, 0, "body beside an item"},
      {24, 48, 10, "A's top-left pixel"},
      {75, 63, 10, "A's bottom-right pixel"},
      {76, 50, 0, "A's right edge"},
      {30, 64, 0, "A's bottom edge (the gap below it)"},
      {23, 50, 0, "left of A"},
      {30, 68, 11, "B"},
      {30, 90, 12, "enabled check box"},
      {30, 110, 13, "disabled check box"},
      {30, 130, 14, "H while visible"},
      {100, 150, 0, "body below the last item"},
      {100, 158, 0, "gap between the groups"},
      {100, 172, 0, "above the second header band"},
      {12, 173, 2, "second header"},
      {24, 204, 20, "E"},
      {30, 229, 0, "text line"},
      {100, 255, 0, "picture"},
      {100, 283, 0, "progress bar"},
      {100, 320, 0, "below the content"},
      {-5, -5, 0, "outside the buffer"},
  };
  for (const TCase& c : cases) {
    kyplat::TObject* expect = nullptr;
    if (c.expect == 1) expect = g0;
    if (c.expect == 2) expect = g1;
    if (c.expect >= 10 && c.expect < 20) expect = Item(g0, c.expect - 10);
    if (c.expect == 20) expect = E();
    EXPECT_EQ(bar->ObjectAt(c.x, c.y), expect) << c.what << " at " << c.x << "," << c.y;
  }

  // Hidden after the last paint: its last rectangle is no hit.
  H()->SetVisible(false);
  EXPECT_EQ(bar->ObjectAt(30, 130), nullptr);
  EXPECT_EQ(H()->ItemRect(), Rect(24, 128, 82, 144));
}

TEST_F(PointerTest, ObjectAtIgnoresTheItemsOfAClosedGroup) {
  bar->SetAnimate(false);
  g0->Toggle();
  ASSERT_EQ(g0->State(), gsCollapsed);
  // The item keeps its rectangle, but the body has no height; the second
  // header now starts at 8 + 40.
  EXPECT_EQ(A()->ItemRect(), Rect(24, 48, 76, 64));
  EXPECT_EQ(g0->BodyRect(), Rect(12, 40, 212, 40));
  EXPECT_EQ(bar->ObjectAt(30, 50), nullptr);
  EXPECT_EQ(bar->ObjectAt(30, 57), g1);
}

TEST_F(PointerTest, APointInABodyOnNoItemGoesOnToTheNextGroups) {
  // The counter in group 0 paints 40 rows from now on, and a hover repaints
  // group 0 alone: its body then reaches over group 1's recorded header.
  paints0->Height = 40;
  backend.MouseMove(30, 50);
  ASSERT_EQ(bar->Hot(), A());
  EXPECT_EQ(g0->BodyRect(), Rect(12, 40, 212, 196));
  EXPECT_EQ(g1->HeaderRect(), Rect(12, 173, 212, 196));
  EXPECT_EQ(bar->ObjectAt(100, 190), g1);
  EXPECT_EQ(bar->ObjectAt(150, 150), nullptr);
}

// Hover replayed row by row: each row is one injected move, then the hot
// object, the cursor shown, the hint shown and the bar's hint properties.
TEST_F(PointerTest, HoverFollowsTheCursorAndHintRules) {
  struct TRow {
    int x, y;
    TShiftState shift;
    int hot;  // 0 nothing, 1 group 0, 10 + n item n of group 0
    TCursorShape cursor;
    const char* hintShown;
    const char* barHint;
    bool showHint;
    const char* what;
  };
  const TCursorShape arrow = TCursorShape::Arrow, hand = TCursorShape::PointingHand;
  const TRow rows[] = {
      {150, 60, {}, 0, arrow, "", "", false, "empty space: nothing hot"},
      {30, 50, {}, 10, hand, "Alpha hint", "Alpha hint", true, "A"},
      {70, 60, {}, 10, hand, "Alpha hint", "Alpha hint", true, "still A"},
      {30, 70, {}, 11, hand, "", "Alpha hint", false, "B: empty hint, the text stays"},
      {30, 110, {}, 13, hand, "Off hint", "Off hint", true, "disabled box from B: hand stays"},
      {150, 60, {}, 0, arrow, "", "Off hint", false, "empty space again"},
      {30, 110, {}, 13, arrow, "Off hint", "Off hint", true, "disabled box from nothing"},
      {100, 30, {}, 1, hand, "", "Off hint", false, "header"},
      {30, 112, {}, 13, hand, "Off hint", "Off hint", true, "disabled box from the header"},
      {30, 90, {}, 12, hand, "Check hint", "Check hint", true, "enabled box"},
      {30, 50, {kyplat::ssCtrl}, 12, hand, "Check hint", "Check hint", true, "Ctrl held"},
      {150, 60, {kyplat::ssShift}, 12, hand, "Check hint", "Check hint", true, "Shift held"},
      {30, 50, {kyplat::ssAlt}, 12, hand, "Check hint", "Check hint", true, "Alt held"},
      {30, 50, {}, 10, hand, "Alpha hint", "Alpha hint", true, "released: A"},
      {150, 60, {}, 0, arrow, "", "Alpha hint", false, "nothing"},
  };
  for (const TRow& r : rows) {
    backend.MouseMove(r.x, r.y, r.shift);
    kyplat::TObject* hot = r.hot == 1    ? static_cast<kyplat::TObject*>(g0)
                           : r.hot >= 10 ? Item(g0, r.hot - 10)
                                         : nullptr;
    EXPECT_EQ(bar->Hot(), hot) << r.what;
    EXPECT_EQ(backend.Cursor(), r.cursor) << r.what;
    EXPECT_EQ(backend.HintText(), r.hintShown) << r.what;
    EXPECT_EQ(bar->Hint(), r.barHint) << r.what;
    EXPECT_EQ(bar->ShowHint(), r.showHint) << r.what;
    EXPECT_TRUE(box->ParentShowHint()) << r.what;
    EXPECT_EQ(box->Hint(), "") << r.what;
  }
}

// The hint is placed clear of the object it is about: the backend is given
// the hot object's rectangle in the form's pixels with every hint. Two
// neighbours with the same text are two hints, so the first one never stays
// over the second.
TEST_F(PointerTest, TheHintLeavesTheHotObjectClearAndMovesWithIt) {
  const auto inForm = [&](const TRect& r) {
    const kyplat::TPoint tl = box->ClientToForm({r.Left, r.Top});
    return Rect(tl.X, tl.Y, tl.X + r.Width(), tl.Y + r.Height());
  };
  backend.MouseMove(30, 50);
  ASSERT_EQ(backend.HintText(), "Alpha hint");
  EXPECT_EQ(backend.HintArea(), inForm(Rect(24, 48, 76, 64)));
  backend.MouseMove(30, 90);
  ASSERT_EQ(backend.HintText(), "Check hint");
  EXPECT_EQ(backend.HintArea(), inForm(Rect(24, 88, 76, 104)));

  // Beta takes Alpha's text: from Alpha to Beta the hint is shown again,
  // about Beta.
  bar->BeginUpdate();
  g0->DeleteItem(1);
  g0->InsertItem(1, "Beta", "Alpha hint", 2, 0);
  bar->EndUpdate();
  backend.MouseMove(30, 50);
  ASSERT_EQ(backend.HintText(), "Alpha hint");
  const int shows = backend.HintShowCount();
  backend.MouseMove(30, 70);
  ASSERT_EQ(bar->Hot(), B());
  EXPECT_EQ(backend.HintText(), "Alpha hint");
  EXPECT_EQ(backend.HintShowCount(), shows + 1);
  EXPECT_EQ(backend.HintArea(), inForm(Rect(24, 68, 70, 84)));
  // A move on Beta shows nothing again.
  backend.MouseMove(40, 72);
  EXPECT_EQ(backend.HintShowCount(), shows + 1);
}

TEST_F(PointerTest, MovesOnTheHotObjectOrOnNothingPaintNothing) {
  // Each row: a move, then whether it painted (one group pass or two, and
  // one copy to the screen) or nothing at all.
  struct TRow {
    int x, y;
    int groupPaints;
    int presents;
    const char* what;
  };
  const TRow rows[] = {
      {30, 50, 1, 1, "nothing to A"},
      {75, 63, 0, 0, "within A"},
      {24, 48, 0, 0, "within A"},
      {100, 30, 2, 1, "A to its own header"},
      {211, 17, 0, 0, "within the header band"},
      {5, 5, 1, 1, "header to nothing"},
      {150, 60, 0, 0, "nothing to nothing (body)"},
      {100, 158, 0, 0, "nothing to nothing (between groups)"},
  };
  for (const TRow& r : rows) {
    const int presents = Presents();
    paints0->Paints = paints1->Paints = 0;
    backend.MouseMove(r.x, r.y);
    EXPECT_EQ(GroupPaints(), r.groupPaints) << r.what;
    EXPECT_EQ(Presents(), presents + r.presents) << r.what;
  }
  EXPECT_EQ(*renders, 0);
}

TEST_F(PointerTest, MovingBetweenItemsOfOneGroupPaintsItTwiceAndShowsItOnce) {
  backend.MouseMove(30, 50);
  ASSERT_EQ(bar->Hot(), A());
  EXPECT_EQ(LookOf(A()), kHotLook);
  EXPECT_EQ(LookOf(B()), kNormalLook);

  int presents = Presents();
  paints0->Paints = paints1->Paints = 0;
  backend.MouseMove(30, 70);
  EXPECT_EQ(bar->Hot(), B());
  EXPECT_EQ(paints0->Paints, 2);
  EXPECT_EQ(paints1->Paints, 0);
  EXPECT_EQ(Presents(), presents + 1);
  EXPECT_EQ(*renders, 0);
  EXPECT_EQ(LookOf(A()), kNormalLook);
  EXPECT_EQ(LookOf(B()), kHotLook);

  // To the other group: each group once.
  presents = Presents();
  paints0->Paints = paints1->Paints = 0;
  backend.MouseMove(30, 205);
  EXPECT_EQ(bar->Hot(), E());
  EXPECT_EQ(paints0->Paints, 1);
  EXPECT_EQ(paints1->Paints, 1);
  EXPECT_EQ(Presents(), presents + 1);
  EXPECT_EQ(LookOf(B()), kNormalLook);
  EXPECT_EQ(LookOf(E()), kHotLook);

  // To nothing: only the group left behind.
  paints0->Paints = paints1->Paints = 0;
  backend.MouseMove(150, 60);
  EXPECT_EQ(bar->Hot(), nullptr);
  EXPECT_EQ(paints0->Paints, 0);
  EXPECT_EQ(paints1->Paints, 1);
  EXPECT_EQ(LookOf(E()), kNormalLook);
  EXPECT_EQ(*renders, 0);
}

TEST_F(PointerTest, AHotHeaderShowsTheHotCaptionColour) {
  // The caption "Group" in bold from x 12 + 8, top 8 + 8 + (24 - 13) div 2.
  auto captionStroke = [&] {
    auto screen = backend.Screen(*form);
    return At(*screen, 20 + 1, 21 + kGlyphRow);
  };
  EXPECT_EQ(captionStroke(), kTextRGB);
  backend.MouseMove(100, 30);
  EXPECT_EQ(bar->Hot(), g0);
  EXPECT_EQ(captionStroke(), kHotRGB);
  backend.MouseMove(30, 50);
  EXPECT_EQ(captionStroke(), kTextRGB);
  EXPECT_EQ(LookOf(A()), kHotLook);
}

TEST_F(PointerTest, AHiddenHotItemStaysHotInsideItsLastRectangle) {
  backend.MouseMove(30, 130);
  ASSERT_EQ(bar->Hot(), H());
  H()->SetVisible(false);
  backend.MouseMove(80, 143);
  EXPECT_EQ(bar->Hot(), H());
  backend.MouseMove(150, 60);
  EXPECT_EQ(bar->Hot(), nullptr);
  backend.MouseMove(30, 130);
  EXPECT_EQ(bar->Hot(), nullptr);
}

TEST_F(PointerTest, AReleaseOverTheHotMenuItemReportsItWithAnyButton) {
  const kyplat::TMouseButton buttons[] = {kyplat::mbLeft, kyplat::mbRight, kyplat::mbMiddle};
  for (kyplat::TMouseButton button : buttons) {
    clicks.clear();
    backend.MouseMove(30, 50);
    const int before = *renders;
    backend.Click(31, 51, button);
    EXPECT_EQ(clicks, std::vector<int>{1});
    EXPECT_EQ(*renders, before + 1);
    EXPECT_EQ(bar->Hot(), A());
    EXPECT_EQ(box->Cursor(), kyplat::crHand);
    backend.MouseMove(150, 60);
  }
  // Without a handler nothing is reported, and the bar still re-renders.
  bar->SetOnMenuItemClick(nullptr);
  backend.MouseMove(30, 205);
  const int before = *renders;
  backend.Click(30, 205);
  EXPECT_EQ(*renders, before + 1);
}

TEST_F(PointerTest, ReleasesThatAreNoClickOnlyReRender) {
  // Pressed on A, dragged onto B with the button held, released there.
  backend.MouseMove(30, 50);
  backend.MouseDown(kyplat::mbLeft, 30, 50);
  backend.MouseMove(30, 70);
  EXPECT_EQ(bar->Hot(), A());
  int before = *renders;
  backend.MouseUp(kyplat::mbLeft, 30, 70);
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(*renders, before + 1);
  // With the button up, what lies under the pointer is hot: B.
  EXPECT_EQ(bar->Hot(), bar->ObjectAt(30, 70));
  EXPECT_NE(bar->Hot(), A());
  EXPECT_EQ(box->Cursor(), kyplat::crHand);

  // Pressed on B and released over nothing: no click, nothing hot.
  backend.MouseDown(kyplat::mbLeft, 30, 70);
  before = *renders;
  backend.MouseUp(kyplat::mbLeft, 150, 60);
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(*renders, before + 1);
  EXPECT_EQ(bar->Hot(), nullptr);
  EXPECT_EQ(box->Cursor(), kyplat::crDefault);
}

TEST_F(PointerTest, AClickHitTestsWhereItLands) {
  // A click at a point the pointer never hovered (the content moved under
  // it, or it came back from a modal box without a move): the press finds
  // E there, as a move would, and the release clicks it.
  backend.MouseMove(150, 60);
  ASSERT_EQ(bar->Hot(), nullptr);
  backend.Click(30, 205);
  EXPECT_EQ(clicks, std::vector<int>{5});
  EXPECT_EQ(bar->Hot(), E());
  EXPECT_EQ(box->Cursor(), kyplat::crHand);
}

TEST_F(PointerTest, ACheckBoxTogglesBeforeItsHandlerRuns) {
  std::vector<bool> seen;
  bar->SetOnMenuItemClick([&](kyplat::TObject*, int id) {
    EXPECT_EQ(id, 3);
    seen.push_back(C()->Checked());
  });
  backend.MouseMove(30, 90);
  backend.Click(30, 90);
  EXPECT_TRUE(C()->Checked());
  backend.Click(30, 90);
  EXPECT_FALSE(C()->Checked());
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  EXPECT_EQ(box->Cursor(), kyplat::crHand);
}

TEST_F(PointerTest, ADisabledCheckBoxIgnoresClicksAndKeepsTheCursor) {
  // From empty space the default cursor stays; from A the hand stays.
  const int fromX[] = {150, 30};
  const int fromY[] = {60, 50};
  const kyplat::TCursor expect[] = {kyplat::crDefault, kyplat::crHand};
  for (int i = 0; i < 2; ++i) {
    backend.MouseMove(fromX[i], fromY[i]);
    backend.MouseMove(30, 110);
    ASSERT_EQ(bar->Hot(), D());
    const int before = *renders;
    backend.Click(30, 110);
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(D()->Checked());
    EXPECT_EQ(*renders, before + 1);
    EXPECT_EQ(box->Cursor(), expect[i]);
  }
}

TEST_F(PointerTest, ClickingAnOpenHeaderStartsItsClosingAndKeepsItHot) {
  backend.MouseMove(100, 30);
  backend.Click(100, 30);
  EXPECT_EQ(g0->State(), gsCollapsing);
  EXPECT_TRUE(g0->Timer()->Enabled());
  EXPECT_EQ(bar->Hot(), g0);
  EXPECT_EQ(box->Cursor(), kyplat::crHand);
  EXPECT_TRUE(clicks.empty());
  backend.Advance(1000);
  EXPECT_EQ(g0->State(), gsCollapsed);
  EXPECT_EQ(bar->Hot(), g0);  // not re-evaluated while the pointer stands still

  // Without animations the next click opens it at once.
  bar->SetAnimate(false);
  backend.Click(100, 30);
  EXPECT_EQ(g0->State(), gsExpanded);
}

TEST_F(PointerTest, LeavingFromAHotItemDrawsItNormalAndComingBackFindsNothing) {
  backend.MouseMove(30, 50);
  ASSERT_EQ(LookOf(A()), kHotLook);
  ASSERT_EQ(backend.HintText(), "Alpha hint");
  const int presents = Presents();
  paints0->Paints = 0;
  backend.Leave();
  EXPECT_EQ(bar->Hot(), nullptr);
  EXPECT_EQ(paints0->Paints, 1);
  EXPECT_EQ(Presents(), presents + 1);
  EXPECT_EQ(*renders, 0);
  EXPECT_EQ(LookOf(A()), kNormalLook);
  EXPECT_FALSE(bar->ShowHint());
  EXPECT_EQ(bar->Hint(), "Alpha hint");
  EXPECT_EQ(box->Cursor(), kyplat::crDefault);
  EXPECT_EQ(backend.HintText(), "");

  backend.MouseMove(150, 60);
  EXPECT_EQ(bar->Hot(), nullptr);
  EXPECT_EQ(backend.Cursor(), TCursorShape::Arrow);
  EXPECT_EQ(backend.HintText(), "");
  EXPECT_EQ(LookOf(A()), kNormalLook);

  // A leave with nothing hot paints nothing.
  const int quiet = Presents();
  paints0->Paints = paints1->Paints = 0;
  backend.Leave();
  EXPECT_EQ(Presents(), quiet);
  EXPECT_EQ(GroupPaints(), 0);
}

// A menu item that cannot be hot, as a disabled link is.
class TNeverHotItem final : public TKyMenuItem {
 public:
  using TKyMenuItem::TKyMenuItem;
  bool CanBeHot() const override { return false; }
};

TEST_F(PointerTest, AnItemThatCannotBeHotTakesNoHoverLookAndTheOthersKeepTheirs) {
  auto* never = dynamic_cast<TKyMenuItem*>(
      g1->InsertCustomItem(1, std::make_unique<TNeverHotItem>(g1, "Never", "Never hint", 7, 0)));
  ASSERT_NE(never, nullptr);
  bar->Repaint();
  const kyplat::TRect r = never->ItemRect();
  for (const auto& [x, y] : {std::pair{30, 50}, std::pair{150, 60}}) {  // from A, from nothing
    backend.MouseMove(x, y);
    backend.MouseMove(r.Left + 6, r.Top + 8);
    EXPECT_EQ(never->HitRect(), r);  // still hit where it is drawn
    EXPECT_EQ(bar->ObjectAt(r.Left + 6, r.Top + 8), never);
    EXPECT_EQ(bar->Hot(), nullptr);
    EXPECT_EQ(LookOf(never), kNormalLook);
    EXPECT_EQ(LookOf(A()), kNormalLook);
    EXPECT_EQ(box->Cursor(), kyplat::crDefault);
    EXPECT_EQ(backend.HintText(), "");
  }
  // A release over it reports nothing.
  backend.MouseDown(kyplat::mbLeft, r.Left + 6, r.Top + 8);
  backend.MouseUp(kyplat::mbLeft, r.Left + 6, r.Top + 8);
  EXPECT_TRUE(clicks.empty());
  // The next item, enabled, is hot with its look as before.
  backend.MouseMove(30, E()->ItemRect().Top + 2);
  EXPECT_EQ(bar->Hot(), E());
  EXPECT_EQ(LookOf(E()), kHotLook);
  EXPECT_EQ(box->Cursor(), kyplat::crHand);
}

// A panel that counts the mouse-leave notifications that reach it.
class TLeaveCounter : public kyplat::TPanel {
 public:
  using TPanel::TPanel;
  void MouseLeave() override { ++Count; }
  int Count = 0;
};

TEST_F(PointerTest, TheBarHandlesTheLeaveOfItsPaintBoxAndItselfWithoutPassingItOn) {
  auto* panel = kyplat::Create<TLeaveCounter>(form.get());
  panel->SetParent(form.get());
  panel->SetBounds(0, 0, 400, 400);
  bar->SetParent(panel);

  // Paint box to the bar's own area below it (the content ends at 313).
  backend.MouseMove(30, 50);
  ASSERT_EQ(bar->Hot(), A());
  backend.MouseMove(100, 350);
  EXPECT_EQ(bar->Hot(), nullptr);
  EXPECT_EQ(LookOf(A()), kNormalLook);
  // Bar to the panel: the bar's leave does not reach the panel.
  backend.MouseMove(300, 50);
  EXPECT_EQ(panel->Count, 0);
  // Panel to the paint box: the panel's own leave.
  backend.MouseMove(30, 70);
  ASSERT_EQ(bar->Hot(), B());
  EXPECT_EQ(panel->Count, 1);
  // Paint box straight to the panel: handled by the bar, not passed on.
  backend.MouseMove(300, 50);
  EXPECT_EQ(bar->Hot(), nullptr);
  EXPECT_EQ(panel->Count, 1);
  backend.Leave();
  EXPECT_EQ(panel->Count, 2);
}

TEST_F(PointerTest, AModalHandlerSeesTimersTickAndTheBarReadsTheHotObjectAfterwards) {
  // The handler closes group 1 with animations on and shows a message box;
  // while it is open the clock runs the whole animation and the pointer
  // leaves the window.
  std::vector<TKyGroupState> during;
  backend.SetMessageBoxHook([&](const kyplat::TMessageBoxRecord&) {
    for (int t = 0; t < 40; ++t) {
      backend.Advance(30);
      during.push_back(g1->State());
    }
    backend.Leave();
  });
  bar->SetOnMenuItemClick([&](kyplat::TObject*, int id) {
    g1->Toggle();
    kyplat::ShowMessage("you clicked on item nuber " + std::to_string(id));
  });
  backend.MouseMove(30, 50);
  backend.Click(30, 50);
  ASSERT_EQ(backend.MessageBoxes().size(), 1u);
  EXPECT_EQ(backend.MessageBoxes()[0].Text, "you clicked on item nuber 1");
  EXPECT_EQ(during.front(), gsCollapsing);
  EXPECT_EQ(during.back(), gsCollapsed);
  EXPECT_FALSE(g1->Timer()->Enabled());
  // The leave cleared the hot object; the release's cursor rule saw that.
  EXPECT_EQ(bar->Hot(), nullptr);
  EXPECT_EQ(box->Cursor(), kyplat::crDefault);
  EXPECT_EQ(backend.HintText(), "");
  EXPECT_EQ(LookOf(A()), kNormalLook);

  // Without the leave the item stays hot and keeps the hand.
  backend.SetMessageBoxHook([&](const kyplat::TMessageBoxRecord&) { backend.Advance(600); });
  backend.MouseMove(30, 50);
  backend.Click(30, 50);
  EXPECT_EQ(bar->Hot(), A());
  EXPECT_EQ(box->Cursor(), kyplat::crHand);
  EXPECT_EQ(g1->State(), gsExpanded);
}

TEST_F(PointerTest, AHandlerMayFreeTheBarOrItsWindow) {
  // The bar itself, from a menu item; the handler's own state outlives the
  // bar until the handler returns.
  std::string said;
  bar->SetOnMenuItemClick([&, text = std::string("the bar is gone")](kyplat::TObject*, int) {
    bar->Free();
    said = text;
  });
  backend.MouseMove(30, 50);
  backend.Click(30, 50);
  EXPECT_EQ(said, "the bar is gone");
  EXPECT_EQ(form->ComponentCount(), 0);
  EXPECT_EQ(backend.PeerOf(*form)->Children().size(), 0u);
  backend.MouseMove(30, 70);
  backend.Leave();
}

TEST_F(PointerTest, ACheckBoxHandlerMayFreeTheBarsWindow) {
  bool checked = false;
  bar->SetOnMenuItemClick([&](kyplat::TObject*, int) {
    checked = C()->Checked();
    form.reset();
  });
  backend.MouseMove(30, 90);
  backend.Click(30, 90);
  EXPECT_TRUE(checked);
  EXPECT_EQ(form, nullptr);
}

}  // namespace
}  // namespace kybar::testing
