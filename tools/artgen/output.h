// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// From the generator's floating-point pictures to the 24-bit bitmaps that the
// demonstration embeds, and the image-list strips with their masks.
//
// Mask convention of the strips (what TImageList::Add reads): a black mask
// pixel is opaque, a white one transparent. Where the mask is white the
// colour strip holds black. An icon pixel is opaque when the drawing covers
// at least kOpaqueAlpha of it; its colour is then the drawing laid over a
// matte, the colour the icon is expected to be drawn on, so that its soft
// edge survives the one-bit mask.

#include <functional>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "tools/artgen/raster.h"

namespace artgen {

inline constexpr double kOpaqueAlpha = 0.3;

// An opaque picture as a 24-bit bitmap; anything not fully covered is laid
// over black.
void ToBitmap(const TImage& image, kyplat::TBitmap& out);

// The matte under row y of an icon.
using TMatte = std::function<TRgba(int y)>;

struct TIconStrip {
  TImage Color;  // opaque; black where transparent
  TImage Mask;   // black opaque, white transparent
};
// Lays the icons side by side, left to right, and flattens them.
TIconStrip MakeStrip(const std::vector<TImage>& icons, const TMatte& matte);

}  // namespace artgen
