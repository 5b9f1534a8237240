// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "backends/qt/qt_text.h"

#include <cstdint>

#include <QList>

#include "platform/text/code_page.h"
#include "platform/text/encoding.h"

namespace kyqt {

namespace {

// The Windows-1252 byte of a code point, or '?' when it has none.
char CodePageByte(char32_t code) {
  if (code < 0x80) return static_cast<char>(code);
  if (code >= 0xA0 && code <= 0xFF) return static_cast<char>(code);
  // 0x80 to 0x9F is where the code page departs from Latin-1, so the decoding table is searched
  // backwards: U+20AC, the euro sign, is found at byte 0x80.
  for (int byte = 0x80; byte < 0xA0; ++byte)
    if (kyplat::CodePageToUnicode(static_cast<std::uint8_t>(byte)) == code)
      return static_cast<char>(byte);
  return '?';
}

}  // namespace

std::string ToKy(const QString& text) {
  std::string bytes;
  // Only a starting size: in UTF-8 one UTF-16 unit can take up to three bytes, and the string then
  // grows.
  bytes.reserve(static_cast<std::size_t>(text.size()));
  const bool utf8 = kyplat::TextEncoding() == kyplat::TTextEncoding::Utf8;
  // toUcs4 pairs the surrogates and turns a lone one into U+FFFD.
  for (const char32_t code : text.toUcs4()) {
    if (utf8)
      kyplat::AppendUtf8(bytes, code);
    else
      bytes.push_back(CodePageByte(code));
  }
  return bytes;
}

QString ToQt(const std::string& text) {
  QString result;
  result.reserve(static_cast<qsizetype>(text.size()));
  for (std::size_t pos = 0; pos < text.size();) {
    const kyplat::TCharacter c = kyplat::DecodeCharacter(text, pos);
    // The loop ends only if Size is at least 1, for invalid input too.
    pos += c.Size;
    const char32_t code =
        c.Valid && !kyplat::IsControlCharacter(c.Code) ? c.Code : kyplat::kReplacementCharacter;
    // QChar holds 16 bits, so a larger code needs two: U+1F600 is appended as D83D, then DE00.
    if (code < 0x10000) {
      result.append(QChar(static_cast<char16_t>(code)));
    } else {
      result.append(QChar(QChar::highSurrogate(code)));
      result.append(QChar(QChar::lowSurrogate(code)));
    }
  }
  return result;
}

}  // namespace kyqt
