// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The size limits (Constraints, OnCanResize, OnConstrainedResize), double
// clicks, the wheel's down and up events, the focus (ActiveControl, OnEnter,
// OnExit), the context menu request (OnContextPopup, PopupMenu) and controls
// freed from inside these handlers.

#include <climits>
#include <functional>
#include <vector>

#include "test_controls_fixture.h"

namespace kyplat::testing {
namespace {

using EventsTest = ControlsTest;

std::string Size(const TControl& c) {
  return std::to_string(c.Width()) + "x" + std::to_string(c.Height());
}

struct TLimits {
  int MinWidth, MinHeight, MaxWidth, MaxHeight;
};

void SetLimits(TControl& c, TLimits l) {
  c.Constraints().SetMinWidth(l.MinWidth);
  c.Constraints().SetMinHeight(l.MinHeight);
  c.Constraints().SetMaxWidth(l.MaxWidth);
  c.Constraints().SetMaxHeight(l.MaxHeight);
}

// ---- Constraints ----

TEST_F(EventsTest, ConstraintsClampEveryNewSize) {
  struct TCase {
    const char* What;
    TLimits Limits;
    int Width, Height;  // asked for
    int ExpectWidth, ExpectHeight;
  };
  const TCase cases[] = {
      {"no limits", {0, 0, 0, 0}, 70, 50, 70, 50},
      {"below the minimum", {40, 30, 0, 0}, 10, 5, 40, 30},
      {"above the maximum", {0, 0, 60, 45}, 100, 90, 60, 45},
      {"inside the range", {40, 30, 60, 45}, 50, 35, 50, 35},
      {"at the ends", {40, 30, 60, 45}, 40, 45, 40, 45},
      {"negative counts as 0, then the minimum", {40, 30, 0, 0}, -20, -1, 40, 30},
      {"0 without a minimum", {0, 0, 60, 45}, 0, 0, 0, 0},
      {"only the width limited", {40, 0, 0, 0}, 10, 7, 40, 7},
      {"only the height limited", {0, 0, 0, 20}, 500, 21, 500, 20},
  };
  TForm& f = MakeForm(300, 200);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    auto* control = Child<TCustomControl>(&f, Bounds(5, 6, 20, 20));
    SetLimits(*control, c.Limits);
    control->SetBounds(7, 8, c.Width, c.Height);
    EXPECT_EQ(control->BoundsRect(), Bounds(7, 8, c.ExpectWidth, c.ExpectHeight));
    control->Free();
  }
}

TEST_F(EventsTest, ConstraintSettersKeepTheLimitsConsistentAndApplyAtOnce) {
  TForm& f = MakeForm(300, 200);
  auto* c = Child<TCustomControl>(&f, Bounds(5, 5, 100, 80));
  c->SetOnResize([&](TObject*) { log.push_back(Size(*c)); });
  TSizeConstraints& k = c->Constraints();

  k.SetMaxWidth(60);
  EXPECT_EQ(Size(*c), "60x80");
  k.SetMinWidth(70);  // above the maximum: the maximum follows
  EXPECT_EQ(k.MaxWidth(), 70);
  EXPECT_EQ(Size(*c), "70x80");
  k.SetMaxWidth(50);  // below the minimum: the minimum follows
  EXPECT_EQ(k.MinWidth(), 50);
  EXPECT_EQ(Size(*c), "50x80");
  k.SetMaxWidth(0);  // no limit: the size stays
  EXPECT_EQ(Size(*c), "50x80");
  k.SetMinHeight(-5);
  EXPECT_EQ(k.MinHeight(), 0);
  k.SetMinHeight(90);
  EXPECT_EQ(k.MaxHeight(), 0);  // no maximum to follow
  EXPECT_EQ(c->BoundsRect(), Bounds(5, 5, 50, 90));
  EXPECT_EQ(log, (TLog{"60x80", "70x80", "50x80", "50x90"}));
}

TEST_F(EventsTest, OnConstrainedResizeSetsTheLimitsOfOneChange) {
  struct TCase {
    const char* What;
    TLimits Given;  // what the handler hands back
    int Width;
    int ExpectWidth;
  };
  // The stored limits: width 20 .. 100.
  const TCase cases[] = {
      {"a tighter maximum", {20, 0, 50, 0}, 80, 50},
      {"the maximum lifted", {20, 0, 0, 0}, 150, 150},
      {"a higher minimum", {60, 0, 100, 0}, 30, 60},
      {"crossed, above the maximum", {60, 0, 30, 0}, 45, 30},
      {"crossed, below both", {60, 0, 30, 0}, 25, 60},
  };
  TForm& f = MakeForm(300, 200);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    auto* control = Child<TCustomControl>(&f, Bounds(0, 0, 40, 40));
    SetLimits(*control, {20, 0, 100, 0});
    std::vector<TLimits> received;
    control->SetOnConstrainedResize([&](TObject*, int& minW, int& minH, int& maxW, int& maxH) {
      received.push_back({minW, minH, maxW, maxH});
      minW = c.Given.MinWidth;
      minH = c.Given.MinHeight;
      maxW = c.Given.MaxWidth;
      maxH = c.Given.MaxHeight;
    });
    control->SetWidth(c.Width);
    EXPECT_EQ(control->Width(), c.ExpectWidth);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].MinWidth, 20);
    EXPECT_EQ(received[0].MaxWidth, 100);
    EXPECT_EQ(control->Constraints().MaxWidth(), 100);  // the stored limits stay
    control->SetLeft(9);  // a move asks nothing
    EXPECT_EQ(received.size(), 1u);
    control->Free();
  }
}

