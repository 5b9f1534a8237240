// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// A bar on the Qt backend under the pointer: the real tooltip comes once the
// pointer rests and follows it from item to item; it goes and the cursor
// turns back into the arrow when the hot item is removed from its own click;
// a group is removed while its animation runs on Qt's timers.

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QStyle>
#include <QTest>
#include <QToolTip>

#include "kybar/kybar.h"
#include "tests/qt/qt_fixture.h"

namespace kyqt::testing {
namespace {

using namespace kyplat;

class QtBarContentTest : public QtTest {
 protected:
  QtBarContentTest() {
    // The fixture starts each test with a fresh cursor table: the
    // component's start-up registers the hand again.
    kybar::ResetKyBarStartupForTests();
    kybar::InitializeKyBar();
    MakeForm(300, 400);
    bar = Create<kybar::TKyBar>(form.get());
    bar->SetParent(form.get());
    icon = std::make_unique<TBitmap>(16, 16, pf24bit);
    icons.Add(*icon);
    bar->SetItemIcons(&icons);
    bar->BeginUpdate();
    group = bar->Groups().Add("Tasks", false);
    group->AddItem("Alpha", "Alpha hint", 1, 0);
    group->AddItem("Beta", "Beta hint", 2, 0);
    bar->Groups().Add("More", false)->AddItem("Echo", "Echo hint", 5, 0);
    bar->EndUpdate();
    Show();
    bar->Repaint();
    bar->SetOnMenuItemClick([this](TObject*, int id) {
      clicks.push_back(id);
      if (onClick) onClick(id);
    });
  }
  ~QtBarContentTest() override { form.reset(); }  // before the image list

  QWidget& Box() { return WidgetOf(*bar->PaintBox()); }
  static QPoint Centre(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }
  // The pointer onto the item's middle, from empty space below the content.
  void Hover(const kybar::TKyMenuItem& item) {
    QTest::mouseMove(&Box(), QPoint(150, bar->PaintBox()->Height() - 2));
    QTest::mouseMove(&Box(), Centre(item.ItemRect()));
  }
  kybar::TKyMenuItem* Item(int index) const {
    return dynamic_cast<kybar::TKyMenuItem*>(group->Items()[static_cast<std::size_t>(index)].get());
  }

  kybar::TKyBar* bar = nullptr;
  kybar::TKyGroup* group = nullptr;
  std::unique_ptr<TBitmap> icon;
  TImageList icons{16, 16};
  std::vector<int> clicks;
  std::function<void(int)> onClick;
};

TEST_F(QtBarContentTest, TheTooltipComesOnceThePointerRestsAndFollowsItFromItemToItem) {
  QWidget& window = WidgetOf(*form);
  const int wake = window.style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, &window);
  const QPoint alpha = Centre(Item(0)->ItemRect());
  QElapsedTimer rest;
  QTest::mouseMove(&Box(), alpha);
  rest.start();
  ASSERT_EQ(bar->Hot(), Item(0));
  EXPECT_EQ(backend.HintWait(), wake);
  EXPECT_FALSE(QToolTip::isVisible());
  // A move over the same item while the hint waits: it waits again from there.
  QTest::qWait(wake / 3);
  if (backend.HintWait() > 0) {
    QTest::mouseMove(&Box(), alpha + QPoint(2, 0));
    rest.restart();
  }
  ASSERT_TRUE(WaitUntil([] { return QToolTip::isVisible(); }));
  EXPECT_GE(rest.elapsed(), wake);
  EXPECT_EQ(QToolTip::text(), QStringLiteral("Alpha hint"));

  // Once one is up, the next item's hint follows at once.
  QTest::mouseMove(&Box(), Centre(Item(1)->ItemRect()));
  EXPECT_EQ(backend.HintWait(), TQtBackend::kHintFollowMs);
  EXPECT_TRUE(WaitUntil(
      [] { return QToolTip::isVisible() && QToolTip::text() == QStringLiteral("Beta hint"); }));

  // Off the items: it goes, and none waits.
  QTest::mouseMove(&Box(), QPoint(150, bar->PaintBox()->Height() - 2));
  EXPECT_EQ(backend.HintWait(), -1);
  EXPECT_TRUE(WaitUntil([] { return !QToolTip::isVisible(); }));

  // Leaving the window while a hint waits: it never comes.
  QTest::mouseMove(&Box(), alpha);
  EXPECT_GT(backend.HintWait(), 0);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&window, &leave);
  EXPECT_EQ(backend.HintWait(), -1);
  QTest::qWait(wake + 50);
  EXPECT_FALSE(QToolTip::isVisible());
}

