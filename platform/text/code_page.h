// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// The system code page of the platform layer: Windows-1252. Text is a byte
// string; every byte is one character. Bytes 0x00-0x1F, 0x7F and the five
// bytes that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) have
// no character: the font engines draw a box for them.

#include <cstdint>
#include "kybar_export.h"

namespace kyplat {

// The Unicode code point of a byte, or 0 when the byte has no character.
KYBAR_EXPORT char32_t CodePageToUnicode(std::uint8_t byte);

}  // namespace kyplat
