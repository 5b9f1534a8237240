// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// What the model draws is what the widgets show: presented pictures pixel for
// pixel, erased colours, the form's window, and presents that reach the widget
// before the model's call returns.

#include <QMoveEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include "platform/graphics/bitmap.h"
#include "tests/qt/qt_fixture.h"

namespace kyqt::testing {
namespace {

using namespace kyplat;

// A picture in which every pixel differs from its neighbours in each channel.
constexpr std::uint8_t Blue(int x, int y) { return static_cast<std::uint8_t>(x * 5 + y); }
constexpr std::uint8_t Green(int x, int y) { return static_cast<std::uint8_t>(y * 7 + x * 2 + 3); }
constexpr std::uint8_t Red(int x, int y) { return static_cast<std::uint8_t>((x ^ y) * 3); }

void DrawPattern(TCanvas& canvas) {
  TBitmap& surface = canvas.Bitmap();
  for (int y = 0; y < surface.Height(); ++y) {
    std::uint8_t* row = surface.ScanLine(y);
    for (int x = 0; x < surface.Width(); ++x) {
      row[3 * x] = Blue(x, y);
      row[3 * x + 1] = Green(x, y);
      row[3 * x + 2] = Red(x, y);
    }
  }
}

// The first pixel that differs from the pattern, or an empty string.
std::string PatternMismatch(const QImage& image, int width, int height) {
  if (image.width() != width || image.height() != height)
    return "size " + std::to_string(image.width()) + "x" + std::to_string(image.height());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const QRgb got = image.pixel(x, y);
      const QRgb want = qRgb(Red(x, y), Green(x, y), Blue(x, y));
      if ((got & 0xFFFFFF) != (want & 0xFFFFFF))
        return "pixel " + std::to_string(x) + "," + std::to_string(y) + ": got " +
               QString::number(got & 0xFFFFFF, 16).toStdString() + ", want " +
               QString::number(want & 0xFFFFFF, 16).toStdString();
    }
  return {};
}

// Counts the paint events of a widget.
class TPaintCounter final : public QObject {
 public:
  int Count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++Count;
    return false;
  }
};

using QtPresentTest = QtTest;

TEST_F(QtPresentTest, PresentedPictureReachesTheWidgetPixelForPixel) {
  MakeForm(200, 150);
  // Odd widths: rows carry padding, so a wrong stride would shear the picture.
  auto* probe = Child<TProbe>(form.get(), Bounds(10, 20, 37, 23), "p", nullptr);
  probe->Painter = DrawPattern;
  Show();
  EXPECT_EQ(PatternMismatch(Grab(WidgetOf(*probe)), 37, 23), "");

  // A new size moves the rows; the widget must read them where they are now.
  probe->SetBounds(10, 20, 61, 45);
  model::Flush();
  EXPECT_EQ(PatternMismatch(Grab(WidgetOf(*probe)), 61, 45), "");
}

// A paint of some rectangles draws each of them pixel for pixel and nothing
// beside them: rectangles at an offset, one pixel wide (the last column of a
// row), taller than the strips the rows go to the window in, and past the
// picture's edge.
TEST_F(QtPresentTest, APaintOfSomeRectanglesDrawsThemAndNothingElse) {
  MakeForm(300, 300);
  auto* probe = Child<TProbe>(form.get(), Bounds(0, 0, 61, 150), "p", nullptr);
  probe->Painter = DrawPattern;
  Show();
  QWidget& widget = WidgetOf(*probe);
  const QRect rects[] = {{0, 0, 61, 1}, {60, 3, 1, 140}, {5, 7, 13, 2}, {20, 10, 30, 130},
                         {1, 148, 70, 10}};
  QRegion region;
  for (const QRect& r : rects) region += r;
  constexpr QRgb kPaper = 0xff102030;
  QImage image(61, 150, QImage::Format_RGB32);
  image.fill(kPaper);
  widget.render(&image, QPoint(), region, QWidget::DrawChildren);
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 61; ++x) {
      const QRgb want = region.contains(QPoint(x, y)) ? qRgb(Red(x, y), Green(x, y), Blue(x, y))
                                                      : kPaper;
      ASSERT_EQ(image.pixel(x, y) & 0xFFFFFF, want & 0xFFFFFF) << x << "," << y;
    }
}

TEST_F(QtPresentTest, DrawingInAHandlerIsOnTheWidgetBeforeTheCallReturns) {
  MakeForm(200, 150);
  auto* probe = Child<TProbe>(form.get(), Bounds(10, 10, 50, 50), "p", nullptr);
  probe->SetOnMouseMove([probe](TObject*, TShiftState, int x, int y) {
    probe->Canvas().SetPixel(x, y, clRed);
  });
  Show();
  QWidget& widget = WidgetOf(*probe);
  TPaintCounter counter;
  widget.installEventFilter(&counter);

  // Straight into the model, with no event loop turn afterwards.
  model::MouseMove(*form, Point(10 + 4, 10 + 6), {});
  EXPECT_GE(counter.Count, 1) << "the present waited for the event loop";
  widget.removeEventFilter(&counter);
  EXPECT_EQ(Grab(widget).pixel(4, 6) & 0xFFFFFF, 0xFF0000u);
}

