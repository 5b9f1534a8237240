// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// The Qt Designer plugin of KyTaskPane: the widget's description for
// Designer (KyTaskPanePlugin), the plugin's collection (KyBarDesignerPlugins),
// and "Edit Content..." on the pane's context menu (a task menu extension
// with a dialog that edits the pane's content property, so that it is saved
// in the .ui file and built by uic).

#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>
#include <QDesignerTaskMenuExtension>
#include <QDialog>
#include <QExtensionFactory>
#include <QObject>

class QAction;
class QPlainTextEdit;

namespace kyqt {

class KyTaskPane;

class KyTaskPanePlugin : public QObject, public QDesignerCustomWidgetInterface {
  Q_OBJECT
  Q_INTERFACES(QDesignerCustomWidgetInterface)

 public:
  explicit KyTaskPanePlugin(QObject* parent = nullptr) : QObject(parent) {}

  QString name() const override { return QStringLiteral("kyqt::KyTaskPane"); }
  QString group() const override { return QStringLiteral("KyBar"); }
  QString toolTip() const override;
  QString whatsThis() const override;
  QString includeFile() const override { return QStringLiteral("KyTaskPane"); }
  QIcon icon() const override;
  bool isContainer() const override { return false; }
  QWidget* createWidget(QWidget* parent) override;
  bool isInitialized() const override { return FInitialized; }
  void initialize(QDesignerFormEditorInterface* core) override;
  // A pane with sample content, 218 wide.
  QString domXml() const override;

  // The content a new pane in Designer starts with.
  static QString SampleContent();

 private:
  bool FInitialized = false;
};

class KyBarDesignerPlugins : public QObject, public QDesignerCustomWidgetCollectionInterface {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
  Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)

 public:
  explicit KyBarDesignerPlugins(QObject* parent = nullptr);
  QList<QDesignerCustomWidgetInterface*> customWidgets() const override { return FWidgets; }

 private:
  QList<QDesignerCustomWidgetInterface*> FWidgets;
};

// The text of a pane's content, edited with the form described beside it
// and a pane that shows it as it is typed.
class KyTaskPaneContentDialog : public QDialog {
  Q_OBJECT

 public:
  explicit KyTaskPaneContentDialog(const QString& content, QWidget* parent = nullptr);
  QString content() const;

 private:
  QPlainTextEdit* FEdit;
  KyTaskPane* FPreview;
};

// "Edit Content..." for a pane on a form.
class KyTaskPaneTaskMenu : public QObject, public QDesignerTaskMenuExtension {
  Q_OBJECT
  Q_INTERFACES(QDesignerTaskMenuExtension)

 public:
  KyTaskPaneTaskMenu(KyTaskPane* pane, QObject* parent);
  QAction* preferredEditAction() const override { return FEdit; }
  QList<QAction*> taskActions() const override { return {FEdit}; }

 private:
  void EditContent();
  KyTaskPane* FPane;
  QAction* FEdit;
};

class KyTaskPaneTaskMenuFactory : public QExtensionFactory {
  Q_OBJECT

 public:
  explicit KyTaskPaneTaskMenuFactory(QExtensionManager* parent) : QExtensionFactory(parent) {}

 protected:
  QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;
};

}  // namespace kyqt
