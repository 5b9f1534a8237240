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

namespace kyplat {

struct TFontSpec {
  std::string Name = "MS Sans Serif";
  // Negative: the character (em) height in pixels. Positive: the cell height
  // (ascent + descent) in pixels. 0: the engine's default size.
  int Height = -11;
  TFontStyles Style;
};

// Coverage of a rendered run: Width x Height bytes, row-major, 0 = none,
// 255 = full. The mask's top-left corner is the text origin given to TextOut;
// Width equals TextWidth and Height equals TextHeight of the same run.
// Underline and strike-out lines are part of the mask.
struct TTextMask {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Coverage;
};

class TFontEngine {
 public:
  virtual ~TFontEngine() = default;
  virtual int TextWidth(const TFontSpec& font, std::string_view text) = 0;
  // The cell height of the font: the same for every text, empty included.
  virtual int TextHeight(const TFontSpec& font, std::string_view text) = 0;
  virtual TTextMask Render(const TFontSpec& font, std::string_view text) = 0;
  // True when, in this font and the current text encoding, the width of a
  // text cut just after a space is the sum of the widths of the two parts
  // (nothing is kerned or shaped across a space), for widths well inside the
  // int range. Measurers may then add up the widths of words instead of
  // measuring each run of them. The default, false, promises nothing.
  virtual bool WidthsAddAtSpaces(const TFontSpec& font);
  // The mask Render gives, held by the engine: valid until the engine's next
  // call. The canvas draws text through this; an engine may answer from a
  // cache of rendered runs. By default it renders into a mask of its own.
  virtual const TTextMask& RenderCached(const TFontSpec& font, std::string_view text);

 private:
  TTextMask FLastRun;
};

// The engine every canvas uses. Programs start with the FreeType engine; tests
// install the fixed face so that widths and pixels are exact.
TFontEngine& CurrentFontEngine();
void InstallFontEngine(std::unique_ptr<TFontEngine> engine);
// Counts the engines installed: a measure taken from CurrentFontEngine()
// holds, for the same font, text and text encoding, as long as this count
// stays the same (an engine's measures depend on nothing else).
std::uint64_t FontEngineGeneration();

// FreeType + fontconfig. A missing face falls back to a sans-serif face.
std::unique_ptr<TFontEngine> CreateFreeTypeEngine();

// The fixed test face: every character 6 pixels wide (every byte in
// Windows-1252; in UTF-8 every character, an invalid sequence being one
// character per maximal subpart), text height 13 whatever the requested
// height. Glyph pattern of a character other than the space, in its
// 6 x 13 cell: full coverage in columns 1 to 4 (1 to 5 when bold) and rows 3 to
// 9; the space draws nothing. Underline: row 11 across the cell; strike-out:
// row 6 across the cell. Italic changes nothing.
std::unique_ptr<TFontEngine> CreateFixedTestEngine();

}  // namespace kyplat
