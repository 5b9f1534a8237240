// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "platform/text/encoding.h"

#include "platform/text/code_page.h"

namespace kyplat {

namespace {

TTextEncoding gEncoding = TTextEncoding::Windows1252;
bool gChosen = false;

bool IsContinuation(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }

TCharacter DecodeWindows1252(std::uint8_t byte) {
  const char32_t code = CodePageToUnicode(byte);
  if (code != 0) return {code, 1, true};
  // Controls are characters without a glyph; the five undefined bytes are not
  // characters at all.
  if (byte < 0x20 || byte == 0x7F) return {byte, 1, true};
  return {kReplacementCharacter, 1, false};
}

// Well-formed UTF-8 (Unicode table 3-7): the lead byte fixes the length and
// the range of the second byte, which excludes overlong forms, surrogates and
// values past U+10FFFF; later bytes are 80..BF. An ill-formed sequence is
// replaced per maximal subpart: the longest prefix of a well-formed sequence,
// or the single byte when no such prefix starts there.
TCharacter DecodeUtf8(std::string_view text, std::size_t pos) {
  const auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = at(pos);
  if (lead < 0x80) return {lead, 1, true};

  std::size_t length = 0;
  std::uint8_t low = 0x80, high = 0xBF;  // the second byte's range
  char32_t code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // overlong below U+0800
    if (lead == 0xED) high = 0x9F;  // surrogates U+D800..U+DFFF
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // overlong below U+10000
    if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
  } else {
    return {};  // a continuation byte, C0, C1 or F5..FF: never a lead
  }

  std::size_t size = 1;
  for (; size < length; ++size) {
    if (pos + size >= text.size()) return {kReplacementCharacter, size, false};
    const std::uint8_t byte = at(pos + size);
    const bool inRange = size == 1 ? (byte >= low && byte <= high) : IsContinuation(byte);
    if (!inRange) return {kReplacementCharacter, size, false};
    code = (code << 6) | (byte & 0x3F);
  }
  return {code, size, true};
}

}  // namespace

void SetTextEncoding(TTextEncoding encoding) {
  gEncoding = encoding;
  gChosen = true;
}

TTextEncoding TextEncoding() { return gEncoding; }

bool TextEncodingChosen() { return gChosen; }

TCharacter DecodeCharacter(std::string_view text, std::size_t pos, TTextEncoding encoding) {
  if (pos >= text.size()) return {kReplacementCharacter, 0, false};
  if (encoding == TTextEncoding::Utf8) return DecodeUtf8(text, pos);
  return DecodeWindows1252(static_cast<std::uint8_t>(text[pos]));
}

TCharacter DecodeCharacter(std::string_view text, std::size_t pos) {
  return DecodeCharacter(text, pos, gEncoding);
}

std::size_t NextCharacter(std::string_view text, std::size_t pos, TTextEncoding encoding) {
  if (pos >= text.size()) return text.size();
  if (encoding != TTextEncoding::Utf8) return pos + 1;
  return pos + DecodeUtf8(text, pos).Size;
}

std::size_t NextCharacter(std::string_view text, std::size_t pos) {
  return NextCharacter(text, pos, gEncoding);
}

std::size_t PreviousCharacter(std::string_view text, std::size_t end, TTextEncoding encoding) {
  if (end == 0) return 0;
  if (end > text.size()) end = text.size();
  if (encoding != TTextEncoding::Utf8) return end - 1;
  // A character of several bytes is a lead byte and continuation bytes only,
  // so its start is the nearest byte before End that is no continuation byte.
  // The string is read only up to End: what follows a boundary never changes
  // the characters before it.
  const std::string_view head = text.substr(0, end);
  std::size_t start = end - 1;
  while (start > 0 && end - start < 4 && IsContinuation(static_cast<std::uint8_t>(head[start])))
    --start;
  if (!IsContinuation(static_cast<std::uint8_t>(head[start])) &&
      DecodeUtf8(head, start).Size == end - start)
    return start;
  return end - 1;  // a stray byte of its own
}

std::size_t PreviousCharacter(std::string_view text, std::size_t end) {
  return PreviousCharacter(text, end, gEncoding);
}

std::size_t CharacterCount(std::string_view text, TTextEncoding encoding) {
  if (encoding != TTextEncoding::Utf8) return text.size();
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); pos = NextCharacter(text, pos, encoding)) ++count;
  return count;
}

std::size_t CharacterCount(std::string_view text) { return CharacterCount(text, gEncoding); }

}  // namespace kyplat