TEST_F(EventsTest, OnCanResizeAdjustsOrRefusesBeforeTheConstraints) {
  TForm& f = MakeForm(300, 200);
  auto* c = Child<TCustomControl>(&f, Bounds(0, 0, 50, 50));
  c->Constraints().SetMaxWidth(200);
  c->SetOnResize([&](TObject*) { log.push_back("resize " + Size(*c)); });
  std::function<void(int&, int&, bool&)> answer;
  c->SetOnCanResize([&](TObject*, int& w, int& h, bool& resize) {
    log.push_back("can " + std::to_string(w) + "x" + std::to_string(h));
    answer(w, h, resize);
  });
  c->SetOnConstrainedResize([&](TObject*, int&, int&, int&, int&) { log.push_back("limits"); });

  // Refused: the size stays, the new position is taken.
  answer = [](int&, int&, bool& resize) { resize = false; };
  c->SetBounds(10, 20, 80, 90);
  EXPECT_EQ(c->BoundsRect(), Bounds(10, 20, 50, 50));
  EXPECT_EQ(log, (TLog{"can 80x90"}));
  log.clear();

  // Adjusted, and then still clamped by the constraints.
  answer = [](int& w, int& h, bool&) {
    w = 500;
    h -= 10;
  };
  c->SetBounds(10, 20, 80, 90);
  EXPECT_EQ(c->BoundsRect(), Bounds(10, 20, 200, 80));
  EXPECT_EQ(log, (TLog{"can 80x90", "limits", "resize 200x80"}));
  log.clear();
  answer = [](int&, int&, bool&) {};

  // A move, or a size the constraints turn into the current one, resizes
  // nothing.
  c->SetBounds(30, 40, 200, 80);
  c->SetBounds(30, 40, 250, 80);
  EXPECT_EQ(c->BoundsRect(), Bounds(30, 40, 200, 80));
  EXPECT_EQ(log, (TLog{"can 250x80", "limits"}));
}

