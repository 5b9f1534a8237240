// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// The skin strips: 268 x 49 pictures holding the seven scheme swatches, the
// normal and special header bands (left cap, middle) and four arrow buttons
// per row, separated by magenta guide lines.

#include <array>
#include <cstdint>

#include "tools/artgen/raster.h"

namespace artgen {

struct TSkinTone {
  const char* Name;                     // file name stem: "blue", "olive", "silver"
  std::array<std::uint32_t, 7> Swatch;  // #RRGGBB, in swatch order
  std::uint32_t NormalTint;             // right end of the normal band
  std::uint32_t SpecialLeft;            // left end of the special band
  std::uint32_t SpecialRight;           // right end of the special band
};

// The three demonstration tones: blue, olive, silver.
const std::array<TSkinTone, 3>& SkinTones();

// Layout of the strip, in pixels.
inline constexpr int kSkinWidth = 268;
inline constexpr int kSkinHeight = 49;
inline constexpr int kCapWidth = 5;
inline constexpr int kMiddleWidth = 150;
inline constexpr int kButtonWidth = 25;
inline constexpr int kBandHeight = 23;
inline constexpr std::array<int, 7> kSwatchTop = {1, 7, 13, 19, 25, 31, 37};
inline constexpr std::array<int, 8> kGuideColumns = {0, 6, 12, 163, 189, 215, 241, 267};
inline constexpr std::array<int, 3> kGuideRows = {0, 24, 48};
// Rows of the swatch column (x 0 .. 5) that carry guide lines besides kGuideRows.
inline constexpr std::array<int, 11> kSwatchGuideRows = {6, 12, 18, 30, 36, 42, 43, 44, 45, 46, 47};
inline constexpr std::uint32_t kGuideColor = 0xFF00FF;

// The header band as the painter assembles it from the strip for a group
// width of kCapWidth + kMiddleWidth + kButtonWidth, without the button: bar
// background in the rounded corners, the band's gradient elsewhere.
TImage HeaderBand(const TSkinTone& tone, bool special);

TImage MakeSkin(const TSkinTone& tone);

}  // namespace artgen
