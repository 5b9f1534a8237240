// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// own_folders: a program whose own platform/backend.h and
// backends/qt/qt_backend.h come first on its include path. It reaches KyBar's
// headers of those names through the kybar/ prefix, shows a bar on the Qt
// backend and checks what the component's start-up prepared: the embedded
// arrow glyphs and the hand cursor slot (both set inside the library).
//
// Exit status: 0 when everything is in place, 1 otherwise.

#include <cstdio>
#include <cstring>

#include "backends/qt/qt_backend.h"  // the program's own
#include "platform/backend.h"        // the program's own

#include "kybar/backends/qt/qt_backend.h"
#include "kybar/kybar.h"
#include "kybar/platform/controls/application.h"
#include "kybar/platform/controls/form.h"
#include "kybar/platform/controls/screen.h"
#include "kybar/platform/resources.h"
#include "kybar/platform/text/font_engine.h"

namespace {

int failures = 0;

void Expect(bool ok, const char* what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
  if (!ok) ++failures;
}

}  // namespace

int main(int argc, char** argv) {
  Expect(std::strcmp(app::OwnPlatformBackend(), "app platform/backend.h") == 0,
         "the program's own platform/backend.h");
  Expect(std::strcmp(app::OwnQtBackend(), "app backends/qt/qt_backend.h") == 0,
         "the program's own backends/qt/qt_backend.h");

  auto backend = kyqt::InstallQtBackend(argc, argv);
  kyplat::InstallFontEngine(kyplat::CreateFreeTypeEngine());
  kybar::InitializeKyBar();
  Expect(!kyplat::FindResource("AR_UP").empty(), "the embedded arrow glyph resource");
  Expect(kybar::ArrowUpGlyph.Width() == 8 && kybar::ArrowUpGlyph.Height() == 8,
         "the arrow glyph loaded at start-up, 8 x 8");
  Expect(kyplat::Screen.Cursors.Get(kybar::crHand) ==
             kyplat::LoadCursor(nullptr, kyplat::IDC_HAND),
         "the hand cursor in slot crHand");
  {
    auto form = kyplat::CreateUnowned<kyplat::TForm>();
    form->SetClientSize(220, 200);
    auto* bar = kyplat::Create<kybar::TKyBar>(form.get());
    bar->SetParent(form.get());
    bar->SetAlign(kyplat::alClient);
    bar->Groups().Add("Tasks", true)->AddLine("installed", kyplat::clBtnText, {}, true);
    form->Show();
    kyplat::Application.ProcessMessages();
    Expect(backend->WidgetOf(*bar) != nullptr, "the bar's window on the Qt backend");
  }
  kyplat::InstallBackend(nullptr);
  std::printf("%s\n", failures == 0 ? "own_folders: all in place" : "own_folders: faults");
  return failures == 0 ? 0 : 1;
}
