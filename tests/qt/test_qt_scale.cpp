// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The demonstration window on a screen with a device pixel ratio of 2
// (QT_SCALE_FACTOR=2, set below before Qt starts; offscreen): the bar takes
// the ratio from the screen, presents one buffer pixel per device pixel, and
// its picture is not the 1x picture blown up.

#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>
#include <QMouseEvent>
#include <QImage>
#include <QScreen>
#include <QtTest/QTest>

#include "demo/unit1.h"
#include "demo_window_fixture.h"
#include "kybar/kybar.h"
#include "platform/controls/application.h"

namespace kyqt::testing {
namespace {

// Before the fixture's application exists: Qt reads it once.
const bool kScaleFactorSet = setenv("QT_SCALE_FACTOR", "2", 1) == 0;

using namespace kyplat;

using QtScaleTest = QtDemoWindowTest;

TEST_F(QtScaleTest, TheBarDrawsInDevicePixels) {
  ASSERT_TRUE(kScaleFactorSet);
  ASSERT_EQ(WidgetOf(*demo::Form1).devicePixelRatioF(), 2.0) << "QT_SCALE_FACTOR=2 expected";
  EXPECT_TRUE(bar->ScaleFromScreen());
  EXPECT_EQ(bar->Scale(), 2);
  const TBitmap& buffer = *bar->PaintBox()->Buffer();
  EXPECT_EQ(buffer.Width(), 2 * bar->PaintBox()->Width());

  // The window is twice its logical size in device pixels.
  const QImage window = WidgetOf(*demo::Form1).grab().toImage();
  EXPECT_EQ(window.width(), 2 * demo::Form1->ClientWidth());
  EXPECT_EQ(window.height(), 2 * demo::Form1->ClientHeight());

  // One buffer pixel per device pixel: the grabbed paint box is the buffer.
  const QImage shown = GrabBar();
  ASSERT_EQ(shown.width(), buffer.Width());
  const int rows = std::min(shown.height(), buffer.Height());
  int different = 0;
  for (int y = 0; y < rows; ++y) {
    const std::uint8_t* row = buffer.ScanLine(y);
    for (int x = 0; x < buffer.Width(); ++x) {
      const QRgb c = shown.pixel(x, y);
      if (qRed(c) != row[3 * x + 2] || qGreen(c) != row[3 * x + 1] || qBlue(c) != row[3 * x]) ++different;
    }
  }
  EXPECT_EQ(different, 0);
}

TEST_F(QtScaleTest, ThePictureIsNotTheOneTimesPictureBlownUp) {
  const QImage crisp = GrabBar();
  // The program asks for 1: Qt enlarges the 1x buffer to the screen.
  bar->SetScale(1);
  EXPECT_FALSE(bar->ScaleFromScreen());
  EXPECT_EQ(bar->PaintBox()->Buffer()->Width(), bar->PaintBox()->Width());
  const QImage blown = GrabBar();
  ASSERT_EQ(blown.width(), crisp.width());
  // The 1x picture enlarged: every 2 x 2 block one colour.
  int blocks = 0;
  int uniform = 0;
  int crispUniform = 0;
  for (int y = 0; y + 1 < std::min(blown.height(), crisp.height()); y += 2)
    for (int x = 0; x + 1 < blown.width(); x += 2) {
      ++blocks;
      const auto same = [&](const QImage& i) {
        const QRgb c = i.pixel(x, y);
        return i.pixel(x + 1, y) == c && i.pixel(x, y + 1) == c && i.pixel(x + 1, y + 1) == c;
      };
      if (same(blown)) ++uniform;
      if (same(crisp)) ++crispUniform;
    }
  EXPECT_EQ(uniform, blocks);
  // The picture at 2 has detail inside the blocks (text, edges, the photo).
  EXPECT_LT(crispUniform, blocks - blocks / 50);
  // Back to the screen's ratio.
  bar->FollowScreenScale();
  EXPECT_EQ(bar->Scale(), 2);
}

TEST_F(QtScaleTest, AClickAtTheScaledPlaceReachesTheItem) {
  std::vector<int> clicks;
  bar->SetOnMenuItemClick([&](TObject*, int id) { clicks.push_back(id); });
  kybar::TKyMenuItem* item = nullptr;
  for (const auto& i : bar->Groups().Items(0)->Items())
    if (auto* m = dynamic_cast<kybar::TKyMenuItem*>(i.get()); m && m->Caption() == "View as a slide show")
      item = m;
  ASSERT_NE(item, nullptr);
  // The item's rectangle is in device pixels; the widget's positions are logical.
  const TRect r = item->ItemRect();
  QWidget& box = WidgetOf(*bar->PaintBox());
  const QPoint at((r.Left + r.Right) / 4, (r.Top + r.Bottom) / 4);
  // Qt's events in the widget's (logical) coordinates, as the window system
  // delivers them.
  const auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), QPointF(box.mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&box, &event);
  };
  send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(bar->Hot(), item);
  send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
  model::Flush();
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0], 4);
}

}  // namespace
}  // namespace kyqt::testing
