// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// Fuzz target: the task pane's content text from outside (what a .ui file
// keeps and uic hands to KyTaskPane::setContent), as UTF-8, on Qt's
// offscreen platform with the fixed test face. The promise: setContent
// takes any text (a line it cannot read is left out), every handle it made
// stands for a model object in the same order, the bar keeps its invariants
// (fuzz_bar_check.h) when laid out, and content() is a fixed point: the
// text it writes, set on a second pane, writes itself again.

#include <cstdint>
#include <cstdlib>

#include <QApplication>
#include <QString>

#include "backends/qt/kytaskpane.h"
#include "fuzz_bar_check.h"
#include "fuzz_check.h"
#include "platform/text/font_engine.h"

namespace {

int gArgc = 1;
char gArg0[] = "fuzz_content";
char* gArgv[] = {gArg0, nullptr};

void Quiet(QtMsgType type, const QMessageLogContext&, const QString& text) {
  // The warnings for the lines left out are what the target provokes.
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::abort();
  }
}

void Application() {
  static QApplication* app = [] {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler(Quiet);
    auto* a = new QApplication(gArgc, gArgv);  // lives for the whole run
    kyplat::InstallFontEngine(kyplat::CreateFixedTestEngine());
    return a;
  }();
  (void)app;
}

void CheckHandles(kyqt::KyTaskPane& pane) {
  const kybar::TKyGroups& groups = pane.Bar().Groups();
  FUZZ_CHECK(groups.Count() == pane.count());
  for (int g = 0; g < pane.count(); ++g) {
    const kyqt::KyTaskGroup* group = pane.groupAt(g);
    FUZZ_CHECK(group != nullptr && group->modelGroup() == groups.Items(g));
    int last = -1;
    for (int i = 0; i < group->count(); ++i) {
      const kyqt::KyTaskItem* item = group->itemAt(i);
      FUZZ_CHECK(item != nullptr && item->group() == group);
      if (item->modelItem() == nullptr) {
        // Only a picture item without a picture stands for nothing.
        FUZZ_CHECK(item->kind() == kyqt::KyTaskItem::Picture && item->picture().isNull());
        continue;
      }
      const int at = group->modelGroup()->IndexOfItem(item->modelItem());
      FUZZ_CHECK(at > last);
      last = at;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;  // a .ui file's content, not a book
  Application();
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  kyqt::KyTaskPane pane;
  pane.resize(200, 260);
  pane.setAnimated(false);
  pane.setContent(text);
  CheckHandles(pane);
  pane.Bar().Repaint();
  CheckBar(pane.Bar());

  const QString once = pane.content();
  kyqt::KyTaskPane second;
  second.setContent(once);
  FUZZ_CHECK(second.content() == once);
  CheckHandles(second);
  return 0;
}
