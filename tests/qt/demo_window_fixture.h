// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// The demonstration window shown on Qt's offscreen platform, its unfold
// run to the end, for the tests of the screen's scale (test_qt_scale.cpp,
// test_qt_scale_fraction.cpp; each sets QT_SCALE_FACTOR before Qt starts).

#include <QImage>
#include <QWidget>
#include <QtTest/QTest>

#include "demo/unit1.h"
#include "kybar/kybar.h"
#include "kybar/startup.h"
#include "platform/controls/application.h"
#include "qt_fixture.h"

namespace kyqt::testing {

class QtDemoWindowTest : public QtTest {
 protected:
  QtDemoWindowTest() {
    kybar::ResetKyBarStartupForTests();
    kyplat::Application.CreateForm(&demo::Form1);
    bar = demo::Form1->Bar;
    demo::Form1->Show();
    for (int i = 0; i < 20 && bar->ShowTimer()->Enabled(); ++i) bar->ShowTimerTick(bar->ShowTimer());
    bar->Repaint();
    kyplat::model::Flush();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&WidgetOf(*demo::Form1)));
  }
  ~QtDemoWindowTest() override {
    kyplat::Application.DestroyForms();
    demo::Form1 = nullptr;
  }
  // The bar's area of the window in device pixels.
  QImage GrabBar() {
    kyplat::model::Flush();
    return WidgetOf(*bar->PaintBox()).grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  kybar::TKyBar* bar = nullptr;
};

}  // namespace kyqt::testing
