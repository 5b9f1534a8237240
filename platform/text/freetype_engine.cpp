// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The FreeType engine: faces found by fontconfig, glyphs rendered by FreeType
// as antialiased coverage, runs shaped by HarfBuzz when the text is UTF-8.
//
// [SECTION] Pixel arithmetic   26.6 values to whole pixels
// [SECTION] Cached state       faces, sized fonts, the glyph and run caches
// [SECTION] Engine             lookup, metrics, glyph loading, shaping, rendering
//
// Metrics of a sized font, in whole pixels, with y growing downwards and the
// baseline at row Ascent of the cell:
//   Ascent  = ceil(size ascender), Descent = ceil(-size descender)
//   cell    = Ascent + Descent = TextHeight, the same for every text
//   advance = the glyph's hinted advance rounded to a pixel
//
// Windows-1252: one byte, one glyph of the face, no kerning, so
// TextWidth(a + b) == TextWidth(a) + TextWidth(b). A byte without a character,
// or whose glyph the face lacks, is a box: a rectangle outline as high as a
// capital letter, as wide as the digit zero.
//
// UTF-8: the text is cut into runs of one face and one script. A character
// takes the requested face when it has a glyph for it, else (a combining mark
// or an invisible format character first trying the face of the character
// before it) the first face of fontconfig's sorted fallbacks that covers it,
// at the same em size. HarfBuzz shapes each run (kerning, ligatures, marks
// placed on their bases) with the same hinted advances, so a run without
// kerning measures as it would in Windows-1252; each glyph's advance and
// offset are rounded to whole pixels, and the width is the sum of the
// advances. Invalid sequences, control characters and characters no face
// covers are boxes of the requested face. A text with right-to-left characters
// goes through the Unicode bidi algorithm (FriBidi; the paragraph direction
// from the first strong character): runs are also cut at level changes,
// shaped right to left at odd levels, and placed in visual order. Width and
// mask come from one layout.
//
// Glyphs are cached by sized font (face, em size, synthetic styles) and code
// (a byte of the code page, or a glyph index), least recently used first out
// once the cache holds more than its budget of coverage; layouts of UTF-8
// texts are cached by sized font and text.

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb-ot.h>
#include <hb.h>

#include <fribidi.h>
#include <unicode/uchar.h>
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstddef>
#include <map>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "platform/text/code_page.h"
#include "platform/text/encoding.h"
#include "platform/text/font_engine.h"
#include "platform/text/font_finder_p.h"
#include "platform/text/freetype_engine_p.h"

namespace kyplat {

namespace {

// [SECTION] Pixel arithmetic ------------------------------------------------

// FreeType measures in 26.6 fixed point; these are the only conversions.
int CeilPixels(FT_Pos v) { return static_cast<int>((v + 63) >> 6); }
int RoundPixels(FT_Pos v) { return static_cast<int>((v + 32) >> 6); }

constexpr int kDefaultHeight = -11;
// Larger requests are clamped: no glyph bitmap grows without bound.
constexpr int kMaxEmPixels = 1024;
// Synthetic italic: a shear of about 12 degrees, as FreeType's own oblique.
constexpr FT_Fixed kItalicShear = 0x0366A;
constexpr std::uint8_t kFull = 255;

// [SECTION] Cached state -----------------------------------------------------

struct TGlyph {
  int Advance = 0;
  int Left = 0;  // pen position to the first column
  int Top = 0;   // baseline up to the first row
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Coverage;
  // A colour glyph: Width x Height BGRA pixels premultiplied by their alpha
  // (Coverage then stays empty); empty for the others.
  std::vector<std::uint8_t> Colour;
};

struct TResolvedFace {
  FT_Face Face = nullptr;
  bool SyntheticBold = false;
  bool SyntheticItalic = false;
};

struct TCachedGlyph;

struct TSizedFont {
  FT_Face Face = nullptr;
  FT_Size Size = nullptr;
  int EmPixels = 0;  // the em height to the nearest pixel (at least 1)
  int Em64 = 0;      // the em height in 26.6: EmPixels * 64, or between pixels
  bool SyntheticBold = false;
  bool SyntheticItalic = false;
  int Ascent = 0;
  int Descent = 0;
  int UnderlineTop = 0;
  int UnderlineThickness = 1;
  int StrikeOutTop = 0;
  int StrikeOutThickness = 1;
  int BoxAdvance = 1;
  int BoxHeight = 1;
  FT_Pos BoldStrength = 0;  // 26.6, added to every advance
  // A face of colour bitmaps only (a strike of emoji pictures): the strike
  // chosen and the factor from its pixels to the em size's.
  bool Bitmaps = false;
  double BitmapScale = 1.0;
  // The glyphs of the code page's bytes held by the glyph cache, for a lookup
  // without hashing; the cache clears a slot when it lets its glyph go.
  std::array<TCachedGlyph*, 256> ByteGlyphs{};
  // HarfBuzz's view of this face at this size (UTF-8 only; made on first use).
  hb_font_t* Shaper = nullptr;
  class TFreeTypeEngine* Owner = nullptr;

  int CellHeight() const { return Ascent + Descent; }
};

// name, height, height in 64ths, bold, italic
using TSpecKey = std::tuple<std::string, int, int, bool, bool>;

// A glyph of a sized font: a byte of the code page (Windows-1252), or a glyph
// index of the face (UTF-8; kBoxIndex for the box).
enum class TCodeKind : std::uint8_t { Byte, Index };
constexpr std::uint32_t kBoxIndex = 0xFFFFFFFFu;

struct TGlyphKey {
  const TSizedFont* Font = nullptr;
  std::uint32_t Code = 0;
  TCodeKind Kind = TCodeKind::Byte;
  bool operator==(const TGlyphKey&) const = default;
};

struct TGlyphKeyHash {
  std::size_t operator()(const TGlyphKey& k) const {
    const auto font = reinterpret_cast<std::uintptr_t>(k.Font);
    return std::hash<std::uint64_t>{}((static_cast<std::uint64_t>(font) << 8) ^
                                      (static_cast<std::uint64_t>(k.Code) << 1) ^
                                      static_cast<std::uint64_t>(k.Kind));
  }
};

struct TCachedGlyph {
  TGlyph Glyph;
  std::uint64_t LastUse = 0;
  std::size_t Bytes = 0;
};

// One glyph of a UTF-8 layout, at whole-pixel offsets from the text origin:
// X from the left edge, Y down from the baseline.
struct TPlacedGlyph {
  const TSizedFont* Font = nullptr;
  std::uint32_t Index = kBoxIndex;
  int X = 0;
  int Y = 0;
  std::uint32_t Cluster = 0;  // the byte offset of its cluster's first character
  int Advance = 0;
};

// A laid-out text: its glyphs in visual order, its width, and its line's
// ascent and descent (the largest of the faces its glyphs come from and the
// requested font's).
struct TLayout {
  int Width = 0;
  int Ascent = 0;
  int Descent = 0;
  std::vector<TPlacedGlyph> Glyphs;
  std::uint64_t LastUse = 0;
  std::size_t Bytes = 0;
};

// A rendered run, kept by everything its mask depends on.
struct TRunKey {
  const TSizedFont* Font = nullptr;
  bool Underline = false;
  bool StrikeOut = false;
  bool Utf8 = false;
  TTextDirection Direction = TTextDirection::Auto;
  std::string Text;
  std::string Levels;
  bool operator==(const TRunKey&) const = default;
};

struct TRunKeyHash {
  std::size_t operator()(const TRunKey& k) const {
    const std::size_t flags = (k.Underline ? 1u : 0u) | (k.StrikeOut ? 2u : 0u) | (k.Utf8 ? 4u : 0u) |
                              (static_cast<std::size_t>(k.Direction) << 3);
    return std::hash<std::string>{}(k.Text) ^
           ((std::hash<const void*>{}(k.Font) + flags) * 0x9E3779B97F4A7C15ull);
  }
};

struct TCachedRun {
  TTextMask Mask;
  std::uint64_t LastUse = 0;
  std::size_t Bytes = 0;
};

// The approximate memory of a kept run: its coverage, its key and its
// bookkeeping.
std::size_t RunBytes(const TTextMask& mask, std::string_view text) {
  return mask.Coverage.size() + mask.Colour.size() + 2 * text.size() + sizeof(TRunKey) + sizeof(TCachedRun) +
         4 * sizeof(void*);
}

// Layouts of UTF-8 texts are kept, whatever their length, until they hold
// more than this many texts or bytes; then the older half goes.
constexpr std::size_t kMaxCachedLayouts = 2048;
constexpr std::size_t kLayoutBudgetBytes = 8u << 20;
// Characters whose face was looked up, per requested font, before the table
// starts again.
constexpr std::size_t kMaxFaceChoices = 1 << 16;

// The approximate memory of a cached glyph: its coverage and its bookkeeping.
std::size_t GlyphBytes(const TGlyph& glyph) {
  return glyph.Coverage.size() + glyph.Colour.size() + sizeof(TCachedGlyph) + 4 * sizeof(void*);
}

// Characters that draw nothing of their own and belong with the character
// before them: combining marks and the invisible format characters that
// shaping consumes (joiners, variation selectors, directional marks).
bool JoinsPrevious(char32_t code) {
  switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), code)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_FORMAT:
      return true;
    default:
      break;
  }
  return (code >= 0xFE00 && code <= 0xFE0F) || (code >= 0xE0100 && code <= 0xE01EF);
}

