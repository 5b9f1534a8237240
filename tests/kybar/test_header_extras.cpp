// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// Informative headers: where the badge and the action buttons go at the
// factors 1 and 2, their colours and the attention colour, the action event
// from the pointer, the keyboard and assistive technology, and the limits.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "items_test.h"
#include "platform/controls/keys.h"

namespace kybar::testing {
namespace {

using kyplat::Rect;
using kyplat::TAccessibleAction;
using kyplat::TAccessibleNode;
using kyplat::TAccessibleRole;
using kyplat::TRect;

// The fixed face: 6 pixels a character, text height 13 at every factor.
constexpr int kCharWidth = 6;
constexpr int kTextHeight = 13;

// One group "Files" with a caption longer than any header (so that its
// clip shows in CaptionRect) and two menu items; a second group "More".
class HeaderExtrasTest : public ItemsTest {
 protected:
  HeaderExtrasTest() {
    bar->SetHeight(400);
    bar->SetAnimate(false);
    bar->BeginUpdate();
    group->SetCaption(std::string(80, 'c'));
    group->AddItem("Alpha", "Alpha hint", 1, 0);
    group->AddItem("Beta", "", 2, 0);
    more = bar->Groups().Add("More", false);
    more->AddItem("Echo", "", 5, 0);
    bar->EndUpdate();
    bar->Repaint();
    bar->SetOnHeaderAction([this](kyplat::TObject* sender, TKyGroup* g, int id) {
      EXPECT_EQ(sender, bar);
      actions.push_back({g, id});
    });
    bar->SetOnMenuItemClick([this](kyplat::TObject*, int id) { clicks.push_back(id); });
  }
  void Key(kyplat::Word key) { backend.PressKey(key); }
  std::string FocusName() const {
    const TKyBarObject* o = bar->FocusObject();
    return o != nullptr ? o->AccessibleName() : "none";
  }
  struct TAction {
    TKyGroup* Group;
    int Id;
    friend bool operator==(const TAction&, const TAction&) = default;
  };
  TKyGroup* more = nullptr;
  std::vector<TAction> actions;
  std::vector<int> clicks;
};

TEST_F(HeaderExtrasTest, BadgeAndButtonsTakeTheDocumentedPlacesAtOneAndTwo) {
  struct TRow {
    const char* Badge;
    int Actions;
  };
  const TRow rows[] = {{"", 0}, {"12", 0}, {"", 1}, {"", 3}, {"3", 3}, {"1 of 20", 2}};
  for (const double factor : {1.0, 2.0}) {
    bar->SetScale(factor);
    const int f = static_cast<int>(factor);
    const auto S = [f](int n) { return n * f; };
    // The first group painted at (S(12), S(8)), S(224) - S(24) wide.
    const int x = S(12);
    const int y = S(8);
    const int w = S(224) - S(24);
    const int p0 = x + w - S(25);
    for (const TRow& row : rows) {
      SCOPED_TRACE(std::to_string(factor) + " '" + row.Badge + "' " + std::to_string(row.Actions));
      group->ClearHeaderActions();
      for (int k = 0; k < row.Actions; ++k) group->AddHeaderAction(10 + k, 0, "Act " + std::to_string(k));
      group->SetBadge(row.Badge);
      ASSERT_EQ(group->Width(), w);
      const int n = row.Actions;
      for (int k = 0; k < n; ++k) {
        const int left = p0 - S(2) - (n - k) * S(20) - (n - 1 - k) * S(2);
        EXPECT_EQ(group->HeaderAction(k)->ButtonRect(), Rect(left, y + S(10), left + S(20), y + S(30)))
            << k;
        EXPECT_EQ(bar->ObjectAt(left + S(10), y + S(20)), group->HeaderAction(k)) << k;
      }
      const int a = n > 0 ? p0 - n * S(22) : p0;
      int captionRight = n > 0 ? a - S(4) : p0;
      const std::string badge = row.Badge;
      if (!badge.empty()) {
        const int t = kCharWidth * static_cast<int>(badge.size());
        const int right = a - S(4);
        const int left = right - (t + S(12));
        const int textTop = y + S(8) + (S(24) - kTextHeight) / 2;
        EXPECT_EQ(group->BadgeRect(), Rect(left, textTop - S(1), right, textTop + kTextHeight + S(1)));
        captionRight = left - S(4);
      } else {
        EXPECT_TRUE(group->BadgeRect().IsEmpty());
      }
      EXPECT_EQ(group->CaptionRect().Right, captionRight);
      // Between the buttons, and on the badge, the header is hit.
      if (n > 1) {
        EXPECT_EQ(bar->ObjectAt(group->HeaderAction(1)->ButtonRect().Left - 1, y + S(20)), group);
      }
    }
  }
}

TEST_F(HeaderExtrasTest, WithoutExtrasEveryPixelIsAsBefore) {
  TBitmap before;
  before.Assign(*bar->PaintBox()->Buffer());
  group->SetBadge("7");
  group->SetAttention(true);
  group->AddHeaderAction(1, 0, "Refresh");
  EXPECT_NE(FirstDifference(before, *bar->PaintBox()->Buffer()), "");
  group->SetBadge("");
  group->SetAttention(false);
  group->ClearHeaderActions();
  EXPECT_EQ(FirstDifference(before, *bar->PaintBox()->Buffer()), "");
  EXPECT_EQ(group->CaptionRect().Right, 12 + 200 - 25);
}

TEST_F(HeaderExtrasTest, TheBadgeAndAttentionDrawInTheSchemesColours) {
  const TBitmap& buffer = *bar->PaintBox()->Buffer();
  group->SetBadge("12");
  // The badge (159, 20, 183, 35): its frame in the text colour, corners
  // left out, the inside the body colour, the text in the text colour.
  const TRect r = group->BadgeRect();
  ASSERT_EQ(r, Rect(159, 20, 183, 35));
  EXPECT_EQ(At(buffer, 170, 20), kTextRGB);
  EXPECT_EQ(At(buffer, 159, 27), kTextRGB);
  EXPECT_NE(At(buffer, 159, 20), kTextRGB);
  EXPECT_EQ(At(buffer, 160, 22), kBodyRGB);
  // Text from 165, glyph columns 1 to 4 of the cell, rows 3 to 9 of 21.
  EXPECT_EQ(At(buffer, 166, 21 + kGlyphRow), kTextRGB);

  // Attention: a strip without the eighth swatch (magenta there) gives
  // #C42B1C; the caption and the badge's fill take it, the text the body's.
  const TColor fallback = kyplat::FromHex(0xC42B1C);
  EXPECT_EQ(bar->AttentionColor(), fallback);
  group->SetAttention(true);
  EXPECT_EQ(At(buffer, 160, 22), fallback);
  EXPECT_EQ(At(buffer, 166, 21 + kGlyphRow), kBodyRGB);
  // The caption "ccc..." from 20, its first glyph's columns 21 .. 25.
  EXPECT_EQ(At(buffer, 22, 21 + kGlyphRow), fallback);

  // A strip that carries the swatch at (1, 43).
  auto strip = SkinStrip(kBlue);
  const TColor own = kyplat::FromHex(0x00A050);
  for (int yy = 43; yy < 48; ++yy)
    for (int xx = 1; xx <= 5; ++xx) Put(*strip, xx, yy, own);
  bar->SetSkin(strip.get());
  bar->Repaint();
  EXPECT_EQ(bar->AttentionColor(), own);
  EXPECT_EQ(At(buffer, 160, 22), own);
  bar->SetAttentionColor(kyplat::FromHex(0x123456));
  EXPECT_EQ(At(buffer, 160, 22), kyplat::FromHex(0x123456));
  bar->ResetAttentionColor();
  EXPECT_EQ(bar->AttentionColor(), own);
  // The plain look: the fallback, in the arrow glyph too.
  bar->SetSkin(nullptr);
  bar->Repaint();
  EXPECT_EQ(bar->AttentionColor(), fallback);
  EXPECT_EQ(At(buffer, 160, 22), fallback);
}

TEST_F(HeaderExtrasTest, TheButtonReportsItsNumberAndLooksHotAndPressed) {
  TKyHeaderAction* refresh = group->AddHeaderAction(41, 1, "Refresh");
  const TRect r = refresh->ButtonRect();
  ASSERT_EQ(r, Rect(165, 18, 185, 38));
  const TBitmap& buffer = *bar->PaintBox()->Buffer();
  // Its icon (red, 16 x 16) 2 inside the square; no frame while not hot.
  EXPECT_EQ(At(buffer, 167, 20), kIconRGB);
  EXPECT_EQ(At(buffer, 182, 35), kIconRGB);
  EXPECT_NE(At(buffer, 165, 18), kHotRGB);

  backend.MouseMove(166, 19);
  EXPECT_EQ(bar->Hot(), refresh);
  EXPECT_EQ(bar->Hint(), "Refresh");
  EXPECT_EQ(bar->PaintBox()->Cursor(), kyplat::crHand);
  // Hot: the band (the test strip's magenta) halfway to the body colour
  // #EDF2FF: (255 + 237) / 2, (0 + 242) / 2, 255; the frame in hot text.
  const TColor hotFill = kyplat::FromHex(0xF679FF);
  EXPECT_EQ(At(buffer, 165, 18), kHotRGB);
  EXPECT_EQ(At(buffer, 166, 19), hotFill);
  backend.MouseDown(kyplat::mbLeft, 166, 19);
  EXPECT_EQ(bar->PressedAction(), refresh);
  // Pressed: 0.4 of the band and 0.6 of the background #7AA0E6:
  // 0.4 * 255 + 0.6 * 122 = 175.2, 0.6 * 160 = 96, 0.4 * 255 + 0.6 * 230 = 240.
  const TColor downFill = kyplat::FromHex(0xAF60F0);
  EXPECT_EQ(At(buffer, 166, 19), downFill);
  EXPECT_EQ(At(buffer, 167, 20), downFill);  // the icon moved 1 down-right
  EXPECT_EQ(At(buffer, 168, 21), kIconRGB);
  backend.MouseUp(kyplat::mbLeft, 166, 19);
  EXPECT_EQ(actions, (std::vector<TAction>{{group, 41}}));
  EXPECT_EQ(group->State(), gsExpanded);  // the group did not toggle
  EXPECT_EQ(bar->PressedAction(), nullptr);
  EXPECT_EQ(At(buffer, 166, 19), hotFill);

  // Beside it the header toggles as before.
  backend.MouseMove(100, 30);
  backend.Click(100, 30);
  EXPECT_EQ(group->State(), gsCollapsed);
  EXPECT_EQ(actions.size(), 1u);
  // Closed, the button is still there and still acts.
  backend.MouseMove(170, 25);
  backend.Click(170, 25);
  EXPECT_EQ(actions, (std::vector<TAction>{{group, 41}, {group, 41}}));
  EXPECT_TRUE(clicks.empty());
}

TEST_F(HeaderExtrasTest, RightReachesTheButtonsAndLeftComesBack) {
  group->AddHeaderAction(1, 0, "One");
  group->AddHeaderAction(2, 0, "Two");
  Key(kyplat::VK_TAB);
  EXPECT_EQ(FocusName(), std::string(80, 'c'));
  Key(kyplat::VK_RIGHT);
  EXPECT_EQ(FocusName(), "One");
  // The dotted frame runs along the focused button's square.
  EXPECT_EQ(bar->FocusObject()->FocusRect(), group->HeaderAction(0)->ButtonRect());
  Key(kyplat::VK_RIGHT);
  EXPECT_EQ(FocusName(), "Two");
  Key(kyplat::VK_RIGHT);  // the last one
  EXPECT_EQ(FocusName(), "Two");
  Key(kyplat::VK_RETURN);
  Key(kyplat::VK_SPACE);
  EXPECT_EQ(actions, (std::vector<TAction>{{group, 2}, {group, 2}}));
  Key(kyplat::VK_LEFT);
  EXPECT_EQ(FocusName(), "One");
  Key(kyplat::VK_LEFT);
  EXPECT_EQ(bar->FocusObject(), group);
  EXPECT_EQ(group->State(), gsExpanded);  // Left went back, it did not close
  // Down from a button goes on from its header: the first item.
  Key(kyplat::VK_RIGHT);
  Key(kyplat::VK_DOWN);
  EXPECT_EQ(FocusName(), "Alpha");
  // On a closed header Right opens the group (as documented), the next
  // Right goes on to the buttons.
  Key(kyplat::VK_LEFT);
  Key(kyplat::VK_LEFT);
  ASSERT_EQ(group->State(), gsCollapsed);
  Key(kyplat::VK_RIGHT);
  EXPECT_EQ(group->State(), gsExpanded);
  EXPECT_EQ(bar->FocusObject(), group);
  Key(kyplat::VK_RIGHT);
  EXPECT_EQ(FocusName(), "One");
  // A group without buttons: Right opens and does nothing more.
  Key(kyplat::VK_END);
  Key(kyplat::VK_UP);
  EXPECT_EQ(bar->FocusObject(), more);
  Key(kyplat::VK_RIGHT);
  EXPECT_EQ(bar->FocusObject(), more);
  // The focused button goes: its header takes the focus.
  group->AddHeaderAction(3, 0, "Three");
  bar->SetFocusObject(group->HeaderAction(2));
  EXPECT_EQ(FocusName(), "Three");
  group->DeleteHeaderAction(2);
  EXPECT_EQ(bar->FocusObject(), group);
}

TEST_F(HeaderExtrasTest, EachButtonIsANamedButtonForAssistiveTechnology) {
  group->AddHeaderAction(7, 0, "Refresh");
  group->AddHeaderAction(8, 1, "Settings");
  TAccessibleNode& root = *bar->AccessibleRoot();
  TAccessibleNode* g = root.Child(0);
  ASSERT_EQ(g->ChildCount(), 1 + 2 + 2);  // header, buttons, items
  EXPECT_EQ(g->Child(0)->Role(), TAccessibleRole::Heading);
  const char* names[] = {"Refresh", "Settings"};
  for (int k = 0; k < 2; ++k) {
    TAccessibleNode* b = g->Child(1 + k);
    EXPECT_EQ(b->Role(), TAccessibleRole::Button);
    EXPECT_EQ(b->Name(), names[k]);
    EXPECT_EQ(b->Actions(), (std::vector<TAccessibleAction>{TAccessibleAction::Press}));
    EXPECT_EQ(b->Bounds(), group->HeaderAction(k)->ButtonRect());
    EXPECT_TRUE(b->State().Focusable);
  }
  EXPECT_TRUE(g->Child(2)->DoAction(TAccessibleAction::Press));
  EXPECT_EQ(actions, (std::vector<TAction>{{group, 8}}));
  EXPECT_FALSE(g->Child(2)->DoAction(TAccessibleAction::Expand));
  // Closed, the group still lists its buttons (they still show).
  group->Toggle();
  ASSERT_EQ(g->ChildCount(), 3);
  EXPECT_EQ(g->Child(1)->Name(), "Refresh");
  // The header's description is the badge, told when it changes.
  EXPECT_EQ(g->Child(0)->Description(), "");
  std::vector<TAccessibleNode*> described;
  backend.SetAccessibleEventHook([&](const kyplat::TAccessibleEvent& e) {
    if (e.What == kyplat::TAccessibleChange::Description) described.push_back(e.Node);
  });
  group->SetBadge("3 new");
  EXPECT_EQ(g->Child(0)->Description(), "3 new");
  EXPECT_EQ(described, (std::vector<TAccessibleNode*>{g->Child(0)}));
  backend.SetAccessibleEventHook(nullptr);
  // A new hint is a new name; a removed button leaves the tree.
  group->HeaderAction(0)->SetHint("Reload");
  EXPECT_EQ(g->Child(1)->Name(), "Reload");
  std::vector<kyplat::TAccessibleChange> told;
  backend.SetAccessibleEventHook([&](const kyplat::TAccessibleEvent& e) { told.push_back(e.What); });
  group->DeleteHeaderAction(0);
  EXPECT_NE(std::find(told.begin(), told.end(), kyplat::TAccessibleChange::Destroyed), told.end());
  ASSERT_EQ(g->ChildCount(), 2);
  EXPECT_EQ(g->Child(1)->Name(), "Settings");
  backend.SetAccessibleEventHook(nullptr);
}

TEST_F(HeaderExtrasTest, AFourthButtonAndBadIndexesAreRefusedWithNothingChanged) {
  for (int k = 0; k < kMaxHeaderActions; ++k) group->AddHeaderAction(k, 0, "a");
  EXPECT_THROW(group->AddHeaderAction(9, 0, "d"), std::length_error);
  EXPECT_EQ(group->HeaderActionCount(), 3);
  EXPECT_THROW(group->DeleteHeaderAction(3), std::out_of_range);
  EXPECT_THROW(group->DeleteHeaderAction(-1), std::out_of_range);
  EXPECT_EQ(group->HeaderActionCount(), 3);
  EXPECT_EQ(group->HeaderAction(3), nullptr);
  // The hot button removed: nothing is hot, and no click follows.
  const TRect r = group->HeaderAction(2)->ButtonRect();
  backend.MouseMove(r.Left + 3, r.Top + 3);
  ASSERT_EQ(bar->Hot(), group->HeaderAction(2));
  backend.MouseDown(kyplat::mbLeft, r.Left + 3, r.Top + 3);
  group->DeleteHeaderAction(2);
  EXPECT_EQ(bar->Hot(), nullptr);
  backend.MouseUp(kyplat::mbLeft, r.Left + 3, r.Top + 3);
  EXPECT_TRUE(actions.empty());
  // A handler may delete the group whose button it was.
  bar->SetOnHeaderAction([this](kyplat::TObject*, TKyGroup* g, int) {
    bar->Groups().Delete(bar->Groups().IndexOf(g));
  });
  const TRect r1 = group->HeaderAction(1)->ButtonRect();
  backend.MouseMove(r1.Left + 3, r1.Top + 3);
  backend.Click(r1.Left + 3, r1.Top + 3);
  EXPECT_EQ(bar->Groups().Count(), 1);
}

// A filter also takes what is added while it is on.
TEST_F(HeaderExtrasTest, AFilterTakesContentAddedWhileItIsOn) {
  more->Toggle();  // closed before the filter
  bar->SetFilter("alp");
  ASSERT_FALSE(group->FilteredOut());
  ASSERT_TRUE(more->FilteredOut());
  // Items inserted and appended are filtered as they come.
  TKyMenuItem* zulu = group->InsertItem(0, "Zulu", "", 20, 0);
  TKyMenuItem* alpine = more->InsertItem(1, "Alpine", "", 21, 0);
  EXPECT_FALSE(zulu->Visible());
  EXPECT_TRUE(alpine->Visible());
  EXPECT_FALSE(more->FilteredOut());
  EXPECT_TRUE(more->IsOpen());  // came into view: shown open
  EXPECT_EQ(bar->FilterMatches(), 2);
  EXPECT_EQ(bar->ObjectAt(alpine->ItemRect().Left + 1, alpine->ItemRect().Top + 1), alpine);
  // A group the user closes stays closed when content comes.
  group->Toggle();
  group->InsertItem(0, "Alps", "", 22, 0);
  EXPECT_FALSE(group->IsOpen());
  EXPECT_EQ(bar->FilterMatches(), 3);
  // A new group: shown open when it matches, hidden when not.
  TKyGroup* later = bar->Groups().Insert(2, "Alpha later", false);
  TKyGroup* other = bar->Groups().Insert(3, "Other", false);
  later->Toggle();  // the program closes it before the filter looks
  other->InsertItem(0, "Nothing", "", 23, 0);
  EXPECT_FALSE(later->FilteredOut());
  EXPECT_TRUE(other->FilteredOut());
  EXPECT_EQ(bar->AccessibleRoot()->ChildCount(), 3);
  // Cleared: every group's own state back, the new ones' too.
  bar->SetFilter("");
  EXPECT_TRUE(group->IsOpen());  // open before the filter
  EXPECT_FALSE(more->IsOpen());
  EXPECT_TRUE(zulu->Visible());
  EXPECT_FALSE(other->FilteredOut());
}

}  // namespace
}  // namespace kybar::testing
