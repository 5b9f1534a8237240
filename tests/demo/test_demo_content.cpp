// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The demonstration's sample content and the window's handlers, on the
// headless backend: the four groups, item clicks reported in a message box,
// hints, skin switching, the track bar driving the progress bar, hiding the
// check boxes, animations switched off and a bar narrowed by the splitter.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo_test.h"
#include "platform/controls/application.h"
#include "platform/graphics/canvas.h"

namespace {

using namespace kyplat;
using kybar::TKyCheckBox;
using kybar::TKyGroup;
using kybar::TKyMenuItem;

class DemoContent : public demo::testing::DemoTest {
 protected:
  void SetUp() override {
    DemoTest::SetUp();
    FinishUnfold();
    FBar = FForm->Bar;
  }

  TKyGroup* Group(int index) const { return FBar->Groups().Items(index); }
  template <class T>
  T* Item(int group, int index) const {
    return dynamic_cast<T*>(Group(group)->Items()[static_cast<std::size_t>(index)].get());
  }
  // The menu item (or check box) with this caption.
  TKyMenuItem* MenuItem(const std::string& caption) const {
    for (int g = 0; g < FBar->Groups().Count(); ++g)
      for (const auto& item : Group(g)->Items())
        if (auto* m = dynamic_cast<TKyMenuItem*>(item.get()); m && m->Caption() == caption)
          return m;
    ADD_FAILURE() << "no item " << caption;
    return nullptr;
  }
  // Scrolls the bar so that the item lies in view and returns its centre in
  // the window's client coordinates (the bar sits at its left edge).
  TPoint Centre(const TKyMenuItem& item) {
    const TRect r = item.ItemRect();
    const int visible = FBar->ClientHeight();
    if (r.Bottom - FBar->VertScrollBar().Position() > visible ||
        r.Top < FBar->VertScrollBar().Position()) {
      FBar->VertScrollBar().SetPosition(r.Top - 10);
      model::Flush();
    }
    const TRect now = item.ItemRect();
    return Point((now.Left + now.Right) / 2,
                 (now.Top + now.Bottom) / 2 - FBar->VertScrollBar().Position());
  }
  void ClickItem(const std::string& caption) {
    TKyMenuItem* item = MenuItem(caption);
    ASSERT_NE(item, nullptr);
    const TPoint p = Centre(*item);
    FBackend.MouseMove(p.X, p.Y);
    FBackend.Click(p.X, p.Y);
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const TMessageBoxRecord& box : FBackend.MessageBoxes()) texts.push_back(box.Text);
    return texts;
  }
  // A click on one of the panel's controls, at a point in its panel rectangle.
  void ClickPanel(const TControl& control) {
    FBackend.Click(FForm->Panel1->Left() + control.Left() + 6, control.Top() + control.Height() / 2);
  }

  kybar::TKyBar* FBar = nullptr;
};

TEST_F(DemoContent, FourGroupsInOrderWithEveryItemKind) {
  ASSERT_EQ(FBar->Groups().Count(), 4);
  const char* const captions[] = {"Picture Tasks", "File and Folder Tasks", "Other Places",
                                  "Details"};
  for (int g = 0; g < 4; ++g) {
    SCOPED_TRACE(captions[g]);
    EXPECT_EQ(Group(g)->Caption(), captions[g]);
    EXPECT_EQ(Group(g)->Special(), g == 0);
    EXPECT_EQ(Group(g)->ImageIndex(), g == 0 ? 0 : -1);
    EXPECT_EQ(Group(g)->Background() != nullptr, g == 0);
  }
  EXPECT_EQ(Group(0)->ItemCount(), 7);
  EXPECT_EQ(Group(1)->ItemCount(), 7);
  EXPECT_EQ(Group(2)->ItemCount(), 3);
  EXPECT_EQ(Group(3)->ItemCount(), 6);

  // Ids 1 to 16 in the order of addition; the menu items' icons 0 to 12.
  int id = 0;
  int icon = 0;
  for (int g = 0; g < 3; ++g)
    for (const auto& item : Group(g)->Items()) {
      auto* m = dynamic_cast<TKyMenuItem*>(item.get());
      if (!m) continue;
      EXPECT_EQ(m->Id(), ++id) << m->Caption();
      if (!dynamic_cast<TKyCheckBox*>(m)) {
        EXPECT_EQ(m->ImageIndex(), icon++) << m->Caption();
      }
    }
  EXPECT_EQ(id, 16);
  EXPECT_EQ(icon, 13);

  // The first check box's caption: one 12-byte word, then " #1".
  const std::string first = Item<TKyCheckBox>(0, 0)->Caption();
  EXPECT_EQ(first.size(), 15u);
  EXPECT_EQ(first.find(' '), 12u);
  const auto* progress = Item<kybar::TKyProgressBar>(1, 6);
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->Position(), 50);
  ASSERT_NE(Item<kybar::TKyBmp>(3, 0), nullptr);
  EXPECT_EQ(Item<kybar::TKyLine>(3, 1)->Text(), "dress_to_kill.jpg");
  EXPECT_EQ(Item<kybar::TKyLine>(3, 1)->FontStyle(), TFontStyles{fsBold});
  EXPECT_EQ(Item<kybar::TKyLine>(3, 5)->Text(),
            "Date Modified: saturday 29 september 2001, 12:57");
}

