#pragma once
// The raw calls of the desktop platform's graphics interface that the component
// makes, over our canvas: regions, blits, frame controls, system pictures.

#include <memory>

#include "platform/graphics/canvas.h"
#include "platform/graphics/geometry.h"

namespace kyplat {

class TBitmap;

// A rectangular region. CreateRectRgn makes one; DeleteObject frees it.
// Selecting a region copies it into the canvas, so it may be deleted while
// selected.
struct TRegion {
  TRect Rect;
};
using HRGN = TRegion*;

HRGN CreateRectRgn(int left, int top, int right, int bottom);
void DeleteObject(HRGN region);
// Selects a copy of the region as the clip region; nullptr removes clipping.
void SelectClipRgn(HDC dc, HRGN region);

enum TRasterOp : unsigned { SRCCOPY = 0x00CC0020u };
enum TStretchBltMode : int { BLACKONWHITE = 1, COLORONCOLOR = 3 };

void SetStretchBltMode(HDC dc, int mode);
bool BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy,
            unsigned rop = SRCCOPY);
// Nearest neighbour in COLORONCOLOR mode.
bool StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy,
                int sourceWidth, int sourceHeight, unsigned rop = SRCCOPY);

// Frame controls: the classic 13 x 13 three-dimensional check box.
inline constexpr unsigned DFC_BUTTON = 4;
inline constexpr unsigned DFCS_BUTTONCHECK = 0x0000;
inline constexpr unsigned DFCS_BUTTON3STATE = 0x0008;
inline constexpr unsigned DFCS_INACTIVE = 0x0100;
inline constexpr unsigned DFCS_CHECKED = 0x0400;
bool DrawFrameControl(HDC dc, const TRect& rect, unsigned kind, unsigned state);

// System pictures and cursors.
inline constexpr int OBM_CHECKBOXES = 32759;
// The check-box sheet: 4 columns and 3 rows of check-box pictures. Returns
// nullptr for an unknown id.
std::unique_ptr<TBitmap> LoadBitmap(std::nullptr_t module, int id);

}  // namespace kyplat