// Aligned children keep their clamped size; the next ones are placed after
// it. Client area 300 x 200.
TEST_F(EventsTest, AlignedControlsKeepTheirClampedSize) {
  TForm& f = MakeForm(300, 200);
  auto* top = Child<TWinControl>(&f, Bounds(0, 0, 10, 40));
  top->Constraints().SetMaxWidth(120);
  top->SetAlign(alTop);
  auto* left = Child<TWinControl>(&f, Bounds(0, 0, 50, 10));
  left->Constraints().SetMaxHeight(100);
  left->Constraints().SetMinWidth(30);
  left->SetAlign(alLeft);
  auto* client = Child<TWinControl>(&f, Bounds(0, 0, 10, 10));
  client->Constraints().SetMaxWidth(100);
  client->Constraints().SetMinHeight(180);
  client->SetAlign(alClient);

  EXPECT_EQ(top->BoundsRect(), Bounds(0, 0, 120, 40));
  EXPECT_EQ(left->BoundsRect(), Bounds(0, 40, 50, 100));
  EXPECT_EQ(client->BoundsRect(), Bounds(50, 40, 100, 180));

  // Narrowed below its minimum, the left one stops there.
  left->SetWidth(10);
  EXPECT_EQ(left->BoundsRect(), Bounds(0, 40, 30, 100));
  EXPECT_EQ(client->BoundsRect(), Bounds(30, 40, 100, 180));

  // Another pass, for a larger window: 400 x 300.
  f.SetClientSize(400, 300);
  EXPECT_EQ(top->BoundsRect(), Bounds(0, 0, 120, 40));
  EXPECT_EQ(left->BoundsRect(), Bounds(0, 40, 30, 100));
  EXPECT_EQ(client->BoundsRect(), Bounds(30, 40, 100, 260));
}

// ---- Double clicks ----

// Logs the mouse events that carry a button, with ssDouble, and the clicks.
void LogButtons(TControl& c, TLog& log) {
  const std::string name = c.Name();
  auto button = [](TMouseButton b) { return b == mbLeft ? "L" : b == mbRight ? "R" : "M"; };
  c.SetOnMouseDown([&log, name, button](TObject*, TMouseButton b, TShiftState s, int, int) {
    log.push_back(name + " down " + button(b) + (s.Contains(ssDouble) ? " double" : ""));
  });
  c.SetOnMouseUp([&log, name, button](TObject*, TMouseButton b, TShiftState, int, int) {
    log.push_back(name + " up " + button(b));
  });
  c.SetOnClick([&log, name](TObject*) { log.push_back(name + " click"); });
  c.SetOnDblClick([&log, name](TObject*) { log.push_back(name + " dblclick"); });
}

TEST_F(EventsTest, DoubleClickOrder) {
  struct TCase {
    const char* What;
    TControlStyle Without;
    TMouseButton Button;
    TLog Expected;
  };
  const TCase cases[] = {
      {"left",
       {},
       mbLeft,
       {"p down L", "p click", "p up L", "p dblclick", "p down L double", "p up L"}},
      {"right: no clicks", {}, mbRight, {"p down R", "p up R", "p down R double", "p up R"}},
      {"without csDoubleClicks: two clicks",
       {csDoubleClicks},
       mbLeft,
       {"p down L", "p click", "p up L", "p down L", "p click", "p up L"}},
      {"without csClickEvents: neither clicks nor double clicks",
       {csClickEvents},
       mbLeft,
       {"p down L", "p up L", "p down L double", "p up L"}},
  };
  TForm& f = MakeForm(200, 100);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    auto* p = Child<TCustomControl>(&f, Bounds(10, 10, 50, 50));
    p->SetName("p");
    p->SetControlStyle(p->ControlStyle() - c.Without);
    LogButtons(*p, log);
    backend.DoubleClick(20, 20, c.Button);
    EXPECT_EQ(log, c.Expected);
    log.clear();
    p->Free();
  }
}

// A user's resize of the window below the form's limits: the model keeps the
// limit and puts the window back to it, every time (the peer stands for the
// window here).
TEST_F(EventsTest, AWindowResizedPastItsLimitsIsPutBack) {
  TForm& f = MakeForm(587, 435);
  f.Constraints().SetMinWidth(400);
  THeadlessPeer* window = backend.PeerOf(f);
  ASSERT_NE(window, nullptr);
  for (int width : {350, 330, 300}) {
    SCOPED_TRACE(width);
    const TRect asked = Bounds(f.Left(), f.Top(), width, f.Height());
    window->SetBounds(asked);  // the user dragged the edge
    model::FormResized(f, width - (f.Width() - f.ClientWidth()), f.ClientHeight());
    EXPECT_EQ(f.Width(), 400);
    EXPECT_EQ(window->BoundsRect(), f.BoundsRect());
  }
}