TEST_F(DemoContent, ItemClicksAreReportedInAMessageBox) {
  ClickItem("View as a slide show");
  ClickItem("My Network Places");
  EXPECT_EQ(Messages(), (std::vector<std::string>{"you clicked on item nuber 4",
                                                  "you clicked on item nuber 16"}));
}

TEST_F(DemoContent, CheckBoxesToggleAndReportExceptTheDisabledOne) {
  TKyCheckBox* first = Item<TKyCheckBox>(0, 0);
  std::vector<bool> seen;  // the box's state while its message shows
  FBackend.SetMessageBoxHook([&](const TMessageBoxRecord&) { seen.push_back(first->Checked()); });
  ClickItem(first->Caption());
  ClickItem(first->Caption());
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  EXPECT_EQ(Messages(), (std::vector<std::string>{"you clicked on item nuber 1",
                                                  "you clicked on item nuber 1"}));

  ClickItem("Test OF check Box #3");  // disabled
  EXPECT_TRUE(Item<TKyCheckBox>(0, 2)->Checked());
  EXPECT_EQ(Messages().size(), 2u);
}

TEST_F(DemoContent, MenuItemsWithoutAHintShowNone) {
  struct TCase {
    const char* Caption;
    const char* Hint;
  };
  for (const TCase& c : {TCase{"Rename this file",
                               "Gives this file or folder a new label that you type for it"},
                         TCase{"My Computer", ""}}) {
    SCOPED_TRACE(c.Caption);
    const TPoint p = Centre(*MenuItem(c.Caption));
    FBackend.MouseMove(p.X, p.Y);
    EXPECT_EQ(FBackend.HintShown(), *c.Hint != 0);
    EXPECT_EQ(FBackend.HintText(), c.Hint);
  }
}

TEST_F(DemoContent, SkinChoicesSwitchSchemeWatermarkAndIcon) {
  auto choose = [&](int index) {
    FBackend.Notify(*FForm->ComboBox1, TPeerNotification::SelectionChanged, index);
  };
  // The default scheme as a bar without a skin has it.
  auto* plain = Create<kybar::TKyBar>(FForm);

  choose(3);  // "None"
  EXPECT_EQ(FBar->Skin(), nullptr);
  EXPECT_EQ(FBar->BackColor(), plain->BackColor());
  EXPECT_EQ(FBar->BodyColor(), plain->BodyColor());
  EXPECT_EQ(FBar->TextColor(), plain->TextColor());
  EXPECT_EQ(Group(0)->Background(), nullptr);
  EXPECT_EQ(Group(0)->ImageIndex(), 3);

  choose(1);  // "Olive green"
  ASSERT_NE(FBar->Skin(), nullptr);
  EXPECT_EQ(FBar->BackColor(), FForm->OliveImg->Picture().Graphic()->Canvas().Pixel(1, 1));
  ASSERT_NE(Group(0)->Background(), nullptr);
  EXPECT_EQ(Group(0)->Background()->Width(), FForm->OliveBgImg->Picture().Width());
  EXPECT_EQ(Group(0)->ImageIndex(), 1);
  // The screen shows the new scheme in the bar's 12-pixel left margin.
  auto screen = FBackend.Screen(*FForm);
  EXPECT_EQ(screen->Canvas().Pixel(2, 100), FBar->BackColor());
}

TEST_F(DemoContent, TrackBarDrivesTheProgressBar) {
  auto* progress = Item<kybar::TKyProgressBar>(1, 6);
  EXPECT_EQ(FForm->TrackBar1->Position(), 0);
  EXPECT_EQ(progress->Position(), 50);  // until the track bar first moves
  FBackend.Notify(*FForm->TrackBar1, TPeerNotification::PositionChanged, 73);
  EXPECT_EQ(progress->Position(), 73);
}

