// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// Pointer routing: the target under the point, the mouse-leave notification
// passed to the parent, capture, clicks, the cursor and the hint.

#include "test_controls_fixture.h"

namespace kyplat::testing {
namespace {

// form 300 x 200
//   panel  (10, 10) 200 x 150, handles the mouse-leave notification
//     inner (20, 20) 50 x 50, passes it on
//   side   (250, 10) 40 x 40
class InputTest : public ControlsTest {
 protected:
  InputTest() {
    TForm& f = MakeForm(300, 200);
    panel = Child<TProbe>(&f, Bounds(10, 10, 200, 150), "panel", &log);
    panel->HandlesLeave = true;
    inner = Child<TProbe>(panel, Bounds(20, 20, 50, 50), "inner", &log);
    side = Child<TProbe>(&f, Bounds(250, 10, 40, 40), "side", &log);
  }
  TLog Take() {
    TLog out;
    out.swap(log);
    return out;
  }
  TProbe* panel;
  TProbe* inner;
  TProbe* side;
};

TEST_F(InputTest, MovesReachTheDeepestControlInItsCoordinates) {
  backend.MouseMove(35, 35);  // inner's (5, 5)
  EXPECT_EQ(Take(), (TLog{"inner enter", "inner move 5,5"}));
  backend.MouseMove(79, 79);  // inner's last pixel
  EXPECT_EQ(Take(), (TLog{"inner move 49,49"}));
  backend.MouseMove(80, 80);  // right/bottom edge excluded: the panel's (70, 70)
  EXPECT_EQ(Take(), (TLog{"inner leave", "panel leave", "panel enter", "panel move 70,70"}));
}

TEST_F(InputTest, LeavePassesToTheParentUntilOneHandlesIt) {
  backend.MouseMove(35, 35);
  Take();
  // inner does not handle the notification: the panel receives it as well.
  backend.MouseMove(15, 15);
  EXPECT_EQ(Take(), (TLog{"inner leave", "panel leave", "panel enter", "panel move 5,5"}));
  // The panel handles its own: it goes no further (the form would be next).
  backend.MouseMove(5, 5);
  EXPECT_EQ(Take(), (TLog{"panel leave"}));
  // Into a child from its parent: the parent is the control left.
  backend.MouseMove(15, 15);
  Take();
  backend.MouseMove(35, 35);
  EXPECT_EQ(Take(), (TLog{"panel leave", "inner enter", "inner move 5,5"}));
  // Out of the window.
  backend.Leave();
  EXPECT_EQ(Take(), (TLog{"inner leave", "panel leave"}));
}

TEST_F(InputTest, HiddenAndDisabledControlsAreSkipped) {
  inner->SetEnabled(false);
  backend.MouseMove(35, 35);
  EXPECT_EQ(Take(), (TLog{"panel enter", "panel move 25,25"}));
  inner->SetEnabled(true);
  inner->Hide();
  backend.MouseMove(36, 36);
  EXPECT_EQ(Take(), (TLog{"panel move 26,26"}));
  // A child over a sibling: the later one is on top.
  auto* top = Child<TProbe>(panel, Bounds(0, 0, 100, 100), "top", &log);
  backend.MouseMove(37, 37);
  EXPECT_EQ(Take(), (TLog{"panel leave", "top enter", "top move 27,27"}));
  top->SendToBack();
  inner->Show();
  backend.MouseMove(38, 38);
  EXPECT_EQ(Take(), (TLog{"top leave", "panel leave", "inner enter", "inner move 8,8"}));
}

TEST_F(InputTest, PressCapturesUntilReleaseAndClickNeedsTheSameControl) {
  backend.MouseMove(35, 35);
  Take();
  backend.MouseDown(mbLeft, 35, 35);
  backend.MouseMove(260, 20);  // over side, but inner holds the pointer
  backend.MouseUp(mbLeft, 260, 20);
  EXPECT_EQ(Take(), (TLog{"inner downL 5,5", "inner move 230,-10 L", "inner upL 230,-10",
                          "inner leave", "panel leave", "side enter"}));

  // Press and release inside: the click comes before the release's event.
  backend.Click(260, 20);
  EXPECT_EQ(Take(), (TLog{"side downL 10,10", "side click", "side upL 10,10"}));
  // The right button makes no click.
  backend.Click(261, 20, mbRight);
  EXPECT_EQ(Take(), (TLog{"side downR 11,10", "side upR 11,10"}));
  // Without csClickEvents there is no click.
  side->SetControlStyle(side->ControlStyle() - csClickEvents);
  backend.Click(262, 20);
  EXPECT_EQ(Take(), (TLog{"side downL 12,10", "side upL 12,10"}));
}

class TNativeProbe : public TProbe {
 public:
  using TProbe::TProbe;
  bool NativeInput() const override { return true; }
};

// A backend whose standard controls are real widgets that click on their own.
class TNativeBackend : public THeadlessBackend {
 public:
  bool NativeStandardControls() const override { return true; }
};

TEST(NativeInputTest, NativeWidgetsClickOnTheirOwnSoTheModelDoesNot) {
  for (bool native : {false, true}) {
    SCOPED_TRACE(native);
    TNativeBackend nativeBackend;
    THeadlessBackend plainBackend;
    THeadlessBackend& b = native ? nativeBackend : plainBackend;
    InstallBackend(&b);
    TLog log;
    {
      auto f = CreateUnowned<TForm>();
      f->SetClientSize(100, 100);
      f->Show();
      auto* button = Create<TNativeProbe>(f.get(), "button", &log);
      button->SetBounds(0, 0, 50, 20);
      button->SetParent(f.get());
      b.Click(5, 5);
    }
    InstallBackend(nullptr);
    const TLog clicked{"button enter", "button downL 5,5", "button click", "button upL 5,5"};
    const TLog notClicked{"button enter", "button downL 5,5", "button upL 5,5"};
    EXPECT_EQ(log, native ? notClicked : clicked);
  }
}

TEST_F(InputTest, HeldButtonsAndModifiersReachTheHandlers) {
  std::vector<TShiftState> seen;
  inner->SetOnMouseMove([&](TObject*, TShiftState s, int, int) { seen.push_back(s); });
  backend.MouseMove(35, 35, {ssCtrl});
  backend.MouseDown(mbLeft, 35, 35);
  backend.MouseMove(36, 36);
  backend.MouseUp(mbLeft, 36, 36);
  backend.MouseMove(37, 37);
  EXPECT_EQ(seen, (std::vector<TShiftState>{{ssCtrl}, {ssLeft}, {}}));
}

TEST_F(InputTest, CursorIsTheFirstNonDefaultUpTheParentChain) {
  panel->SetCursor(crHSplit);
  backend.MouseMove(35, 35);  // inner has crDefault: its parent decides
  EXPECT_EQ(backend.Cursor(), TCursorShape::HSplit);

  inner->SetCursor(crHand);  // slot 1 is empty until the component fills it
  EXPECT_EQ(backend.Cursor(), TCursorShape::Arrow);
  Screen.Cursors[crHand] = LoadCursor(nullptr, IDC_HAND);
  backend.MouseMove(36, 36);
  EXPECT_EQ(backend.Cursor(), TCursorShape::PointingHand);

  // Set from inside a move handler (as the bar does): shown when the event ends.
  inner->SetOnMouseMove(
      [&](TObject*, TShiftState, int x, int) { inner->SetCursor(x < 10 ? crDefault : crHand); });
  backend.MouseMove(35, 35);
  EXPECT_EQ(backend.Cursor(), TCursorShape::HSplit);
  backend.MouseMove(45, 35);
  EXPECT_EQ(backend.Cursor(), TCursorShape::PointingHand);
  backend.MouseMove(5, 5);
  EXPECT_EQ(backend.Cursor(), TCursorShape::Arrow);
}

TEST_F(InputTest, HintFollowsTheEffectiveShowHint) {
  // inner has no hint of its own and follows the panel's switch.
  panel->SetHint("panel hint");
  backend.MouseMove(35, 35);
  EXPECT_FALSE(backend.HintShown());

  panel->SetShowHint(true);
  EXPECT_TRUE(inner->ShowHint());  // through ParentShowHint
  EXPECT_EQ(backend.HintText(), "panel hint");
  const int shows = backend.HintShowCount();

  panel->SetHint("new text");  // hides the old text and shows the new one
  EXPECT_EQ(backend.HintText(), "new text");
  EXPECT_EQ(backend.HintShowCount(), shows + 1);

  inner->SetHint("inner hint");
  EXPECT_EQ(backend.HintText(), "inner hint");

  panel->SetShowHint(false);
  EXPECT_FALSE(inner->ShowHint());
  EXPECT_FALSE(backend.HintShown());
  EXPECT_TRUE(inner->ParentShowHint());

  // A control with its own switch no longer follows the parent.
  inner->SetShowHint(true);
  EXPECT_FALSE(inner->ParentShowHint());
  EXPECT_EQ(backend.HintText(), "inner hint");
  panel->SetShowHint(true);
  inner->SetShowHint(false);
  EXPECT_FALSE(backend.HintShown());

  // Over the panel itself its own hint shows; leaving the window hides it.
  backend.MouseMove(15, 15);
  EXPECT_EQ(backend.HintText(), "new text");
  backend.Leave();
  EXPECT_FALSE(backend.HintShown());
}

TEST_F(InputTest, HintSetInsideAMoveHandlerShowsAfterTheEvent) {
  // The bar's pattern: each move sets ShowHint and Hint of the bar.
  panel->SetOnMouseMove([&](TObject*, TShiftState, int x, int) {
    panel->SetShowHint(x < 100);
    if (x < 100) panel->SetHint("item " + std::to_string(x / 50));
  });
  backend.MouseMove(100, 100);  // panel's (90, 90)
  EXPECT_EQ(backend.HintText(), "item 1");
  backend.MouseMove(20, 100);
  EXPECT_EQ(backend.HintText(), "item 0");
  backend.MouseMove(150, 100);
  EXPECT_FALSE(backend.HintShown());
}

}  // namespace
}  // namespace kyplat::testing
