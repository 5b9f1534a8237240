// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The change vocabulary (kybar/change.h): whatever a setter changed, what the
// screen shows afterwards is what a full repaint shows, and each change is
// shown with as little painting as that allows: one paint per click, key or
// action, only the rows of what changed under the pointer.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "items_test.h"
#include "kybar/accessible_tree_p.h"
#include "kybar/text_wrap_p.h"
#include "platform/text/font_engine.h"
#include "platform/controls/keys.h"

namespace kybar::testing {
namespace {

// A passive item of a fixed height that records the clip rectangle of each
// paint: the rows a paint of its group was confined to.
class TClipItem : public TKyCustomItem {
 public:
  explicit TClipItem(TKyGroup* group) : TKyCustomItem(group) {}
  void Measure(TBitmap& /*bitmap*/, int& /*x*/, int& y, int& /*width*/) override { y += 10; }
  void Paint(TBitmap& bitmap, int& /*x*/, int& y, int& /*width*/) override {
    Clips.push_back(bitmap.Canvas().ClipRect());
    y += 10;
  }
  std::vector<kyplat::TRect> Clips;
};

// Two groups as the pointer tests have them (group 0 from y 8, items from
// y 48: "Alpha" (24, 48, 76, 64), "Beta" (24, 68, 70, 84), the check box
// "Check" (24, 88, 76, 104)), then a clip recorder; group 1 with a menu item
// and a check box.
class ChangeTest : public ItemsTest {
 protected:
  explicit ChangeTest(bool repaint = true) {
    bar->SetHeight(400);
    bar->BeginUpdate();
    g0 = group;
    g0->AddItem("Alpha", "Alpha hint", 1, 0);
    g0->AddItem("Beta", "", 2, 0);
    g0->AddCheckBox("Check", "Check hint", 3, false, true, true);
    auto clip = std::make_unique<TClipItem>(g0);
    clips = clip.get();
    g0->AppendItem(std::move(clip));
    g1 = bar->Groups().Add("More", false);
    g1->AddItem("Echo", "Echo hint", 5, 1);
    g1->AddCheckBox("Other", "", 6, false, true, true);
    bar->EndUpdate();
    if (repaint) bar->Repaint();
    renders = CountRenders(*bar);
  }

  TKyMenuItem* Item(TKyGroup* g, int index) const {
    return dynamic_cast<TKyMenuItem*>(g->Items()[static_cast<std::size_t>(index)].get());
  }
  TKyCheckBox* Check() const { return dynamic_cast<TKyCheckBox*>(Item(g0, 2)); }
  TKyCheckBox* Other() const { return dynamic_cast<TKyCheckBox*>(Item(g1, 1)); }
  int Presents() { return backend.PresentCount(*bar->PaintBox()); }

  // The screen now, then after a full repaint: a change shown right leaves
  // nothing for the repaint to change.
  std::string DifferenceFromARepaint() {
    auto shown = backend.Screen(*form);
    bar->Repaint();
    auto repainted = backend.Screen(*form);
    return FirstDifference(*shown, *repainted);
  }

