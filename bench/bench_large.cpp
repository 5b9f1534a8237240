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

#include <sys/resource.h>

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
    std::printf(", open %.1f ms", Since(start));
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf(", peak %ld MiB\n", usage.ru_maxrss / 1024);
  kyplat::InstallFontEngine(nullptr);
  kyplat::InstallBackend(nullptr);
  return 0;
}
