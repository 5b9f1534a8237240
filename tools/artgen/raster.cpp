// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "tools/artgen/raster.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace artgen {

// -- Colours -----------------------------------------------------------------

TRgba Hex(std::uint32_t rrggbb, double alpha) {
  // The components stay unmultiplied by alpha; TImage multiplies when it stores them.
  return TRgba{static_cast<double>((rrggbb >> 16) & 0xFFu) / 255.0,
               static_cast<double>((rrggbb >> 8) & 0xFFu) / 255.0,
               static_cast<double>(rrggbb & 0xFFu) / 255.0, alpha};
}

// Does not clamp t, so values outside 0 .. 1 extrapolate; EvalStops keeps t in range for gradients
// with ascending stops.
TRgba Mix(const TRgba& a, const TRgba& b, double t) {
  return TRgba{a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t,
               a.A + (b.A - a.A) * t};
}

TRgba WithAlpha(const TRgba& c, double alpha) { return TRgba{c.R, c.G, c.B, alpha}; }

TRgba Gray(double level, double alpha) { return TRgba{level, level, level, alpha}; }

// The Rec. 709 weights, which add up to 1, so a grey keeps its own level. Alpha is ignored.
double Luma(const TRgba& c) { return 0.2126 * c.R + 0.7152 * c.G + 0.0722 * c.B; }

std::uint8_t ToByte(double v) {
  // Clamping comes first because a value beyond 255 would wrap in the cast. Rounds to nearest: 0.5
  // gives 127.5 and so 128.
  const double s = std::clamp(v, 0.0, 1.0) * 255.0;
  return static_cast<std::uint8_t>(std::lround(s));
}

// -- Shapes ------------------------------------------------------------------

TShape TShape::Grow(double d) const {
  // A shape is a function that is negative inside and positive outside, so subtracting d moves the
  // edge outwards by d, and a negative d shrinks the shape. The function is copied into the
  // lambda, so the result does not depend on this object's lifetime.
  TFunc f = FFunc;
  return TShape([f, d](double x, double y) { return f(x, y) - d; }, FBound);
}

TShape TShape::Outline(double w) const {
  TFunc f = FFunc;
  // The band is centred on the edge, half of w on either side, whereas Border lies wholly inside.
  return TShape([f, w](double x, double y) { return std::abs(f(x, y)) - w / 2; }, FBound);
}

TShape TShape::Border(double w) const {
  TFunc f = FFunc;
  return TShape([f, w](double x, double y) {
    const double d = f(x, y);
    // Negative only for -w < d < 0. With w = 1, d = -0.25 gives max(-0.25, -0.75) = -0.25, inside
    // the band; d = -2 gives max(-2, 1) = 1, outside it.
    return std::max(d, -(d + w));
  }, FBound);
}

TShape TShape::Translate(double dx, double dy) const {
  TFunc f = FFunc;
  return TShape([f, dx, dy](double x, double y) { return f(x - dx, y - dy); }, FBound);
}

// Moves the sample point back by the angle instead of moving the shape. As y grows downwards,
// positive degrees turn the shape clockwise on the picture.
TShape TShape::Rotate(double degrees, double cx, double cy) const {
  TFunc f = FFunc;
  const double a = degrees * M_PI / 180.0;
  const double c = std::cos(a);
  const double s = std::sin(a);
  return TShape([f, c, s, cx, cy](double x, double y) {
    const double dx = x - cx;
    const double dy = y - cy;
    return f(cx + c * dx + s * dy, cy - s * dx + c * dy);
  }, FBound);
}

TShape TShape::Scale(double sx, double sy, double cx, double cy) const {
  TFunc f = FFunc;
  // Stretching changes distances unevenly. Multiplying by the smaller factor means the result
  // never overstates the distance, which the shortcut in Fill relies on. Neither factor may be
  // zero; a negative one mirrors.
  const double k = std::min(std::abs(sx), std::abs(sy));
  return TShape([f, sx, sy, cx, cy, k](double x, double y) {
    return f(cx + (x - cx) / sx, cy + (y - cy) / sy) * k;
  }, FBound);
}

// Union, intersection and difference follow from the sign: the minimum is negative where either
// shape is, the maximum where both are, and negating b swaps its inside and outside. The result
// counts as a distance bound only if both operands do.
TShape operator|(const TShape& a, const TShape& b) {
  return TShape([a, b](double x, double y) { return std::min(a(x, y), b(x, y)); }, a.Bound() && b.Bound());
}

