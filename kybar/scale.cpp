// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The scale factor's rule and the pictures drawn for a scale: the arrow
// glyphs and the check-box image, drawn from their shapes at the device size
// (smooth edges) instead of enlarging the 8 x 8 and 13 x 13 pictures.

#include "kybar/scale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "kybar/int_math_p.h"
#include "kybar/scale_paint_p.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/gdi.h"
#include "platform/graphics/pixel_ops_p.h"

namespace kybar {

using kyplat::TBitmap;
using kyplat::TCanvas;
using kyplat::TColor;

int ScaleUnitsOf(double factor) {
  if (!(factor == factor)) return kScaleOne;  // not a number
  factor = std::clamp(factor, 1.0, 4.0);
  // The nearest 2400th, a tie to the smaller one.
  const double units = factor * kScaleOne;
  const double low = std::floor(units);
  return static_cast<int>(units - low > 0.5 ? low + 1 : low);
}

namespace {

// Paints the shape `inside(u, v)` (u, v in the shape's own pixels, 0 .. n)
// scaled by units / 4 with its top-left at (x, y), size w x h device
// pixels, in the colour: each device pixel is covered by the share of its
// 4 x 4 samples that fall inside and blends the colour over what is there.
// The canvas's clip applies.
template <class Inside>
void PaintShape(TCanvas& canvas, int x, int y, int w, int h, int units, TColor colour,
                Inside inside) {
  // On a mirrored canvas the shape keeps its look at the mirrored place.
  if (canvas.Mirrored()) x = ClampToInt(std::int64_t{canvas.Bitmap().Width()} - x - w);
  const kyplat::TRect clip = kyplat::Intersect(
      canvas.DeviceClipRect(), kyplat::Rect(0, 0, canvas.Bitmap().Width(), canvas.Bitmap().Height()));
  const double scale = ScaleFactor(units);
  const TColor rgb = kyplat::ColorToRGB(colour);
  for (int py = 0; py < h; ++py) {
    const std::int64_t ty = std::int64_t{y} + py;
    if (ty < clip.Top || ty >= clip.Bottom) continue;
    for (int px = 0; px < w; ++px) {
      const std::int64_t tx = std::int64_t{x} + px;
      if (tx < clip.Left || tx >= clip.Right) continue;
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
          if (inside((px + (sx + 0.5) / 4) / scale, (py + (sy + 0.5) / 4) / scale)) ++hits;
      if (hits == 0) continue;
      const auto weight = static_cast<std::uint8_t>((hits * 255 + 8) / 16);
      const int cx = static_cast<int>(tx);
      const int cy = static_cast<int>(ty);
      kyplat::pixel::Write(canvas.Bitmap(), cx, cy,
                           kyplat::pixel::BlendRGB(rgb, kyplat::pixel::Read(canvas.Bitmap(), cx, cy), weight));
    }
  }
}

void FillPart(TCanvas& canvas, int left, int top, int right, int bottom, TColor colour) {
  if (right <= left || bottom <= top) return;
  canvas.Brush().SetColor(colour);
  canvas.FillRect(kyplat::Rect(left, top, right, bottom));
}

}  // namespace

// The arrow: two chevrons one above the other, each four rows of the 8 x 8
// glyph: at row t of a chevron (0 .. 4) the columns whose distance d from
// the centre line 4.5 has t - 2 <= d <= t (pointing up; down is the mirror).
// Sampled at pixel centres at 1 this is the glyph picture itself.
void DrawArrowForScale(TBitmap& target, int x, int y, bool down, int units) {
  TCanvas& canvas = target.Canvas();
  const int side = ScaleLength(8, units);
  PaintShape(canvas, x, y, side, side, units, canvas.Brush().Color(), [down](double u, double v) {
    if (down) v = 8 - v;
    const double t = std::fmod(v, 4.0);
    const double d = std::fabs(u - 4.5);
    return d >= t - 2 && d <= t;
  });
}

// The check-box image at side pixels: the two-pixel sunken frame of the
// 13-pixel image with lines Scaled(1) thick, the well, and the mark (a band
// three pixels high along the polyline (0, 2) - (2.5, 4) - (7, -0.5) of the
// 7 x 7 mark, centred in the box as the 13-pixel image centres it).
void DrawCheckImageForScale(TCanvas& canvas, const kyplat::TRect& cell, unsigned state, bool flat,
                            int units) {
  const int s = std::min(cell.Width(), cell.Height());
  if (s <= 0) return;
  const int l = cell.Left;
  const int t = cell.Top;
  const int r = l + s;
  const int b = t + s;
  const int w = std::max(ScaleLength(1, units), 1);
  const bool inactive = (state & kyplat::DFCS_INACTIVE) != 0;
  const bool checked = (state & kyplat::DFCS_CHECKED) != 0;
  const bool threeState = (state & kyplat::DFCS_BUTTON3STATE) != 0;
  const bool pushed = (state & kyplat::DFCS_PUSHED) != 0;
  const TColor brushColor = canvas.Brush().Color();
  const kyplat::TBrushStyle brushStyle = canvas.Brush().Style();

  FillPart(canvas, l, b - w, r, b, kyplat::clBtnHighlight);
  FillPart(canvas, r - w, t, r, b, kyplat::clBtnHighlight);
  FillPart(canvas, l, t, r - w, t + w, kyplat::clBtnShadow);
  FillPart(canvas, l, t, l + w, b - w, kyplat::clBtnShadow);
  FillPart(canvas, l + w, b - 2 * w, r - w, b - w, kyplat::cl3DLight);
  FillPart(canvas, r - 2 * w, t + w, r - w, b - w, kyplat::cl3DLight);
  FillPart(canvas, l + w, t + w, r - 2 * w, t + 2 * w, kyplat::cl3DDkShadow);
  FillPart(canvas, l + w, t + w, l + 2 * w, b - 2 * w, kyplat::cl3DDkShadow);
  const TColor well = inactive || pushed || (threeState && checked) ? kyplat::clBtnFace : kyplat::clWindow;
  FillPart(canvas, l + 2 * w, t + 2 * w, r - 2 * w, b - 2 * w, well);
  if (checked) {
    const TColor mark = inactive || threeState ? kyplat::clBtnShadow : kyplat::clWindowText;
    const int offset = ScaleLength(3, units);  // (13 - 7) / 2 at 1
    const int side = ScaleLength(7, units);
    PaintShape(canvas, l + offset, t + offset, side, side, units, mark, [](double u, double v) {
      const double top = u <= 2.5 ? u + 1.5 : 6.5 - u;
      return v >= top && v <= top + 3;
    });
  }
  if (flat) {
    // The flat look: a one-line frame in the shadow colour one line inside.
    FillPart(canvas, l + w, t + w, r - w, t + 2 * w, kyplat::clBtnShadow);
    FillPart(canvas, l + w, b - 2 * w, r - w, b - w, kyplat::clBtnShadow);
    FillPart(canvas, l + w, t + w, l + 2 * w, b - w, kyplat::clBtnShadow);
    FillPart(canvas, r - 2 * w, t + w, r - w, b - w, kyplat::clBtnShadow);
  }
  canvas.Brush().SetColor(brushColor);
  canvas.Brush().SetStyle(brushStyle);
}

}  // namespace kybar
