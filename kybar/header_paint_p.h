// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// The two painters of a group header. Both draw into the header slot of a
// group painted at (x, y) with the given width; the band is the slot's lower
// 23 rows, (x, y + 9, x + width, y + 32).

#include "../platform/graphics/bitmap.h"
#include "../platform/graphics/color.h"
#include "scale.h"

namespace kybar {

// Both take the scale factor in 2400ths (scale.h): the lengths are scaled;
// the skinned one reads a strip already resampled for that scale (the piece
// rectangles scaled by the same rule), the plain one draws the arrow for it.

// From the skin strip: a 5 x 23 left cap, the middle stretched to width - 30
// and a 25 x 23 button chosen by collapsed and hot; the special row when
// special is set.
void DrawSkinnedHeader(kyplat::TBitmap& bitmap, const kyplat::TBitmap& skin, int x, int y,
                       int width, bool special, bool collapsed, bool hot, int units = kScaleOne);

// The plain look: the band in clActiveCaption (special) or clBtnFace, and the
// arrow glyph (down when collapsed) in the header colour with its left edge at
// bitmap column width - 12 and its top at y + 16.
void DrawPlainHeader(kyplat::TBitmap& bitmap, int x, int y, int width, bool special,
                     bool collapsed, kyplat::TColor colour, int units = kScaleOne);

}  // namespace kybar