// ---- Wheel ----

// A scrolling box (100 x 100) with a tall child (80 x 300); both log their
// wheel events, and the one named in Handler handles it.
TEST_F(EventsTest, WheelGoesToOnMouseWheelThenDownOrUpThenTheParent) {
  struct TCase {
    const char* What;
    int Delta;
    std::string Handler;
    TLog Expected;
    int Position;  // the box's scroll position afterwards, from 48
  };
  const TCase cases[] = {
      {"down, unhandled: the box scrolls",
       -120,
       "",
       {"child wheel -120 5,53", "child down 5,53", "box wheel -120 5,5", "box down 5,5"},
       96},
      {"up, unhandled",
       120,
       "",
       {"child wheel 120 5,53", "child up 5,53", "box wheel 120 5,5", "box up 5,5"},
       0},
      {"the child's OnMouseWheel", -120, "child wheel", {"child wheel -120 5,53"}, 48},
      {"the child's OnMouseWheelDown",
       -120,
       "child down",
       {"child wheel -120 5,53", "child down 5,53"},
       48},
      {"the box's OnMouseWheelUp",
       120,
       "box up",
       {"child wheel 120 5,53", "child up 5,53", "box wheel 120 5,5", "box up 5,5"},
       48},
      {"no turn: neither down nor up", 0, "", {"child wheel 0 5,53", "box wheel 0 5,5"}, 48},
  };
  TForm& f = MakeForm(200, 200);
  auto* box = Child<TScrollingWinControl>(&f, Bounds(10, 10, 100, 100));
  auto* child = Child<TCustomControl>(box, Bounds(0, 0, 80, 300));
  box->SetName("box");
  child->SetName("child");
  std::string handler;
  for (TControl* c : {static_cast<TControl*>(child), static_cast<TControl*>(box)}) {
    const std::string name = c->Name();
    c->SetOnMouseWheel([&, name](TObject*, TShiftState, int delta, TPoint p, bool& handled) {
      log.push_back(name + " wheel " + std::to_string(delta) + " " + Pt(p.X, p.Y));
      handled = handler == name + " wheel";
    });
    c->SetOnMouseWheelDown([&, name](TObject*, TShiftState, TPoint p, bool& handled) {
      log.push_back(name + " down " + Pt(p.X, p.Y));
      handled = handler == name + " down";
    });
    c->SetOnMouseWheelUp([&, name](TObject*, TShiftState, TPoint p, bool& handled) {
      log.push_back(name + " up " + Pt(p.X, p.Y));
      handled = handler == name + " up";
    });
  }
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    box->VertScrollBar().SetPosition(48);
    handler = c.Handler;
    log.clear();
    backend.Wheel(c.Delta, 15, 15);  // the box's (5, 5): the child's (5, 53)
    EXPECT_EQ(log, c.Expected);
    EXPECT_EQ(box->VertScrollBar().Position(), c.Position);
  }
}

// Turns smaller than a notch add up; each whole notch is one down or up
// event, a turn of two notches two.
TEST_F(EventsTest, WheelDownAndUpComeOncePerWholeNotch) {
  struct TCase {
    const char* What;
    std::vector<int> Turns;
    int Downs, Ups;
  };
  const TCase cases[] = {
      {"one notch", {-120}, 1, 0},
      {"eight steps of 15", {-15, -15, -15, -15, -15, -15, -15, -15}, 1, 0},
      {"two notches at once", {-240}, 2, 0},
      {"half a notch", {60}, 0, 0},
      {"halves up", {60, 60}, 0, 1},
      {"one and a half, then the rest", {180, 60}, 0, 2},
      {"back and forth cancels", {-60, 60, -60, 60}, 0, 0},
      // No wheel turns further between two events: the rest is dropped.
      {"INT_MAX at once", {INT_MAX}, 0, kWheelNotchesAtOnce},
      {"INT_MIN at once, then a notch", {INT_MIN, -120}, kWheelNotchesAtOnce + 1, 0},
      {"two huge turns", {INT_MAX, INT_MIN}, kWheelNotchesAtOnce, kWheelNotchesAtOnce},
  };
  TForm& f = MakeForm(200, 200);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    auto* control = Child<TCustomControl>(&f, Bounds(10, 10, 100, 100));
    int downs = 0, ups = 0;
    control->SetOnMouseWheelDown([&](TObject*, TShiftState, TPoint, bool& h) { ++downs, h = true; });
    control->SetOnMouseWheelUp([&](TObject*, TShiftState, TPoint, bool& h) { ++ups, h = true; });
    for (int turn : c.Turns) backend.Wheel(turn, 20, 20);
    EXPECT_EQ(downs, c.Downs);
    EXPECT_EQ(ups, c.Ups);
    control->Free();
  }
}

