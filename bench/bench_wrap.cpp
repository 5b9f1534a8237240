// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// What wrapping and fitting a long caption cost through the FreeType engine
// in UTF-8: a caption of 10^4 characters without a space (Chinese), broken
// into lines at a width never asked for before (every line measured in its
// paragraph's direction), the whole caption new (its breaks, clusters and
// advances found first), and cut to one line with "...". The target for the
// wrap is 5 ms.

#include <benchmark/benchmark.h>

#include <string>

#include "kybar/text_fit.h"
#include "kybar/text_wrap_p.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/text/encoding.h"
#include "platform/text/font_engine.h"

namespace {

struct TScope {
  TScope() {
    kyplat::SetTextEncoding(kyplat::TTextEncoding::Utf8);
    kyplat::InstallFontEngine(kyplat::CreateFreeTypeEngine());
    kybar::ForgetTextMeasures();
  }
  ~TScope() {
    kybar::ForgetTextMeasures();
    kyplat::SetTextEncoding(kyplat::TTextEncoding::Windows1252);
  }
};

// 10^4 ideographs, the first one chosen by Variant (so that each is a text
// never seen before).
std::string Chinese(int variant) {
  std::string text;
  for (int i = 0; i < 10000; ++i)
    kyplat::AppendUtf8(text, static_cast<char32_t>(0x4E00 + (i * 7 + variant) % 2000));
  return text;
}

// The same caption again at a new width each time (60 to 315 pixels): its
// breaks and advances are known, each line is measured.
void BM_RewrapLongCaption(benchmark::State& state) {
  TScope scope;
  kyplat::TBitmap bitmap(1, 1);
  const std::string text = Chinese(0);
  int width = 60;
  benchmark::DoNotOptimize(kybar::WrapText(bitmap.Canvas(), text, width).Lines.size());
  for (auto _ : state) {
    width = width >= 315 ? 60 : width + 1;
    benchmark::DoNotOptimize(kybar::WrapText(bitmap.Canvas(), text, width).Lines.size());
  }
}
BENCHMARK(BM_RewrapLongCaption)->Unit(benchmark::kMillisecond);

// A caption never wrapped before, at 200 pixels.
void BM_WrapNewLongCaption(benchmark::State& state) {
  TScope scope;
  kyplat::TBitmap bitmap(1, 1);
  int variant = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string text = Chinese(++variant);
    state.ResumeTiming();
    benchmark::DoNotOptimize(kybar::WrapText(bitmap.Canvas(), text, 200).Lines.size());
  }
}
BENCHMARK(BM_WrapNewLongCaption)->Unit(benchmark::kMillisecond);

// The caption cut to one line of 200 pixels with "...".
void BM_FitLongCaption(benchmark::State& state) {
  TScope scope;
  kyplat::TBitmap bitmap(1, 1);
  const std::string text = Chinese(0);
  for (auto _ : state) benchmark::DoNotOptimize(kybar::FitText(bitmap.Canvas(), text, 200));
}
BENCHMARK(BM_FitLongCaption)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
