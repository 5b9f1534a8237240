// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "platform/graphics/image_list.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/pixel_ops_p.h"
#include "platform/graphics/resample.h"

namespace kyplat {

// The picture in 24 bits; the mask, when there is one, in 8 bits with 0 for
// opaque and 255 for transparent, as the canvas's masked copy reads it.
// With a mask, the opaque pixels are also kept as runs along the rows, so that
// drawing copies each run at once.
struct TImageList::TEntry {
  TBitmap Image;
  std::unique_ptr<TBitmap> Mask;
  struct TRun {
    int Row;
    int Left;
    int Right;  // exclusive
  };
  // Empty both for an image without a mask and for a wholly transparent one; Draw tells the two
  // apart by testing Mask.
  std::vector<TRun> Opaque;

  // The runs are a snapshot of the mask, so this has to run after the mask has its final 0 and 255
  // values. A row of 255 0 0 255 0 gives the runs [1, 3) and [4, 5).
  void FindOpaqueRuns() {
    Opaque.clear();
    if (!Mask) return;
    for (int y = 0; y < Mask->Height(); ++y) {
      const std::uint8_t* row = Mask->ScanLine(y);
      for (int x = 0; x < Mask->Width();) {
        if (row[x] != 0) {
          ++x;
          continue;
        }
        const int left = x;
        while (x < Mask->Width() && row[x] == 0) ++x;
        Opaque.push_back({y, left, x});
      }
    }
  }
};

TImageList::TImageList(int width, int height)
    : FWidth(std::max(width, 0)), FHeight(std::max(height, 0)) {}

// Defined here because destroying the unique_ptr elements needs the complete TEntry, which the
// header only declares.
TImageList::~TImageList() = default;

namespace {

void CheckSize(const TBitmap& bmp, int width, int height, const char* what) {
  if (bmp.Width() != width || bmp.Height() != height)
    throw std::invalid_argument(std::string("image list: ") + what + " is " +
                                std::to_string(bmp.Width()) + " x " + std::to_string(bmp.Height()) +
                                ", expected " + std::to_string(width) + " x " +
                                std::to_string(height));
}

// In 8 bits the raw byte decides, not its palette colour: index 0 counts as black whatever the
// palette holds there.
bool IsBlack(const TBitmap& bmp, int x, int y) {
  if (bmp.PixelFormat() == TPixelFormat::pf8bit) return bmp.ScanLine(y)[x] == 0;
  return pixel::Read(bmp, x, y) == 0;
}

std::unique_ptr<TBitmap> MakeMask(int width, int height) {
  auto mask = std::make_unique<TBitmap>(0, 0, TPixelFormat::pf8bit);
  mask->SetSize(width, height);
  return mask;
}

}  // namespace

int TImageList::Add(const TBitmap& image, const TBitmap* mask) {
  CheckSize(image, FWidth, FHeight, "image");
  // The mask loop below reads by FWidth and FHeight through helpers that check no bounds, so a
  // smaller mask must be turned away first.
  if (mask) CheckSize(*mask, FWidth, FHeight, "mask");
  auto entry = std::make_unique<TEntry>();
  entry->Image.Assign(image);
  entry->Image.SetPixelFormat(TPixelFormat::pf24bit);
  if (mask) {
    entry->Mask = MakeMask(FWidth, FHeight);
    for (int y = 0; y < FHeight; ++y)
      for (int x = 0; x < FWidth; ++x)
        entry->Mask->ScanLine(y)[x] = IsBlack(*mask, x, y) ? 0 : 255;
  }
  entry->FindOpaqueRuns();
  FImages.push_back(std::move(entry));
  return Count() - 1;
}

int TImageList::AddMasked(const TBitmap& image, TColor maskColor) {
  CheckSize(image, FWidth, FHeight, "image");
  // Pixels are read back as plain RGB, so a system colour has to be resolved before the two can be
  // compared.
  const TColor key = ColorToRGB(maskColor);
  auto entry = std::make_unique<TEntry>();
  entry->Image.Assign(image);
  entry->Image.SetPixelFormat(TPixelFormat::pf24bit);
  entry->Mask = MakeMask(FWidth, FHeight);
  for (int y = 0; y < FHeight; ++y)
    for (int x = 0; x < FWidth; ++x)
      entry->Mask->ScanLine(y)[x] = pixel::Read(entry->Image, x, y) == key ? 255 : 0;
  entry->FindOpaqueRuns();
  FImages.push_back(std::move(entry));
  return Count() - 1;
}

// The image size stays, and the next image added gets index 0 again.
void TImageList::Clear() { FImages.clear(); }

std::unique_ptr<TImageList> TImageList::Resampled(int width, int height) const {
  auto copy = std::make_unique<TImageList>(width, height);
  for (const auto& entry : FImages) {
    auto scaled = std::make_unique<TEntry>();
    if (!entry->Mask) {
      Resample(entry->Image, copy->FWidth, copy->FHeight, scaled->Image);
    } else {
      // Weighted by opacity, so that the transparent pixels' colour does not
      // bleed into the edges: the opaque pixels alone are resampled, then
      // divided by the opacity they add up to.
      TBitmap opaque(FWidth, FHeight, TPixelFormat::pf24bit);
      // Transparent pixels become black and so add nothing to the colour sums of the filter.
      for (int y = 0; y < FHeight; ++y)
        for (int x = 0; x < FWidth; ++x)
          pixel::Write(opaque, x, y, entry->Mask->ScanLine(y)[x] == 0 ? pixel::Read(entry->Image, x, y) : 0);
      Resample(opaque, copy->FWidth, copy->FHeight, scaled->Image);
      scaled->Mask = std::make_unique<TBitmap>(0, 0, TPixelFormat::pf8bit);
      ResampleLevels(*entry->Mask, copy->FWidth, copy->FHeight, *scaled->Mask);
      for (int y = 0; y < scaled->Mask->Height(); ++y) {
        std::uint8_t* row = scaled->Mask->ScanLine(y);
        std::uint8_t* colour = scaled->Image.ScanLine(y);
        for (int x = 0; x < scaled->Mask->Width(); ++x) {
          // The mask now holds levels between 0 and 255. Where half of the area was opaque with
          // channel value 200, the filtered channel is about 100 and the level 127, so opacity is
          // 128 and (100 * 255 + 64) / 128 = 199 restores the colour. Opacity 0 skips the
          // division, and the cap at 255 catches results that rounding pushes too high.
          const int opacity = 255 - row[x];
          for (int k = 0; k < 3 && opacity > 0; ++k)
            colour[3 * x + k] = static_cast<std::uint8_t>(std::min(255, (colour[3 * x + k] * 255 + opacity / 2) / opacity));
          // Back to a two-valued mask: level 127 (opacity 128) becomes opaque, level 128 (opacity
          // 127) transparent.
          row[x] = opacity >= 128 ? 0 : 255;
        }
      }
    }
    // Needs the thresholded mask, since a run takes in only pixels whose mask byte is exactly 0.
    scaled->FindOpaqueRuns();
    copy->FImages.push_back(std::move(scaled));
  }
  return copy;
}

void TImageList::Draw(TCanvas& canvas, int x, int y, int index, bool enabled) const {
  if (index < 0 || index >= Count()) return;
  const TEntry& entry = *FImages[static_cast<std::size_t>(index)];
  const TBitmap* picture = &entry.Image;
  TBitmap greyed;
  if (!enabled) {
    // Greying works on a copy made for this call, so the stored image keeps its colours.
    // Transparent pixels are greyed as well, but the mask still keeps them from being drawn.
    greyed.Assign(entry.Image);
    const TColor face = ColorToRGB(clBtnFace);
    for (int py = 0; py < FHeight; ++py) {
      for (int px = 0; px < FWidth; ++px) {
        const TColor c = pixel::Read(greyed, px, py);
        // The weights add up to 256, so white stays at 255; pure red gives (77 * 255 + 128) / 256
        // = 77.
        const auto luma = static_cast<std::uint8_t>(
            (77 * GetRValue(c) + 150 * GetGValue(c) + 29 * GetBValue(c) + 128) / 256);
        pixel::Write(greyed, px, py, pixel::BlendRGB(RGB(luma, luma, luma), face, 128));
      }
    }
    picture = &greyed;
  }
  using i64 = std::int64_t;
  TBitmap& target = canvas.Bitmap();
  // A mirrored canvas shows the image the right way round at the mirrored
  // place.
  if (canvas.Mirrored())
    x = static_cast<int>(std::clamp<i64>(i64{target.Width()} - x - FWidth, INT_MIN, INT_MAX));
  // Copying raw bytes needs three bytes per pixel on both sides. An 8-bit target, or an image
  // without a mask, takes the general copy at the end instead.
  if (entry.Mask && target.PixelFormat() == TPixelFormat::pf24bit) {
    // The masked copy run by run: the part of each run inside the clip.
    const TRect clip = canvas.DeviceClipRect();
    for (const TEntry::TRun& run : entry.Opaque) {
      const i64 row = i64{y} + run.Row;
      if (row < clip.Top || row >= clip.Bottom) continue;
      // With x = -2, a run [0, 5) and a clip starting at 0, from is 0 and to is 3, so three pixels
      // are copied starting at source column from - x = 2.
      const i64 from = std::max<i64>(i64{x} + run.Left, clip.Left);
      const i64 to = std::min<i64>(i64{x} + run.Right, clip.Right);
      // A run wholly outside the clip would otherwise give a negative length, which turns into a
      // huge size_t in memcpy.
      if (from >= to) continue;
      std::memcpy(target.ScanLine(static_cast<int>(row)) + 3 * from,
                  picture->ScanLine(run.Row) + 3 * (from - x), static_cast<std::size_t>(3 * (to - from)));
    }
    return;
  }
  // Source and destination have the same size, so nothing is scaled. A null mask lets the whole
  // picture through.
  pixel::StretchCopy(target, canvas.DeviceClipRect(), x, y, i64{x} + FWidth, i64{y} + FHeight,
                     *picture, 0, 0, FWidth, FHeight, entry.Mask.get());
}

}  // namespace kyplat
