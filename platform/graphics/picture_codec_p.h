// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// Private to the platform layer: the PNG and BMP codecs behind TBitmap's
// LoadFrom... and SaveTo... functions.
//
// Decoders check the declared size before any pixel is decoded and raise
// EInvalidGraphic with a message that starts with the format ("PNG: ",
// "BMP: ") and says what is wrong. They fill a fresh 24-bit bitmap; the caller
// assigns it to its target only when decoding succeeded.

#include <cstdint>
#include <span>
#include <vector>

#include "bitmap.h"

namespace kyplat::detail {

void DecodePng(std::span<const std::uint8_t> data, TBitmap& result);
void DecodeBmp(std::span<const std::uint8_t> data, TBitmap& result);

// The picture as 8-bit RGB (PNG) or 24-bit bottom-up BMP with a
// BITMAPINFOHEADER. An 8-bit bitmap goes through its palette.
std::vector<std::uint8_t> EncodePng(const TBitmap& picture);
std::vector<std::uint8_t> EncodeBmp(const TBitmap& picture);

// Raises EInvalidGraphic ("<format>: width 0 is invalid", "<format>: width
// 70000 exceeds the limit of 16384 pixels", "<format>: 10000 x 10000 pixels
// exceed the limit of 128 MiB decoded") unless both sides lie in
// 1 .. kMaxPictureSide and the 24-bit rows (padded to 4 bytes) fit in
// kMaxPictureBytes.
void CheckPictureSize(const char* format, std::int64_t width, std::int64_t height);

// A colour channel with straight alpha composited over white:
// (c * a + 255 * (255 - a)) / 255, rounded to nearest. Alpha 255 keeps c,
// alpha 0 gives 255.
constexpr std::uint8_t OverWhite(std::uint8_t c, std::uint8_t a) {
  const unsigned v = unsigned{c} * a + 255u * (255u - a);
  return static_cast<std::uint8_t>((v + 127u) / 255u);
}

// One picture row of the bitmap as blue, green, red triples, whatever its
// pixel format: 24-bit rows are copied, 8-bit rows go through the palette.
void RowAsBgr(const TBitmap& picture, int row, std::uint8_t* out);

}  // namespace kyplat::detail
