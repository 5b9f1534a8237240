// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "tools/artgen/skin.h"

#include <algorithm>
#include <cmath>

namespace artgen {

const std::array<TSkinTone, 3>& SkinTones() {
  static const std::array<TSkinTone, 3> tones = {{
      {"blue",
       {0x7AA0E6, 0xEDF2FF, 0xFFFFFF, 0x215DC6, 0x428EFF, 0xFFFFFF, 0x428EFF},
       0xC6D3F7, 0x0C32A8, 0x2D63DE},
      {"olive",
       {0xCAD8AB, 0xF6F6EC, 0xFFFFFF, 0x56662D, 0x72921D, 0xFFFFFF, 0xE0E7B8},
       0xE0E7B8, 0x5A6B2C, 0x8A9C58},
      {"silver",
       {0xC3C7D3, 0xF0F1F5, 0xFFFFFF, 0x3F3D3D, 0x7E7C7C, 0xFFFFFF, 0xE6E6E6},
       0xD7D8E2, 0x64637C, 0x9897AE},
  }};
  return tones;
}

namespace {

constexpr int kVirtualWidth = kCapWidth + kMiddleWidth + kButtonWidth;  // 180
constexpr double kCornerRadius = 4.0;

// The band's colour at a column of the assembled header: the gradient runs
// over cap and middle and holds its end colour under the button.
TRgba BandColor(const TSkinTone& tone, bool special, double x) {
  const double t = std::clamp(x / (kCapWidth + kMiddleWidth), 0.0, 1.0);
  if (special) return Mix(Hex(tone.SpecialLeft), Hex(tone.SpecialRight), t * t * (1.5 - 0.5 * t));
  return Mix(Hex(0xFFFFFF), Hex(tone.NormalTint), t);
}

struct TButtonLook {
  bool Special;
  bool Collapsed;
  bool Hot;
};

// A double chevron centred on the pixel (cx, cy) ends at pixel centres so
// that its 45-degree arms come out as even steps.
TShape DoubleChevron(double cx, double cy, bool up, double width) {
  constexpr double half = 3.0;  // half the chevron's span, and its rise
  constexpr double gap = 4.0;   // apex to apex
  const double dir = up ? 1.0 : -1.0;
  const double first = cy - dir * 4.0;
  auto chevron = [&](double apex) {
    return Stroke({{cx - half, apex + dir * half}, {cx, apex}, {cx + half, apex + dir * half}}, width);
  };
  return chevron(first) | chevron(first + dir * gap);
}

// Draws an arrow button onto a 25 x 23 cell that already holds the band.
void DrawButton(TImage& cell, const TSkinTone& tone, const TButtonLook& look) {
  const double cx = 12.5;
  const double cy = 11.5;
  const double r = 8.5;
  const TRgba text = Hex(look.Special ? tone.Swatch[look.Hot ? 6 : 5] : tone.Swatch[look.Hot ? 4 : 3]);
  const TRgba band = BandColor(tone, look.Special, kCapWidth + kMiddleWidth + cx);

  // A soft shadow below the disc sets it off the band.
  TImage shadow(cell.Width(), cell.Height());
  Fill(shadow, Circle(cx + 0.3, cy + 0.9, r), Hex(0x000000));
  Draw(cell, Tint(Blur(shadow, 0.9), Mix(band, Hex(0x000000), 0.55)), 0, 0, look.Special ? 0.45 : 0.30);

  TRgba rimTop;
  TRgba rimBottom;
  TRgba faceTop;
  TRgba faceBottom;
  TRgba ink;
  if (!look.Special) {
    const TRgba tint = Hex(tone.NormalTint);
    const TRgba edge = Mix(tint, Hex(tone.Swatch[3]), 0.28);
    rimTop = Mix(edge, Hex(0xFFFFFF), 0.35);
    rimBottom = edge;
    faceTop = Hex(0xFFFFFF);
    faceBottom = Mix(Hex(0xFFFFFF), tint, look.Hot ? 0.15 : 0.45);
    if (look.Hot) {
      rimTop = Mix(rimTop, text, 0.35);
      rimBottom = Mix(rimBottom, text, 0.35);
    }
    ink = text;
  } else {
    // Hot brightens the disc; the light ink stays, since the special hot
    // caption colours are no lighter than it.
    const TRgba base = Hex(tone.SpecialRight);
    const TRgba white = Hex(0xFFFFFF);
    rimTop = Mix(base, white, look.Hot ? 0.95 : 0.60);
    rimBottom = Mix(base, white, look.Hot ? 0.60 : 0.25);
    faceTop = Mix(base, white, look.Hot ? 0.42 : 0.12);
    faceBottom = Mix(base, white, look.Hot ? 0.08 : 0.0);
    if (!look.Hot) faceBottom = Mix(base, Hex(tone.SpecialLeft), 0.40);
    ink = white;
  }
  Fill(cell, Circle(cx, cy, r), Linear(cx, cy - r, cx, cy + r, {{0, rimTop}, {1, rimBottom}}));
  Fill(cell, Circle(cx, cy, r - 1.0),
       Linear(cx - 4, cy - r, cx + 3, cy + r, {{0, faceTop}, {0.35, faceTop}, {1, faceBottom}}));
  // A light crescent on the upper half gives the disc its round look.
  Fill(cell, Circle(cx, cy, r - 1.0) - Circle(cx + 0.6, cy + 1.4, r - 1.2), Hex(0xFFFFFF),
       look.Special ? 0.35 : 0.6);
  if (look.Hot) {
    const TRgba glow = look.Special ? Hex(0xFFFFFF) : text;
    Fill(cell, Circle(cx, cy, r + 0.8).Border(1.0), WithAlpha(glow, look.Special ? 0.35 : 0.25));
  }
  Fill(cell, DoubleChevron(cx, cy, !look.Collapsed, 1.9), ink);
}

void PutPiece(TImage& strip, const TImage& source, int sx, int w, int dx, int dy) {
  Copy(strip, source, sx, 0, w, kBandHeight, dx, dy);
}

}  // namespace

TImage HeaderBand(const TSkinTone& tone, bool special) {
  TImage band(kVirtualWidth, kBandHeight, Hex(tone.Swatch[0]));
  // Rounded at the top corners only: the band's bottom joins the body.
  const TShape shape = RoundRect(0, 0, kVirtualWidth, kBandHeight + 2 * kCornerRadius, kCornerRadius);
  Fill(band, shape, [&](double x, double) { return BandColor(tone, special, x); });
  return band;
}

TImage MakeSkin(const TSkinTone& tone) {
  TImage strip(kSkinWidth, kSkinHeight, Hex(kGuideColor));
  for (std::size_t i = 0; i < kSwatchTop.size(); ++i)
    Fill(strip, Rect(1, kSwatchTop[i], 6, kSwatchTop[i] + 5), Hex(tone.Swatch[i]));

  for (int row = 0; row < 2; ++row) {
    const bool special = row == 1;
    const int top = 1 + row * 24;
    const TImage band = HeaderBand(tone, special);
    PutPiece(strip, band, 0, kCapWidth, 7, top);
    PutPiece(strip, band, kCapWidth, kMiddleWidth, 13, top);
    // Buttons in the strip's order: expanded, hot expanded, collapsed, hot collapsed.
    const std::array<TButtonLook, 4> looks = {{
        {special, false, false}, {special, false, true}, {special, true, false}, {special, true, true}}};
    for (std::size_t b = 0; b < looks.size(); ++b) {
      TImage cell(kButtonWidth, kBandHeight);
      Copy(cell, band, kCapWidth + kMiddleWidth, 0, kButtonWidth, kBandHeight, 0, 0);
      DrawButton(cell, tone, looks[b]);
      PutPiece(strip, cell, 0, kButtonWidth, 164 + 26 * static_cast<int>(b), top);
    }
  }
  return strip;
}

}  // namespace artgen
