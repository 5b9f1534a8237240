// Qt's pointer events on the peers' widgets reach the model: positions in the
// right client coordinates, shift state, buttons, leaves, the wheel, the
// scroll bar and a splitter drag.

#include <QCursor>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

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
      "p down L 3,4 [Alt L Double]",
      "p click",
      "p up L 3,4 []",
  };
  EXPECT_EQ(log, expected);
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
