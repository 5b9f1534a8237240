// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// qt_window: a window with a task pane, on the Qt backend.
//
//   qt_window [MS]    with MS, the window closes itself after MS milliseconds

#include <cstdlib>
#include <string>

#include "backends/qt/qt_backend.h"
#include "kybar/kybar.h"
#include "platform/controls/application.h"
#include "platform/controls/form.h"
#include "platform/controls/image_list_component.h"
#include "platform/controls/timer.h"

class TMainForm : public kyplat::TForm {
 public:
  explicit TMainForm(kyplat::TComponent* owner) : TForm(owner) {
    SetCaption("Tasks");
    SetClientSize(480, 360);

    // Two 16 x 16 icons drawn here; a bar adds menu items only while it has
    // an item image list. The form owns the list, created before the bar.
    Icons = kyplat::Create<kyplat::TImageListComponent>(this, 16, 16);
    for (const kyplat::TColor colour : {kyplat::clRed, kyplat::clGreen}) {
      kyplat::TBitmap icon(16, 16);
      icon.Canvas().Brush().SetColor(kyplat::clWhite);
      icon.Canvas().FillRect(kyplat::Rect(0, 0, 16, 16));
      icon.Canvas().Brush().SetColor(colour);
      icon.Canvas().FillRect(kyplat::Rect(2, 2, 14, 14));
      Icons->AddMasked(icon, kyplat::clWhite);
    }

    Bar = kyplat::Create<kybar::TKyBar>(this);  // owned by the form
    Bar->BeginUpdate();                          // no repaint until EndUpdate
    Bar->SetItemIcons(Icons);
    Bar->SetParent(this);
    Bar->SetAlign(kyplat::alLeft);
    Bar->SetOnMenuItemClick([](kyplat::TObject*, int id) {
      kyplat::Application.MessageBox("item " + std::to_string(id));
    });
    kybar::TKyGroup* files = Bar->Groups().Add("File Tasks", true);
    files->AddItem("Rename this file", "Gives the file a new name", 1, 0);
    files->AddItem("Delete this file", "Moves the file to the wastebasket", 2, 1);
    files->AddCheckBox("Show hidden files", "", 3, false, true, true);
    kybar::TKyGroup* details = Bar->Groups().Add("Details", false);
    details->AddLine("report.txt", kyplat::clBtnText, {kyplat::fsBold}, true);
    details->AddLine("Text document, 12 KB", kyplat::clBtnText, {}, true);
    details->AddProgressBar(0, 100, 40, 12, kyplat::cl3DDkShadow, kyplat::clBtnShadow);
    Bar->EndUpdate();      // one layout pass
    Bar->ShowAnimated();   // unfolds while the window is first shown
  }

  kyplat::TImageListComponent* Icons = nullptr;
  kybar::TKyBar* Bar = nullptr;
};

TMainForm* MainForm = nullptr;

int main(int argc, char** argv) {
  // The QApplication, and the backend that mirrors the forms with widgets.
  auto backend = kyqt::InstallQtBackend(argc, argv);
  kybar::InitializeKyBar();
  kyplat::Application.Initialize();
  kyplat::Application.CreateForm(&MainForm);

  auto closer = kyplat::CreateUnowned<kyplat::TTimer>();
  if (argc > 1) {
    closer->SetInterval(std::atoi(argv[1]));
    closer->SetOnTimer([timer = closer.get()](kyplat::TObject*) {
      timer->SetEnabled(false);
      MainForm->Close();
    });
    closer->SetEnabled(true);
  }
  kyplat::Application.Run();  // until the main form closes
  return 0;
}
