// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// Qt's pointer events on the peers' widgets reach the model: positions in the
// right client coordinates, shift state, buttons, leaves, the wheel, the
// scroll bar and a splitter drag.

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include "tests/qt/qt_fixture.h"

namespace kyqt::testing {
namespace {

using namespace kyplat;

// A turn of the wheel over a point of the widget, as the window system sends it.
void Wheel(QWidget& widget, QPoint pos, int delta, Qt::KeyboardModifiers modifiers = {}) {
  QWheelEvent event(QPointF(pos), QPointF(widget.mapToGlobal(pos)), QPoint(), QPoint(0, delta),
                    Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&widget, &event);
}

using QtInputTest = QtTest;

TEST_F(QtInputTest, MouseEventsReachTheControlInItsClientCoordinatesWithShiftState) {
  // The probe sits in a panel, so the widget's own coordinates, the form's
  // and the probe's all differ.
  MakeForm(300, 200);
  auto* panel = Child<TPanel>(form.get(), Bounds(40, 30, 200, 150));
  auto* probe = Child<TProbe>(panel, Bounds(15, 10, 100, 60), "p", &log);
  Show();
  QWidget& w = WidgetOf(*probe);

  QTest::mouseMove(&w, QPoint(5, 7));
  QTest::mousePress(&w, Qt::RightButton, {}, QPoint(6, 8));
  QTest::mousePress(&w, Qt::LeftButton, Qt::ShiftModifier, QPoint(7, 9));
  QTest::mouseMove(&w, QPoint(30, 12));
  QTest::mouseRelease(&w, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, QPoint(31, 13));
  QTest::mouseRelease(&w, Qt::RightButton, {}, QPoint(32, 14));
  QTest::mouseDClick(&w, Qt::LeftButton, Qt::AltModifier, QPoint(3, 4));
  QTest::mouseRelease(&w, Qt::LeftButton, {}, QPoint(3, 4));

  const TLog expected = {
      "p enter",
      "p move 5,7 []",
      "p down R 6,8 [R]",
      "p down L 7,9 [Shift L R]",
      "p move 30,12 [L R]",
      // A left press and release on the control: the model's click, first.
      "p click",
      "p up L 31,13 [Shift Ctrl R]",
      "p up R 32,14 []",
      // Qt's double click event alone: the second press of a double click.
      "p dblclick",
      "p down L 3,4 [Alt L Double]",
      "p up L 3,4 []",
  };
  EXPECT_EQ(log, expected);
}

// A double click gives press, click, release, then the double click before
// the second press, which makes no click of its own.
TEST_F(QtInputTest, ADoubleClickThroughTheWindowGivesTheDesktopOrder) {
  MakeForm(300, 200);
  Child<TProbe>(form.get(), Bounds(20, 30, 100, 60), "p", &log);
  Show();
  QWindow* window = WidgetOf(*form).windowHandle();
  ASSERT_NE(window, nullptr);
  QTest::mouseMove(window, QPoint(25, 35));
  log.clear();
  // Two presses through the window system: Qt makes the second one its
  // double click event.
  // (No modifiers: through the window they would stay set for later tests.)
  QTest::mouseDClick(window, Qt::LeftButton, {}, QPoint(25, 35));

  const TLog expected = {
      "p down L 5,5 [L]", "p click", "p up L 5,5 []",
      "p dblclick",       "p down L 5,5 [L Double]", "p up L 5,5 []",
  };
  EXPECT_EQ(log, expected);
}

TEST_F(QtInputTest, RightReleaseShowsThePopupMenuAtThePointerAndClicksTheChosenItem) {
  MakeForm(300, 200);
  auto* probe = Child<TProbe>(form.get(), Bounds(20, 30, 100, 60), "p", nullptr);
  probe->SetOnMouseUp([&](TObject*, TMouseButton, TShiftState, int, int) { log.push_back("up"); });
  auto* menu = Create<TPopupMenu>(form.get());
  menu->Add("Open", [&](TObject*) { log.push_back("Open"); });
  menu->Add("Close", [&](TObject*) { log.push_back("Close"); });
  probe->SetPopupMenu(menu);
  Show();
  QWidget& w = WidgetOf(*probe);

  // The menu runs its own loop; choose the second item from inside it (and
  // give up after a while rather than hang).
  QStringList shown;
  QPoint at;
  QTimer chooser;
  int ticks = 0;
  QObject::connect(&chooser, &QTimer::timeout, [&] {
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!popup) {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* menuWidget = qobject_cast<QMenu*>(top); menuWidget && menuWidget->isVisible())
          popup = menuWidget;
    }
    if (!popup) {
      // Never found: close whatever menu may be open so that its loop ends.
      if (++ticks > 500) {
        chooser.stop();
        for (QWidget* top : QApplication::topLevelWidgets())
          if (qobject_cast<QMenu*>(top)) top->close();
      }
      return;
    }
    chooser.stop();
    at = popup->pos();
    for (const QAction* action : popup->actions()) shown << action->text();
    if (popup->actions().size() > 1)
      QTest::mouseClick(popup, Qt::LeftButton, {},
                        popup->actionGeometry(popup->actions().at(1)).center());
    if (popup->isVisible()) popup->close();
  });
  chooser.start(10);
  QTest::mousePress(&w, Qt::RightButton, {}, QPoint(6, 8));
  QTest::mouseRelease(&w, Qt::RightButton, {}, QPoint(6, 8));
  chooser.stop();

