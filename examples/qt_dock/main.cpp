// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// qt_dock: the task pane in a dock of a main window, as a file manager
// would have it.
//
//   - "File Tasks" in several scripts; each link reports in the log, the
//     check box "Show hidden files" is bound to a menu action both ways;
//   - "Details" follows the selected line of the list on the right: its
//     text lines, a progress bar and a picture are made again each time;
//   - "Recent" grows from a timer while the pointer may rest on it, and a
//     click on one of its links removes that link (from the slot);
//   - View > Dark palette switches the application's palette at run time;
//   - the pane's find field (Ctrl+F in the pane);
//   - the pane's open groups and the window's docks are kept in QSettings.
//
//   qt_dock                      the window, until it is closed
//   qt_dock --run MS [--dark]    churns for MS milliseconds, closes the
//                                window, prints what happened; saves nothing
//   qt_dock --snapshot FILE      the window with the dark palette as a PNG
//                                picture, then quits; saves nothing

#include <cstdio>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QImage>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSettings>
#include <QSplitter>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>

#include <KyTaskPane>

namespace {

QPalette DarkPalette() {
  QPalette p;
  p.setColor(QPalette::Window, QColor(45, 45, 48));
  p.setColor(QPalette::WindowText, QColor(230, 230, 230));
  p.setColor(QPalette::Base, QColor(30, 30, 32));
  p.setColor(QPalette::AlternateBase, QColor(45, 45, 48));
  p.setColor(QPalette::Text, QColor(230, 230, 230));
  p.setColor(QPalette::Button, QColor(55, 55, 58));
  p.setColor(QPalette::ButtonText, QColor(230, 230, 230));
  p.setColor(QPalette::Highlight, QColor(42, 110, 190));
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
  p.setColor(QPalette::ToolTipBase, QColor(55, 55, 58));
  p.setColor(QPalette::ToolTipText, QColor(230, 230, 230));
  return p;
}

// A picture for the details: a coloured card with the file's name.
QImage Card(const QString& name, const QColor& colour) {
  QImage image(150, 90, QImage::Format_ARGB32);
  image.fill(colour);
  QPainter painter(&image);
  painter.setPen(Qt::white);
  painter.drawText(image.rect(), Qt::AlignCenter, name);
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName("KyBar");
  QApplication::setApplicationName("qt_dock");
  QApplication::setStyle(QStyleFactory::create("Fusion"));

  int runMs = -1;
  bool dark = false;
  QString snapshot;
  const QStringList args = QApplication::arguments();
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == "--run" && i + 1 < args.size()) runMs = args[++i].toInt();
    else if (args[i] == "--dark") dark = true;
    else if (args[i] == "--snapshot" && i + 1 < args.size()) snapshot = args[++i];
  }
  const bool keep = runMs < 0 && snapshot.isEmpty();  // save the state at the end
  const QPalette light = app.palette();

  QMainWindow window;
  window.setWindowTitle("qt_dock");
  auto* files = new QListWidget;
  files->addItems({QString::fromUtf8("café.txt"), QString::fromUtf8("отчёт.pdf"),
                   QString::fromUtf8("写真.jpg"), QString::fromUtf8("تقرير.docx")});
  auto* log = new QPlainTextEdit;
  log->setReadOnly(true);
  auto* splitter = new QSplitter(Qt::Vertical);
  splitter->addWidget(files);
  splitter->addWidget(log);
  window.setCentralWidget(splitter);

  auto* dock = new QDockWidget("Tasks", &window);
  dock->setObjectName("tasks");
  auto* pane = new kyqt::KyTaskPane;
  pane->setFilterVisible(true);
  dock->setWidget(pane);
  window.addDockWidget(Qt::LeftDockWidgetArea, dock);

  QStyle* style = app.style();
  kyqt::KyTaskGroup* tasks = pane->addGroup(style->standardIcon(QStyle::SP_DirIcon), "File Tasks", true);
  tasks->setKey("tasks");
  tasks->addItem(style->standardIcon(QStyle::SP_FileIcon), "Rename this file", 1)->setToolTip("Gives it a new name");
  tasks->addItem(QString::fromUtf8("Переместить этот файл"), 2);
  tasks->addItem(QString::fromUtf8("نسخ هذا الملف"), 3);
  tasks->addItem(QString::fromUtf8("מחק את הקובץ"), 4);
  tasks->addItem(QString::fromUtf8("共有する ・ 分享"), 5);
  tasks->addItem(QString::fromUtf8("ईमेल से भेजें"), 6);
  kyqt::KyTaskItem* hidden = tasks->addCheckBox("Show hidden files", false, 7);

  kyqt::KyTaskGroup* details = pane->addGroup("Details");
  details->setKey("details");
  kyqt::KyTaskGroup* recent = pane->addGroup("Recent");
  recent->setKey("recent");

  // The menu: the check box and the action follow each other.
  QMenu* view = window.menuBar()->addMenu("&View");
  QAction* showHidden = view->addAction("Show &hidden files");
  showHidden->setCheckable(true);
  QObject::connect(showHidden, &QAction::toggled, hidden, &kyqt::KyTaskItem::setChecked);
  QObject::connect(hidden, &kyqt::KyTaskItem::toggled, showHidden, &QAction::setChecked);
  QAction* darkAction = view->addAction("&Dark palette");
  darkAction->setCheckable(true);
  QObject::connect(darkAction, &QAction::toggled, &app,
                   [&](bool on) { QApplication::setPalette(on ? DarkPalette() : light); });

  int clicks = 0, toggles = 0, removed = 0;
  QObject::connect(pane, &kyqt::KyTaskPane::itemClicked, log, [&](kyqt::KyTaskItem* item) {
    ++clicks;
    log->appendPlainText(QString("clicked \"%1\" (%2)").arg(item->text()).arg(item->id()));
    if (item->group() == recent) {  // a slot that removes what was clicked
      recent->removeItem(item);
      ++removed;
    }
  });
  QObject::connect(pane, &kyqt::KyTaskPane::itemToggled, log, [&](kyqt::KyTaskItem* item, bool on) {
    ++toggles;
    log->appendPlainText(QString("\"%1\" %2").arg(item->text(), on ? "on" : "off"));
  });
  QObject::connect(pane, &kyqt::KyTaskPane::groupExpandedChanged, log, [log](kyqt::KyTaskGroup* g, bool open) {
    log->appendPlainText(QString("\"%1\" %2").arg(g->title(), open ? "opened" : "closed"));
  });

  // The details follow the selection: the group's items made again.
  const QColor colours[] = {QColor(70, 120, 180), QColor(160, 80, 60), QColor(60, 140, 90), QColor(120, 90, 160)};
  QObject::connect(files, &QListWidget::currentRowChanged, pane, [&](int row) {
    details->clear();
    if (row < 0) return;
    const QString name = files->item(row)->text();
    details->addTextLine(name, /*bold=*/true);
    details->addTextLine(QString("%1 KB").arg(12 * (row + 1)));
    details->addProgressBar(0, 100, 25 * (row + 1));
    details->addPicture(Card(name, colours[row % 4]));
  });
  files->setCurrentRow(0);

  QSettings settings;
  if (keep) {
    window.restoreGeometry(settings.value("geometry").toByteArray());
    window.restoreState(settings.value("docks").toByteArray());
    if (settings.contains("pane")) pane->restoreState(settings.value("pane").toByteArray());
  }
  window.resize(760, 520);
  window.show();

  // "Recent" grows; the oldest goes after eight.
  int made = 0;
  QTimer grow;
  QObject::connect(&grow, &QTimer::timeout, pane, [&] {
    ++made;
    recent->insertItem(0, style->standardIcon(QStyle::SP_FileIcon), QString("Opened file %1").arg(made), 100 + made);
    if (recent->count() > 8) recent->removeItem(recent->count() - 1);
  });
  grow.start(keep ? 2000 : 20);

  if (!snapshot.isEmpty()) {
    darkAction->setChecked(true);
    QTimer::singleShot(200, &window, [&] {
      window.grab().save(snapshot);
      window.close();
    });
  } else if (runMs >= 0) {
    if (dark) darkAction->setChecked(true);
    // Churn: the selection, the check box from the menu, a filter, the
    // palette, clicks on recent links (through the item's model, as a
    // screen reader activates it).
    QTimer churn;
    int step = 0;
    QObject::connect(&churn, &QTimer::timeout, pane, [&] {
      ++step;
      files->setCurrentRow(step % files->count());
      showHidden->toggle();
      if (step % 7 == 0) pane->setFilter(step % 14 == 0 ? QString() : "file");
      if (step % 11 == 0) darkAction->toggle();
      if (step % 5 == 0) recent->toggle();
      if (kyqt::KyTaskItem* item = recent->itemAt(0)) pane->Bar().ActivateObject(item->modelItem());
    });
    churn.start(15);
    QTimer::singleShot(runMs, &window, [&] {
      churn.stop();
      window.close();
    });
    const int code = QApplication::exec();
    std::printf("qt_dock: %d clicks, %d toggles, %d removed, %lld groups, exec %d\n", clicks, toggles,
                removed, static_cast<long long>(pane->count()), code);
    return code;
  }

  const int code = QApplication::exec();
  if (keep) {
    settings.setValue("geometry", window.saveGeometry());
    settings.setValue("docks", window.saveState());
    settings.setValue("pane", pane->saveState());
  }
  return code;
}
