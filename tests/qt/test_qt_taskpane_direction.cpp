// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The pane follows Qt's layout direction: its own, a parent's and the
// application's; mirrored, it hits, clicks, scrolls and takes keys as it
// shows, and left to right it is the picture it always was.

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <KyTaskPane>

#include "backends/qt/kybar_widget.h"
#include "kybar/kybar.h"
#include "platform/controls/application.h"
#include "taskpane_fixture.h"

namespace kyqt {
namespace {

[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new TTaskPaneEnvironment(nullptr));

QPixmap Solid(int side, QColor colour) {
  QPixmap pixmap(side, side);
  pixmap.fill(colour);
  return pixmap;
}

// x' = width - x - w: the rectangle mirrored in the pane's width (the bar
// fills the pane).
QRect Mirrored(const QRect& r, int width) {
  return QRect(width - r.x() - r.width(), r.y(), r.width(), r.height());
}

// The vertical scroll bar the bar's widget shows, or nullptr.
QScrollBar* ShownScrollBar(KyTaskPane& pane) {
  auto& backend = dynamic_cast<TQtBackend&>(kyplat::CurrentBackend());
  QWidget* widget = backend.WidgetOf(pane.Bar());
  if (widget == nullptr) return nullptr;
  for (QScrollBar* bar : widget->findChildren<QScrollBar*>())
    if (bar->orientation() == Qt::Vertical && bar->isVisible()) return bar;
  return nullptr;
}

TEST(KyTaskPaneDirection, TheWidgetsOwnDirectionMirrorsThePaneAndItsHits) {
  QMainWindow window;
  auto* pane = new KyTaskPane;
  window.setCentralWidget(pane);
  pane->setAnimated(false);
  KyTaskGroup* group = pane->addGroup("Tasks");
  KyTaskItem* open = group->addItem(QIcon(Solid(16, Qt::red)), "Open this file", 1);
  window.resize(260, 300);
  ShowAndWait(window);
  ASSERT_TRUE(WaitUntil([&] { return !pane->visualRect(open).isEmpty(); }));
  EXPECT_FALSE(pane->Bar().RightToLeft());
  const QRect ltrItem = pane->visualRect(open);
  const QRect ltrHeader = pane->visualRect(group);
  const QImage ltr = pane->grab().toImage();
  // The icon at the item's left.
  EXPECT_EQ(ltr.pixelColor(ltrItem.left() + 2, ltrItem.top() + 2), QColor(Qt::red));

  pane->setLayoutDirection(Qt::RightToLeft);
  EXPECT_TRUE(pane->Bar().RightToLeft());
  const int width = pane->width();
  EXPECT_EQ(pane->visualRect(open), Mirrored(ltrItem, width));
  EXPECT_EQ(pane->visualRect(group), Mirrored(ltrHeader, width));
  const QRect rtlItem = pane->visualRect(open);
  EXPECT_EQ(pane->itemAt(rtlItem.center()), open);
  if (!rtlItem.intersects(ltrItem)) {
    EXPECT_EQ(pane->itemAt(ltrItem.center()), nullptr);
  }
  QCoreApplication::processEvents();
  const QImage rtl = pane->grab().toImage();
  // The icon at the item's right, the right way round.
  EXPECT_EQ(rtl.pixelColor(rtlItem.right() - 2, rtlItem.top() + 2), QColor(Qt::red));
  EXPECT_NE(rtl.pixelColor(rtlItem.left() + 2, rtlItem.top() + 2), QColor(Qt::red));

  QSignalSpy clicked(pane, &KyTaskPane::itemClicked);
  ClickAt(*pane, rtlItem.center());
  ASSERT_EQ(clicked.count(), 1);
  EXPECT_EQ(clicked.at(0).at(0).value<KyTaskItem*>(), open);

  // The keyboard: Right closes, Left opens.
  QSignalSpy expanded(pane, &KyTaskPane::groupExpandedChanged);
  pane->Bar().SetFocusObject(group->modelGroup());
  KeyClickOnBar(*pane, Qt::Key_Right);
  EXPECT_TRUE(WaitUntil([&] { return expanded.count() == 1; }));
  EXPECT_FALSE(group->isExpanded());
  KeyClickOnBar(*pane, Qt::Key_Left);
  EXPECT_TRUE(WaitUntil([&] { return expanded.count() == 2; }));
  EXPECT_TRUE(group->isExpanded());

  // Back to left to right: the same picture, pixel for pixel, once the
  // focus (which draws its frame) is elsewhere.
  pane->Bar().SetFocusObject(nullptr);
  window.setFocus();
  pane->setLayoutDirection(Qt::LeftToRight);
  EXPECT_FALSE(pane->Bar().RightToLeft());
  pane->Bar().PaintBox()->Repaint();
  QCoreApplication::processEvents();
  EXPECT_EQ(pane->visualRect(open), ltrItem);
  EXPECT_TRUE(pane->grab().toImage() == ltr);
}

TEST(KyTaskPaneDirection, AParentsAndTheApplicationsDirectionReachThePanes) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* pane = new KyTaskPane;
  auto* plain = new TKyBarWidget;
  layout->addWidget(pane);
  layout->addWidget(plain);
  pane->addGroup("Tasks")->addItem("Open", 1);
  window.resize(260, 400);
  ShowAndWait(window);
  EXPECT_FALSE(pane->Bar().RightToLeft());

