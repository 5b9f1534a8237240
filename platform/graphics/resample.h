// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// Resampling a picture to another size with a smooth filter, for pictures
// drawn at a scale factor (dense screens): shrinking averages the source area
// each target pixel covers (a box filter), enlarging interpolates between the
// four nearest source pixels (bilinear), each axis on its own. Unlike the
// canvas's StretchDraw (nearest neighbour) no pixel is simply repeated.

#include "bitmap.h"
#include "kybar_export.h"

namespace kyplat {

// A width x height picture in 24 bits (an 8-bit source is read through its
// palette). An empty source or size gives an empty picture.
KYBAR_EXPORT void Resample(const TBitmap& source, int width, int height, TBitmap& target);

// Rows [top, bottom) of the width x height picture Resample gives of a
// source sourceHeight rows high, of which `source` holds the top rows (a
// source row past its last is read as its last): the same pixels as those
// rows of the whole, the work and the memory those rows' own. The target is
// width x (bottom - top); rows outside 0 .. height are left out.
KYBAR_EXPORT void ResampleRows(const TBitmap& source, int sourceHeight, int width, int height,
                               int top, int bottom, TBitmap& target);

// The same filter on the bytes of an 8-bit picture taken as levels 0 .. 255
// (coverage or mask values), giving an 8-bit picture of levels.
KYBAR_EXPORT void ResampleLevels(const TBitmap& source, int width, int height, TBitmap& target);

}  // namespace kyplat