TShape operator&(const TShape& a, const TShape& b) {
  return TShape([a, b](double x, double y) { return std::max(a(x, y), b(x, y)); }, a.Bound() && b.Bound());
}

TShape operator-(const TShape& a, const TShape& b) {
  return TShape([a, b](double x, double y) { return std::max(a(x, y), -b(x, y)); }, a.Bound() && b.Bound());
}

TShape Rect(double x0, double y0, double x1, double y1) { return RoundRect(x0, y0, x1, y1, 0); }

TShape RoundRect(double x0, double y0, double x1, double y1, double r) {
  const double cx = (x0 + x1) / 2;
  const double cy = (y0 + y1) / 2;
  // Half extents of the core rectangle that remains when the corner radius is taken off; r should
  // not exceed half the shorter side, or they go negative.
  const double hx = std::abs(x1 - x0) / 2 - r;
  const double hy = std::abs(y1 - y0) / 2 - r;
  return TShape([=](double x, double y) {
    const double qx = std::abs(x - cx) - hx;
    const double qy = std::abs(y - cy) - hy;
    const double ox = std::max(qx, 0.0);
    const double oy = std::max(qy, 0.0);
    // Outside the core the hypot term counts, inside it the min term; taking off r then rounds the
    // corners. For 0,0 .. 10,10 with r = 2, the corner point has qx = qy = 2 and gives 2.83 - 2 =
    // 0.83, so it is cut away.
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0) - r;
  });
}

TShape Circle(double cx, double cy, double r) {
  return TShape([=](double x, double y) { return std::hypot(x - cx, y - cy) - r; });
}

TShape Ellipse(double cx, double cy, double rx, double ry) {
  return TShape([=](double x, double y) {
    const double px = (x - cx) / rx;
    const double py = (y - cy) / ry;
    // k1 is 1 on the edge, and dividing by k2 turns the excess into an approximate distance. With
    // rx = ry = r it reduces to the exact circle distance. At the centre k2 is 0, hence the
    // separate return.
    const double k1 = std::hypot(px, py);
    const double k2 = std::hypot(px / rx, py / ry);
    if (k2 == 0) return -std::min(rx, ry);
    return k1 * (k1 - 1) / k2;
  }, std::max(rx, ry) < 2 * std::min(rx, ry));  // the estimate is close only for mild ellipses
}

// Keeps the smallest squared distance to an edge and takes one root at the end. The sign flips at
// each edge crossed, so areas covered twice by a self-crossing outline count as outside. The
// outline closes itself, and v must hold at least one point.
TShape Polygon(std::vector<TPoint2> v) {
  return TShape([v = std::move(v)](double x, double y) {
    const std::size_t n = v.size();
    double d = (x - v[0].X) * (x - v[0].X) + (y - v[0].Y) * (y - v[0].Y);
    double s = 1;
    for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
      const double ex = v[j].X - v[i].X;
      const double ey = v[j].Y - v[i].Y;
      const double wx = x - v[i].X;
      const double wy = y - v[i].Y;
      const double ee = ex * ex + ey * ey;
      // The clamp keeps the nearest point on the edge; a repeated vertex has zero length and is
      // treated as a point.
      const double t = ee > 0 ? std::clamp((wx * ex + wy * ey) / ee, 0.0, 1.0) : 0.0;
      const double bx = wx - ex * t;
      const double by = wy - ey * t;
      d = std::min(d, bx * bx + by * by);
      // One end is tested with >= and the other with <, so a vertex shared by two edges is not
      // counted twice.
      const bool c1 = y >= v[i].Y;
      const bool c2 = y < v[j].Y;
      const bool c3 = ex * wy > ey * wx;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
  });
}

namespace {
double SegmentDistance(double x, double y, const TPoint2& a, const TPoint2& b) {
  const double ex = b.X - a.X;
  const double ey = b.Y - a.Y;
  const double wx = x - a.X;
  const double wy = y - a.Y;
  const double ee = ex * ex + ey * ey;
  const double t = ee > 0 ? std::clamp((wx * ex + wy * ey) / ee, 0.0, 1.0) : 0.0;
  return std::hypot(wx - ex * t, wy - ey * t);
}
}  // namespace

// Taking the distance to the nearest segment gives round ends and joints. The first point measured
// against itself makes a single point a round dot; an empty list is not allowed.
TShape Stroke(std::vector<TPoint2> points, double width) {
  return TShape([p = std::move(points), width](double x, double y) {
    double d = SegmentDistance(x, y, p[0], p[0]);
    for (std::size_t i = 1; i < p.size(); ++i) d = std::min(d, SegmentDistance(x, y, p[i - 1], p[i]));
    return d - width / 2;
  });
}

