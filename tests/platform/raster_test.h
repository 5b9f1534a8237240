// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// Small helpers for the raster tests: bitmaps filled with one colour, pixel
// probes, and pictures written as rows of characters.

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <string>
#include <initializer_list>
#include <memory>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"

namespace kyplat::test {

// A 24-bit bitmap of the size, every pixel the colour.
inline std::unique_ptr<TBitmap> Filled(int width, int height, TColor color) {
  auto bmp = std::make_unique<TBitmap>();
  bmp->Canvas().Brush().SetColor(color);
  bmp->SetSize(width, height);
  return bmp;
}

// The pixel at (x, y) read straight from the rows, as plain RGB.
inline TColor At(const TBitmap& bmp, int x, int y) {
  const std::uint8_t* row = bmp.ScanLine(y);
  if (bmp.PixelFormat() == TPixelFormat::pf8bit) {
    const TPaletteEntry& e = bmp.Palette()[row[x]];
    return RGB(e.Red, e.Green, e.Blue);
  }
  return RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
}

// The bitmap as lines of characters, one per pixel, each line ended by a
// newline, through a legend from plain RGB colour to character ('?' for a
// colour the legend lacks). Compared as one string, a failure prints a diff.
inline std::string Picture(const TBitmap& bmp, const std::map<TColor, char>& legend) {
  std::string out;
  for (int y = 0; y < bmp.Height(); ++y) {
    for (int x = 0; x < bmp.Width(); ++x) {
      const auto it = legend.find(At(bmp, x, y));
      out += it == legend.end() ? '?' : it->second;
    }
    out += '\n';
  }
  return out;
}

// Lines joined the same way, for writing expected pictures.
inline std::string Lines(std::initializer_list<const char*> lines) {
  std::string out;
  for (const char* line : lines) (out += line) += '\n';
  return out;
}

// Colours for the letters a..f of source pictures.
inline constexpr TColor kLetters[6] = {RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0),
                                       RGB(4, 0, 0), RGB(5, 0, 0), RGB(6, 0, 0)};

// A 24-bit picture from rows of the letters a..f.
inline std::unique_ptr<TBitmap> Source(std::initializer_list<const char*> rows) {
  const int height = static_cast<int>(rows.size());
  const int width = static_cast<int>(std::string(*rows.begin()).size());
  auto bmp = Filled(width, height, clWhite);
  int y = 0;
  for (const char* row : rows) {
    for (int x = 0; x < width; ++x) bmp->Canvas().SetPixel(x, y, kLetters[row[x] - 'a']);
    ++y;
  }
  return bmp;
}

// The common legend: '.' white, 'K' black, '#' red, 'B' blue, a..f the
// letters of Source.
inline std::string Show(const TBitmap& bmp) {
  std::map<TColor, char> legend{{clWhite, '.'}, {clBlack, 'K'}, {clRed, '#'}, {clBlue, 'B'}};
  for (int i = 0; i < 6; ++i) legend[kLetters[i]] = static_cast<char>('a' + i);
  return Picture(bmp, legend);
}

}  // namespace kyplat::test
