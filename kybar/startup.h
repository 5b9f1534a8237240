// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// The drawing resources that the component prepares once, at program start
// (before main, when the component's library is linked in): the hand cursor
// in cursor slot crHand, the two arrow glyph masks and the size of one system
// check-box picture. Written by the start-up, read-only afterwards.

#include "../platform/controls/cursor.h"
#include "../platform/graphics/bitmap.h"
#include "kybar_export.h"

namespace kybar {

// Width and height of one system check-box picture, in pixels.
extern KYBAR_EXPORT int CheckCellWidth;
extern KYBAR_EXPORT int CheckCellHeight;

// A bitmap of the unit's state. It reads as the bitmap itself, through ->, or
// through a call, so ArrowUpGlyph.Width(), ArrowUpGlyph->Width() and
// DrawGlyphMask(target, x, y, ArrowUpGlyph()) all say the same.
class KYBAR_EXPORT TUnitBitmap : public kyplat::TBitmap {
 public:
  const kyplat::TBitmap& operator()() const { return *this; }
  const kyplat::TBitmap* operator->() const { return this; }
};

// The double chevrons, 8 x 8, one byte a pixel, 0 = glyph pixel.
extern KYBAR_EXPORT TUnitBitmap ArrowUpGlyph;
extern KYBAR_EXPORT TUnitBitmap ArrowDownGlyph;

// Cursor slot 1: the pointing hand (the platform's table, Screen.Cursors).
using kyplat::crHand;

// Sets CheckCellWidth and CheckCellHeight from the system check-box sheet
// (4 columns, 3 rows of pictures).
KYBAR_EXPORT void MeasureCheckImage();
// The same measurement on a given sheet: width div 4, height div 3.
KYBAR_EXPORT void MeasureCheckSheet(const kyplat::TBitmap& sheet);

// The component's start-up. A guard counter makes it run once, however often
// it is entered. It runs by itself at program start; calling it again is
// harmless (the bar's constructor does, which also covers a test that reset
// the start-up).
KYBAR_EXPORT void InitializeKyBar();

// Forgets that the start-up ran and empties what it prepared (the cursor
// table is the platform's: Screen.Cursors.Reset()), so that a test can run it
// from a known state.
KYBAR_EXPORT void ResetKyBarStartupForTests();

}  // namespace kybar
