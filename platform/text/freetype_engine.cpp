// The FreeType engine: faces found by fontconfig, glyphs rendered by FreeType
// as antialiased coverage.
//
// [SECTION] Pixel arithmetic   26.6 values to whole pixels
// [SECTION] Cached state       faces, sized fonts, glyphs
// [SECTION] Engine             lookup, metrics, glyph loading, rendering
//
// Metrics of a sized font, in whole pixels, with y growing downwards and the
// baseline at row Ascent of the cell:
//   Ascent  = ceil(size ascender), Descent = ceil(-size descender)
//   cell    = Ascent + Descent = TextHeight, the same for every text
//   advance = the glyph's hinted advance rounded to a pixel; no kerning, so
//             TextWidth(a + b) == TextWidth(a) + TextWidth(b)
// A byte without a character, or whose glyph the face lacks, is a box: a
// rectangle outline as high as a capital letter, as wide as the digit zero.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <map>
#include <stdexcept>
#include <tuple>

#include "platform/text/code_page.h"
#include "platform/text/font_engine.h"
#include "platform/text/font_finder.h"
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
};

struct TResolvedFace {
  FT_Face Face = nullptr;
  bool SyntheticBold = false;
  bool SyntheticItalic = false;
};

struct TSizedFont {
  FT_Face Face = nullptr;
  FT_Size Size = nullptr;
  int EmPixels = 0;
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
  std::array<std::unique_ptr<TGlyph>, 256> Glyphs;

  int CellHeight() const { return Ascent + Descent; }
};

using TSpecKey = std::tuple<std::string, int, bool, bool>;  // name, height, bold, italic

// [SECTION] Engine -----------------------------------------------------------

class TFreeTypeEngine final : public TFontEngine {
 public:
  explicit TFreeTypeEngine(TStyledFaces styledFaces) : FStyledFaces(styledFaces) {
    if (FT_Init_FreeType(&FLibrary) != 0)
      throw std::runtime_error("FreeType could not be initialised (FT_Init_FreeType failed)");
    try {
      FFinder = std::make_unique<TFontFinder>();
      FDefault = FindFace(false, "sans-serif", false, false);
      if (!FDefault.Face)
        throw std::runtime_error(
            "no usable font face: fontconfig finds no scalable sans-serif font file "
            "(install fonts-liberation2 or fonts-dejavu-core)");
    } catch (...) {
      Release();
      throw;
    }
  }

  ~TFreeTypeEngine() override { Release(); }

  TFreeTypeEngine(const TFreeTypeEngine&) = delete;
  TFreeTypeEngine& operator=(const TFreeTypeEngine&) = delete;

  int TextWidth(const TFontSpec& font, std::string_view text) override {
    TSizedFont& sized = Sized(font);
    long long width = 0;
    for (char c : text) width += GlyphOf(sized, static_cast<std::uint8_t>(c)).Advance;
    return static_cast<int>(std::min<long long>(width, INT_MAX));
  }

  int TextHeight(const TFontSpec& font, std::string_view) override {
    return Sized(font).CellHeight();
  }

  TTextMask Render(const TFontSpec& font, std::string_view text) override {
    TSizedFont& sized = Sized(font);
    TTextMask mask;
    mask.Width = TextWidth(font, text);
    mask.Height = sized.CellHeight();
    const auto stride = static_cast<std::size_t>(mask.Width);
    mask.Coverage.assign(stride * static_cast<std::size_t>(mask.Height), 0);
    int pen = 0;
    for (char c : text) {
      const TGlyph& glyph = GlyphOf(sized, static_cast<std::uint8_t>(c));
      Blend(mask, glyph, pen + glyph.Left, sized.Ascent - glyph.Top);
      pen += glyph.Advance;
    }
    if (font.Style.Contains(fsUnderline))
      FillRows(mask, sized.UnderlineTop, sized.UnderlineThickness);
    if (font.Style.Contains(fsStrikeOut))
      FillRows(mask, sized.StrikeOutTop, sized.StrikeOutThickness);
    return mask;
  }

