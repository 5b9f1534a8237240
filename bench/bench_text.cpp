// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// What text costs through the FreeType engine: the width of a caption, its
// coverage mask, and TextOut into a 24-bit bitmap, each with the engine's
// caches warm (the usual case: the same captions every repaint) and cold (a
// new engine each time: faces, sizes and every glyph loaded and rendered).
// The captions are the kind the bar shows, in Windows-1252 and in UTF-8.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/text/encoding.h"
#include "platform/text/font_engine.h"

namespace {

const std::string kLatin = "Relocate this file to another place";
const std::string kLatin1252 = "R\xE9sum\xE9 of the caf\xE9's \x80 prices";
const std::string kLatinUtf8 = "R\xC3\xA9sum\xC3\xA9 of the caf\xC3\xA9's \xE2\x82\xAC prices";
// Cyrillic and Greek (the default face) and Chinese (a fallback face).
const std::string kCyrillic =
    "\xD0\x9F\xD0\xB5\xD1\x80\xD0\xB5\xD0\xBC\xD0\xB5\xD1\x81\xD1\x82\xD0\xB8\xD1\x82\xD1\x8C "
    "\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB \xCE\xB1\xCE\xB2\xCE\xB3";
const std::string kChinese = "\xE7\xA7\xBB\xE5\x8A\xA8\xE6\x96\x87\xE4\xBB\xB6 file";

kyplat::TFontSpec CaptionFont() {
  kyplat::TFontSpec font;
  font.Name = "Tahoma";
  font.Height = -11;
  return font;
}

struct TScope {
  explicit TScope(kyplat::TTextEncoding e) { kyplat::SetTextEncoding(e); }
  ~TScope() { kyplat::SetTextEncoding(kyplat::TTextEncoding::Windows1252); }
};


// 0: plain ASCII and 1: accented Latin in Windows-1252; 2: accented Latin,
// 3: Cyrillic and Greek, 4: Chinese, in UTF-8.
const std::string& Text(int which) {
  switch (which) {
    case 0: return kLatin;
    case 1: return kLatin1252;
    case 2: return kLatinUtf8;
    case 3: return kCyrillic;
    default: return kChinese;
  }
}
kyplat::TTextEncoding EncodingOf(int which) {
  return which < 2 ? kyplat::TTextEncoding::Windows1252 : kyplat::TTextEncoding::Utf8;
}

void BM_TextWidthWarm(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  TScope scope(EncodingOf(which));
  auto engine = kyplat::CreateFreeTypeEngine();
  const kyplat::TFontSpec font = CaptionFont();
  for (auto _ : state) benchmark::DoNotOptimize(engine->TextWidth(font, Text(which)));
}
BENCHMARK(BM_TextWidthWarm)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

void BM_RenderWarm(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  TScope scope(EncodingOf(which));
  auto engine = kyplat::CreateFreeTypeEngine();
  const kyplat::TFontSpec font = CaptionFont();
  for (auto _ : state) benchmark::DoNotOptimize(engine->Render(font, Text(which)));
}
BENCHMARK(BM_RenderWarm)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// The width of a caption never measured before: in UTF-8 the run is shaped
// (the layout cache misses), the glyphs are cached.
void BM_TextWidthNewText(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  TScope scope(EncodingOf(which));
  auto engine = kyplat::CreateFreeTypeEngine();
  const kyplat::TFontSpec font = CaptionFont();
  std::string text = Text(which) + " 0000000";
  engine->TextWidth(font, text);
  unsigned n = 0;
  for (auto _ : state) {
    // Seven digits of a counter: a new text every time, the same glyphs.
    unsigned v = ++n;
    for (std::size_t i = text.size() - 7; i < text.size(); ++i, v /= 10)
      text[i] = static_cast<char>('0' + v % 10);
    benchmark::DoNotOptimize(engine->TextWidth(font, text));
  }
}
BENCHMARK(BM_TextWidthNewText)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// A caption drawn through a canvas, as the bar's items draw: width, then the
// text on a clear brush.
void BM_CanvasCaptionWarm(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  TScope scope(EncodingOf(which));
  kyplat::InstallFontEngine(kyplat::CreateFreeTypeEngine());
  kyplat::TBitmap bitmap(300, 20);
  kyplat::TCanvas& canvas = bitmap.Canvas();
  canvas.Font().SetName("Tahoma");
  canvas.Font().SetHeight(-11);
  canvas.Brush().SetStyle(kyplat::TBrushStyle::bsClear);
  for (auto _ : state) {
    benchmark::DoNotOptimize(canvas.TextWidth(Text(which)));
    canvas.TextOut(2, 2, Text(which));
  }
  kyplat::InstallFontEngine(nullptr);
}
BENCHMARK(BM_CanvasCaptionWarm)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// A new engine for every render: what the first paint of a caption costs.
void BM_RenderCold(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  TScope scope(EncodingOf(which));
  const kyplat::TFontSpec font = CaptionFont();
  for (auto _ : state) {
    auto engine = kyplat::CreateFreeTypeEngine();
    benchmark::DoNotOptimize(engine->Render(font, Text(which)));
  }
}
BENCHMARK(BM_RenderCold)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
