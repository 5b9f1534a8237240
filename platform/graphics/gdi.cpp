// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The desktop platform's raw graphics calls over TCanvas: regions, blits,
// the check-box frame control and the check-box picture sheet.

#include "platform/graphics/gdi.h"

#include <algorithm>
#include <cstdint>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/pixel_ops_p.h"

namespace kyplat {

// ---------------------------------------------------------------------------
// Regions
// ---------------------------------------------------------------------------

// The corners are put in order, as the desktop platform does.
HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  return new TRegion{Rect(std::min(left, right), std::min(top, bottom), std::max(left, right),
                          std::max(top, bottom))};
}

void DeleteObject(HRGN region) { delete region; }

void SelectClipRgn(HDC dc, HRGN region) {
  if (!dc) return;
  dc->SetClipRegion(region ? std::optional<TRect>(region->Rect) : std::nullopt);
}

// ---------------------------------------------------------------------------
// Blits
// ---------------------------------------------------------------------------

// Both modes copy nearest neighbour; BLACKONWHITE's AND-ing of the pixels it
// drops when shrinking is not reproduced (every picture here is in colour).
void SetStretchBltMode(HDC dc, int mode) {
  if (!dc) return;
  if (mode == COLORONCOLOR) dc->SetStretchMode(TStretchMode::ColorOnColor);
  if (mode == BLACKONWHITE) dc->SetStretchMode(TStretchMode::BlackOnWhite);
}

bool BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy,
            unsigned rop) {
  return StretchBlt(dest, x, y, width, height, source, sx, sy, width, height, rop);
}

bool StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy,
                int sourceWidth, int sourceHeight, unsigned rop) {
  if (!dest || !source || rop != SRCCOPY) return false;
  using i64 = std::int64_t;
  // On a mirrored canvas the copy is mirrored with the layout, as a mirrored
  // device context copies: logical column x of the destination takes the
  // source's logical column, each at its place in its bitmap.
  i64 dl = x, dr = i64{x} + width;
  if (dest->Mirrored()) {
    dl = i64{dest->Bitmap().Width()} - dl;
    dr = i64{dest->Bitmap().Width()} - dr;
  }
  i64 sl = sx, sr = i64{sx} + sourceWidth;
  if (source->Mirrored()) {
    sl = i64{source->Bitmap().Width()} - sl;
    sr = i64{source->Bitmap().Width()} - sr;
  }
  pixel::StretchCopy(dest->Bitmap(), dest->DeviceClipRect(), dl, y, dr, i64{y} + height,
                     source->Bitmap(), sl, sy, sr, i64{sy} + sourceHeight, nullptr);
  return true;
}

// ---------------------------------------------------------------------------
// The check box
// ---------------------------------------------------------------------------
//
// Drawn into the largest square that fits the rectangle, centred in it (a
// 13 x 13 rectangle is used as it is). With side s and the square's top-left
// at (L, T), columns and rows counted from 0:
//   outer edge: top row 0 (columns 0 .. s-2) and left column 0 (rows 0 .. s-2)
//               in clBtnShadow; bottom row s-1 and right column s-1 in
//               clBtnHighlight;
//   inner edge: row 1 (columns 1 .. s-3) and column 1 (rows 1 .. s-3) in
//               cl3DDkShadow; row s-2 (columns 1 .. s-2) and column s-2 in
//               cl3DLight;
//   well:       columns and rows 2 .. s-3, clWindow; clBtnFace when inactive,
//               pushed, or checked three-state;
//   check mark: the 7 x 7 pattern below at offset (s - 7) / 2 in both
//               directions (3 for a 13 x 13 box), clWindowText; clBtnShadow
//               when inactive or three-state.

