// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "kybar/raster_p.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "kybar/int_math_p.h"
#include "platform/graphics/canvas.h"

namespace kybar {

using kyplat::TBitmap;
using kyplat::TColor;
using kyplat::TRect;

std::uint8_t BlendChannel(long double base, long double over, long double weight) {
  const long double value = (1.0L - weight) * base + weight * over;
  // The channel keeps the low 8 bits of the rounded value.
  if (value > -65536.0L && value < 65536.0L) {
    return static_cast<std::uint8_t>(std::llrint(value) & 0xFF);
  }
  if (!std::isfinite(value)) return 0;
  // Far out of range (a caller passing an absurd weight): reduced first so
  // that the conversion stays defined; the low 8 bits are the same.
  const long double rounded = std::nearbyintl(std::fmod(value, 65536.0L));
  return static_cast<std::uint8_t>(static_cast<std::int64_t>(rounded) & 0xFF);
}

namespace {

struct Rgb {
  long double B;
  long double G;
  long double R;
};

// A channel's 256 possible results for one fixed partner value and weight:
// each entry is BlendChannel itself, so a lookup gives exactly what the
// per-pixel computation would, at a fraction of the cost.
using TChannelTable = std::array<std::uint8_t, 256>;

// Entry v: the blend of the fixed base towards v (v is the "over" value).
TChannelTable OverTable(long double base, long double weight) {
  TChannelTable t{};
  for (std::size_t v = 0; v < t.size(); ++v) t[v] = BlendChannel(base, static_cast<long double>(v), weight);
  return t;
}
// Entry v: the blend of v towards the fixed over value.
TChannelTable BaseTable(long double over, long double weight) {
  TChannelTable t{};
  for (std::size_t v = 0; v < t.size(); ++v) t[v] = BlendChannel(static_cast<long double>(v), over, weight);
  return t;
}

// Each 24-bit pixel of a row through the channels' tables: d may be s (in
// place). Four pixels a step, their twelve bytes read before any is written;
// four that repeat the four before (a row of one colour does) take the same
// twelve bytes again without a lookup.
void MapPixels(std::uint8_t* d, const std::uint8_t* s, std::int64_t count, const TChannelTable& blue,
               const TChannelTable& green, const TChannelTable& red) {
  const auto to = reinterpret_cast<std::uintptr_t>(d), from = reinterpret_cast<std::uintptr_t>(s);
  if (to > from && to - from < 12) {
    // A destination one to three pixels right of its source in the same
    // row: each pixel reads what the pixels before it wrote, as a walk one
    // pixel at a time does.
    for (; count > 0; --count, s += 3, d += 3) {
      d[0] = blue[s[0]];
      d[1] = green[s[1]];
      d[2] = red[s[2]];
    }
    return;
  }
  std::uint64_t lastIn = 0, lastOut = 0;
  std::uint32_t lastInTail = 0, lastOutTail = 0;
  auto map = [&] {
    std::memcpy(&lastIn, s, sizeof lastIn);
    std::memcpy(&lastInTail, s + 8, sizeof lastInTail);
    const std::uint8_t out[12] = {blue[s[0]], green[s[1]],  red[s[2]],  blue[s[3]],
                                  green[s[4]], red[s[5]],   blue[s[6]], green[s[7]],
                                  red[s[8]],   blue[s[9]],  green[s[10]], red[s[11]]};
    std::memcpy(&lastOut, out, sizeof lastOut);
    std::memcpy(&lastOutTail, out + 8, sizeof lastOutTail);
  };
  for (bool first = true; count >= 4; count -= 4, s += 12, d += 12, first = false) {
    std::uint64_t in;
    std::uint32_t inTail;
    std::memcpy(&in, s, sizeof in);
    std::memcpy(&inTail, s + 8, sizeof inTail);
    if (first || ((in ^ lastIn) | (inTail ^ lastInTail)) != 0) map();
    std::memcpy(d, &lastOut, sizeof lastOut);
    std::memcpy(d + 8, &lastOutTail, sizeof lastOutTail);
  }
  for (; count > 0; --count, s += 3, d += 3) {
    d[0] = blue[s[0]];
    d[1] = green[s[1]];
    d[2] = red[s[2]];
  }
}

Rgb Channels(TColor plain) {
  return {static_cast<long double>(kyplat::GetBValue(plain)),
          static_cast<long double>(kyplat::GetGValue(plain)),
          static_cast<long double>(kyplat::GetRValue(plain))};
}

// The rectangle (x, y, x + w, y + h) computed without overflow and clipped.
TRect ClippedTarget(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h,
                    const TRect& clip) {
  const std::int64_t left = std::max<std::int64_t>(x, clip.Left);
  const std::int64_t top = std::max<std::int64_t>(y, clip.Top);
  const std::int64_t right = std::min<std::int64_t>(x + w, clip.Right);
  const std::int64_t bottom = std::min<std::int64_t>(y + h, clip.Bottom);
  if (right <= left || bottom <= top) return {};
  return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
          static_cast<int>(bottom)};
}

}  // namespace

