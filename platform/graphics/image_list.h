// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// TImageList: equally sized pictures, each with an optional transparency mask,
// drawn by index.

#include <memory>
#include <vector>

#include "color.h"
#include "kybar_export.h"

namespace kyplat {

class TBitmap;
class TCanvas;

class KYBAR_EXPORT TImageList {
 public:
  // Negative sizes count as 0.
  TImageList(int width, int height);
  ~TImageList();
  TImageList(const TImageList&) = delete;
  TImageList& operator=(const TImageList&) = delete;

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  int Count() const { return static_cast<int>(FImages.size()); }

  // Appends a copy of the image and returns its index. The image must be
  // Width() x Height(), and so must the mask when given; otherwise
  // std::invalid_argument and the list is unchanged. Mask pixels that are
  // black (byte 0 in 8 bits, RGB 0 in 24) are opaque, all others
  // transparent; without a mask the whole image is opaque.
  int Add(const TBitmap& image, const TBitmap* mask = nullptr);
  // Appends the image with the pixels of the mask colour (resolved)
  // transparent.
  int AddMasked(const TBitmap& image, TColor maskColor);
  void Clear();

  // Draws image `index` with its top-left at (x, y) through the canvas's clip.
  // An index the list does not hold draws nothing. The disabled look: each
  // opaque pixel becomes the grey of its luminance
  //   Y = (77 R + 150 G + 29 B + 128) / 256   (integer division),
  // blended half-way towards clBtnFace with the platform's blend rule at
  // weight 128: c = (128 Y + 127 face + 127) / 255.
  void Draw(TCanvas& canvas, int x, int y, int index, bool enabled = true) const;
  // A copy whose images are width x height, each resampled with a smooth
  // filter (resample.h); masks are resampled as levels and an icon pixel is
  // opaque where half or more of it was.
  std::unique_ptr<TImageList> Resampled(int width, int height) const;

 private:
  struct TEntry;
  int FWidth;
  int FHeight;
  std::vector<std::unique_ptr<TEntry>> FImages;
};

}  // namespace kyplat
