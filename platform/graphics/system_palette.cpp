// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "platform/graphics/system_palette.h"

namespace kyplat {
namespace {

// The classic blue scheme, as #RRGGBB, by system colour index.
// Index 25 is unused by the desktop platform and resolves to black.
constexpr std::array<std::uint32_t, kSysColorCount> kClassicBluePalette = {
    0xD4D0C8,  // 0 scroll bar
    0x004E98,  // 1 desktop background
    0x0054E3,  // 2 active caption
    0x7A96DF,  // 3 inactive caption
    0xFFFFFF,  // 4 menu
    0xFFFFFF,  // 5 window
    0x000000,  // 6 window frame
    0x000000,  // 7 menu text
    0x000000,  // 8 window text
    0xFFFFFF,  // 9 caption text
    0xD4D0C8,  // 10 active border
    0xD4D0C8,  // 11 inactive border
    0x808080,  // 12 application work space
    0x316AC5,  // 13 highlight
    0xFFFFFF,  // 14 highlight text
    0xECE9D8,  // 15 button face
    0xACA899,  // 16 button shadow
    0xACA899,  // 17 grey text
    0x000000,  // 18 button text
    0xD8E4F8,  // 19 inactive caption text
    0xFFFFFF,  // 20 button highlight
    0x716F64,  // 21 3-D dark shadow
    0xF1EFE2,  // 22 3-D light
    0x000000,  // 23 tooltip text
    0xFFFFE1,  // 24 tooltip background
    0x000000,  // 25 (unused)
    0x000080,  // 26 hot-tracked item
    0x3D95FF,  // 27 gradient active caption
    0x9DB9EB,  // 28 gradient inactive caption
    0x316AC5,  // 29 menu highlight
    0xECE9D8,  // 30 menu bar
};

TSystemPalette& Installed() {
  static TSystemPalette palette;
  return palette;
}

}  // namespace

TSystemPalette::TSystemPalette() {
  for (std::size_t i = 0; i < FColors.size(); ++i) FColors[i] = FromHex(kClassicBluePalette[i]);
}

void TSystemPalette::SetColor(TSysColor index, TColor rgb) {
  if (IsSystemColor(rgb)) {
    const auto from = static_cast<std::size_t>(rgb & 0xFFu);
    rgb = from < FColors.size() ? FColors[from] : clBlack;
  }
  const auto at = static_cast<std::size_t>(index);
  if (at < FColors.size()) FColors[at] = PlainRGB(rgb);
}

const TSystemPalette& SystemPalette() { return Installed(); }

void SetSystemPalette(const TSystemPalette& palette) { Installed() = palette; }

void ResetSystemPalette() { Installed() = TSystemPalette(); }

}  // namespace kyplat
