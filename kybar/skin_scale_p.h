// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// A skin's arrow button at a scale other than 1 (skin_scale.cpp).

#include "../platform/graphics/bitmap.h"

namespace kybar {

// The 1x button piece (a smooth face with an arrow of one colour on it) at
// width x height: the face resampled, the arrow's own shape drawn over it
// with sharp edges in the strip's arrow colour. A piece in which nothing
// stands out is only resampled.
void DrawSkinButtonForScale(const kyplat::TBitmap& piece, int width, int height,
                            kyplat::TBitmap& target);

}  // namespace kybar
