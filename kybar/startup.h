#pragma once
// The drawing resources that the component prepares once, at program start:
// the hand cursor in cursor slot crHand, the two arrow glyph masks and the
// size of one system check-box picture. Written by the start-up, read-only
// afterwards.

#include "platform/graphics/bitmap.h"

namespace kybar {

// Width and height of one system check-box picture, in pixels.
extern int CheckCellWidth;
extern int CheckCellHeight;

// The double chevrons, 8 x 8, one byte a pixel, 0 = glyph pixel.
const kyplat::TBitmap& ArrowUpGlyph();
const kyplat::TBitmap& ArrowDownGlyph();

// Sets CheckCellWidth and CheckCellHeight from the system check-box sheet
// (4 columns, 3 rows of pictures).
void MeasureCheckImage();
// The same measurement on a given sheet: width div 4, height div 3.
void MeasureCheckSheet(const kyplat::TBitmap& sheet);

// The component's start-up. A guard counter makes it run once, however often
// it is entered; programs call it before their first window is created (the
// bar's constructor calls it too, so a program that forgets still works).
void InitializeKyBar();

// Forgets that the start-up ran and empties what it prepared (the cursor
// table is the platform's: Screen.Cursors.Reset()), so that a test can run it
// from a known state.
void ResetKyBarStartupForTests();

}  // namespace kybar
