// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "platform/text/font_engine.h"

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

}  // namespace kyplat
