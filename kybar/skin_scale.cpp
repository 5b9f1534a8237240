// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// A skin's arrow button drawn for a scale: the strip's own button, its arrow
// redrawn with sharp edges instead of the 1x arrow enlarged.
//
// The 1x piece is read as a smooth button face with an arrow of one colour
// on it:
//   1. the face colour F is the median of the piece's middle half, where the
//      arrow lies, and the arrow's colour I the mean of the pixels furthest
//      from F there (at least 80 % of the largest distance);
//   2. the arrow's pixels (further than 20 % of that distance from F, and
//      their neighbours) are taken out and the face filled in under them,
//      each from the mean of its known neighbours, ring by ring, then
//      smoothed;
//   3. each arrow pixel's coverage is how far its colour lies from the face
//      towards I (0 .. 1);
//   4. the face is resampled to the scaled size, the coverage is enlarged
//      bilinearly and made sharp again (a ramp one device pixel wide around
//      one half), and I is blended over the face by it.
// A piece with no colour that stands out (an arrow-less button) is only
// resampled.

#include "kybar/skin_scale_p.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/graphics/pixel_ops_p.h"
#include "platform/graphics/resample.h"

namespace kybar {

namespace {

using kyplat::TBitmap;
using kyplat::TColor;

struct TRgb {
  double R = 0, G = 0, B = 0;
};

TRgb RgbOf(TColor c) {
  return {static_cast<double>(kyplat::GetRValue(c)), static_cast<double>(kyplat::GetGValue(c)),
          static_cast<double>(kyplat::GetBValue(c))};
}

double Distance(const TRgb& a, const TRgb& b) {
  return std::max({std::fabs(a.R - b.R), std::fabs(a.G - b.G), std::fabs(a.B - b.B)});
}

std::uint8_t Channel(double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

TColor ColourOf(const TRgb& c) { return kyplat::RGB(Channel(c.R), Channel(c.G), Channel(c.B)); }

}  // namespace

void DrawSkinButtonForScale(const TBitmap& piece, int width, int height, TBitmap& target) {
  kyplat::Resample(piece, width, height, target);
  const int w = piece.Width();
  const int h = piece.Height();
  if (w < 4 || h < 4 || width <= 0 || height <= 0) return;
  const auto index = [w](int x, int y) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x); };
  std::vector<TRgb> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pixels[index(x, y)] = RgbOf(kyplat::pixel::Read(piece, x, y));

