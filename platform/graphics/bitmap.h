// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// TBitmap: an off-screen picture with a canvas. In 24-bit form its rows are
// blue, green, red, three bytes a pixel, row 0 at the top, each row padded to a
// multiple of 4 bytes. In 8-bit form each pixel is an index into the bitmap's
// palette of 256 entries, rows padded to 4 bytes as well.
//
// Pixel formats at a glance:
//   pf24bit  row y at ScanLine(y); pixel x at bytes 3x (blue), 3x+1 (green),
//            3x+2 (red); Stride() = (3 * Width() + 3) & ~3.
//   pf8bit   pixel x at byte x, an index into Palette(); Stride() =
//            (Width() + 3) & ~3. A new bitmap's palette is the halftone one.
// Sizes are limited to kMaxBitmapSide on a side and kMaxBitmapBytes of pixel
// rows; a larger size raises EInvalidGraphic and changes nothing. Decoders
// accept far less (kMaxPictureSide, kMaxPictureBytes): a file is outside
// input, a size set in code is the program's own.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "color.h"
#include "kybar_export.h"
#include "kybar_export.h"

namespace kyplat {

class TCanvas;

enum class TPixelFormat : std::uint8_t { pf8bit, pf24bit };
inline constexpr TPixelFormat pf8bit = TPixelFormat::pf8bit;
inline constexpr TPixelFormat pf24bit = TPixelFormat::pf24bit;

// A picture file or resource that cannot be decoded, or a pixel format
// change that cannot be done. The message says what is wrong.
class KYBAR_EXPORT EInvalidGraphic : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Limits on what a decoder accepts, checked before any pixel is decoded.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr std::size_t kMaxPictureBytes = std::size_t{128} * 1024 * 1024;
// Limits on a size set in code (a tall bar's buffer may well pass 16384 rows).
inline constexpr int kMaxBitmapSide = 1 << 20;
inline constexpr std::size_t kMaxBitmapBytes = std::size_t{1} << 30;
// How long a picture file that is not a regular file may take to arrive.
inline constexpr int kPictureStreamMs = 2000;

// The width and height a PNG or BMP header at the start of the data
// declares (a bottom-up BMP's height as a positive number), without
// decoding; false when the data does not start with a whole header.
KYBAR_EXPORT bool PeekPictureSize(std::span<const std::uint8_t> data, int& width, int& height);

struct KYBAR_EXPORT TPaletteEntry {
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;
  friend constexpr bool operator==(const TPaletteEntry&, const TPaletteEntry&) = default;
};
using TPalette = std::array<TPaletteEntry, 256>;

// The halftone palette used for every conversion to 8 bits: entry 0 is black,
// so exactly the black pixels of a picture become 0.
// Layout: 0 .. 215 the 6 x 6 x 6 cube (levels 0, 51, 102, 153, 204, 255; index
// 36 r + 6 g + b), 216 .. 223 the half-intensity colours maroon, green, olive,
// navy, purple, teal, grey and silver, 224 .. 255 greys 4, 12, .., 252.
KYBAR_EXPORT const TPalette& HalftonePalette();
// The entry nearest to an RGB colour (squared distance; lowest index on a tie).
KYBAR_EXPORT std::uint8_t NearestPaletteIndex(const TPalette& palette, TColor rgb);

class KYBAR_EXPORT TBitmap {
 public:
  TBitmap();
  TBitmap(int width, int height, TPixelFormat format = TPixelFormat::pf24bit);
  ~TBitmap();
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  bool Empty() const { return FWidth == 0 || FHeight == 0; }
  // Size changes keep the old picture in the top-left corner; new pixels take
  // the canvas's brush colour (resolved, whatever the brush style; in 8 bits the
  // nearest palette entry). Negative sizes count as 0.
  void SetWidth(int width);
  void SetHeight(int height);
  void SetSize(int width, int height);
  // Drops the picture and frees its storage: 0 x 0, format, palette and
  // canvas kept. For a bitmap about to be sized and drawn anew whole, so that
  // the new storage does not have to live beside the old one.
  void ReleasePixels();
  // Sizes the bitmap with new storage whose pixels (padding included) are
  // undefined: nothing of the old picture is kept and nothing is filled, so
  // the cost does not grow with the size. For a bitmap that is drawn before
  // anything reads it. The old storage is let go first; a size the bitmap
  // cannot hold raises as SetSize does and leaves the bitmap as it was. The
  // same size again changes nothing.
  void SetSizeUndefined(int width, int height);