TEST_F(QtBarContentTest, AnItemRemovedByItsOwnClickTakesItsTooltipAndTheHandAlong) {
  kybar::TKyMenuItem* alpha = Item(0);
  const QPoint at = Centre(alpha->ItemRect());
  Hover(*alpha);
  ASSERT_EQ(bar->Hot(), alpha);
  EXPECT_TRUE(WaitUntil([] { return QToolTip::isVisible(); }));
  EXPECT_EQ(QToolTip::text(), QStringLiteral("Alpha hint"));
  EXPECT_EQ(Box().cursor().shape(), Qt::PointingHandCursor);

  onClick = [&](int) { group->DeleteItem(group->IndexOfItem(alpha)); };
  QTest::mouseClick(&Box(), Qt::LeftButton, {}, at);
  onClick = nullptr;
  EXPECT_EQ(clicks, std::vector<int>{1});
  EXPECT_EQ(group->ItemCount(), 1);
  // Beta, now where Alpha was, is hot under the still pointer; Alpha's hint
  // went with it.
  EXPECT_EQ(bar->Hot(), Item(0));
  EXPECT_TRUE(WaitUntil([] {
    return !QToolTip::isVisible() || QToolTip::text() != QStringLiteral("Alpha hint");
  }));
  EXPECT_EQ(Box().cursor().shape(), Qt::PointingHandCursor);

  // A move keeps it; its click clears the whole bar.
  QTest::mouseMove(&Box(), at + QPoint(1, 0));
  ASSERT_EQ(bar->Hot(), Item(0));
  EXPECT_TRUE(WaitUntil([] { return QToolTip::text() == QStringLiteral("Beta hint"); }));
  onClick = [&](int) { bar->Groups().Clear(); };
  QTest::mouseClick(&Box(), Qt::LeftButton, {}, at + QPoint(1, 0));
  onClick = nullptr;
  EXPECT_EQ(clicks, (std::vector<int>{1, 2}));
  EXPECT_EQ(bar->Groups().Count(), 0);
  EXPECT_EQ(bar->PaintBox()->Height(), 8);
  EXPECT_TRUE(WaitUntil([] { return !QToolTip::isVisible(); }));
  EXPECT_EQ(Box().cursor().shape(), Qt::ArrowCursor);
  QTest::mouseMove(&Box(), QPoint(20, 4));
  EXPECT_EQ(bar->Hot(), nullptr);
}

TEST_F(QtBarContentTest, AGroupRemovedWhileItsAnimationRunsOnQtTimers) {
  const QPoint header = Centre(group->HeaderRect());
  QTest::mouseMove(&Box(), header);
  ASSERT_EQ(bar->Hot(), group);
  QTest::mouseClick(&Box(), Qt::LeftButton, {}, header);
  ASSERT_EQ(group->State(), kybar::gsCollapsing);
  // A few ticks, then it goes mid-way; the other group moves up.
  EXPECT_TRUE(WaitUntil([&] { return group->VisibleHeight() < group->FullHeight(); }));
  kybar::TKyGroup* more = bar->Groups().Items(1);
  bar->Groups().Delete(0);
  // What now lies under the still pointer is hot, or nothing.
  kyplat::TObject* there = bar->ObjectAt(header.x(), header.y());
  EXPECT_EQ(bar->Hot(), there);
  EXPECT_EQ(Box().cursor().shape(), there != nullptr ? Qt::PointingHandCursor : Qt::ArrowCursor);
  QTest::qWait(200);  // longer than the animation had left
  EXPECT_EQ(bar->Groups().Count(), 1);
  EXPECT_EQ(more->HeaderRect().Top, 8 + 9);

  // An item inserted at the top shows at once, and is hit where it is drawn.
  auto* first = more->InsertItem(0, "First", "First hint", 9, 0);
  ASSERT_NE(first, nullptr);
  Hover(*first);
  EXPECT_EQ(bar->Hot(), first);
  QTest::mouseClick(&Box(), Qt::LeftButton, {}, Centre(first->ItemRect()));
  EXPECT_EQ(clicks, std::vector<int>{9});
}

// Qt's keys reach the bar: Tab gives it the focus (Qt's focus follows to its
// widget), the arrows move the focused object, Return acts as a click, and
// the bar's widget shows the frame that the buffer has.
TEST_F(QtBarContentTest, TheKeyboardDrivesTheBarThroughQt) {
  QWidget& window = WidgetOf(*form);
  QApplication::setActiveWindow(&window);
  QTest::keyClick(&window, Qt::Key_Tab);
  ASSERT_EQ(form->ActiveControl(), bar);
  ASSERT_TRUE(WaitUntil([&] { return WidgetOf(*bar).hasFocus(); }));
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  QTest::keyClick(focus, Qt::Key_Down);
  QTest::keyClick(focus, Qt::Key_Down);
  EXPECT_EQ(bar->FocusObject(), Item(1));
  QTest::keyClick(focus, Qt::Key_Return);
  EXPECT_EQ(clicks, std::vector<int>{2});
  QTest::keyClick(focus, Qt::Key_Left);
  EXPECT_EQ(bar->FocusObject(), group);
  EXPECT_TRUE(bar->FocusDrawn());
  // The frame's dots are on screen as in the buffer: the caption's frame.
  const TRect frame = group->FocusRect();
  ASSERT_FALSE(frame.IsEmpty());
  ASSERT_TRUE(WaitUntil([&] {
    const QImage shown = Grab(Box());
    const TBitmap& buffer = *bar->PaintBox()->Buffer();
    for (int x = frame.Left; x < frame.Right; ++x) {
      const QRgb q = shown.pixel(x, frame.Top);
      const std::uint8_t* p = buffer.ScanLine(frame.Top) + std::size_t(x) * 3;
      if (qRed(q) != p[2] || qGreen(q) != p[1] || qBlue(q) != p[0]) return false;
    }
    return true;
  }));
}

}  // namespace
}  // namespace kyqt::testing
