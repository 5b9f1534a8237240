// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// TKyBarWidget in a Qt program on a screen with a device pixel ratio of 2
// (QT_SCALE_FACTOR=2, set before Qt starts; offscreen): the bar takes the
// ratio, a header click at its place in the widget's pixels reports the
// group, and the size hint counts the content in the widget's pixels.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include <QApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "backends/qt/kybar_widget.h"
#include "backends/qt/qt_backend.h"
#include "kybar/kybar.h"
#include "platform/backend.h"
#include "platform/text/font_engine.h"

namespace kyqt {
namespace {

using namespace kyplat;

int gArgc = 1;
char gArg0[] = "test_qt_widget_scale";
char* gArgv[] = {gArg0, nullptr};

class TScaledEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_SCALE_FACTOR", "2", 1);
    FApp = std::make_unique<QApplication>(gArgc, gArgv);
    InstallFontEngine(CreateFixedTestEngine());
  }
  void TearDown() override {
    InstallFontEngine(nullptr);
    FApp.reset();
  }

 private:
  std::unique_ptr<QApplication> FApp;
};

[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new TScaledEnvironment);

void Send(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent event(type, QPointF(at), QPointF(widget.mapToGlobal(at)), button, held, Qt::NoModifier);
  QApplication::sendEvent(&widget, &event);
}

TEST(KyBarWidgetScaled, FollowsTheScreenAndTogglesAtTheScaledHeader) {
  QMainWindow window;
  auto* pane = new TKyBarWidget;
  window.setCentralWidget(pane);
  kybar::TKyBar& bar = pane->Bar();
  bar.BeginUpdate();
  pane->addGroup("Tasks", true);
  kybar::TKyGroup* details = pane->addGroup("Details");
  pane->addLine(details, "one two three");
  bar.EndUpdate();
  bar.SetAnimate(false);
  window.resize(240, 400);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QCoreApplication::processEvents();
  ASSERT_EQ(pane->devicePixelRatioF(), 2.0);
  EXPECT_EQ(bar.Scale(), 2);

  // The content in the screen's pixels, the hint in the widget's.
  EXPECT_EQ(pane->sizeHint().height(), (bar.ContentHeight() + 1) / 2);  // covering it

  QWidget* box = dynamic_cast<TQtBackend&>(CurrentBackend()).WidgetOf(*bar.PaintBox());
  ASSERT_NE(box, nullptr);
  QSignalSpy toggles(pane, &TKyBarWidget::groupToggled);
  const TRect header = bar.Groups().Items(1)->HeaderRect();
  const QPoint at((header.Left + 40) / 2, (header.Top + header.Bottom) / 4);
  Send(*box, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
  Send(*box, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  Send(*box, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  QCoreApplication::processEvents();
  ASSERT_EQ(toggles.count(), 1);
  EXPECT_EQ(toggles[0][0].toInt(), 1);
  EXPECT_FALSE(toggles[0][1].toBool());
}

}  // namespace
}  // namespace kyqt
