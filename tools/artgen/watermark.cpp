// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The group watermark: a faint piece of film, tilted, on the body colour. The
// bar draws it without transparency, so every pixel the film does not touch
// is exactly the body colour.

#include <algorithm>
#include <cmath>

#include "tools/artgen/artwork.h"

namespace artgen {

namespace {

constexpr double kAngle = -28.0;  // rising to the right
constexpr double kLength = 52.0;
constexpr double kWidth = 20.0;

}  // namespace

TImage MakeWatermark(const TSkinTone& tone) {
  constexpr int size = kWatermarkSize;
  const double cx = size / 2.0;
  const double cy = size / 2.0 + 1.0;
  const double x0 = cx - kLength / 2;
  const double x1 = cx + kLength / 2;
  const double y0 = cy - kWidth / 2;
  const double y1 = cy + kWidth / 2;
  auto tilt = [&](const TShape& s) { return s.Rotate(kAngle, cx, cy); };

  // The film in its own frame, drawn flat and opaque into a layer; the layer
  // is then laid faintly over the body colour.
  TImage film(size, size);
  TShape strip = RoundRect(x0, y0, x1, y1, 1.5);
  // Sprocket holes along both edges.
  TShape holes;
  constexpr int holeCount = 11;
  constexpr double pitch = 4.4;
  const double first = x0 + (kLength - ((holeCount - 1) * pitch + 2.2)) / 2;
  for (int i = 0; i < holeCount; ++i) {
    const double hx = first + i * pitch;
    const TShape top = RoundRect(hx, y0 + 1.4, hx + 2.2, y0 + 3.6, 0.6);
    const TShape bottom = RoundRect(hx, y1 - 3.6, hx + 2.2, y1 - 1.4, 0.6);
    holes = holes.Empty() ? (top | bottom) : (holes | top | bottom);
  }
  // Three frames between the rows of holes.
  constexpr int frames = 3;
  const double fw = (kLength - 4.0) / frames;
  TShape windows;
  for (int i = 0; i < frames; ++i) {
    const double fx = x0 + 2.0 + i * fw;
    const TShape w = RoundRect(fx + 0.8, y0 + 5.0, fx + fw - 0.8, y1 - 5.0, 0.8);
    windows = windows.Empty() ? w : (windows | w);
  }
  Fill(film, tilt(strip - holes - windows), Hex(tone.Swatch[3]));

  // Each frame shows a little landscape: a sun and two hills, lighter than the
  // film itself.
  for (int i = 0; i < frames; ++i) {
    const double fx = x0 + 2.0 + i * fw + 0.8;
    const double fr = fx + fw - 1.6;
    const double ft = y0 + 5.0;
    const double fb = y1 - 5.0;
    const TShape window = RoundRect(fx, ft, fr, fb, 0.8);
    const double shift = i * 2.3;
    const TShape hills =
        (Ellipse(fx + 4.0 + shift, fb + 2.5, 7.0, 5.5) | Ellipse(fx + 12.5 - shift * 0.5, fb + 3.5, 8.0, 5.5)) &
        window;
    const TShape sun = Circle(fr - 4.5 + shift * 0.4, ft + 3.2, 1.6) & window;
    Fill(film, tilt(hills), Hex(tone.Swatch[3]), 0.55);
    Fill(film, tilt(sun), Hex(tone.Swatch[3]), 0.45);
  }

  // Faint, and fading out towards both ends of the strip.
  TImage out(size, size, Hex(tone.Swatch[1]));
  const double c = std::cos(kAngle * M_PI / 180.0);
  const double s = std::sin(kAngle * M_PI / 180.0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const TImage::TPixel& p = film.At(x, y);
      if (p.A <= 0) continue;
      // Position along the strip, 0 at its centre and 1 at its ends.
      const double along = std::abs((x + 0.5 - cx) * c + (y + 0.5 - cy) * s) / (kLength / 2);
      const double fade = 1.0 - 0.75 * std::pow(std::clamp(along, 0.0, 1.0), 2.0);
      out.Blend(x, y, film.Get(x, y), 0.16 * fade);
    }
  }
  return out;
}

}  // namespace artgen