// ---- Focus ----

// form 300 x 200
//   a  (10, 10) 50 x 50, TabStop
//   b  (100, 10) 100 x 100, TabStop
//     c  (10, 10) 30 x 30, no TabStop
//   d  (10, 150) 40 x 40, no TabStop
class FocusTest : public ControlsTest {
 protected:
  FocusTest() { Build(); }
  void Build() {
    TForm& f = MakeForm(300, 200);
    a = Make(&f, Bounds(10, 10, 50, 50), "a", true);
    b = Make(&f, Bounds(100, 10, 100, 100), "b", true);
    c = Make(b, Bounds(10, 10, 30, 30), "c", false);
    d = Make(&f, Bounds(10, 150, 40, 40), "d", false);
  }
  TCustomControl* Make(TWinControl* parent, TRect r, const std::string& name, bool tabStop) {
    auto* w = Child<TCustomControl>(parent, r);
    w->SetName(name);
    w->SetTabStop(tabStop);
    w->SetOnEnter([this, name](TObject*) { log.push_back(name + " enter"); });
    w->SetOnExit([this, name](TObject*) {
      TWinControl* now = form->ActiveControl();
      log.push_back(name + " exit, now " + (now ? now->Name() : "none"));
    });
    w->SetOnMouseDown([this, name](TObject*, TMouseButton, TShiftState, int, int) {
      log.push_back(name + " down");
    });
    return w;
  }
  TLog Take() {
    TLog out;
    out.swap(log);
    return out;
  }
  TCustomControl *a, *b, *c, *d;
};

TEST_F(FocusTest, APressMovesTheFocusBeforeItsOwnEvents) {
  struct TStep {
    const char* What;
    TMouseButton Button;
    int X, Y;
    TLog Expected;
    TWinControl* Active;
  };
  const TStep steps[] = {
      {"left on a", mbLeft, 20, 20, {"a enter", "a down"}, a},
      {"a again", mbLeft, 21, 20, {"a down"}, a},
      {"middle on c: its parent b", mbMiddle, 115, 25, {"a exit, now b", "b enter", "c down"}, b},
      {"d cannot take it", mbLeft, 20, 160, {"d down"}, b},
      {"the form cannot either", mbLeft, 250, 180, {}, b},
      {"right on a", mbRight, 20, 20, {"b exit, now a", "a enter", "a down"}, a},
  };
  for (const TStep& s : steps) {
    SCOPED_TRACE(s.What);
    backend.MouseDown(s.Button, s.X, s.Y);
    backend.MouseUp(s.Button, s.X, s.Y);
    EXPECT_EQ(Take(), s.Expected);
    EXPECT_EQ(form->ActiveControl(), s.Active);
  }
  EXPECT_TRUE(a->Focused());

  // From code; a hidden or disabled control, or one of another form, cannot.
  form->SetActiveControl(nullptr);
  EXPECT_EQ(Take(), (TLog{"a exit, now none"}));
  b->SetEnabled(false);
  EXPECT_THROW(form->SetActiveControl(c), std::invalid_argument);
  d->Hide();
  EXPECT_THROW(form->SetActiveControl(d), std::invalid_argument);
  auto other = CreateUnowned<TForm>();
  auto* stranger = Create<TCustomControl>(other.get());
  stranger->SetParent(other.get());
  EXPECT_THROW(form->SetActiveControl(stranger), std::invalid_argument);
  EXPECT_EQ(form->ActiveControl(), nullptr);
  EXPECT_TRUE(Take().empty());
}

