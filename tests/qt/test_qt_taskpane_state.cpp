// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// KyTaskPane's policies, toggle signals, remembered state and find text, with
// real clicks on Qt's offscreen platform.

#include <gtest/gtest.h>

#include <QByteArray>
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

}  // namespace
}  // namespace kyqt
