// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// Where a text may be broken into lines, where its user-perceived characters
// begin and end, and which way its paragraph runs, in the program's text
// encoding (encoding.h).
//
// UTF-8: line break opportunities are those of the Unicode line breaking
// algorithm, with dictionary breaking for Thai, Lao, Khmer and Burmese (ICU's
// line break iterator); characters are grapheme clusters (ICU's character
// iterator: a base with its marks, a flag, an emoji sequence joined by ZWJ, a
// Hangul syllable, CR LF); the paragraph direction is that of the first
// strong character (FriBidi), left to right when there is none.
//
// Windows-1252: a line may break after every space and nowhere else, every
// byte is a character, and every paragraph runs left to right.
//
// Every position is a byte offset of the text at a character boundary of the
// encoding (never inside a UTF-8 sequence). Texts of any length and any
// bytes are accepted; an invalid sequence is a character of its own.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "encoding.h"
#include "kybar_export.h"

namespace kyplat {

struct KYBAR_EXPORT TLineBreak {
  std::size_t Pos = 0;  // a line may end here (0 < Pos <= text size)
  bool Hard = false;    // it must end here (after a line feed, a paragraph separator...)
};

// The break opportunities of Text in increasing order; the last is the text's
// end (none for an empty text).
KYBAR_EXPORT std::vector<TLineBreak> LineBreaks(std::string_view text, TTextEncoding encoding);
KYBAR_EXPORT std::vector<TLineBreak> LineBreaks(std::string_view text);

// The ends of the grapheme clusters of Text in increasing order (each > 0,
// the last the text's end; none for an empty text).
KYBAR_EXPORT std::vector<std::size_t> GraphemeEnds(std::string_view text, TTextEncoding encoding);
KYBAR_EXPORT std::vector<std::size_t> GraphemeEnds(std::string_view text);

// True for a character that hangs at the end of a line: white space (the
// space, the ideographic space, tabs, line ends), never a no-break space.
// Such characters at a line's end do not count toward its width in UTF-8.
KYBAR_EXPORT bool HangsAtLineEnd(char32_t code);

enum class TTextDirection : std::uint8_t {
  Auto,         // from the text's first strong character
  LeftToRight,
  RightToLeft,
};

// The bidi embedding levels of a paragraph in a direction (Auto: from its
// first strong character), FriBidi's, one byte per byte of Text at the byte
// where each character starts (0 at the others), before any line's end is
// reset (rule L1); empty when every level is 0 (a left-to-right paragraph
// without right-to-left characters). Invalid sequences and control
// characters count as U+FFFD.
KYBAR_EXPORT std::string ParagraphLevels(std::string_view text, TTextDirection direction);

// The direction of a paragraph: LeftToRight or RightToLeft, never Auto.
KYBAR_EXPORT TTextDirection ParagraphDirection(std::string_view text, TTextEncoding encoding);
KYBAR_EXPORT TTextDirection ParagraphDirection(std::string_view text);

}  // namespace kyplat
