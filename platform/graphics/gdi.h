// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// The raw calls of the desktop platform's graphics interface that the component
// makes, over our canvas: regions, blits, frame controls, system pictures.

#include <memory>

#include "canvas.h"
#include "geometry.h"
#include "kybar_export.h"

namespace kyplat {

class TBitmap;

// A rectangular region. CreateRectRgn makes one; DeleteObject frees it.
// Selecting a region copies it into the canvas, so it may be deleted while
// selected.
struct KYBAR_EXPORT TRegion {
  TRect Rect;
};
using HRGN = TRegion*;

KYBAR_EXPORT HRGN CreateRectRgn(int left, int top, int right, int bottom);
KYBAR_EXPORT void DeleteObject(HRGN region);
// Selects a copy of the region as the clip region; nullptr removes clipping.
// Region corners are put in order by CreateRectRgn.
KYBAR_EXPORT void SelectClipRgn(HDC dc, HRGN region);

enum TRasterOp : unsigned { SRCCOPY = 0x00CC0020u };
enum TStretchBltMode : int { BLACKONWHITE = 1, COLORONCOLOR = 3 };

KYBAR_EXPORT void SetStretchBltMode(HDC dc, int mode);
KYBAR_EXPORT bool BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy,
            unsigned rop = SRCCOPY);
// Nearest neighbour (in both stretch modes): destination pixel i of a span
// takes source pixel sx + floor((2 i + 1) * sourceWidth / (2 width)), the one
// under its centre; a negative size on one side only mirrors. Pixels that
// would come from outside the source bitmap keep their colour. The
// destination's clip applies. Only SRCCOPY is supported (false otherwise).
KYBAR_EXPORT bool StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy,
                int sourceWidth, int sourceHeight, unsigned rop = SRCCOPY);

// Frame controls: the classic 13 x 13 three-dimensional check box.
inline constexpr unsigned DFC_BUTTON = 4;
inline constexpr unsigned DFCS_BUTTONCHECK = 0x0000;
inline constexpr unsigned DFCS_BUTTON3STATE = 0x0008;
inline constexpr unsigned DFCS_INACTIVE = 0x0100;
inline constexpr unsigned DFCS_PUSHED = 0x0200;
inline constexpr unsigned DFCS_CHECKED = 0x0400;
// Draws the check box into the largest square that fits the rectangle,
// centred (a 13 x 13 rectangle exactly): a sunken two-pixel edge, a well in
// clWindow (clBtnFace when inactive, pushed, or checked three-state) and,
// when checked, a 7 x 7 check mark in clWindowText (clBtnShadow when inactive
// or three-state). Honours the canvas's clip. Returns false for a kind or a
// button type other than a check box; gdi.cpp has the pixel layout.
KYBAR_EXPORT bool DrawFrameControl(HDC dc, const TRect& rect, unsigned kind, unsigned state);

// System pictures and cursors.
inline constexpr int OBM_CHECKBOXES = 32759;
// The check-box sheet: 4 columns and 3 rows of 13 x 13 check-box pictures
// (52 x 39, 24-bit, as DrawFrameControl draws them):
//   columns: unchecked, checked, pushed, pushed and checked;
//   row 0 enabled, row 1 inactive (DFCS_INACTIVE), row 2 three-state
//   (DFCS_BUTTON3STATE).
// Returns nullptr for an unknown id.
KYBAR_EXPORT std::unique_ptr<TBitmap> LoadBitmap(std::nullptr_t module, int id);

}  // namespace kyplat