void BlendOverColor(TBitmap& destination, TColor colour, int x, int y, const TRect& sourceRect,
                    TBitmap& source, long double opacity) {
  const std::int64_t sw = std::int64_t{sourceRect.Right} - sourceRect.Left;
  const std::int64_t sh = std::int64_t{sourceRect.Bottom} - sourceRect.Top;
  if (opacity >= 1) {
    // Every source rectangle is copied as the canvas copies it (a reversed
    // one included); the far corner is computed without overflow.
    const auto right = static_cast<int>(std::clamp<std::int64_t>(x + sw, INT32_MIN, INT32_MAX));
    const auto bottom = static_cast<int>(std::clamp<std::int64_t>(y + sh, INT32_MIN, INT32_MAX));
    destination.Canvas().CopyRect(kyplat::Rect(x, y, right, bottom), source.Canvas(), sourceRect);
    return;
  }
  if (source.PixelFormat() != kyplat::TPixelFormat::pf24bit) {
    source.SetPixelFormat(kyplat::TPixelFormat::pf24bit);
  }
  if (destination.PixelFormat() != kyplat::TPixelFormat::pf24bit) {
    destination.SetPixelFormat(kyplat::TPixelFormat::pf24bit);
  }
  // On mirrored canvases both rectangles are read where they lie in their
  // bitmaps, the pixels the right way round (as CopyRect does).
  const kyplat::TCanvas& target = destination.Canvas();
  if (target.Mirrored()) x = ClampToInt(std::int64_t{destination.Width()} - x - sw);
  TRect read = sourceRect;
  if (source.Canvas().Mirrored()) {
    read.Left = ClampToInt(std::int64_t{source.Width()} - sourceRect.Left - sw);
    read.Right = ClampToInt(std::int64_t{read.Left} + sw);
  }
  const TRect region = ClippedTarget(
      x, y, sw, sh,
      kyplat::Intersect({0, 0, destination.Width(), destination.Height()}, target.DeviceClipRect()));
  if (region.IsEmpty()) return;

  // The source rectangle must lie inside the source; a caller that breaks
  // that gets the part that does, never a read outside the rows.
  const Rgb c = Channels(kyplat::PlainRGB(colour));
  const TChannelTable blue = OverTable(c.B, opacity);
  const TChannelTable green = OverTable(c.G, opacity);
  const TChannelTable red = OverTable(c.R, opacity);
  // Source column sx = px + dx; the columns whose source lies inside the
  // source bitmap are the same on every row.
  const std::int64_t dx = std::int64_t{read.Left} - x;
  const std::int64_t from = std::max<std::int64_t>(region.Left, -dx);
  const std::int64_t to = std::min<std::int64_t>(region.Right, source.Width() - dx);
  if (from >= to) return;
  for (int py = region.Top; py < region.Bottom; ++py) {
    const std::int64_t sy = std::int64_t{read.Top} + py - y;
    if (sy < 0 || sy >= source.Height()) continue;
    MapPixels(destination.ScanLine(py) + from * 3,
              source.ScanLine(static_cast<int>(sy)) + (from + dx) * 3, to - from, blue, green, red);
  }
}

void FadeRect(TBitmap& bitmap, const TRect& rect, long double factor) {
  kyplat::TCanvas& canvas = bitmap.Canvas();
  if (factor >= 1) {
    canvas.FillRect(rect);
    return;
  }
  if (factor <= 0) return;
  if (bitmap.PixelFormat() != kyplat::TPixelFormat::pf24bit) {
    bitmap.SetPixelFormat(kyplat::TPixelFormat::pf24bit);
  }
  // The fade is the same at every pixel: the rectangle is simply taken
  // where it lies in the bitmap.
  const TRect region = canvas.DeviceRect(kyplat::Intersect(rect, canvas.ClipRect()));
  if (region.IsEmpty()) return;
  const Rgb brush = Channels(kyplat::PlainRGB(canvas.Brush().Color()));
  const TChannelTable blue = BaseTable(brush.B, factor);
  const TChannelTable green = BaseTable(brush.G, factor);
  const TChannelTable red = BaseTable(brush.R, factor);
  for (int py = region.Top; py < region.Bottom; ++py) {
    std::uint8_t* p = bitmap.ScanLine(py) + std::int64_t{region.Left} * 3;
    MapPixels(p, p, std::int64_t{region.Right} - region.Left, blue, green, red);
  }
}

