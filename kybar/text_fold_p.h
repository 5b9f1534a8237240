// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// Folding text for the pane's find: lower case without accents, so that
// "Éte" finds "ete" and "ÉTÉ". Characters are read in the program's text
// encoding (the Windows-1252 characters are those of Latin-1 and a few
// more, so both encodings fold Latin letters alike). Covered: ASCII, Latin-1,
// Latin Extended-A (each letter to its base letter), the basic Greek and
// Cyrillic capitals (to their small letters); combining marks (U+0300 to
// U+036F) are dropped, so a decomposed "e" + U+0301 folds as "e". Anything
// else stands for itself.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kybar {

struct TFoldedText {
  std::u32string Text;
  // Offsets[i]: the byte where the character folded into Text[i] starts;
  // one more entry at the end, the text's size.
  std::vector<std::size_t> Offsets;
};

TFoldedText FoldText(std::string_view text);

// The first match of the folded needle in the text, as a byte range of the
// text ([begin, end)); false when there is none or the needle is empty.
bool FindFolded(const TFoldedText& text, const std::u32string& needle, std::size_t& begin,
                std::size_t& end);

}  // namespace kybar
