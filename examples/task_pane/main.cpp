// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// task_pane: a window with a bar of two groups, drawn without a display on
// the headless backend; the pointer hovers an item and the window's picture
// is saved as a PNG.
//
//   task_pane <out.png>
//
// Exit status: 0 when the picture is written, 1 on an error, 2 for usage.

#include <cstdio>
#include <exception>
#include <memory>

#include "backends/headless/headless_backend.h"
#include "kybar/kybar.h"
#include "platform/controls/form.h"
#include "platform/text/font_engine.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <out.png>\n", argc > 0 ? argv[0] : "task_pane");
    return 2;
  }
  try {
    kyplat::InstallFontEngine(kyplat::CreateFreeTypeEngine());
    kyplat::THeadlessBackend backend;
    kyplat::InstallBackend(&backend);
    {
      std::unique_ptr<kyplat::TForm> form = kyplat::CreateUnowned<kyplat::TForm>();
      form->SetClientSize(260, 300);
      form->SetCaption("Tasks");

      auto* bar = kyplat::Create<kybar::TKyBar>(form.get());
      bar->BeginUpdate();
      bar->SetParent(form.get());
      bar->SetAlign(kyplat::alLeft);
      bar->SetOnMenuItemClick([](kyplat::TObject*, int id) { std::printf("item %d\n", id); });
      kybar::TKyGroup* tasks = bar->Groups().Add("Tasks", true);
      tasks->AddCheckBox("Show hidden files", "Also list files whose name starts with a dot", 1,
                         true, true, false);
      tasks->AddCheckBox("Compact view", "", 2, false, true, true);
      kybar::TKyGroup* details = bar->Groups().Add("Details", false);
      details->AddLine("report.txt", kyplat::clBtnText, {kyplat::fsBold}, true);
      details->AddLine("Text document, 12 KB", kyplat::clBtnText, {}, true);
      details->AddProgressBar(0, 100, 40, 12, kyplat::cl3DDkShadow, kyplat::clBtnShadow);
      bar->EndUpdate();

      backend.SetTargetForm(form.get());
      form->Show();
      kyplat::model::Flush();
      const kybar::TKyCustomItem* second = tasks->Items()[1].get();
      const kyplat::TRect r = dynamic_cast<const kybar::TKyMenuItem&>(*second).ItemRect();
      backend.MouseMove(r.Left + 10, (r.Top + r.Bottom) / 2);
      backend.Screen(*form)->SaveToFile(argv[1]);
    }
    kyplat::InstallBackend(nullptr);
    std::printf("%s written\n", argv[1]);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "task_pane: %s\n", e.what());
    return 1;
  }
}
