// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The Qt Designer plugin as Designer meets it: loaded with QPluginLoader,
// the pane made through its interface, its properties listed, its sample
// content; and a .ui file built at run time by QUiLoader through the plugin.
// This program links no KyBar library: all of it comes from the plugin.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QMetaProperty>
#include <QPluginLoader>
#include <QTest>
#include <QUiLoader>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

namespace {

class TPluginEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    FApp = std::make_unique<QApplication>(FArgc, FArgv);
  }
  void TearDown() override { FApp.reset(); }

 private:
  int FArgc = 1;
  char FArg0[16] = "test_designer";
  char* FArgv[2] = {FArg0, nullptr};
  std::unique_ptr<QApplication> FApp;
};

[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new TPluginEnvironment);

QDesignerCustomWidgetInterface* PaneInterface(QPluginLoader& loader) {
  QObject* instance = loader.instance();
  if (instance == nullptr) return nullptr;
  auto* collection = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(instance);
  if (collection == nullptr) return nullptr;
  for (QDesignerCustomWidgetInterface* widget : collection->customWidgets())
    if (widget->name() == "kyqt::KyTaskPane") return widget;
  return nullptr;
}

TEST(DesignerPlugin, LoadsAndMakesThePaneWithItsProperties) {
  QPluginLoader loader(KY_DESIGNER_PLUGIN);
  QDesignerCustomWidgetInterface* pane = PaneInterface(loader);
  ASSERT_NE(pane, nullptr) << loader.errorString().toStdString();
  EXPECT_EQ(loader.metaData().value("IID").toString(),
            "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface");
  EXPECT_EQ(pane->group(), "KyBar");
  EXPECT_EQ(pane->includeFile(), "KyTaskPane");
  EXPECT_FALSE(pane->isContainer());
  EXPECT_FALSE(pane->icon().isNull());
  EXPECT_FALSE(pane->toolTip().isEmpty());
  pane->initialize(nullptr);
  EXPECT_TRUE(pane->isInitialized());
  // The widget box's entry: the class, its header and the sample content.
  const QString xml = pane->domXml();
  EXPECT_TRUE(xml.contains("class=\"kyqt::KyTaskPane\""));
  EXPECT_TRUE(xml.contains("<header>KyTaskPane</header>"));
  EXPECT_TRUE(xml.contains("name=\"content\""));

  QWidget parent;
  QWidget* widget = pane->createWidget(&parent);
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->parent(), &parent);
  const QMetaObject& meta = *widget->metaObject();
  EXPECT_STREQ(meta.className(), "kyqt::KyTaskPane");
  // What the property editor lists.
  for (const char* name : {"animated", "reducedMotion", "specialGroup", "skin", "watermark",
                           "plainBackground", "scalePolicy", "scaleFactor", "content"}) {
    const int index = meta.indexOfProperty(name);
    ASSERT_GE(index, meta.propertyOffset()) << name;
    EXPECT_TRUE(meta.property(index).isDesignable()) << name;
    EXPECT_TRUE(meta.property(index).isWritable()) << name;
  }
  // The sample content as Designer sets it from the widget box's entry.
  const int start = static_cast<int>(xml.indexOf("<string>")) + 8;
  const QString sample = xml.mid(start, xml.indexOf("</string>") - start);
  ASSERT_TRUE(widget->setProperty("content", sample));
  EXPECT_EQ(widget->property("count").toInt(), 2);
  EXPECT_TRUE(widget->setProperty("animated", false));
  EXPECT_FALSE(widget->property("animated").toBool());
  parent.resize(240, 320);
  parent.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  EXPECT_GT(widget->sizeHint().height(), 100);
  delete widget;
}

// A form that uses the pane, built the way Designer's preview builds it.
TEST(DesignerPlugin, AUiFileIsBuiltThroughThePlugin) {
  QUiLoader loader;
  loader.clearPluginPaths();
  loader.addPluginPath(QFileInfo(KY_DESIGNER_PLUGIN).absolutePath());
  ASSERT_TRUE(loader.availableWidgets().contains("kyqt::KyTaskPane"));
  QByteArray ui = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>Form</class>
 <widget class="QWidget" name="Form">
  <layout class="QVBoxLayout" name="layout">
   <item>
    <widget class="kyqt::KyTaskPane" name="taskPane">
     <property name="animated"><bool>false</bool></property>
     <property name="content"><string>group: Tasks; special
link: Open; id=1
group: More; collapsed
line: text</string></property>
    </widget>
   </item>
  </layout>
 </widget>
 <customwidgets>
  <customwidget><class>kyqt::KyTaskPane</class><extends>QWidget</extends><header>KyTaskPane</header></customwidget>
 </customwidgets>
</ui>)";
  QBuffer buffer(&ui);
  std::unique_ptr<QWidget> form(loader.load(&buffer));
  ASSERT_NE(form, nullptr) << loader.errorString().toStdString();
  auto* pane = form->findChild<QWidget*>("taskPane");
  ASSERT_NE(pane, nullptr);
  EXPECT_STREQ(pane->metaObject()->className(), "kyqt::KyTaskPane");
  EXPECT_EQ(pane->property("count").toInt(), 2);
  EXPECT_EQ(pane->property("specialGroup").toInt(), 0);
  EXPECT_FALSE(pane->property("animated").toBool());
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
}

}  // namespace
