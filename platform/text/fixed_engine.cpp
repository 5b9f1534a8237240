// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The fixed test face: a font whose metrics and pixels follow from a few
// constants, so that tests can assert exact widths and coverage.
//
//   cell          6 x 13 per character of the text encoding (per byte in
//                 Windows-1252), whatever the requested height
//   glyph         every character but the space: 255 in columns 1..4 (1..5
//                 when bold), rows 3..9 of its cell; the space: nothing
//   underline     row 11 across the cell
//   strike-out    row 6 across the cell
//   italic        no effect

#include <algorithm>
#include <climits>
#include <cstddef>

#include "platform/text/encoding.h"
#include "platform/text/font_engine.h"

namespace kyplat {

namespace {

constexpr int kCellWidth = 6;
constexpr int kCellHeight = 13;
constexpr int kGlyphTop = 3;
constexpr int kGlyphBottom = 9;  // inclusive
constexpr int kGlyphLeft = 1;
constexpr int kGlyphRight = 4;      // inclusive
constexpr int kGlyphRightBold = 5;  // inclusive
constexpr int kUnderlineRow = 11;
constexpr int kStrikeOutRow = 6;
constexpr std::uint8_t kFull = 255;

class TFixedTestEngine final : public TFontEngine {
 public:
  int TextWidth(const TFontSpec&, std::string_view text) override {
    // Saturates instead of overflowing for texts of more than INT_MAX pixels.
    const std::size_t count = CharacterCount(text);
    return static_cast<int>(std::min<std::size_t>(count, INT_MAX / kCellWidth)) * kCellWidth;
  }

  int TextHeight(const TFontSpec&, std::string_view) override { return kCellHeight; }

  // Characters add up, and a space is a character of its own in either
  // encoding (it is never part of a UTF-8 sequence).
  bool WidthsAddAtSpaces(const TFontSpec&) override { return true; }

  void MeasureCharacters(const TFontSpec&, std::string_view text,
                         TCharacterMeasures& measures) override {
    measures.Advances.assign(text.size(), 0);
    measures.Ascents.clear();
    measures.Descents.clear();
    measures.Ascent = kCellHeight;
    measures.Descent = 0;
    measures.Exact = true;
    for (std::size_t pos = 0; pos < text.size(); pos = NextCharacter(text, pos))
      measures.Advances[pos] = kCellWidth;
  }

  TTextMask Render(const TFontSpec& font, std::string_view text) override {
    TTextMask mask;
    mask.Width = TextWidth(font, text);
    mask.Height = kCellHeight;
    mask.Coverage.assign(static_cast<std::size_t>(mask.Width) * kCellHeight, 0);
    const int right = font.Style.Contains(fsBold) ? kGlyphRightBold : kGlyphRight;
    // Cells past the saturated width are cut off.
    const std::size_t cells = static_cast<std::size_t>(mask.Width / kCellWidth);
    std::size_t cell = 0;
    for (std::size_t i = 0; i < text.size() && cell < cells; i = NextCharacter(text, i), ++cell) {
      if (text[i] == ' ') continue;
      const int cellX = static_cast<int>(cell) * kCellWidth;
      for (int y = kGlyphTop; y <= kGlyphBottom; ++y)
        for (int x = kGlyphLeft; x <= right; ++x) At(mask, cellX + x, y) = kFull;
    }
    if (font.Style.Contains(fsUnderline)) FillRow(mask, kUnderlineRow);
    if (font.Style.Contains(fsStrikeOut)) FillRow(mask, kStrikeOutRow);
    return mask;
  }

 private:
  static std::uint8_t& At(TTextMask& mask, int x, int y) {
    return mask.Coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(mask.Width) +
                         static_cast<std::size_t>(x)];
  }
  static void FillRow(TTextMask& mask, int y) {
    for (int x = 0; x < mask.Width; ++x) At(mask, x, y) = kFull;
  }
};

}  // namespace

std::unique_ptr<TFontEngine> CreateFixedTestEngine() {
  return std::make_unique<TFixedTestEngine>();
}

}  // namespace kyplat
