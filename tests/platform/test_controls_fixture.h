// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// Shared set-up of the control model tests: a headless backend installed for
// the test's life, a standard cursor table, and a probe control that logs what
// reaches it.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "platform/controls/controls.h"

namespace kyplat {
// GoogleTest finds this by argument-dependent lookup, so it must stay in TRect's namespace to be
// used in failure messages.
inline void PrintTo(const TRect& r, std::ostream* os) {
  *os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}
}  // namespace kyplat

namespace kyplat::testing {

using TLog = std::vector<std::string>;

inline std::string Pt(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

// A custom control that records its input, leaves, erases and paints.
class TProbe : public TCustomControl {
 public:
  TProbe(TComponent* owner, std::string name, TLog* log) : TCustomControl(owner), FLog(log) {
    SetName(std::move(name));
  }
  bool HandlesLeave = false;
  bool HandlesErase = false;
  int Paints = 0;
  std::function<void(TCanvas&)> Painter;

  void MouseLeave() override {
    Log("leave");
    // The base method passes the leave to the parent: moving from inner to panel logs "inner
    // leave", "panel leave", "panel enter".
    if (!HandlesLeave) TCustomControl::MouseLeave();
  }
  void MouseEnter() override { Log("enter"); }
  bool EraseBackground() override { return HandlesErase; }
  void Paint() override {
    ++Paints;
    if (Painter) Painter(Canvas());
  }

 protected:
  void MouseMove(TShiftState s, int x, int y) override {
    Log("move " + Pt(x, y) + (s.Contains(ssLeft) ? " L" : ""));
    TCustomControl::MouseMove(s, x, y);
  }
  void MouseDown(TMouseButton b, TShiftState s, int x, int y) override {
    // Any button other than mbLeft is logged as R.
    Log(std::string("down") + (b == mbLeft ? "L " : "R ") + Pt(x, y));
    TCustomControl::MouseDown(b, s, x, y);
  }
  void MouseUp(TMouseButton b, TShiftState s, int x, int y) override {
    Log(std::string("up") + (b == mbLeft ? "L " : "R ") + Pt(x, y));
    TCustomControl::MouseUp(b, s, x, y);
  }
  void Click() override {
    Log("click");
    TCustomControl::Click();
  }

 private:
  void Log(const std::string& what) {
    if (FLog) FLog->push_back(Name() + " " + what);
  }
  TLog* FLog;
};

class ControlsTest : public ::testing::Test {
 protected:
  ControlsTest() {
    InstallBackend(&backend);
    // Screen outlives the test, so a cursor slot filled by one test would still be filled in the
    // next.
    Screen.Cursors.Reset();
  }
  ~ControlsTest() override {
    // Members are destroyed only after this body, log before form, so the probes must go here
    // while their log exists.
    form.reset();
    Application.DestroyForms();
    Application.SetOnException(nullptr);
    try {
      InstallBackend(nullptr);
    } catch (const std::exception& e) {
      // An exception leaving a destructor would end the whole run, so it becomes a failure of this
      // test.
      ADD_FAILURE() << "a test left peers or timers behind: " << e.what();
      UninstallBackend(backend);
    }
  }

  // A shown form with the given client size, the target of injected input.
  TForm& MakeForm(int clientWidth, int clientHeight) {
    form = CreateUnowned<TForm>();
    form->SetClientSize(clientWidth, clientHeight);
    form->Show();
    return *form;
  }

  template <class T, class... Args>
  T* Child(TWinControl* parent, TRect bounds, Args&&... args) {
    T* c = Create<T>(form.get(), std::forward<Args>(args)...);
    c->SetBoundsRect(bounds);
    c->SetParent(parent);
    return c;
  }

  THeadlessBackend backend;
  std::unique_ptr<TForm> form;
  TLog log;
};

}  // namespace kyplat::testing
