// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// A bar on the Qt backend under the pointer: the real tooltip comes once the
// pointer rests and follows it from item to item, and never covers the item
// it is about; it goes and the cursor turns back into the arrow when the hot
// item is removed from its own click; after a message box the item under the
// still pointer is hot again; a group is removed while its animation runs on
// Qt's timers.

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QToolTip>

#include <optional>

#include "backends/qt/qt_hint_p.h"
#include "kybar/kybar.h"
#include "platform/controls/application.h"
#include "platform/controls/timer.h"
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

// Qt's tooltip window, while one shows.
QWidget* TipWindow() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->objectName() == QLatin1String("qtooltip_label") && top->isVisible()) return top;
  return nullptr;
}

TEST(QtHintPlace, BelowTheObjectElseAboveItElseWhereQtPutIt) {
  const QRect screen(0, 0, 800, 600);
  const QRect mid(100, 200, 120, 30);  // rows 200 .. 229
  const QRect low(100, 560, 120, 30);  // rows 560 .. 589
  struct TRow {
    QRect tip, clear;
    std::optional<QPoint> place;
    const char* what;
  };
  const TRow rows[] = {
      {QRect(102, 216, 300, 20), mid, QPoint(102, 230), "over its lower part: just below it"},
      {QRect(102, 230, 300, 20), mid, std::nullopt, "already below: stays"},
      {QRect(102, 180, 300, 20), mid, std::nullopt, "just above, touching: stays"},
      {QRect(-100, 216, 300, 20), mid, QPoint(-100, 230), "moved left by Qt: its left edge kept"},
      {QRect(102, 216, 300, 370), mid, QPoint(102, 230), "room below exactly (230 + 370 = 600)"},
      {QRect(102, 576, 300, 10), low, QPoint(102, 590), "room below exactly (590 + 10 = 600)"},
      {QRect(102, 576, 300, 20), low, QPoint(102, 540), "no room below: just above"},
      {QRect(102, 200, 300, 371), mid, std::nullopt, "no room on either side: stays"},
      {QRect(102, 216, 300, 20), QRect(), std::nullopt, "nothing to keep clear"},
  };
  for (const TRow& r : rows) EXPECT_EQ(HintPlace(r.tip, r.clear, screen), r.place) << r.what;
}

TEST_F(QtBarContentTest, TheTooltipNeverCoversTheItemItIsAbout) {
  // A caption of two lines: Qt's place, a pointer's height below a pointer
  // near the item's top, is on its second line.
  bar->BeginUpdate();
  group->AddItem("A caption long enough to take two lines in this bar", "Long hint", 3, 0);
  bar->EndUpdate();
  bar->Repaint();
  auto* tall = Item(2);
  const TRect r = tall->ItemRect();
  ASSERT_GE(r.Height(), 2 * 13) << "the caption takes two lines";
  QWidget& window = WidgetOf(*form);
  const auto rest = [&](int y) {
    QTest::mouseMove(&Box(), QPoint(150, bar->PaintBox()->Height() - 2));
    EXPECT_TRUE(WaitUntil([] { return TipWindow() == nullptr; }));
    QTest::mouseMove(&Box(), QPoint(r.Left + 10, y));
    EXPECT_EQ(bar->Hot(), tall);
    EXPECT_TRUE(WaitUntil([] { return TipWindow() != nullptr; }));
    QWidget* tip = TipWindow();
    return tip != nullptr ? tip->frameGeometry() : QRect();
  };
  const auto itemOnScreen = [&] {
    return QRect(Box().mapToGlobal(QPoint(r.Left, r.Top)), QSize(r.Width(), r.Height()));
  };

  QRect tip = rest(r.Top + 2);
  QRect item = itemOnScreen();
  EXPECT_FALSE(tip.intersects(item));
  EXPECT_EQ(tip.top(), item.bottom() + 1) << "just below the item ";

  // The item a few rows above the screen's bottom edge, the pointer on its
  // lower line: Qt puts the hint above the pointer, over the item's upper
  // line; it goes just above the item.
  const QRect screen = window.screen()->geometry();
  form->SetTop(screen.bottom() - 4 - r.Bottom);
  ASSERT_TRUE(WaitUntil([&] {
    const QRect now = itemOnScreen();
    return now.bottom() > screen.bottom() - 10 && now.bottom() <= screen.bottom();
  }));
  tip = rest(r.Bottom - 3);
  item = itemOnScreen();
  EXPECT_FALSE(tip.intersects(item));
  EXPECT_EQ(tip.bottom() + 1, item.top()) << "just above the item";
}

TEST_F(QtBarContentTest, AfterAMessageBoxTheItemUnderTheStillPointerIsHotAgain) {
  kybar::TKyMenuItem* alpha = Item(0);
  const QPoint at = Centre(alpha->ItemRect());
  // Where the window system has the pointer (the offscreen platform keeps
  // what it is told).
  QCursor::setPos(Box().mapToGlobal(at));
  Hover(*alpha);
  ASSERT_EQ(bar->Hot(), alpha);
  std::optional<kyplat::TObject*> hotWhileOpen;
  onClick = [&](int) { Application.MessageBox("Done."); };
  auto* closer = Create<TTimer>(form.get());
  closer->SetInterval(20);
  closer->SetOnTimer([&](TObject*) {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    // The window beneath lost the pointer to the box.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&WidgetOf(*form), &leave);
    hotWhileOpen = bar->Hot();
    box->button(QMessageBox::Ok)->click();
  });
  QTest::mouseClick(&Box(), Qt::LeftButton, {}, at);
  onClick = nullptr;
  closer->SetEnabled(false);
  ASSERT_EQ(clicks, std::vector<int>{1});
  ASSERT_EQ(hotWhileOpen, std::optional<kyplat::TObject*>(nullptr));
  // No move: once the box is gone, the item is hot, with the hand and its
  // hint on the way.
  EXPECT_TRUE(WaitUntil([&] { return bar->Hot() == alpha; }));
  EXPECT_EQ(Box().cursor().shape(), Qt::PointingHandCursor);
  EXPECT_TRUE(WaitUntil([] { return QToolTip::isVisible(); }));
  EXPECT_EQ(QToolTip::text(), QStringLiteral("Alpha hint"));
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
