// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// Line breaks, grapheme clusters and paragraph direction (text_breaks.h).
//
// ICU's iterators read the UTF-8 bytes in place (a UText over the string), so
// their positions are byte offsets. ICU reads an ill-formed sequence as
// U+FFFD per maximal subpart, as the decoder of encoding.h does; a position
// that should still fall inside one of our characters moves on to the
// character's end. One iterator of each kind is made on first use and kept
// (the GUI thread's).

#include "platform/text/text_breaks.h"

#include <fribidi.h>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace kyplat {

namespace {

struct TBreakIteratorDeleter {
  void operator()(UBreakIterator* it) const { ubrk_close(it); }
};
using TBreakIterator = std::unique_ptr<UBreakIterator, TBreakIteratorDeleter>;

UBreakIterator* Iterator(UBreakIteratorType type) {
  static TBreakIterator line, character;
  TBreakIterator& kept = type == UBRK_LINE ? line : character;
  if (!kept) {
    UErrorCode status = U_ZERO_ERROR;
    kept.reset(ubrk_open(type, "", nullptr, 0, &status));
    if (U_FAILURE(status)) kept.reset();
  }
  return kept.get();
}

// Runs Visit(pos, ruleStatus) for every boundary after 0 of an ICU iterator
// over Text, each moved to a character boundary of ours and given once.
// False when ICU could not be used.
template <typename TVisit>
bool IcuBoundaries(UBreakIteratorType type, std::string_view text, TVisit&& visit) {
  UBreakIterator* it = Iterator(type);
  if (it == nullptr) return false;
  UErrorCode status = U_ZERO_ERROR;
  UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<std::int64_t>(text.size()), &status);
  if (U_FAILURE(status)) return false;
  ubrk_setUText(it, utext, &status);
  if (U_FAILURE(status)) {
    utext_close(utext);
    return false;
  }
  std::size_t last = 0;  // the last boundary given
  std::size_t next = 0;  // the next character boundary of ours at or after `last`
  for (std::int32_t pos = ubrk_following(it, 0); pos != UBRK_DONE; pos = ubrk_next(it)) {
    std::size_t at = std::min(static_cast<std::size_t>(pos), text.size());
    while (next < at) next = NextCharacter(text, next, TTextEncoding::Utf8);
    at = next;
    if (at <= last) continue;
    visit(at, ubrk_getRuleStatus(it));
    last = at;
  }
  // The iterator keeps no pointer into the text once it is given another.
  static const char kEmpty[] = "";
  UText* empty = utext_openUTF8(nullptr, kEmpty, 0, &status);
  ubrk_setUText(it, empty, &status);
  utext_close(empty);
  utext_close(utext);
  if (last < text.size()) visit(text.size(), 0);
  return true;
}

}  // namespace

std::vector<TLineBreak> LineBreaks(std::string_view text, TTextEncoding encoding) {
  std::vector<TLineBreak> breaks;
  if (encoding == TTextEncoding::Utf8) {
    // The line rules allow a break between a space and a combining mark that
    // follows it, where the two make one grapheme cluster: such a break moves
    // on to the cluster's end, so a line never ends inside a character.
    const std::vector<std::size_t> ends = GraphemeEnds(text, encoding);
    const bool done = IcuBoundaries(UBRK_LINE, text, [&](std::size_t pos, std::int32_t rule) {
      const auto end = std::lower_bound(ends.begin(), ends.end(), pos);
      if (end != ends.end()) pos = *end;
      const bool hard = rule >= UBRK_LINE_HARD && rule < UBRK_LINE_HARD_LIMIT;
      if (!breaks.empty() && breaks.back().Pos >= pos) {
        breaks.back().Hard = breaks.back().Hard || hard;
        return;
      }
      breaks.push_back({pos, hard});
    });
    if (done) return breaks;
    breaks.clear();
  }
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == ' ') breaks.push_back({i + 1, false});
  if (!text.empty() && (breaks.empty() || breaks.back().Pos != text.size()))
    breaks.push_back({text.size(), false});
  return breaks;
}

std::vector<TLineBreak> LineBreaks(std::string_view text) { return LineBreaks(text, TextEncoding()); }

