// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// Keys through the headless backend: routing to the focused control with the
// form's key preview, a handler that consumes a key, the characters keys make,
// Tab and Shift+Tab through the tab order across containers, and the focus
// the backend reads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/stdctrls.h"
#include "test_controls_fixture.h"

namespace kyplat::testing {
namespace {

std::string KeyName(Word key) {
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return std::string(1, char(key));
  switch (key) {
    case VK_TAB: return "Tab";
    case VK_RETURN: return "Return";
    case VK_SPACE: return "Space";
    case VK_DOWN: return "Down";
    case VK_SHIFT: return "Shift";
    default: return std::to_string(key);
  }
}

// Every key event of a windowed control, as "name down A", "name press a" ...
void LogKeys(TWinControl& c, TLog& log, Word consumeDown = 0) {
  const std::string name = c.Name();
  c.SetOnKeyDown([&log, name, consumeDown](TObject*, Word& key, TShiftState shift) {
    log.push_back(name + " down " + KeyName(key) + (shift.Contains(ssShift) ? " shift" : "") +
                  (shift.Contains(ssCtrl) ? " ctrl" : ""));
    if (key == consumeDown) key = 0;
  });
  c.SetOnKeyUp([&log, name](TObject*, Word& key, TShiftState) {
    log.push_back(name + " up " + KeyName(key));
  });
  c.SetOnKeyPress([&log, name](TObject*, char& key) {
    log.push_back(name + " press " + (key == '\r' ? std::string("\\r") : std::string(1, key)));
  });
}

class KeysTest : public ControlsTest {
 protected:
  // The form holds a (TabOrder 1) and a container p (TabOrder 0) with b and
  // c inside it (TabOrder 1 and 0), then d without a number; e has no
  // TabStop, f is hidden.
  void Build() {
    MakeForm(300, 200);
    form->SetName("form");
    a = Child<TWinControl>(form.get(), Rect(0, 0, 10, 10));
    p = Child<TWinControl>(form.get(), Rect(20, 0, 120, 100));
    b = Child<TWinControl>(p, Rect(0, 0, 10, 10));
    c = Child<TWinControl>(p, Rect(20, 0, 30, 10));
    d = Child<TWinControl>(form.get(), Rect(140, 0, 150, 10));
    e = Child<TWinControl>(form.get(), Rect(160, 0, 170, 10));
    f = Child<TWinControl>(form.get(), Rect(180, 0, 190, 10));
    const struct {
      TWinControl* Control;
      const char* Name;
      int Order;
      bool Stop;
    } setup[] = {{a, "a", 1, true},  {p, "p", 0, false}, {b, "b", 1, true}, {c, "c", 0, true},
                 {d, "d", -1, true}, {e, "e", -1, false}, {f, "f", -1, true}};
    for (const auto& s : setup) {
      s.Control->SetName(s.Name);
      if (s.Order >= 0) s.Control->SetTabOrder(s.Order);
      s.Control->SetTabStop(s.Stop);
      s.Control->SetOnEnter([this, s](TObject*) { log.push_back(std::string("enter ") + s.Name); });
    }
    f->Hide();
  }
  std::string Active() const {
    TWinControl* w = form->ActiveControl();
    return w ? w->Name() : "none";
  }

