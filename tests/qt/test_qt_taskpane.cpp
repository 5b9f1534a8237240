// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// KyTaskPane, the pane's Qt face: building content through handles, the
// signals once per change from every source, handles after removal, the
// height for a width. Qt's offscreen platform and the fixed test face.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <KyTaskPane>

#include "backends/qt/qt_backend.h"
#include "kybar/kybar.h"
#include "platform/text/font_engine.h"
#include "taskpane_fixture.h"

namespace kyqt {
namespace {

using namespace kyplat;

#ifndef KY_TEST_SCALE_FACTOR
#define KY_TEST_SCALE_FACTOR nullptr
#endif
[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new TTaskPaneEnvironment(KY_TEST_SCALE_FACTOR));

// Links 1 and 2 and a check box 3 in "Tasks"; a line and a link 4 in
// "Details".
struct TContent {
  KyTaskGroup* tasks;
  KyTaskItem* open;
  KyTaskItem* print;
  KyTaskItem* hidden;
  KyTaskGroup* details;
  KyTaskItem* line;
  KyTaskItem* properties;
};

TContent Fill(KyTaskPane& pane) {
  TContent c{};
  c.tasks = pane.addGroup("Tasks", true);
  c.open = c.tasks->addItem("Open", 1);
  c.print = c.tasks->addItem("Print", 2);
  c.hidden = c.tasks->addCheckBox("Show hidden files", false, 3);
  c.details = pane.addGroup("Details");
  c.line = c.details->addTextLine("one two three four five six seven eight nine ten", true);
  c.properties = c.details->addItem("Properties", 4);
  return c;
}

std::string Caption(const kybar::TKyCustomItem* item) {
  if (auto* link = dynamic_cast<const kybar::TKyMenuItem*>(item)) return link->Caption();
  if (auto* line = dynamic_cast<const kybar::TKyLine*>(item)) return line->Text();
  return "?";
}

TEST(KyTaskPane, BuildsTheModelThroughHandles) {
  KyTaskPane pane;
  TContent c = Fill(pane);
  kybar::TKyBar& bar = pane.Bar();
  ASSERT_EQ(bar.Groups().Count(), 2);
  EXPECT_EQ(pane.groups(), (QList<KyTaskGroup*>{c.tasks, c.details}));
  EXPECT_EQ(c.tasks->modelGroup(), bar.Groups().Items(0));
  EXPECT_EQ(bar.Groups().Items(0)->Caption(), "Tasks");
  EXPECT_TRUE(bar.Groups().Items(0)->Special());
  EXPECT_FALSE(bar.Groups().Items(1)->Special());
  EXPECT_EQ(pane.specialGroup(), 0);
  EXPECT_EQ(c.tasks->count(), 3);
  EXPECT_EQ(c.print->index(), 1);
  EXPECT_EQ(pane.indexOf(c.print), 1);
  EXPECT_EQ(pane.indexOf(c.details), 1);
  EXPECT_EQ(c.print->group(), c.tasks);
  EXPECT_EQ(c.print->pane(), &pane);
  EXPECT_EQ(pane.findItem(4), c.properties);
  EXPECT_EQ(pane.findItem(99), nullptr);
  EXPECT_EQ(c.hidden->kind(), KyTaskItem::CheckBox);
  EXPECT_TRUE(c.hidden->isCheckable());
  EXPECT_FALSE(c.open->isCheckable());
  const kybar::TKyGroup& tasks = *bar.Groups().Items(0);
  ASSERT_EQ(tasks.ItemCount(), 3);
  EXPECT_EQ(Caption(tasks.Items()[1].get()), "Print");
  EXPECT_EQ(dynamic_cast<const kybar::TKyMenuItem&>(*tasks.Items()[1]).Id(), 2);
  EXPECT_TRUE(dynamic_cast<const kybar::TKyLine&>(*bar.Groups().Items(1)->Items()[0]).FontStyle().Contains(
      kyplat::fsBold));

  // Insert at a position; every kind.
  KyTaskItem* first = c.tasks->insertItem(0, "First", 7);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Caption(tasks.Items()[0].get()), "First");
  EXPECT_EQ(c.open->index(), 1);
  KyTaskItem* bar2 = c.details->insertProgressBar(1, 0, 10, 4);
  KyTaskItem* picture = c.details->addPicture(QPixmap(20, 10));
  ASSERT_NE(bar2, nullptr);
  ASSERT_NE(picture, nullptr);
  const kybar::TKyGroup& details = *bar.Groups().Items(1);
  ASSERT_EQ(details.ItemCount(), 4);
  EXPECT_EQ(dynamic_cast<const kybar::TKyProgressBar&>(*details.Items()[1]).Position(), 4);
  EXPECT_NE(dynamic_cast<const kybar::TKyBmp*>(details.Items()[3].get()), nullptr);
  KyTaskGroup* top = pane.insertGroup(0, "Top");
  EXPECT_EQ(bar.Groups().Items(0)->Caption(), "Top");
  EXPECT_EQ(pane.specialGroup(), 1);