 private:
  void Release() {
    FSpecs.clear();
    FSized.clear();  // the sizes go with their faces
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
    if (face && !FT_IS_SCALABLE(face)) {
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
      if (FT_Face face = OpenFace(location))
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
    if (FLast && FLastHeight == font.Height && FLastBold == bold && FLastItalic == italic &&
        FLastName == font.Name)
      return *FLast;
    const TSpecKey key(font.Name, font.Height, bold, italic);
    auto it = FSpecs.find(key);
    if (it == FSpecs.end()) {
      const TResolvedFace resolved = Resolve(font.Name, bold, italic);
      const int em = EmPixelsFor(resolved.Face, font.Height);
      it = FSpecs.emplace(key, &SizedFont(resolved, em)).first;
    }
    FLast = it->second;
    FLastName = font.Name;
    FLastHeight = font.Height;
    FLastBold = bold;
    FLastItalic = italic;
    return *FLast;
  }

  TSizedFont& SizedFont(const TResolvedFace& resolved, int em) {
    const auto key = std::make_tuple(resolved.Face, em, resolved.SyntheticBold,
                                     resolved.SyntheticItalic);
    auto it = FSized.find(key);
    if (it != FSized.end()) return *it->second;
    auto sized = std::make_unique<TSizedFont>();
    sized->Face = resolved.Face;
    sized->EmPixels = em;
    sized->SyntheticBold = resolved.SyntheticBold;
    sized->SyntheticItalic = resolved.SyntheticItalic;
    if (FT_New_Size(resolved.Face, &sized->Size) != 0)
      throw std::runtime_error("FreeType could not create a font size");
    FT_Activate_Size(sized->Size);
    FT_Set_Pixel_Sizes(resolved.Face, 0, static_cast<FT_UInt>(em));
    Measure(*sized);
    return *FSized.emplace(key, std::move(sized)).first->second;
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
    if (capHeight <= 0 && LoadOutline(f, 'H')) capHeight = RoundPixels(face->glyph->metrics.horiBearingY);
    if (capHeight <= 0) capHeight = f.EmPixels * 7 / 10;
    f.BoxHeight = std::clamp(capHeight, 1, std::max(1, f.Ascent));
    f.BoxAdvance = LoadOutline(f, '0') ? RoundPixels(face->glyph->advance.x + f.BoldStrength)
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

  // --- glyphs --------------------------------------------------------------

  // Loads the outline of a code point into the face's glyph slot, hinted
  // lightly and with the synthetic styles applied. False when the face lacks
  // the glyph or cannot load it as an outline.
  static bool LoadOutline(const TSizedFont& f, char32_t code) {
    const FT_UInt index = code ? FT_Get_Char_Index(f.Face, code) : 0;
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

  const TGlyph& GlyphOf(TSizedFont& f, std::uint8_t byte) {
    std::unique_ptr<TGlyph>& glyph = f.Glyphs[byte];
    if (!glyph) glyph = std::make_unique<TGlyph>(LoadGlyph(f, byte));
    return *glyph;
  }

  static TGlyph LoadGlyph(const TSizedFont& f, std::uint8_t byte) {
    if (!LoadOutline(f, CodePageToUnicode(byte))) return BoxGlyph(f);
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

  // --- masks ---------------------------------------------------------------

  // Adds a glyph's coverage at (x0, y0), cut to the mask; overlapping glyphs
  // keep the stronger coverage.
  static void Blend(TTextMask& mask, const TGlyph& glyph, int x0, int y0) {
    const int left = std::max(0, -x0), top = std::max(0, -y0);
    const int right = std::min(glyph.Width, mask.Width - x0);
    const int bottom = std::min(glyph.Height, mask.Height - y0);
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

  TStyledFaces FStyledFaces;
  FT_Library FLibrary = nullptr;
  std::unique_ptr<TFontFinder> FFinder;
  TResolvedFace FDefault;
  std::map<std::pair<std::string, int>, FT_Face> FFaces;  // null: not usable
  std::map<FT_Face, FT_Size> FProbes;  // per face, the size that finds em sizes
  std::map<std::tuple<std::string, bool, bool>, TResolvedFace> FResolved;
  std::map<std::tuple<FT_Face, int, bool, bool>, std::unique_ptr<TSizedFont>> FSized;
  std::map<TSpecKey, TSizedFont*> FSpecs;
  // The last font asked for: most calls repeat it.
  TSizedFont* FLast = nullptr;
  std::string FLastName;
  int FLastHeight = 0;
  bool FLastBold = false;
  bool FLastItalic = false;
};

}  // namespace

std::unique_ptr<TFontEngine> CreateFreeTypeEngine(TStyledFaces styledFaces) {
  return std::make_unique<TFreeTypeEngine>(styledFaces);
}

std::unique_ptr<TFontEngine> CreateFreeTypeEngine() {
  return CreateFreeTypeEngine(TStyledFaces::Installed);
}

}  // namespace kyplat
