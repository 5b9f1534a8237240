// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// Shared set-up of the Qt backend tests: one QApplication and one installed Qt
// backend for the whole run (Qt allows one application per process), a shown
// form per test, and a probe control that logs what reaches it. The tests run
// on Qt's offscreen platform.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QImage>
#include <QWidget>

#include "backends/qt/qt_backend.h"
#include "platform/controls/controls.h"
#include "platform/controls/stdctrls.h"

namespace kyqt::testing {

using kyplat::TShiftState;
using TLog = std::vector<std::string>;

// The backend the environment installed.
TQtBackend& Backend();

// "Shift Ctrl L": the flags of a shift state, in a fixed order.
std::string ShiftText(TShiftState shift);

// Processes Qt's events until done() holds or the time is up.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 3000);

// What the widget shows, as 32-bit RGB.
QImage Grab(QWidget& widget);

// A custom control that logs its mouse input, clicks, double clicks, leaves
// and enters.
class TProbe : public kyplat::TCustomControl {
 public:
  TProbe(kyplat::TComponent* owner, std::string name, TLog* log)
      : TCustomControl(owner), FLog(log) {
    SetName(std::move(name));
  }
  std::function<void(kyplat::TCanvas&)> Painter;

  void MouseLeave() override { Log("leave"); }
  void MouseEnter() override { Log("enter"); }
  void Paint() override {
    if (Painter) Painter(Canvas());
  }

 protected:
  void MouseMove(TShiftState s, int x, int y) override;
  void MouseDown(kyplat::TMouseButton b, TShiftState s, int x, int y) override;
  void MouseUp(kyplat::TMouseButton b, TShiftState s, int x, int y) override;
  void Click() override;
  void DblClick() override;

 private:
  void Log(const std::string& what);
  TLog* FLog;
};

class QtTest : public ::testing::Test {
 protected:
  QtTest();
  ~QtTest() override;

  // A form at the screen's top-left with the given client size; Show()
  // shows it and waits until the window is exposed.
  kyplat::TForm& MakeForm(int clientWidth, int clientHeight);
  void Show();

  template <class T, class... Args>
  T* Child(kyplat::TWinControl* parent, kyplat::TRect bounds, Args&&... args) {
    T* c = kyplat::Create<T>(form.get(), std::forward<Args>(args)...);
    c->SetBoundsRect(bounds);
    c->SetParent(parent);
    return c;
  }

  // The control's widget; fails the test when there is none.
  QWidget& WidgetOf(const kyplat::TControl& control);

  TQtBackend& backend;
  std::unique_ptr<kyplat::TForm> form;
  TLog log;
};

}  // namespace kyqt::testing
