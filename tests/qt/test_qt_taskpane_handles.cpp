// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// KyTaskPane: every group and item has its handle, however it was made (the
// pane's API, the content text, the model's API), the same object for as
// long as it lives; finding groups and items. Qt's offscreen platform and
// the fixed test face.

#include <gtest/gtest.h>

#include <memory>

#include <QContextMenuEvent>
#include <QMainWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <KyTaskPane>

#include "kybar/kybar.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/image_list.h"
#include "taskpane_fixture.h"

namespace kyqt {
namespace {

using namespace kyplat;

[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new TTaskPaneEnvironment(nullptr));

// An item of a kind of the program's own: a placeholder.
class TOwnItem final : public kybar::TKyCustomItem {
 public:
  using TKyCustomItem::TKyCustomItem;
  std::string AccessibleName() const override { return "own kind"; }
};

// A solid picture.
std::unique_ptr<TBitmap> Solid(int w, int h, TColor colour) {
  auto bitmap = std::make_unique<TBitmap>(w, h);
  bitmap->Canvas().Brush().SetColor(colour);
  bitmap->Canvas().FillRect(TRect{0, 0, w, h});
  return bitmap;
}

TEST(KyTaskPaneHandles, ContentMadeThroughTheModelHasHandlesInTheModelsOrder) {
  KyTaskPane pane;
  KyTaskGroup* first = pane.addGroup("First");
  KyTaskItem* faceLink = first->addItem("Face link", 1);
  KyTaskGroup* last = pane.addGroup("Last");

  kybar::TKyBar& bar = pane.Bar();
  TImageList icons(16, 16);
  icons.Add(*Solid(16, 16, clRed));
  bar.SetItemIcons(&icons);
  // A group between the face's two, and items before and after the face's.
  kybar::TKyGroup* model = bar.Groups().Insert(1, "Model", true);
  model->SetKey("model");
  model->AddItem("Model link", "Its hint", 7, 0);
  model->AddCheckBox("Model box", "", 8, true, false, false);
  model->AddLine("Grey line", clGrayText, {fsItalic, fsBold}, false);
  model->AddProgressBar(10, 50, 30, 9, clRed, clBlue);
  const auto photo = Solid(20, 10, clGreen);
  model->AddPicture(photo.get());
  model->AppendItem(std::make_unique<TOwnItem>(model));
  first->modelGroup()->InsertItem(0, "Model first", "", 6, -1);

  // Groups in the model's order, each with its one handle.
  const QList<KyTaskGroup*> groups = pane.groups();
  ASSERT_EQ(groups.size(), 3);
  EXPECT_EQ(groups[0], first);
  EXPECT_EQ(groups[2], last);
  KyTaskGroup* adopted = groups[1];
  EXPECT_EQ(adopted->modelGroup(), model);
  EXPECT_EQ(adopted->pane(), &pane);
  EXPECT_EQ(adopted->parent(), &pane);
  EXPECT_EQ(adopted->title(), "Model");
  EXPECT_TRUE(adopted->isSpecial());
  EXPECT_EQ(adopted->key(), "model");
  EXPECT_EQ(pane.count(), 3);
  EXPECT_EQ(pane.indexOf(adopted), 1);
  EXPECT_EQ(pane.groupAt(1), adopted);
  EXPECT_EQ(pane.groupForKey("model"), adopted);
  EXPECT_EQ(pane.specialGroup(), 1);

  // The face's group: the model's item first, the face's handle kept.
  ASSERT_EQ(first->count(), 2);
  EXPECT_EQ(first->itemAt(1), faceLink);
  EXPECT_EQ(first->itemAt(0)->text(), "Model first");
  EXPECT_EQ(first->itemAt(0)->id(), 6);

  // Every kind, read from its model object.
  const QList<KyTaskItem*> items = adopted->items();
  ASSERT_EQ(items.size(), 6);
  const KyTaskItem::Kind kinds[] = {KyTaskItem::Link,     KyTaskItem::CheckBox,
                                    KyTaskItem::TextLine, KyTaskItem::ProgressBar,
                                    KyTaskItem::Picture,  KyTaskItem::Custom};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(items[i]->kind(), kinds[i]) << i;
    EXPECT_EQ(items[i]->modelItem(), model->Items()[static_cast<std::size_t>(i)].get()) << i;
    EXPECT_EQ(items[i]->group(), adopted) << i;
    EXPECT_EQ(items[i]->parent(), adopted) << i;
    EXPECT_EQ(pane.indexOf(items[i]), i) << i;
  }
  EXPECT_EQ(items[0]->text(), "Model link");
  EXPECT_EQ(items[0]->toolTip(), "Its hint");
  EXPECT_EQ(items[0]->id(), 7);
  EXPECT_EQ(items[1]->text(), "Model box");
  EXPECT_TRUE(items[1]->isChecked());
  EXPECT_FALSE(items[1]->isEnabled());
  EXPECT_FALSE(items[1]->isFlat());
  EXPECT_EQ(items[2]->text(), "Grey line");
  EXPECT_TRUE(items[2]->isBold());
  EXPECT_FALSE(items[2]->wordWrap());
  EXPECT_EQ(items[3]->minimum(), 10);
  EXPECT_EQ(items[3]->maximum(), 50);
  EXPECT_EQ(items[3]->value(), 30);
  EXPECT_EQ(items[3]->barHeight(), 9);
  ASSERT_FALSE(items[4]->picture().isNull());
  EXPECT_EQ(items[4]->picture().toImage().pixelColor(0, 0), QColor(0, 128, 0));
  EXPECT_EQ(items[5]->text(), "own kind");
  EXPECT_EQ(pane.findItem(8), items[1]);

