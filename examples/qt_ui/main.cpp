// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// qt_ui: a window made in Qt Designer (window.ui: a task pane beside a text
// view, its groups and items in the pane's content property), built by uic.
//
//   qt_ui [MS]    with MS, the window closes itself after MS milliseconds

#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include "ui_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  Ui::Window ui;
  ui.setupUi(&window);

  QObject::connect(ui.taskPane, &kyqt::KyTaskPane::itemClicked, ui.view, [&ui](kyqt::KyTaskItem* item) {
    ui.view->setPlainText(QString("You clicked \"%1\" (item %2).").arg(item->text()).arg(item->id()));
    std::printf("clicked %d\n", item->id());
    std::fflush(stdout);
  });

  window.show();
  std::printf("%d groups\n", ui.taskPane->count());
  std::fflush(stdout);
  if (argc > 1) QTimer::singleShot(std::atoi(argv[1]), &window, &QMainWindow::close);
  return app.exec();
}
