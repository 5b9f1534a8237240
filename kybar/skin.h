// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// The layout of a skin strip (268 x 49): where the colour swatches are read
// and where the header painter copies its pieces from.

#include <array>
#include <memory>
#include <string>

#include "../platform/graphics/bitmap.h"
#include "../platform/graphics/color.h"
#include "../platform/graphics/geometry.h"
#include "kybar_export.h"

namespace kybar {

inline constexpr int kSkinWidth = 268;
inline constexpr int kSkinHeight = 49;

// The swatch pixels: column 1, these rows, in the order BackColor, BodyColor,
// BorderColor, TextColor, HotTextColor, SpecialTextColor, SpecialHotTextColor.
inline constexpr int kSwatchX = 1;
inline constexpr std::array<int, 7> kSwatchTop{1, 7, 13, 19, 25, 31, 37};
// The eighth swatch, the attention colour (header_action.h): the pixel
// (1, 43), below the seventh. A strip without it has the magenta of the
// guide lines there, and the bar takes kDefaultAttentionColor.
inline constexpr int kAttentionSwatchTop = 43;
inline constexpr kyplat::TColor kGuideColor = 0xFF00FF;            // #FF00FF
inline constexpr kyplat::TColor kDefaultAttentionColor = 0x1C2BC4;  // #C42B1C

// The six pieces of a header row.
enum class TSkinPiece : int {
  LeftCap = 0,
  Middle = 1,
  ExpandedButton = 2,
  HotExpandedButton = 3,
  CollapsedButton = 4,
  HotCollapsedButton = 5,
};

// Header source rectangles by row (0 normal, 1 special) and piece. The painter
// reads all four sides of the middle and only the left and top of the others,
// whose sizes it fixes: a 5 x 23 cap, 25 x 23 buttons.
inline constexpr kyplat::TRect kHeaderSource[2][6] = {
    {{7, 1, 12, 24}, {13, 1, 163, 24}, {164, 1, 189, 24},
     {190, 1, 215, 24}, {216, 1, 241, 24}, {242, 1, 267, 24}},
    {{7, 25, 12, 48}, {13, 25, 163, 48}, {164, 25, 189, 48},
     {190, 25, 215, 48}, {216, 25, 241, 48}, {242, 25, 267, 48}},
};
inline constexpr int kHeaderCapWidth = 5;
inline constexpr int kHeaderButtonWidth = 25;
inline constexpr int kHeaderBandHeight = 23;

constexpr const kyplat::TRect& HeaderSource(bool special, TSkinPiece piece) {
  return kHeaderSource[special ? 1 : 0][static_cast<int>(piece)];
}

// The strip's attention colour: its eighth swatch, or kDefaultAttentionColor
// when the strip has the guide magenta there or is too small to hold it.
KYBAR_EXPORT kyplat::TColor SkinAttentionColor(const kyplat::TBitmap& strip);

// ---- Skins from files (skin_file.cpp) ----
// TKyBar::SetSkin takes any picture as it is. These check a strip first, so
// that a wrong picture is reported instead of drawing garbage headers.
//
// Raises kyplat::EInvalidGraphic "skin strip must be 268x49 pixels, got
// 300x40" unless the picture is 268 x 49.
KYBAR_EXPORT void CheckSkin(const kyplat::TBitmap& strip);
// The strip in a PNG or BMP file (24-bit), checked with CheckSkin. A file
// that cannot be read or decoded raises the loader's kyplat::EInvalidGraphic
// (its message names the file and the reason); a picture of another size
// raises one that names the file and both sizes.
KYBAR_EXPORT std::unique_ptr<kyplat::TBitmap> LoadSkin(const std::string& path);

}  // namespace kybar