// [SECTION] Engine -----------------------------------------------------------

class TFreeTypeEngine final : public TFontEngine {
 public:
  TFreeTypeEngine(TStyledFaces styledFaces, std::size_t glyphCacheBytes, std::size_t runCacheBytes)
      : FStyledFaces(styledFaces), FGlyphBudget(glyphCacheBytes), FRunBudget(runCacheBytes) {
    if (FT_Init_FreeType(&FLibrary) != 0)
      throw std::runtime_error("FreeType could not be initialised (FT_Init_FreeType failed)");
    try {
      FFinder = std::make_unique<TFontFinder>();
      FDefault = FindFace(false, "sans-serif", false, false);
      if (!FDefault.Face)
        throw std::runtime_error(
            "no usable font face: fontconfig finds no scalable sans-serif font file "
            "(install fonts-liberation2 or fonts-dejavu-core)");
      FAdvanceFuncs = hb_font_funcs_create();
      hb_font_funcs_set_glyph_h_advance_func(FAdvanceFuncs, &HintedAdvance, nullptr, nullptr);
      hb_font_funcs_make_immutable(FAdvanceFuncs);
    } catch (...) {
      Release();
      throw;
    }
  }

  ~TFreeTypeEngine() override { Release(); }

  TFreeTypeEngine(const TFreeTypeEngine&) = delete;
  TFreeTypeEngine& operator=(const TFreeTypeEngine&) = delete;

  int TextWidth(const TFontSpec& font, std::string_view text) override {
    BeginCall();
    TSizedFont& sized = Sized(font);
    if (TextEncoding() == TTextEncoding::Utf8) return LayoutOf(font, sized, text).Width;
    return CodePageWidth(sized, text);
  }

  int TextHeight(const TFontSpec& font, std::string_view text) override {
    BeginCall();
    TSizedFont& sized = Sized(font);
    if (TextEncoding() != TTextEncoding::Utf8 || text.empty()) return sized.CellHeight();
    const TLayout& layout = LayoutOf(font, sized, text);
    return layout.Ascent + layout.Descent;
  }

  // The code page: every byte its glyph's advance, exactly. UTF-8: the
  // advances of the whole text's layout, each glyph's to its cluster.
  void MeasureCharacters(const TFontSpec& font, std::string_view text,
                         TCharacterMeasures& measures) override {
    BeginCall();
    TSizedFont& sized = Sized(font);
    measures.Advances.assign(text.size(), 0);
    measures.Ascents.clear();
    measures.Descents.clear();
    measures.Ascent = sized.Ascent;
    measures.Descent = sized.Descent;
    if (TextEncoding() != TTextEncoding::Utf8) {
      for (std::size_t i = 0; i < text.size(); ++i)
        measures.Advances[i] = GlyphOf(sized, static_cast<std::uint8_t>(text[i])).Advance;
      measures.Exact = true;
      return;
    }
    measures.Exact = false;
    const TLayout& layout = LayoutOf(font, sized, text);
    for (const TPlacedGlyph& g : layout.Glyphs)
      if (g.Cluster < text.size()) measures.Advances[g.Cluster] += g.Advance;
    if (layout.Ascent == sized.Ascent && layout.Descent == sized.Descent) return;
    measures.Ascents.assign(text.size(), 0);
    measures.Descents.assign(text.size(), 0);
    for (const TPlacedGlyph& g : layout.Glyphs) {
      if (g.Cluster >= text.size()) continue;
      const auto [ascent, descent] = Extent(g, sized);
      auto& a = measures.Ascents[g.Cluster];
      auto& d = measures.Descents[g.Cluster];
      a = static_cast<std::int16_t>(std::clamp<int>(std::max<int>(a, ascent), 0, INT16_MAX));
      d = static_cast<std::int16_t>(std::clamp<int>(std::max<int>(d, descent), 0, INT16_MAX));
    }
  }

  // The rows a glyph's ink reaches in a layout: from row 0 of its mask to
  // Bottom (exclusive), with the baseline at the layout's ascent.
  std::pair<int, int> InkRows(const TFontSpec& font, std::string_view text) {
    BeginCall();
    TSizedFont& sized = Sized(font);
    const TLayout& layout = LayoutOf(font, sized, text);
    int top = 0, bottom = layout.Ascent + layout.Descent;
    for (const TPlacedGlyph& g : layout.Glyphs) {
      const TGlyph& glyph = IndexGlyph(const_cast<TSizedFont&>(*g.Font), g.Index);
      if (glyph.Height == 0) continue;
      const int y0 = layout.Ascent + g.Y - glyph.Top;
      top = std::min(top, y0);
      bottom = std::max(bottom, y0 + glyph.Height);
    }
    return {top, bottom};
  }

  // In the code page every byte adds its own advance; UTF-8 runs are shaped
  // (kerning may reach across a space).
  bool WidthsAddAtSpaces(const TFontSpec&) override {
    return TextEncoding() != TTextEncoding::Utf8;
  }

  TTextMask Render(const TFontSpec& font, std::string_view text) override {
    BeginCall();
    TTextMask mask;
    BuildMask(font, Sized(font), text, mask);
    return mask;
  }

  // Runs are kept by sized font, underline and strike-out, encoding,
  // direction and text, whatever their length, least recently used first out
  // once they hold more than their budget of coverage.
  const TTextMask& RenderCached(const TFontSpec& font, std::string_view text) override {
    BeginCall();
    TSizedFont& sized = Sized(font);
    FRunKey.Font = &sized;
    FRunKey.Underline = font.Style.Contains(fsUnderline);
    FRunKey.StrikeOut = font.Style.Contains(fsStrikeOut);
    FRunKey.Utf8 = TextEncoding() == TTextEncoding::Utf8;
    FRunKey.Direction = FRunKey.Utf8 ? font.Direction : TTextDirection::Auto;
    FRunKey.Text.assign(text);
    FRunKey.Levels.assign(FRunKey.Utf8 && font.Levels.size() == text.size() ? font.Levels
                                                                             : std::string_view());
    auto it = FRuns.find(FRunKey);
    if (it == FRuns.end()) {
      TCachedRun run;
      BuildMask(font, sized, text, run.Mask);
      run.Bytes = RunBytes(run.Mask, text);
      FRunBytes += run.Bytes;
      it = FRuns.emplace(FRunKey, std::move(run)).first;
    }
    it->second.LastUse = FClock;
    return it->second.Mask;
  }

  TGlyphCacheStats CacheStats() const {
    return {FGlyphs.size(), FGlyphBytes, FLayouts.size(), FRuns.size(), FRunBytes};
  }

