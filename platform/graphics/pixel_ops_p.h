// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// Internal pixel helpers shared by the canvas, the blits, the frame controls
// and the image lists. Not part of the public interface.
//
// Every helper here takes coordinates that the caller has already clipped to
// the bitmap: they index rows directly and check nothing.

#include <cstdint>
#include <cstring>

#include "bitmap.h"
#include "color.h"
#include "geometry.h"

namespace kyplat::pixel {

// The one rounding rule of every coverage or opacity blend in the platform
// layer: weight w of the foreground in 0 .. 255,
//   c = (w * fg + (255 - w) * bg + 127) / 255   (integer division),
// the nearest integer to the exact weighted mean, halves rounding up. w = 0
// gives bg and w = 255 gives fg exactly.
constexpr std::uint8_t BlendChannel(std::uint8_t fg, std::uint8_t bg, std::uint8_t w) {
  return static_cast<std::uint8_t>((w * fg + (255 - w) * bg + 127) / 255);
}
constexpr TColor BlendRGB(TColor fg, TColor bg, std::uint8_t w) {
  return RGB(BlendChannel(GetRValue(fg), GetRValue(bg), w),
             BlendChannel(GetGValue(fg), GetGValue(bg), w),
             BlendChannel(GetBValue(fg), GetBValue(bg), w));
}

// Reads a pixel as plain RGB; 8-bit pixels through the bitmap's palette.
inline TColor Read(const TBitmap& bmp, int x, int y) {
  const std::uint8_t* row = bmp.ScanLine(y);
  if (bmp.PixelFormat() == TPixelFormat::pf24bit) {
    const std::uint8_t* p = row + 3 * x;
    return RGB(p[2], p[1], p[0]);
  }
  const TPaletteEntry& e = bmp.Palette()[row[x]];
  return RGB(e.Red, e.Green, e.Blue);
}

// Writes a plain RGB colour; an 8-bit bitmap stores the nearest palette entry.
inline void Write(TBitmap& bmp, int x, int y, TColor rgb) {
  std::uint8_t* row = bmp.ScanLine(y);
  if (bmp.PixelFormat() == TPixelFormat::pf24bit) {
    std::uint8_t* p = row + 3 * x;
    p[0] = GetBValue(rgb);
    p[1] = GetGValue(rgb);
    p[2] = GetRValue(rgb);
  } else {
    row[x] = NearestPaletteIndex(bmp.Palette(), rgb);
  }
}

// Fills the rectangle, already inside the bitmap, with a plain RGB colour.
inline void Fill(TBitmap& bmp, const TRect& r, TColor rgb) {
  if (r.IsEmpty()) return;
  const auto width = static_cast<std::size_t>(r.Right - r.Left);
  if (bmp.PixelFormat() == TPixelFormat::pf8bit) {
    const std::uint8_t index = NearestPaletteIndex(bmp.Palette(), rgb);
    for (int y = r.Top; y < r.Bottom; ++y) std::memset(bmp.ScanLine(y) + r.Left, index, width);
    return;
  }
  // The first row pixel by pixel, the others copied from it.
  const std::uint8_t b = GetBValue(rgb), g = GetGValue(rgb), red = GetRValue(rgb);
  std::uint8_t* first = bmp.ScanLine(r.Top) + 3 * r.Left;
  for (std::size_t i = 0; i < width; ++i) {
    first[3 * i] = b;
    first[3 * i + 1] = g;
    first[3 * i + 2] = red;
  }
  for (int y = r.Top + 1; y < r.Bottom; ++y) std::memcpy(bmp.ScanLine(y) + 3 * r.Left, first, 3 * width);
}

// Copies the source rectangle [sl, sr) x [st, sb) of a picture into the
// destination rectangle [dl, dr) x [dt, db), clipped to `clip` (which lies
// inside the destination). Nearest neighbour: destination pixel c of a span
// starting at d0 with signed length dlen takes the source pixel
//   s0 + floor((2 (c - d0) + 1) * slen / (2 dlen)),
// the one under its centre. Either rectangle may run right-to-left or
// bottom-to-top, which mirrors the picture along that axis. Destination
// pixels that fall outside the source picture, or on a mask pixel that is
// not black (byte 0 in 8 bits, RGB 0 in 24), keep their colour. The
// coordinates are 64-bit so that no sum of int positions and sizes overflows.
void StretchCopy(TBitmap& dest, const TRect& clip, std::int64_t dl, std::int64_t dt,
                 std::int64_t dr, std::int64_t db, const TBitmap& src, std::int64_t sl,
                 std::int64_t st, std::int64_t sr, std::int64_t sb, const TBitmap* mask);

}  // namespace kyplat::pixel