TEST_F(QtPresentTest, WindowedControlsAreErasedInTheirColour) {
  MakeForm(200, 150);
  form->SetColor(clTeal);
  auto* plain = Child<TWinControl>(form.get(), Bounds(10, 10, 60, 40));
  plain->SetColor(RGB(0x12, 0x34, 0x56));
  auto* panel = Child<TPanel>(form.get(), Bounds(100, 10, 60, 40));
  panel->SetColor(clBtnFace);
  Show();
  const QImage window = Grab(WidgetOf(*form));
  struct TProbePoint {
    int X, Y;
    QRgb Colour;
  };
  const TProbePoint points[] = {
      {5, 5, qRgb(0x00, 0x80, 0x80)},      // the form (clTeal)
      {30, 30, qRgb(0x12, 0x34, 0x56)},    // the plain control, nothing drawn on it
      {130, 30, qRgb(0xEC, 0xE9, 0xD8)},   // inside the panel's bevel: clBtnFace
      {100, 10, qRgb(0xFF, 0xFF, 0xFF)},   // the bevel's top-left: white
      {159, 49, qRgb(0xAC, 0xA8, 0x99)},   // the bevel's bottom-right: clBtnShadow
  };
  for (const TProbePoint& p : points)
    EXPECT_EQ(window.pixel(p.X, p.Y) & 0xFFFFFF, p.Colour & 0xFFFFFF) << p.X << "," << p.Y;
}

TEST_F(QtPresentTest, FormWindowFollowsTheModelAndTheUserResizesIt) {
  MakeForm(320, 240);
  form->SetCaption("Caf\xE9 window");  // Windows-1252
  form->SetBounds(30, 40, form->Width(), form->Height());
  auto* client = Child<TPanel>(form.get(), Bounds(0, 0, 10, 10));
  client->SetAlign(alClient);
  bool closed = false;
  form->SetOnClose([&](TObject*) { closed = true; });
  Show();
  QWidget& window = WidgetOf(*form);

  EXPECT_TRUE(window.isWindow());
  EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Café window"));
  EXPECT_EQ(window.size(), QSize(320, 240));
  EXPECT_EQ(form->Width(), 320 + kFormFrameWidth);
  EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(30, 40));

  // The user makes the window larger: the model's client area follows, and
  // the client-aligned panel with it.
  window.resize(400, 300);
  EXPECT_EQ(form->ClientWidth(), 400);
  EXPECT_EQ(form->ClientHeight(), 300);
  EXPECT_EQ(WidgetOf(*client).size(), QSize(400, 300));

  // The window system moves the window (Qt's own moves are not reported):
  // the model's position follows.
  window.move(50, 60);
  EXPECT_EQ(form->Left(), 30);
  QMoveEvent moved(QPoint(50, 60), QPoint(30, 40));
  QSpontaneKeyEvent::setSpontaneous(&moved);
  qApp->notify(&window, &moved);  // sendEvent would clear the flag
  EXPECT_EQ(form->Left(), 50);
  EXPECT_EQ(form->Top(), 60);

  // The close button asks the model, which hides the form.
  window.close();
  EXPECT_TRUE(closed);
  EXPECT_FALSE(form->Visible());
  EXPECT_FALSE(window.isVisible());
}

TEST_F(QtPresentTest, FormScrollBarLiesInsideTheWindowAlongItsRightEdge) {
  MakeForm(320, 240);
  auto* tall = Child<TProbe>(form.get(), Bounds(0, 0, 100, 500), "t", nullptr);
  Show();
  QWidget& window = WidgetOf(*form);
  ASSERT_TRUE(form->VertScrollBar().IsScrollBarVisible());
  // The window keeps the form's outer size less the frame; the bar takes 17
  // of it, the model's client area the rest.
  EXPECT_EQ(window.size(), QSize(320, 240));
  EXPECT_EQ(form->ClientWidth(), 320 - 17);
  auto* bar = window.findChild<QScrollBar*>();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->geometry(), QRect(320 - 17, 0, 17, 240));
  EXPECT_EQ(bar->maximum(), 500 - 240);

  // The user resizes the window: the model's client area is the window less
  // the bar.
  window.resize(400, 300);
  EXPECT_EQ(form->ClientWidth(), 400 - 17);
  EXPECT_EQ(form->ClientHeight(), 300);
  EXPECT_EQ(window.size(), QSize(400, 300));
  EXPECT_EQ(bar->geometry(), QRect(400 - 17, 0, 17, 300));
  EXPECT_EQ(WidgetOf(*tall).y(), 0);
}

TEST_F(QtPresentTest, ZOrderOfSiblingsFollowsTheModel) {
  MakeForm(200, 150);
  auto* under = Child<TWinControl>(form.get(), Bounds(10, 10, 60, 60));
  under->SetColor(clRed);
  auto* over = Child<TWinControl>(form.get(), Bounds(40, 40, 60, 60));
  over->SetColor(clBlue);
  Show();
  QWidget& window = WidgetOf(*form);
  EXPECT_EQ(Grab(window).pixel(50, 50) & 0xFFFFFF, 0x0000FFu);
  under->BringToFront();
  model::Flush();
  EXPECT_EQ(Grab(window).pixel(50, 50) & 0xFFFFFF, 0xFF0000u);
  under->SendToBack();
  model::Flush();
  EXPECT_EQ(Grab(window).pixel(50, 50) & 0xFFFFFF, 0x0000FFu);
}

}  // namespace
}  // namespace kyqt::testing
