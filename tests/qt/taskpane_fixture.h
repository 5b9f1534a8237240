// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// What the KyTaskPane tests share: the QApplication (the fixed test face
// unless a test installs another engine), waiting, and input sent where a
// user's would land.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QWidget>

#include "backends/qt/kytaskpane.h"
#include "backends/qt/qt_backend.h"
#include "platform/text/font_engine.h"

namespace kyqt {

class TTaskPaneEnvironment final : public ::testing::Environment {
 public:
  explicit TTaskPaneEnvironment(const char* scaleFactor) : FScaleFactor(scaleFactor) {}
  void SetUp() override {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (FScaleFactor != nullptr) setenv("QT_SCALE_FACTOR", FScaleFactor, 1);
    FApp = std::make_unique<QApplication>(FArgc, FArgv);
    kyplat::InstallFontEngine(kyplat::CreateFixedTestEngine());
  }
  void TearDown() override {
    kyplat::InstallFontEngine(nullptr);
    FApp.reset();
  }

 private:
  const char* FScaleFactor;
  int FArgc = 1;
  char FArg0[16] = "test_taskpane";
  char* FArgv[2] = {FArg0, nullptr};
  std::unique_ptr<QApplication> FApp;
};

inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 3000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > timeoutMs) return false;
    QTest::qWait(5);
  }
  return true;
}

inline void ShowAndWait(QWidget& window) {
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QCoreApplication::processEvents();
}

// A click at a point of the pane, sent to the child widget under it (the
// bar draws in child widgets), after a move there from the pane's corner.
inline void ClickAt(QWidget& pane, QPoint at) {
  QWidget* child = pane.childAt(at);
  if (child == nullptr) throw std::logic_error("nothing of the pane at the point");
  QTest::mouseMove(child, child->mapFrom(&pane, QPoint(1, 1)));
  QTest::mouseMove(child, child->mapFrom(&pane, at));
  QTest::mouseClick(child, Qt::LeftButton, {}, child->mapFrom(&pane, at));
}

// A key pressed and released on the bar, which first takes the focus.
inline void KeyClickOnBar(KyTaskPane& pane, Qt::Key key) {
  auto& backend = dynamic_cast<TQtBackend&>(kyplat::CurrentBackend());
  pane.Bar().SetFocus();
  QWidget* widget = backend.WidgetOf(pane.Bar());
  if (widget == nullptr) throw std::logic_error("the bar has no widget");
  QTest::keyClick(widget, key);
}

}  // namespace kyqt