TShape Segment(double x0, double y0, double x1, double y1, double width) {
  return Stroke({{x0, y0}, {x1, y1}}, width);
}

// For functions where just the sign can be relied on. The false flag makes Fill sample every pixel
// in full rather than trust the size of the value.
TShape Implicit(TShape::TFunc f) { return TShape(std::move(f), false); }

TShape Everything() {
  // Far below Fill's threshold, so every pixel is fully covered without sampling.
  return TShape([](double, double) { return -1e9; });
}

// -- Paints ------------------------------------------------------------------

TRgba EvalStops(const std::vector<TStop>& stops, double t) {
  // The stops must be non-empty and ascending; beyond either end the end colour holds. Two stops
  // at the same position make a hard step, with the earlier colour at the position itself and the
  // later one just past it.
  if (t <= stops.front().At) return stops.front().Color;
  for (std::size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].At) {
      const double span = stops[i].At - stops[i - 1].At;
      const double u = span > 0 ? (t - stops[i - 1].At) / span : 1.0;
      return Mix(stops[i - 1].Color, stops[i].Color, u);
    }
  }
  return stops.back().Color;
}

TPaint Solid(const TRgba& c) {
  return [c](double, double) { return c; };
}

TPaint Linear(double x0, double y0, double x1, double y1, std::vector<TStop> stops) {
  const double dx = x1 - x0;
  const double dy = y1 - y0;
  const double len2 = dx * dx + dy * dy;
  return [=, s = std::move(stops)](double x, double y) {
    // Projects the point on the line, giving 0 at the first end and 1 at the second: from (0, 0)
    // to (0, 10), any point with y = 5 gets 50 / 100 = 0.5. Coinciding ends give t = 0 everywhere.
    const double t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0.0;
    return EvalStops(s, t);
  };
}

TPaint Radial(double cx, double cy, double r, std::vector<TStop> stops) {
  return RadialXY(cx, cy, r, r, std::move(stops));
}

TPaint RadialXY(double cx, double cy, double rx, double ry, std::vector<TStop> stops) {
  return [=, s = std::move(stops)](double x, double y) {
    // t is 0 at the centre and 1 on the ellipse, so both radii must be non-zero.
    return EvalStops(s, std::hypot((x - cx) / rx, (y - cy) / ry));
  };
}

// -- Pictures ----------------------------------------------------------------

TImage::TImage(int width, int height, const TRgba& fill)
    : FWidth(width), FHeight(height),
      FPixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
              TPixel{fill.R * fill.A, fill.G * fill.A, fill.B * fill.A, fill.A}) {}

TRgba TImage::Get(int x, int y) const {
  const TPixel& p = At(x, y);
  // Undoes the multiplication by alpha; a fully transparent pixel has no colour to recover and
  // would divide by zero.
  if (p.A <= 0) return TRgba{0, 0, 0, 0};
  return TRgba{p.R / p.A, p.G / p.A, p.B / p.A, p.A};
}

// Replaces the pixel, alpha included, where Blend lays the colour over it.
void TImage::Set(int x, int y, const TRgba& c) { At(x, y) = TPixel{c.R * c.A, c.G * c.A, c.B * c.A, c.A}; }

void TImage::Blend(int x, int y, const TRgba& c, double coverage) {
  const double a = std::clamp(c.A * coverage, 0.0, 1.0);
  if (a <= 0) return;
  TPixel& p = At(x, y);
  // Source-over on premultiplied values: white at coverage 0.5 on an empty pixel stores 0.5 in
  // every component, and Get returns it as white with alpha 0.5.
  const double k = 1 - a;
  p.R = c.R * a + p.R * k;
  p.G = c.G * a + p.G * k;
  p.B = c.B * a + p.B * k;
  p.A = a + p.A * k;
}

