// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "tools/artgen/icon_kit.h"

#include <algorithm>
#include <cmath>

#include "tools/artgen/noise.h"

namespace artgen {

// Paints reusable icon pieces into the caller's image, back to front, so later fills cover earlier
// ones. Shapes are joined with | and cut with &, and a negative value means inside. Folders, arrow
// and monitor go through FillOutlined, which lays the border over the fill so the outline stays
// visible. DrawPhoto builds on DrawLandscape, while DrawMonitor returns the screen box for its
// caller to paint. AddShadow rebuilds the whole picture from what is already there, so it belongs
// after the drawing.
void FillOutlined(TImage& image, const TShape& shape, const TPaint& fill, const TRgba& outline, double line) {
  Fill(image, shape, fill);
  Fill(image, shape.Border(line), outline);
}

namespace {

// Land on the unit disc (u to the right, v down): the Americas, Greenland,
// and the bulge of Africa at the right rim, with ragged coasts.
bool IsLand(double u, double v) {
  // Static because the lookup runs per sample, while the outline never changes and need only be
  // built once.
  static const TShape land =
      Polygon({{-0.80, -0.50}, {-0.50, -0.74}, {-0.10, -0.80}, {0.12, -0.62}, {0.02, -0.42}, {-0.08, -0.30},
               {-0.14, -0.12}, {-0.24, 0.00}, {-0.16, 0.10}, {-0.30, 0.06}, {-0.44, -0.14}, {-0.66, -0.26}}) |
      Polygon({{-0.16, 0.10}, {0.12, 0.12}, {0.38, 0.30}, {0.30, 0.48}, {0.10, 0.66}, {0.00, 0.90}, {-0.08, 0.84},
               {-0.06, 0.52}, {-0.18, 0.30}}) |
      Polygon({{0.22, -0.92}, {0.46, -0.86}, {0.42, -0.70}, {0.26, -0.66}}) |
      Polygon({{0.72, -0.46}, {1.05, -0.50}, {1.05, 0.46}, {0.86, 0.34}, {0.78, 0.06}, {0.64, -0.12}});
  // The noise shifts the coast: 0.5 leaves it in place, 0.7 adds 0.02 and pulls it inwards. Fixed
  // offsets and seed give each globe the same coast.
  return land(u, v) + 0.10 * (ValueNoise(u * 9.0 + 4.0, v * 9.0 + 1.0, 77u) - 0.5) < 0;
}

}  // namespace

// The layers depend on their order: the rim shading must darken ocean and land alike, and the
// outline comes last so neither shading nor highlight tints it.
void DrawGlobe(TImage& image, double cx, double cy, double r, double line) {
  const TShape sphere = Circle(cx, cy, r);
  // Ocean lit from the top left.
  Fill(image, sphere,
       Radial(cx - 0.38 * r, cy - 0.42 * r, 1.55 * r,
              {{0, Hex(0xB4E2FF)}, {0.35, Hex(0x5EAEF4)}, {0.8, Hex(0x2766CC)}, {1, Hex(0x1A4DA6)}}));
  // Continents: the same light falls on them.
  const TShape land = sphere & Implicit([=](double x, double y) {
                        // Offsets are divided by the radius, so one land map fits any globe size;
                        // r must not be zero.
                        const double u = (x - cx) / r;
                        const double v = (y - cy) / r;
                        // A little perspective: land bunches up towards the rim.
                        const double k = std::sqrt(std::max(0.0, 1 - u * u - v * v));
                        // The divisor runs from 1 at the centre to 0.6 at the rim, so it is never
                        // zero. At u = 0.8, v = 0, k is 0.6 and the map is read at 0.8 / 0.84 =
                        // 0.95. The result gives only inside or outside, not a distance to the
                        // coast.
                        return IsLand(u / (0.6 + 0.4 * k), v / (0.6 + 0.4 * k)) ? -1.0 : 1.0;
                      });
  Fill(image, land,
       Radial(cx - 0.38 * r, cy - 0.42 * r, 1.55 * r,
              {{0, Hex(0xB6EE7C)}, {0.45, Hex(0x5DBB3A)}, {1, Hex(0x2C7C22)}}));
  // Darker towards the rim, so it reads round.
  Fill(image, sphere,
       Radial(cx - 0.2 * r, cy - 0.25 * r, 1.25 * r,
              {{0, Hex(0x0A2A70, 0)}, {0.6, Hex(0x0A2A70, 0)}, {1, Hex(0x0A2A70, 0.45)}}));
  // A soft highlight.
  Fill(image, Ellipse(cx - 0.36 * r, cy - 0.42 * r, 0.42 * r, 0.30 * r).Rotate(-35, cx - 0.36 * r, cy - 0.42 * r),
       Radial(cx - 0.36 * r, cy - 0.42 * r, 0.42 * r, {{0, Hex(0xFFFFFF, 0.85)}, {1, Hex(0xFFFFFF, 0)}}));
  Fill(image, sphere.Border(line), Hex(0x1B4592));
}

// The box sets the scale and position of the scenery, while the clip alone limits what is painted;
// a caller normally passes matching ones.
void DrawLandscape(TImage& image, const TShape& clip, const TBox& b) {
  const double w = b.X1 - b.X0;
  const double h = b.Y1 - b.Y0;
  Fill(image, clip, Linear(0, b.Y0, 0, b.Y1, {{0, Hex(0x5A9BEA)}, {0.6, Hex(0xB9DBFF)}, {1, Hex(0xE2F0FF)}}));
  // The sun precedes the hills so they can cover it. Its radius has a floor of 0.9 to survive tiny
  // boxes; an 8 x 5 box gives 0.13 * 5 + 0.4 = 1.05.
  Fill(image, clip & Circle(b.X0 + 0.72 * w, b.Y0 + 0.3 * h, std::max(0.9, 0.13 * std::min(w, h) + 0.4)),
       Hex(0xFFE45C));
  const TShape far = clip & Ellipse(b.X0 + 0.25 * w, b.Y1 + 0.05 * h, 0.55 * w, 0.52 * h);
  Fill(image, far, Linear(0, b.Y0 + 0.5 * h, 0, b.Y1, {{0, Hex(0x7CC44E)}, {1, Hex(0x3F962C)}}));
  const TShape near = clip & Ellipse(b.X0 + 0.9 * w, b.Y1 + 0.1 * h, 0.6 * w, 0.42 * h);
  Fill(image, near, Linear(0, b.Y0 + 0.6 * h, 0, b.Y1, {{0, Hex(0x5DB23A)}, {1, Hex(0x2D7A1E)}}));
}

void DrawPhoto(TImage& image, const TPhotoSpec& s) {
  const double x0 = s.Cx - s.W / 2;
  const double y0 = s.Cy - s.H / 2;
  const double x1 = s.Cx + s.W / 2;
  const double y1 = s.Cy + s.H / 2;
  auto tilt = [&](const TShape& shape) { return shape.Rotate(s.Degrees, s.Cx, s.Cy); };
  const TShape card = tilt(Rect(x0, y0, x1, y1));
  Fill(image, card, Linear(x0, y0, x1, y1, {{0, Hex(0xFFFFFF)}, {1, Hex(0xE4E4E0)}}));
  // The white margin starts inside the outline, so both widths are taken off each side: a 10.5 x
  // 8.5 card with widths of 1 keeps a 6.5 x 4.5 picture.
  const double m = s.Border + s.Line;
  const TBox inner{x0 + m, y0 + m, x1 - m, y1 - m};
  // The landscape in the photograph's own frame, then turned with it.
  TImage flat(image.Width(), image.Height());
  // Drawn upright on a scratch image of the same size, so both pictures share coordinates and only
  // the rotation separates them.
  DrawLandscape(flat, Rect(inner.X0, inner.Y0, inner.X1, inner.Y1), inner);
  const double a = s.Degrees * M_PI / 180.0;
  const double c = std::cos(a);
  const double sn = std::sin(a);
  // Sample the flat picture at the inverse-rotated position (bilinear).
  const TShape window = tilt(Rect(inner.X0, inner.Y0, inner.X1, inner.Y1));
  Fill(image, window, [&](double x, double y) {
    const double dx = x - s.Cx;
    const double dy = y - s.Cy;
    // Turns the point back by the card's angle, in the opposite sense to tilt. At 90 degrees, a
    // point 2 right of the centre reads 2 above it. The 0.5 converts to pixel indices, whose
    // centres lie at half positions.
    const double fx = s.Cx + c * dx + sn * dy - 0.5;
    const double fy = s.Cy - sn * dx + c * dy - 0.5;
    // Stopping at size - 2 keeps the right and lower neighbours in range, which needs an image of
    // at least 2 x 2. Beyond the edge the weights clamp too, repeating the border pixel.
    const int ix = std::clamp(static_cast<int>(std::floor(fx)), 0, image.Width() - 2);
    const int iy = std::clamp(static_cast<int>(std::floor(fy)), 0, image.Height() - 2);
    const double tx = std::clamp(fx - ix, 0.0, 1.0);
    const double ty = std::clamp(fy - iy, 0.0, 1.0);
    TImage::TPixel acc;
    const double wts[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
    const TImage::TPixel* px[4] = {&flat.At(ix, iy), &flat.At(ix + 1, iy), &flat.At(ix, iy + 1),
                                   &flat.At(ix + 1, iy + 1)};
    for (int k = 0; k < 4; ++k) {
      acc.R += px[k]->R * wts[k];
      acc.G += px[k]->G * wts[k];
      acc.B += px[k]->B * wts[k];
      acc.A += px[k]->A * wts[k];
    }
    // Nothing was drawn here, so the sky colour stands in and the division by zero below is
    // avoided.
    if (acc.A <= 0) return Hex(0xB9DBFF);
    // Dividing by the summed alpha restores full colour where the landscape's edge is mixed with
    // empty pixels: 0.4 / 0.5 gives 0.8 again.
    return TRgba{acc.R / acc.A, acc.G / acc.A, acc.B / acc.A, 1.0};
  });
  Fill(image, window.Border(0.6), Hex(0x8A8A84, 0.6));
  Fill(image, card.Border(s.Line), Hex(0x6E6E68));
}

void DrawFolderBack(TImage& image, double x0, double y0, double x1, double y1) {
  const double w = x1 - x0;
  const TShape tab = RoundRect(x0, y0, x0 + 0.45 * w, y0 + 4, 1.0);
  // Tab and panel overlap by two pixels and are joined before outlining, so no line runs between
  // them.
  const TShape back = RoundRect(x0, y0 + 2, x1, y1, 1.0) | tab;
  FillOutlined(image, back, Linear(0, y0, 0, y1, {{0, Hex(0xF4CF6A)}, {1, Hex(0xD39B2B)}}), Hex(0xA2731C));
}

void DrawFolderFront(TImage& image, double x0, double y0, double x1, double y1, double top) {
  // With y from 1.5 to 13.5 and the default 0.33, the front starts at 1.5 + 3.96 = 5.46.
  const double ft = y0 + top * (y1 - y0);
  const TShape front = RoundRect(x0, ft, x1, y1, 1.0);
  FillOutlined(image, front,
               Linear(x0, ft, x0 + 0.3 * (y1 - y0), y1, {{0, Hex(0xFFF0BE)}, {0.5, Hex(0xFADB7A)}, {1, Hex(0xEDB945)}}),
               Hex(0xAE7F22));
  // A light line along the front's top edge.
  Fill(image, Rect(x0 + 1, ft + 1, x1 - 1, ft + 2), Hex(0xFFFBE8, 0.8));
}

void DrawArrow(TImage& image, double x0, double y0, double x1, double y1, double shaft, double head) {
  // Tail and tip must differ, since the direction is divided by this length.
  const double len = std::hypot(x1 - x0, y1 - y0);
  const double ux = (x1 - x0) / len;
  const double uy = (y1 - y0) / len;
  const double nx = -uy;
  const double ny = ux;
  const double bx = x1 - ux * head;  // where the head starts
  const double by = y1 - uy * head;
  const double hs = shaft / 2;
  // Half the head's width, so a head of 4.6 spans about 8.7 across.
  const double hh = head * 0.95;
  std::vector<TPoint2> p = {
      {x0 + nx * hs, y0 + ny * hs}, {bx + nx * hs, by + ny * hs}, {bx + nx * hh, by + ny * hh}, {x1, y1},
      {bx - nx * hh, by - ny * hh}, {bx - nx * hs, by - ny * hs}, {x0 - nx * hs, y0 - ny * hs}};
  const TShape arrow = Polygon(p);
  // Lit across the arrow: light on the upper or left side.
  const double sx = (nx + ny) >= 0 ? -1 : 1;
  FillOutlined(image, arrow,
               Linear(bx + sx * nx * hh, by + sx * ny * hh, bx - sx * nx * hh, by - sx * ny * hh,
                      {{0, Hex(0xA8F07C)}, {0.45, Hex(0x4FC236)}, {1, Hex(0x238A1A)}}),
               Hex(0x16640F));
}

TBox DrawMonitor(TImage& image, double x0, double y0, double x1, double y1, double standHeight) {
  const double w = x1 - x0;
  const double sy = y1 - standHeight;  // bottom of the case
  if (standHeight > 0) {
    const double cx = (x0 + x1) / 2;
    // The neck reaches one pixel up into the case, which is drawn later and hides the joint.
    const TShape neck = Rect(cx - 0.12 * w, sy - 1, cx + 0.12 * w, y1 - 1.5);
    const TShape base = RoundRect(cx - 0.32 * w, y1 - 2.2, cx + 0.32 * w, y1, 0.8);
    FillOutlined(image, neck | base, Linear(0, sy, 0, y1, {{0, Hex(0xC9CDD3)}, {1, Hex(0x8D939C)}}), Hex(0x4F555E));
  }
  const TShape body = RoundRect(x0, y0, x1, sy, 1.2);
  FillOutlined(image, body, Linear(x0, y0, x1, sy, {{0, Hex(0xFAFAFA)}, {0.6, Hex(0xD6D9DE)}, {1, Hex(0xAFB4BC)}}),
               Hex(0x4F555E));
  // The floor of 1.8 keeps a visible frame on small monitors: a width of 10 would otherwise give
  // only 1.4.
  const double m = std::max(1.8, 0.14 * w);
  const TBox screen{x0 + m, y0 + m * 0.9, x1 - m, sy - m};
  Fill(image, Rect(screen.X0 - 0.6, screen.Y0 - 0.6, screen.X1 + 0.6, screen.Y1 + 0.6), Hex(0x5D636C));
  return screen;
}

void AddShadow(TImage& image, double dx, double dy, double sigma, double opacity) {
  const TImage shadow = Tint(Blur(image, sigma), Hex(0x000000, opacity));
  TImage out(image.Width(), image.Height());
  // The shadow moves by whole pixels, so an offset of 1.4 shifts it by 1.
  const int ix = static_cast<int>(std::lround(dx));
  const int iy = static_cast<int>(std::lround(dy));
  Draw(out, shadow, ix, iy);
  Draw(out, image, 0, 0);
  image = out;
}

}  // namespace artgen