  // Asked again: the same handles.
  EXPECT_EQ(pane.groups(), groups);
  EXPECT_EQ(adopted->items(), items);

  // Changes through the handle reach the model; what the model item had
  // beyond the handle's properties stays (the icon of the bar's list, the
  // line's system colour and styles, the bar's colours).
  items[0]->setText("Renamed");
  auto* link = dynamic_cast<kybar::TKyMenuItem*>(items[0]->modelItem());
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->Caption(), "Renamed");
  EXPECT_EQ(link->ImageIndex(), 0);
  EXPECT_EQ(link->Id(), 7);
  items[2]->setText("Still grey");
  auto* line = dynamic_cast<kybar::TKyLine*>(items[2]->modelItem());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->Text(), "Still grey");
  EXPECT_EQ(line->Color(), clGrayText);
  EXPECT_TRUE(line->FontStyle().Contains(fsItalic));
  EXPECT_TRUE(line->FontStyle().Contains(fsBold));
  items[2]->setBold(false);
  line = dynamic_cast<kybar::TKyLine*>(items[2]->modelItem());
  EXPECT_FALSE(line->FontStyle().Contains(fsBold));
  EXPECT_TRUE(line->FontStyle().Contains(fsItalic));
  items[3]->setRange(0, 100);
  auto* progress = dynamic_cast<kybar::TKyProgressBar*>(items[3]->modelItem());
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->FrameColor(), clRed);
  EXPECT_EQ(progress->BarColor(), clBlue);
  EXPECT_EQ(progress->Position(), 30);
  // An icon set on the handle replaces the list's.
  QPixmap blue(16, 16);
  blue.fill(Qt::blue);
  items[0]->setIcon(QIcon(blue));
  link = dynamic_cast<kybar::TKyMenuItem*>(items[0]->modelItem());
  EXPECT_EQ(link->ImageIndex(), -1);
  EXPECT_NE(link->Glyph(), nullptr);
  // The same handles after the items were made again.
  EXPECT_EQ(adopted->items(), items);
  EXPECT_EQ(model->ItemCount(), 6);

  // The program's own kind: its text is read only, it stays in its group.
  kybar::TKyCustomItem* own = items[5]->modelItem();
  items[5]->setText("ignored");
  EXPECT_EQ(items[5]->modelItem(), own);
  EXPECT_EQ(adopted->takeItem(items[5]), nullptr);
  EXPECT_EQ(adopted->count(), 6);

  // The content text lists the model's content too (not the own kind).
  const QString text = pane.content();
  EXPECT_TRUE(text.contains("group: Model; special")) << qPrintable(text);
  EXPECT_TRUE(text.contains("check: Model box; id=8; checked; sunken")) << qPrintable(text);
  EXPECT_FALSE(text.contains("own kind"));

  bar.SetItemIcons(nullptr);
  pane.clear();  // the model's groups go too
  EXPECT_EQ(bar.Groups().Count(), 0);
}

