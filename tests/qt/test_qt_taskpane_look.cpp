// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// KyTaskPane's look from Qt: icons taken at the screen's device pixel ratio,
// the palette and font a parent sets, properties with their notifications,
// tool tips and What's This. Built twice: on a screen of ratio 1, and of
// ratio 2 (KY_TEST_SCALE_FACTOR "2", QT_SCALE_FACTOR set before Qt starts).

#include <gtest/gtest.h>

#include <QDockWidget>
#include <QHelpEvent>
#include <QMainWindow>
#include <QMetaProperty>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolTip>
#include <QVBoxLayout>

#include <KyTaskPane>

#include "kybar/kybar.h"
#include "kybar/picture_item.h"
#include "platform/graphics/color.h"
#include "platform/graphics/image_list.h"
#include "taskpane_fixture.h"

namespace kyqt {
namespace {

using namespace kyplat;

#ifndef KY_TEST_SCALE_FACTOR
#define KY_TEST_SCALE_FACTOR nullptr
constexpr int kRatio = 1;
#else
constexpr int kRatio = 2;
#endif
[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new TTaskPaneEnvironment(KY_TEST_SCALE_FACTOR));

QPixmap Solid(int side, QColor colour) {
  QPixmap pixmap(side, side);
  pixmap.fill(colour);
  return pixmap;
}

// The pixel of a 24-bit bitmap as a QColor.
QColor PixelOf(const TBitmap& bitmap, int x, int y) {
  const std::uint8_t* row = bitmap.ScanLine(y);
  return QColor(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
}

// An icon with a 16 and a 32 pixel picture (red and blue) is drawn from the
// picture that has the screen's pixels: 16 x 16 red at ratio 1, 32 x 32
// blue at ratio 2 (not the red one enlarged). Group icons likewise from 32
// and 64.
TEST(KyTaskPaneLook, IconsAtTheScreensPixelRatio) {
  QMainWindow window;
  auto* pane = new KyTaskPane;
  window.setCentralWidget(pane);
  QIcon icon;
  icon.addPixmap(Solid(16, Qt::red));
  icon.addPixmap(Solid(32, Qt::blue));
  QIcon groupIcon;
  groupIcon.addPixmap(Solid(32, Qt::green));
  groupIcon.addPixmap(Solid(64, Qt::magenta));
  KyTaskGroup* group = pane->addGroup("Tasks");
  group->setIcon(groupIcon);
  KyTaskItem* item = group->addItem(icon, "Open", 1);
  window.resize(260, 300);
  ShowAndWait(window);
  kybar::TKyBar& bar = pane->Bar();
  ASSERT_TRUE(WaitUntil([&] { return bar.ScaleUnits() == kybar::kScaleOne * kRatio; }));
  const auto* link = dynamic_cast<const kybar::TKyMenuItem*>(item->modelItem());
  ASSERT_NE(link, nullptr);
  ASSERT_TRUE(WaitUntil([&] {
    const TBitmap* glyph = dynamic_cast<const kybar::TKyMenuItem&>(*item->modelItem()).Glyph();
    return glyph != nullptr && glyph->Width() == 16 * kRatio;
  }));
  link = dynamic_cast<const kybar::TKyMenuItem*>(item->modelItem());
  const TBitmap& glyph = *link->Glyph();
  EXPECT_EQ(glyph.Height(), 16 * kRatio);
  const QColor expected = kRatio == 1 ? QColor(Qt::red) : QColor(Qt::blue);
  EXPECT_EQ(PixelOf(glyph, 0, 0), expected);
  EXPECT_EQ(PixelOf(glyph, 16 * kRatio - 1, 16 * kRatio - 1), expected);

  // On the picture: the icon's top-left pixel at (x + 12, y0) of the item,
  // in the buffer's pixels.
  ASSERT_TRUE(WaitUntil([&] { return !bar.PaintBox()->Dirty(); }));
  QCoreApplication::processEvents();
  const TRect r = link->ItemRect();
  const TBitmap& buffer = *bar.PaintBox()->DrawingBuffer();
  EXPECT_EQ(PixelOf(buffer, r.Left + 1, r.Top + 1), expected);

  const kyplat::TImageList* groupIcons = bar.GroupIconsForScale();
  ASSERT_NE(groupIcons, nullptr);
  EXPECT_EQ(groupIcons->Width(), 32 * kRatio);
  EXPECT_EQ(bar.GroupIcons()->Width(), 32);
  const TRect header = group->modelGroup()->HeaderRect();
  // The icon's top-left at the header slot's (x, y): the band starts 9
  // (scaled) below it.
  const int slotTop = header.Top - kybar::ScaleLength(9, bar.ScaleUnits());
  const QColor groupExpected = kRatio == 1 ? QColor(Qt::green) : QColor(Qt::magenta);
  EXPECT_EQ(PixelOf(buffer, header.Left + 2, slotTop + 2), groupExpected);
}

// A picture of one-pixel black and white squares, `w` x `h` device-
// independent pixels made at a device pixel ratio: a copy resampled from
// another size shows greys, the picture itself only black and white.
QPixmap Checker(int w, int h, int ratio) {
  QImage image(w * ratio, h * ratio, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, (x + y) % 2 ? 0xffffffffu : 0xff000000u);
  QPixmap pixmap = QPixmap::fromImage(image);
  pixmap.setDevicePixelRatio(ratio);
  return pixmap;
}

// Every pixel of the bitmap is the checker's (black at even x + y).
bool IsChecker(const TBitmap& bitmap) {
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x)
      if (PixelOf(bitmap, x, y) != ((x + y) % 2 ? QColor(Qt::white) : QColor(Qt::black))) return false;
  return true;
}

// Watermarks, pictures and skins made for the screen's ratio are drawn from
// their own pixels, as icons are: at ratio 2 a picture of 2 x its size in
// pixels is taken as it is (not its 1x reduction enlarged again); the layout
// keeps the device-independent sizes. A picture made for another ratio is
// resampled to the same sizes.
TEST(KyTaskPaneLook, WatermarksPicturesAndSkinsAtTheScreensPixelRatio) {
  QMainWindow window;
  auto* pane = new KyTaskPane;
  window.setCentralWidget(pane);
  KyTaskGroup* group = pane->addGroup("Tasks");
  group->addItem("Open", 1);
  group->setWatermark(Checker(40, 30, kRatio));
  KyTaskItem* picture = group->addPicture(Checker(153, 20, kRatio));
  KyTaskGroup* other = pane->addGroup("Other");
  other->addItem("Close", 2);
  pane->setWatermark(Checker(24, 16, 3 - kRatio));  // made for the other ratio
  pane->setSkin(Checker(268, 49, kRatio));
  window.resize(260, 400);
  ShowAndWait(window);
  kybar::TKyBar& bar = pane->Bar();
  ASSERT_TRUE(WaitUntil([&] { return bar.ScaleUnits() == kybar::kScaleOne * kRatio; }));
  // The face takes the new scale's pictures when control is back in the loop.
  QCoreApplication::processEvents();

  const kybar::TKyGroup& model = *group->modelGroup();
  ASSERT_NE(model.Background(), nullptr);
  EXPECT_EQ(model.Background()->Width(), 40);
  EXPECT_EQ(model.Background()->Height(), 30);
  const TBitmap& mark = *model.BackgroundForScale();
  EXPECT_EQ(mark.Width(), 40 * kRatio);
  EXPECT_EQ(mark.Height(), 30 * kRatio);
  EXPECT_TRUE(IsChecker(mark)) << "the watermark's own pixels";

  const auto& bmp = dynamic_cast<const kybar::TKyBmp&>(*picture->modelItem());
  EXPECT_EQ(bmp.Bitmap()->Width(), 153);
  EXPECT_EQ(bmp.Bitmap()->Height(), 20);
  const TBitmap& shown = *bmp.BitmapForScale();
  EXPECT_EQ(shown.Width(), 153 * kRatio);
  EXPECT_EQ(shown.Height(), 20 * kRatio);
  EXPECT_TRUE(IsChecker(shown)) << "the picture's own pixels";

  ASSERT_NE(bar.Skin(), nullptr);
  EXPECT_EQ(bar.Skin()->Width(), 268);
  const TBitmap& strip = *bar.SkinForScale();
  EXPECT_EQ(strip.Width(), 268 * kRatio);
  EXPECT_EQ(strip.Height(), 49 * kRatio);
  EXPECT_TRUE(IsChecker(strip)) << "the strip's own pixels";

  // The pane's watermark, made for the other ratio, in the same sizes.
  const kybar::TKyGroup& second = *other->modelGroup();
  ASSERT_NE(second.Background(), nullptr);
  EXPECT_EQ(second.Background()->Width(), 24);
  EXPECT_EQ(second.BackgroundForScale()->Width(), 24 * kRatio);
  EXPECT_EQ(second.BackgroundForScale()->Height(), 16 * kRatio);
  EXPECT_FALSE(IsChecker(*second.BackgroundForScale()));

  // A strip in a file named for a ratio of 2 is 268 x 49 of Qt's pixels.
  QTemporaryDir dir;
  const QString file = dir.filePath("strip@2x.png");
  ASSERT_TRUE(Checker(268, 49, 2).toImage().save(file));
  pane->setSkin(QPixmap());
  ASSERT_TRUE(pane->loadSkin(file));
  EXPECT_EQ(bar.Skin()->Width(), 268);
  EXPECT_EQ(bar.SkinForScale()->Width(), 268 * kRatio);
  if (kRatio == 2) {
    EXPECT_TRUE(IsChecker(*bar.SkinForScale()));
  }
}

// The plain look takes the palette of a parent (a dock's), also when it
// changes at run time.
TEST(KyTaskPaneLook, AParentsPaletteReachesThePicture) {
  QMainWindow window;
  auto* dock = new QDockWidget("Tasks", &window);
  auto* pane = new KyTaskPane;
  dock->setWidget(pane);
  window.addDockWidget(Qt::LeftDockWidgetArea, dock);
  pane->addGroup("Tasks")->addItem("Open", 1);
  QPalette dark = dock->palette();
  dark.setColor(QPalette::Base, QColor(0x20, 0x24, 0x28));
  dark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
  dock->setPalette(dark);
  window.resize(400, 300);
  ShowAndWait(window);
  kybar::TKyBar& bar = pane->Bar();
  const auto corner = [&] {
    QCoreApplication::processEvents();
    return PixelOf(*bar.PaintBox()->DrawingBuffer(), 1, 1);
  };
  // The bar's background is the plain background, clWindow: the palette's Base.
  EXPECT_TRUE(WaitUntil([&] { return corner() == QColor(0x20, 0x24, 0x28); }))
      << corner().name().toStdString();
  dark.setColor(QPalette::Base, QColor(0x10, 0x40, 0x10));
  dock->setPalette(dark);
  EXPECT_TRUE(WaitUntil([&] { return corner() == QColor(0x10, 0x40, 0x10); }))
      << corner().name().toStdString();
  // A colour of its own wins over the palette, and goes again with a reset.
  pane->setPlainBackground(QColor(0x80, 0x00, 0x00));
  EXPECT_TRUE(WaitUntil([&] { return corner() == QColor(0x80, 0x00, 0x00); }));
  pane->resetPlainBackground();
  EXPECT_TRUE(WaitUntil([&] { return corner() == QColor(0x10, 0x40, 0x10); }));
  // Back to the application's palette for the tests after this one.
  dock->setPalette(QPalette());
}

// A font set on a parent reaches the bar's canvas and its measure; without
// one the model's own font stays, to the pixel.
TEST(KyTaskPaneLook, AParentsFontReachesThePicture) {
  InstallFontEngine(CreateFreeTypeEngine());
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* plain = new KyTaskPane;
  auto* parentFont = new QWidget;
  auto* inner = new QVBoxLayout(parentFont);
  auto* large = new KyTaskPane;
  inner->addWidget(large);
  layout->addWidget(plain);
  layout->addWidget(parentFont);
  for (KyTaskPane* pane : {plain, large}) pane->addGroup("Tasks")->addItem("Open the file", 1);
  QFont font("DejaVu Sans");
  font.setPixelSize(24);
  parentFont->setFont(font);
  window.resize(300, 700);
  ShowAndWait(window);
  const int q = kybar::kScaleOne * kRatio;
  const auto canvasFont = [](KyTaskPane& pane) { return pane.Bar().PaintBox()->DrawingBuffer()->Canvas().Font(); };
  EXPECT_EQ(canvasFont(*plain).Name(), kyplat::TFont().Name());
  EXPECT_EQ(canvasFont(*plain).Height(), kybar::ScaleLength(-11, q));
  EXPECT_EQ(canvasFont(*large).Name(), "DejaVu Sans");
  EXPECT_EQ(canvasFont(*large).Height(), kybar::ScaleLength(-24, q));
  // Taller text: a taller item and content.
  const auto rowOf = [](KyTaskPane& pane) {
    const auto& link = dynamic_cast<const kybar::TKyMenuItem&>(*pane.groupAt(0)->itemAt(0)->modelItem());
    return link.ItemRect().Bottom - link.ItemRect().Top;
  };
  EXPECT_GT(rowOf(*large), rowOf(*plain) + 6 * kRatio);
  EXPECT_GT(large->Bar().ContentHeight(), plain->Bar().ContentHeight());
  EXPECT_EQ(large->heightForWidth(large->width()),
            kybar::LogicalCover(large->Bar().ContentHeight(), q));
  // The font taken away again: the model's own.
  parentFont->setFont(QFont());
  large->setFont(QFont());
  QCoreApplication::processEvents();
  InstallFontEngine(CreateFixedTestEngine());
}

TEST(KyTaskPaneLook, PropertiesWithTheirNotifications) {
  KyTaskPane pane;
  const QMetaObject& meta = *pane.metaObject();
  for (const char* name : {"animated", "reducedMotion", "specialGroup", "skin", "watermark",
                           "plainBackground", "scalePolicy", "scaleFactor"}) {
    const int index = meta.indexOfProperty(name);
    ASSERT_GE(index, 0) << name;
    EXPECT_TRUE(meta.property(index).isWritable()) << name;
    EXPECT_TRUE(meta.property(index).hasNotifySignal()) << name;
  }
  KyTaskGroup* first = pane.addGroup("First");
  pane.addGroup("Second");

  // Each notification once per change, none for a value set again.
  struct TCase {
    const char* name;
    QVariant value;
  };
  QPixmap skin(268, 49);
  skin.fill(QColor(0x30, 0x60, 0xC0));
  const TCase cases[] = {
      {"animated", false},
      {"reducedMotion", true},
      {"specialGroup", 1},
      {"skin", skin},
      {"watermark", Solid(40, Qt::yellow)},
      {"plainBackground", QColor(Qt::darkCyan)},
      {"scalePolicy", QVariant::fromValue(KyTaskPane::FixedScale)},
  };
  for (const TCase& c : cases) {
    const QMetaProperty property = meta.property(meta.indexOfProperty(c.name));
    QSignalSpy spy(&pane, property.notifySignal());
    ASSERT_TRUE(pane.setProperty(c.name, c.value)) << c.name;
    pane.setProperty(c.name, c.value);
    EXPECT_EQ(spy.count(), 1) << c.name;
  }
  kybar::TKyBar& bar = pane.Bar();
  EXPECT_FALSE(bar.Animate());
  EXPECT_TRUE(bar.ReducedMotion());
  EXPECT_FALSE(first->isSpecial());
  EXPECT_TRUE(bar.Groups().Items(1)->Special());
  ASSERT_NE(bar.Skin(), nullptr);
  EXPECT_EQ(bar.Skin()->Width(), 268);
  ASSERT_NE(bar.Groups().Items(0)->Background(), nullptr);
  EXPECT_EQ(bar.Groups().Items(0)->Background()->Width(), 40);
  EXPECT_FALSE(bar.ScaleFromScreen());

  // A strip of another size is refused and changes nothing.
  QSignalSpy skins(&pane, &KyTaskPane::skinChanged);
  pane.setSkin(Solid(20, Qt::red));
  EXPECT_EQ(skins.count(), 0);
  EXPECT_EQ(pane.skin().width(), 268);
  EXPECT_FALSE(pane.loadSkin("/nonexistent/skin.png"));
  pane.setSkin(QPixmap());
  EXPECT_EQ(bar.Skin(), nullptr);
  EXPECT_EQ(skins.count(), 1);

  // The scale: a factor chooses the fixed scale, the policy goes back.
  pane.setScaleFactor(1.5);
  EXPECT_EQ(bar.ScaleUnits(), kybar::kScaleOne * 3 / 2);
  pane.setScalePolicy(KyTaskPane::FollowScreen);
  EXPECT_TRUE(bar.ScaleFromScreen());
  pane.resetReducedMotion();
  EXPECT_FALSE(bar.ReducedMotion());
}

// Tool tips and What's This come from the item or header under the point.
TEST(KyTaskPaneLook, ToolTipAndWhatsThisOfTheItemUnderThePoint) {
  QMainWindow window;
  auto* pane = new KyTaskPane;
  window.setCentralWidget(pane);
  KyTaskGroup* group = pane->addGroup("Tasks");
  group->setToolTip("The file's tasks");
  KyTaskItem* open = group->addItem("Open", 1);
  open->setToolTip("Opens the file");
  open->setWhatsThis("Opens the file in its program.");
  window.resize(260, 300);
  ShowAndWait(window);
  ASSERT_TRUE(WaitUntil([&] { return !pane->visualRect(open).isEmpty(); }));
  const QPoint at = pane->visualRect(open).center();
  EXPECT_EQ(pane->itemAt(at), open);

  QHelpEvent tip(QEvent::ToolTip, at, pane->mapToGlobal(at));
  QApplication::sendEvent(pane, &tip);
  EXPECT_TRUE(tip.isAccepted());
  EXPECT_EQ(QToolTip::text(), "Opens the file");
  QToolTip::hideText();
  const QPoint header = pane->visualRect(group).center();
  EXPECT_EQ(pane->groupAt(header), group);
  QHelpEvent headerTip(QEvent::ToolTip, header, pane->mapToGlobal(header));
  QApplication::sendEvent(pane, &headerTip);
  EXPECT_EQ(QToolTip::text(), "The file's tasks");
  QToolTip::hideText();

  QHelpEvent query(QEvent::QueryWhatsThis, at, pane->mapToGlobal(at));
  EXPECT_TRUE(QApplication::sendEvent(pane, &query));
  QHelpEvent nothing(QEvent::QueryWhatsThis, header, pane->mapToGlobal(header));
  QApplication::sendEvent(pane, &nothing);
  EXPECT_FALSE(nothing.isAccepted());
}

// Under the pointer an enabled link is hot: the hot text colour, the
// underline and the hand. A disabled one takes none of it: nothing is hot,
// its pixels stay as they were, the cursor stays the arrow.
TEST(KyTaskPaneLook, ADisabledLinkTakesNoHoverLook) {
  QMainWindow window;
  auto* pane = new KyTaskPane;
  window.setCentralWidget(pane);
  pane->setAnimated(false);
  KyTaskGroup* group = pane->addGroup("Tasks");
  KyTaskItem* open = group->addItem("Open this file", 1);
  KyTaskItem* gone = group->addItem("Delete this file", 2);
  gone->setEnabled(false);
  window.resize(260, 300);
  ShowAndWait(window);
  ASSERT_TRUE(WaitUntil([&] { return !pane->visualRect(gone).isEmpty(); }));
  auto& backend = dynamic_cast<TQtBackend&>(CurrentBackend());
  QWidget* box = backend.WidgetOf(*pane->Bar().PaintBox());
  ASSERT_NE(box, nullptr);
  const auto moveTo = [&](QPoint at) {
    QTest::mouseMove(box, box->mapFrom(pane, at));
    QTest::qWait(20);
  };
  const auto picture = [&](const KyTaskItem* item) {
    return pane->grab(pane->visualRect(item)).toImage();
  };
  moveTo(QPoint(pane->width() - 2, pane->height() - 2));  // over nothing
  ASSERT_EQ(pane->Bar().Hot(), nullptr);
  const QImage openAtRest = picture(open);
  const QImage goneAtRest = picture(gone);

  for (int pass = 0; pass < 2; ++pass) {  // from nothing, then from the enabled link
    moveTo(pane->visualRect(gone).center());
    EXPECT_EQ(pane->Bar().Hot(), nullptr) << pass;
    EXPECT_EQ(picture(gone), goneAtRest) << pass;
    EXPECT_EQ(picture(open), openAtRest) << pass;
    EXPECT_NE(box->cursor().shape(), Qt::PointingHandCursor) << pass;

    moveTo(pane->visualRect(open).center());
    EXPECT_EQ(pane->Bar().Hot(), open->modelItem()) << pass;
    EXPECT_NE(picture(open), openAtRest) << pass;
    EXPECT_EQ(box->cursor().shape(), Qt::PointingHandCursor) << pass;
  }
  // Enabled again under the resting pointer, it is hot at once.
  moveTo(pane->visualRect(gone).center());
  gone->setEnabled(true);
  ASSERT_TRUE(WaitUntil([&] { return pane->Bar().Hot() == gone->modelItem(); }));
}

}  // namespace
}  // namespace kyqt
