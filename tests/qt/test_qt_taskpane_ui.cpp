// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// A form made for the Designer plugin (taskpane_form.ui), compiled by uic
// and shown: the pane gets its properties and content from the .ui file.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "kybar/kybar.h"
#include "taskpane_fixture.h"
#include "ui_taskpane_form.h"

namespace kyqt {
namespace {

[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new TTaskPaneEnvironment(nullptr));

TEST(TaskPaneForm, CompiledByUicAndShown) {
  QWidget form;
  Ui::TaskPaneForm ui;
  ui.setupUi(&form);
  KyTaskPane* pane = ui.taskPane;
  ASSERT_EQ(pane->count(), 2);
  EXPECT_EQ(pane->groupAt(0)->title(), "File Tasks");
  EXPECT_TRUE(pane->groupAt(0)->isSpecial());
  EXPECT_FALSE(pane->groupAt(1)->isExpanded());
  EXPECT_FALSE(pane->isAnimated());
  EXPECT_EQ(pane->plainBackground(), QColor(0xF0, 0xF4, 0xFF));
  EXPECT_EQ(pane->findItem(3)->kind(), KyTaskItem::CheckBox);
  EXPECT_TRUE(pane->findItem(3)->isChecked());
  form.resize(400, 300);
  ShowAndWait(form);
  ASSERT_TRUE(WaitUntil([&] { return !pane->visualRect(pane->findItem(1)).isEmpty(); }));
  QSignalSpy clicks(pane, &KyTaskPane::itemClicked);
  ClickAt(*pane, pane->visualRect(pane->findItem(1)).center());
  ASSERT_EQ(clicks.count(), 1);
  EXPECT_EQ(clicks[0][0].value<KyTaskItem*>()->text(), "Rename this file");
}

}  // namespace
}  // namespace kyqt
