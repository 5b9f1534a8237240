// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// QTimers drive the model's timers, also from inside a modal message box; the
// message loop ends when the main form closes; a backend may go before the
// controls and timers it served.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "tests/qt/qt_fixture.h"

namespace kyqt::testing {
namespace {

using namespace kyplat;

using QtTimerTest = QtTest;

TEST_F(QtTimerTest, QTimerDrivesTheTimerUntilItIsDisabledInItsOwnHandler) {
  auto timer = CreateUnowned<TTimer>();
  int ticks = 0;
  timer->SetInterval(10);
  timer->SetOnTimer([&](TObject* sender) {
    if (++ticks == 3) static_cast<TTimer*>(sender)->SetEnabled(false);
  });
  EXPECT_EQ(backend.RunningTimerCount(), 1);
  EXPECT_TRUE(WaitUntil([&] { return ticks >= 3; }));
  QTest::qWait(60);
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(timer->Running());
  EXPECT_EQ(backend.RunningTimerCount(), 0);

  // Enabled again, it ticks again.
  timer->SetEnabled(true);
  EXPECT_TRUE(WaitUntil([&] { return ticks >= 4; }));
  timer.reset();
}

TEST_F(QtTimerTest, TimerFreedInItsOwnHandlerStopsForGood) {
  std::unique_ptr<TTimer> timer = CreateUnowned<TTimer>();
  int ticks = 0;
  timer->SetInterval(5);
  timer->SetOnTimer([&](TObject*) {
    ++ticks;
    timer.reset();
  });
  EXPECT_TRUE(WaitUntil([&] { return ticks >= 1; }));
  QTest::qWait(40);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(backend.RunningTimerCount(), 0);
}

TEST_F(QtTimerTest, MessageBoxFromAMouseHandlerRunsWhileTimersTick) {
  const std::string oldTitle = Application.Title();
  Application.SetTitle("Qt backend test");
  MakeForm(200, 100);
  auto* probe = Child<TProbe>(form.get(), Bounds(10, 10, 50, 50), "p", nullptr);
  int result = 0;
  probe->SetOnMouseUp([&](TObject*, TMouseButton, TShiftState, int, int) {
    result = Application.MessageBox("Saved.");
  });
  auto* timer = Create<TTimer>(form.get());
  int ticks = 0;
  QString title, text;
  timer->SetInterval(10);
  timer->SetOnTimer([&](TObject*) {
    ++ticks;
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (ticks >= 3 && box) {
      title = box->windowTitle();
      text = box->text();
      box->button(QMessageBox::Ok)->click();
    }
  });
  Show();

  QTest::mouseClick(&WidgetOf(*probe), Qt::LeftButton, {}, QPoint(5, 5));
  Application.SetTitle(oldTitle);

  EXPECT_EQ(result, IDOK);
  EXPECT_GE(ticks, 3);
  EXPECT_EQ(title, QStringLiteral("Qt backend test"));
  EXPECT_EQ(text, QStringLiteral("Saved."));
  EXPECT_FALSE(model::InModalLoop());
}

TEST_F(QtTimerTest, ClosingTheMainFormEndsTheMessageLoop) {
  TForm* main = nullptr;
  Application.CreateForm(&main);
  main->SetBounds(0, 0, 300, 200);
  // The user closes the window once the loop runs.
  auto* timer = Create<TTimer>(main);
  timer->SetInterval(20);
  timer->SetOnTimer([main](TObject*) {
    if (QWidget* window = Backend().WidgetOf(*main)) window->close();
  });
  // A loop that never ends fails the test instead of hanging it. (The
  // watchdog goes with the test: it must not fire into a later one.)
  bool forced = false;
  QObject watchdog;
  QTimer::singleShot(5000, &watchdog, [&] {
    forced = true;
    QCoreApplication::exit(1);
  });
  Application.Run();
  EXPECT_FALSE(forced);
  EXPECT_EQ(Application.MainForm(), nullptr);  // Run destroyed the forms
}

using QtLifetimeTest = QtTest;

TEST_F(QtLifetimeTest, ControlsAndTimersOutliveABackendThatGoesFirst) {
  // A second backend for this test; the shared one steps aside meanwhile.
  InstallBackend(nullptr);
  auto second = std::make_unique<TQtBackend>();
  InstallBackend(second.get());
  MakeForm(200, 100);
  auto* panel = Child<TPanel>(form.get(), Bounds(10, 10, 100, 60));
  Child<TButton>(panel, Bounds(5, 5, 80, 25));
  Child<TProbe>(panel, Bounds(5, 35, 80, 20), "p", nullptr);
  auto timer = CreateUnowned<TTimer>();
  timer->SetInterval(10);
  timer->SetOnTimer([](TObject*) {});
  form->Show();
  model::Flush();
  QPointer<QWidget> window = second->WidgetOf(*form);
  ASSERT_FALSE(window.isNull());
  EXPECT_TRUE(QTest::qWaitForWindowExposed(window.data()));

  second.reset();  // the widgets go with it
  EXPECT_TRUE(window.isNull());
  EXPECT_NE(&CurrentBackend(), static_cast<TBackend*>(&backend));  // the do-nothing one
  panel->SetBounds(20, 20, 120, 70);  // reaches no widget
  timer.reset();
  form.reset();
  InstallBackend(&backend);
}

}  // namespace
}  // namespace kyqt::testing