// Moving between controls in different containers leaves the old one's
// containers innermost first and enters the new one's outermost first; the
// containers they share hear nothing.
TEST_F(FocusTest, TheFocusLeavesAndEntersTheContainersOnTheWay) {
  // b holds c; add e (TabStop) inside a new container p inside b, and f
  // (TabStop) inside a container q on the form.
  auto* p = Make(b, Bounds(50, 50, 40, 40), "p", false);
  auto* e = Make(p, Bounds(5, 5, 20, 20), "e", true);
  auto* q = Make(form.get(), Bounds(200, 120, 60, 60), "q", false);
  auto* f = Make(q, Bounds(5, 5, 20, 20), "f", true);
  c->SetTabStop(true);
  struct TStep {
    const char* What;
    TWinControl* Next;
    TLog Expected;
  };
  const TStep steps[] = {
      {"into e: b, p, e entered", e, {"b enter", "p enter", "e enter"}},
      {"to c: e and p left, b stays", c, {"e exit, now c", "p exit, now c", "c enter"}},
      {"to f: c and b left, q and f entered",
       f,
       {"c exit, now f", "b exit, now f", "q enter", "f enter"}},
      {"to none: f and q left", nullptr, {"f exit, now none", "q exit, now none"}},
  };
  for (const TStep& s : steps) {
    SCOPED_TRACE(s.What);
    form->SetActiveControl(s.Next);
    EXPECT_EQ(Take(), s.Expected);
    EXPECT_EQ(form->ActiveControl(), s.Next);
  }
}

// Hiding or disabling the active control, or a parent of it, takes the focus
// away from it, with OnExit as for any focus change.
TEST_F(FocusTest, AHiddenOrDisabledControlLosesTheFocus) {
  const std::function<void(bool)> changes[] = {
      [this](bool on) { b->SetVisible(on); },
      [this](bool on) { b->SetEnabled(on); },
  };
  for (const auto& change : changes) {
    form->SetActiveControl(b);
    Take();
    change(false);
    EXPECT_EQ(form->ActiveControl(), nullptr);
    EXPECT_EQ(Take(), (TLog{"b exit, now none"}));
    change(true);
  }
  // Hidden parent: the active child goes too.
  c->SetTabStop(true);
  form->SetActiveControl(c);
  Take();
  b->Hide();
  EXPECT_EQ(form->ActiveControl(), nullptr);
  EXPECT_EQ(Take(), (TLog{"c exit, now none", "b exit, now none"}));  // and its parent
  // Hiding another control leaves the focus where it is.
  form->SetActiveControl(a);
  Take();
  d->Hide();
  EXPECT_EQ(form->ActiveControl(), a);
  EXPECT_TRUE(Take().empty());
}

