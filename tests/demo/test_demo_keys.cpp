// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The demonstration window by keyboard alone: Tab through its controls in
// their tab order, and a key-by-key walk over the sample content with what
// each key does to which object, the numbers reported, the groups' states
// and the scroll position.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo_test.h"
#include "kybar/kybar.h"
#include "platform/controls/keys.h"

namespace demo::testing {
namespace {

using namespace kyplat;

class DemoKeys : public DemoTest {
 protected:
  void SetUp() override {
    DemoTest::SetUp();
    FBackend.Advance(1000);  // the unfold is over
  }
  kybar::TKyBar& Bar() { return *FForm->Bar; }
  std::string Focus() {
    const kybar::TKyBarObject* o = Bar().FocusObject();
    return o ? o->AccessibleName() : "none";
  }
  // "EECE": the groups' states, E expanded, C collapsed, e/c on the way.
  std::string States() {
    std::string s;
    for (int i = 0; i < Bar().Groups().Count(); ++i) {
      switch (Bar().Groups().Items(i)->State()) {
        case kybar::gsExpanded: s += 'E'; break;
        case kybar::gsCollapsed: s += 'C'; break;
        case kybar::gsExpanding: s += 'e'; break;
        case kybar::gsCollapsing: s += 'c'; break;
      }
    }
    return s;
  }
  // The numbers reported since the last call (the demonstration shows each
  // in a message box).
  std::vector<int> Reported() {
    std::vector<int> ids;
    const auto& boxes = FBackend.MessageBoxes();
    const std::string prefix = "you clicked on item nuber ";
    for (std::size_t i = FSeenBoxes; i < boxes.size(); ++i)
      ids.push_back(std::stoi(boxes[i].Text.substr(prefix.size())));
    FSeenBoxes = boxes.size();
    return ids;
  }
  // The focused object lies inside the visible part of the bar.
  bool FocusInView() {
    const kybar::TKyBarObject* o = Bar().FocusObject();
    if (o == nullptr) return false;
    const TRect r = o->HitRect();
    const int top = Bar().VertScrollBar().Position();
    return r.Top >= top && r.Bottom <= top + Bar().ClientHeight();
  }
  std::size_t FSeenBoxes = 0;
};

TEST_F(DemoKeys, TabVisitsTheControlsInTheirTabOrderAndShiftTabGoesBack) {
  // The bar has the focus when the window opens (it comes first, TabOrder 0
  // on the form, before Panel1's controls); then the panel's in their
  // numbers; labels and the splitter take no focus.
  const std::vector<TWinControl*> forward = {FForm->Button1,   FForm->ComboBox1,
                                             FForm->CheckBox1, FForm->TrackBar1,
                                             FForm->CheckBox2, FForm->Bar};
  EXPECT_EQ(FForm->ActiveControl(), FForm->Bar);
  EXPECT_EQ(FBackend.Focused(), FForm->Bar);
  EXPECT_EQ(Focus(), "Picture Tasks");
  for (TWinControl* c : forward) {
    FBackend.PressKey(VK_TAB);
    EXPECT_EQ(FForm->ActiveControl(), c) << c->Name();
    EXPECT_EQ(FBackend.Focused(), c) << c->Name();
  }
  for (auto it = forward.rbegin() + 1; it != forward.rend(); ++it) {
    FBackend.PressKey(VK_TAB, {ssShift});
    EXPECT_EQ(FForm->ActiveControl(), *it) << (*it)->Name();
  }
  FBackend.PressKey(VK_TAB, {ssShift});
  EXPECT_EQ(FForm->ActiveControl(), FForm->Bar);
  // Space on a focused check box of the window toggles it, as a click does.
  FForm->CheckBox1->SetFocus();
  const bool animate = FForm->CheckBox1->Checked();
  FBackend.PressKey(VK_SPACE);
  EXPECT_EQ(FForm->CheckBox1->Checked(), !animate);
  EXPECT_EQ(Bar().Animate(), !animate);
}

TEST_F(DemoKeys, EveryKeyOverTheSampleContent) {
  ASSERT_TRUE(Bar().Animate());
  const char* const kFirst = "\xED\xD3\xD4\xED\xD3\xD4\xED\x81\x81\x81\x81\x81 #1";
  const struct {
    Word Key;
    TShiftState Shift;
    const char* Focus;
    std::vector<int> Reported;
    const char* States;
  } steps[] = {
      // The bar has the focus from the start; the first key shows it on
      // the first header.
      {VK_HOME, {}, "Picture Tasks", {}, "EEEE"},
      {VK_DOWN, {}, kFirst, {}, "EEEE"},
      // The first check box toggles on and reports 1.
      {VK_SPACE, {}, kFirst, {1}, "EEEE"},
      {VK_DOWN, {}, "Test OF check Box #2", {}, "EEEE"},
      {VK_RETURN, {}, "Test OF check Box #2", {2}, "EEEE"},
      // The disabled third check box is skipped.
      {VK_DOWN, {}, "View as a slide show", {}, "EEEE"},
      {VK_RETURN, {}, "View as a slide show", {4}, "EEEE"},
      {VK_DOWN, {}, "Order prints online", {}, "EEEE"},
      {VK_DOWN, {}, "Print this picture", {}, "EEEE"},
      {VK_DOWN, {}, "Set as desktop background", {}, "EEEE"},
      {VK_SPACE, {}, "Set as desktop background", {7}, "EEEE"},
      {VK_DOWN, {}, "File and Folder Tasks", {}, "EEEE"},
      // Left closes the group (animated: Animate is on).
      {VK_LEFT, {}, "File and Folder Tasks", {}, "ECEE"},
      // Its items are out of the way now.
      {VK_DOWN, {}, "Other Places", {}, "ECEE"},
      {VK_UP, {}, "File and Folder Tasks", {}, "ECEE"},
      {VK_ADD, {}, "File and Folder Tasks", {}, "EEEE"},
      {VK_DOWN, {}, "Rename this file", {}, "EEEE"},
      {VK_END, {}, "Details", {}, "EEEE"},
      // The details hold nothing that acts: Up goes to the last place.
      {VK_UP, {}, "My Network Places", {}, "EEEE"},
      {VK_RETURN, {}, "My Network Places", {16}, "EEEE"},
      // Closing from an item: the header keeps the focus.
      {VK_SUBTRACT, {}, "Other Places", {}, "EECE"},
      {VK_RIGHT, {}, "Other Places", {}, "EEEE"},
      // A header toggles with Enter and Space.
      {VK_RETURN, {}, "Other Places", {}, "EECE"},
      {VK_SPACE, {}, "Other Places", {}, "EEEE"},
      {VK_HOME, {}, "Picture Tasks", {}, "EEEE"},
      {VK_UP, {}, "Picture Tasks", {}, "EEEE"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(std::string("key ") + std::to_string(s.Key) + " to " + s.Focus);
    FBackend.PressKey(s.Key, s.Shift);
    FBackend.Advance(2000);  // an opening or closing runs to its end
    EXPECT_EQ(Focus(), s.Focus);
    EXPECT_EQ(Reported(), s.Reported);
    EXPECT_EQ(States(), s.States);
    EXPECT_TRUE(FocusInView());
    EXPECT_TRUE(Bar().FocusDrawn());
  }
  const kybar::TKyGroup& first = *Bar().Groups().Items(0);
  EXPECT_TRUE(dynamic_cast<const kybar::TKyCheckBox&>(*first.Items()[0]).Checked());
  EXPECT_FALSE(dynamic_cast<const kybar::TKyCheckBox&>(*first.Items()[1]).Checked());
  EXPECT_EQ(Bar().VertScrollBar().Position(), 0);
}

TEST_F(DemoKeys, EndAndHomeScrollJustFarEnoughAndPageDownWalksThePages) {
  ASSERT_TRUE(Bar().VertScrollBar().IsScrollBarVisible());
  FBackend.PressKey(VK_END);
  // The "Details" header slot (its band and the icon's 9 rows above it)
  // ends at the bottom of the client area.
  const TRect details = Bar().Groups().Items(3)->HeaderRect();
  EXPECT_EQ(Bar().VertScrollBar().Position(), details.Bottom - Bar().ClientHeight());
  FBackend.PressKey(VK_HOME);
  EXPECT_EQ(Bar().VertScrollBar().Position(), 0);
  // PageDown until the end: each step goes further down and stays in view.
  int last = -1;
  for (int i = 0; i < 20 && Focus() != "Details"; ++i) {
    FBackend.PressKey(VK_NEXT);
    const int top = Bar().FocusObject()->HitRect().Top;
    EXPECT_GT(top, last);
    last = top;
    EXPECT_TRUE(FocusInView());
  }
  EXPECT_EQ(Focus(), "Details");
  FBackend.PressKey(VK_PRIOR);
  EXPECT_NE(Focus(), "Details");
  EXPECT_TRUE(FocusInView());
}

TEST_F(DemoKeys, TheFocusAfterHidingTheCheckBoxesAndAfterClosingAGroup) {
  FBackend.PressKey(VK_DOWN);
  FBackend.PressKey(VK_DOWN);
  ASSERT_EQ(Focus(), "Test OF check Box #2");
  // The window's "Hide check boxes", by keyboard: Tab to it, Space.
  FForm->CheckBox2->SetFocus();
  FBackend.PressKey(VK_SPACE);
  ASSERT_TRUE(FForm->CheckBox2->Checked());
  EXPECT_EQ(Focus(), "Picture Tasks");
  FBackend.PressKey(VK_TAB);  // back into the bar (after CheckBox2)
  EXPECT_EQ(FForm->ActiveControl(), FForm->Bar);
  FBackend.PressKey(VK_DOWN);
  EXPECT_EQ(Focus(), "View as a slide show");

  // The group closes under the pointer: the focus goes to its header.
  FBackend.PressKey(VK_DOWN);
  const TRect header = Bar().Groups().Items(0)->HeaderRect();
  const TPoint at = Bar().PaintBox()->ClientToForm({header.Left + 2, header.Top + 2});
  FBackend.MouseMove(at.X, at.Y);
  FBackend.Click(at.X, at.Y);
  FBackend.Advance(2000);
  EXPECT_EQ(States(), "CEEE");
  EXPECT_EQ(Focus(), "Picture Tasks");
  FBackend.PressKey(VK_DOWN);
  EXPECT_EQ(Focus(), "File and Folder Tasks");
}

}  // namespace
}  // namespace demo::testing
