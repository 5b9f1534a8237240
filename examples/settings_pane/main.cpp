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
//   - headers carry a badge ("Editing" counts what is on), an attention
//     state ("Locked") and buttons ("Display" resets, "Advanced" helps),
//     reached with Right from the header;
//   - the open groups, the scroll position and the focus are saved in
//     QSettings when the window closes and restored at the next start.
//
// "settings_pane --snapshot FILE [TEXT]" finds TEXT (if given), writes a
// picture of the window to FILE (PNG) and quits, saving nothing. Before it,
// "--skin STRIP" takes a skin strip (268 x 49) and "--scale F" a fixed
// scale factor.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSettings>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <KyTaskPane>

namespace {

// The buttons' icons, drawn here so that the example needs no icon theme:
// a turning arrow and a question mark, 16 x 16 at twice the density.
QIcon DrawnIcon(bool reset, const QColor& ink) {
  QPixmap pixmap(32, 32);
  pixmap.setDevicePixelRatio(2);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  if (reset) {
    p.setPen(QPen(ink, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(3, 3, 10, 10), 90 * 16, 270 * 16);
    QPainterPath head;
    head.moveTo(8, 0.5);
    head.lineTo(12, 3);
    head.lineTo(8, 5.5);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(head);
  } else {
    p.setPen(QPen(ink, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(10);
    p.setFont(font);
    p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, "?");
  }
  return QIcon(pixmap);
}

}  // namespace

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

  // Informative headers: a count, an attention state, buttons.
  const auto countOn = [editing] {
    int on = 0;
    for (kyqt::KyTaskItem* item : editing->items()) on += item->isChecked() ? 1 : 0;
    editing->setBadge(QString("%1 on").arg(on));
  };
  countOn();
  QObject::connect(pane, &kyqt::KyTaskPane::itemToggled, pane, [countOn] { countOn(); });
  locked->setBadge("admin");
  locked->setAttention(true);
  // On the special header's dark band a light icon, on the others a dark one.
  display->addAction(DrawnIcon(true, Qt::white), "Reset the display settings", 101);
  advanced->addAction(DrawnIcon(false, QColor(0x1F, 0x4E, 0x9E)), "What these do", 102);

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
  QObject::connect(pane, &kyqt::KyTaskPane::headerActionTriggered, status,
                   [status](kyqt::KyTaskGroup* group, int id) {
                     status->setText(id == 101 ? QString("\"%1\" reset.").arg(group->title())
                                               : QString("Help for \"%1\".").arg(group->title()));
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

  QStringList args = QApplication::arguments();
  args.removeFirst();
  while (args.size() >= 2 && (args[0] == "--skin" || args[0] == "--scale")) {
    if (args[0] == "--skin") pane->loadSkin(args[1]);
    else pane->setScaleFactor(args[1].toDouble());
    args.remove(0, 2);
  }
  if (args.size() >= 2 && args[0] == "--snapshot") {
    const QString file = args[1];
    const QString text = args.size() >= 3 ? args[2] : QString();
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
