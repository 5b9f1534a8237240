// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "platform/graphics/color.h"

#include "platform/graphics/system_palette.h"

namespace kyplat {

TColor ColorToRGB(TColor c) {
  if (IsSystemColor(c)) {
    const auto index = c & 0xFFu;
    // Keeps the palette lookup below kSysColorCount: CLR_INVALID (0xFFFFFFFF) also passes as a
    // system colour, gives index 255 and so resolves to black.
    return index < static_cast<TColor>(kSysColorCount)
               ? SystemPalette().Color(static_cast<TSysColor>(index))
               : clBlack;
  }
  return PlainRGB(c);
}

}  // namespace kyplat
