// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// qt_embed: the bar in an ordinary Qt Widgets program. A main window with a
// splitter: the bar on the left, a text view on the right that tells which
// item was clicked. Each click is also printed on standard output.

#include <cstdio>

#include <QApplication>
#include <QMainWindow>
#include <QSplitter>
#include <QTextBrowser>

#include "backends/qt/kybar_widget.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);

  QMainWindow window;
  window.setWindowTitle("qt_embed");
  auto* splitter = new QSplitter(&window);
  auto* pane = new kyqt::TKyBarWidget(splitter);  // installs the backend
  auto* view = new QTextBrowser(splitter);
  view->setPlainText("Click an item on the left.");

  kybar::TKyBar& bar = pane->Bar();
  bar.BeginUpdate();
  kybar::TKyGroup* files = pane->addGroup(QString::fromUtf8("Документы"), true);
  pane->addItem(files, QString::fromUtf8("Открыть папку"), 1);
  pane->addItem(files, QString::fromUtf8("Résumé de l’été"), 2);
  pane->addCheckBox(files, "Show hidden files", 3, false);
  kybar::TKyGroup* details = pane->addGroup("Details");
  pane->addLine(details, QString::fromUtf8("café.txt"), true);
  pane->addLine(details, "Text document, 12 KB");
  pane->addItem(details, "Properties", 4);
  bar.EndUpdate();

  QObject::connect(pane, &kyqt::TKyBarWidget::itemClicked, view, [view](int id) {
    view->setPlainText(QString("You clicked item %1.").arg(id));
    std::printf("clicked %d\n", id);
    std::fflush(stdout);
  });

  splitter->setStretchFactor(1, 1);
  window.setCentralWidget(splitter);
  window.resize(640, 420);
  window.show();
  return app.exec();  // returns when the window is closed
}
