// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// Fitting text into a pixel width on a canvas. Widths are measured with the
// canvas's TextWidth in its current font; neither routine changes the canvas.
// The only break character is the space; the ellipsis marker is "..." (three
// full stops), measured like any other text. Cuts remove whole characters of
// the text encoding (kyplat::TextEncoding): in UTF-8 a multi-byte character is
// never split, and an invalid sequence goes as one character per maximal
// subpart.
//
// A word is the run from the front of the source up to and including the first
// space (the whole source when it holds none), so a word carries its trailing
// space and that space counts toward every candidate line.
//
// In UTF-8 a caption is a paragraph of Unicode text instead: a line may end
// at every line break opportunity (text_breaks.h), the white space at a
// line's end does not count toward its width, a segment too wide for a line
// alone is cut between grapheme clusters (at least one a line) and its rest
// opens the next line, so nothing is dropped and TakeLine adds no "...";
// FitText cuts between grapheme clusters. Both work in time linear in the
// text.

#include <cstdint>
#include <string>
#include <string_view>

#include "../platform/graphics/canvas.h"
#include "kybar_export.h"

namespace kybar {

// Word wrap, one line a call: takes from the front of Source the longest run
// of whole words whose width is strictly less than Width, removes it from
// Source and returns it as taken (spaces are never trimmed). A first word that
// does not fit alone is removed and cut, one character at a time from its end
// (its trailing space first), until word + "..." is strictly narrower than
// Width or fewer than 2 characters are left; the line is then word + "...".
// The cut characters are dropped. An empty Source gives an empty line; any
// other Source loses at least one character, so a loop until Source is empty
// ends. In UTF-8: the first line of Source broken as a paragraph (above),
// taken whole.
KYBAR_EXPORT std::string TakeLine(const kyplat::TCanvas& Canvas, std::string& Source, int Width);

// One line: Text itself when its width is at most Width; otherwise Text cut
// one character at a time from its end until text + "..." is at most Width or
// fewer than 2 characters are left, followed by "...". Unlike TakeLine a text
// exactly as wide as the limit fits. In UTF-8 the cut keeps whole grapheme
// clusters (fewer than 2 clusters left: the first stays), in the text's own
// paragraph direction.
KYBAR_EXPORT std::string FitText(const kyplat::TCanvas& Canvas, std::string_view Text, int Width);

// Where an item's text's wraps were found last: the component's own
// bookkeeping inside its text items, nothing for a program to set or read.
// Checked on every use against the canvas's font and the text itself, and
// dropped whenever what it points to may have moved, so it never gives
// another text's wrap.
struct KYBAR_EXPORT TWrapMemo {
  std::uint64_t Stamp = 0;
  void* Font = nullptr;
  void* Entry = nullptr;
  const std::string* Key = nullptr;
};

}  // namespace kybar
