// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// Large content in one bar, headless with the fixed test face:
//
//   bench_large [ITEMS]        (10^6 by default)
//
// One group of ITEMS menu items: the time of adding them in an update, the
// layout that EndUpdate runs, a whole repaint, an InsertItem at the front
// and a DeleteItem there, and a toggle closed and open without animation,
// each in milliseconds (steady clock), and the peak resident size.
//
// Then the same items in groups of 100: the layout, an item inserted at the
// front of the middle group and deleted there, a group inserted in the
// middle and deleted there (the groups above the change keep their layout,
// those below it move).

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "backends/headless/headless_backend.h"
#include "kybar/kybar.h"
#include "platform/controls/controls.h"
#include "platform/controls/image_list_component.h"
#include "platform/text/font_engine.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int items = argc > 1 ? std::atoi(argv[1]) : 1000000;
  kyplat::THeadlessBackend backend;
  kyplat::InstallBackend(&backend);
  kyplat::InstallFontEngine(kyplat::CreateFixedTestEngine());
  {
    auto form = kyplat::CreateUnowned<kyplat::TForm>();
    form->SetClientSize(300, 400);
    auto* bar = kyplat::Create<kybar::TKyBar>(form.get());
    bar->SetParent(form.get());
    bar->SetItemIcons(kyplat::Create<kyplat::TImageListComponent>(form.get(), 16, 16));
    bar->SetAnimate(false);
    auto start = Clock::now();
    bar->BeginUpdate();
    kybar::TKyGroup* group = bar->Groups().Add("Large", false);
    for (int i = 0; i < items; ++i) group->AddItem("Item", "", i, -1);
    std::printf("%d items: add %.1f ms", items, Since(start));
    start = Clock::now();
    bar->EndUpdate();
    std::printf(", layout (EndUpdate) %.1f ms", Since(start));
    start = Clock::now();
    bar->Repaint();
    std::printf(", repaint %.1f ms", Since(start));
    start = Clock::now();
    group->InsertItem(0, "First", "", -1, -1);
    std::printf(", InsertItem(0) %.1f ms", Since(start));
    start = Clock::now();
    group->DeleteItem(0);
    std::printf(", DeleteItem(0) %.1f ms", Since(start));
    start = Clock::now();
    group->Toggle();
    std::printf(", toggle closed %.1f ms", Since(start));
    start = Clock::now();
    group->Toggle();
    std::printf(", open %.1f ms\n", Since(start));
  }
  {
    auto form = kyplat::CreateUnowned<kyplat::TForm>();
    form->SetClientSize(300, 400);
    auto* bar = kyplat::Create<kybar::TKyBar>(form.get());
    bar->SetParent(form.get());
    bar->SetItemIcons(kyplat::Create<kyplat::TImageListComponent>(form.get(), 16, 16));
    bar->SetAnimate(false);
    const int groups = std::max(1, items / 100);
    bar->BeginUpdate();
    for (int g = 0; g < groups; ++g) {
      kybar::TKyGroup* group = bar->Groups().Add("Group", false);
      for (int i = 0; i < 100; ++i) group->AddItem("Item", "", i, -1);
    }
    auto start = Clock::now();
    bar->EndUpdate();
    bar->Repaint();
    std::printf("%d groups of 100: layout and repaint %.1f ms", groups, Since(start));
    kybar::TKyGroup* middle = bar->Groups().Items(groups / 2);
    start = Clock::now();
    middle->InsertItem(0, "First", "", -1, -1);
    std::printf(", InsertItem(0) in the middle group %.1f ms", Since(start));
    start = Clock::now();
    middle->DeleteItem(0);
    std::printf(", DeleteItem(0) %.1f ms", Since(start));
    start = Clock::now();
    bar->Groups().Insert(groups / 2, "New", false);
    std::printf(", Groups().Insert in the middle %.1f ms", Since(start));
    start = Clock::now();
    bar->Groups().Delete(groups / 2);
    std::printf(", Groups().Delete %.1f ms\n", Since(start));
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak %ld MiB\n", usage.ru_maxrss / 1024);
  kyplat::InstallFontEngine(nullptr);
  kyplat::InstallBackend(nullptr);
  return 0;
}