// Each row frees a control from a focus event, or takes the active control
// away; nothing is raised on a freed control and the focus goes on working.
TEST_F(FocusTest, ControlsFreedOrRemovedAroundTheFocus) {
  enum class TWhat { OldInItsExit, NewInItsEnter, NewInOldsExit, Freed, ParentFreed, Detached };
  struct TCase {
    TWhat What;
    TLog Expected;  // pressing b (at c) while a is active
    bool BLives;
  };
  const TCase cases[] = {
      {TWhat::OldInItsExit, {"a exit, now b", "b enter", "c down"}, true},
      {TWhat::NewInItsEnter, {"a exit, now b", "b enter"}, false},
      {TWhat::NewInOldsExit, {"a exit, now b"}, false},
      {TWhat::Freed, {"b enter", "c down"}, true},
      {TWhat::ParentFreed, {"b enter", "c down"}, true},
      {TWhat::Detached, {"b enter", "c down"}, true},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.What));
    Build();
    TWinControl* holder = nullptr;
    if (k.What == TWhat::ParentFreed) {
      holder = Child<TWinControl>(form.get(), Bounds(0, 0, 70, 70));
      a->SetParent(holder);
    }
    form->SetActiveControl(a);
    TLifeGuard bAlive(b);
    auto* victimB = b;
    switch (k.What) {
      case TWhat::OldInItsExit:
        a->SetOnExit([this](TObject* s) {
          log.push_back("a exit, now " + form->ActiveControl()->Name());
          static_cast<TComponent*>(s)->Free();
        });
        break;
      case TWhat::NewInItsEnter:
        b->SetOnEnter([this](TObject* s) {
          log.push_back("b enter");
          static_cast<TComponent*>(s)->Free();
        });
        break;
      case TWhat::NewInOldsExit:
        a->SetOnExit([this, victimB](TObject*) {
          log.push_back("a exit, now " + form->ActiveControl()->Name());
          victimB->Free();
        });
        break;
      case TWhat::Freed: a->Free(); break;
      case TWhat::ParentFreed: holder->Free(); break;
      case TWhat::Detached: a->SetParent(nullptr); break;
    }
    if (k.What >= TWhat::Freed) {
      EXPECT_EQ(form->ActiveControl(), nullptr);
    }
    Take();
    backend.Click(115, 25);
    EXPECT_EQ(Take(), k.Expected);
    EXPECT_EQ(static_cast<bool>(bAlive), k.BLives);
    EXPECT_EQ(form->ActiveControl(), k.BLives ? b : nullptr);
  }
}

// ---- Context menu ----

// form 300 x 200
//   panel (10, 10) 200 x 150
//     inner (20, 20) 50 x 50
class ContextTest : public ControlsTest {
 protected:
  ContextTest() {
    TForm& f = MakeForm(300, 200);
    f.SetName("form");
    panel = Child<TWinControl>(&f, Bounds(10, 10, 200, 150));
    panel->SetName("panel");
    inner = Child<TCustomControl>(panel, Bounds(20, 20, 50, 50));
    inner->SetName("inner");
    for (TControl* c : {static_cast<TControl*>(&f), static_cast<TControl*>(panel),
                        static_cast<TControl*>(inner)}) {
      const std::string name = c->Name();
      c->SetOnContextPopup([this, name](TObject*, TPoint p, bool& handled) {
        log.push_back(name + " popup " + Pt(p.X, p.Y));
        handled = name == handler;
      });
      c->SetOnMouseUp([this, name](TObject*, TMouseButton, TShiftState, int, int) {
        log.push_back(name + " up");
      });
    }
  }
  TLog Take() {
    TLog out;
    out.swap(log);
    return out;
  }
  TWinControl* panel;
  TCustomControl* inner;
  std::string handler;
};

TEST_F(ContextTest, RightReleasePassesUpUntilHandled) {
  // (35, 35) of the form is (25, 25) of the panel and (5, 5) of inner.
  backend.Click(35, 35, mbRight);
  EXPECT_EQ(Take(), (TLog{"inner up", "inner popup 5,5", "panel popup 25,25", "form popup 35,35"}));
  handler = "panel";
  backend.Click(35, 35, mbRight);
  EXPECT_EQ(Take(), (TLog{"inner up", "inner popup 5,5", "panel popup 25,25"}));
  backend.Click(35, 35, mbLeft);
  EXPECT_EQ(Take(), (TLog{"inner up"}));
  // Released elsewhere: the release belongs to the pressed control, the
  // request to the control under the pointer.
  backend.MouseDown(mbRight, 35, 35);
  backend.MouseUp(mbRight, 250, 180);
  EXPECT_EQ(Take(), (TLog{"inner up", "form popup 250,180"}));
}