  // A parent's direction is inherited (QEvent::LayoutDirectionChange).
  window.setLayoutDirection(Qt::RightToLeft);
  EXPECT_TRUE(pane->Bar().RightToLeft());
  EXPECT_TRUE(plain->Bar().RightToLeft());
  window.setLayoutDirection(Qt::LeftToRight);
  EXPECT_FALSE(pane->Bar().RightToLeft());
  window.unsetLayoutDirection();

  // The application's reaches every pane that sets none, and a pane made
  // while it holds starts mirrored.
  QApplication::setLayoutDirection(Qt::RightToLeft);
  QCoreApplication::processEvents();
  // The program's direction follows it too, for bars in the model's own
  // windows (TKyBar::DirectionFromApplication).
  EXPECT_TRUE(kyplat::Application.RightToLeft());
  EXPECT_TRUE(pane->Bar().RightToLeft());
  EXPECT_TRUE(plain->Bar().RightToLeft());
  {
    KyTaskPane late;
    EXPECT_TRUE(late.Bar().RightToLeft());
    // Its own direction wins over the application's.
    late.setLayoutDirection(Qt::LeftToRight);
    EXPECT_FALSE(late.Bar().RightToLeft());
  }
  QApplication::setLayoutDirection(Qt::LeftToRight);
  QCoreApplication::processEvents();
  EXPECT_FALSE(kyplat::Application.RightToLeft());
  EXPECT_FALSE(pane->Bar().RightToLeft());
  EXPECT_FALSE(plain->Bar().RightToLeft());
}

TEST(KyTaskPaneDirection, TheScrollBarIsOnTheLeftAsInAMirroredScrollArea) {
  QMainWindow window;
  auto* pane = new KyTaskPane;
  window.setCentralWidget(pane);
  KyTaskGroup* group = pane->addGroup("Tasks");
  KyTaskItem* firstItem = group->addItem("Item 0", 0);
  for (int i = 1; i < 20; ++i) group->addItem(QString("Item %1").arg(i), i);
  window.resize(260, 200);
  ShowAndWait(window);
  ASSERT_TRUE(WaitUntil([&] { return ShownScrollBar(*pane) != nullptr; }));
  const int width = pane->Bar().Width();
  EXPECT_EQ(ShownScrollBar(*pane)->geometry(), QRect(width - 17, 0, 17, pane->Bar().Height()));

  pane->setLayoutDirection(Qt::RightToLeft);
  ASSERT_TRUE(WaitUntil([&] { return ShownScrollBar(*pane) != nullptr; }));
  EXPECT_EQ(ShownScrollBar(*pane)->geometry(), QRect(0, 0, 17, pane->Bar().Height()));
  EXPECT_EQ(pane->Bar().ClientRect(), kyplat::Rect(17, 0, width, pane->Bar().Height()));
  // The first item shows beside it, mirrored in the bar's width.
  const QRect first = pane->visualRect(firstItem);
  EXPECT_GE(first.left(), 17);
  EXPECT_EQ(pane->itemAt(first.center()), firstItem);

  // Scrolled by its bar, the content moves as before.
  ShownScrollBar(*pane)->setValue(40);
  QCoreApplication::processEvents();
  EXPECT_EQ(pane->Bar().VertScrollBar().Position(), 40);
  // What the window shows after the scroll (the pixels moved, the rows that
  // came into view painted) is what a whole repaint shows.
  for (const int value : {52, 30, 31}) {
    ShownScrollBar(*pane)->setValue(value);
    QCoreApplication::processEvents();
    const QImage seen = window.screen()->grabWindow(window.winId()).toImage();
    window.repaint();
    EXPECT_TRUE(seen == window.screen()->grabWindow(window.winId()).toImage()) << value;
  }
  pane->setLayoutDirection(Qt::LeftToRight);
  ASSERT_TRUE(WaitUntil([&] { return ShownScrollBar(*pane) != nullptr; }));
  EXPECT_EQ(ShownScrollBar(*pane)->x(), width - 17);
}

}  // namespace
}  // namespace kyqt
