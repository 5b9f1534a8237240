// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "backends/qt/designer/kytaskpane_plugin_p.h"

#include <QAction>
#include <QDesignerFormEditorInterface>
#include <QDesignerFormWindowCursorInterface>
#include <QDesignerFormWindowInterface>
#include <QDialogButtonBox>
#include <QExtensionManager>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "backends/qt/kytaskpane.h"

namespace kyqt {

// ---- The widget ----

QString KyTaskPanePlugin::toolTip() const { return QStringLiteral("Task pane (KyBar)"); }

// Designer shows this as the widget's longer help. The menu entry it quotes is the action that
// KyTaskPaneTaskMenu creates, so the two texts have to change together.
QString KyTaskPanePlugin::whatsThis() const {
  return QStringLiteral(
      "An explorer-style task pane: groups that open and close, with links, check boxes, "
      "pictures, text lines and progress bars. Edit its groups and items with "
      "\"Edit Content...\" on its context menu.");
}

QIcon KyTaskPanePlugin::icon() const {
  // A header over a body, drawn here.
  QPixmap pixmap(22, 22);
  // A new QPixmap has undefined pixels, so without this fill the uncovered margin could show
  // garbage.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  // The rectangles join without a gap: the header covers rows 2 to 7 and the body rows 8 to 19,
  // which leaves a margin of two pixels on each side of the 22 by 22 pixmap.
  p.fillRect(2, 2, 18, 6, QColor(0x00, 0x54, 0xE3));
  p.fillRect(2, 8, 18, 12, QColor(0xD6, 0xDF, 0xF7));
  p.fillRect(5, 11, 10, 2, QColor(0x21, 0x5D, 0xC6));
  p.fillRect(5, 15, 8, 2, QColor(0x21, 0x5D, 0xC6));
  return QIcon(pixmap);
}

// The pane is made without content; for one dropped on a form, the text comes from the content
// property in domXml().
QWidget* KyTaskPanePlugin::createWidget(QWidget* parent) { return new KyTaskPane(parent); }

void KyTaskPanePlugin::initialize(QDesignerFormEditorInterface* core) {
  // A repeated call must stop here, or a second menu factory would be registered for the same
  // extension.
  if (FInitialized) return;
  FInitialized = true;
  if (core == nullptr) return;
  // The manager becomes the factory's QObject parent and so deletes it. The id registered here is
  // the one createExtension() compares with.
  if (QExtensionManager* manager = core->extensionManager())
    manager->registerExtensions(new KyTaskPaneTaskMenuFactory(manager), Q_TYPEID(QDesignerTaskMenuExtension));
}

// One group or item a line: the first three items fall under "File Tasks" and the two text lines
// under "Details", because an item belongs to the group above it.
QString KyTaskPanePlugin::SampleContent() {
  return QStringLiteral(
      "group: File Tasks; special\n"
      "link: Rename this file; id=1; tip=Gives the file a new name\n"
      "link: Delete this file; id=2; tip=Moves the file to the wastebasket\n"
      "check: Show hidden files; id=3\n"
      "group: Details\n"
      "line: report.txt; bold\n"
      "line: Text document, 12 KB");
}

QString KyTaskPanePlugin::domXml() const {
  // The sample goes into the XML below as element text, so markup characters must be escaped: a
  // "<" added to it becomes "&lt;" and cannot break the document. The class and header named in
  // that XML must stay equal to name() and includeFile().
  QString content = SampleContent().toHtmlEscaped();
  return QStringLiteral(
             "<ui language=\"c++\">\n"
             " <widget class=\"kyqt::KyTaskPane\" name=\"taskPane\">\n"
             "  <property name=\"geometry\">\n"
             "   <rect><x>0</x><y>0</y><width>218</width><height>300</height></rect>\n"
             "  </property>\n"
             "  <property name=\"content\">\n"
             "   <string>%1</string>\n"
             "  </property>\n"
             " </widget>\n"
             " <customwidgets>\n"
             "  <customwidget>\n"
             "   <class>kyqt::KyTaskPane</class>\n"
             "   <extends>QWidget</extends>\n"
             "   <header>KyTaskPane</header>\n"
             "  </customwidget>\n"
             " </customwidgets>\n"
             "</ui>\n")
      .arg(content);
}

KyBarDesignerPlugins::KyBarDesignerPlugins(QObject* parent) : QObject(parent) {
  // The collection is the plugin's QObject parent and so owns it; the list only holds the pointer
  // that customWidgets() hands out.
  FWidgets.append(new KyTaskPanePlugin(this));
}

// ---- The content dialog ----

KyTaskPaneContentDialog::KyTaskPaneContentDialog(const QString& content, QWidget* parent)
    : QDialog(parent), FEdit(new QPlainTextEdit(this)), FPreview(new KyTaskPane(this)) {
  setWindowTitle(tr("Edit Task Pane Content"));
  FEdit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  FEdit->setPlainText(content);
  // A line break separates entries, so a wrapped long line would look like two.
  FEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
  FPreview->setAnimated(false);
  FPreview->setContent(content);
  // Connected after setPlainText(), so the starting text does not come through here and the
  // preview is filled directly above. From then on each edit sends the whole text again.
  connect(FEdit, &QPlainTextEdit::textChanged, this, [this] { FPreview->setContent(FEdit->toPlainText()); });
  auto* help = new QLabel(
      tr("One line a group or item; an item belongs to the group above it. The text first, "
         "then attributes after semicolons:\n"
         "group: Title; special; collapsed; icon=theme:NAME or a file; watermark=FILE; tip=TEXT\n"
         "link: Text; id=N; icon=...; tip=TEXT; disabled\n"
         "check: Text; id=N; checked; sunken; disabled\n"
         "line: Text; bold; nowrap; color=#rrggbb\n"
         "picture: FILE\n"
         "progress: value=N; min=N; max=N; height=N\n"
         "Every item: hidden. \\; is a semicolon in a text."),
      this);
  help->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* row = new QHBoxLayout;
  // Only the editor has a stretch factor, so it takes the extra width when the dialog grows.
  row->addWidget(FEdit, 1);
  row->addWidget(FPreview);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(help);
  layout->addLayout(row, 1);
  layout->addWidget(buttons);
  resize(720, 480);
}

QString KyTaskPaneContentDialog::content() const { return FEdit->toPlainText(); }

// ---- The task menu ----

KyTaskPaneTaskMenu::KyTaskPaneTaskMenu(KyTaskPane* pane, QObject* parent)
    : QObject(parent), FPane(pane), FEdit(new QAction(tr("Edit Content..."), this)) {
  connect(FEdit, &QAction::triggered, this, &KyTaskPaneTaskMenu::EditContent);
}

void KyTaskPaneTaskMenu::EditContent() {
  // The dialog works on a copy of the text with its own preview pane, so Cancel leaves the pane on
  // the form untouched.
  KyTaskPaneContentDialog dialog(FPane->content(), FPane->window());
  if (dialog.exec() != QDialog::Accepted) return;
  // Through the form's cursor: the change is one Designer can undo, and the
  // property counts as set, so it is saved in the .ui file.
  if (QDesignerFormWindowInterface* form = QDesignerFormWindowInterface::findFormWindow(FPane))
    form->cursor()->setProperty(QStringLiteral("content"), dialog.content());
  else
    FPane->setContent(dialog.content());
}

QObject* KyTaskPaneTaskMenuFactory::createExtension(QObject* object, const QString& iid,
                                                    QObject* parent) const {
  if (iid != Q_TYPEID(QDesignerTaskMenuExtension)) return nullptr;
  // The manager may ask for any object on a form; the cast gives null for whatever is not a
  // KyTaskPane, so a task menu always has a pane. The menu belongs to the parent passed in.
  if (auto* pane = qobject_cast<KyTaskPane*>(object)) return new KyTaskPaneTaskMenu(pane, parent);
  return nullptr;
}

}  // namespace kyqt
