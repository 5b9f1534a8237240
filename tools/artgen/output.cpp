// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "tools/artgen/output.h"

namespace artgen {

// Pixels hold colour already multiplied by alpha, so writing the components without dividing by
// alpha is what lays the picture over black. Bytes go out in blue, green, red order.
void ToBitmap(const TImage& image, kyplat::TBitmap& out) {
  out.SetPixelFormat(kyplat::TPixelFormat::pf24bit);
  out.SetSize(image.Width(), image.Height());
  for (int y = 0; y < image.Height(); ++y) {
    std::uint8_t* row = out.ScanLine(y);
    for (int x = 0; x < image.Width(); ++x) {
      const TImage::TPixel& p = image.At(x, y);
      const auto i = static_cast<std::size_t>(3 * x);
      row[i] = ToByte(p.B);
      row[i + 1] = ToByte(p.G);
      row[i + 2] = ToByte(p.R);
    }
  }
}

TIconStrip MakeStrip(const std::vector<TImage>& icons, const TMatte& matte) {
  int width = 0;
  int height = 0;
  for (const TImage& icon : icons) {
    width += icon.Width();
    height = std::max(height, icon.Height());
  }
  // Starts out wholly transparent: pixels skipped below, and the rows under an icon shorter than
  // the tallest, keep this state.
  TIconStrip strip{TImage(width, height, Hex(0x000000)), TImage(width, height, Hex(0xFFFFFF))};
  int left = 0;
  for (const TImage& icon : icons) {
    for (int y = 0; y < icon.Height(); ++y) {
      const TRgba under = matte(y);
      for (int x = 0; x < icon.Width(); ++x) {
        const TImage::TPixel& p = icon.At(x, y);
        if (p.A < kOpaqueAlpha) continue;
        const double k = 1 - p.A;
        // p is premultiplied, so only the matte is weighted: white at alpha 0.6 over a black matte
        // gives 0.6 + 0 * 0.4 = 0.6.
        strip.Color.Set(left + x, y, TRgba{p.R + under.R * k, p.G + under.G * k, p.B + under.B * k, 1.0});
        strip.Mask.Set(left + x, y, Hex(0x000000));
      }
    }
    left += icon.Width();
  }
  return strip;
}

}  // namespace artgen