TEST(KyTaskPaneHandles, HandlesFollowTheModelsDeletesAndTakes) {
  KyTaskPane pane;
  kybar::TKyBar& bar = pane.Bar();
  kybar::TKyGroup* a = bar.Groups().Add("A", false);
  a->AddCheckBox("One", "", 1, false, true, true);
  a->AddCheckBox("Two", "", 2, false, true, true);
  bar.Groups().Add("B", false);
  ASSERT_EQ(pane.count(), 2);
  QPointer<KyTaskGroup> ga = pane.groupAt(0);
  QPointer<KyTaskItem> one = ga->itemAt(0);
  QPointer<KyTaskItem> two = ga->itemAt(1);

  // Freed through the model: out of the lists at once, deleted later.
  a->DeleteItem(0);
  EXPECT_EQ(ga->count(), 1);
  EXPECT_EQ(ga->itemAt(0), two);
  ASSERT_TRUE(WaitUntil([&] { return one.isNull(); }));
  EXPECT_FALSE(two.isNull());

  // A model-made group taken out and put back keeps its items' properties,
  // in a model group made again.
  two->setChecked(true);
  KyTaskGroup* taken = pane.takeGroup(ga);
  ASSERT_EQ(taken, ga.data());
  EXPECT_EQ(bar.Groups().Count(), 1);
  EXPECT_EQ(pane.count(), 1);
  pane.insertGroup(1, taken);
  ASSERT_EQ(bar.Groups().Count(), 2);
  EXPECT_EQ(pane.groupAt(1), taken);
  EXPECT_EQ(bar.Groups().Items(1), taken->modelGroup());
  auto* box = dynamic_cast<kybar::TKyCheckBox*>(taken->itemAt(0)->modelItem());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Caption(), "Two");
  EXPECT_TRUE(box->Checked());

  // The model's Clear: no handles left.
  bar.Groups().Clear();
  EXPECT_EQ(pane.count(), 0);
  ASSERT_TRUE(WaitUntil([&] { return ga.isNull() && two.isNull(); }));
}

TEST(KyTaskPaneHandles, SignalsForContentMadeThroughTheModel) {
  QMainWindow window;
  auto* pane = new KyTaskPane;
  window.setCentralWidget(pane);
  pane->setAnimated(false);
  kybar::TKyBar& bar = pane->Bar();
  kybar::TKyGroup* g = bar.Groups().Add("Model group", false);
  g->AddCheckBox("Model box", "", 5, false, true, true);
  window.resize(240, 300);
  ShowAndWait(window);
  QSignalSpy clicked(pane, &KyTaskPane::itemClicked);
  QSignalSpy toggled(pane, &KyTaskPane::itemToggled);
  QSignalSpy expanded(pane, &KyTaskPane::groupExpandedChanged);

  // Made after the first layout, and clicked before anything asked for its
  // handle.
  g->InsertCheckBox(0, "Later box", "", 6, false, true, true);
  bar.UpdateLayout();
  bar.ActivateObject(g->Items()[0].get());
  ASSERT_EQ(clicked.count(), 1);
  KyTaskItem* later = clicked[0][0].value<KyTaskItem*>();
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(later->text(), "Later box");
  EXPECT_EQ(later, pane->findItem(6));
  ASSERT_EQ(toggled.count(), 1);
  EXPECT_TRUE(toggled[0][1].toBool());

  KyTaskGroup* group = pane->groupAt(0);
  ClickAt(*pane, pane->visualRect(group).center());
  ASSERT_TRUE(WaitUntil([&] { return expanded.count() == 1; }));
  EXPECT_EQ(expanded[0][0].value<KyTaskGroup*>(), group);
  EXPECT_FALSE(expanded[0][1].toBool());
  EXPECT_FALSE(group->isExpanded());
  QTest::qWait(20);
  EXPECT_EQ(expanded.count(), 1);
}

