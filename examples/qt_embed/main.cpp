// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// qt_embed: the task pane in an ordinary Qt Widgets program. A main window
// with a splitter: the pane on the left, a text view on the right that tells
// what was clicked, toggled, opened or closed. Each click is also printed on
// standard output.

#include <cstdio>

#include <QApplication>
#include <QMainWindow>
#include <QSplitter>
#include <QStyle>
#include <QTextBrowser>

#include <KyTaskPane>

int main(int argc, char** argv) {
  QApplication app(argc, argv);

  QMainWindow window;
  window.setWindowTitle("qt_embed");
  auto* splitter = new QSplitter(&window);
  auto* pane = new kyqt::KyTaskPane(splitter);
  auto* view = new QTextBrowser(splitter);
  view->setPlainText("Click an item on the left.");

  QStyle* style = app.style();
  kyqt::KyTaskGroup* files = pane->addGroup(QString::fromUtf8("Документы"), /*special=*/true);
  files->setIcon(style->standardIcon(QStyle::SP_DirIcon));
  files->addItem(style->standardIcon(QStyle::SP_DirOpenIcon), QString::fromUtf8("Открыть папку"), 1);
  kyqt::KyTaskItem* summary = files->addItem(QString::fromUtf8("Résumé de l’été"), 2);
  summary->setToolTip("Opens the summary");
  files->addCheckBox("Show hidden files", false, 3);

  kyqt::KyTaskGroup* details = pane->addGroup("Details");
  details->addTextLine(QString::fromUtf8("café.txt"), /*bold=*/true);
  details->addTextLine("Text document, 12 KB");
  details->addProgressBar(0, 100, 40);
  details->addItem(style->standardIcon(QStyle::SP_FileDialogInfoView), "Properties", 4);

  QObject::connect(pane, &kyqt::KyTaskPane::itemClicked, view, [view](kyqt::KyTaskItem* item) {
    view->setPlainText(QString("You clicked \"%1\" (item %2).").arg(item->text()).arg(item->id()));
    std::printf("clicked %d\n", item->id());
    std::fflush(stdout);
  });
  QObject::connect(pane, &kyqt::KyTaskPane::itemToggled, view, [view](kyqt::KyTaskItem* item, bool on) {
    view->append(QString("\"%1\" is %2.").arg(item->text(), on ? "on" : "off"));
  });
  QObject::connect(pane, &kyqt::KyTaskPane::groupExpandedChanged, view,
                   [view](kyqt::KyTaskGroup* group, bool open) {
                     view->setPlainText(QString("\"%1\" %2.").arg(group->title(), open ? "opened" : "closed"));
                   });

  splitter->setStretchFactor(1, 1);
  window.setCentralWidget(splitter);
  window.resize(640, 420);
  window.show();
  return app.exec();  // returns when the window is closed
}
