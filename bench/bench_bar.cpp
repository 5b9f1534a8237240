// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// What the bar's passes cost with the demonstration's content (four groups,
// every item kind, the blue skin) in the 218-pixel bar: a whole render, a
// layout pass, and a hover step between two menu items (two group repaints
// and one copy to the screen), and the two passes once assistive technology
// has asked for the bar's accessible tree (each ends comparing the tree with
// what it last told). Text goes through the FreeType engine, as in the
// program.

#include <benchmark/benchmark.h>

#include "backends/headless/headless_backend.h"
#include "demo/unit1.h"
#include "kybar/kybar.h"
#include "platform/controls/application.h"
#include "platform/text/font_engine.h"

namespace {

// The demonstration window with its sample content, for one benchmark.
class TWindow {
 public:
  TWindow() {
    kyplat::InstallFontEngine(kyplat::CreateFreeTypeEngine());
    kyplat::InstallBackend(&FBackend);
    kyplat::Application.Initialize();
    kyplat::Application.CreateForm(&demo::Form1);
    FBackend.SetTargetForm(demo::Form1);
    demo::Form1->Show();
    FBackend.Advance(1000);  // the start-up unfold is over
    kyplat::model::Flush();
  }
  ~TWindow() {
    kyplat::Application.DestroyForms();
    demo::Form1 = nullptr;
    kyplat::InstallBackend(nullptr);
    kyplat::InstallFontEngine(nullptr);
  }
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;

  kybar::TKyBar& Bar() { return *demo::Form1->Bar; }
  kyplat::THeadlessBackend& Backend() { return FBackend; }

 private:
  kyplat::THeadlessBackend FBackend;
};

void BM_RenderWholeBar(benchmark::State& state) {
  TWindow window;
  kybar::TKyBar& bar = window.Bar();
  for (auto _ : state) bar.PaintBox()->Repaint();
  state.counters["height"] = bar.ContentHeight();
}
BENCHMARK(BM_RenderWholeBar)->Unit(benchmark::kMicrosecond);

void BM_LayoutPass(benchmark::State& state) {
  TWindow window;
  kybar::TKyBar& bar = window.Bar();
  for (auto _ : state) bar.UpdateLayout();
}
BENCHMARK(BM_LayoutPass)->Unit(benchmark::kMicrosecond);

void BM_RenderWholeBarWithTheTreeKnown(benchmark::State& state) {
  TWindow window;
  kybar::TKyBar& bar = window.Bar();
  bar.AccessibleRoot();
  for (auto _ : state) bar.PaintBox()->Repaint();
}
BENCHMARK(BM_RenderWholeBarWithTheTreeKnown)->Unit(benchmark::kMicrosecond);

void BM_LayoutPassWithTheTreeKnown(benchmark::State& state) {
  TWindow window;
  kybar::TKyBar& bar = window.Bar();
  bar.AccessibleRoot();
  for (auto _ : state) bar.UpdateLayout();
}
BENCHMARK(BM_LayoutPassWithTheTreeKnown)->Unit(benchmark::kMicrosecond);

// The pointer moves between the first two menu items of the second group.
void BM_HoverBetweenTwoItems(benchmark::State& state) {
  TWindow window;
  kybar::TKyBar& bar = window.Bar();
  kybar::TKyGroup& group = *bar.Groups().Items(1);
  const auto& first = dynamic_cast<const kybar::TKyMenuItem&>(*group.Items()[0]);
  const auto& second = dynamic_cast<const kybar::TKyMenuItem&>(*group.Items()[1]);
  const kyplat::TRect a = first.ItemRect();
  const kyplat::TRect b = second.ItemRect();
  bool onFirst = false;
  for (auto _ : state) {
    const kyplat::TRect& r = onFirst ? b : a;
    onFirst = !onFirst;
    bar.BoxMouseMove(bar.PaintBox(), {}, r.Left + 5, (r.Top + r.Bottom) / 2);
  }
}
BENCHMARK(BM_HoverBetweenTwoItems)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