TEST(KyTaskPaneHandles, AModelGroupIconStaysWhenTheFaceTakesOverTheList) {
  KyTaskPane pane;
  kybar::TKyBar& bar = pane.Bar();
  TImageList icons(32, 32);
  icons.Add(*Solid(32, 32, clRed));
  bar.SetGroupIcons(&icons);
  kybar::TKyGroup* model = bar.Groups().Add("Model", false);
  model->SetImageIndex(0);
  // The face sets an icon on a group of its own: the bar draws from the
  // face's list from now on, the model's group with its red picture in it.
  QPixmap blue(32, 32);
  blue.fill(Qt::blue);
  pane.addGroup("Face")->setIcon(QIcon(blue));
  ASSERT_NE(bar.GroupIcons(), &icons);
  ASSERT_NE(bar.GroupIcons(), nullptr);
  KyTaskGroup* adopted = pane.groupAt(0);
  ASSERT_FALSE(adopted->icon().isNull());
  EXPECT_EQ(adopted->icon().pixmap(32, 32).toImage().pixelColor(16, 16), QColor(Qt::red));
  const int at = model->ImageIndex();
  ASSERT_GE(at, 0);
  TBitmap drawn(32, 32);
  bar.GroupIcons()->Draw(drawn.Canvas(), 0, 0, at);
  EXPECT_EQ(drawn.Canvas().Pixel(16, 16), clRed);
  pane.clear();
}

TEST(KyTaskPaneHandles, ContentTextHasHandlesAndFindMatches) {
  KyTaskPane pane;
  pane.setContent(
      "group: File Tasks; special\n"
      "link: Rename this file; id=1\n"
      "link: Move this file; id=2\n"
      "check: Show hidden files; id=3\n"
      "group: Details\n"
      "line: report.txt; bold\n");
  ASSERT_EQ(pane.count(), 2);
  KyTaskGroup* tasks = pane.groupAt(0);
  ASSERT_EQ(tasks->count(), 3);
  EXPECT_EQ(tasks->itemAt(1)->text(), "Move this file");
  EXPECT_EQ(pane.findItem(3), tasks->itemAt(2));

  struct TCase {
    const char* text;
    Qt::MatchFlags flags;
    QStringList found;
  };
  const TCase cases[] = {
      {"Move this file", Qt::MatchExactly, {"Move this file"}},
      {"move this file", Qt::MatchExactly, {}},
      {"move this file", Qt::MatchFixedString, {"Move this file"}},
      {"move this file", Qt::MatchFixedString | Qt::MatchCaseSensitive, {}},
      {"this file", Qt::MatchContains, {"Rename this file", "Move this file"}},
      {"FILE", Qt::MatchEndsWith, {"Rename this file", "Move this file"}},
      {"show", Qt::MatchStartsWith, {"Show hidden files"}},
      {"*.txt", Qt::MatchWildcard, {"report.txt"}},
      {"^(Re|Mo)", Qt::MatchRegularExpression | Qt::MatchCaseSensitive, {"Rename this file", "Move this file"}},
      {"^re", Qt::MatchRegularExpression, {"Rename this file", "report.txt"}},
      {"(", Qt::MatchRegularExpression, {}},
  };
  for (const TCase& c : cases) {
    QStringList found;
    for (const KyTaskItem* item : pane.findItems(c.text, c.flags)) found << item->text();
    EXPECT_EQ(found, c.found) << c.text;
  }
  const QList<KyTaskGroup*> groups = pane.findGroups("task", Qt::MatchContains);
  ASSERT_EQ(groups.size(), 1);
  EXPECT_EQ(groups[0], tasks);
  EXPECT_EQ(pane.groupForKey(""), nullptr);
  EXPECT_EQ(pane.groupForKey("none"), nullptr);
  tasks->setKey("tasks");
  EXPECT_EQ(pane.groupForKey("tasks"), tasks);
}

