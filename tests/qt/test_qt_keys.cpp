// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// Qt's key events reach the model: the key codes and characters, the focused
// control, Tab through the model's tab order with Qt's focus following, and a
// native widget that keeps the keys the model leaves alone.

#include <QApplication>
#include <QCheckBox>
#include <QTest>

#include "tests/qt/qt_fixture.h"

namespace kyqt::testing {
namespace {

using namespace kyplat;

// Replaces the control's three key handlers with ones that append to the log. The name is copied
// here, so a control must be named before this call; the log is held by reference and must outlive
// the handlers.
void LogKeys(TWinControl& c, TLog& log) {
  const std::string name = c.Name();
  c.SetOnKeyDown([&log, name](TObject*, Word& key, TShiftState shift) {
    log.push_back(name + " down " + std::to_string(key) + " " + ShiftText(shift));
  });
  c.SetOnKeyUp([&log, name](TObject*, Word& key, TShiftState) {
    log.push_back(name + " up " + std::to_string(key));
  });
  // The character is logged as a number, so a typed "a" reads "press 97" while its key down reads
  // 65.
  c.SetOnKeyPress([&log, name](TObject*, char& key) {
    log.push_back(name + " press " + std::to_string(static_cast<int>(key)));
  });
}

using QtKeysTest = QtTest;

TEST_F(QtKeysTest, KeyEventsReachTheFocusedControlWithTheDesktopsCodes) {
  MakeForm(300, 200);
  auto* probe = Child<TProbe>(form.get(), Bounds(10, 10, 100, 60), "p", &log);
  probe->SetTabStop(true);
  Show();
  LogKeys(*probe, log);
  probe->SetFocus();
  ASSERT_TRUE(WaitUntil([&] { return WidgetOf(*probe).hasFocus(); }));
  // Drops whatever showing and focusing the probe logged, so that the comparison below starts at
  // the first key.
  log.clear();

  QWidget& w = WidgetOf(*probe);
  QTest::keyClick(&w, Qt::Key_A);
  QTest::keyClick(&w, Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(&w, Qt::Key_PageDown);
  QTest::keyClick(&w, Qt::Key_Space);
  QTest::keyClick(&w, Qt::Key_Plus, Qt::KeypadModifier);
  // Key down and up carry a key code, key press a character: A gives 65 and then 97, the keypad's
  // plus 107 and then 43. Down and Page Down stand for no character, so they have no press line.
  const TLog expected = {
      "p down 65 []",      "p press 97", "p up 65",
      // QTest presses the modifier key itself around the key.
      "p down 16 [Shift]", "p down 40 [Shift]", "p up 40", "p up 16",
      "p down 34 []",      "p up 34",
      "p down 32 []",      "p press 32", "p up 32",
      "p down 107 []",     "p press 43", "p up 107",
  };
  EXPECT_EQ(log, expected);
}

TEST_F(QtKeysTest, TabFollowsTheModelsTabOrderAndQtsFocusFollowsTheModel) {
  MakeForm(300, 200);
  auto* first = Child<TProbe>(form.get(), Bounds(10, 10, 50, 30), "first", &log);
  auto* box = Child<TCheckBox>(form.get(), Bounds(10, 50, 100, 20));
  auto* last = Child<TProbe>(form.get(), Bounds(10, 80, 50, 30), "last", &log);
  // The model's order is not the order of creation.
  last->SetTabOrder(0);
  box->SetTabOrder(1);
  first->SetTabOrder(2);
  first->SetTabStop(true);
  last->SetTabStop(true);
  Show();
  QWidget& window = WidgetOf(*form);
  QApplication::setActiveWindow(&window);

  // Nothing is focused at first, so the first Tab lands on tab order 0; the fourth wraps from
  // order 2 back to it.
  const TWinControl* expected[] = {last, box, first, last};
  for (const TWinControl* c : expected) {
    // Qt may have no focus widget before the first Tab; the key then goes to the window.
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : &window, Qt::Key_Tab);
    EXPECT_EQ(form->ActiveControl(), c);
    // The model's active control is checked at once, but Qt's focus may arrive later and is waited
    // for.
    EXPECT_TRUE(WaitUntil([&] { return WidgetOf(*c).hasFocus(); })) << c->Name();
  }
  // Going back from the first control in tab order wraps to the last one.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(form->ActiveControl(), first);
}

TEST_F(QtKeysTest, ANativeCheckBoxKeepsItsSpaceAndTheModelHearsTheKey) {
  MakeForm(300, 200);
  auto* box = Child<TCheckBox>(form.get(), Bounds(10, 10, 100, 20));
  box->SetName("box");
  int clicks = 0;
  box->SetOnClick([&](TObject*) { ++clicks; });
  Show();
  LogKeys(*box, log);
  box->SetFocus();
  auto* native = qobject_cast<QCheckBox*>(&WidgetOf(*box));
  ASSERT_NE(native, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return native->hasFocus(); }));
  QTest::keyClick(native, Qt::Key_Space);
  EXPECT_TRUE(native->isChecked());
  EXPECT_TRUE(box->Checked());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(log, (TLog{"box down 32 []", "box press 32", "box up 32"}));

  // A handler that takes the key leaves the native widget without it.
  box->SetOnKeyDown([](TObject*, Word& key, TShiftState) { key = 0; });
  box->SetOnKeyPress([](TObject*, char& key) { key = 0; });
  QTest::keyClick(native, Qt::Key_Space);
  // The box was already checked, so a Space that got through would have unchecked it.
  EXPECT_TRUE(native->isChecked());
}

}  // namespace
}  // namespace kyqt::testing
