#pragma once
// The demonstration window on the headless backend with the fixed test face,
// opened as Project1 opens it; EnsureSampleContent fills the bar when the
// window opened without its sample content.

#include <gtest/gtest.h>

#include "backends/headless/headless_backend.h"
#include "demo/content.h"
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

  void EnsureSampleContent() {
    kybar::TKyBar& bar = *FForm->Bar;
    if (bar.Groups().Count() > 0) return;
    bar.BeginUpdate();
    demo::AddSampleContent(*FForm);
    bar.EndUpdate();
    kyplat::model::Flush();
  }

  kyplat::THeadlessBackend FBackend;
  demo::TForm1* FForm = nullptr;
};

}  // namespace demo::testing