  TWinControl *a = nullptr, *p = nullptr, *b = nullptr, *c = nullptr, *d = nullptr, *e = nullptr,
              *f = nullptr;
};

TEST_F(KeysTest, TabAndShiftTabFollowTheTabOrderAcrossContainersAndWrap) {
  Build();
  // Containers come before their children: p (0) holds c (0) and b (1);
  // then a (1); then d, unnumbered; e is no tab stop and f is hidden.
  std::vector<std::string> order;
  for (TWinControl* w : form->TabOrderList()) order.push_back(w->Name());
  EXPECT_EQ(order, (std::vector<std::string>{"p", "c", "b", "a", "d", "e", "f"}));

  const struct {
    Word Key;
    TShiftState Shift;
    const char* Active;
  } steps[] = {
      {VK_TAB, {}, "c"},        {VK_TAB, {}, "b"},       {VK_TAB, {}, "a"},
      {VK_TAB, {}, "d"},        {VK_TAB, {}, "c"},       {VK_TAB, {ssShift}, "d"},
      {VK_TAB, {ssShift}, "a"}, {VK_TAB, {ssCtrl}, "a"},  // Ctrl+Tab is an ordinary key
  };
  for (const auto& step : steps) {
    backend.PressKey(step.Key, step.Shift);
    EXPECT_EQ(Active(), step.Active);
    EXPECT_EQ(backend.Focused(), form->ActiveControl());
  }
  // A change enters the new control's containers first (outermost first).
  EXPECT_EQ(log, (TLog{"enter p", "enter c", "enter b", "enter a", "enter d", "enter p",
                       "enter c", "enter d", "enter a"}));
}

TEST_F(KeysTest, ShiftTabFromNothingGoesToTheLastAndAGreyedControlIsSkipped) {
  Build();
  backend.PressKey(VK_TAB, {ssShift});
  EXPECT_EQ(Active(), "d");
  b->SetEnabled(false);
  backend.PressKey(VK_TAB);  // wraps: c, then b is skipped
  EXPECT_EQ(Active(), "c");
  backend.PressKey(VK_TAB);
  EXPECT_EQ(Active(), "a");
}

TEST_F(KeysTest, KeysReachTheFocusedControlAndTheFormFirstWithKeyPreview) {
  Build();
  LogKeys(*form, log);
  LogKeys(*b, log, 'X');
  b->SetFocus();
  log.clear();

  backend.PressKey('A', {ssShift});
  backend.PressKey(VK_RETURN);
  EXPECT_EQ(log, (TLog{"b down A shift", "b press A", "b up A", "b down Return", "b press \\r",
                       "b up Return"}));

  log.clear();
  form->SetKeyPreview(true);
  backend.PressKey('1');
  EXPECT_EQ(log, (TLog{"form down 1", "b down 1", "form press 1", "b press 1", "form up 1",
                       "b up 1"}));

  // The form consumes a key: the control does not hear it.
  log.clear();
  form->SetOnKeyDown([&](TObject*, Word& key, TShiftState) {
    log.push_back("form takes " + KeyName(key));
    key = 0;
  });
  backend.KeyDown(VK_DOWN);
  EXPECT_EQ(log, (TLog{"form takes Down"}));

  // Without an active control the form hears keys itself, once.
  log.clear();
  form->SetOnKeyDown(nullptr);
  LogKeys(*form, log);
  form->SetActiveControl(nullptr);
  backend.PressKey(VK_SPACE);
  EXPECT_EQ(log, (TLog{"form down Space", "form press  ", "form up Space"}));
}

TEST_F(KeysTest, TabMovesTheFocusWithoutReachingTheControlsOrTheirCharacters) {
  Build();
  LogKeys(*c, log);
  LogKeys(*b, log);
  c->SetFocus();
  log.clear();
  backend.PressKey(VK_TAB);
  // Only the release reaches the control that has the focus now.
  EXPECT_EQ(log, (TLog{"enter b", "b up Tab"}));
}

TEST_F(KeysTest, AConsumedKeyIsReportedToTheBackendAsUsed) {
  Build();
  b->SetFocus();
  b->SetOnKeyDown([](TObject*, Word& key, TShiftState) {
    if (key == VK_SPACE) key = 0;
  });
  EXPECT_TRUE(model::KeyDown(*form, VK_SPACE, {}));
  EXPECT_FALSE(model::KeyDown(*form, VK_RETURN, {}));
  EXPECT_TRUE(model::KeyDown(*form, VK_TAB, {}));  // the form moved the focus
  EXPECT_TRUE(model::KeyPress(*form, '\t'));       // and drops its character
  EXPECT_FALSE(model::KeyPress(*form, '\t'));      // a second one is a character
}

TEST_F(KeysTest, FocusCuesShowOnceAKeyOtherThanAModifierWentDown) {
  Build();
  b->SetFocus();
  EXPECT_FALSE(form->FocusCuesShown());
  backend.PressKey(VK_SHIFT);
  EXPECT_FALSE(form->FocusCuesShown());
  backend.PressKey(VK_DOWN);
  EXPECT_TRUE(form->FocusCuesShown());
  backend.Click(25, 5);  // the mouse leaves them on, as the desktop does
  EXPECT_TRUE(form->FocusCuesShown());
}

TEST_F(KeysTest, KeyCharactersAsAKeyboardMakesThem) {
  const struct {
    Word Key;
    TShiftState Shift;
    char Expected;
  } rows[] = {
      {'A', {}, 'a'},          {'A', {ssShift}, 'A'},        {'7', {}, '7'},
      {VK_SPACE, {}, ' '},     {VK_RETURN, {}, '\r'},        {VK_ESCAPE, {}, 27},
      {VK_ADD, {}, '+'},       {VK_SUBTRACT, {}, '-'},       {VK_NUMPAD0 + 3, {}, '3'},
      {VK_OEM_PLUS, {ssShift}, '+'}, {VK_OEM_MINUS, {}, '-'}, {'A', {ssCtrl}, 0},
      {VK_DOWN, {}, 0},        {VK_F1, {}, 0},
  };
  for (const auto& r : rows) EXPECT_EQ(KeyCharacter(r.Key, r.Shift), r.Expected) << r.Key;
}

TEST_F(KeysTest, AHandlerThatFreesTheFocusedControlEndsTheKey) {
  Build();
  LogKeys(*form, log);
  form->SetKeyPreview(false);
  b->SetFocus();
  log.clear();
  b->SetOnKeyDown([this](TObject*, Word&, TShiftState) { b->Free(); });
  backend.PressKey('Q');
  EXPECT_EQ(Active(), "none");
  // The character and the release go to the form, which has no ActiveControl.
  EXPECT_EQ(log, (TLog{"form press q", "form up Q"}));
}

// Without native widgets the model's combo box and track bar take their
// arrows, as the desktop's do; each change is the user's (OnChange).
TEST_F(KeysTest, TheModelsComboBoxAndTrackBarTakeTheirKeys) {
  MakeForm(300, 200);
  auto* combo = Child<TComboBox>(form.get(), Rect(0, 0, 100, 21));
  combo->Items().Add("a");
  combo->Items().Add("b");
  combo->Items().Add("c");
  auto* track = Child<TTrackBar>(form.get(), Rect(0, 40, 150, 45));
  int comboChanges = 0, trackChanges = 0;
  combo->SetOnChange([&](TObject*) { ++comboChanges; });
  track->SetOnChange([&](TObject*) { ++trackChanges; });

  combo->SetFocus();
  const struct {
    Word Key;
    int Index;
  } comboSteps[] = {{VK_DOWN, 0}, {VK_DOWN, 1}, {VK_RIGHT, 2}, {VK_DOWN, 2},
                    {VK_UP, 1},   {VK_HOME, 0}, {VK_END, 2},   {VK_LEFT, 1}};
  for (const auto& s : comboSteps) {
    backend.PressKey(s.Key);
    EXPECT_EQ(combo->ItemIndex(), s.Index) << s.Key;
  }
  EXPECT_EQ(comboChanges, 7);  // Down at the last item changed nothing

  track->SetFocus();
  const struct {
    Word Key;
    int Position;
  } trackSteps[] = {{VK_RIGHT, 1}, {VK_DOWN, 2}, {VK_NEXT, 4}, {VK_END, 10}, {VK_RIGHT, 10},
                    {VK_PRIOR, 8}, {VK_LEFT, 7}, {VK_HOME, 0}, {VK_UP, 0}};
  for (const auto& s : trackSteps) {
    backend.PressKey(s.Key);
    EXPECT_EQ(track->Position(), s.Position) << s.Key;
  }
  EXPECT_EQ(trackChanges, 7);
}

}  // namespace
}  // namespace kyplat::testing