  // 1. The face and the arrow's colour, from the middle half.
  const int left = w / 4, right = w - w / 4, top = h / 4, bottom = h - h / 4;
  std::array<std::vector<double>, 3> channels;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      channels[0].push_back(pixels[index(x, y)].R);
      channels[1].push_back(pixels[index(x, y)].G);
      channels[2].push_back(pixels[index(x, y)].B);
    }
  for (auto& c : channels) std::nth_element(c.begin(), c.begin() + static_cast<std::ptrdiff_t>(c.size() / 2), c.end());
  const std::size_t mid = channels[0].size() / 2;
  const TRgb face{channels[0][mid], channels[1][mid], channels[2][mid]};
  double furthest = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) furthest = std::max(furthest, Distance(pixels[index(x, y)], face));
  if (furthest < 24) return;  // nothing stands out: no arrow to redraw
  TRgb ink;
  int inkCount = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if (const TRgb& p = pixels[index(x, y)]; Distance(p, face) >= 0.8 * furthest) {
        ink.R += p.R;
        ink.G += p.G;
        ink.B += p.B;
        ++inkCount;
      }
  ink = {ink.R / inkCount, ink.G / inkCount, ink.B / inkCount};

  // 2. The arrow's pixels and their neighbours, and the face under them.
  std::vector<char> arrow(pixels.size(), 0);
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if (Distance(pixels[index(x, y)], face) > 0.2 * furthest)
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) arrow[index(x + dx, y + dy)] = 1;
  std::vector<TRgb> under = pixels;
  std::vector<char> known(pixels.size());
  for (std::size_t i = 0; i < known.size(); ++i) known[i] = arrow[i] == 0;
  constexpr int kNear[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  const auto mean = [&](int x, int y, const std::vector<char>& use) {
    TRgb sum;
    int n = 0;
    for (const auto& d : kNear) {
      const int nx = x + d[0], ny = y + d[1];
      if (nx < 0 || ny < 0 || nx >= w || ny >= h || !use[index(nx, ny)]) continue;
      sum.R += under[index(nx, ny)].R;
      sum.G += under[index(nx, ny)].G;
      sum.B += under[index(nx, ny)].B;
      ++n;
    }
    return n > 0 ? TRgb{sum.R / n, sum.G / n, sum.B / n} : TRgb{-1, -1, -1};
  };
  for (bool missing = true; missing;) {  // ring by ring
    missing = false;
    std::vector<char> next = known;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (known[index(x, y)]) continue;
        const TRgb m = mean(x, y, known);
        if (m.R < 0) {
          missing = true;
          continue;
        }
        under[index(x, y)] = m;
        next[index(x, y)] = 1;
      }
    if (next == known) break;  // nothing more can be reached
    known = std::move(next);
  }
  const std::vector<char> all(pixels.size(), 1);
  for (int round = 0; round < 16; ++round)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (arrow[index(x, y)]) under[index(x, y)] = mean(x, y, all);

  // 3. Coverage: the pixel's way from the face under it towards the ink.
  std::vector<double> cover(pixels.size(), 0);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    if (!arrow[i]) continue;
    const TRgb d{ink.R - under[i].R, ink.G - under[i].G, ink.B - under[i].B};
    const double length = d.R * d.R + d.G * d.G + d.B * d.B;
    if (length <= 0) continue;
    const TRgb p{pixels[i].R - under[i].R, pixels[i].G - under[i].G, pixels[i].B - under[i].B};
    cover[i] = std::clamp((p.R * d.R + p.G * d.G + p.B * d.B) / length, 0.0, 1.0);
  }

  // 4. The face at the scale, the arrow sharp over it.
  TBitmap faceAt1(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) kyplat::pixel::Write(faceAt1, x, y, ColourOf(under[index(x, y)]));
  kyplat::Resample(faceAt1, width, height, target);
  const double sx = static_cast<double>(w) / width;
  const double sy = static_cast<double>(h) / height;
  const double ramp = 0.5 * std::max(sx, sy);  // half a device pixel in the 1x piece's coverage
  const TColor inkColour = ColourOf(ink);
  for (int y = 0; y < height; ++y) {
    const double v = std::clamp((y + 0.5) * sy - 0.5, 0.0, h - 1.0);
    const int y0 = static_cast<int>(v);
    const int y1 = std::min(y0 + 1, h - 1);
    const double fy = v - y0;
    for (int x = 0; x < width; ++x) {
      const double u = std::clamp((x + 0.5) * sx - 0.5, 0.0, w - 1.0);
      const int x0 = static_cast<int>(u);
      const int x1 = std::min(x0 + 1, w - 1);
      const double fx = u - x0;
      const double c = (cover[index(x0, y0)] * (1 - fx) + cover[index(x1, y0)] * fx) * (1 - fy) +
                       (cover[index(x0, y1)] * (1 - fx) + cover[index(x1, y1)] * fx) * fy;
      const double t = std::clamp((c - 0.5) / (2 * ramp) + 0.5, 0.0, 1.0);
      if (t <= 0) continue;
      const auto weight = static_cast<std::uint8_t>(std::lround(t * 255));
      kyplat::pixel::Write(target, x, y,
                           kyplat::pixel::BlendRGB(inkColour, kyplat::pixel::Read(target, x, y), weight));
    }
  }
}

}  // namespace kybar