  EXPECT_EQ(shown, (QStringList{"Open", "Close"}));
  EXPECT_EQ(at, w.mapToGlobal(QPoint(6, 8)));
  EXPECT_EQ(log, (TLog{"up", "Close"}));
}

TEST_F(QtInputTest, ScrolledChildGetsPositionsOfItsOwnClientArea) {
  MakeForm(300, 200);
  auto* box = Child<TScrollingWinControl>(form.get(), Bounds(20, 10, 150, 100));
  auto* tall = Child<TProbe>(box, Bounds(0, 0, 120, 400), "t", &log);
  Show();
  box->VertScrollBar().SetPosition(150);
  model::Flush();
  QWidget& w = WidgetOf(*tall);
  ASSERT_EQ(w.geometry(), QRect(0, -150, 120, 400));

  // Point (10, 20) of the box's window is row 170 of the scrolled child.
  QTest::mouseMove(&WidgetOf(*box), QPoint(10, 20));
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "t move 10,170 []");
}

TEST_F(QtInputTest, LeavingForAnotherControlANativeWidgetOrTheWindowReachesTheModel) {
  MakeForm(300, 200);
  auto* probe = Child<TProbe>(form.get(), Bounds(10, 10, 80, 80), "a", &log);
  auto* button = Child<TButton>(form.get(), Bounds(120, 10, 80, 25));
  auto* panel = Child<TPanel>(form.get(), Bounds(10, 120, 200, 60));
  Show();
  QWidget& a = WidgetOf(*probe);
  QWidget& window = WidgetOf(*form);

  QTest::mouseMove(&a, QPoint(5, 5));
  QTest::mouseMove(&WidgetOf(*button), QPoint(10, 10));  // a native widget
  QTest::mouseMove(&a, QPoint(6, 6));
  QTest::mouseMove(&WidgetOf(*panel), QPoint(10, 10));
  QTest::mouseMove(&a, QPoint(7, 7));
  QCursor::setPos(window.mapToGlobal(QPoint(-50, -50)));  // out of the window
  QTest::qWait(1);

  const TLog expected = {
      "a enter", "a move 5,5 []", "a leave", "a enter", "a move 6,6 []", "a leave",
      "a enter", "a move 7,7 []", "a leave",
  };
  EXPECT_EQ(log, expected);
}

