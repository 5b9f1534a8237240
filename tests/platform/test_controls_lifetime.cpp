// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The owner tree, objects freed from inside their own handlers, timers on the
// virtual clock, the modal message box and the application object. The
// sanitizer build proves that nothing is used after it was freed.

#include "test_controls_fixture.h"

namespace kyplat::testing {
namespace {

using LifetimeTest = ControlsTest;

class TLogged : public TComponent {
 public:
  TLogged(TComponent* owner, std::string name, TLog* log) : TComponent(owner), FLog(log) {
    SetName(std::move(name));
  }
  ~TLogged() override { FLog->push_back(Name()); }

 private:
  TLog* FLog;
};

TEST_F(LifetimeTest, OwnerFreesWhatItOwnsNewestFirst) {
  {
    auto root = CreateUnowned<TLogged>("root", &log);
    auto* a = Create<TLogged>(root.get(), "a", &log);
    Create<TLogged>(a, "a1", &log);
    Create<TLogged>(a, "a2", &log);
    auto* b = Create<TLogged>(root.get(), "b", &log);
    Create<TLogged>(root.get(), "c", &log);
    EXPECT_EQ(root->ComponentCount(), 3);
    EXPECT_EQ(root->FindComponent("b"), b);
    b->Free();
    EXPECT_EQ(log, (TLog{"b"}));
    EXPECT_EQ(root->ComponentCount(), 2);
    log.clear();
  }
  EXPECT_EQ(log, (TLog{"root", "c", "a", "a2", "a1"}));
}

TEST_F(LifetimeTest, FactoriesCheckTheirOwner) {
  EXPECT_THROW(Create<TLogged>(nullptr, "x", &log), std::invalid_argument);
  auto lone = CreateUnowned<TLogged>("lone", &log);
  EXPECT_THROW(lone->Free(), std::logic_error);
}

// Each row frees the control from inside one of its own handlers; the
// dispatcher then must not touch it, and input goes on working.
TEST_F(LifetimeTest, ControlFreedInsideItsOwnHandler) {
  enum class TWhere { Move, Down, Click, Up, Wheel, Leave };
  for (TWhere where :
       {TWhere::Move, TWhere::Down, TWhere::Click, TWhere::Up, TWhere::Wheel, TWhere::Leave}) {
    SCOPED_TRACE(static_cast<int>(where));
    TForm& f = MakeForm(200, 200);
    auto* victim = Child<TProbe>(&f, Bounds(10, 10, 50, 50), "victim", nullptr);
    Child<TProbe>(&f, Bounds(100, 10, 50, 50), "other", &log);
    auto kill = [victim](auto&&...) { victim->Free(); };
    switch (where) {
      case TWhere::Move: victim->SetOnMouseMove(kill); break;
      case TWhere::Down: victim->SetOnMouseDown(kill); break;
      case TWhere::Click: victim->SetOnClick(kill); break;
      case TWhere::Up: victim->SetOnMouseUp(kill); break;
      case TWhere::Wheel: victim->SetOnMouseWheel(kill); break;
      case TWhere::Leave: break;
    }
    if (where == TWhere::Leave) {
      // Freed by the parent's handler of the notification the victim passed on.
      f.SetOnMouseMove([&f, victim](TObject*, TShiftState, int, int) {
        if (f.ControlCount() == 2) victim->Free();
      });
    }
    backend.MouseMove(20, 20);
    backend.MouseDown(mbLeft, 20, 20);
    backend.MouseUp(mbLeft, 20, 20);
    backend.Wheel(-120, 20, 20);
    backend.MouseMove(5, 5);
    EXPECT_EQ(f.ControlCount(), 1);
    log.clear();
    backend.Click(110, 20);
    EXPECT_EQ(log, (TLog{"other enter", "other downL 10,10", "other click", "other upL 10,10"}));
    log.clear();
  }
}

TEST_F(LifetimeTest, ControlFreeingItsParentFromAHandler) {
  TForm& f = MakeForm(200, 200);
  auto* panel = Child<TWinControl>(&f, Bounds(0, 0, 100, 100));
  auto* button = Child<TProbe>(panel, Bounds(10, 10, 20, 20), "button", &log);
  button->SetOnClick([panel](TObject*) { panel->Free(); });
  backend.Click(15, 15);
  // The button lives on (the form owns it) without a parent.
  EXPECT_EQ(button->Parent(), nullptr);
  EXPECT_EQ(button->Peer(), nullptr);
  EXPECT_EQ(f.ControlCount(), 0);
  // It still got its release; the capture then ended over the form.
  EXPECT_EQ(log, (TLog{"button enter", "button downL 5,5", "button click", "button upL 5,5",
                       "button leave"}));
}

TEST_F(LifetimeTest, TimersFireInDueOrderTiesInStartOrder) {
  std::vector<std::pair<std::string, std::int64_t>> ticks;
  auto make = [&](const char* name, int interval) {
    auto t = CreateUnowned<TTimer>();
    t->SetInterval(interval);
    t->SetOnTimer([&ticks, name, this](TObject*) { ticks.emplace_back(name, backend.Now()); });
    return t;
  };
  auto a = make("a", 30);
  auto b = make("b", 50);
  auto c = make("c", 30);
  backend.Advance(100);
  using Ticks = std::vector<std::pair<std::string, std::int64_t>>;
  EXPECT_EQ(ticks, (Ticks{{"a", 30},
                          {"c", 30},
                          {"b", 50},
                          {"a", 60},
                          {"c", 60},
                          {"a", 90},
                          {"c", 90},
                          {"b", 100}}));
  EXPECT_EQ(backend.Now(), 100);

  // Disabled timers stop; enabling starts a new period from now; a new
  // interval restarts the period.
  ticks.clear();
  a->SetEnabled(false);
  b->SetInterval(25);   // next at 125; restarted after c, so c goes first on a tie
  backend.Advance(15);  // c is due at 120, a would have been
  a->SetEnabled(true);  // at 115: next at 145
  backend.Advance(35);  // up to 150
  EXPECT_EQ(ticks, (Ticks{{"c", 120}, {"b", 125}, {"a", 145}, {"c", 150}, {"b", 150}}));

  // Without a handler a timer does not run.
  auto idle = CreateUnowned<TTimer>();
  EXPECT_FALSE(idle->Running());
  EXPECT_EQ(backend.RunningTimerCount(), 3);
}

TEST_F(LifetimeTest, TimerDisabledOrFreedInsideItsOwnTick) {
  TForm& f = MakeForm(10, 10);
  int ticksA = 0, ticksB = 0, ticksC = 0, ticksD = 0;
  auto* a = Create<TTimer>(&f);  // disables itself
  a->SetInterval(10);
  a->SetOnTimer([&](TObject* sender) {
    ++ticksA;
    static_cast<TTimer*>(sender)->SetEnabled(false);
  });
  auto* b = Create<TTimer>(&f);  // owned: frees itself
  b->SetInterval(10);
  b->SetOnTimer([&, b](TObject*) {
    ++ticksB;
    b->Free();
  });
  std::unique_ptr<TTimer> c = CreateUnowned<TTimer>();  // ownerless: its holder lets go
  c->SetInterval(10);
  c->SetOnTimer([&](TObject*) {
    ++ticksC;
    c.reset();
  });
  auto d = CreateUnowned<TTimer>();  // goes on ticking
  d->SetInterval(10);
  d->SetOnTimer([&](TObject*) { ++ticksD; });
  backend.Advance(50);
  EXPECT_EQ(ticksA, 1);
  EXPECT_EQ(ticksB, 1);
  EXPECT_EQ(ticksC, 1);
  EXPECT_EQ(ticksD, 5);
  EXPECT_EQ(f.ComponentCount(), 1);
  EXPECT_EQ(c, nullptr);
  EXPECT_EQ(backend.RunningTimerCount(), 1);
}

TEST_F(LifetimeTest, ModalMessageBoxFromAMouseHandlerWhileTimersTick) {
  TForm& f = MakeForm(200, 200);
  Application.SetTitle("Demo");
  auto* box = Child<TProbe>(&f, Bounds(10, 10, 50, 50), "box", &log);
  auto* other = Child<TProbe>(&f, Bounds(100, 10, 50, 50), "other", &log);
  (void)other;
  // A 30 ms animation that draws on the box's canvas at every tick.
  auto timer = CreateUnowned<TTimer>();
  timer->SetInterval(30);
  int ticks = 0;
  timer->SetOnTimer([&](TObject*) {
    ++ticks;
    box->Canvas().SetPixel(0, 0, RGB(static_cast<std::uint8_t>(ticks), 0, 0));
  });
  box->SetOnMouseUp([&](TObject*, TMouseButton, TShiftState, int, int) {
    log.push_back("handler opens the box");
    ShowMessage("you clicked on item nuber 4");
    log.push_back("handler resumes");
  });
  int presentsDuringBox = 0;
  backend.SetMessageBoxHook([&](const TMessageBoxRecord& record) {
    EXPECT_TRUE(model::InModalLoop());
    EXPECT_EQ(record.Text, "you clicked on item nuber 4");
    const int before = backend.PeerOf(*box)->PresentCount();
    backend.Advance(100);  // three ticks while the box is open
    presentsDuringBox = backend.PeerOf(*box)->PresentCount() - before;
    backend.MouseMove(110, 20);  // the form is disabled under the box: ignored
    backend.Leave();             // but a leave gets through
  });
  backend.MouseMove(20, 20);
  log.clear();
  backend.Click(20, 20);

  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(presentsDuringBox, 3);  // each tick's drawing reached the screen
  EXPECT_EQ(backend.Presented(*box)->Canvas().Pixel(0, 0), RGB(3, 0, 0));
  ASSERT_EQ(backend.MessageBoxes().size(), 1u);
  EXPECT_EQ(backend.MessageBoxes()[0].Caption, "Demo");
  EXPECT_EQ(log, (TLog{"box downL 10,10", "box click", "box upL 10,10", "handler opens the box",
                       "box leave", "handler resumes"}));
  EXPECT_FALSE(model::InModalLoop());
}

class TBuiltForm : public TForm {
 public:
  explicit TBuiltForm(TComponent* owner) : TForm(owner) {
    Button = Create<TProbe>(this, "button", nullptr);
    Button->SetParent(this);
    SetOnCreate([this](TObject*) { CreatedWith = ControlCount(); });
  }
  TProbe* Button;
  int CreatedWith = -1;
};

TBuiltForm* gForm = nullptr;

TEST_F(LifetimeTest, ApplicationCreatesRunsAndEndsWithTheMainForm) {
  Application.Initialize();
  Application.CreateForm(&gForm);
  ASSERT_NE(gForm, nullptr);
  EXPECT_EQ(gForm->CreatedWith, 1);  // OnCreate after the controls were built
  EXPECT_EQ(Application.MainForm(), gForm);
  EXPECT_FALSE(gForm->Visible());

  TLog destroyed;
  Create<TLogged>(gForm, "owned by the form", &destroyed);
  int rounds = 0;
  backend.SetLoopDriver([&] {
    ++rounds;
    EXPECT_TRUE(gForm->Visible());
    model::CloseRequested(*gForm);  // the user closes the window
  });
  Application.Run();
  EXPECT_EQ(rounds, 1);
  EXPECT_EQ(destroyed, (TLog{"owned by the form"}));  // the forms are gone
  EXPECT_EQ(Application.MainForm(), nullptr);
}

TEST_F(LifetimeTest, ExceptionsFromHandlersAreReportedNotPropagated) {
  TForm& f = MakeForm(100, 100);
  auto* box = Child<TProbe>(&f, Bounds(0, 0, 50, 50), "box", nullptr);
  box->SetOnMouseMove([](TObject*, TShiftState, int, int) { throw std::runtime_error("boom"); });
  std::string reported;
  Application.SetOnException([&](const std::exception& e) { reported = e.what(); });
  EXPECT_NO_THROW(backend.MouseMove(5, 5));
  EXPECT_EQ(reported, "boom");
}

}  // namespace
}  // namespace kyplat::testing
