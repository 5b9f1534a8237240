// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// Font styles as a small set.

#include <cstdint>
#include <initializer_list>
#include "kybar_export.h"

namespace kyplat {

// Keeps a choice of font styles in a single byte, one bit per enumerator, so sets are cheap to
// copy and compare by value. Include and Exclude change the set in place and return it for
// chaining, while + and - work on a copy and leave the operand alone. The enumerators' order fixes
// the bit positions, and FBits has room for eight of them.
enum class TFontStyle : std::uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };

class KYBAR_EXPORT TFontStyles {
 public:
  constexpr TFontStyles() = default;
  constexpr TFontStyles(std::initializer_list<TFontStyle> styles) {
    for (TFontStyle s : styles) FBits = static_cast<std::uint8_t>(FBits | Bit(s));
  }
  constexpr bool Contains(TFontStyle s) const { return (FBits & Bit(s)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr TFontStyles& Include(TFontStyle s) {
    FBits = static_cast<std::uint8_t>(FBits | Bit(s));
    return *this;
  }
  constexpr TFontStyles& Exclude(TFontStyle s) {
    FBits = static_cast<std::uint8_t>(FBits & ~Bit(s));
    return *this;
  }
  constexpr TFontStyles operator+(TFontStyle s) const { return TFontStyles(*this).Include(s); }
  constexpr TFontStyles operator-(TFontStyle s) const { return TFontStyles(*this).Exclude(s); }
  friend constexpr bool operator==(TFontStyles, TFontStyles) = default;

 private:
  // With fsUnderline as enumerator 2 the bit is 1 << 2 = 4, so a set of fsBold and fsUnderline
  // holds 1 | 4 = 5.
  static constexpr std::uint8_t Bit(TFontStyle s) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(s));
  }
  std::uint8_t FBits = 0;
};

inline constexpr TFontStyle fsBold = TFontStyle::fsBold;
inline constexpr TFontStyle fsItalic = TFontStyle::fsItalic;
inline constexpr TFontStyle fsUnderline = TFontStyle::fsUnderline;
inline constexpr TFontStyle fsStrikeOut = TFontStyle::fsStrikeOut;

}  // namespace kyplat