 private:
  int CodePageWidth(TSizedFont& sized, std::string_view text) {
    long long width = 0;
    for (char c : text) width += GlyphOf(sized, static_cast<std::uint8_t>(c)).Advance;
    return static_cast<int>(std::min<long long>(width, INT_MAX));
  }

  void Release() {
    FRuns.clear();
    FRunBytes = 0;
    FLayouts.clear();
    FLayoutBytes = 0;
    FFaceChoices.clear();
    FEmojiChoices.clear();
    FGlyphs.clear();
    FGlyphBytes = 0;
    FSpecs.clear();
    FLast = nullptr;
    for (auto& [key, sized] : FSized)
      if (sized->Shaper) hb_font_destroy(sized->Shaper);
    FSized.clear();  // the sizes go with their faces
    for (auto& [face, shaper] : FShaperFaces) hb_face_destroy(shaper);
    FShaperFaces.clear();
    if (FAdvanceFuncs) hb_font_funcs_destroy(FAdvanceFuncs);
    FAdvanceFuncs = nullptr;
    for (auto& [location, face] : FFaces)
      if (face) FT_Done_Face(face);
    FFaces.clear();
    if (FLibrary) FT_Done_FreeType(FLibrary);
    FLibrary = nullptr;
  }

  // --- faces ---------------------------------------------------------------

  FT_Face OpenFace(const TFaceLocation& location) {
    const auto key = std::make_pair(location.File, location.Index);
    if (auto it = FFaces.find(key); it != FFaces.end()) return it->second;
    FT_Face face = nullptr;
    if (FT_New_Face(FLibrary, location.File.c_str(), location.Index, &face) != 0) face = nullptr;
    // Outlines, or colour pictures in fixed sizes (emoji strikes), which
    // are scaled to the em size.
    if (face && !FT_IS_SCALABLE(face) &&
        !(FT_HAS_COLOR(face) && FT_HAS_FIXED_SIZES(face) && face->num_fixed_sizes > 0)) {
      FT_Done_Face(face);
      face = nullptr;
    }
    if (face && FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0 && face->num_charmaps > 0)
      FT_Set_Charmap(face, face->charmaps[0]);
    if (face) FProbes.emplace(face, face->size);  // the size FT_New_Face made
    FFaces.emplace(key, face);
    return face;
  }

  // The first candidate FreeType can open; the engine's default face (with
  // synthesised styles) when there is none and a default exists.
  TResolvedFace FindFace(bool useDefault, std::string_view family, bool bold, bool italic) {
    const bool styled = FStyledFaces == TStyledFaces::Installed;
    for (const TFaceLocation& location :
         FFinder->Candidates(family, bold && styled, italic && styled)) {
      FT_Face face = OpenFace(location);
      if (face && FT_IS_SCALABLE(face))
        return {face, bold && !location.Bold, italic && !location.Italic};
    }
    if (!useDefault) return {};
    return {FDefault.Face, bold, italic};
  }

  TResolvedFace& Resolve(const std::string& family, bool bold, bool italic) {
    const auto key = std::make_tuple(family, bold, italic);
    auto it = FResolved.find(key);
    if (it == FResolved.end()) it = FResolved.emplace(key, FindFace(true, family, bold, italic)).first;
    return it->second;
  }

  // --- sizes ---------------------------------------------------------------

