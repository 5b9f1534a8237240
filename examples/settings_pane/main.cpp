// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// settings_pane: a settings window whose pane remembers which groups are
// open, keeps one group open at a time when asked, fills a group the first
// time it opens, and finds settings as you type.
//
//   - the field above the pane filters it (Ctrl+F goes there);
//   - "One group at a time" switches the exclusive policy;
//   - a right click on a header, the menu key or Shift+F10 gives Expand all,
//     Collapse all and Collapse others; * and / on the keypad too;
//   - "Advanced" is filled when it first opens; "Locked" refuses to open;
//   - the open groups, the scroll position and the focus are saved in
//     QSettings when the window closes and restored at the next start.
//
// "settings_pane --snapshot FILE [TEXT]" finds TEXT (if given), writes a
// picture of the window to FILE (PNG) and quits, saving nothing.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <KyTaskPane>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName("KyBar");
  QApplication::setApplicationName("settings_pane");

  QWidget window;
  window.setWindowTitle("settings_pane");
  auto* layout = new QVBoxLayout(&window);
  auto* find = new QLineEdit(&window);
  find->setPlaceholderText("Find a setting (Ctrl+F)");
  find->setClearButtonEnabled(true);
  auto* exclusive = new QCheckBox("One group at a time", &window);
  auto* pane = new kyqt::KyTaskPane(&window);
  auto* status = new QLabel(&window);
  layout->addWidget(find);
  layout->addWidget(exclusive);
  layout->addWidget(pane, 1);
  layout->addWidget(status);

  pane->setAnimated(false);  // the groups built closed close at once
  kyqt::KyTaskGroup* display = pane->addGroup("Display", /*special=*/true);
  display->setKey("display");
  display->addCheckBox("Show the status bar", true, 1);
  display->addCheckBox("Show line numbers", false, 2);
  display->addItem("Choose a colour theme", 3)->setToolTip("Light, dark or the desktop's");
  kyqt::KyTaskGroup* editing = pane->addGroup("Editing");
  editing->setKey("editing");
  editing->addCheckBox("Wrap long lines", true, 4);
  editing->addCheckBox("Insert spaces for tabs", true, 5);
  editing->addItem("Auto-save every minute", 6);
  kyqt::KyTaskGroup* advanced = pane->addGroup("Advanced");
  advanced->setKey("advanced");
  advanced->setExpanded(false);
  kyqt::KyTaskGroup* locked = pane->addGroup("Locked (administrator)");
  locked->setKey("locked");
  locked->setExpanded(false);
  locked->addTextLine("Set by your administrator.");
  pane->setAnimated(true);

  QObject::connect(pane, &kyqt::KyTaskPane::groupToggling, pane,
                   [&](kyqt::KyTaskGroup* group, bool opening, bool* allow) {
                     if (group == locked && opening) {
                       *allow = false;
                       status->setText("\"Locked\" stays closed.");
                     } else if (group == advanced && opening && advanced->count() == 0) {
                       // Filled lazily, the first time it opens.
                       advanced->addCheckBox("Use the experimental renderer", false, 7);
                       advanced->addItem("Reset every setting", 8);
                     }
                   },
                   Qt::DirectConnection);
  QObject::connect(pane, &kyqt::KyTaskPane::groupToggled, status,
                   [status](kyqt::KyTaskGroup* group, bool opened) {
                     status->setText(QString("\"%1\" %2.").arg(group->title(), opened ? "opened" : "closed"));
                   });
  QObject::connect(find, &QLineEdit::textChanged, pane, [pane, status](const QString& text) {
    pane->setFilter(text);
    if (!text.isEmpty()) status->setText(QString("%1 found.").arg(pane->filterMatches()));
  });
  QObject::connect(exclusive, &QCheckBox::toggled, pane, &kyqt::KyTaskPane::setExclusive);
  auto* findAction = new QAction(&window);
  findAction->setShortcut(QKeySequence::Find);
  QObject::connect(findAction, &QAction::triggered, find, [find] { find->setFocus(); });
  window.addAction(findAction);

  if (argc >= 3 && QString(argv[1]) == "--snapshot") {
    const QString file = argv[2];
    const QString text = argc >= 4 ? QString(argv[3]) : QString();
    window.resize(300, 460);
    window.show();
    QTimer::singleShot(300, &window, [&] {
      find->setText(text);
      QTimer::singleShot(300, &window, [&] {
        window.grab().save(file, "PNG");
        app.quit();
      });
    });
    return app.exec();
  }

  QSettings settings;
  exclusive->setChecked(settings.value("exclusive", false).toBool());
  const QByteArray saved = settings.value("pane").toByteArray();
  window.resize(300, 460);
  window.show();
  if (!saved.isEmpty()) pane->restoreState(saved);  // a refused one changes nothing
  const int code = app.exec();
  settings.setValue("pane", pane->saveState());
  settings.setValue("exclusive", exclusive->isChecked());
  return code;
}
