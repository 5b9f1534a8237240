// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// bar_window: the demonstration window on the Qt backend, for the end-to-end
// test of the bar in a real X window. It is Project1 (the same window, its
// sample content and start-up unfold) that also prints what the model sees,
// one line each, flushed at once:
//
//   item CAPTION L T R B     a menu item's rectangle (client coordinates),
//   header CAPTION L T R B   a group header's band,  both once at the start
//   ready                    the window is up
//   hot CAPTION | hot none   the bar's hot object changed
//   cursor hand|arrow|other  the window's pointer shape changed
//   click ID                 OnMenuItemClick, before the message box opens
//   box closed ID            the message box of that click was closed
//   check N on|off           check box N (1..3) of the first group changed
//   group N expanded|collapsed   group N finished opening or closing, then
//   layout                   the places now: a "header" line for every group
//   header ... / item ...    and an "item" line for the menu items of open
//                            groups, as at the start
//   scroll P                 the bar's scroll position changed
//
// The window opens where the form says; a 20 ms timer watches the bar.

#include <cstdio>
#include <string>
#include <vector>

#include <QCursor>
#include <QWidget>

#include "backends/qt/qt_backend.h"
#include "demo/unit1.h"
#include "kybar/kybar.h"
#include "platform/controls/application.h"
#include "platform/controls/component.h"
#include "platform/controls/timer.h"

namespace {

using demo::Form1;

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

std::string RectText(const kyplat::TRect& r, int scroll) {
  return std::to_string(r.Left) + " " + std::to_string(r.Top - scroll) + " " +
         std::to_string(r.Right) + " " + std::to_string(r.Bottom - scroll);
}

std::string NameOf(const kyplat::TObject* object) {
  if (const auto* item = dynamic_cast<const kybar::TKyMenuItem*>(object)) return item->Caption();
  if (const auto* group = dynamic_cast<const kybar::TKyGroup*>(object)) return group->Caption();
  return "none";
}

// What the watcher last reported.
struct TSeen {
  const kyplat::TObject* Hot = nullptr;
  std::vector<kybar::TKyGroupState> States;
  std::vector<bool> Checks;
  int Scroll = 0;
  std::string Cursor;
};

std::string CursorName(const QWidget* window) {
  if (window == nullptr) return "other";
  switch (window->cursor().shape()) {
    case Qt::PointingHandCursor: return "hand";
    case Qt::ArrowCursor: return "arrow";
    default: return "other";
  }
}

void SayLayout(const kybar::TKyBar& bar, bool all) {
  const int scroll = bar.VertScrollBar().Position();
  for (int g = 0; g < bar.Groups().Count(); ++g) {
    const kybar::TKyGroup& group = *bar.Groups().Items(g);
    Say("header " + group.Caption() + " " + RectText(group.HeaderRect(), scroll));
    if (!all && group.State() != kybar::gsExpanded) continue;
    for (const auto& item : group.Items())
      if (const auto* m = dynamic_cast<const kybar::TKyMenuItem*>(item.get()))
        Say("item " + m->Caption() + " " + RectText(m->ItemRect(), scroll));
  }
}

void Watch(kybar::TKyBar& bar, TSeen& seen, const QWidget* window) {
  if (bar.Hot() != seen.Hot) {
    seen.Hot = bar.Hot();
    Say("hot " + NameOf(seen.Hot));
  }
  if (const std::string cursor = CursorName(window); cursor != seen.Cursor) {
    seen.Cursor = cursor;
    Say("cursor " + cursor);
  }
  bool settled = false;
  for (int g = 0; g < bar.Groups().Count(); ++g) {
    const kybar::TKyGroupState state = bar.Groups().Items(g)->State();
    if (state == seen.States[static_cast<std::size_t>(g)]) continue;
    seen.States[static_cast<std::size_t>(g)] = state;
    if (state == kybar::gsExpanded) Say("group " + std::to_string(g) + " expanded");
    if (state == kybar::gsCollapsed) Say("group " + std::to_string(g) + " collapsed");
    settled = settled || state == kybar::gsExpanded || state == kybar::gsCollapsed;
  }
  if (settled) {
    Say("layout");
    SayLayout(bar, false);
  }
  const kybar::TKyGroup& first = *bar.Groups().Items(0);
  for (std::size_t i = 0; i < seen.Checks.size(); ++i) {
    const auto& box = dynamic_cast<const kybar::TKyCheckBox&>(*first.Items()[i]);
    if (box.Checked() == seen.Checks[i]) continue;
    seen.Checks[i] = box.Checked();
    Say("check " + std::to_string(i + 1) + (box.Checked() ? " on" : " off"));
  }
  if (bar.VertScrollBar().Position() != seen.Scroll) {
    seen.Scroll = bar.VertScrollBar().Position();
    Say("scroll " + std::to_string(seen.Scroll));
  }
}

}  // namespace

int main(int argc, char** argv) {
  int qtArgc = 1;
  static char programName[] = "bar_window";
  char* qtArgv[] = {argc > 0 ? argv[0] : programName, nullptr};
  auto backend = kyqt::InstallQtBackend(qtArgc, qtArgv);
  kyplat::Application.Initialize();
  kyplat::Application.CreateForm(&Form1);
  kybar::TKyBar& bar = *Form1->Bar;
  bar.SetOnMenuItemClick([](kyplat::TObject* sender, int id) {
    Say("click " + std::to_string(id));
    Form1->ItemClick(sender, id);
    Say("box closed " + std::to_string(id));
  });
  Form1->Show();
  // The unfold animation (if any) ends before the rectangles are read.
  for (int i = 0; i < 20 && bar.ShowTimer()->Enabled(); ++i) bar.ShowTimerTick(bar.ShowTimer());
  bar.Repaint();
  kyplat::model::Flush();

  const int scroll = bar.VertScrollBar().Position();
  SayLayout(bar, true);

  TSeen seen;
  seen.States.assign(static_cast<std::size_t>(bar.Groups().Count()), kybar::gsExpanded);
  seen.Checks = {false, true, true};
  seen.Scroll = scroll;
  const kyplat::TLifeGuard barAlive(&bar);
  auto watcher = kyplat::CreateUnowned<kyplat::TTimer>();
  watcher->SetInterval(20);
  watcher->SetOnTimer([&](kyplat::TObject*) {
    if (barAlive) Watch(bar, seen, backend->WidgetOf(*Form1));
  });
  watcher->SetEnabled(true);
  // Ready once the event loop runs: the window has been painted by then.
  auto ready = kyplat::CreateUnowned<kyplat::TTimer>();
  ready->SetInterval(1);
  ready->SetOnTimer([&](kyplat::TObject*) {
    ready->SetEnabled(false);
    kyplat::model::Flush();
    Say("ready");
  });
  ready->SetEnabled(true);
  kyplat::Application.Run();
  watcher->SetEnabled(false);
  Say("done");
  return 0;
}