  static int CellAt(FT_Face face, int em) {
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em)) != 0) return 0;
    return CeilPixels(face->size->metrics.ascender) + CeilPixels(-face->size->metrics.descender);
  }

  // The largest em size (at least 1) whose cell is not taller than the
  // requested cell height. Probes on the face's own size object.
  static int EmForCellHeight(FT_Face face, FT_Size probe, int cell) {
    FT_Activate_Size(probe);
    const long design = face->ascender - face->descender > 0 ? face->ascender - face->descender
                                                             : face->units_per_EM;
    long estimate = design > 0 ? (static_cast<long>(cell) * face->units_per_EM + design / 2) / design
                               : cell;
    int em = static_cast<int>(std::clamp<long>(estimate, 1, kMaxEmPixels));
    while (em > 1 && CellAt(face, em) > cell) --em;
    while (em < kMaxEmPixels && CellAt(face, em + 1) <= cell) ++em;
    return em;
  }

  int EmPixelsFor(FT_Face face, int height) {
    if (height == 0) height = kDefaultHeight;
    if (height < 0) return height < -kMaxEmPixels ? kMaxEmPixels : -height;
    return EmForCellHeight(face, FProbes.at(face), std::min(height, 2 * kMaxEmPixels));
  }

  TSizedFont& Sized(const TFontSpec& font) {
    const bool bold = font.Style.Contains(fsBold);
    const bool italic = font.Style.Contains(fsItalic);
    // A height between pixels counts only when it is one (the em height of a
    // scaled font); otherwise the whole-pixel height alone sets the size.
    const int height64 = font.Height64 > 0 ? std::min(font.Height64, kMaxEmPixels * 64) : 0;
    if (FLast && FLastHeight == font.Height && FLastHeight64 == height64 && FLastBold == bold &&
        FLastItalic == italic && FLastName == font.Name)
      return *FLast;
    const TSpecKey key(font.Name, font.Height, height64, bold, italic);
    auto it = FSpecs.find(key);
    if (it == FSpecs.end()) {
      const TResolvedFace resolved = Resolve(font.Name, bold, italic);
      const int em64 = height64 > 0 ? std::max(height64, 64) : EmPixelsFor(resolved.Face, font.Height) * 64;
      it = FSpecs.emplace(key, &SizedFont(resolved, em64)).first;
    }
    FLast = it->second;
    FLastName = font.Name;
    FLastHeight = font.Height;
    FLastHeight64 = height64;
    FLastBold = bold;
    FLastItalic = italic;
    return *FLast;
  }

  // A face at an em height in 26.6: whole pixels as FreeType's pixel size,
  // a height between them as a character size at 72 dots per inch (one point
  // one pixel), which FreeType scales to exactly.
  TSizedFont& SizedFont(const TResolvedFace& resolved, int em64) {
    const auto key = std::make_tuple(resolved.Face, em64, resolved.SyntheticBold,
                                     resolved.SyntheticItalic);
    auto it = FSized.find(key);
    if (it != FSized.end()) return *it->second;
    auto sized = std::make_unique<TSizedFont>();
    sized->Face = resolved.Face;
    sized->EmPixels = std::max(1, (em64 + 32) / 64);
    sized->Em64 = em64;
    sized->SyntheticBold = resolved.SyntheticBold;
    sized->SyntheticItalic = resolved.SyntheticItalic;
    sized->Owner = this;
    if (FT_New_Size(resolved.Face, &sized->Size) != 0)
      throw std::runtime_error("FreeType could not create a font size");
    FT_Activate_Size(sized->Size);
    if (!FT_IS_SCALABLE(resolved.Face)) {
      SelectStrike(*sized);
    } else {
      if (em64 % 64 == 0) {
        FT_Set_Pixel_Sizes(resolved.Face, 0, static_cast<FT_UInt>(em64 / 64));
      } else {
        FT_Set_Char_Size(resolved.Face, 0, em64, 72, 72);
      }
      Measure(*sized);
    }
    return *FSized.emplace(key, std::move(sized)).first->second;
  }

  // A face of colour bitmaps: the smallest strike at least as large as the em
  // size (else the largest), its metrics scaled to the em size.
  static void SelectStrike(TSizedFont& f) {
    const FT_Face face = f.Face;
    int best = 0;
    auto ppem = [&](int i) { return std::max<FT_Pos>(1, face->available_sizes[i].y_ppem >> 6); };
    for (int i = 1; i < face->num_fixed_sizes; ++i) {
      const bool bigEnough = ppem(i) >= f.EmPixels;
      const bool bestBigEnough = ppem(best) >= f.EmPixels;
      if ((bigEnough && (!bestBigEnough || ppem(i) < ppem(best))) ||
          (!bigEnough && !bestBigEnough && ppem(i) > ppem(best)))
        best = i;
    }
    FT_Select_Size(face, best);
    f.Bitmaps = true;
    f.BitmapScale = static_cast<double>(f.EmPixels) / static_cast<double>(ppem(best));
    const FT_Size_Metrics& metrics = f.Size->metrics;
    f.Ascent = std::max(0, static_cast<int>(std::ceil(static_cast<double>(metrics.ascender) / 64 * f.BitmapScale)));
    f.Descent = std::max(0, static_cast<int>(std::ceil(static_cast<double>(-metrics.descender) / 64 * f.BitmapScale)));
    if (f.CellHeight() == 0) f.Ascent = f.EmPixels;
    f.BoxHeight = std::clamp(f.EmPixels * 7 / 10, 1, std::max(1, f.Ascent));
    f.BoxAdvance = std::max(1, f.EmPixels / 2);
    f.UnderlineThickness = 1;
    f.UnderlineTop = std::min(f.Ascent + 1, f.CellHeight() - 1);
    f.StrikeOutThickness = 1;
    f.StrikeOutTop = std::max(0, f.Ascent - f.BoxHeight / 2);
  }

  // Cell, box, underline and strike-out of a sized font whose size is active.
  static void Measure(TSizedFont& f) {
    const FT_Face face = f.Face;
    const FT_Size_Metrics& metrics = f.Size->metrics;
    f.Ascent = std::max(0, CeilPixels(metrics.ascender));
    f.Descent = std::max(0, CeilPixels(-metrics.descender));
    if (f.CellHeight() == 0) f.Ascent = f.EmPixels;
    const int cell = f.CellHeight();
    if (f.SyntheticBold) f.BoldStrength = std::max<FT_Pos>(64, ((f.EmPixels * 64 / 24) + 32) & ~63);

    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const bool hasOs2 = os2 && os2->version != 0xFFFF;
    auto scaled = [&](FT_Long units) { return FT_MulFix(units, metrics.y_scale); };

    // Box: as high as a capital letter, as wide as the digit zero.
    int capHeight = 0;
    if (hasOs2 && os2->version >= 2 && os2->sCapHeight > 0) capHeight = RoundPixels(scaled(os2->sCapHeight));
    if (capHeight <= 0 && LoadOutline(f, FT_Get_Char_Index(face, 'H')))
      capHeight = RoundPixels(face->glyph->metrics.horiBearingY);
    if (capHeight <= 0) capHeight = f.EmPixels * 7 / 10;
    f.BoxHeight = std::clamp(capHeight, 1, std::max(1, f.Ascent));
    f.BoxAdvance = LoadOutline(f, FT_Get_Char_Index(face, '0'))
                       ? RoundPixels(face->glyph->advance.x + f.BoldStrength)
                       : f.EmPixels / 2;
    f.BoxAdvance = std::max(1, f.BoxAdvance);

    // Underline: the face's own position (the centre of the line) and thickness.
    FT_Pos position = scaled(face->underline_position);
    FT_Pos thickness = scaled(face->underline_thickness);
    if (face->underline_thickness <= 0) {
      thickness = f.EmPixels * 64 / 14;
      position = -f.EmPixels * 64 / 10;
    }
    f.UnderlineThickness = std::clamp(RoundPixels(thickness), 1, cell);
    const int underline = f.Ascent + RoundPixels(-position - f.UnderlineThickness * 32);
    f.UnderlineTop = std::clamp(underline, std::min(f.Ascent, cell - f.UnderlineThickness),
                                cell - f.UnderlineThickness);

    // Strike-out: the face's own line (its top edge above the baseline), or
    // else a line centred at three eighths of the capital height, near the
    // middle of the lower-case letters.
    int strikeTop = 0;
    if (hasOs2 && os2->yStrikeoutSize > 0 && os2->yStrikeoutPosition > 0) {
      f.StrikeOutThickness = std::clamp(RoundPixels(scaled(os2->yStrikeoutSize)), 1, cell);
      strikeTop = f.Ascent - RoundPixels(scaled(os2->yStrikeoutPosition));
    } else {
      f.StrikeOutThickness = f.UnderlineThickness;
      strikeTop = f.Ascent - (f.BoxHeight * 3 + 4) / 8 - f.StrikeOutThickness / 2;
    }
    f.StrikeOutTop = std::clamp(strikeTop, 0, cell - f.StrikeOutThickness);
  }

  // --- glyph cache -----------------------------------------------------------

  // Every public call starts here: the calls are counted for the cache's
  // ages, and the glyphs over the budget go now, never in the middle of a
  // call that may hold references to them.
  void BeginCall() {
    ++FClock;
    if (FGlyphBytes > FGlyphBudget) TrimGlyphs();
    if (FLayouts.size() > kMaxCachedLayouts || FLayoutBytes > kLayoutBudgetBytes) TrimLayouts();
    if (FRunBytes > FRunBudget) TrimRuns();
  }

  // Lets the least recently used runs go until three quarters of the budget
  // are left.
  void TrimRuns() {
    std::vector<std::pair<std::uint64_t, const TRunKey*>> ages;
    ages.reserve(FRuns.size());
    for (const auto& [key, run] : FRuns) ages.emplace_back(run.LastUse, &key);
    std::sort(ages.begin(), ages.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    const std::size_t target = FRunBudget / 4 * 3;
    for (const auto& [age, key] : ages) {
      if (FRunBytes <= target) break;
      auto it = FRuns.find(*key);
      FRunBytes -= it->second.Bytes;
      FRuns.erase(it);
    }
  }

  // Lets the least recently used glyphs go until three quarters of the
  // budget are left.
  void TrimGlyphs() {
    std::vector<std::pair<std::uint64_t, TGlyphKey>> ages;
    ages.reserve(FGlyphs.size());
    for (const auto& [key, cached] : FGlyphs) ages.emplace_back(cached.LastUse, key);
    std::sort(ages.begin(), ages.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    const std::size_t target = FGlyphBudget / 4 * 3;
    for (const auto& [age, key] : ages) {
      if (FGlyphBytes <= target) break;
      auto it = FGlyphs.find(key);
      FGlyphBytes -= it->second.Bytes;
      if (key.Kind == TCodeKind::Byte)
        const_cast<TSizedFont*>(key.Font)->ByteGlyphs[key.Code] = nullptr;
      FGlyphs.erase(it);
    }
  }

  void TrimLayouts() {
    std::vector<std::uint64_t> ages;
    ages.reserve(FLayouts.size());
    for (const auto& [key, layout] : FLayouts) ages.push_back(layout.LastUse);
    const auto middle = ages.begin() + static_cast<std::ptrdiff_t>(ages.size() / 2);
    std::nth_element(ages.begin(), middle, ages.end());
    const std::uint64_t cut = *middle;
    std::erase_if(FLayouts, [this, cut](const auto& entry) {
      if (entry.second.LastUse >= cut) return false;
      FLayoutBytes -= entry.second.Bytes;
      return true;
    });
    if (FLayoutBytes > kLayoutBudgetBytes) {  // one layout larger than the budget
      FLayouts.clear();
      FLayoutBytes = 0;
    }
  }

  template <typename TLoad>
  TCachedGlyph& Cached(const TGlyphKey& key, TLoad&& load) {
    auto it = FGlyphs.find(key);
    if (it == FGlyphs.end()) {
      TCachedGlyph cached;
      cached.Glyph = load();
      cached.Bytes = GlyphBytes(cached.Glyph);
      FGlyphBytes += cached.Bytes;
      it = FGlyphs.emplace(key, std::move(cached)).first;
    }
    it->second.LastUse = FClock;
    return it->second;
  }

  const TGlyph& GlyphOf(TSizedFont& f, std::uint8_t byte) {
    TCachedGlyph*& slot = f.ByteGlyphs[byte];
    if (!slot) {
      slot = &Cached({&f, byte, TCodeKind::Byte}, [&] {
        const char32_t code = CodePageToUnicode(byte);
        return LoadGlyph(f, code ? FT_Get_Char_Index(f.Face, code) : 0);
      });
    }
    slot->LastUse = FClock;
    return slot->Glyph;
  }

  const TGlyph& IndexGlyph(TSizedFont& f, std::uint32_t index) {
    return Cached({&f, index, TCodeKind::Index}, [&] {
             return index == kBoxIndex ? BoxGlyph(f) : LoadGlyph(f, index);
           }).Glyph;
  }

  // --- glyphs --------------------------------------------------------------

  // Loads the outline of a glyph into the face's glyph slot, hinted lightly
  // and with the synthetic styles applied. False when the face lacks the
  // glyph (index 0) or cannot load it as an outline.
  static bool LoadOutline(const TSizedFont& f, FT_UInt index) {
    if (index == 0) return false;
    FT_Activate_Size(f.Size);
    if (FT_Load_Glyph(f.Face, index, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0) return false;
    FT_GlyphSlot slot = f.Face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    if (f.SyntheticItalic) {
      FT_Matrix shear{0x10000, kItalicShear, 0, 0x10000};
      FT_Outline_Transform(&slot->outline, &shear);
    }
    if (f.SyntheticBold) {
      FT_Outline_EmboldenXY(&slot->outline, f.BoldStrength, 0);
      FT_Outline_Translate(&slot->outline, f.BoldStrength / 2, 0);
    }
    return true;
  }

  // The glyph of an index, or the box when the face lacks it (index 0) or it
  // cannot be rendered.
  static TGlyph LoadGlyph(const TSizedFont& f, FT_UInt index) {
    if (FT_HAS_COLOR(f.Face)) {
      TGlyph colour;
      if (LoadColourGlyph(f, index, colour)) return colour;
      if (f.Bitmaps) return BoxGlyph(f);
    }
    if (!LoadOutline(f, index)) return BoxGlyph(f);
    FT_GlyphSlot slot = f.Face->glyph;
    TGlyph glyph;
    glyph.Advance = std::max(0, RoundPixels(slot->advance.x + f.BoldStrength));
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return BoxGlyph(f);
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.Left = slot->bitmap_left;
    glyph.Top = slot->bitmap_top;
    glyph.Width = static_cast<int>(bitmap.width);
    glyph.Height = static_cast<int>(bitmap.rows);
    glyph.Coverage.assign(static_cast<std::size_t>(bitmap.width) * bitmap.rows, 0);
    const auto pitch = static_cast<std::ptrdiff_t>(bitmap.pitch);
    for (unsigned y = 0; y < bitmap.rows; ++y) {
      // A negative pitch stores the bottom row first.
      const unsigned memoryRow = pitch >= 0 ? y : bitmap.rows - 1 - y;
      const unsigned char* row =
          bitmap.buffer + static_cast<std::ptrdiff_t>(memoryRow) * (pitch >= 0 ? pitch : -pitch);
      std::uint8_t* out = glyph.Coverage.data() + static_cast<std::size_t>(y) * bitmap.width;
      for (unsigned x = 0; x < bitmap.width; ++x) {
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
          out[x] = (row[x / 8] & (0x80u >> (x % 8))) ? kFull : 0;
        } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.num_grays == 256) {
          out[x] = row[x];
        } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.num_grays > 1) {
          out[x] = static_cast<std::uint8_t>(row[x] * 255u / (bitmap.num_grays - 1u));
        } else {
          return BoxGlyph(f);
        }
      }
    }
    return glyph;
  }

  // A glyph of a colour face in colour: its picture (a bitmap strike scaled
  // to the em size) or its coloured layers, as FreeType renders them. False
  // when the glyph has no colour form.
  static bool LoadColourGlyph(const TSizedFont& f, FT_UInt index, TGlyph& glyph) {
    if (index == 0) return false;
    FT_Activate_Size(f.Size);
    const FT_Int32 flags = FT_LOAD_COLOR | (f.Bitmaps ? FT_LOAD_DEFAULT : FT_LOAD_TARGET_LIGHT);
    if (FT_Load_Glyph(f.Face, index, flags) != 0) return false;
    FT_GlyphSlot slot = f.Face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
      return false;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_BGRA) return false;
    const double scale = f.Bitmaps ? f.BitmapScale : 1.0;
    const auto scaled = [scale](double v) { return static_cast<int>(std::lround(v * scale)); };
    glyph.Advance = std::max(0, scaled(static_cast<double>(slot->advance.x) / 64));
    glyph.Left = scaled(slot->bitmap_left);
    glyph.Top = scaled(slot->bitmap_top);
    const int sourceWidth = static_cast<int>(bitmap.width), sourceHeight = static_cast<int>(bitmap.rows);
    glyph.Width = std::max(sourceWidth > 0 ? 1 : 0, scaled(sourceWidth));
    glyph.Height = std::max(sourceHeight > 0 ? 1 : 0, scaled(sourceHeight));
    glyph.Colour.assign(static_cast<std::size_t>(glyph.Width) * static_cast<std::size_t>(glyph.Height) * 4, 0);
    const auto pitch = static_cast<std::ptrdiff_t>(bitmap.pitch);
    const auto source = [&](int x, int y) {
      const int row = pitch >= 0 ? y : sourceHeight - 1 - y;
      return bitmap.buffer + static_cast<std::ptrdiff_t>(row) * (pitch >= 0 ? pitch : -pitch) + 4 * x;
    };
    // Each pixel the average of the source pixels under it (a box filter;
    // the nearest one when enlarging).
    for (int y = 0; y < glyph.Height; ++y) {
      const int y0 = std::min(sourceHeight - 1, static_cast<int>(y / scale));
      const int y1 = std::clamp(static_cast<int>(std::ceil((y + 1) / scale)), y0 + 1, sourceHeight);
      for (int x = 0; x < glyph.Width; ++x) {
        const int x0 = std::min(sourceWidth - 1, static_cast<int>(x / scale));
        const int x1 = std::clamp(static_cast<int>(std::ceil((x + 1) / scale)), x0 + 1, sourceWidth);
        unsigned sum[4] = {0, 0, 0, 0};
        for (int sy = y0; sy < y1; ++sy)
          for (int sx = x0; sx < x1; ++sx)
            for (int c = 0; c < 4; ++c) sum[c] += source(sx, sy)[c];
        const auto count = static_cast<unsigned>((y1 - y0) * (x1 - x0));
        std::uint8_t* out = glyph.Colour.data() + 4 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(glyph.Width) +
                                                      static_cast<std::size_t>(x));
        for (int c = 0; c < 4; ++c) out[c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
      }
    }
    return true;
  }

  static TGlyph BoxGlyph(const TSizedFont& f) {
    TGlyph box;
    box.Advance = f.BoxAdvance;
    box.Left = box.Advance >= 3 ? 1 : 0;
    box.Width = std::max(1, box.Advance - 2 * box.Left);
    box.Height = f.BoxHeight;
    box.Top = f.BoxHeight;
    const int stroke = std::max(1, f.EmPixels / 16) + (f.SyntheticBold ? 1 : 0);
    box.Coverage.assign(static_cast<std::size_t>(box.Width) * static_cast<std::size_t>(box.Height), 0);
    for (int y = 0; y < box.Height; ++y)
      for (int x = 0; x < box.Width; ++x)
        if (y < stroke || y >= box.Height - stroke || x < stroke || x >= box.Width - stroke)
          box.Coverage[static_cast<std::size_t>(y * box.Width + x)] = kFull;
    return box;
  }

  // --- UTF-8: faces per character -------------------------------------------

  // The sized font that draws a character for the requested font, or null
  // for a box. Prev is the face of the character before (null at the start).
  // An emoji in its emoji style (a character shown as a picture by default,
  // or one followed by the emoji variation selector: Emoji) is taken from a
  // colour face first, when one covers it.
  const TSizedFont* FaceFor(const TFontSpec& font, TSizedFont& primary, char32_t code,
                            const TSizedFont* prev, bool emoji) {
    if (JoinsPrevious(code) && prev && FT_Get_Char_Index(prev->Face, code) != 0) return prev;
    if (!emoji && FT_Get_Char_Index(primary.Face, code) != 0) return &primary;
    auto& choices = emoji ? FEmojiChoices[&primary] : FFaceChoices[&primary];
    if (auto it = choices.find(code); it != choices.end()) return it->second;
    if (choices.size() >= kMaxFaceChoices) choices.clear();
    const TSizedFont* face = nullptr;
    if (emoji) face = FallbackFor(font, primary, code, true);
    if (!face && FT_Get_Char_Index(primary.Face, code) != 0) face = &primary;
    if (!face) face = FallbackFor(font, primary, code, false);
    return choices[code] = face;
  }

  static bool IsEmojiStyle(char32_t code, char32_t next) {
    const auto c = static_cast<UChar32>(code);
    if (u_hasBinaryProperty(c, UCHAR_EMOJI_PRESENTATION)) return true;
    return next == 0xFE0F && u_hasBinaryProperty(c, UCHAR_EMOJI);
  }

  const TSizedFont* FallbackFor(const TFontSpec& font, TSizedFont& primary, char32_t code,
                                bool colourOnly) {
    const bool bold = font.Style.Contains(fsBold);
    const bool italic = font.Style.Contains(fsItalic);
    const bool styled = FStyledFaces == TStyledFaces::Installed;
    const auto key = std::make_tuple(font.Name, bold, italic);
    auto it = FFallbacks.find(key);
    if (it == FFallbacks.end())
      it = FFallbacks.emplace(key, FFinder->Fallbacks(font.Name, bold && styled, italic && styled)).first;
    for (const TFallbackFace& fallback : it->second) {
      if (!fallback.Covers(code)) continue;
      FT_Face face = OpenFace(fallback.Location());
      if (!face || face == primary.Face || FT_Get_Char_Index(face, code) == 0) continue;
      if (colourOnly && !FT_HAS_COLOR(face)) continue;
      const TResolvedFace resolved{face, bold && !fallback.Location().Bold,
                                   italic && !fallback.Location().Italic};
      return &SizedFont(resolved, primary.Em64);
    }
    return nullptr;
  }

  // --- UTF-8: shaping ------------------------------------------------------

  // The advance HarfBuzz uses: the engine's own hinted, rounded advance, in
  // 26.6 (the shaper's scale), so an unkerned run measures as its glyphs.
  static hb_position_t HintedAdvance(hb_font_t*, void* fontData, hb_codepoint_t index, void*) {
    auto* sized = static_cast<TSizedFont*>(fontData);
    return static_cast<hb_position_t>(sized->Owner->IndexGlyph(*sized, index).Advance) * 64;
  }

  hb_font_t* ShaperOf(TSizedFont& f) {
    if (f.Shaper) return f.Shaper;
    hb_face_t*& face = FShaperFaces[f.Face];
    if (!face) face = hb_ft_face_create_referenced(f.Face);
    hb_font_t* parent = hb_font_create(face);
    hb_ot_font_set_funcs(parent);
    const int scale = f.Em64;
    hb_font_set_scale(parent, scale, scale);
    hb_font_set_ppem(parent, static_cast<unsigned>(f.EmPixels), static_cast<unsigned>(f.EmPixels));
    f.Shaper = hb_font_create_sub_font(parent);
    hb_font_destroy(parent);
    hb_font_set_funcs(f.Shaper, FAdvanceFuncs, &f, nullptr);
    return f.Shaper;
  }

  struct TRunChar {
    char32_t Code;
    std::uint32_t Cluster;  // byte offset in the text
  };

  // Kept by sized font, paragraph direction and text (the direction is the
  // key's first byte).
  const TLayout& LayoutOf(const TFontSpec& font, TSizedFont& sized, std::string_view text) {
    FLayoutKey.first = &sized;
    FLayoutKey.second.assign(1, static_cast<char>(font.Direction));
    FLayoutKey.second.append(text);
    if (font.Levels.size() == text.size() && !text.empty()) {
      FLayoutKey.second.front() = static_cast<char>(static_cast<int>(font.Direction) | 0x10);
      FLayoutKey.second.append(font.Levels);  // as long as the text: no two keys alike
    }
    if (auto it = FLayouts.find(FLayoutKey); it != FLayouts.end()) {
      it->second.LastUse = FClock;
      return it->second;
    }
    TLayout layout = BuildLayout(font, sized, text);
    layout.LastUse = FClock;
    layout.Bytes = layout.Glyphs.size() * sizeof(TPlacedGlyph) + 2 * FLayoutKey.second.size() +
                   sizeof(TLayout) + 4 * sizeof(void*);
    FLayoutBytes += layout.Bytes;
    return FLayouts.emplace(FLayoutKey, std::move(layout)).first->second;
  }

  // A run of characters [First, Last) of one face (null: one box), one script
  // and one embedding level.
  struct TItem {
    const TSizedFont* Font = nullptr;
    hb_script_t Script = HB_SCRIPT_COMMON;
    FriBidiLevel Level = 0;
    std::size_t First = 0;
    std::size_t Last = 0;
  };

  TLayout BuildLayout(const TFontSpec& font, TSizedFont& sized, std::string_view text) {
    // The characters; a box stands for U+FFFD in the bidi algorithm.
    std::vector<TRunChar> chars;
    std::vector<bool> boxed;
    for (std::size_t pos = 0; pos < text.size();) {
      const TCharacter c = DecodeCharacter(text, pos, TTextEncoding::Utf8);
      const bool box = !c.Valid || IsControlCharacter(c.Code);
      chars.push_back({box ? kReplacementCharacter : c.Code, static_cast<std::uint32_t>(pos)});
      boxed.push_back(box);
      pos += c.Size;
    }
    const std::vector<FriBidiLevel> levels =
        font.Levels.size() == text.size() && !text.empty()
            ? LineLevels(chars, font.Levels, font.Direction)
            : EmbeddingLevels(chars, font.Direction);

    std::vector<TItem> items;
    for (std::size_t i = 0; i < chars.size(); ++i) {
      TItem* current = items.empty() ? nullptr : &items.back();
      const TSizedFont* prev = current ? current->Font : nullptr;
      const char32_t next = i + 1 < chars.size() ? chars[i + 1].Code : 0;
      const TSizedFont* face =
          boxed[i] ? nullptr
                   : FaceFor(font, sized, chars[i].Code, prev, IsEmojiStyle(chars[i].Code, next));
      if (!face) {
        items.push_back({nullptr, HB_SCRIPT_COMMON, levels[i], i, i + 1});
        continue;
      }
      const hb_script_t script = hb_unicode_script(hb_unicode_funcs_get_default(), chars[i].Code);
      const bool neutral = script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED ||
                           script == HB_SCRIPT_UNKNOWN;
      if (!current || face != current->Font || levels[i] != current->Level ||
          (!neutral && current->Script != HB_SCRIPT_COMMON && script != current->Script)) {
        items.push_back({face, neutral ? HB_SCRIPT_COMMON : script, levels[i], i, i + 1});
        continue;
      }
      if (!neutral && current->Script == HB_SCRIPT_COMMON) current->Script = script;
      current->Last = i + 1;
    }

    // Rule L2 of the bidi algorithm on whole items: from the highest level
    // down to the lowest odd one, every sequence at that level or above is
    // reversed. Left-to-right text (all levels 0) keeps its order.
    int highest = 0, lowestOdd = INT_MAX;
    for (const TItem& item : items) {
      highest = std::max<int>(highest, item.Level);
      if (item.Level % 2 == 1) lowestOdd = std::min<int>(lowestOdd, item.Level);
    }
    for (int level = highest; level >= lowestOdd && level > 0; --level) {
      for (std::size_t i = 0; i < items.size();) {
        if (items[i].Level < level) {
          ++i;
          continue;
        }
        std::size_t j = i;
        while (j < items.size() && items[j].Level >= level) ++j;
        std::reverse(items.begin() + static_cast<std::ptrdiff_t>(i),
                     items.begin() + static_cast<std::ptrdiff_t>(j));
        i = j;
      }
    }

    TLayout layout;
    long long pen = 0;
    hb_buffer_t* buffer = hb_buffer_create();
    std::vector<TRunChar> run;
    for (const TItem& item : items) {
      if (!item.Font) {
        layout.Glyphs.push_back({&sized, kBoxIndex, static_cast<int>(std::min<long long>(pen, INT_MAX)),
                                 0, chars[item.First].Cluster, sized.BoxAdvance});
        pen += sized.BoxAdvance;
        continue;
      }
      run.assign(chars.begin() + static_cast<std::ptrdiff_t>(item.First),
                 chars.begin() + static_cast<std::ptrdiff_t>(item.Last));
      ShapeRun(sized, *const_cast<TSizedFont*>(item.Font), item.Script, item.Level % 2 == 1, run,
               item.First == 0, item.Last == chars.size(), buffer, pen, layout);
    }
    hb_buffer_destroy(buffer);
    layout.Width = static_cast<int>(std::clamp<long long>(pen, 0, INT_MAX));
    // The line holds every face's cell and every glyph's ink (marks stacked
    // above or below a base may reach past their face's cell).
    layout.Ascent = sized.Ascent;
    layout.Descent = sized.Descent;
    for (const TPlacedGlyph& g : layout.Glyphs) {
      const auto [ascent, descent] = Extent(g, sized);
      layout.Ascent = std::max(layout.Ascent, ascent);
      layout.Descent = std::max(layout.Descent, descent);
    }
    return layout;
  }

  // How far a placed glyph reaches above and below the baseline: its face's
  // cell, or for a glyph of a fallback face its ink where that goes further
  // (clamped to a sane size). The requested face's glyphs keep to its cell,
  // as they do in Windows-1252.
  std::pair<int, int> Extent(const TPlacedGlyph& g, const TSizedFont& requested) {
    int ascent = g.Font->Ascent, descent = g.Font->Descent;
    if (g.Font == &requested || g.Font->Face == requested.Face) return {ascent, descent};
    const TGlyph& glyph = IndexGlyph(const_cast<TSizedFont&>(*g.Font), g.Index);
    if (glyph.Height > 0) {
      const int limit = 4 * kMaxEmPixels;
      ascent = std::max(ascent, std::clamp(glyph.Top - g.Y, 0, limit));
      descent = std::max(descent, std::clamp(glyph.Height - glyph.Top + g.Y, 0, limit));
    }
    return {ascent, descent};
  }

  // The resolved embedding level of every character, the paragraph's
  // direction given, or else taken from its first strong character. Without
  // any right-to-left character or override in a paragraph that is not
  // right to left every level is 0, and the bidi algorithm is not run at all.
  static std::vector<FriBidiLevel> EmbeddingLevels(const std::vector<TRunChar>& chars,
                                                   TTextDirection paragraph) {
    std::vector<FriBidiLevel> levels(chars.size(), 0);
    const auto count = static_cast<FriBidiStrIndex>(std::min<std::size_t>(chars.size(), INT_MAX));
    std::vector<FriBidiChar> codes(chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i) codes[i] = chars[i].Code;
    std::vector<FriBidiCharType> types(chars.size());
    fribidi_get_bidi_types(codes.data(), count, types.data());
    const bool rightToLeft = std::any_of(types.begin(), types.end(), [](FriBidiCharType t) {
      return t == FRIBIDI_TYPE_RTL || t == FRIBIDI_TYPE_AL || t == FRIBIDI_TYPE_RLE ||
             t == FRIBIDI_TYPE_RLO || t == FRIBIDI_TYPE_RLI || t == FRIBIDI_TYPE_FSI;
    });
    if (!rightToLeft && paragraph != TTextDirection::RightToLeft) return levels;
    std::vector<FriBidiBracketType> brackets(chars.size());
    fribidi_get_bracket_types(codes.data(), count, types.data(), brackets.data());
    FriBidiParType direction = paragraph == TTextDirection::RightToLeft   ? FRIBIDI_PAR_RTL
                               : paragraph == TTextDirection::LeftToRight ? FRIBIDI_PAR_LTR
                                                                          : FRIBIDI_PAR_ON;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), count, &direction,
                                            levels.data()) == 0) {
      std::fill(levels.begin(), levels.end(), 0);
      return levels;
    }
    // Rule L1 for the line's end: trailing white space at the paragraph level.
    if (fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, types.data(), count, 0, direction,
                             levels.data(), nullptr, nullptr) == 0)
      std::fill(levels.begin(), levels.end(), 0);
    return levels;
  }

  // The levels of a line of a paragraph, as the paragraph resolved them
  // (Given, per byte), with rule L1 for the line's own end.
  static std::vector<FriBidiLevel> LineLevels(const std::vector<TRunChar>& chars,
                                              std::string_view given, TTextDirection paragraph) {
    std::vector<FriBidiLevel> levels(chars.size(), 0);
    bool any = false;
    for (std::size_t i = 0; i < chars.size(); ++i) {
      levels[i] = static_cast<FriBidiLevel>(static_cast<unsigned char>(given[chars[i].Cluster]) & 0x7F);
      any = any || levels[i] != 0;
    }
    if (!any && paragraph != TTextDirection::RightToLeft) return levels;
    const auto count = static_cast<FriBidiStrIndex>(std::min<std::size_t>(chars.size(), INT_MAX));
    std::vector<FriBidiChar> codes(chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i) codes[i] = chars[i].Code;
    std::vector<FriBidiCharType> types(chars.size());
    fribidi_get_bidi_types(codes.data(), count, types.data());
    const FriBidiParType base = paragraph == TTextDirection::RightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    if (fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, types.data(), count, 0, base, levels.data(),
                             nullptr, nullptr) == 0)
      std::fill(levels.begin(), levels.end(), 0);
    return levels;
  }

  // Shapes one run of one face and script and places its glyphs from Pen on;
  // a glyph the face turns out to lack is a box of the requested font.
  void ShapeRun(TSizedFont& requested, TSizedFont& f, hb_script_t script, bool rightToLeft,
                const std::vector<TRunChar>& run, bool atStart, bool atEnd, hb_buffer_t* buffer,
                long long& pen, TLayout& layout) {
    hb_buffer_clear_contents(buffer);
    for (const TRunChar& c : run) hb_buffer_add(buffer, c.Code, c.Cluster);
    hb_buffer_set_content_type(buffer, HB_BUFFER_CONTENT_TYPE_UNICODE);
    if (script == HB_SCRIPT_COMMON) script = HB_SCRIPT_LATIN;
    hb_buffer_set_script(buffer, script);
    hb_buffer_set_direction(buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_language(buffer, hb_language_get_default());
    unsigned flags = HB_BUFFER_FLAG_DEFAULT;
    if (atStart) flags |= HB_BUFFER_FLAG_BOT;
    if (atEnd) flags |= HB_BUFFER_FLAG_EOT;
    hb_buffer_set_flags(buffer, static_cast<hb_buffer_flags_t>(flags));
    hb_shape(ShaperOf(f), buffer, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, &count);
    for (unsigned i = 0; i < count; ++i) {
      const int x = static_cast<int>(std::min<long long>(pen, INT_MAX));
      if (info[i].codepoint == 0) {  // the face's .notdef
        layout.Glyphs.push_back({&requested, kBoxIndex, x, 0, info[i].cluster, requested.BoxAdvance});
        pen += requested.BoxAdvance;
        continue;
      }
      const long long left = pen + RoundPixels(position[i].x_offset);
      const int advance = RoundPixels(position[i].x_advance);
      layout.Glyphs.push_back({&f, info[i].codepoint,
                               static_cast<int>(std::clamp<long long>(left, INT_MIN, INT_MAX)),
                               -RoundPixels(position[i].y_offset), info[i].cluster, advance});
      pen += advance;
    }
  }

  // --- masks ---------------------------------------------------------------

  // The mask of a run: the glyphs' coverage (the stronger where they
  // overlap), then the underline and strike-out rows.
  void BuildMask(const TFontSpec& font, TSizedFont& sized, std::string_view text, TTextMask& mask) {
    const bool utf8 = TextEncoding() == TTextEncoding::Utf8;
    const TLayout* layout = utf8 ? &LayoutOf(font, sized, text) : nullptr;
    mask.Width = layout ? layout->Width : CodePageWidth(sized, text);
    mask.Height = layout && !text.empty() ? layout->Ascent + layout->Descent : sized.CellHeight();
    const int baseline = layout ? layout->Ascent : sized.Ascent;
    const auto stride = static_cast<std::size_t>(mask.Width);
    mask.Coverage.assign(stride * static_cast<std::size_t>(mask.Height), 0);
    mask.Colour.clear();
    if (layout) {
      for (const TPlacedGlyph& placed : layout->Glyphs) {
        // The layout's fonts and glyphs outlive the call: only BeginCall
        // lets cached glyphs go.
        TSizedFont& owner = const_cast<TSizedFont&>(*placed.Font);
        const TGlyph& glyph = IndexGlyph(owner, placed.Index);
        Blend(mask, glyph, placed.X + glyph.Left, baseline + placed.Y - glyph.Top);
      }
    } else {
      int pen = 0;
      for (char c : text) {
        const TGlyph& glyph = GlyphOf(sized, static_cast<std::uint8_t>(c));
        Blend(mask, glyph, pen + glyph.Left, sized.Ascent - glyph.Top);
        pen += glyph.Advance;
      }
    }
    if (font.Style.Contains(fsUnderline))
      FillRows(mask, baseline - sized.Ascent + sized.UnderlineTop, sized.UnderlineThickness);
    if (font.Style.Contains(fsStrikeOut))
      FillRows(mask, baseline - sized.Ascent + sized.StrikeOutTop, sized.StrikeOutThickness);
  }


  // Adds a glyph's coverage at (x0, y0), cut to the mask; overlapping glyphs
  // keep the stronger coverage.
  static void Blend(TTextMask& mask, const TGlyph& glyph, int x0, int y0) {
    const int left = std::max(0, -x0), top = std::max(0, -y0);
    const int right = std::min(glyph.Width, mask.Width - x0);
    const int bottom = std::min(glyph.Height, mask.Height - y0);
    if (!glyph.Colour.empty()) {
      // Colour pictures go over each other (source over, premultiplied).
      if (mask.Colour.empty()) mask.Colour.assign(mask.Coverage.size() * 4, 0);
      for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
          const std::uint8_t* in = glyph.Colour.data() + 4 * static_cast<std::size_t>(y * glyph.Width + x);
          std::uint8_t* out = mask.Colour.data() +
                              4 * (static_cast<std::size_t>(y0 + y) * static_cast<std::size_t>(mask.Width) +
                                   static_cast<std::size_t>(x0 + x));
          const unsigned keep = 255u - in[3];
          for (int c = 0; c < 4; ++c)
            out[c] = static_cast<std::uint8_t>(in[c] + (out[c] * keep + 127) / 255);
        }
      }
      return;
    }
    for (int y = top; y < bottom; ++y) {
      const std::uint8_t* in = glyph.Coverage.data() + static_cast<std::size_t>(y * glyph.Width);
      std::uint8_t* out = mask.Coverage.data() + static_cast<std::size_t>(y0 + y) *
                                                     static_cast<std::size_t>(mask.Width);
      for (int x = left; x < right; ++x) {
        std::uint8_t& pixel = out[x0 + x];
        pixel = std::max(pixel, in[x]);
      }
    }
  }

  static void FillRows(TTextMask& mask, int top, int count) {
    const int bottom = std::min(mask.Height, top + count);
    for (int y = std::max(0, top); y < bottom; ++y)
      std::fill_n(mask.Coverage.begin() + static_cast<std::ptrdiff_t>(y) * mask.Width, mask.Width,
                  kFull);
  }

  struct TLayoutKeyHash {
    std::size_t operator()(const std::pair<const TSizedFont*, std::string>& k) const {
      return std::hash<std::string>{}(k.second) ^
             (std::hash<const void*>{}(k.first) * 0x9E3779B97F4A7C15ull);
    }
  };

  TStyledFaces FStyledFaces;
  std::size_t FGlyphBudget;
  std::size_t FRunBudget;
  FT_Library FLibrary = nullptr;
  std::unique_ptr<TFontFinder> FFinder;
  TResolvedFace FDefault;
  hb_font_funcs_t* FAdvanceFuncs = nullptr;
  std::map<std::pair<std::string, int>, FT_Face> FFaces;  // null: not usable
  std::map<FT_Face, FT_Size> FProbes;  // per face, the size that finds em sizes
  std::map<FT_Face, hb_face_t*> FShaperFaces;
  std::map<std::tuple<std::string, bool, bool>, TResolvedFace> FResolved;
  std::map<std::tuple<std::string, bool, bool>, std::vector<TFallbackFace>> FFallbacks;
  std::map<std::tuple<FT_Face, int, bool, bool>, std::unique_ptr<TSizedFont>> FSized;
  std::map<TSpecKey, TSizedFont*> FSpecs;
  // Per requested sized font, the face each character looked up was given.
  std::unordered_map<const TSizedFont*, std::unordered_map<char32_t, const TSizedFont*>> FFaceChoices;
  std::unordered_map<const TSizedFont*, std::unordered_map<char32_t, const TSizedFont*>> FEmojiChoices;
  std::unordered_map<TGlyphKey, TCachedGlyph, TGlyphKeyHash> FGlyphs;
  std::size_t FGlyphBytes = 0;
  std::unordered_map<std::pair<const TSizedFont*, std::string>, TLayout, TLayoutKeyHash> FLayouts;
  std::pair<const TSizedFont*, std::string> FLayoutKey;  // reused for lookups
  std::size_t FLayoutBytes = 0;
  std::unordered_map<TRunKey, TCachedRun, TRunKeyHash> FRuns;
  std::size_t FRunBytes = 0;
  TRunKey FRunKey;  // reused for lookups
  std::uint64_t FClock = 0;
  // The last font asked for: most calls repeat it.
  TSizedFont* FLast = nullptr;
  std::string FLastName;
  int FLastHeight = 0;
  int FLastHeight64 = 0;
  bool FLastBold = false;
  bool FLastItalic = false;
};

}  // namespace

