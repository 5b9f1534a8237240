// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// Internal to the component: the items' text wrapped to a width, remembered.
//
// A layout pass runs on every animation tick and every change of width and
// wraps every caption and text line again. The wrap of a text is a function
// of the font engine, the text encoding, the canvas's font (name, height,
// style), the text and the width, so it is remembered under exactly those and
// never goes stale: the same layout again is a lookup, and a new width is
// worked out from the widths of the text's runs of words, each measured once
// (added up from single words where the engine says widths add at spaces).
// Every width is the one the canvas's TextWidth gives for the whole line.
//
// What is remembered is bounded: per font, the texts of the last two
// generations of up to kTextsPerGeneration texts, a few widths per text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text_fit.h"
#include "../platform/graphics/canvas.h"

namespace kybar {

// One line of a wrapped text: Length bytes of the text from Begin, followed
// by "..." when Ellipsis (a first word cut to fit, Windows-1252 only); Width
// is the canvas's TextWidth of that whole line and Height its TextHeight, in
// the paragraph's direction (the line's own fonts in UTF-8; the text height
// of the font in Windows-1252).
struct TWrappedLine {
  std::size_t Begin = 0;
  std::size_t Length = 0;
  int Width = 0;
  int Height = 0;
  bool Ellipsis = false;
};

struct TWrappedText {
  int Height = 0;  // the canvas's TextHeight("A") in the font
  std::vector<TWrappedLine> Lines;  // at least one
  // The paragraph's direction (never Auto): each line is drawn in it (the
  // canvas's SetTextDirection), and a right-to-left paragraph's lines align
  // to the right edge of their box. Always LeftToRight in Windows-1252.
  kyplat::TTextDirection Direction = kyplat::TTextDirection::LeftToRight;
  // The paragraph's bidi levels (kyplat::ParagraphLevels, one byte per byte
  // of the text; empty when all are 0): a line is drawn with its part of them
  // (LineLevels, the canvas's SetTextLevels). A view into what is
  // remembered, valid as long as the wrap itself.
  std::string_view Levels;
};

// The lines that `do line = TakeLine(Canvas, rest, Width); while (!rest.empty())`
// gives for rest = Text, each with its width (in UTF-8 the lines of the whole
// text broken at once, of which TakeLine gives the first). The reference holds until the
// next call of a function declared here. Memo (text_fit.h), when given,
// speeds up the next call for the same text.
const TWrappedText& WrapText(const kyplat::TCanvas& Canvas, const std::string& Text, int Width,
                             TWrapMemo* Memo = nullptr);

// The canvas's TextHeight("A") in its current font, remembered the same way.
int LineTextHeight(const kyplat::TCanvas& Canvas);

// The text of a line: a view into Text, or the cut and "..." held in Scratch.
std::string_view LineText(const std::string& Text, const TWrappedLine& Line, std::string& Scratch);

// Lets every remembered wrap and width go.
void ForgetTextMeasures();

// How many texts are remembered (over every font).
std::size_t TextMeasuresHeld();

inline constexpr std::size_t kTextsPerGeneration = 8192;

// The x of a wrapped line in a box of Width from Left: Left, or for a
// right-to-left paragraph the box's right edge less the line's width (Left
// when the line is wider than the box). On a mirrored canvas (a right-to-left
// bar) always Left, which is the box's right on screen: there every line
// starts against the icon side.
int LineLeft(const kyplat::TCanvas& Canvas, const TWrappedText& Wrap, const TWrappedLine& Line,
             int Left, int Width);

// The direction a canvas lays the wrap's lines out in: the paragraph's in
// UTF-8, Auto (which changes nothing) in Windows-1252.
kyplat::TTextDirection TextDirectionOf(const TWrappedText& Wrap);

// The line's part of the paragraph's levels (empty when the paragraph has
// none).
std::string_view LineLevels(const TWrappedText& Wrap, const TWrappedLine& Line);

// UTF-8 only: the first line of Text as WrapText breaks it (its length in
// bytes; Ellipsis is never set), the whole text when it is empty.
TWrappedLine FirstLine(const kyplat::TCanvas& Canvas, std::string_view Text, int Width);

// TakeLine's cut of a first word that does not fit: characters dropped from
// the end of Word until Word + "..." is strictly narrower than Width or fewer
// than 2 characters are left. Returns the kept front part (without the
// marker) and sets CutWidth to the TextWidth of the kept part + "...".
std::string CutWord(const kyplat::TCanvas& Canvas, std::string_view Word, int Width, int& CutWidth);

}  // namespace kybar