TEST_F(QtInputTest, WheelAndScrollBarScrollTheControl) {
  MakeForm(300, 200);
  auto* box = Child<TScrollingWinControl>(form.get(), Bounds(10, 10, 150, 100));
  auto* tall = Child<TProbe>(box, Bounds(0, 0, 120, 300), "t", nullptr);
  Show();
  QWidget& boxWidget = WidgetOf(*box);
  QWidget& tallWidget = WidgetOf(*tall);
  auto* bar = boxWidget.findChild<QScrollBar*>();
  ASSERT_NE(bar, nullptr);

  // The bar along the right edge, 17 wide; positions 0 .. range - page.
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->orientation(), Qt::Vertical);
  EXPECT_EQ(bar->geometry(), QRect(150 - 17, 0, 17, 100));
  EXPECT_EQ(bar->maximum(), 300 - 100);
  EXPECT_EQ(bar->pageStep(), 100);

  struct TStep {
    const char* What;
    std::function<void()> Act;
    int Position;
  };
  // Over the child at the box's point (10, 10), wherever the child has
  // scrolled to.
  const auto overChild = [&](int delta) {
    Wheel(tallWidget, tallWidget.mapFrom(&boxWidget, QPoint(10, 10)), delta);
  };
  const TStep steps[] = {
      // 48 pixels a notch, clamped to 0 .. 200.
      {"one notch down over the child", [&] { overChild(-120); }, 48},
      {"three notches up", [&] { overChild(360); }, 0},
      {"ten notches down", [&] { overChild(-1200); }, 200},
      {"one notch up over the bar", [&] { Wheel(*bar, QPoint(8, 50), 120); }, 152},
      {"the user drags the thumb", [&] { bar->setValue(100); }, 100},
      {"the user clicks the arrow",
       [&] { bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); }, 108},
  };
  for (const TStep& step : steps) {
    step.Act();
    EXPECT_EQ(box->VertScrollBar().Position(), step.Position) << step.What;
    EXPECT_EQ(tall->Top(), -step.Position) << step.What;
    EXPECT_EQ(tallWidget.y(), -step.Position) << step.What;
    EXPECT_EQ(bar->value(), step.Position) << step.What;
  }

  // Content that fits: the bar goes away.
  tall->SetHeight(50);
  model::Flush();
  EXPECT_FALSE(bar->isVisible());
}

TEST_F(QtInputTest, SplitterDragResizesItsNeighbourLiveAndSnaps) {
  MakeForm(400, 200);
  auto* left = Child<TProbe>(form.get(), Bounds(0, 0, 150, 200), "left", nullptr);
  left->SetAlign(alLeft);
  auto* splitter = Child<TSplitter>(form.get(), Bounds(150, 0, 3, 200));
  splitter->SetResizeStyle(rsUpdate);
  auto* rest = Child<TPanel>(form.get(), Bounds(153, 0, 247, 200));
  rest->SetAlign(alClient);
  Show();
  QWidget& handle = WidgetOf(*splitter);
  ASSERT_EQ(handle.geometry(), QRect(150, 0, 3, 200));

  // Positions are the splitter's own, which moves with the neighbour: the
  // width follows x - 1 (the press point) from the current width.
  QTest::mousePress(&handle, Qt::LeftButton, {}, QPoint(1, 50));
  struct TMove {
    int X;
    int Width;
  };
  const TMove moves[] = {
      {-40, 150 - 41},  // narrower, live
      {-79, 0},         // 109 - 80 = 29: at most MinSize (30) snaps shut
      {101, 100},       // dragged open again from 0
  };
  for (const TMove& move : moves) {
    QTest::mouseMove(&handle, QPoint(move.X, 50));
    EXPECT_EQ(left->Width(), move.Width) << "x " << move.X;
    EXPECT_EQ(WidgetOf(*left).width(), move.Width) << "x " << move.X;
    EXPECT_EQ(handle.x(), move.Width) << "x " << move.X;
    EXPECT_EQ(rest->Left(), move.Width + 3) << "x " << move.X;
  }
  QTest::mouseRelease(&handle, Qt::LeftButton, {}, QPoint(1, 50));
  EXPECT_EQ(left->Width(), 100);
}

TEST_F(QtInputTest, ControlFreedInItsOwnMouseHandlerLeavesNothingBehind) {
  MakeForm(200, 100);
  auto* probe = Child<TProbe>(form.get(), Bounds(10, 10, 50, 50), "p", nullptr);
  probe->SetOnMouseUp([](TObject* sender, TMouseButton, TShiftState, int, int) {
    static_cast<TProbe*>(sender)->Free();
  });
  auto* button = Child<TButton>(form.get(), Bounds(100, 10, 80, 25));
  button->SetOnClick([](TObject* sender) { static_cast<TButton*>(sender)->Free(); });
  Show();
  QPointer<QWidget> probeWidget = &WidgetOf(*probe);
  QPointer<QWidget> buttonWidget = &WidgetOf(*button);

  QTest::mouseClick(probeWidget.data(), Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseClick(buttonWidget.data(), Qt::LeftButton, {}, QPoint(5, 5));

  EXPECT_EQ(form->ControlCount(), 0);
  // Hidden at once, deleted once Qt is back in its loop.
  EXPECT_TRUE(!probeWidget || !probeWidget->isVisible());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(probeWidget.isNull());
  EXPECT_TRUE(buttonWidget.isNull());
  // The form still takes input.
  QTest::mouseMove(&WidgetOf(*form), QPoint(150, 80));
}

}  // namespace
}  // namespace kyqt::testing