std::unique_ptr<TFontEngine> CreateFreeTypeEngine(TStyledFaces styledFaces,
                                                  std::size_t glyphCacheBytes,
                                                  std::size_t runCacheBytes) {
  return std::make_unique<TFreeTypeEngine>(styledFaces, glyphCacheBytes, runCacheBytes);
}

std::unique_ptr<TFontEngine> CreateFreeTypeEngine(TStyledFaces styledFaces,
                                                  std::size_t glyphCacheBytes) {
  return CreateFreeTypeEngine(styledFaces, glyphCacheBytes, kDefaultRunCacheBytes);
}

std::unique_ptr<TFontEngine> CreateFreeTypeEngine(TStyledFaces styledFaces) {
  return CreateFreeTypeEngine(styledFaces, kDefaultGlyphCacheBytes);
}

std::unique_ptr<TFontEngine> CreateFreeTypeEngine() {
  return CreateFreeTypeEngine(TStyledFaces::Installed);
}

std::pair<int, int> GlyphInkRows(TFontEngine& engine, const TFontSpec& font, std::string_view text) {
  if (auto* freeType = dynamic_cast<TFreeTypeEngine*>(&engine)) return freeType->InkRows(font, text);
  return {0, engine.TextHeight(font, text)};
}

TGlyphCacheStats GlyphCacheStats(TFontEngine& engine) {
  if (auto* freeType = dynamic_cast<TFreeTypeEngine*>(&engine)) return freeType->CacheStats();
  return {};
}

}  // namespace kyplat