TEST(KyTaskPaneHandles, ItemAndGroupSignalsComeJustBeforeThePanes) {
  KyTaskPane pane;
  pane.setAnimated(false);
  KyTaskGroup* group = pane.addGroup(QIcon(), "Tasks");
  KyTaskItem* box = group->addCheckBox("Box", false, 1);
  KyTaskItem* link = group->addItem("Link", 2);
  QStringList order;
  QObject::connect(box, &KyTaskItem::toggled, [&](bool on) { order << QString("box toggled %1").arg(on); });
  QObject::connect(box, &KyTaskItem::clicked, [&] { order << "box clicked"; });
  QObject::connect(link, &KyTaskItem::clicked, [&] { order << "link clicked"; });
  QObject::connect(group, &KyTaskGroup::expandedChanged, [&](bool open) {
    order << QString("group %1").arg(open);
  });
  QObject::connect(&pane, &KyTaskPane::itemToggled, [&](KyTaskItem* item, bool on) {
    order << QString("pane toggled %1 %2").arg(item->text()).arg(on);
  });
  QObject::connect(&pane, &KyTaskPane::itemClicked, [&](KyTaskItem* item) {
    order << QString("pane clicked %1").arg(item->text());
  });
  QObject::connect(&pane, &KyTaskPane::groupExpandedChanged, [&](KyTaskGroup*, bool open) {
    order << QString("pane group %1").arg(open);
  });
  pane.Bar().ActivateObject(box->modelItem());
  pane.Bar().ActivateObject(link->modelItem());
  box->setChecked(false);
  group->setExpanded(false);
  const QStringList expected = {"box toggled 1", "pane toggled Box 1", "box clicked", "pane clicked Box",
                                "link clicked",  "pane clicked Link",  "box toggled 0", "pane toggled Box 0",
                                "group 0",       "pane group 0"};
  EXPECT_EQ(order, expected);

  // A slot of the item's own signal that deletes the item: the pane's
  // signal is not raised for it.
  QObject::connect(link, &KyTaskItem::clicked, link, [link] { delete link; });
  const int before = static_cast<int>(order.size());
  QPointer<KyTaskItem> gone(link);
  pane.Bar().ActivateObject(link->modelItem());
  EXPECT_TRUE(gone.isNull());
  EXPECT_EQ(order.size(), before + 1);
  EXPECT_EQ(order.last(), "link clicked");

  // Off a pane, a check box still reports its own change.
  auto* loose = new KyTaskItem(KyTaskItem::CheckBox, "Loose");
  QSignalSpy looseToggled(loose, &KyTaskItem::toggled);
  loose->setChecked(true);
  EXPECT_EQ(looseToggled.count(), 1);
  delete loose;
}

TEST(KyTaskPaneHandles, AnExclusivePaneTakesNewGroupsClosedWhileOneIsOpen) {
  KyTaskPane pane;
  pane.setAnimated(false);
  pane.setExclusive(true);
  KyTaskGroup* a = pane.addGroup("A");
  KyTaskGroup* b = pane.addGroup("B");
  KyTaskGroup* c = pane.insertGroup(0, QIcon(), "C");
  EXPECT_TRUE(a->isExpanded());
  EXPECT_FALSE(b->isExpanded());
  EXPECT_FALSE(c->isExpanded());
  EXPECT_FALSE(b->modelGroup()->IsOpen());
  EXPECT_FALSE(c->modelGroup()->IsOpen());
  b->setExpanded(true);
  EXPECT_FALSE(a->isExpanded());
  a->setExpanded(false);
  b->setExpanded(false);
  // None open: the next comes in open.
  EXPECT_TRUE(pane.addGroup("D")->isExpanded());
  // A pane that is not exclusive takes every group as it is (the default).
  KyTaskPane free;
  EXPECT_TRUE(free.addGroup("A")->isExpanded());
  EXPECT_TRUE(free.addGroup("B")->isExpanded());
}

