// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The group icons, 32 x 32: one picture (a tilted picture frame holding a
// globe) on the blue, olive and silver special headers, and on nothing.
//
// The bar draws a group icon with its top-left at the header slot's corner,
// so the icon's rows 0 .. 8 lie on the bar's background and rows 9 .. 31 on
// the left end of the header band. The opaque variants carry exactly that
// backdrop, rounded band corner included, so that they blend in.

#include <cmath>
#include <stdexcept>

#include "tools/artgen/artwork.h"
#include "tools/artgen/icon_kit.h"

namespace artgen {

namespace {

constexpr int kSize = kLargeIconSize;
constexpr double kCx = 15.5;
constexpr double kCy = 15.0;
constexpr double kFrameW = 26.0;
constexpr double kFrameH = 24.0;
constexpr double kTilt = -10.0;
constexpr double kFrameWidth = 3.2;  // wood on each side

TImage FrameWithGlobe() {
  TImage im(kSize, kSize);
  auto tilt = [](const TShape& s) { return s.Rotate(kTilt, kCx, kCy); };
  const double x0 = kCx - kFrameW / 2;
  const double y0 = kCy - kFrameH / 2;
  const double x1 = kCx + kFrameW / 2;
  const double y1 = kCy + kFrameH / 2;
  const TShape outer = tilt(RoundRect(x0, y0, x1, y1, 1.0));
  const TShape opening = tilt(Rect(x0 + kFrameWidth, y0 + kFrameWidth, x1 - kFrameWidth, y1 - kFrameWidth));
  // Wood, lit from the top left, with a bevel: lighter outer half, darker inner.
  Fill(im, outer - opening,
       Linear(x0, y0, x1, y1, {{0, Hex(0xF0C27A)}, {0.45, Hex(0xC98A3E)}, {1, Hex(0x8A521E)}}));
  const TShape inner = tilt(Rect(x0 + kFrameWidth * 0.55, y0 + kFrameWidth * 0.55, x1 - kFrameWidth * 0.55,
                                 y1 - kFrameWidth * 0.55));
  Fill(im, inner - opening, Linear(x1, y1, x0, y0, {{0, Hex(0xF6CF8E)}, {1, Hex(0x9A5E24)}}), 0.55);
  // The picture behind the glass: a pale sky and the globe.
  Fill(im, opening, Linear(0, y0, 0, y1, {{0, Hex(0xCFE6FF)}, {1, Hex(0xF7FBFF)}}));
  TImage globe(kSize, kSize);
  DrawGlobe(globe, kCx + 0.3, kCy + 0.2, 7.2, 1.0);
  // Keep the globe inside the opening.
  TImage clipped(kSize, kSize);
  Fill(clipped, opening, [&](double x, double y) {
    return globe.Get(static_cast<int>(x), static_cast<int>(y));
  });
  Draw(im, clipped, 0, 0);
  // Glass sheen across the upper left.
  Fill(im, opening & tilt(Polygon({{x0, y0}, {x0 + 14, y0}, {x0, y0 + 12}})), Hex(0xFFFFFF), 0.22);
  Fill(im, opening.Grow(0.5).Border(0.9), Hex(0x5A3410, 0.8));
  Fill(im, outer.Border(1.0), Hex(0x5A3410));
  AddShadow(im, 1.0, 1.5, 1.1, 0.45);
  return im;
}

}  // namespace

TImage MakeLargeIcon(int index) {
  if (index < 0 || index >= kLargeIconCount) throw std::out_of_range("large icon index");
  TImage im(kSize, kSize);
  if (index < 3) {
    const TSkinTone& tone = SkinTones()[static_cast<std::size_t>(index)];
    Fill(im, Rect(0, 0, kSize, kIconRowsAboveBand), Hex(tone.Swatch[0]));
    Draw(im, HeaderBand(tone, true), 0, kIconRowsAboveBand);
  }
  Draw(im, FrameWithGlobe(), 0, 0);
  return im;
}

}  // namespace artgen
