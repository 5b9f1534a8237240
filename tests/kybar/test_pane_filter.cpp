// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// Find in the pane: folding, what shows and hides, the matched part's
// pixels, the states given back on clearing, and what assistive technology
// hears.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "items_test.h"
#include "kybar/text_fold_p.h"
#include "platform/text/encoding.h"

namespace kybar::testing {
namespace {

TEST(TextFold, CaseAndAccentsFoldAwayInBothEncodings) {
  struct Row {
    kyplat::TTextEncoding encoding;
    const char* text;
    std::u32string folded;
  };
  const Row rows[] = {
      {kyplat::TTextEncoding::Utf8, "\xC3\x89T\xC3\x89", U"ete"},                  // ÉTÉ
      {kyplat::TTextEncoding::Utf8, "Stra\xC3\x9F" "e", U"stra\u00DFe"},          // Straße
      {kyplat::TTextEncoding::Utf8, "e\xCC\x81t\xC3\xA9", U"ete"},                 // e + U+0301
      {kyplat::TTextEncoding::Utf8, "\xC5\x81\xC3\xB3" "d\xC5\xBA", U"lodz"},      // Łódź
      {kyplat::TTextEncoding::Utf8, "\xD0\x9F\xD0\xA0\xD0\x98", U"\u043F\u0440\u0438"},  // ПРИ
      {kyplat::TTextEncoding::Utf8, "\xCE\xA3\xCE\xA9", U"\u03C3\u03C9"},          // ΣΩ
      {kyplat::TTextEncoding::Windows1252, "\xC9t\xE9", U"ete"},                   // Été
      {kyplat::TTextEncoding::Windows1252, "\xC6gir", U"\u00E6gir"},               // Ægir
  };
  for (const Row& row : rows) {
    kyplat::SetTextEncoding(row.encoding);
    EXPECT_EQ(FoldText(row.text).Text, row.folded) << row.text;
  }
  // The match covers the marks after its last character.
  kyplat::SetTextEncoding(kyplat::TTextEncoding::Utf8);
  std::size_t begin = 0, end = 0;
  ASSERT_TRUE(FindFolded(FoldText("cafe\xCC\x81!"), FoldText("CAF\xC3\x89").Text, begin, end));
  EXPECT_EQ(begin, 0u);
  EXPECT_EQ(end, 6u);
  EXPECT_FALSE(FindFolded(FoldText("abc"), U"", begin, end));
  kyplat::SetTextEncoding(kyplat::TTextEncoding::Windows1252);
}

// Groups "Files" (Alpha, Beta with the hint "gamma"), "Places" (Home, a text
// line "Alphabet") and "Notes" (a text line "Delta"), 200 wide, the blue
// scheme, 16 x 16 icons.
class PaneFilterTest : public ItemsTest {
 protected:
  PaneFilterTest() {
    bar->SetHeight(400);
    bar->SetAnimate(false);
    bar->BeginUpdate();
    group->SetCaption("Files");
    group->AddItem("Alpha", "", 1, 0);
    group->AddItem("Beta", "gamma", 2, 0);
    TKyGroup* places = bar->Groups().Add("Places", false);
    places->AddItem("Home", "", 3, 0);
    places->AddLine("Alphabet", kyplat::clBtnText, {}, false);
    TKyGroup* notes = bar->Groups().Add("Notes", false);
    notes->AddLine("Delta", kyplat::clBtnText, {}, false);
    bar->EndUpdate();
    bar->Repaint();
  }
  TKyGroup* G(int i) const { return bar->Groups().Items(i); }
  // Per group: '-' hidden, else 'o'/'c' and the shown items' first letters.
  std::string Shown() const {
    std::string s;
    for (int i = 0; i < bar->Groups().Count(); ++i) {
      const TKyGroup* g = G(i);
      if (!s.empty()) s += ' ';
      if (g->FilteredOut()) {
        s += '-';
        continue;
      }
      s += g->IsOpen() ? 'o' : 'c';
      for (const auto& item : g->Items())
        if (item->Visible()) s += item->AccessibleName().substr(0, 1);
    }
    return s;
  }
};

TEST_F(PaneFilterTest, MatchingGroupsOpenTheRestHideAndClearingGivesTheStatesBack) {
  G(1)->Toggle();  // Places closed
  EXPECT_EQ(Shown(), "oAB cHA oD");
  struct Row {
    const char* text;
    const char* shown;
    int matches;
  };
  const Row rows[] = {
      {"alpha", "oA oA -", 2},     // a caption, a text line
      {"GAMMA", "oB - -", 1},      // a hint
      {"files", "oAB - -", 1},     // a group's caption shows all its items
      {"a", "oAB oHA oD", 5},      // Alpha, Beta, Places, Alphabet, Delta
      {"zzz", "- - -", 0},
      {"e", "oAB oHA oD", 7},      // Files, Beta, Places, Home, Alphabet, Notes, Delta
  };
  for (const Row& row : rows) {
    bar->SetFilter(row.text);
    EXPECT_EQ(Shown(), row.shown) << row.text;
    EXPECT_EQ(bar->FilterMatches(), row.matches) << row.text;
  }
  // Hidden groups take no room: "Notes" alone starts at the top.
  bar->SetFilter("delta");
  EXPECT_EQ(G(2)->HeaderRect(), kyplat::Rect(12, 17, 212, 40));
  EXPECT_TRUE(G(0)->HeaderRect().IsEmpty());
  EXPECT_EQ(bar->ObjectAt(50, 25), G(2));
  EXPECT_EQ(bar->FocusOrder(), (std::vector<TKyBarObject*>{G(2)}));

  bar->SetFilter("");
  EXPECT_EQ(Shown(), "oAB cHA oD");
  EXPECT_EQ(bar->FilterMatches(), 0);
  EXPECT_EQ(G(1)->HeaderRect().Top, 8 + 32 + 8 + 20 + 20 + 8 + 8 + 9);
}

TEST_F(PaneFilterTest, TheMatchedPartOfACaptionIsDrawnInTheHotTextColour) {
  bar->SetFilter("ph");
  // Alpha's text starts at 12 + 16 + 18 = 46 and its glyphs at row
  // 48 + (16 - 13) / 2 = 49; "ph" are characters 2 and 3, x 58 .. 70.
  const TBitmap& buffer = *bar->PaintBox()->Buffer();
  auto count = [&](int left, int right, TColor colour) {
    int n = 0;
    for (int y = 49; y < 62; ++y)
      for (int x = left; x < right; ++x) n += At(buffer, x, y) == colour ? 1 : 0;
    return n;
  };
  EXPECT_GT(count(58, 70, kHotRGB), 0);
  EXPECT_EQ(count(58, 70, kTextRGB), 0);
  EXPECT_GT(count(46, 58, kTextRGB), 0);
  EXPECT_EQ(count(46, 58, kHotRGB), 0);
  EXPECT_GT(count(70, 76, kTextRGB), 0);
  EXPECT_EQ(count(70, 76, kHotRGB), 0);
  // Cleared: the picture of a bar that never had a filter.
  bar->SetFilter("");
  EXPECT_EQ(count(58, 70, kHotRGB), 0);
}

TEST_F(PaneFilterTest, AssistiveTechnologyHearsTheCountAndSeesOnlyWhatShows) {
  std::vector<kyplat::TAccessibleChange> told;
  kyplat::TAccessibleNode* root = bar->AccessibleRoot();
  backend.SetAccessibleEventHook([&](const kyplat::TAccessibleEvent& e) {
    if (e.Node == root) told.push_back(e.What);
  });
  EXPECT_EQ(root->ChildCount(), 3);
  bar->SetFilter("alpha");
  EXPECT_EQ(root->Description(), "2 matches");
  EXPECT_EQ(root->ChildCount(), 2);
  bar->SetFilter("gamma");
  EXPECT_EQ(root->Description(), "1 match");
  bar->SetFilter("zzz");
  EXPECT_EQ(root->Description(), "No matches");
  EXPECT_EQ(root->ChildCount(), 0);
  bar->SetFilter("");
  EXPECT_EQ(root->Description(), "");
  EXPECT_EQ(root->ChildCount(), 3);
  EXPECT_EQ(std::count(told.begin(), told.end(), kyplat::TAccessibleChange::Description), 4);
  backend.SetAccessibleEventHook(nullptr);
}

}  // namespace
}  // namespace kybar::testing