TEST_F(DemoContent, HidingTheCheckBoxesShortensTheFirstGroup) {
  TKyCheckBox* first = Item<TKyCheckBox>(0, 0);
  const TKyMenuItem* slideShow = MenuItem("View as a slide show");
  const int boxesTop = first->ItemRect().Top;
  const int fullHeight = Group(0)->FullHeight();
  ClickItem(first->Caption());  // checked now
  FBar->VertScrollBar().SetPosition(0);

  ClickPanel(*FForm->CheckBox2);
  ASSERT_TRUE(FForm->CheckBox2->Checked());
  model::Flush();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Item<TKyCheckBox>(0, i)->Visible());
  EXPECT_LT(Group(0)->FullHeight(), fullHeight);
  EXPECT_EQ(slideShow->ItemRect().Top, boxesTop);  // the menu items move up

  ClickPanel(*FForm->CheckBox2);
  model::Flush();
  EXPECT_EQ(Group(0)->FullHeight(), fullHeight);
  const bool states[] = {true, true, true};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(Item<TKyCheckBox>(0, i)->Visible());
    EXPECT_EQ(Item<TKyCheckBox>(0, i)->Checked(), states[i]);
  }
}

TEST_F(DemoContent, WithoutAnimationsShowAnimateDoesNothingAndGroupsSnap) {
  ClickPanel(*FForm->CheckBox1);
  ASSERT_FALSE(FForm->CheckBox1->Checked());
  EXPECT_FALSE(FBar->Animate());
  // The unfold of the start-up has ended at step 10; no new one starts.
  ASSERT_EQ(FBar->ShowStep(), 10);
  ClickPanel(*FForm->Button1);
  EXPECT_EQ(FBar->ShowStep(), 10);
  EXPECT_FALSE(FBar->ShowTimer()->Enabled());
  EXPECT_FALSE(FBar->PaintBox()->Effect());

  TKyGroup* files = Group(1);
  const TRect header = files->HeaderRect();
  FBackend.MouseMove(header.Left + 20, header.Top + 10);
  FBackend.Click(header.Left + 20, header.Top + 10);
  EXPECT_EQ(files->State(), kybar::gsCollapsed);  // at once, no timer
  EXPECT_FALSE(files->Timer()->Enabled());
}

// Narrowed by the splitter to 127 pixels, the first check box's caption gets
// a wrap limit of 40: client 127 - 17 (scroll bar) = 110, group width
// 110 - 24 = 86, limit 86 + 12 - 34 - 24 = 40. Its 12-byte word is 72 pixels
// in the 6-pixel test face, so it is cut with an ellipsis: the widest line,
// and with it the item's rectangle (x + 34 + widest line), stay within the
// limit instead of reaching 12 + 34 + 72 = 118.
TEST_F(DemoContent, ANarrowBarCutsTheLongWordInsteadOfOverrunning) {
  FBackend.MouseMove(219, 300);
  FBackend.MouseDown(mbLeft, 219, 300);
  FBackend.MouseMove(128, 300);
  FBackend.MouseUp(mbLeft, 128, 300);
  ASSERT_EQ(FBar->Width(), 127);
  ASSERT_TRUE(FBar->VertScrollBar().IsScrollBarVisible());
  FBar->VertScrollBar().SetPosition(0);
  model::Flush();
  ASSERT_EQ(Group(0)->Width(), 86);
  const TRect row = Item<TKyCheckBox>(0, 0)->ItemRect();
  EXPECT_LE(row.Right, 12 + 34 + 40);
  EXPECT_GE(row.Right, 12 + 34 + 18);  // at least the ellipsis
}

// At every width the splitter can give the bar, each body is as tall as what
// it paints: it ends where the layout put it (header 32 + measured body), the
// next group's header starts 8 rows below, and the last group ends 8 rows
// above the content's end, so no item is cut and nothing runs past the
// scroll range.
TEST_F(DemoContent, EveryBodyHoldsWhatItPaintsAtEveryWidth) {
  for (int width = 0; width <= 300; ++width) {
    SCOPED_TRACE(width);
    FBar->SetWidth(width);
    model::Flush();
    ASSERT_EQ(FBar->Width(), width);
    int y = 8;
    for (int g = 0; g < FBar->Groups().Count(); ++g) {
      const TKyGroup* group = Group(g);
      ASSERT_EQ(group->HeaderRect().Top, y + 9) << group->Caption();
      const TRect body = group->BodyRect();
      ASSERT_EQ(body.Top, y + 32) << group->Caption();
      ASSERT_EQ(body.Bottom - body.Top, group->FullHeight()) << group->Caption();
      y = body.Bottom + 8;
    }
    ASSERT_EQ(y, FBar->ContentHeight());
  }
}

}  // namespace
