// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "tests/qt/qt_fixture.h"

#include <cstdlib>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QToolTip>

namespace kyqt::testing {

using namespace kyplat;

namespace {

// Qt keeps a reference to argc for the application's life.
int gArgc = 1;
char gArg0[] = "test_qt";
char* gArgv[] = {gArg0, nullptr};

// Null outside the environment's SetUp and TearDown, so Backend() must not be called from static
// initializers.
std::unique_ptr<TQtBackend> gBackend;

class TQtEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override {
    // Runs without a display too; ctest sets the same.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    gBackend = InstallQtBackend(gArgc, gArgv);
  }
  void TearDown() override {
    // Forms go first, while the backend behind their widgets still exists.
    Application.DestroyForms();
    gBackend.reset();
  }
};

// Registered during static initialization, before RUN_ALL_TESTS; gtest owns and deletes the
// object.
[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new TQtEnvironment);

}  // namespace

TQtBackend& Backend() { return *gBackend; }

// Shift plus the left button gives "[Shift L]"; an empty state gives "[]".
std::string ShiftText(TShiftState shift) {
  const std::pair<TShiftFlag, const char*> names[] = {
      {ssShift, "Shift"}, {ssAlt, "Alt"},  {ssCtrl, "Ctrl"},     {ssLeft, "L"},
      {ssRight, "R"},     {ssMiddle, "M"}, {ssDouble, "Double"},
  };
  // Appends in place: g++ 12 at -O2 and above reports a false -Wrestrict inside
  // std::string for "literal" + std::string(...) (the rvalue operator+).
  std::string text = "[";
  for (const auto& [flag, name] : names) {
    if (!shift.Contains(flag)) continue;
    // A size above 1 means a name already follows the bracket, so a separator is due.
    if (text.size() > 1) text += ' ';
    text += name;
  }
  text += ']';
  return text;
}

// The condition is tested before the clock, so one that already holds succeeds without processing
// events, even with a zero timeout.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > timeoutMs) return false;
    QTest::qWait(5);
  }
  return true;
}

QImage Grab(QWidget& widget) {
  return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// ---- TProbe ----

namespace {
std::string Pt(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
const char* ButtonName(TMouseButton b) { return b == mbLeft ? "L" : b == mbRight ? "R" : "M"; }
}  // namespace

// Like the other overrides, logs before calling the base, so this entry precedes any that the base
// call causes.
void TProbe::MouseMove(TShiftState s, int x, int y) {
  Log("move " + Pt(x, y) + " " + ShiftText(s));
  TCustomControl::MouseMove(s, x, y);
}

void TProbe::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
  Log(std::string("down ") + ButtonName(b) + " " + Pt(x, y) + " " + ShiftText(s));
  TCustomControl::MouseDown(b, s, x, y);
}

void TProbe::MouseUp(TMouseButton b, TShiftState s, int x, int y) {
  Log(std::string("up ") + ButtonName(b) + " " + Pt(x, y) + " " + ShiftText(s));
  TCustomControl::MouseUp(b, s, x, y);
}

void TProbe::Click() {
  Log("click");
  TCustomControl::Click();
}

void TProbe::DblClick() {
  Log("dblclick");
  TCustomControl::DblClick();
}

// An entry reads like "p down L 3,4 [L]" for a probe named p; a null log drops it.
void TProbe::Log(const std::string& what) {
  if (FLog) FLog->push_back(Name() + " " + what);
}

// ---- QtTest ----

QtTest::QtTest() : backend(Backend()) { Screen.Cursors.Reset(); }

// The form is reset explicitly because log is declared after it and would otherwise be destroyed
// first, leaving probes with a dangling pointer.
QtTest::~QtTest() {
  form.reset();
  Application.DestroyForms();
  Application.SetOnException(nullptr);
  // The tooltip goes; the next test's first hint waits the whole delay.
  backend.DropHint();
  // Widgets of controls freed inside Qt's handlers go here at the latest.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(backend.RunningTimerCount(), 0) << "a test left timers running";
}

// A second call destroys the previous form, so references to it or its children dangle.
TForm& QtTest::MakeForm(int clientWidth, int clientHeight) {
  form = CreateUnowned<TForm>();
  form->SetBounds(0, 0, form->Width(), form->Height());
  form->SetClientSize(clientWidth, clientHeight);
  return *form;
}

// Requires an earlier MakeForm(), since form starts out null.
void QtTest::Show() {
  form->Show();
  model::Flush();
  QWidget& window = WidgetOf(*form);
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
}

// Throws because gtest's ASSERT macros cannot be used in a function that returns a value.
QWidget& QtTest::WidgetOf(const TControl& control) {
  QWidget* widget = backend.WidgetOf(control);
  if (!widget) throw std::logic_error("the control has no widget");
  return *widget;
}

}  // namespace kyqt::testing
