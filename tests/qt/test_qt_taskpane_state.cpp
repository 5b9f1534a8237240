// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// KyTaskPane's policies, toggle signals, remembered state and find text, with
// real clicks on Qt's offscreen platform.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

#include <KyTaskPane>

#include "taskpane_fixture.h"

namespace kyqt {
namespace {

[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new TTaskPaneEnvironment(nullptr));

struct TPane {
  TPane() {
    pane.resize(240, 500);
    pane.setAnimated(false);
    for (const char* title : {"Files", "Places", "Details"}) {
      KyTaskGroup* g = pane.addGroup(title);
      g->setKey(QString(title).toLower());
      g->addItem(QString(title) + " one", 1);
      g->addItem(QString(title) + " two", 2);
      groups.push_back(g);
    }
  }
  QString Open() const {
    QString s;
    for (KyTaskGroup* g : groups) s += g->isExpanded() ? 'o' : 'c';
    return s;
  }
  void ClickHeader(int i) {
    const QRect r = pane.visualRect(groups[static_cast<std::size_t>(i)]);
    ClickAt(pane, r.center());
  }
  KyTaskPane pane;
  std::vector<KyTaskGroup*> groups;
};

TEST(QtTaskPaneState, ClicksRaiseTheToggleSignalsOnceAndARefusalKeepsTheGroup) {
  TPane p;
  ShowAndWait(p.pane);
  QSignalSpy toggling(&p.pane, &KyTaskPane::groupToggling);
  QSignalSpy toggled(&p.pane, &KyTaskPane::groupToggled);
  QSignalSpy state(&p.pane, &KyTaskPane::stateChanged);
  p.ClickHeader(1);
  ASSERT_TRUE(WaitUntil([&] { return p.Open() == "oco"; }));
  EXPECT_EQ(toggling.count(), 1);
  ASSERT_EQ(toggled.count(), 1);
  EXPECT_EQ(toggled[0][0].value<KyTaskGroup*>(), p.groups[1]);
  EXPECT_FALSE(toggled[0][1].toBool());
  EXPECT_GE(state.count(), 1);

  QObject::connect(&p.pane, &KyTaskPane::groupToggling,
                   [&](KyTaskGroup* g, bool, bool* allow) { *allow = g != p.groups[0]; });
  p.ClickHeader(0);
  QTest::qWait(20);
  EXPECT_EQ(p.Open(), "oco");
  EXPECT_EQ(toggled.count(), 1);
}

TEST(QtTaskPaneState, ExclusiveAndTheCommands) {
  TPane p;
  ShowAndWait(p.pane);
  p.pane.setExclusive(true);
  p.groups[1]->setExpanded(false);
  p.groups[2]->setExpanded(false);
  p.ClickHeader(1);  // Places opens, Files closes
  ASSERT_TRUE(WaitUntil([&] { return p.Open() == "coc"; }));
  p.pane.expandAll();  // not under the exclusive policy
  EXPECT_EQ(p.Open(), "coc");
  p.pane.setExclusive(false);
  p.pane.expandAll();
  EXPECT_EQ(p.Open(), "ooo");
  p.pane.collapseOthers(p.groups[2]);
  ASSERT_TRUE(WaitUntil([&] { return p.Open() == "cco"; }));
}

TEST(QtTaskPaneState, SavedStateComesBackInAnotherPaneAndBadBytesAreRefused) {
  QByteArray saved;
  {
    TPane p;
    ShowAndWait(p.pane);
    p.groups[0]->setExpanded(false);
    p.groups[2]->setExpanded(false);
    saved = p.pane.saveState();
  }
  TPane q;
  ShowAndWait(q.pane);
  EXPECT_EQ(q.Open(), "ooo");
  EXPECT_TRUE(q.pane.restoreState(saved));
  EXPECT_EQ(q.Open(), "coc");
  QByteArray damaged = saved;
  damaged[6] = static_cast<char>(damaged[6] ^ 1);
  q.groups[0]->setExpanded(true);
  EXPECT_FALSE(q.pane.restoreState(damaged));
  EXPECT_FALSE(q.pane.restoreState(QByteArray("not a state")));
  EXPECT_EQ(q.Open(), "ooc");
}

TEST(QtTaskPaneState, TheFilterShowsWhatMatchesAndGivesTheStatesBack) {
  TPane p;
  ShowAndWait(p.pane);
  p.groups[1]->setExpanded(false);
  QSignalSpy changed(&p.pane, &KyTaskPane::filterChanged);
  p.pane.setFilter("PLACES t");
  EXPECT_EQ(p.pane.filterMatches(), 1);
  EXPECT_TRUE(p.groups[1]->modelGroup()->IsOpen());
  EXPECT_TRUE(p.groups[0]->modelGroup()->FilteredOut());
  EXPECT_TRUE(p.pane.visualRect(p.groups[0]).isEmpty());
  p.pane.setFilter("");
  EXPECT_EQ(changed.count(), 2);
  EXPECT_FALSE(p.groups[1]->modelGroup()->IsOpen());
  EXPECT_FALSE(p.groups[0]->modelGroup()->FilteredOut());
}

// The bar's own widget, with Qt's focus (as the bar has it after a click or Tab).
QWidget* FocusTheBar(KyTaskPane& pane) {
  auto& backend = dynamic_cast<TQtBackend&>(kyplat::CurrentBackend());
  pane.Bar().SetFocus();
  return backend.WidgetOf(pane.Bar());
}

TEST(QtTaskPaneState, WithoutTheFindFieldThePaneIsAsBeforeAndCtrlFIsTheProgramsStill) {
  TPane plain;
  ShowAndWait(plain.pane);
  EXPECT_FALSE(plain.pane.isFilterVisible());
  EXPECT_EQ(plain.pane.filterField(), nullptr);
  // The bar's form fills the pane.
  const QRect header = plain.pane.visualRect(plain.groups[0]);
  auto& backend = dynamic_cast<TQtBackend&>(kyplat::CurrentBackend());
  EXPECT_EQ(backend.WidgetOf(plain.pane.HostForm())->geometry(), plain.pane.rect());

  // A program's own Ctrl+F reaches it while the bar has the focus.
  QAction find;
  find.setShortcut(QKeySequence::Find);
  plain.pane.addAction(&find);
  find.setShortcutContext(Qt::WidgetWithChildrenShortcut);
  QSignalSpy triggered(&find, &QAction::triggered);
  plain.pane.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&plain.pane));
  QTest::keyClick(FocusTheBar(plain.pane), Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(triggered.count(), 1);

  // Shown and hidden again, the pane is what it was, to the pixel.
  TPane other;
  ShowAndWait(other.pane);
  const QSize hint = other.pane.sizeHint();
  other.pane.setFilterVisible(true);
  other.pane.setFilterVisible(false);
  QCoreApplication::processEvents();
  EXPECT_EQ(other.pane.sizeHint(), hint);
  EXPECT_EQ(other.pane.visualRect(other.groups[0]), header);
  plain.pane.removeAction(&find);
  QTest::qWait(20);
  EXPECT_EQ(other.pane.grab().toImage(), plain.pane.grab().toImage());
}

TEST(QtTaskPaneState, TheFindFieldFiltersAsOneTypesEscapeClearsAndCtrlFFocusesIt) {
  TPane p;
  ShowAndWait(p.pane);
  const QRect header = p.pane.visualRect(p.groups[0]);
  const int hint = p.pane.sizeHint().height();
  QSignalSpy visible(&p.pane, &KyTaskPane::filterVisibleChanged);
  p.pane.setFilterVisible(true);
  p.pane.setFilterVisible(true);
  EXPECT_EQ(visible.count(), 1);
  QLineEdit* field = p.pane.filterField();
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(p.pane.isFilterVisible());
  EXPECT_EQ(field->placeholderText(), "Find");
  // Across the top; the bar and everything in it one field lower.
  const int h = field->sizeHint().height();
  EXPECT_EQ(field->geometry(), QRect(0, 0, p.pane.width(), h));
  auto& backend = dynamic_cast<TQtBackend&>(kyplat::CurrentBackend());
  EXPECT_EQ(backend.WidgetOf(p.pane.HostForm())->geometry(),
            QRect(0, h, p.pane.width(), p.pane.height() - h));
  EXPECT_EQ(p.pane.visualRect(p.groups[0]), header.translated(0, h));
  EXPECT_EQ(p.pane.sizeHint().height(), hint + h);
  EXPECT_EQ(p.pane.itemAt(p.pane.visualRect(p.groups[0]->itemAt(0)).center()),
            p.groups[0]->itemAt(0));

  p.pane.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&p.pane));
  QTest::keyClick(FocusTheBar(p.pane), Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(QApplication::focusWidget(), field);

  QTest::keyClicks(field, "places t");
  EXPECT_EQ(p.pane.filter(), "places t");
  EXPECT_EQ(p.pane.filterMatches(), 1);
  EXPECT_TRUE(p.groups[0]->modelGroup()->FilteredOut());
  QTest::keyClick(field, Qt::Key_Escape);
  EXPECT_EQ(field->text(), "");
  EXPECT_EQ(p.pane.filter(), "");
  EXPECT_FALSE(p.groups[0]->modelGroup()->FilteredOut());

  // The program's filter shows in the field; Ctrl+F from the bar selects it.
  p.pane.setFilter("two");
  EXPECT_EQ(field->text(), "two");
  QTest::keyClick(FocusTheBar(p.pane), Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(QApplication::focusWidget(), field);
  EXPECT_EQ(field->selectedText(), "two");

  // Off: the field goes, the filter stays, and Ctrl+F does nothing here.
  p.pane.setFilterVisible(false);
  EXPECT_EQ(visible.count(), 2);
  EXPECT_TRUE(field->isHidden());
  EXPECT_EQ(p.pane.filter(), "two");
  QTest::keyClick(FocusTheBar(p.pane), Qt::Key_F, Qt::ControlModifier);
  EXPECT_NE(QApplication::focusWidget(), field);
}

// A group added closed is closed as it is built: no toggle of the
// program's, so nothing is asked or reported, and slots that would clear the
// pane on a toggle cannot pull the group away from the face building it.
// A real toggle afterwards still asks and reports.
TEST(QtTaskPaneState, AGroupAddedClosedIsNoToggleAndSlotsCannotPullItAway) {
  auto* pane = new KyTaskPane;
  const QPointer<KyTaskPane> alive(pane);
  pane->resize(240, 400);
  pane->setAnimated(false);
  pane->addGroup("Open")->addItem("one", 1);
  ShowAndWait(*pane);
  QSignalSpy toggling(pane, &KyTaskPane::groupToggling);
  QSignalSpy toggled(pane, &KyTaskPane::groupToggled);
  QObject::connect(pane, &KyTaskPane::groupToggling, pane, [pane] { pane->clear(); });
  QObject::connect(pane, &KyTaskPane::groupToggled, pane, [pane] { pane->clear(); });
  for (const bool made : {true, false}) {
    KyTaskGroup* closed = made ? new KyTaskGroup("Closed") : pane->insertGroup(0, "Closed");
    closed->setExpanded(false);
    if (made) {
      QImage mark(20, 20, QImage::Format_RGB32);
      mark.fill(Qt::red);
      closed->setWatermark(mark);
      closed->addItem("two", 2);
      ASSERT_EQ(pane->addGroup(closed), closed);
    }
    QTest::qWait(20);
    // The program's own close is asked; its slot clears the pane, so the
    // motion never comes to rest and nothing more is reported.
    EXPECT_EQ(toggling.count(), made ? 0 : 1);
    EXPECT_EQ(toggled.count(), 0);
    if (made) {
      ASSERT_EQ(pane->count(), 2);
      EXPECT_FALSE(closed->isExpanded());
      ASSERT_NE(closed->modelGroup(), nullptr);
      EXPECT_FALSE(closed->modelGroup()->IsOpen());
    }
  }
  EXPECT_EQ(pane->count(), 0);
  delete alive.data();
}

// stateChanged comes from the event loop, once for the changes that came
// together: a slot that deletes the pane on it never runs inside the
// face's own change (here a removal that moves the focus and clamps the
// scroll position), nor inside Qt's resize.
TEST(QtTaskPaneState, StateChangedComesFromTheEventLoopSoASlotMayDeleteThePane) {
  auto* pane = new KyTaskPane;
  pane->resize(240, 150);
  pane->setAnimated(false);
  for (int g = 0; g < 6; ++g) {
    KyTaskGroup* group = pane->addGroup(QStringLiteral("Group %1").arg(g));
    group->setKey(QStringLiteral("g%1").arg(g));
    for (int i = 0; i < 4; ++i) group->addItem(QStringLiteral("Item %1").arg(i), i);
  }
  ShowAndWait(*pane);
  KyTaskGroup* last = pane->groupAt(5);
  pane->Bar().SetFocusObject(last->itemAt(3)->modelItem());
  pane->Bar().VertScrollBar().SetPosition(pane->Bar().VertScrollBar().MaxPosition());
  QTest::qWait(20);

  QSignalSpy state(pane, &KyTaskPane::stateChanged);
  const QPointer<KyTaskPane> alive(pane);
  QObject::connect(pane, &KyTaskPane::stateChanged, pane, [pane] { delete pane; });
  pane->removeGroup(last);
  pane->removeGroup(pane->groupAt(4));
  EXPECT_EQ(state.count(), 0);  // nothing in the middle of the removals
  ASSERT_FALSE(alive.isNull());
  ASSERT_TRUE(WaitUntil([&] { return alive.isNull(); }));
  EXPECT_EQ(state.count(), 1);

  // The same slot and a resize that clamps the scroll position.
  auto* second = new KyTaskPane;
  const QPointer<KyTaskPane> secondAlive(second);
  second->resize(240, 150);
  for (int g = 0; g < 6; ++g) second->addGroup(QStringLiteral("Group %1").arg(g))->addItem("Item", 1);
  ShowAndWait(*second);
  second->Bar().VertScrollBar().SetPosition(second->Bar().VertScrollBar().MaxPosition());
  QTest::qWait(20);
  QObject::connect(second, &KyTaskPane::stateChanged, second, [second] { delete second; });
  second->resize(240, 900);
  ASSERT_FALSE(secondAlive.isNull());
  EXPECT_TRUE(WaitUntil([&] { return secondAlive.isNull(); }));
}

// A header's buttons: a real click, Right and Enter, and an assistive Press
// each raise headerActionTriggered; a fourth is refused; they go with a
// taken group.
QIcon Solid(const QColor& colour) {
  QPixmap pixmap(16, 16);
  pixmap.fill(colour);
  return QIcon(pixmap);
}

QAccessibleInterface* FindButton(QAccessibleInterface* node, const QString& name) {
  if (node == nullptr) return nullptr;
  if (node->role() == QAccessible::Button && node->text(QAccessible::Name) == name) return node;
  for (int i = 0; i < node->childCount(); ++i)
    if (QAccessibleInterface* found = FindButton(node->child(i), name)) return found;
  return nullptr;
}

TEST(QtTaskPaneState, HeaderButtonsReportTheirNumberFromPointerKeysAndAssistiveTechnology) {
  TPane p;
  KyTaskGroup* files = p.groups[0];
  files->setBadge("2");
  files->setAttention(true);
  EXPECT_TRUE(files->addAction(Solid(Qt::red), "Refresh", 7));
  EXPECT_TRUE(files->addAction(Solid(Qt::darkGreen), "Add", 8));
  ShowAndWait(p.pane);
  EXPECT_EQ(files->modelGroup()->Badge(), "2");
  EXPECT_TRUE(files->modelGroup()->Attention());
  QSignalSpy triggered(&p.pane, &KyTaskPane::headerActionTriggered);

  // "Add", the last button, ends 2 left of the arrow's 25: its centre is
  // 25 + 2 + 10 left of the header's right edge, 11 below the band's top.
  const QRect header = p.pane.visualRect(files);
  ClickAt(p.pane, QPoint(header.x() + header.width() - 37, header.y() + 11));
  ASSERT_TRUE(WaitUntil([&] { return triggered.count() == 1; }));
  EXPECT_EQ(triggered[0][0].value<KyTaskGroup*>(), files);
  EXPECT_EQ(triggered[0][1].toInt(), 8);
  EXPECT_TRUE(files->isExpanded());

  // The keyboard: the first header, Right to "Refresh", Enter.
  p.pane.Bar().SetFocusObject(files->modelGroup());
  KeyClickOnBar(p.pane, Qt::Key_Right);
  KeyClickOnBar(p.pane, Qt::Key_Return);
  ASSERT_TRUE(WaitUntil([&] { return triggered.count() == 2; }));
  EXPECT_EQ(triggered[1][1].toInt(), 7);

  // Assistive technology: a button named by its tool tip, with Press.
  QAccessibleInterface* add = FindButton(QAccessible::queryAccessibleInterface(&p.pane), "Add");
  ASSERT_NE(add, nullptr);
  ASSERT_NE(add->actionInterface(), nullptr);
  add->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  ASSERT_TRUE(WaitUntil([&] { return triggered.count() == 3; }));
  EXPECT_EQ(triggered[2][1].toInt(), 8);

  // At most three.
  EXPECT_TRUE(files->addAction(Solid(Qt::blue), "Third", 9));
  EXPECT_FALSE(files->addAction(Solid(Qt::blue), "Fourth", 10));
  EXPECT_EQ(files->actionIds(), (QList<int>{7, 8, 9}));
  EXPECT_EQ(files->modelGroup()->HeaderActionCount(), 3);
  files->removeAction(8);
  EXPECT_EQ(files->actionIds(), (QList<int>{7, 9}));
  EXPECT_EQ(files->modelGroup()->HeaderAction(1)->Hint(), "Third");

  // Taken and put in another pane, the group keeps its header.
  KyTaskGroup* taken = p.pane.takeGroup(files);
  KyTaskPane other;
  other.addGroup(taken);
  EXPECT_EQ(taken->modelGroup()->HeaderActionCount(), 2);
  EXPECT_EQ(taken->modelGroup()->Badge(), "2");
  EXPECT_TRUE(taken->modelGroup()->Attention());
}

TEST(QtTaskPaneState, TheContentTextCarriesBadgesAttentionAndButtons) {
  KyTaskPane pane;
  const QString text =
      "group: Inbox; badge=12 new; attention\n"
      "action: Refresh; id=7; icon=theme:view-refresh\n"
      "action: Write\\; send; id=8\n"
      "link: First; id=1\n"
      "group: Archive\n"
      "action: Empty; id=x\n";  // a number that is not one: ignored, id 0
  pane.setContent(text);
  ASSERT_EQ(pane.count(), 2);
  KyTaskGroup* inbox = pane.groupAt(0);
  EXPECT_EQ(inbox->badge(), "12 new");
  EXPECT_TRUE(inbox->hasAttention());
  EXPECT_EQ(inbox->actionIds(), (QList<int>{7, 8}));
  EXPECT_EQ(inbox->modelGroup()->HeaderAction(1)->Hint(), "Write; send");
  EXPECT_EQ(pane.groupAt(1)->actionIds(), (QList<int>{0}));
  EXPECT_EQ(pane.content(),
            "group: Inbox; badge=12 new; attention\n"
            "action: Refresh; id=7; icon=theme:view-refresh\n"
            "action: Write\\; send; id=8\n"
            "link: First; id=1\n"
            "group: Archive\n"
            "action: Empty; id=0");
}

}  // namespace
}  // namespace kyqt
