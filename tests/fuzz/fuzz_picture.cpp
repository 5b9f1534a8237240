// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// Fuzz target: a picture (PNG or BMP, told by its signature) loaded from
// memory. The input must load as a 24-bit picture within the decoders' limits
// whose every row can be read, or raise EInvalidGraphic with a message and
// leave the bitmap as it was; anything else is a fault.

#include <cstdint>
#include <cstring>
#include <span>

#include "fuzz_check.h"
#include "platform/graphics/bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kyplat::TBitmap bitmap(2, 1);
  bitmap.ScanLine(0)[0] = 0x5A;
  try {
    bitmap.LoadFromMemory(std::span<const std::uint8_t>(data, size));
  } catch (const kyplat::EInvalidGraphic& e) {
    FUZZ_CHECK(std::strlen(e.what()) > 0);
    FUZZ_CHECK(bitmap.Width() == 2 && bitmap.Height() == 1);
    FUZZ_CHECK(bitmap.ScanLine(0)[0] == 0x5A);
    return 0;
  }
  FUZZ_CHECK(bitmap.PixelFormat() == kyplat::TPixelFormat::pf24bit);
  FUZZ_CHECK(bitmap.Width() >= 1 && bitmap.Width() <= kyplat::kMaxPictureSide);
  FUZZ_CHECK(bitmap.Height() >= 1 && bitmap.Height() <= kyplat::kMaxPictureSide);
  unsigned sum = 0;
  for (int y = 0; y < bitmap.Height(); ++y) {
    const std::uint8_t* row = bitmap.ScanLine(y);
    for (int i = 0; i < bitmap.Stride(); ++i) sum += row[i];
  }
  // The sum is used, so the rows are really read.
  FUZZ_CHECK(sum <= 255u * static_cast<unsigned>(bitmap.Stride()) *
                        static_cast<unsigned>(bitmap.Height()));
  return 0;
}