  TPixelFormat PixelFormat() const { return FFormat; }
  // 24 -> 8 goes through the halftone palette (nearest colour, lowest index on
  // a tie); 8 -> 24 through the bitmap's own palette.
  void SetPixelFormat(TPixelFormat format);
  const TPalette& Palette() const { return FPalette; }
  // Replaces the palette; the pixel indices stay as they are.
  void SetPalette(const TPalette& palette);

  // Direct row access. Row must lie in 0 .. Height() - 1; another row raises
  // std::out_of_range. Inline: loops take a row once and walk its pixels.
  std::uint8_t* ScanLine(int row) {
    if (static_cast<unsigned>(row) >= static_cast<unsigned>(FHeight)) [[unlikely]]
      RowOutOfRange(row);
    return FPixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(FStride);
  }
  const std::uint8_t* ScanLine(int row) const {
    if (static_cast<unsigned>(row) >= static_cast<unsigned>(FHeight)) [[unlikely]]
      RowOutOfRange(row);
    return FPixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(FStride);
  }
  // Bytes from one row to the next: width * bytes per pixel, padded to 4.
  int Stride() const { return FStride; }
  int BytesPerPixel() const { return FFormat == TPixelFormat::pf24bit ? 3 : 1; }

  TCanvas& Canvas();
  const TCanvas& Canvas() const;

  // Deep copy of the other bitmap's size, format, palette and pixels. The
  // canvas (pen, brush, font, clip) stays this bitmap's own.
  void Assign(const TBitmap& source);

  // Decoding. On any failure these raise EInvalidGraphic and leave the bitmap
  // as it was. Loaded pictures are 24-bit.
  //
  // Files: a regular file is refused by its size before a byte is read. Any
  // other file (a pipe, a device, a socket) is opened without blocking and
  // read within kPictureStreamMs and within the bytes the picture its header
  // declares can need: a pipe without a writer is refused at once, and so is
  // a stream whose first bytes are neither a PNG nor a BMP header.
  // checkSize, when given, sees the width and height the header declares
  // before anything is decoded, and may raise to refuse the picture.
  void LoadFromFile(const std::string& path);
  void LoadFromFile(const std::string& path, const std::function<void(int width, int height)>& checkSize);
  void LoadFromMemory(std::span<const std::uint8_t> data);  // PNG or BMP, by signature
  void LoadFromResourceName(std::string_view name);         // an embedded resource
  // Encoding, by the file name's extension (".png" or ".bmp").
  void SaveToFile(const std::string& path) const;
  std::vector<std::uint8_t> SaveToPngMemory() const;
  std::vector<std::uint8_t> SaveToBmpMemory() const;

 private:
  void Reallocate(int width, int height, TPixelFormat format);
  // Takes the other bitmap's size, format, palette and pixels without copying
  // them (a loaded picture); the other is left empty. The canvas stays ours.
  void TakePicture(TBitmap& source);
  [[noreturn]] void RowOutOfRange(int row) const;

  // Pixel storage that a resize grows without clearing first: every byte a
  // size change adds is written once, with the fill colour.
  template <class T>
  struct TUninitialized : std::allocator<T> {
    template <class U>
    struct rebind {
      using other = TUninitialized<U>;
    };
    TUninitialized() = default;
    template <class U>
    TUninitialized(const TUninitialized<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
      ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
      ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
  };

  int FWidth = 0;
  int FHeight = 0;
  int FStride = 0;
  TPixelFormat FFormat = TPixelFormat::pf24bit;
  TPalette FPalette{};
  std::vector<std::uint8_t, TUninitialized<std::uint8_t>> FPixels;
  mutable std::unique_ptr<TCanvas> FCanvas;  // created on first use
};

}  // namespace kyplat