void Fill(TImage& image, const TShape& shape, const TPaint& paint, double opacity) {
  constexpr int n = kSupersample;
  constexpr double step = 1.0 / n;
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      const double cx = x + 0.5;
      const double cy = y + 0.5;
      // A pixel whose centre lies deeper than the half diagonal on one side of
      // the edge is wholly inside or outside (the distance is a lower bound).
      const double dc = shape.Bound() ? shape(cx, cy) : 0.0;
      // A shape without a usable bound has dc = 0 and so always reaches the sampling branch. The
      // limit 0.75 leaves a little room above the half diagonal, 0.707.
      int inside = 0;
      if (dc <= -0.75) {
        inside = n * n;
      } else if (dc < 0.75) {
        for (int j = 0; j < n; ++j)
          for (int i = 0; i < n; ++i)
            if (shape(x + (i + 0.5) * step, y + (j + 0.5) * step) < 0) ++inside;
      }
      if (inside == 0) continue;
      // The paint is evaluated once, at the centre; only the coverage is supersampled.
      image.Blend(x, y, paint(cx, cy), opacity * inside / static_cast<double>(n * n));
    }
  }
}

void Fill(TImage& image, const TShape& shape, const TRgba& color, double opacity) {
  Fill(image, shape, Solid(color), opacity);
}

void FillAll(TImage& image, const TPaint& paint) {
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) image.Blend(x, y, paint(x + 0.5, y + 0.5), 1.0);
}

void Draw(TImage& image, const TImage& source, int dx, int dy, double opacity) {
  for (int y = 0; y < source.Height(); ++y) {
    const int ty = dy + y;
    // Source pixels that fall outside the target are dropped, so negative and overlarge offsets
    // are allowed.
    if (ty < 0 || ty >= image.Height()) continue;
    for (int x = 0; x < source.Width(); ++x) {
      const int tx = dx + x;
      if (tx < 0 || tx >= image.Width()) continue;
      const TImage::TPixel& s = source.At(x, y);
      TImage::TPixel& d = image.At(tx, ty);
      // Opacity scales the premultiplied colour and alpha alike, so the source's own colour does
      // not shift.
      const double k = 1 - s.A * opacity;
      d.R = s.R * opacity + d.R * k;
      d.G = s.G * opacity + d.G * k;
      d.B = s.B * opacity + d.B * k;
      d.A = s.A * opacity + d.A * k;
    }
  }
}

// Overwrites instead of blending, so transparent source pixels erase. Unlike Draw it does no
// clipping: the rectangle must fit in both pictures.
void Copy(TImage& image, const TImage& source, int sx, int sy, int w, int h, int dx, int dy) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.At(dx + x, dy + y) = source.At(sx + x, sy + y);
}

TImage Blur(const TImage& source, double sigma) {
  // Three sigmas hold nearly all of the bell curve: sigma 1.1 gives radius 4 and 9 weights. Sigma
  // must be above zero, as the weights divide by it.
  const int radius = static_cast<int>(std::ceil(sigma * 3));
  std::vector<double> kernel(static_cast<std::size_t>(2 * radius + 1));
  double sum = 0;
  for (int i = -radius; i <= radius; ++i) {
    const double v = std::exp(-(i * i) / (2 * sigma * sigma));
    kernel[static_cast<std::size_t>(i + radius)] = v;
    sum += v;
  }
  // Makes the weights add up to 1, so that flat areas keep their level.
  for (double& v : kernel) v /= sum;
  const int w = source.Width();
  const int h = source.Height();
  auto pass = [&](const TImage& in, bool horizontal) {
    TImage out(w, h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        TImage::TPixel acc;
        for (int i = -radius; i <= radius; ++i) {
          const int sx = horizontal ? x + i : x;
          const int sy = horizontal ? y : y + i;
          // Beyond the border counts as transparent and the weights are not rescaled, so a picture
          // that reaches the border fades there.
          if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
          const double k = kernel[static_cast<std::size_t>(i + radius)];
          const TImage::TPixel& p = in.At(sx, sy);
          acc.R += p.R * k;
          acc.G += p.G * k;
          acc.B += p.B * k;
          acc.A += p.A * k;
        }
        out.At(x, y) = acc;
      }
    }
    return out;
  };
  // A Gaussian separates into a row pass and a column pass, which costs 9 + 9 instead of 81 reads
  // per pixel at radius 4.
  return pass(pass(source, true), false);
}

TImage Tint(const TImage& source, const TRgba& color) {
  TImage out(source.Width(), source.Height());
  for (int y = 0; y < source.Height(); ++y)
    for (int x = 0; x < source.Width(); ++x)
      out.Set(x, y, WithAlpha(color, color.A * source.At(x, y).A));
  return out;
}

// The result keeps the source's size, so whatever moves past a border is lost. Positive offsets
// move right and down.
TImage Shift(const TImage& source, int dx, int dy) {
  TImage out(source.Width(), source.Height());
  Draw(out, source, dx, dy);
  return out;
}

}  // namespace artgen