std::vector<std::size_t> GraphemeEnds(std::string_view text, TTextEncoding encoding) {
  std::vector<std::size_t> ends;
  if (encoding == TTextEncoding::Utf8) {
    if (IcuBoundaries(UBRK_CHARACTER, text, [&](std::size_t pos, std::int32_t) { ends.push_back(pos); }))
      return ends;
    ends.clear();
  }
  for (std::size_t pos = 0; pos < text.size();) ends.push_back(pos = NextCharacter(text, pos, encoding));
  return ends;
}

std::vector<std::size_t> GraphemeEnds(std::string_view text) { return GraphemeEnds(text, TextEncoding()); }

bool HangsAtLineEnd(char32_t code) {
  if (code == 0x20 || code == 0x3000 || code == 0x09) return true;
  return u_isWhitespace(static_cast<UChar32>(code)) != 0;
}

TTextDirection ParagraphDirection(std::string_view text, TTextEncoding encoding) {
  if (encoding != TTextEncoding::Utf8) return TTextDirection::LeftToRight;
  // The first strong character outside isolates (rules P2 and P3).
  int isolates = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const TCharacter c = DecodeCharacter(text, pos, encoding);
    pos += c.Size;
    if (!c.Valid) continue;
    const FriBidiCharType type = fribidi_get_bidi_type(c.Code);
    if (type == FRIBIDI_TYPE_LRI || type == FRIBIDI_TYPE_RLI || type == FRIBIDI_TYPE_FSI) {
      ++isolates;
    } else if (type == FRIBIDI_TYPE_PDI) {
      if (isolates > 0) --isolates;
    } else if (isolates == 0) {
      if (type == FRIBIDI_TYPE_LTR) return TTextDirection::LeftToRight;
      if (type == FRIBIDI_TYPE_RTL || type == FRIBIDI_TYPE_AL) return TTextDirection::RightToLeft;
    }
  }
  return TTextDirection::LeftToRight;
}

std::string ParagraphLevels(std::string_view text, TTextDirection direction) {
  std::vector<FriBidiChar> codes;
  std::vector<std::size_t> starts;
  bool rightToLeft = direction == TTextDirection::RightToLeft;
  for (std::size_t pos = 0; pos < text.size();) {
    const TCharacter c = DecodeCharacter(text, pos, TTextEncoding::Utf8);
    const bool box = !c.Valid || IsControlCharacter(c.Code);
    codes.push_back(box ? kReplacementCharacter : c.Code);
    starts.push_back(pos);
    pos += c.Size;
  }
  if (codes.empty() || codes.size() > static_cast<std::size_t>(INT32_MAX)) return {};
  const auto count = static_cast<FriBidiStrIndex>(codes.size());
  std::vector<FriBidiCharType> types(codes.size());
  fribidi_get_bidi_types(codes.data(), count, types.data());
  for (FriBidiCharType t : types)
    if (t == FRIBIDI_TYPE_RTL || t == FRIBIDI_TYPE_AL || t == FRIBIDI_TYPE_RLE ||
        t == FRIBIDI_TYPE_RLO || t == FRIBIDI_TYPE_RLI || t == FRIBIDI_TYPE_FSI)
      rightToLeft = true;
  if (!rightToLeft) return {};
  std::vector<FriBidiBracketType> brackets(codes.size());
  fribidi_get_bracket_types(codes.data(), count, types.data(), brackets.data());
  FriBidiParType base = direction == TTextDirection::RightToLeft   ? FRIBIDI_PAR_RTL
                        : direction == TTextDirection::LeftToRight ? FRIBIDI_PAR_LTR
                                                                   : FRIBIDI_PAR_ON;
  std::vector<FriBidiLevel> levels(codes.size(), 0);
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), count, &base,
                                          levels.data()) == 0)
    return {};
  std::string out(text.size(), '\0');
  for (std::size_t i = 0; i < codes.size(); ++i) out[starts[i]] = static_cast<char>(levels[i]);
  return out;
}

TTextDirection ParagraphDirection(std::string_view text) {
  return ParagraphDirection(text, TextEncoding());
}

}  // namespace kyplat