  // Bad positions: nothing, with a warning.
  EXPECT_EQ(c.tasks->insertItem(9, "nowhere"), nullptr);
  EXPECT_EQ(pane.insertGroup(-1, "nowhere"), nullptr);
  EXPECT_EQ(tasks.ItemCount(), 4);
  EXPECT_EQ(bar.Groups().Count(), 3);
  EXPECT_EQ(c.tasks->itemAt(9), nullptr);
  EXPECT_EQ(pane.groupAt(5), nullptr);
  EXPECT_EQ(top->index(), 0);
}

TEST(KyTaskPane, SettersReachTheModel) {
  KyTaskPane pane;
  TContent c = Fill(pane);
  kybar::TKyBar& bar = pane.Bar();
  const kybar::TKyGroup& tasks = *bar.Groups().Items(0);

  c.print->setText(QString::fromUtf8("Drucken…"));
  c.print->setToolTip("Sends it to the printer");
  c.print->setId(22);
  const auto& print = dynamic_cast<const kybar::TKyMenuItem&>(*tasks.Items()[1]);
  EXPECT_EQ(print.Caption(), "Drucken\xE2\x80\xA6");
  EXPECT_EQ(print.Hint(), "Sends it to the printer");
  EXPECT_EQ(print.Id(), 22);
  EXPECT_EQ(c.print->modelItem(), &print);
  EXPECT_EQ(tasks.ItemCount(), 3);
  EXPECT_EQ(c.print->index(), 1);

  c.hidden->setEnabled(false);
  const auto& box = dynamic_cast<const kybar::TKyCheckBox&>(*tasks.Items()[2]);
  EXPECT_FALSE(box.Enabled());
  c.hidden->setChecked(true);
  EXPECT_TRUE(box.Checked());

  c.open->setVisible(false);
  EXPECT_FALSE(tasks.Items()[0]->Visible());
  c.tasks->setTitle("File Tasks");
  EXPECT_EQ(tasks.Caption(), "File Tasks");
  c.details->setSpecial(true);
  EXPECT_TRUE(bar.Groups().Items(1)->Special());
  pane.setSpecialGroup(1);
  EXPECT_FALSE(tasks.Special());
  EXPECT_EQ(pane.specialGroup(), 1);
  pane.setSpecialGroup(-1);
  EXPECT_EQ(pane.specialGroup(), -1);
  EXPECT_FALSE(c.details->isSpecial());

  // A disabled link takes no focus and reports nothing.
  c.open->setVisible(true);
  c.open->setEnabled(false);
  EXPECT_FALSE(dynamic_cast<const kybar::TKyBarObject&>(*tasks.Items()[0]).CanFocus());
}

// Every source of a click or a state change reports it once.
TEST(KyTaskPane, SignalsOncePerChangeFromEverySource) {
  QMainWindow window;
  auto* pane = new KyTaskPane;
  window.setCentralWidget(pane);
  TContent c = Fill(*pane);
  pane->setAnimated(false);
  window.resize(240, 400);
  ShowAndWait(window);
  kybar::TKyBar& bar = pane->Bar();

  QSignalSpy clicked(pane, &KyTaskPane::itemClicked);
  QSignalSpy ids(pane, &KyTaskPane::idClicked);
  QSignalSpy toggled(pane, &KyTaskPane::itemToggled);
  QSignalSpy expanded(pane, &KyTaskPane::groupExpandedChanged);

  // Pointer on a link.
  ClickAt(*pane, pane->visualRect(c.print).center());
  ASSERT_EQ(clicked.count(), 1);
  EXPECT_EQ(clicked[0][0].value<KyTaskItem*>(), c.print);
  ASSERT_EQ(ids.count(), 1);
  EXPECT_EQ(ids[0][0].toInt(), 2);
  EXPECT_EQ(toggled.count(), 0);

  // Pointer on a check box: toggled, then clicked.
  ClickAt(*pane, pane->visualRect(c.hidden).center());
  ASSERT_EQ(toggled.count(), 1);
  EXPECT_EQ(toggled[0][0].value<KyTaskItem*>(), c.hidden);
  EXPECT_TRUE(toggled[0][1].toBool());
  EXPECT_TRUE(c.hidden->isChecked());
  EXPECT_EQ(clicked.count(), 2);
  QTest::qWait(20);
  EXPECT_EQ(toggled.count(), 1);

  // Program: once per change, nothing for no change.
  c.hidden->setChecked(false);
  c.hidden->setChecked(false);
  ASSERT_EQ(toggled.count(), 2);
  EXPECT_FALSE(toggled[1][1].toBool());
  EXPECT_EQ(clicked.count(), 2);

  // Assistive action (the model's activation without the pointer).
  bar.ActivateObject(c.hidden->modelItem());
  ASSERT_EQ(toggled.count(), 3);
  EXPECT_TRUE(toggled[2][1].toBool());
  EXPECT_EQ(clicked.count(), 3);

  // Key: Space on the focused check box.
  bar.SetFocusObject(dynamic_cast<kybar::TKyBarObject*>(c.hidden->modelItem()));
  KeyClickOnBar(*pane, Qt::Key_Space);
  ASSERT_EQ(toggled.count(), 4);
  EXPECT_FALSE(toggled[3][1].toBool());
  EXPECT_EQ(clicked.count(), 4);
  EXPECT_EQ(ids.count(), 4);

  // Groups: pointer on the header.
  ClickAt(*pane, pane->visualRect(c.details).center());
  QTest::qWait(20);
  ASSERT_EQ(expanded.count(), 1);
  EXPECT_EQ(expanded[0][0].value<KyTaskGroup*>(), c.details);
  EXPECT_FALSE(expanded[0][1].toBool());
  EXPECT_FALSE(c.details->isExpanded());
  // Program.
  c.details->setExpanded(true);
  c.details->setExpanded(true);
  ASSERT_EQ(expanded.count(), 2);
  EXPECT_TRUE(expanded[1][1].toBool());
  QTest::qWait(20);
  EXPECT_EQ(expanded.count(), 2);
  // Key: Left closes the focused group.
  bar.SetFocusObject(c.details->modelGroup());
  KeyClickOnBar(*pane, Qt::Key_Left);
  QTest::qWait(20);
  ASSERT_EQ(expanded.count(), 3);
  EXPECT_FALSE(expanded[2][1].toBool());
  // Assistive action on the header.
  bar.ActivateObject(c.details->modelGroup());
  QTest::qWait(20);
  ASSERT_EQ(expanded.count(), 4);
  EXPECT_TRUE(expanded[3][1].toBool());
  EXPECT_TRUE(c.details->isExpanded());

  // Animated: one report at the toggle, none at the animation's end.
  pane->setAnimated(true);
  c.tasks->toggle();
  ASSERT_EQ(expanded.count(), 5);
  EXPECT_EQ(c.tasks->modelGroup()->State(), kybar::gsCollapsing);
  ASSERT_TRUE(WaitUntil([&] { return c.tasks->modelGroup()->State() == kybar::gsCollapsed; }));
  QTest::qWait(20);
  EXPECT_EQ(expanded.count(), 5);
  EXPECT_FALSE(c.tasks->isExpanded());
  // The pointer on an animating group reverses it: one report.
  c.tasks->setExpanded(true);
  ASSERT_EQ(expanded.count(), 6);
  ClickAt(*pane, pane->visualRect(c.tasks).center());
  ASSERT_TRUE(WaitUntil([&] { return expanded.count() == 7; }));
  EXPECT_FALSE(expanded[6][1].toBool());
  ASSERT_TRUE(WaitUntil([&] { return c.tasks->modelGroup()->State() == kybar::gsCollapsed; }));
  QTest::qWait(20);
  EXPECT_EQ(expanded.count(), 7);
}

TEST(KyTaskPane, HandlesAfterRemoval) {
  KyTaskPane pane;
  TContent c = Fill(pane);
  kybar::TKyBar& bar = pane.Bar();
  const kybar::TKyGroup& tasks = *bar.Groups().Items(0);

  // remove: the handle is deleted with its item.
  QPointer<KyTaskItem> open = c.open;
  c.tasks->removeItem(c.open);
  EXPECT_TRUE(open.isNull());
  EXPECT_EQ(tasks.ItemCount(), 2);
  EXPECT_EQ(c.print->index(), 0);

  // take: the handle lives on, out of the pane, with its properties; it
  // goes into another group as it was.
  c.print->setToolTip("tip");
  KyTaskItem* print = pane.takeItem(c.print);
  ASSERT_EQ(print, c.print);
  EXPECT_EQ(print->group(), nullptr);
  EXPECT_EQ(print->pane(), nullptr);
  EXPECT_EQ(print->modelItem(), nullptr);
  EXPECT_EQ(print->parent(), nullptr);
  EXPECT_EQ(tasks.ItemCount(), 1);
  EXPECT_EQ(pane.findItem(2), nullptr);
  print->setText("Print it");  // changes of a taken item are kept
  EXPECT_EQ(c.details->insertItem(0, print), print);
  EXPECT_EQ(print->group(), c.details);
  EXPECT_EQ(Caption(bar.Groups().Items(1)->Items()[0].get()), "Print it");
  EXPECT_EQ(dynamic_cast<const kybar::TKyMenuItem&>(*bar.Groups().Items(1)->Items()[0]).Hint(), "tip");
  // An item in a group goes into no other.
  EXPECT_EQ(c.tasks->addItem(print), nullptr);

  // Deleting a handle removes its item; deleting a group handle its group.
  delete c.line;
  EXPECT_EQ(bar.Groups().Items(1)->ItemCount(), 2);
  QPointer<KyTaskItem> hidden = c.hidden;
  QPointer<KyTaskGroup> tasksHandle = c.tasks;
  delete c.tasks;
  EXPECT_TRUE(hidden.isNull());
  EXPECT_EQ(bar.Groups().Count(), 1);
  EXPECT_EQ(pane.count(), 1);

  // A group taken with its items and put back.
  KyTaskGroup* details = pane.takeGroup(0);
  EXPECT_EQ(bar.Groups().Count(), 0);
  EXPECT_EQ(details->pane(), nullptr);
  EXPECT_EQ(details->count(), 2);
  details->setExpanded(false);
  details->addItem("Added while out", 9);
  EXPECT_EQ(pane.addGroup(details), details);
  ASSERT_EQ(bar.Groups().Count(), 1);
  EXPECT_EQ(bar.Groups().Items(0)->ItemCount(), 3);
  EXPECT_EQ(bar.Groups().Items(0)->State(), kybar::gsCollapsed);
  EXPECT_EQ(pane.findItem(9)->group(), details);

  // Freed through the model: the handle lets go, and is deleted at the next
  // turn of the event loop.
  QPointer<KyTaskItem> added = pane.findItem(9);
  bar.Groups().Items(0)->DeleteItem(2);
  EXPECT_EQ(details->count(), 2);
  EXPECT_EQ(added->modelItem(), nullptr);
  QPointer<KyTaskGroup> gone = details;
  bar.Groups().Delete(0);
  EXPECT_EQ(pane.count(), 0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(added.isNull());
  EXPECT_TRUE(gone.isNull());

  // clear deletes every handle.
  TContent again = Fill(pane);
  QPointer<KyTaskItem> line = again.line;
  pane.clear();
  EXPECT_TRUE(line.isNull());
  EXPECT_EQ(bar.Groups().Count(), 0);
  EXPECT_EQ(pane.specialGroup(), -1);
}

// A slot may remove the item it is told of, or delete the pane.
TEST(KyTaskPane, SlotsMayRemoveTheirItemOrThePane) {
  QMainWindow window;
  QPointer<KyTaskPane> pane = new KyTaskPane;
  window.setCentralWidget(pane);
  TContent c = Fill(*pane);
  window.resize(240, 400);
  ShowAndWait(window);
  QObject::connect(pane, &KyTaskPane::itemClicked, pane, [&](KyTaskItem* item) {
    if (item->id() == 2) item->group()->removeItem(item);
  });
  QPointer<KyTaskItem> print = c.print;
  ClickAt(*pane, pane->visualRect(c.print).center());
  EXPECT_TRUE(print.isNull());
  EXPECT_EQ(pane->Bar().Groups().Items(0)->ItemCount(), 2);

  QObject::connect(pane, &KyTaskPane::itemToggled, pane, [&](KyTaskItem*, bool) { delete pane; });
  ClickAt(*pane, pane->visualRect(c.hidden).center());
  EXPECT_TRUE(pane.isNull());
  QTest::qWait(20);
}

// The height for a width is what the bar's layout gives at that width.
TEST(KyTaskPane, HeightForWidthIsTheBarsMeasure) {
  QWidget window;
  auto* pane = new KyTaskPane(&window);
  TContent c = Fill(*pane);
  c.details->addTextLine("a second long line that wraps onto several rows at narrow widths");
  // Layouts ask only when the size policy says so: by default the pane
  // may be lower than its content and scrolls.
  EXPECT_FALSE(pane->hasHeightForWidth());
  QSizePolicy policy = pane->sizePolicy();
  policy.setHeightForWidth(true);
  pane->setSizePolicy(policy);
  EXPECT_TRUE(pane->hasHeightForWidth());
  window.resize(600, 2000);
  ShowAndWait(window);
  kybar::TKyBar& bar = pane->Bar();
  for (const int width : {90, 150, 218, 400}) {
    const int predicted = pane->heightForWidth(width);
    pane->setGeometry(0, 0, width, 1900);
    ASSERT_TRUE(WaitUntil([&] { return bar.Width() == width; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(predicted, bar.ContentHeight()) << "width " << width;
    EXPECT_EQ(pane->heightForWidth(width), predicted) << "width " << width;
  }
  // Narrower wraps onto more rows.
  EXPECT_GT(pane->heightForWidth(90), pane->heightForWidth(400));
  // Empty: the bar's own 300, as the size hint.
  KyTaskPane empty;
  EXPECT_EQ(empty.heightForWidth(218), 300);
}

// The content as text: read, written back the same, bad lines left out.
TEST(KyTaskPane, ContentAsText) {
  KyTaskPane pane;
  const QString text =
      "# a comment\n"
      "group: File Tasks; special; tip=What to do\n"
      "link: Rename this file; id=1; tip=Gives it a new name\n"
      "check: Show hidden files; id=3; checked\n"
      "link: Semi\\;colon; id=5; disabled\n"
      "group: Details; collapsed\n"
      "line: report.txt; bold\n"
      "line: Text document, 12 KB; color=#606060; nowrap\n"
      "progress: value=40; min=0; max=100; height=12\n";
  QSignalSpy changed(&pane, &KyTaskPane::contentChanged);
  pane.setContent(text);
  EXPECT_EQ(changed.count(), 1);
  kybar::TKyBar& bar = pane.Bar();
  ASSERT_EQ(bar.Groups().Count(), 2);
  EXPECT_TRUE(bar.Groups().Items(0)->Special());
  EXPECT_EQ(bar.Groups().Items(1)->State(), kybar::gsCollapsed);
  ASSERT_EQ(pane.groupAt(0)->count(), 3);
  EXPECT_EQ(pane.groupAt(0)->toolTip(), "What to do");
  KyTaskItem* rename = pane.findItem(1);
  ASSERT_NE(rename, nullptr);
  EXPECT_EQ(rename->text(), "Rename this file");
  EXPECT_EQ(rename->toolTip(), "Gives it a new name");
  EXPECT_TRUE(pane.findItem(3)->isChecked());
  EXPECT_EQ(pane.findItem(5)->text(), "Semi;colon");
  EXPECT_FALSE(pane.findItem(5)->isEnabled());
  KyTaskItem* line = pane.groupAt(1)->itemAt(1);
  EXPECT_EQ(line->color(), QColor("#606060"));
  EXPECT_FALSE(line->wordWrap());
  KyTaskItem* progress = pane.groupAt(1)->itemAt(2);
  EXPECT_EQ(progress->kind(), KyTaskItem::ProgressBar);
  EXPECT_EQ(progress->value(), 40);
  EXPECT_EQ(dynamic_cast<const kybar::TKyProgressBar&>(*progress->modelItem()).Position(), 40);

  // Written back as it was read (without the comment), and read again the
  // same.
  const QString written = pane.content();
  EXPECT_EQ(written.toStdString(),
            "group: File Tasks; special; tip=What to do\n"
            "link: Rename this file; id=1; tip=Gives it a new name\n"
            "check: Show hidden files; id=3; checked\n"
            "link: Semi\\;colon; id=5; disabled\n"
            "group: Details; collapsed\n"
            "line: report.txt; bold\n"
            "line: Text document, 12 KB; nowrap; color=#606060\n"
            "progress: value=40; min=0; max=100; height=12");
  pane.setContent(written);
  EXPECT_EQ(pane.content(), written);

  // Bad lines are left out, the rest is built.
  pane.setContent("link: before any group\n"
                  "group: G\n"
                  "gadget: nothing\n"
                  "link: Fine; id=7; colour=red\n"
                  "no colon here\n");
  ASSERT_EQ(pane.count(), 1);
  ASSERT_EQ(pane.groupAt(0)->count(), 1);
  EXPECT_EQ(pane.findItem(7)->text(), "Fine");
  pane.setContent({});
  EXPECT_EQ(bar.Groups().Count(), 0);
}

// A picture the content text names is read only from a Qt resource or a
// regular file: a FIFO nobody writes to (Qt's reader would wait on it for
// ever) and a device that never ends are left out, the source kept in the
// text; a picture file next to them is read as before.
TEST(KyTaskPane, ContentTextReadsPicturesOnlyFromRegularFiles) {
  const QString dir = QDir::tempPath() + QStringLiteral("/kytaskpane_content_%1").arg(getpid());
  ASSERT_TRUE(QDir().mkpath(dir));
  const QString fifo = dir + "/fifo.png";
  const QString file = dir + "/file.png";
  ::unlink(fifo.toLocal8Bit().constData());
  ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
  QImage red(12, 8, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(file));

  KyTaskPane pane;
  const QString text = "group: G; watermark=" + fifo + "\n"
                       "picture: " + fifo + "\n"
                       "picture: /dev/zero\n"
                       "link: L; icon=" + fifo + "\n"
                       "picture: " + file;
  pane.setContent(text);
  ASSERT_EQ(pane.count(), 1);
  KyTaskGroup* group = pane.groupAt(0);
  ASSERT_EQ(group->count(), 4);
  EXPECT_TRUE(group->watermark().isNull());
  EXPECT_TRUE(group->itemAt(0)->picture().isNull());
  EXPECT_TRUE(group->itemAt(1)->picture().isNull());
  EXPECT_TRUE(group->itemAt(2)->icon().isNull());
  EXPECT_EQ(group->itemAt(3)->picture().size(), QSize(12, 8));
  EXPECT_EQ(pane.content(), text);
  ::unlink(fifo.toLocal8Bit().constData());
  QDir(dir).removeRecursively();
}

}  // namespace
}  // namespace kyqt