// Counts the paint events the application delivers.
class TPaints final : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++Count;
    return QObject::eventFilter(watched, event);
  }
  int Count = 0;
};

TEST(KyTaskPaneHandles, ChangesFromAProgramsSlotReachTheScreenWithoutInput) {
  QWidget window;
  auto* pane = new KyTaskPane(&window);
  pane->setAnimated(false);
  KyTaskGroup* group = pane->addGroup("Tasks");
  KyTaskItem* box = group->addCheckBox("Box");
  KyTaskItem* progress = group->addProgressBar(0, 100, 10);
  KyTaskItem* link = group->addItem("Link");
  window.resize(240, 300);
  pane->resize(240, 300);
  ShowAndWait(window);
  QTest::qWait(50);
  TPaints paints;
  qApp->installEventFilter(&paints);
  // Each change alone, made as a timer's slot makes it; only the event
  // loop runs after it (no input that would flush the model's work).
  const std::function<void()> changes[] = {
      [&] { box->setChecked(!box->isChecked()); },
      [&] { progress->setValue(progress->value() + 20); },
      [&] { link->setText(link->text() + "+"); },
      [&] { link->setVisible(!link->isVisible()); },
      [&] { group->setTitle(group->title() + "+"); },
      [&] { group->setExpanded(!group->isExpanded()); },
  };
  int n = 0;
  for (const auto& change : changes) {
    paints.Count = 0;
    QTimer::singleShot(0, change);
    EXPECT_TRUE(WaitUntil([&] { return paints.Count > 0; }, 1000)) << "change " << n;
    ++n;
  }
  qApp->removeEventFilter(&paints);
}

TEST(KyTaskPaneHandles, AHiddenPaneLaysItsNewContentOutOnceWhenItIsNeeded) {
  // Built before its window shows: the bar's update stays open over all the
  // adds, and the first thing that needs the layout ends it.
  KyTaskPane hidden;
  kybar::TKyBar& bar = hidden.Bar();
  for (int g = 0; g < 5; ++g) {
    KyTaskGroup* group = hidden.addGroup(QString("Group %1").arg(g));
    for (int i = 0; i < 20; ++i) group->addItem(QString("Item %1").arg(i));
  }
  EXPECT_TRUE(bar.Updating());
  const int height = hidden.heightForWidth(218);
  EXPECT_FALSE(bar.Updating());
  EXPECT_GT(height, 100 * 13);  // a hundred links of at least 13 rows each
  EXPECT_EQ(hidden.sizeHint().height(), height);

  // Each reader ends it: the size hint, a rectangle, the saved state,
  // showing, the event loop.
  const std::function<void(KyTaskPane&)> readers[] = {
      [](KyTaskPane& p) { (void)p.sizeHint(); },
      [](KyTaskPane& p) { (void)p.minimumSizeHint(); },
      [](KyTaskPane& p) { (void)p.visualRect(p.groupAt(0)); },
      [](KyTaskPane& p) { (void)p.saveState(); },
      [](KyTaskPane& p) { ShowAndWait(p); },
      [](KyTaskPane&) { QCoreApplication::processEvents(); },
  };
  int n = 0;
  for (const auto& read : readers) {
    KyTaskPane pane;
    pane.addGroup("Tasks")->addItem("Open");
    EXPECT_TRUE(pane.Bar().Updating()) << n;
    read(pane);
    EXPECT_FALSE(pane.Bar().Updating()) << n;
    EXPECT_GT(pane.Bar().ContentHeight(), 0) << n;
    ++n;
  }

  // Inside the program's own update the face leaves it to the program.
  KyTaskPane own;
  own.Bar().BeginUpdate();
  own.addGroup("Tasks")->addItem("Open");
  own.Bar().EndUpdate();
  EXPECT_FALSE(own.Bar().Updating());
  QCoreApplication::processEvents();
  EXPECT_FALSE(own.Bar().Updating());

  // A shown pane lays out at once, as before.
  QWidget window;
  auto* shown = new KyTaskPane(&window);
  window.resize(240, 300);
  shown->resize(240, 300);
  ShowAndWait(window);
  KyTaskGroup* group = shown->addGroup("Tasks");
  EXPECT_FALSE(shown->Bar().Updating());
  const int before = shown->Bar().ContentHeight();
  group->addItem("Open");
  EXPECT_FALSE(shown->Bar().Updating());
  EXPECT_GT(shown->Bar().ContentHeight(), before);
}