  TKyGroup* g0 = nullptr;
  TKyGroup* g1 = nullptr;
  TClipItem* clips = nullptr;
  int* renders = nullptr;
};

// Changes that show only with a later render, followed by a change that is
// shown in place in the other group: the picture is stale, so the in-place
// change renders the bar instead of leaving a picture of two states.
TEST_F(ChangeTest, AChangeShownLaterLeavesNoMixedPictureAfterAnInPlaceChange) {
  kyplat::TImageList larger{32, 32};
  auto big = Filled(32, 32, kyplat::FromHex(0x00FF00));
  larger.Add(*big);
  larger.Add(*big);
  struct TCase {
    const char* name;
    double scale;
    std::function<void()> change;
  };
  const TCase cases[] = {
      {"a glyph", 1, [this] { Item(g0, 0)->SetGlyph(Filled(16, 16, kyplat::FromHex(0x0000FF))); }},
      {"no glyph again", 1, [this] { Item(g0, 0)->SetGlyph(nullptr); }},
      {"item icon sizes", 2, [&] { bar->SetItemIconSizes({&larger}); }},
      {"group icon sizes", 2, [&] {
         bar->SetGroupIcons(&icons);
         g0->SetImageIndex(0);
         bar->Repaint();
         bar->SetGroupIconSizes({&larger});
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    bar->SetScale(c.scale);
    bar->Repaint();
    c.change();
    Other()->SetChecked(!Other()->Checked());
    EXPECT_EQ(DifferenceFromARepaint(), "");
  }
}

TEST_F(ChangeTest, AClickKeyOrActionOnACheckBoxPaintsOnce) {
  struct TWay {
    const char* name;
    std::function<void()> prepare;
    std::function<void()> act;
  };
  const TWay ways[] = {
      {"a click", [this] { backend.MouseMove(30, 90); }, [this] { backend.Click(30, 90); }},
      {"Space",
       [this] {
         // The input focus, and focus cues shown (a key went down).
         backend.PressKey(kyplat::VK_TAB, {});
         backend.PressKey(kyplat::VK_HOME, {});
         bar->SetFocusObject(Check());
         ASSERT_TRUE(bar->FocusDrawn());
       },
       [this] { backend.PressKey(kyplat::VK_SPACE, {}); }},
      {"its action", [] {}, [this] {
         kyplat::TAccessibleNode* node = bar->AccessibleTree() != nullptr
                                             ? bar->AccessibleTree()->NodeOf(Check())
                                             : nullptr;
         if (node == nullptr) {
           bar->AccessibleRoot();
           node = bar->AccessibleTree()->NodeOf(Check());
         }
         ASSERT_NE(node, nullptr);
         EXPECT_TRUE(node->DoAction(kyplat::TAccessibleAction::Toggle));
       }},
  };
  for (const TWay& way : ways) {
    SCOPED_TRACE(way.name);
    const bool was = Check()->Checked();
    backend.MouseMove(150, 350);
    way.prepare();
    const int before = *renders;
    const int presents = Presents();
    way.act();
    EXPECT_NE(Check()->Checked(), was);
    EXPECT_EQ(*renders, before);
    EXPECT_EQ(Presents(), presents + 1);
    EXPECT_EQ(DifferenceFromARepaint(), "");
  }
}

// After EndUpdate the layout-dirty flag stays set until the next Repaint, as
// documented; a hover then still paints only the rows of the items it
// leaves and enters.
class ChangeAfterEndUpdateTest : public ChangeTest {
 protected:
  ChangeAfterEndUpdateTest() : ChangeTest(false) {}
};

TEST_F(ChangeAfterEndUpdateTest, AHoverRepaintsOnlyTheRowsOfItsItems) {
  ASSERT_TRUE(bar->LayoutDirty());
  bar->PaintBox()->Repaint();  // the render a paint event gives
  ASSERT_TRUE(bar->LayoutDirty());
  backend.MouseMove(30, 50);
  clips->Clips.clear();
  backend.MouseMove(30, 70);
  ASSERT_EQ(bar->Hot(), Item(g0, 1));
  // Each of the two paints of the group is confined to one item's rows
  // (48 .. 68 and 68 .. 88), not its whole body (40 .. 156).
  ASSERT_EQ(clips->Clips.size(), 2u);
  for (const kyplat::TRect& clip : clips->Clips) {
    EXPECT_GE(clip.Top, 48) << ::testing::PrintToString(clip);
    EXPECT_LE(clip.Bottom, 88) << ::testing::PrintToString(clip);
    EXPECT_LE(clip.Bottom - clip.Top, 20) << ::testing::PrintToString(clip);
  }
  EXPECT_EQ(*renders, 1);
  EXPECT_EQ(DifferenceFromARepaint(), "");
}

// A face that counts the widths it measures.
class TCountingEngine final : public kyplat::TFontEngine {
 public:
  explicit TCountingEngine(int* count) : FCount(count), FInner(kyplat::CreateFixedTestEngine()) {}
  int TextWidth(const kyplat::TFontSpec& font, std::string_view text) override {
    ++*FCount;
    return FInner->TextWidth(font, text);
  }
  int TextHeight(const kyplat::TFontSpec& font, std::string_view text) override {
    return FInner->TextHeight(font, text);
  }
  kyplat::TTextMask Render(const kyplat::TFontSpec& font, std::string_view text) override {
    return FInner->Render(font, text);
  }
  bool WidthsAddAtSpaces(const kyplat::TFontSpec& font) override {
    return FInner->WidthsAddAtSpaces(font);
  }

 private:
  int* FCount;
  std::unique_ptr<kyplat::TFontEngine> FInner;
};

// Measuring never reads the hot object: a layout pass after a hover takes
// the remembered measure of each group it can (the second group; the first
// holds a kind of the test's own and is measured every time), as a pass with
// nothing changed does, and measures no more text even with the text
// measures forgotten.
TEST_F(ChangeTest, ALayoutAfterAHoverMeasuresNothingAgain) {
  int widths = 0;
  kyplat::InstallFontEngine(std::make_unique<TCountingEngine>(&widths));
  bar->UpdateLayout();  // measured once with the new face
  ForgetTextMeasures();
  widths = 0;
  bar->UpdateLayout();
  const int unchanged = widths;
  TKyGroup* g = g1;
  for (kyplat::TObject* hot : {static_cast<kyplat::TObject*>(g->Items()[0].get()),
                               static_cast<kyplat::TObject*>(g), static_cast<kyplat::TObject*>(nullptr)}) {
    TKyCustomItem::SetHotForTests(*bar, hot);
    ForgetTextMeasures();
    widths = 0;
    bar->UpdateLayout();
    EXPECT_EQ(widths, unchanged);
  }
  kyplat::InstallFontEngine(kyplat::CreateFixedTestEngine());
}

// A kind of the test's own that answers the item protocol's questions: it
// draws a bar of its colour in its own 10 rows.
class TAnsweringItem : public TKyCustomItem {
 public:
  explicit TAnsweringItem(TKyGroup* group) : TKyCustomItem(group) {}
  void Measure(TBitmap& /*bitmap*/, int& /*x*/, int& y, int& /*width*/) override {
    ++Measures;
    y += 10;
  }
  void Paint(TBitmap& bitmap, int& x, int& y, int& width) override {
    ++Paints;
    bitmap.Canvas().Brush().SetColor(kyplat::clRed);
    bitmap.Canvas().FillRect(kyplat::Rect(x + 12, y + 2, x + width - 12, y + 8));
    y += 10;
  }
  void PaintGeometry(TBitmap& bitmap, int& /*x*/, int& y, int& /*width*/) override {
    bitmap.Canvas().Brush().SetColor(kyplat::clRed);
    y += 10;
  }
  bool DrawsInOwnRows() const override { return true; }
  bool MemoKey(TKyItemKey& /*key*/) const override { return true; }
  bool HasPaintGeometry() const override { return true; }
  int Measures = 0;
  int Paints = 0;
};

TEST_F(ChangeTest, AKindOfTheProgramsOwnThatAnswersIsRememberedAndPaintedLikeALibraryKind) {
  auto own = std::make_unique<TAnsweringItem>(g1);
  TAnsweringItem* item = own.get();
  g1->InsertCustomItem(0, std::move(own));
  bar->UpdateLayout();
  bar->Repaint();
  // Laid out again with nothing changed: its group's measure is remembered.
  const int measures = item->Measures;
  bar->UpdateLayout();
  EXPECT_EQ(item->Measures, measures);
  // A hover in its group paints the rows of the items it leaves and enters,
  // not the answering item's.
  backend.MouseMove(30, 50);
  const kyplat::TRect& echo = Item(g1, 1)->ItemRect();
  item->Paints = 0;
  backend.MouseMove(echo.Left + 2, echo.Top + 2);
  ASSERT_EQ(bar->Hot(), Item(g1, 1));
  EXPECT_EQ(item->Paints, 0);
  EXPECT_EQ(DifferenceFromARepaint(), "");
}

}  // namespace
}  // namespace kybar::testing
