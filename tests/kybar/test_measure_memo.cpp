// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// A group measured again with the inputs of its last measure takes that
// measure's body height without measuring its items; one painted outside the
// rows drawn takes its last paint's rectangles, moved. Whatever changes a
// measure must make the next layout lay the items out again: after every step
// the bar's heights and picture are those it gives with nothing remembered.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "items_test.h"
#include "platform/text/encoding.h"
#include "platform/text/font_engine.h"

namespace kybar::testing {
namespace {

class MeasureMemoTest : public ItemsTest {
 public:
  MeasureMemoTest() {
    // A face whose bold is wider than its regular: a check box's caption
    // wraps by its state.
    kyplat::InstallFontEngine(kyplat::CreateFreeTypeEngine());
    wide = Filled(24, 24, kIconRGB);
    wideIcons.Add(*wide);
    wideIcons.Add(*wide);
    bar->SetHeight(2000);
    bar->BeginUpdate();
    for (int g = 0; g < 3; ++g) {
      TKyGroup* to = g == 0 ? group : bar->Groups().Add("Group " + std::to_string(g), g == 1);
      to->AddItem("Open the folder that holds this file", "", 1, 0);
      // Captions of growing length: in bold some wrap where in regular they
      // do not.
      std::string caption = "Show the hidden";
      for (int k = 0; k < 8; ++k, caption += " file")
        to->AddCheckBox(caption, "", 10 + k, false, true, true);
      to->AddLine("Caf\xE9 au lait, a line long enough to wrap", kyplat::clBtnText, {}, true);
      to->AddProgressBar(0, 100, 40, 10, kyplat::cl3DDkShadow, kyplat::clBtnShadow);
      to->AddItem("Another task", "", 3, 1);
    }
    bar->EndUpdate();
    bar->Repaint();
  }
  ~MeasureMemoTest() override {
    kyplat::SetTextEncoding(kyplat::TTextEncoding::Windows1252);
    kyplat::InstallFontEngine(kyplat::CreateFixedTestEngine());
  }

  TKyGroup* Group(int i) const { return bar->Groups().Items(i); }
  template <class T>
  T* Item(int g, int index) const {
    return dynamic_cast<T*>(Group(g)->Items()[static_cast<std::size_t>(index)].get());
  }

  struct TLayout {
    std::vector<int> full, visible;
    int content = 0;
    std::unique_ptr<TBitmap> picture = std::make_unique<TBitmap>();
  };
  TLayout Take() const {
    TLayout l;
    for (int i = 0; i < bar->Groups().Count(); ++i) {
      l.full.push_back(Group(i)->FullHeight());
      l.visible.push_back(Group(i)->VisibleHeight());
    }
    l.content = bar->ContentHeight();
    l.picture->Assign(*bar->PaintBox()->Buffer());
    return l;
  }

  std::unique_ptr<TBitmap> wide;
  kyplat::TImageList wideIcons{24, 24};
};

TEST_F(MeasureMemoTest, EveryChangeThatAltersAMeasureShowsInTheNextLayout) {
  struct TStep {
    const char* name;
    std::function<void()> change;
  };
  const TStep steps[] = {
      {"laid out again, nothing changed", [this] { bar->Repaint(); }},
      {"check boxes turn bold",
       [this] {
         for (int k = 1; k <= 8; ++k) Item<TKyCheckBox>(1, k)->SetChecked(true);
       }},
      {"a group closes above the others",
       [this] {
         bar->SetAnimate(false);
         Group(0)->Toggle();
       }},
      {"and opens again", [this] { Group(0)->Toggle(); }},
      {"an item hidden",
       [this] {
         Item<TKyMenuItem>(2, 0)->SetVisible(false);
         bar->Repaint();
       }},
      {"a glyph given",
       [this] {
         Item<TKyMenuItem>(1, 11)->SetGlyph(Filled(30, 30, kIconRGB));
         bar->Repaint();
       }},
      {"narrower", [this] { bar->SetWidth(180); }},
      {"wider icons",
       [this] {
         bar->SetItemIcons(&wideIcons);
         bar->Repaint();
       }},
      {"another scale", [this] { bar->SetScale(1.5); }},
      {"another encoding",
       [this] {
         kyplat::SetTextEncoding(kyplat::TTextEncoding::Utf8);
         bar->Repaint();
       }},
      {"hot elsewhere",
       [this] {
         TKyCustomItem::SetHotForTests(*bar, Group(2));
         bar->Repaint();
       }},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    bar->UpdateLayout();
    bar->Repaint();
    const TLayout remembered = Take();
    for (int i = 0; i < bar->Groups().Count(); ++i) Group(i)->ForgetGeometry();
    bar->UpdateLayout();
    bar->Repaint();
    const TLayout afresh = Take();
    EXPECT_EQ(remembered.full, afresh.full);
    EXPECT_EQ(remembered.visible, afresh.visible);
    EXPECT_EQ(remembered.content, afresh.content);
    EXPECT_EQ(FirstDifference(*remembered.picture, *afresh.picture), "");
  }
}

// A group remembers its measure and paint at the last two widths. A width
// that goes back and forth takes them, and whatever changed meanwhile at the
// other width shows all the same.
TEST_F(MeasureMemoTest, AWidthThatComesBackShowsWhatChangedMeanwhile) {
  bar->SetHeight(300);  // the lower groups lie outside the rows on screen
  const auto rects = [this] {
    std::vector<kyplat::TRect> r;
    for (int i = 0; i < bar->Groups().Count(); ++i) {
      r.push_back(Group(i)->HeaderRect());
      r.push_back(Group(i)->CaptionRect());
      for (const auto& item : Group(i)->Items()) r.push_back(item->PaintedRect());
    }
    return r;
  };
  struct TStep {
    const char* name;
    std::function<void()> change;
  };
  const TStep steps[] = {
      {"nothing", [] {}},
      {"check boxes turn bold",
       [this] {
         for (int k = 1; k <= 8; ++k) Item<TKyCheckBox>(2, k)->SetChecked(!Item<TKyCheckBox>(2, k)->Checked());
       }},
      {"a caption", [this] { Group(2)->SetCaption("Another caption"); }},
      {"an item deleted", [this] { Group(1)->DeleteItem(0); }},
      {"an item inserted", [this] { Group(1)->InsertItem(2, "A task inserted here", "", 7, 0); }},
      {"a group inserted at the top",
       [this] { bar->Groups().Insert(0, "Inserted", false)->AddItem("Its task", "", 8, 0); }},
      {"the top group deleted", [this] { bar->Groups().Delete(0); }},
      {"an item hidden",
       [this] {
         Item<TKyMenuItem>(2, 0)->SetVisible(false);
         bar->UpdateLayout();
       }},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.name);
    for (const int width : {260, 224}) {
      bar->SetWidth(width);
      step.change();
      bar->SetWidth(width == 260 ? 224 : 260);
      bar->Repaint();
      const TLayout remembered = Take();
      const std::vector<kyplat::TRect> rememberedRects = rects();
      for (int i = 0; i < bar->Groups().Count(); ++i) Group(i)->ForgetGeometry();
      bar->UpdateLayout();
      bar->Repaint();
      const TLayout afresh = Take();
      EXPECT_EQ(remembered.full, afresh.full);
      EXPECT_EQ(remembered.visible, afresh.visible);
      EXPECT_EQ(remembered.content, afresh.content);
      EXPECT_EQ(rememberedRects, rects());
      EXPECT_EQ(FirstDifference(*remembered.picture, *afresh.picture), "");
    }
  }
}

}  // namespace
}  // namespace kybar::testing