namespace {

constexpr const char* kCheckMark[7] = {
    "......#",
    ".....##",
    "#...###",
    "##.###.",
    "#####..",
    ".###...",
    "..#....",
};

void PaintCheckBox(TCanvas& canvas, int left, int top, int side, unsigned state) {
  const bool inactive = (state & DFCS_INACTIVE) != 0;
  const bool checked = (state & DFCS_CHECKED) != 0;
  const bool threeState = (state & DFCS_BUTTON3STATE) != 0;
  const bool pushed = (state & DFCS_PUSHED) != 0;
  const int s = side;
  // As SetPixel, with the clip and the colours worked out once.
  TBitmap& bitmap = canvas.Bitmap();
  const TRect clip = canvas.DeviceClipRect();
  const TColor highlight = ColorToRGB(clBtnHighlight), shadow = ColorToRGB(clBtnShadow);
  const TColor light = ColorToRGB(cl3DLight), darkShadow = ColorToRGB(cl3DDkShadow);
  auto put = [&](int cx, int cy, TColor rgb) {
    const std::int64_t x = std::int64_t{left} + cx, y = std::int64_t{top} + cy;
    if (x >= clip.Left && x < clip.Right && y >= clip.Top && y < clip.Bottom)
      pixel::Write(bitmap, static_cast<int>(x), static_cast<int>(y), rgb);
  };
  for (int i = 0; i < s; ++i) {
    // Bottom and right first; the top and left lines stop one short of them.
    put(i, s - 1, highlight);
    put(s - 1, i, highlight);
  }
  for (int i = 0; i <= s - 2; ++i) {
    put(i, 0, shadow);
    put(0, i, shadow);
  }
  for (int i = 1; i <= s - 2; ++i) {
    put(i, s - 2, light);
    put(s - 2, i, light);
  }
  for (int i = 1; i <= s - 3; ++i) {
    put(i, 1, darkShadow);
    put(1, i, darkShadow);
  }
  const TColor well = inactive || pushed || (threeState && checked) ? clBtnFace : clWindow;
  if (s > 4)
    pixel::Fill(canvas.Bitmap(), Intersect(Bounds(left + 2, top + 2, s - 4, s - 4), clip),
                ColorToRGB(well));
  if (!checked || s < 7) return;
  const TColor mark = ColorToRGB(inactive || threeState ? clBtnShadow : clWindowText);
  const int offset = (s - 7) / 2;
  for (int cy = 0; cy < 7; ++cy)
    for (int cx = 0; cx < 7; ++cx)
      if (kCheckMark[cy][cx] == '#') put(offset + cx, offset + cy, mark);
}

}  // namespace

bool DrawFrameControl(HDC dc, const TRect& rect, unsigned kind, unsigned state) {
  if (!dc || kind != DFC_BUTTON) return false;
  // Only check boxes: the type bits other than the three-state one select
  // radio buttons and push buttons, which nothing here draws.
  if ((state & 0x1Fu & ~DFCS_BUTTON3STATE) != 0) return false;
  const std::int64_t w = std::int64_t{rect.Right} - rect.Left;
  const std::int64_t h = std::int64_t{rect.Bottom} - rect.Top;
  const std::int64_t side = std::min(w, h);
  if (side <= 0) return true;
  // The square lies inside the rectangle, so its corner and side fit an int.
  // On a mirrored canvas the picture keeps its look at the mirrored place.
  const TRect place = dc->DeviceRect(rect);
  const auto left = static_cast<int>(place.Left + (w - side) / 2);
  const auto top = static_cast<int>(rect.Top + (h - side) / 2);
  PaintCheckBox(*dc, left, top, static_cast<int>(std::min<std::int64_t>(side, kMaxPictureSide)),
                state);
  return true;
}

// ---------------------------------------------------------------------------
// System pictures
// ---------------------------------------------------------------------------

std::unique_ptr<TBitmap> LoadBitmap(std::nullptr_t, int id) {
  if (id != OBM_CHECKBOXES) return nullptr;
  constexpr int kCell = 13;
  auto sheet = std::make_unique<TBitmap>();
  sheet->Canvas().Brush().SetColor(clBtnFace);
  sheet->SetSize(4 * kCell, 3 * kCell);
  constexpr unsigned kRows[3] = {DFCS_BUTTONCHECK, DFCS_BUTTONCHECK | DFCS_INACTIVE,
                                 DFCS_BUTTON3STATE};
  constexpr unsigned kColumns[4] = {0, DFCS_CHECKED, DFCS_PUSHED, DFCS_PUSHED | DFCS_CHECKED};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 4; ++column)
      DrawFrameControl(sheet->Canvas().Handle(),
                       Bounds(column * kCell, row * kCell, kCell, kCell), DFC_BUTTON,
                       kRows[row] | kColumns[column]);
  return sheet;
}

}  // namespace kyplat
