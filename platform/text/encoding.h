// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// The text encoding of the whole program. Strings of the platform layer and
// of the component are byte strings in this encoding:
//
//   Windows1252  the default: one byte, one character (the system code page,
//                see code_page.h); bytes that Windows-1252 leaves undefined are
//                characters without a glyph
//   Utf8         one to four bytes a character; a byte sequence that is not
//                UTF-8 (a stray continuation byte, a lead byte without its
//                continuation bytes, an overlong form, a surrogate, a value
//                past U+10FFFF) is one invalid character per maximal subpart,
//                as Unicode recommends for replacement
//
// Text fitting steps through strings one character at a time with these
// functions, and the font engines draw a box for a character that is not
// valid, so a string is never cut inside a character and never read past its
// end. The encoding is chosen once, early, on the GUI thread; changing it
// later changes how every string is read from then on.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include "kybar_export.h"

namespace kyplat {

enum class TTextEncoding { Windows1252, Utf8 };

// Application-wide. A program that never calls it reads Windows-1252.
KYBAR_EXPORT void SetTextEncoding(TTextEncoding encoding);
KYBAR_EXPORT TTextEncoding TextEncoding();
// True once the program called SetTextEncoding (whatever it chose), so that a
// library can pick its own preference only when the program made no choice.
KYBAR_EXPORT bool TextEncodingChosen();

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// One character of a string.
struct KYBAR_EXPORT TCharacter {
  // The code point; kReplacementCharacter when Valid is false.
  char32_t Code = kReplacementCharacter;
  // Its length in bytes: at least 1 inside the string, never past its end.
  std::size_t Size = 1;
  // False for an invalid UTF-8 sequence and for a byte Windows-1252 leaves
  // undefined: there is no character to draw, the engines draw a box.
  bool Valid = false;
};

// The character that starts at byte Pos of Text. Pos at or past the end gives
// an invalid character of Size 0.
KYBAR_EXPORT TCharacter DecodeCharacter(std::string_view text, std::size_t pos, TTextEncoding encoding);
KYBAR_EXPORT TCharacter DecodeCharacter(std::string_view text, std::size_t pos);  // in TextEncoding()

// The boundary after the character at Pos: Text.size() at most. Pos at or
// past the end gives Text.size().
KYBAR_EXPORT std::size_t NextCharacter(std::string_view text, std::size_t pos, TTextEncoding encoding);
KYBAR_EXPORT std::size_t NextCharacter(std::string_view text, std::size_t pos);

// The start of the character that ends at the boundary End (0 < End <=
// Text.size()); 0 for End 0. Stepping back from Text.size() visits the same
// boundaries as stepping forward from 0.
KYBAR_EXPORT std::size_t PreviousCharacter(std::string_view text, std::size_t end, TTextEncoding encoding);
KYBAR_EXPORT std::size_t PreviousCharacter(std::string_view text, std::size_t end);

// The number of characters of Text.
KYBAR_EXPORT std::size_t CharacterCount(std::string_view text, TTextEncoding encoding);
KYBAR_EXPORT std::size_t CharacterCount(std::string_view text);

// True for the C0 and C1 control characters and DEL, which have no glyph of
// their own: the engines draw a box for them as for invalid characters.
constexpr bool IsControlCharacter(char32_t code) {
  return code < 0x20 || (code >= 0x7F && code < 0xA0);
}

// Appends the UTF-8 form of a code point (U+FFFD for a surrogate or a value
// past U+10FFFF).
template <typename TString>
void AppendUtf8(TString& out, char32_t code) {
  using TChar = typename TString::value_type;
  if ((code >= 0xD800 && code < 0xE000) || code > 0x10FFFF) code = kReplacementCharacter;
  if (code < 0x80) {
    out.push_back(static_cast<TChar>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<TChar>(0xC0 | (code >> 6)));
    out.push_back(static_cast<TChar>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<TChar>(0xE0 | (code >> 12)));
    out.push_back(static_cast<TChar>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<TChar>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<TChar>(0xF0 | (code >> 18)));
    out.push_back(static_cast<TChar>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<TChar>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<TChar>(0x80 | (code & 0x3F)));
  }
}

}  // namespace kyplat
