// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// TBitmap storage, size and pixel format changes. Decoding and encoding live
// in bitmap_io.cpp.

#include "platform/graphics/bitmap.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/graphics/canvas.h"

namespace kyplat {
namespace {

constexpr std::uint8_t kCubeLevels[6] = {0, 51, 102, 153, 204, 255};

TPalette MakeHalftonePalette() {
  TPalette p{};
  // 0 .. 215: the 6 x 6 x 6 colour cube, index = 36 r + 6 g + b, so entry 0 is
  // black and entry 215 white.
  std::size_t i = 0;
  for (std::uint8_t r : kCubeLevels)
    for (std::uint8_t g : kCubeLevels)
      for (std::uint8_t b : kCubeLevels) p[i++] = {r, g, b};
  // 216 .. 223: the half-intensity colours of the 16-colour set and silver.
  const TPaletteEntry extra[8] = {{128, 0, 0},   {0, 128, 0},   {128, 128, 0},   {0, 0, 128},
                                  {128, 0, 128}, {0, 128, 128}, {128, 128, 128}, {192, 192, 192}};
  for (const TPaletteEntry& e : extra) p[i++] = e;
  // 224 .. 255: a ramp of 32 greys, 8 apart, between the cube's grey levels.
  for (int k = 0; k < 32; ++k) {
    const auto v = static_cast<std::uint8_t>(8 * k + 4);
    p[i++] = {v, v, v};
  }
  return p;
}

int Distance(const TPaletteEntry& e, int r, int g, int b) {
  const int dr = e.Red - r;
  const int dg = e.Green - g;
  const int db = e.Blue - b;
  return dr * dr + dg * dg + db * db;
}

// Nearest palette entry by squared RGB distance; the lowest index wins a tie.
std::uint8_t NearestIndex(const TPalette& palette, int r, int g, int b) {
  std::size_t best = 0;
  int bestDistance = Distance(palette[0], r, g, b);
  for (std::size_t i = 1; i < palette.size() && bestDistance != 0; ++i) {
    const int d = Distance(palette[i], r, g, b);
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return static_cast<std::uint8_t>(best);
}

// Row stride and total size of a picture, or EInvalidGraphic when it exceeds
// the limits. Sizes are already clamped to 0 or more here.
struct TLayout {
  int Stride = 0;
  std::size_t Bytes = 0;
};

TLayout ComputeLayout(int width, int height, TPixelFormat format) {
  if (width > kMaxBitmapSide || height > kMaxBitmapSide)
    throw EInvalidGraphic("picture size " + std::to_string(width) + " x " +
                          std::to_string(height) + " exceeds " +
                          std::to_string(kMaxBitmapSide) + " pixels on a side");
  const int bpp = format == TPixelFormat::pf24bit ? 3 : 1;
  // width <= 2^20, so width * 3 + 3 fits easily in an int.
  const int stride = (width * bpp + 3) & ~3;
  const std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
  if (bytes > kMaxBitmapBytes)
    throw EInvalidGraphic("picture size " + std::to_string(width) + " x " +
                          std::to_string(height) + " needs more than " +
                          std::to_string(kMaxBitmapBytes / (1024 * 1024)) + " MiB");
  return {stride, bytes};
}

}  // namespace

const TPalette& HalftonePalette() {
  static const TPalette palette = MakeHalftonePalette();
  return palette;
}

std::uint8_t NearestPaletteIndex(const TPalette& palette, TColor rgb) {
  return NearestIndex(palette, GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

TBitmap::TBitmap() : FPalette(HalftonePalette()) {}

TBitmap::TBitmap(int width, int height, TPixelFormat format) : TBitmap() {
  FFormat = format;
  SetSize(width, height);
}

TBitmap::~TBitmap() = default;

void TBitmap::SetWidth(int width) { SetSize(width, FHeight); }
void TBitmap::SetHeight(int height) { SetSize(FWidth, height); }

// The storage is resized in place: rows that stay are moved to their new
// stride (front to back when rows get shorter, back to front when they get
// longer), and only the bytes that the new size adds are written, each once,
// from one row of the fill colour. Padding bytes are 0.
void TBitmap::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == FWidth && height == FHeight) return;
  const TLayout layout = ComputeLayout(width, height, FFormat);
  const auto newStride = static_cast<std::size_t>(layout.Stride);
  const auto oldStride = static_cast<std::size_t>(FStride);
  const int bpp = BytesPerPixel();
  int keptRows = std::min(height, FHeight);
  const auto keptBytes = static_cast<std::size_t>(std::min(width, FWidth) * bpp);
  const auto rowBytes = static_cast<std::size_t>(width * bpp);

  // One row of the fill colour (resolved, whatever the brush style; in 8 bits
  // the nearest palette entry), padding included.
  const TColor fill = ColorToRGB(FCanvas ? FCanvas->Brush().Color() : clWhite);
  std::vector<std::uint8_t> fillRow(newStride, 0);
  if (FFormat == TPixelFormat::pf24bit) {
    const std::uint8_t pattern[3] = {GetBValue(fill), GetGValue(fill), GetRValue(fill)};
    if (rowBytes > 0) {
      std::memcpy(fillRow.data(), pattern, std::min<std::size_t>(3, rowBytes));
      for (std::size_t done = 3; done < rowBytes; done *= 2)
        std::memcpy(fillRow.data() + done, fillRow.data(), std::min(done, rowBytes - done));
    }
  } else if (rowBytes > 0) {
    std::memset(fillRow.data(), NearestPaletteIndex(FPalette, fill), rowBytes);
  }

  if (newStride == 0 || height == 0) {
    // No pixels at all (an empty bitmap has no storage to move or fill).
    FPixels.resize(layout.Bytes);
  } else if (newStride <= oldStride) {
    for (int y = 1; y < keptRows; ++y)
      std::memmove(FPixels.data() + static_cast<std::size_t>(y) * newStride,
                   FPixels.data() + static_cast<std::size_t>(y) * oldStride, keptBytes);
    FPixels.resize(layout.Bytes);
  } else {
    FPixels.resize(layout.Bytes);
    for (int y = keptRows - 1; y >= 1; --y)
      std::memmove(FPixels.data() + static_cast<std::size_t>(y) * newStride,
                   FPixels.data() + static_cast<std::size_t>(y) * oldStride, keptBytes);
  }
  std::uint8_t* pixels = FPixels.data();
  // Nothing to write (and no storage) when the rows have no bytes.
  const int filledRows = layout.Bytes == 0 ? 0 : height;
  if (layout.Bytes == 0) keptRows = 0;
  for (int y = 0; y < keptRows; ++y) {
    std::uint8_t* row = pixels + static_cast<std::size_t>(y) * newStride;
    std::memcpy(row + keptBytes, fillRow.data() + keptBytes, newStride - keptBytes);
  }
  for (int y = keptRows; y < filledRows; ++y)
    std::memcpy(pixels + static_cast<std::size_t>(y) * newStride, fillRow.data(), newStride);
  FWidth = width;
  FHeight = height;
  FStride = layout.Stride;
}

void TBitmap::ReleasePixels() {
  decltype(FPixels)().swap(FPixels);
  FWidth = 0;
  FHeight = 0;
  FStride = ComputeLayout(0, 0, FFormat).Stride;
}

void TBitmap::SetSizeUndefined(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == FWidth && height == FHeight) return;
  const TLayout layout = ComputeLayout(width, height, FFormat);
  decltype(FPixels)().swap(FPixels);
  // The allocator leaves the bytes as they come.
  FPixels.resize(layout.Bytes);
  FWidth = width;
  FHeight = height;
  FStride = layout.Stride;
}

void TBitmap::Reallocate(int width, int height, TPixelFormat format) {
  const TLayout layout = ComputeLayout(std::max(width, 0), std::max(height, 0), format);
  FPixels.assign(layout.Bytes, 0);
  FWidth = std::max(width, 0);
  FHeight = std::max(height, 0);
  FStride = layout.Stride;
  FFormat = format;
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
  if (format == FFormat) return;
  const TLayout layout = ComputeLayout(FWidth, FHeight, format);
  decltype(FPixels) pixels(layout.Bytes, 0);
  const std::size_t stride = static_cast<std::size_t>(layout.Stride);
  if (format == TPixelFormat::pf8bit) {
    const TPalette& halftone = HalftonePalette();
    std::unordered_map<std::uint32_t, std::uint8_t> cache;
    for (int y = 0; y < FHeight; ++y) {
      const std::uint8_t* src = ScanLine(y);
      std::uint8_t* dst = pixels.data() + static_cast<std::size_t>(y) * stride;
      for (int x = 0; x < FWidth; ++x, src += 3) {
        const TColor c = RGB(src[2], src[1], src[0]);
        auto it = cache.find(c);
        if (it == cache.end()) it = cache.emplace(c, NearestPaletteIndex(halftone, c)).first;
        dst[x] = it->second;
      }
    }
    FPalette = halftone;
  } else {
    for (int y = 0; y < FHeight; ++y) {
      const std::uint8_t* src = ScanLine(y);
      std::uint8_t* dst = pixels.data() + static_cast<std::size_t>(y) * stride;
      for (int x = 0; x < FWidth; ++x, dst += 3) {
        const TPaletteEntry& e = FPalette[src[x]];
        dst[0] = e.Blue;
        dst[1] = e.Green;
        dst[2] = e.Red;
      }
    }
  }
  FPixels = std::move(pixels);
  FStride = layout.Stride;
  FFormat = format;
}

void TBitmap::SetPalette(const TPalette& palette) { FPalette = palette; }

void TBitmap::RowOutOfRange(int row) const {
  throw std::out_of_range("scan line " + std::to_string(row) + " outside 0 .. " +
                          std::to_string(FHeight - 1));
}

TCanvas& TBitmap::Canvas() {
  if (!FCanvas) FCanvas = std::make_unique<TCanvas>(*this);
  return *FCanvas;
}

const TCanvas& TBitmap::Canvas() const {
  // The canvas is created on first use; it is part of the bitmap's state only
  // as a drawing tool, so a const bitmap may create it.
  if (!FCanvas) FCanvas = std::make_unique<TCanvas>(const_cast<TBitmap&>(*this));
  return *FCanvas;
}

void TBitmap::TakePicture(TBitmap& source) {
  if (&source == this) return;
  FPixels = std::move(source.FPixels);
  source.FPixels.clear();
  FWidth = std::exchange(source.FWidth, 0);
  FHeight = std::exchange(source.FHeight, 0);
  FStride = std::exchange(source.FStride, 0);
  FFormat = source.FFormat;
  FPalette = source.FPalette;
}

void TBitmap::Assign(const TBitmap& source) {
  if (&source == this) return;
  FPixels = source.FPixels;
  FWidth = source.FWidth;
  FHeight = source.FHeight;
  FStride = source.FStride;
  FFormat = source.FFormat;
  FPalette = source.FPalette;
}

}  // namespace kyplat
