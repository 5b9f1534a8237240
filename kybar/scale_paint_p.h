// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// Pictures drawn for a scale factor other than 1 (scale.cpp).

#include "../platform/graphics/bitmap.h"
#include "../platform/graphics/canvas.h"
#include "../platform/graphics/geometry.h"

namespace kybar {

// An arrow glyph Scaled(8) pixels square with its top-left at (x, y), in the
// canvas's brush colour, through its clip.
void DrawArrowForScale(kyplat::TBitmap& target, int x, int y, bool down, int units);
// The check-box image (DrawFrameControl's state flags) filling the square
// cell; with `flat` the flat look's inner frame. The brush is left as it was.
void DrawCheckImageForScale(kyplat::TCanvas& canvas, const kyplat::TRect& cell, unsigned state,
                            bool flat, int units);

}  // namespace kybar