void DrawFocusFrame(TBitmap& bitmap, const TRect& logical, int unit) {
  if (logical.IsEmpty()) return;
  // The frame has the same shape either way round: it is worked out where
  // it lies in the bitmap, so its dots keep their place there.
  const TRect rect = bitmap.Canvas().DeviceRect(logical);
  unit = std::max(1, unit);
  if (bitmap.PixelFormat() != kyplat::TPixelFormat::pf24bit) {
    bitmap.SetPixelFormat(kyplat::TPixelFormat::pf24bit);
  }
  const TRect clip = kyplat::Intersect(bitmap.Canvas().DeviceClipRect(),
                                       kyplat::Rect(0, 0, bitmap.Width(), bitmap.Height()));
  const TRect region = kyplat::Intersect(rect, clip);
  if (region.IsEmpty()) return;
  // The border's pixels: within `unit` of an edge (a rectangle narrower than
  // two borders is all border).
  const std::int64_t u = unit;
  auto onBorder = [&](int px, int py) {
    return px - std::int64_t{rect.Left} < u || std::int64_t{rect.Right} - px <= u ||
           py - std::int64_t{rect.Top} < u || std::int64_t{rect.Bottom} - py <= u;
  };
  auto invert = [&](int px, int py) {
    if ((((std::int64_t{px} / u) + (std::int64_t{py} / u)) & 1) != 0 || !clip.Contains({px, py}))
      return;
    std::uint8_t* p = bitmap.ScanLine(py) + std::int64_t{px} * 3;
    p[0] = static_cast<std::uint8_t>(255 - p[0]);
    p[1] = static_cast<std::uint8_t>(255 - p[1]);
    p[2] = static_cast<std::uint8_t>(255 - p[2]);
  };
  for (int py = region.Top; py < region.Bottom; ++py) {
    const bool rowOnBorder = py - std::int64_t{rect.Top} < u || std::int64_t{rect.Bottom} - py <= u;
    if (rowOnBorder) {
      for (int px = region.Left; px < region.Right; ++px) invert(px, py);
      continue;
    }
    // Only the left and right bands of a middle row.
    const int leftEnd = static_cast<int>(std::min<std::int64_t>(region.Right, rect.Left + u));
    for (int px = region.Left; px < leftEnd; ++px) invert(px, py);
    const int rightStart =
        static_cast<int>(std::max<std::int64_t>({std::int64_t{region.Left}, std::int64_t{leftEnd},
                                                 std::int64_t{rect.Right} - u}));
    for (int px = rightStart; px < region.Right; ++px)
      if (onBorder(px, py)) invert(px, py);
  }
}

void DrawGlyphMask(TBitmap& target, int x, int y, const TBitmap& mask) {
  if (y >= target.Height() || x >= target.Width()) return;
  const std::int64_t rows = std::min<std::int64_t>(mask.Height(), std::int64_t{target.Height()} - y);
  kyplat::TCanvas& canvas = target.Canvas();
  const TColor brush = canvas.Brush().Color();
  // On a mirrored canvas the glyph keeps its look: mask column c goes to
  // logical column x + width - 1 - c, which the canvas puts at x + c counted
  // from the mirrored glyph's left.
  const bool mirrored = canvas.Mirrored();
  const std::int64_t columns =
      mirrored ? mask.Width() : std::min<std::int64_t>(mask.Width(), std::int64_t{target.Width()} - x);
  for (std::int64_t r = 0; r < rows; ++r) {
    const std::int64_t ty = y + r;
    if (ty < 0) continue;  // outside the target: never painted
    const std::uint8_t* line = mask.ScanLine(static_cast<int>(r));
    for (std::int64_t c = 0; c < columns; ++c) {
      // Byte c of the row, whatever the mask's format: a 24-bit row holds
      // three bytes a pixel, so the byte is always inside it.
      if (line[c] != 0) continue;
      const std::int64_t tx = mirrored ? x + columns - 1 - c : x + c;
      if (tx < 0 || tx >= target.Width()) continue;
      canvas.SetPixel(static_cast<int>(tx), static_cast<int>(ty), brush);
    }
  }
}

}  // namespace kybar
