// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// host_window: a Qt program of its own with the bar as a widget between a
// line edit and a button, for the end-to-end tests of the keyboard focus as
// assistive technology hears it. The window "Host" holds, top to bottom, the
// line edit "Search", a TKyBarWidget with the group "Tasks" (the items
// "Open" and "Print", at once, no animation) and the button "Apply". It
// prints, flushed at once:
//
//   ready          the window is up, the line edit has the focus
//   focus NAME     Qt's focus widget changed (its accessible name, or "bar")
//   clicked ID     an item was clicked

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>

#include "backends/qt/kybar_widget.h"
#include "kybar/kybar.h"

namespace {

void Say(const QString& line) {
  std::printf("%s\n", line.toUtf8().constData());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Host"));
  auto* layout = new QVBoxLayout(&window);
  auto* edit = new QLineEdit;
  edit->setAccessibleName(QStringLiteral("Search"));
  auto* pane = new kyqt::TKyBarWidget;
  pane->setAccessibleName(QStringLiteral("Host task pane"));
  auto* button = new QPushButton(QStringLiteral("Apply"));
  layout->addWidget(edit);
  layout->addWidget(pane, 1);
  layout->addWidget(button);
  kybar::TKyBar& bar = pane->Bar();
  bar.SetAnimate(false);
  bar.BeginUpdate();
  kybar::TKyGroup* group = pane->addGroup(QStringLiteral("Tasks"));
  pane->addItem(group, QStringLiteral("Open"), 1);
  pane->addItem(group, QStringLiteral("Print"), 2);
  bar.EndUpdate();
  QObject::connect(pane, &kyqt::TKyBarWidget::itemClicked,
                   [](int id) { Say(QStringLiteral("clicked %1").arg(id)); });
  QObject::connect(&app, &QApplication::focusChanged, [edit, button](QWidget*, QWidget* now) {
    if (now == nullptr) return;
    Say(QStringLiteral("focus ") + (now == edit ? QStringLiteral("Search")
                                    : now == button ? QStringLiteral("Apply")
                                                    : QStringLiteral("bar")));
  });
  window.resize(260, 320);
  window.move(100, 100);
  window.show();
  edit->setFocus();
  QTimer::singleShot(300, [] { Say(QStringLiteral("ready")); });
  return QApplication::exec();
}
