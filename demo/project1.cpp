// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// Project1: the demonstration program's entry. The component unit starts
// first, then the application, the main window from its stored form, and the
// message loop until the window closes.

#include "backends/qt/qt_backend.h"
#include "demo/unit1.h"
#include "kybar/startup.h"
#include "platform/controls/application.h"

// The program takes no command line: Qt is given only the program's name, so
// that its own options (-geometry, -style, -reverse ...) cannot move or
// restyle the stored window.
int main(int argc, char** argv) {
  static char programName[] = "Project1";
  int qtArgc = 1;
  char* qtArgv[] = {argc > 0 ? argv[0] : programName, nullptr};
  auto backend = kyqt::InstallQtBackend(qtArgc, qtArgv);
  kybar::InitializeKyBar();
  kyplat::Application.Initialize();
  kyplat::Application.CreateForm(&demo::Form1);
  kyplat::Application.Run();
  return 0;
}
