// Project1: the demonstration program's entry. The component unit starts
// first, then the application, the main window from its stored form, and the
// message loop until the window closes.

#include "backends/qt/qt_backend.h"
#include "demo/unit1.h"
#include "kybar/startup.h"
#include "platform/controls/application.h"

int main(int argc, char** argv) {
  auto backend = kyqt::InstallQtBackend(argc, argv);
  kybar::InitializeKyBar();
  kyplat::Application.Initialize();
  kyplat::Application.CreateForm(&demo::Form1);
  kyplat::Application.Run();
  return 0;
}
