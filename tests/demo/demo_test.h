// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// The demonstration window on the headless backend with the fixed test face,
// opened as Project1 opens it: the sample content in the bar, its unfold
// animation started on the virtual clock. FinishUnfold runs the clock past
// the animation for tests that need the settled picture.

#include <gtest/gtest.h>

#include "backends/headless/headless_backend.h"
#include "demo/unit1.h"
#include "kybar/startup.h"
#include "platform/controls/application.h"
#include "platform/text/font_engine.h"

namespace demo::testing {

class DemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kyplat::InstallFontEngine(kyplat::CreateFixedTestEngine());
    kyplat::InstallBackend(&FBackend);
    kybar::InitializeKyBar();
    kyplat::Application.Initialize();
    kyplat::Application.CreateForm(&demo::Form1);
    FForm = demo::Form1;
    FBackend.SetTargetForm(FForm);
    FForm->Show();
    kyplat::model::Flush();
  }
  void TearDown() override {
    kyplat::Application.DestroyForms();
    demo::Form1 = nullptr;
    kyplat::InstallBackend(nullptr);
    kyplat::InstallFontEngine(nullptr);
  }

  // Nine frames 30 ms apart from the window's creation; the tenth tick, at
  // 270 ms, ends the animation.
  static constexpr int kUnfoldMs = 270;
  void FinishUnfold() {
    FBackend.Advance(kUnfoldMs);
    kyplat::model::Flush();
  }

  kyplat::THeadlessBackend FBackend;
  demo::TForm1* FForm = nullptr;
};

}  // namespace demo::testing
