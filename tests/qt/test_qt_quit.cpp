// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// Who ends the program: the model ends Application.Run when its main form
// closes; Qt's own last-window rule is left as the host program has it, and
// the model's windows (forms, message boxes) take no part in it.

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "platform/controls/application.h"
#include "platform/controls/dialogs.h"
#include "tests/qt/qt_fixture.h"

namespace kyqt::testing {
namespace {

using namespace kyplat;

using QtQuitTest = QtTest;

TEST_F(QtQuitTest, TheBackendLeavesQtsQuitRuleAlone) {
  EXPECT_TRUE(QApplication::quitOnLastWindowClosed());
  MakeForm(100, 100);
  Show();
  EXPECT_FALSE(WidgetOf(*form).testAttribute(Qt::WA_QuitOnClose));
}

// The main form closes after a message box was open and closed: Run goes on
// through the box (it was the last visible window for a moment after the
// form hid) and returns when the form closes.
TEST_F(QtQuitTest, RunEndsWhenTheMainFormClosesAndNotBefore) {
  TForm* main = nullptr;
  Application.CreateForm(&main);
  std::vector<std::string> steps;
  // The timers go with the test: none fires into a later one.
  QObject scope;
  QTimer::singleShot(0, &scope, [&] {
    QTimer::singleShot(50, &scope, [&] {
      if (QWidget* box = QApplication::activeModalWidget()) {
        steps.push_back(box->testAttribute(Qt::WA_QuitOnClose) ? "box quits" : "box");
        box->close();
      }
    });
    // The form hides first: the box is the only window while it is open.
    main->Hide();
    ShowMessage("hello");
    steps.push_back("box closed");
    QTimer::singleShot(50, &scope, [&] {
      steps.push_back("closing");
      main->Close();
    });
  });
  QTimer::singleShot(5000, &scope, [&] {
    steps.push_back("timed out");
    QCoreApplication::exit(1);
  });
  Application.Run();
  EXPECT_EQ(steps, (std::vector<std::string>{"box", "box closed", "closing"}));
}

}  // namespace
}  // namespace kyqt::testing