// A context menu request at a point of the pane, sent to the child widget
// under it as Qt sends the window system's.
bool ContextMenuAt(KyTaskPane& pane, QPoint at) {
  QWidget* child = pane.childAt(at);
  if (child == nullptr) return false;
  const QPoint local = child->mapFrom(&pane, at);
  QContextMenuEvent event(QContextMenuEvent::Mouse, local, child->mapToGlobal(local));
  QApplication::sendEvent(child, &event);
  return event.isAccepted();
}

TEST(KyTaskPaneHandles, ContextMenuRequestsReachThePanesPolicy) {
  QWidget window;
  auto* pane = new KyTaskPane(&window);
  pane->setContextMenuPolicy(Qt::CustomContextMenu);
  KyTaskGroup* group = pane->addGroup("Tasks");
  KyTaskItem* open = group->addItem("Open", 1);
  window.resize(240, 300);
  pane->resize(240, 300);
  ShowAndWait(window);
  QList<QPoint> asked;
  QObject::connect(pane, &QWidget::customContextMenuRequested, [&](const QPoint& p) { asked << p; });

  // Over an item: the pane's signal, at the pane's point of it.
  const QPoint onItem = pane->visualRect(open).center();
  EXPECT_TRUE(ContextMenuAt(*pane, onItem));
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0], onItem);
  EXPECT_EQ(pane->itemAt(asked[0]), open);
  // Over a header the bar's own header menu answers (on by default).
  const QPoint onHeader = pane->visualRect(group).center();
  EXPECT_TRUE(ContextMenuAt(*pane, onHeader));
  EXPECT_EQ(asked.size(), 1);
  // Without it, the header is the program's too.
  pane->setHeaderMenu(false);
  ContextMenuAt(*pane, onHeader);
  ASSERT_EQ(asked.size(), 2);
  EXPECT_EQ(pane->groupAt(asked[1]), group);
  // With the default policy the request goes on to the pane's parent.
  pane->setContextMenuPolicy(Qt::DefaultContextMenu);
  window.setContextMenuPolicy(Qt::CustomContextMenu);
  int windowAsked = 0;
  QObject::connect(&window, &QWidget::customContextMenuRequested, [&] { ++windowAsked; });
  ContextMenuAt(*pane, onItem);
  EXPECT_EQ(windowAsked, 1);
  EXPECT_EQ(asked.size(), 2);
}

// A receiver with a slot of its own.
class TReceiver final : public QObject {
 public:
  void Print() { ++Prints; }
  int Prints = 0;
};

TEST(KyTaskPaneHandles, ALinkMadeWithItsSlot) {
  KyTaskPane pane;
  KyTaskGroup* group = pane.addGroup("Tasks");
  auto receiver = std::make_unique<TReceiver>();
  int renames = 0;
  KyTaskItem* print = group->addItem("Print", receiver.get(), &TReceiver::Print);
  KyTaskItem* rename = group->addItem(QIcon(), "Rename", receiver.get(), [&] { ++renames; });
  ASSERT_NE(print, nullptr);
  ASSERT_NE(rename, nullptr);
  EXPECT_EQ(print->kind(), KyTaskItem::Link);
  EXPECT_EQ(rename->text(), "Rename");
  pane.Bar().ActivateObject(print->modelItem());
  pane.Bar().ActivateObject(rename->modelItem());
  pane.Bar().ActivateObject(rename->modelItem());
  EXPECT_EQ(receiver->Prints, 1);
  EXPECT_EQ(renames, 2);
  // The connection goes with its receiver.
  receiver.reset();
  pane.Bar().ActivateObject(rename->modelItem());
  EXPECT_EQ(renames, 2);
}

}  // namespace
}  // namespace kyqt
