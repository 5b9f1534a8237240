// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// Internal to the platform layer and its tests: the FreeType engine with the
// choice of styled faces made explicit.

#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>

#include "font_engine.h"

namespace kyplat {

enum class TStyledFaces {
  Installed,   // bold and italic faces where fontconfig finds them (the default)
  Synthesize,  // always the regular face, emboldened and sheared by the engine
};

std::unique_ptr<TFontEngine> CreateFreeTypeEngine(TStyledFaces styledFaces);

// The coverage the glyph cache keeps before it lets the least recently used
// glyphs go (about 20 000 glyphs of a caption face).
inline constexpr std::size_t kDefaultGlyphCacheBytes = 4u << 20;

// The coverage of rendered runs (the masks the canvas draws text from) kept
// before the least recently used go: a few hundred lines of caption text.
inline constexpr std::size_t kDefaultRunCacheBytes = 2u << 20;

// An engine whose glyph cache keeps about GlyphCacheBytes of glyphs (and
// whose run cache about RunCacheBytes of runs).
std::unique_ptr<TFontEngine> CreateFreeTypeEngine(TStyledFaces styledFaces,
                                                  std::size_t glyphCacheBytes);
std::unique_ptr<TFontEngine> CreateFreeTypeEngine(TStyledFaces styledFaces,
                                                  std::size_t glyphCacheBytes,
                                                  std::size_t runCacheBytes);

struct TGlyphCacheStats {
  std::size_t Glyphs = 0;
  std::size_t Bytes = 0;
  std::size_t Layouts = 0;  // UTF-8 texts laid out and kept
  std::size_t Runs = 0;     // rendered runs kept (RenderCached)
  std::size_t RunBytes = 0;
};

// UTF-8: the rows the ink of a text's glyphs reaches, from the top of its
// mask: the first (negative when a glyph is cut at the top) and one past the
// last (past TextHeight when one is cut at the bottom). Any other engine
// answers {0, TextHeight}.
std::pair<int, int> GlyphInkRows(TFontEngine& engine, const TFontSpec& font, std::string_view text);

// What a FreeType engine's caches hold; zeros for any other engine.
TGlyphCacheStats GlyphCacheStats(TFontEngine& engine);

}  // namespace kyplat
