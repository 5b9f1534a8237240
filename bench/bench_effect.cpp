// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// What one frame of the unfold effect and one fade of an animating group body
// cost: the blend of a 218 x 600 buffer towards the background, the scaled
// copy and the strips of an effect frame, and FadeRect over a group body.

#include <benchmark/benchmark.h>

#include <memory>

#include "backends/headless/headless_backend.h"
#include "kybar/kybar.h"
#include "kybar/raster_p.h"
#include "platform/controls/controls.h"

namespace {

using kyplat::TBitmap;

std::unique_ptr<TBitmap> Picture(int width, int height) {
  auto bmp = std::make_unique<TBitmap>(width, height);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = bmp->ScanLine(y);
    for (int x = 0; x < width * 3; ++x) row[x] = static_cast<std::uint8_t>(x * 7 + y * 13);
  }
  return bmp;
}

void BM_BlendOverColor_218x600(benchmark::State& state) {
  auto source = Picture(218, 600);
  TBitmap dest(218, 600);
  const kyplat::TRect whole = kyplat::Rect(0, 0, 218, 600);
  for (auto _ : state) {
    kybar::BlendOverColor(dest, kyplat::FromHex(0x7AA0E6), 0, 0, whole, *source, 0.25L);
    benchmark::DoNotOptimize(dest.ScanLine(0));
  }
  state.SetItemsProcessed(state.iterations() * 218 * 600);
}
BENCHMARK(BM_BlendOverColor_218x600);

// A whole effect frame through the paint box on the headless backend.
void BM_EffectFrame_218x600(benchmark::State& state) {
  kyplat::THeadlessBackend backend;
  kyplat::InstallBackend(&backend);
  {
    auto form = kyplat::CreateUnowned<kyplat::TForm>();
    form->SetClientSize(218, 600);
    form->SetColor(kyplat::FromHex(0x7AA0E6));
    form->Show();
    auto* box = kyplat::Create<kybar::TFlickerFreePaintBox>(form.get());
    box->SetParent(form.get());
    box->SetBounds(0, 0, 218, 600);
    auto picture = Picture(218, 600);
    box->SetOnPaintBuffer([&picture](kyplat::TObject*, TBitmap* b) { b->Assign(*picture); });
    box->Repaint();
    long double k = 1;
    for (auto _ : state) {
      box->SetEffect(1.0L, k / 10.0L, (k / 10.0L) * (k / 10.0L));
      k = k >= 9 ? 1 : k + 1;
    }
    kyplat::model::Flush();
  }
  kyplat::InstallBackend(nullptr);
}
BENCHMARK(BM_EffectFrame_218x600);

// The fade of a 194 x 400 group body, as each animation tick paints it.
void BM_FadeRect_Body(benchmark::State& state) {
  auto bmp = Picture(218, 600);
  bmp->Canvas().Brush().SetColor(kyplat::FromHex(0x7AA0E6));
  const kyplat::TRect body = kyplat::Rect(12, 40, 206, 440);
  for (auto _ : state) {
    kybar::FadeRect(*bmp, body, 0.375L);
    benchmark::DoNotOptimize(bmp->ScanLine(40));
  }
  state.SetItemsProcessed(state.iterations() * 194 * 400);
}
BENCHMARK(BM_FadeRect_Body);

}  // namespace

BENCHMARK_MAIN();