TEST_F(ContextTest, AnUnhandledRequestShowsThePopupMenuAndClicksTheChoice) {
  auto* menu = Create<TPopupMenu>(form.get());
  menu->Add("One", [this](TObject*) { log.push_back("One"); });
  menu->Add("Two", [this](TObject*) { log.push_back("Two"); });
  panel->SetPopupMenu(menu);
  bool modal = false;
  int choice = 1;
  backend.SetPopupMenuHook([&](const TPopupMenuRecord&) {
    modal = model::InModalLoop();
    return choice;
  });

  backend.Click(35, 35, mbRight);
  EXPECT_EQ(Take(), (TLog{"inner up", "inner popup 5,5", "panel popup 25,25", "Two"}));
  ASSERT_EQ(backend.PopupMenus().size(), 1u);
  const TPopupMenuRecord& shown = backend.PopupMenus()[0];
  EXPECT_EQ(shown.Form, form.get());
  EXPECT_EQ(shown.Pos, Point(35, 35));
  EXPECT_EQ(shown.Items, (std::vector<std::string>{"One", "Two"}));
  EXPECT_TRUE(modal);
  EXPECT_FALSE(model::InModalLoop());

  // Dismissed: nothing is clicked, and the request still ends there.
  choice = -1;
  backend.Click(35, 35, mbRight);
  EXPECT_EQ(Take(), (TLog{"inner up", "inner popup 5,5", "panel popup 25,25"}));
  // OnContextPopup that handles the request keeps the menu closed.
  handler = "panel";
  backend.Click(35, 35, mbRight);
  EXPECT_EQ(backend.PopupMenus().size(), 2u);
  handler.clear();
  Take();

  // An item freed while the menu is open is not clicked.
  backend.SetPopupMenuHook([&](const TPopupMenuRecord&) {
    menu->Items(1)->Free();
    return 1;
  });
  backend.Click(35, 35, mbRight);
  EXPECT_EQ(Take(), (TLog{"inner up", "inner popup 5,5", "panel popup 25,25"}));
  EXPECT_EQ(menu->Count(), 1);

  // A freed menu is no longer the panel's.
  menu->Free();
  EXPECT_EQ(panel->PopupMenu(), nullptr);
  backend.Click(35, 35, mbRight);
  EXPECT_EQ(Take(), (TLog{"inner up", "inner popup 5,5", "panel popup 25,25", "form popup 35,35"}));
}

// ---- Controls freed in the new handlers ----

TEST_F(EventsTest, ControlFreedInsideItsOwnHandler) {
  enum class TWhere { DblClick, WheelDown, WheelUp, ContextPopup, Enter, CanResize, Limits };
  for (TWhere where : {TWhere::DblClick, TWhere::WheelDown, TWhere::WheelUp, TWhere::ContextPopup,
                       TWhere::Enter, TWhere::CanResize, TWhere::Limits}) {
    SCOPED_TRACE(static_cast<int>(where));
    TForm& f = MakeForm(200, 200);
    auto* victim = Child<TCustomControl>(&f, Bounds(10, 10, 50, 50));
    victim->SetTabStop(true);
    auto* other = Child<TProbe>(&f, Bounds(100, 10, 50, 50), "other", nullptr);
    auto kill = [victim](auto&&...) { victim->Free(); };
    switch (where) {
      case TWhere::DblClick: victim->SetOnDblClick(kill); break;
      case TWhere::WheelDown: victim->SetOnMouseWheelDown(kill); break;
      case TWhere::WheelUp: victim->SetOnMouseWheelUp(kill); break;
      case TWhere::ContextPopup: victim->SetOnContextPopup(kill); break;
      case TWhere::Enter: victim->SetOnEnter(kill); break;
      case TWhere::CanResize: victim->SetOnCanResize(kill); break;
      case TWhere::Limits: victim->SetOnConstrainedResize(kill); break;
    }
    TLifeGuard alive(victim);
    backend.DoubleClick(20, 20);
    if (alive) backend.Wheel(-120, 20, 20);
    if (alive) backend.Wheel(120, 20, 20);
    if (alive) backend.Click(20, 20, mbRight);
    if (alive) victim->SetWidth(70);
    EXPECT_FALSE(alive);
    EXPECT_EQ(f.ControlCount(), 1);
    other->SetOnClick([this](TObject*) { log.push_back("other click"); });
    backend.Click(110, 20);
    EXPECT_EQ(log, (TLog{"other click"}));
    log.clear();
    form.reset();
  }
}

}  // namespace
}  // namespace kyplat::testing
