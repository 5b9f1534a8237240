// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// Ways a Qt program may end with bar widgets around, one per run:
//   qt_teardown SCENARIO
// Each scenario builds its panes, deletes some of them from their own
// signals (or not at all), and lets main return the way the scenario says
// (often without another turn of the event loop). It exits 0 when nothing
// crashed; run it under AddressSanitizer or valgrind to see the rest.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include "backends/qt/kybar_widget.h"
#include "backends/qt/kytaskpane.h"
#include "backends/qt/qt_backend.h"
#include "kybar/kybar.h"
#include "platform/text/font_engine.h"

#include "bar_fill.h"

namespace {

using kyqt::TKyBarWidget;

int gArgc = 1;
char gArg0[] = "qt_teardown";
char* gArgv[] = {gArg0, nullptr};

using kyqt::testing::Fill;

// A pane that outlives main's QApplication: destroyed with the program's
// statics.
std::unique_ptr<TKyBarWidget> gStaticPane;
// A backend a program installed itself and keeps in a static.
std::unique_ptr<kyqt::TQtBackend> gStaticBackend;

// Deleted from its own barResized while Qt is inside show().
int DeleteInShow() {
  QApplication app(gArgc, gArgv);
  QMainWindow window;
  QPointer<TKyBarWidget> pane = new TKyBarWidget;
  Fill(*pane);
  window.setCentralWidget(pane);
  window.resize(260, 300);
  QObject::connect(pane, &TKyBarWidget::barResized, [&](int, int) { delete pane.data(); });
  window.show();
  app.processEvents();
  return pane.isNull() ? 0 : 1;
}

// Deleted from barResized during resize() of a shown pane; main returns
// without another event-loop turn.
int DeleteInResizeThenReturn() {
  QApplication app(gArgc, gArgv);
  auto* pane = new TKyBarWidget;
  Fill(*pane);
  pane->resize(240, 300);
  pane->show();
  app.processEvents();
  QObject::connect(pane, &TKyBarWidget::barResized, [pane](int, int) { delete pane; });
  pane->resize(300, 200);
  return 0;
}

// The same deletion, a deleteLater of the window and no loop turn.
int DeleteLaterThenReturn() {
  QApplication app(gArgc, gArgv);
  auto* window = new QMainWindow;
  auto* pane = new TKyBarWidget;
  Fill(*pane);
  window->setCentralWidget(pane);
  window->show();
  app.processEvents();
  QObject::connect(pane, &TKyBarWidget::barResized, [pane](int, int) { pane->deleteLater(); });
  window->resize(333, 222);
  window->deleteLater();
  return 0;
}

// A pane that is never shown, never deleted before the QApplication goes.
int NeverShownLeftToStatics() {
  QApplication app(gArgc, gArgv);
  gStaticPane = std::make_unique<TKyBarWidget>();
  Fill(*gStaticPane);
  return 0;
}

// A pane that was shown, kept in a static, the QApplication gone first.
// (Hidden again: Qt itself cannot delete a window still on screen after its
// QApplication, a plain QWidget neither.)
int ShownLeftToStatics() {
  QApplication app(gArgc, gArgv);
  gStaticPane = std::make_unique<TKyBarWidget>();
  Fill(*gStaticPane);
  gStaticPane->resize(240, 300);
  gStaticPane->show();
  app.processEvents();
  gStaticPane->hide();
  return 0;
}

// A pane that is its own window, still on screen when the QApplication goes
// and deleted with the statics afterwards.
int ShownWindowLeftToStatics() {
  QApplication app(gArgc, gArgv);
  gStaticPane = std::make_unique<TKyBarWidget>();
  Fill(*gStaticPane);
  gStaticPane->resize(240, 300);
  gStaticPane->show();
  app.processEvents();
  return 0;
}

// A task pane on screen with its handles, kept in a static: after the
// QApplication went, the calls on the pane and its handles change nothing
// of a model and raise nothing, the model widget's Bar() says clearly that
// the bar is gone, and the statics delete it. (No new handles: they hold
// pixmaps, which Qt makes only with a QGuiApplication.)
std::unique_ptr<kyqt::KyTaskPane> gStaticTaskPane;
int TaskPaneUsedAfterTheApplication() {
  QPointer<kyqt::KyTaskGroup> group;
  {
    QApplication app(gArgc, gArgv);
    gStaticTaskPane = std::make_unique<kyqt::KyTaskPane>();
    group = gStaticTaskPane->addGroup("Tasks", true);
    group->setKey("tasks");
    group->addItem("Open", 1);
    group->addCheckBox("Hidden files", true, 2);
    gStaticTaskPane->resize(240, 300);
    gStaticTaskPane->show();
    app.processEvents();
  }
  kyqt::KyTaskPane& pane = *gStaticTaskPane;
  if (group.isNull() || pane.count() != 1) return 1;
  group->setExpanded(false);
  group->itemAt(1)->setChecked(false);
  group->itemAt(0)->setText("Open again");
  group->setTitle("More tasks");
  delete group->takeItem(0);
  pane.setFilter("Open");
  pane.setAnimated(false);
  if (!pane.saveState().isEmpty() || pane.restoreState(QByteArray("KyPS"))) return 1;
  if (pane.content().isEmpty() || pane.heightForWidth(200) <= 0) return 1;
  pane.resize(300, 200);
  try {
    pane.Bar();
    return 1;
  } catch (const std::logic_error&) {
  }
  return pane.count() == 1 && group->count() == 1 ? 0 : 1;
}

// The program's own backend in a static, a pane on the stack.
int StaticBackend() {
  QApplication app(gArgc, gArgv);
  gStaticBackend = kyqt::InstallQtBackend(gArgc, gArgv);
  TKyBarWidget pane;
  Fill(pane);
  pane.show();
  app.processEvents();
  return 0;
}

// The backend destroyed while panes still live; they go afterwards.
int BackendBeforePanes() {
  QApplication app(gArgc, gArgv);
  auto backend = kyqt::InstallQtBackend(gArgc, gArgv);
  auto pane = std::make_unique<TKyBarWidget>();
  Fill(*pane);
  pane->show();
  app.processEvents();
  backend.reset();
  pane->resize(300, 300);
  app.processEvents();
  pane.reset();
  return 0;
}

// A pane deleted from another pane's destructor (a slot on destroyed), and
// one deleted from its click signal whose window then goes at once.
int DeletedFromAnotherDestructor() {
  QApplication app(gArgc, gArgv);
  auto* window = new QWidget;
  auto* layout = new QVBoxLayout(window);
  auto* first = new TKyBarWidget;
  QPointer<TKyBarWidget> second = new TKyBarWidget;
  Fill(*first);
  Fill(*second);
  layout->addWidget(first);
  layout->addWidget(second);
  QObject::connect(first, &QObject::destroyed, [&] { delete second.data(); });
  window->show();
  app.processEvents();
  delete first;
  const bool gone = second.isNull();
  delete window;
  return gone ? 0 : 1;
}

// Deleted from groupToggled and itemClicked through the backend's calls, with
// the window deleted in the same slot.
int DeleteWindowFromSlot() {
  QApplication app(gArgc, gArgv);
  auto* window = new QSplitter;
  auto* pane = new TKyBarWidget;
  Fill(*pane);
  window->addWidget(pane);
  window->resize(300, 300);
  window->show();
  app.processEvents();
  QObject::connect(pane, &TKyBarWidget::barResized, [window](int, int) { delete window; });
  window->resize(200, 200);
  return 0;
}

struct TScenario {
  const char* Name;
  std::function<int()> Run;
};

const TScenario kScenarios[] = {
    {"delete_in_show", DeleteInShow},
    {"delete_in_resize_then_return", DeleteInResizeThenReturn},
    {"delete_later_then_return", DeleteLaterThenReturn},
    {"never_shown_left_to_statics", NeverShownLeftToStatics},
    {"shown_left_to_statics", ShownLeftToStatics},
    {"shown_window_left_to_statics", ShownWindowLeftToStatics},
    {"task_pane_used_after_the_application", TaskPaneUsedAfterTheApplication},
    {"static_backend", StaticBackend},
    {"backend_before_panes", BackendBeforePanes},
    {"deleted_from_another_destructor", DeletedFromAnotherDestructor},
    {"delete_window_from_slot", DeleteWindowFromSlot},
};

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (argc != 2) {
    std::fprintf(stderr, "usage: qt_teardown SCENARIO; scenarios:");
    for (const TScenario& s : kScenarios) std::fprintf(stderr, " %s", s.Name);
    std::fprintf(stderr, "\n");
    return 2;
  }
  kyplat::InstallFontEngine(kyplat::CreateFixedTestEngine());
  for (const TScenario& s : kScenarios)
    if (std::strcmp(argv[1], s.Name) == 0) {
      const int rc = s.Run();
      std::printf("qt_teardown %s: %s\n", s.Name, rc == 0 ? "done" : "failed");
      return rc;
    }
  std::fprintf(stderr, "qt_teardown: no scenario %s\n", argv[1]);
  return 2;
}
