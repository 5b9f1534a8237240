// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The pointer's cursor and the hint follow the model under Qt.

#include <QTest>
#include <QToolTip>

#include "tests/qt/qt_fixture.h"

namespace kyqt::testing {
namespace {

using namespace kyplat;

using QtPointerTest = QtTest;

TEST_F(QtPointerTest, CursorOfTheControlUnderThePointerIsTheWidgetsCursor) {
  Screen.Cursors[crHand] = LoadCursor(nullptr, IDC_HAND);
  MakeForm(400, 100);
  auto* hand = Child<TProbe>(form.get(), Bounds(0, 0, 50, 50), "hand", nullptr);
  hand->SetCursor(crHand);
  auto* plain = Child<TProbe>(form.get(), Bounds(60, 0, 50, 50), "plain", nullptr);
  auto* splitter = Create<TSplitter>(form.get());  // crHSplit by default
  splitter->SetAlign(alNone);
  splitter->SetBounds(120, 0, 3, 50);
  splitter->SetParent(form.get());
  auto* vsplit = Child<TProbe>(form.get(), Bounds(130, 0, 50, 50), "v", nullptr);
  vsplit->SetCursor(crVSplit);
  // A child with crDefault shows its parent's cursor.
  auto* parent = Child<TPanel>(form.get(), Bounds(200, 0, 100, 50));
  parent->SetCursor(crHand);
  auto* inner = Child<TProbe>(parent, Bounds(10, 10, 30, 30), "inner", nullptr);
  Show();

  struct TCase {
    const TControl* Control;
    Qt::CursorShape Shape;
  };
  const TCase cases[] = {
      {hand, Qt::PointingHandCursor}, {plain, Qt::ArrowCursor}, {splitter, Qt::SplitHCursor},
      {vsplit, Qt::SplitVCursor},     {inner, Qt::PointingHandCursor}, {plain, Qt::ArrowCursor},
  };
  for (const TCase& c : cases) {
    QWidget& widget = WidgetOf(*c.Control);
    QTest::mouseMove(&widget, QPoint(1, 1));
    EXPECT_EQ(widget.cursor().shape(), c.Shape) << c.Control->Name();
  }
}

TEST_F(QtPointerTest, HintShowsAtThePointerWhileTheModelShowsIt) {
  MakeForm(300, 200);
  auto* probe = Child<TProbe>(form.get(), Bounds(20, 20, 100, 100), "p", nullptr);
  probe->SetHint("Caf\xE9 menu");  // Windows-1252
  probe->SetShowHint(true);
  auto* quiet = Child<TProbe>(form.get(), Bounds(150, 20, 100, 100), "q", nullptr);
  Show();
  QWidget& widget = WidgetOf(*probe);

  QTest::mouseMove(&widget, QPoint(30, 40));
  EXPECT_TRUE(WaitUntil([] { return QToolTip::isVisible(); }));
  EXPECT_EQ(QToolTip::text(), QString::fromUtf8("Café menu"));

  // A new text while the pointer stays: the hint follows.
  probe->SetHint("Open the group");
  EXPECT_TRUE(WaitUntil([] { return QToolTip::text() == QStringLiteral("Open the group"); }));
  QTest::qWait(400);  // longer than a hidden tip lingers: the new one stays
  EXPECT_TRUE(QToolTip::isVisible());

  // Switched off: it goes.
  probe->SetShowHint(false);
  EXPECT_TRUE(WaitUntil([] { return !QToolTip::isVisible(); }));

  // Over a control without a hint, none comes back.
  probe->SetShowHint(true);
  EXPECT_TRUE(WaitUntil([] { return QToolTip::isVisible(); }));
  QTest::mouseMove(&WidgetOf(*quiet), QPoint(10, 10));
  EXPECT_TRUE(WaitUntil([] { return !QToolTip::isVisible(); }));
}

}  // namespace
}  // namespace kyqt::testing
