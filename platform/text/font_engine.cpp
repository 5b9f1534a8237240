// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "platform/text/font_engine.h"

#include "platform/text/encoding.h"

namespace kyplat {

namespace {

// The engine of the GUI thread. Created on first use so that a program that
// installs its own engine never touches FreeType or fontconfig.
std::unique_ptr<TFontEngine>& InstalledEngine() {
  static std::unique_ptr<TFontEngine> engine;
  return engine;
}

std::uint64_t& Generation() {
  static std::uint64_t generation = 0;
  return generation;
}

}  // namespace

const TTextMask& TFontEngine::RenderCached(const TFontSpec& font, std::string_view text) {
  FLastRun = Render(font, text);
  return FLastRun;
}

TFontEngine& CurrentFontEngine() {
  std::unique_ptr<TFontEngine>& engine = InstalledEngine();
  if (!engine) engine = CreateFreeTypeEngine();
  return *engine;
}

void InstallFontEngine(std::unique_ptr<TFontEngine> engine) {
  InstalledEngine() = std::move(engine);
  ++Generation();
}

std::uint64_t FontEngineGeneration() { return Generation(); }

bool TFontEngine::WidthsAddAtSpaces(const TFontSpec& /*font*/) { return false; }

void TFontEngine::MeasureCharacters(const TFontSpec& font, std::string_view text,
                                    TCharacterMeasures& measures) {
  measures.Advances.assign(text.size(), 0);
  measures.Ascents.clear();
  measures.Descents.clear();
  measures.Ascent = TextHeight(font, "");
  measures.Descent = 0;
  measures.Exact = false;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t next = NextCharacter(text, pos);
    measures.Advances[pos] = TextWidth(font, text.substr(pos, next - pos));
    pos = next;
  }
}

}  // namespace kyplat
