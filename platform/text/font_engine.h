// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// Text rendering seam between the canvas and a font engine. The canvas asks an
// engine for metrics and for a coverage mask of a run of text; it then blends
// the mask into its bitmap in the font colour, honouring its clip. Strings are
// byte strings in the program's text encoding (encoding.h): Windows-1252, one
// byte one character, unless the program chose UTF-8.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../graphics/font_style.h"
#include "text_breaks.h"
#include "kybar_export.h"

namespace kyplat {

struct KYBAR_EXPORT TFontSpec {
  std::string Name = "MS Sans Serif";
  // Negative: the character (em) height in pixels. Positive: the cell height
  // (ascent + descent) in pixels. 0: the engine's default size.
  int Height = -11;
  TFontStyles Style;
  // The direction of the paragraph the text is a line of (UTF-8): Auto takes
  // it from the text's own first strong character; a wrapped line of a
  // paragraph is laid out in the paragraph's direction, so its neutral
  // characters and its runs of the other direction are ordered as they are in
  // the whole paragraph.
  TTextDirection Direction = TTextDirection::Auto;
  // When above 0: the character (em) height in 64ths of a pixel, for an
  // engine that draws between whole pixels (TFont::Height64); Height then
  // holds the whole-pixel size next to it.
  int Height64 = 0;
  // Empty, or (UTF-8) one byte per byte of the text: the bidi embedding
  // level of the character that starts there as the whole paragraph resolves
  // it (ParagraphLevels of the paragraph, from the line's first byte). The
  // line is then reordered with these levels and its own end (rule L1), so
  // neutrals at a line's ends take the direction they have in the paragraph.
  // The view must hold while the engine is called; anything else is ignored.
  std::string_view Levels;
};

// Coverage of a rendered run: Width x Height bytes, row-major, 0 = none,
// 255 = full. The mask's top-left corner is the text origin given to TextOut;
// Width equals TextWidth and Height equals TextHeight of the same run.
// Underline and strike-out lines are part of the mask.
struct KYBAR_EXPORT TTextMask {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Coverage;
  // Empty, or Width x Height BGRA pixels premultiplied by their alpha: the
  // colour glyphs (emoji pictures, coloured layers) of the run, drawn first,
  // over the background; the coverage then blends the font colour over them.
  std::vector<std::uint8_t> Colour;
};

// The characters of a text as the engine lays out the whole text.
struct KYBAR_EXPORT TCharacterMeasures {
  // Per byte of the text: the advance of the character that starts there (for
  // the first character of a shaped cluster, the advances of the cluster's
  // glyphs), 0 at every other byte.
  std::vector<int> Advances;
  // Per byte, or empty when every character is drawn in the font's own cell:
  // the ascent and descent of the face that draws the character starting
  // there (0 at every other byte). The TextHeight of a run of the text is the
  // larger of Ascent and the run's ascents plus the larger of Descent and its
  // descents.
  std::vector<std::int16_t> Ascents;
  std::vector<std::int16_t> Descents;
  // The requested font's own cell, above and below the baseline.
  int Ascent = 0;
  int Descent = 0;
  // True when the TextWidth of every run of whole characters of the text is
  // the sum of the advances in it (as long as that sum stays well inside the
  // int range). Otherwise the advances are those of the whole text's layout,
  // and a run laid out on its own may differ at its ends (kerning, joining).
  bool Exact = false;
};

class KYBAR_EXPORT TFontEngine {
 public:
  virtual ~TFontEngine() = default;
  virtual int TextWidth(const TFontSpec& font, std::string_view text) = 0;
  // The cell height of the font: the same for every text, empty included. In
  // UTF-8 the height of the line the text makes: the largest ascent plus the
  // largest descent of the faces that draw its characters, the requested
  // font's among them (so at least its cell, and the same for every text it
  // draws alone).
  virtual int TextHeight(const TFontSpec& font, std::string_view text) = 0;
  virtual TTextMask Render(const TFontSpec& font, std::string_view text) = 0;
  // True when, in this font and the current text encoding, the width of a
  // text cut just after a space is the sum of the widths of the two parts
  // (nothing is kerned or shaped across a space), for widths well inside the
  // int range. Measurers may then add up the widths of words instead of
  // measuring each run of them. The default, false, promises nothing.
  virtual bool WidthsAddAtSpaces(const TFontSpec& font);
  // What line breaking needs of every character of Text as the whole text
  // is laid out (TCharacterMeasures). By default each character is measured
  // on its own, in the font's own cell, and the measures are not exact.
  virtual void MeasureCharacters(const TFontSpec& font, std::string_view text,
                                 TCharacterMeasures& measures);
  // The mask Render gives, held by the engine: valid until the engine's next
  // call. The canvas draws text through this; an engine may answer from a
  // cache of rendered runs. By default it renders into a mask of its own.
  virtual const TTextMask& RenderCached(const TFontSpec& font, std::string_view text);

 private:
  TTextMask FLastRun;
};

// The engine every canvas uses. Programs start with the FreeType engine; tests
// install the fixed face so that widths and pixels are exact.
KYBAR_EXPORT TFontEngine& CurrentFontEngine();
KYBAR_EXPORT void InstallFontEngine(std::unique_ptr<TFontEngine> engine);
// Counts the engines installed: a measure taken from CurrentFontEngine()
// holds, for the same font, text and text encoding, as long as this count
// stays the same (an engine's measures depend on nothing else).
KYBAR_EXPORT std::uint64_t FontEngineGeneration();

// FreeType + fontconfig. A missing face falls back to a sans-serif face.
KYBAR_EXPORT std::unique_ptr<TFontEngine> CreateFreeTypeEngine();

// The fixed test face: every character 6 pixels wide (every byte in
// Windows-1252; in UTF-8 every character, an invalid sequence being one
// character per maximal subpart), text height 13 whatever the requested
// height. Glyph pattern of a character other than the space, in its
// 6 x 13 cell: full coverage in columns 1 to 4 (1 to 5 when bold) and rows 3 to
// 9; the space draws nothing. Underline: row 11 across the cell; strike-out:
// row 6 across the cell. Italic changes nothing.
KYBAR_EXPORT std::unique_ptr<TFontEngine> CreateFixedTestEngine();

}  // namespace kyplat
