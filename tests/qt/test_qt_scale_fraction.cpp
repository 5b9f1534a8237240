// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The demonstration window on a screen whose device pixel ratio lies
// between the old steps (QT_SCALE_FACTOR from KY_TEST_SCALE_FACTOR, set
// before Qt starts; offscreen; one program per factor): the bar takes the
// ratio as it is, its buffer is the window's size times that ratio, and Qt
// shows that buffer one pixel per device pixel, stretching nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include <QImage>
#include <QWidget>
#include <QtTest/QTest>

#include "demo/unit1.h"
#include "demo_window_fixture.h"
#include "kybar/kybar.h"
#include "platform/controls/application.h"

#ifndef KY_TEST_SCALE_FACTOR
#error "KY_TEST_SCALE_FACTOR: the factor as a string"
#endif
#ifndef KY_TEST_SUITE
#error "KY_TEST_SUITE: the suite's name"
#endif

namespace kyqt::testing {
namespace {

const bool kScaleFactorSet = setenv("QT_SCALE_FACTOR", KY_TEST_SCALE_FACTOR, 1) == 0;
const double kFactor = std::stod(KY_TEST_SCALE_FACTOR);

using namespace kyplat;

// n * f to the nearest integer, halves to even, with f in whole hundredths.
int Rule(int n) {
  const long long k = std::llround(kFactor * 100);
  const long long p = static_cast<long long>(n) * k;
  const long long low = p / 100;
  const long long rest = p - low * 100;
  if (rest != 50) return static_cast<int>(rest > 50 ? low + 1 : low);
  return static_cast<int>(low % 2 == 0 ? low : low + 1);
}

class KY_TEST_SUITE : public QtDemoWindowTest {
 protected:
  // Pixels of the grab that are not the buffer's, over the part both hold.
  int Differences(const QImage& shown) const {
    const TBitmap& buffer = *bar->PaintBox()->Buffer();
    const int rows = std::min(shown.height(), buffer.Height());
    const int columns = std::min(shown.width(), buffer.Width());
    int different = 0;
    for (int y = 0; y < rows; ++y) {
      const std::uint8_t* row = buffer.ScanLine(y);
      for (int x = 0; x < columns; ++x) {
        const QRgb c = shown.pixel(x, y);
        if (qRed(c) != row[3 * x + 2] || qGreen(c) != row[3 * x + 1] || qBlue(c) != row[3 * x]) ++different;
      }
    }
    return different;
  }
};

TEST_F(KY_TEST_SUITE, TheBarTakesTheRatioAsItIsAndQtStretchesNothing) {
  ASSERT_TRUE(kScaleFactorSet);
  // Qt holds the ratio in 65536ths; the bar takes the nearest 2400th.
  ASSERT_NEAR(WidgetOf(*demo::Form1).devicePixelRatioF(), kFactor, 1e-4);
  EXPECT_TRUE(bar->ScaleFromScreen());
  EXPECT_DOUBLE_EQ(bar->Scale(), kFactor);
  const TBitmap& buffer = *bar->PaintBox()->Buffer();
  EXPECT_EQ(buffer.Width(), Rule(bar->PaintBox()->Width()));
  // The first header's band at its scaled place: y 8 + 9, x 12.
  const kybar::TKyGroup* first = bar->Groups().Items(0);
  EXPECT_EQ(first->HeaderRect().Top, Rule(8) + Rule(9));
  EXPECT_EQ(first->HeaderRect().Left, Rule(12));

  // One buffer pixel per device pixel: the grabbed paint box is the buffer.
  const QImage shown = GrabBar();
  EXPECT_LE(std::abs(shown.width() - buffer.Width()), 1);
  EXPECT_EQ(Differences(shown), 0);

  // A 1x picture, which Qt has to stretch, is not that picture.
  bar->SetScale(1);
  const QImage stretched = GrabBar();
  bar->FollowScreenScale();
  EXPECT_DOUBLE_EQ(bar->Scale(), kFactor);
  EXPECT_EQ(Differences(GrabBar()), 0);
  int unlike = 0;
  for (int y = 0; y < std::min(stretched.height(), shown.height()); ++y)
    for (int x = 0; x < std::min(stretched.width(), shown.width()); ++x)
      if (stretched.pixel(x, y) != shown.pixel(x, y)) ++unlike;
  EXPECT_GT(unlike, 0);
}

}  // namespace
}  // namespace kyqt::testing
