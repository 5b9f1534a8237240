// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// PNG decoding and encoding through libpng.
//
// Decoding reads from memory through a read function that refuses to read
// past the data, with libpng's user limits set to our picture limits and a
// cap on ancillary chunk allocations. Every colour type and depth is expanded
// to 8-bit RGBA (palette and transparency included; 16-bit channels scaled);
// alpha is composited over white. Gamma chunks are ignored.
//
// libpng reports errors by longjmp. The functions that call setjmp hold no
// object with a destructor and change no local after setjmp; all state lives
// in plain structs owned by their C++ callers, which release the libpng
// structures in destructors once control is back in ordinary C++ frames.

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/graphics/picture_codec_p.h"

namespace kyplat::detail {
namespace {

constexpr std::size_t kChunkMallocMax = std::size_t{16} * 1024 * 1024;
constexpr png_uint_32 kChunkCacheMax = 1000;
constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

[[noreturn]] void Fail(const std::string& what) { throw EInvalidGraphic("PNG: " + what); }

struct TPngReadState {
  png_structp Png = nullptr;
  png_infop Info = nullptr;
  const std::uint8_t* Data = nullptr;
  std::size_t Size = 0;
  std::size_t Pos = 0;
  char Message[256] = {};
};

struct TPngWriteState {
  png_structp Png = nullptr;
  png_infop Info = nullptr;
  std::vector<std::uint8_t>* Out = nullptr;
  char Message[256] = {};
};

void StoreMessage(char (&message)[256], png_const_charp text) {
  std::snprintf(message, sizeof message, "%s", text != nullptr ? text : "unknown libpng error");
}

void OnReadError(png_structp png, png_const_charp text) {
  StoreMessage(static_cast<TPngReadState*>(png_get_error_ptr(png))->Message, text);
  png_longjmp(png, 1);
}
void OnWriteError(png_structp png, png_const_charp text) {
  StoreMessage(static_cast<TPngWriteState*>(png_get_error_ptr(png))->Message, text);
  png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
  auto* state = static_cast<TPngReadState*>(png_get_io_ptr(png));
  if (count > state->Size - state->Pos) png_error(png, "the data ends early (truncated)");
  std::memcpy(out, state->Data + state->Pos, count);
  state->Pos += count;
}

void WriteToMemory(png_structp png, png_bytep data, png_size_t count) {
  auto* state = static_cast<TPngWriteState*>(png_get_io_ptr(png));
  bool stored = true;
  try {
    state->Out->insert(state->Out->end(), data, data + count);
  } catch (const std::bad_alloc&) {
    stored = false;
  }
  if (!stored) png_error(png, "out of memory");
}
void FlushNothing(png_structp) {}

// Reads the chunks up to the first image data and sets the transformations to
// 8-bit RGBA. False on a libpng error, with the message in the state.
bool ReadPngInfo(TPngReadState& s) {
  if (setjmp(png_jmpbuf(s.Png))) return false;
  png_set_user_limits(s.Png, kMaxPictureSide, kMaxPictureSide);
  png_set_chunk_malloc_max(s.Png, kChunkMallocMax);
  png_set_chunk_cache_max(s.Png, kChunkCacheMax);
  png_set_read_fn(s.Png, &s, ReadFromMemory);
  png_read_info(s.Png, s.Info);
  const int colorType = png_get_color_type(s.Png, s.Info);
  png_set_expand(s.Png);  // palette to RGB, grey below 8 bits to 8, tRNS to alpha
  png_set_scale_16(s.Png);
  png_set_gray_to_rgb(s.Png);
  if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !png_get_valid(s.Png, s.Info, PNG_INFO_tRNS)) {
    png_set_filler(s.Png, 0xFF, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(s.Png);
  png_read_update_info(s.Png, s.Info);
  return true;
}

bool ReadPngRows(TPngReadState& s, png_bytepp rows) {
  if (setjmp(png_jmpbuf(s.Png))) return false;
  png_read_image(s.Png, rows);
  return true;
}

bool ReadPngRow(TPngReadState& s, png_bytep row) {
  if (setjmp(png_jmpbuf(s.Png))) return false;
  png_read_row(s.Png, row, nullptr);
  return true;
}

bool WritePng(TPngWriteState& s, const std::uint8_t* const* rows, png_uint_32 width,
              png_uint_32 height) {
  if (setjmp(png_jmpbuf(s.Png))) return false;
  png_set_write_fn(s.Png, &s, WriteToMemory, FlushNothing);
  png_set_IHDR(s.Png, s.Info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(s.Png, s.Info);
  png_set_bgr(s.Png);  // our rows are blue, green, red
  for (png_uint_32 y = 0; y < height; ++y) png_write_row(s.Png, rows[y]);
  png_write_end(s.Png, nullptr);
  return true;
}

struct TReadGuard {
  TPngReadState& S;
  ~TReadGuard() { png_destroy_read_struct(&S.Png, S.Info != nullptr ? &S.Info : nullptr, nullptr); }
};
struct TWriteGuard {
  TPngWriteState& S;
  ~TWriteGuard() { png_destroy_write_struct(&S.Png, S.Info != nullptr ? &S.Info : nullptr); }
};

std::uint32_t BigEndian32(std::span<const std::uint8_t> d, std::size_t at) {
  return (static_cast<std::uint32_t>(d[at]) << 24) | (static_cast<std::uint32_t>(d[at + 1]) << 16) |
         (static_cast<std::uint32_t>(d[at + 2]) << 8) | static_cast<std::uint32_t>(d[at + 3]);
}

// The declared size, from the IHDR chunk that must come first, checked before
// libpng allocates anything for the picture.
void CheckDeclaredSize(std::span<const std::uint8_t> data) {
  constexpr std::size_t kHeadersEnd = 8 + 8 + 13 + 4;  // signature, IHDR with its CRC
  if (data.size() < kHeadersEnd) {
    Fail("the data (" + std::to_string(data.size()) + " bytes) ends inside the headers");
  }
  if (BigEndian32(data, 8) != 13 || std::memcmp(data.data() + 12, "IHDR", 4) != 0) {
    Fail("the first chunk is not a 13-byte IHDR");
  }
  CheckPictureSize("PNG", BigEndian32(data, 16), BigEndian32(data, 20));
}

// libpng only warns about an ancillary chunk longer than the chunk malloc
// limit, then allocates and clears a buffer of the declared length (up to
// 2 GiB) before it finds that the data is shorter. The whole file is in
// memory: a chunk before the image data that runs past its end is refused
// here. (IDAT is read piece by piece and never held whole.)
void CheckChunkLengths(std::span<const std::uint8_t> data) {
  std::size_t at = sizeof kSignature;
  while (data.size() - at >= 8 && std::memcmp(data.data() + at + 4, "IDAT", 4) != 0) {
    const std::size_t length = BigEndian32(data, at);
    if (length > data.size() - at - 8 || data.size() - at - 8 - length < 4) {
      Fail("a chunk of " + std::to_string(length) + " bytes at offset " + std::to_string(at) +
           " runs past the end of the data (truncated)");
    }
    at += 12 + length;
  }
}


// Deflate packs at most about 1032 bytes into one, so image data far shorter
// than the declared rows need can never decode. Refusing it here keeps a
// small file from making the decoder allocate the whole picture first. The
// rows of the non-interlaced layout are a lower bound for both layouts.
void CheckImageDataLength(std::span<const std::uint8_t> data) {
  constexpr std::uint64_t kMaxDeflateRatio = 1032;
  constexpr std::uint64_t kSlack = 64;  // zlib header, checksum, block headers
  const std::uint64_t width = BigEndian32(data, 16);
  const std::uint64_t height = BigEndian32(data, 20);
  const unsigned depth = data[24];
  unsigned channels = 0;
  switch (data[25]) {
    case 0: channels = 1; break;  // grey
    case 2: channels = 3; break;  // RGB
    case 3: channels = 1; break;  // palette
    case 4: channels = 2; break;  // grey + alpha
    case 6: channels = 4; break;  // RGBA
    default: return;              // libpng names the bad colour type
  }
  const std::uint64_t rowBytes = (width * channels * depth + 7) / 8;
  const std::uint64_t needed = height * (1 + rowBytes);
  std::uint64_t imageData = 0;
  std::size_t at = sizeof kSignature;
  while (data.size() - at >= 8) {
    const std::uint64_t length = BigEndian32(data, at);
    const std::uint64_t present = std::min<std::uint64_t>(length, data.size() - at - 8);
    if (std::memcmp(data.data() + at + 4, "IDAT", 4) == 0) imageData += present;
    if (present < length || data.size() - at - 8 - length < 4) break;
    at += 12 + static_cast<std::size_t>(length);
  }
  if ((imageData + kSlack) * kMaxDeflateRatio < needed) {
    Fail("the image data (" + std::to_string(imageData) + " bytes) is far too short for " +
         std::to_string(width) + " x " + std::to_string(height) + " pixels");
  }
}

}  // namespace

void DecodePng(std::span<const std::uint8_t> data, TBitmap& result) {
  if (data.size() < sizeof kSignature || std::memcmp(data.data(), kSignature, sizeof kSignature) != 0) {
    Fail("wrong signature");
  }
  CheckDeclaredSize(data);
  CheckChunkLengths(data);
  CheckImageDataLength(data);

  TPngReadState s;
  s.Data = data.data();
  s.Size = data.size();
  s.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, OnReadError, OnWarning);
  if (s.Png == nullptr) Fail("out of memory");
  TReadGuard guard{s};
  s.Info = png_create_info_struct(s.Png);
  if (s.Info == nullptr) Fail("out of memory");
  if (!ReadPngInfo(s)) Fail(s.Message);

  const png_uint_32 width = png_get_image_width(s.Png, s.Info);
  const png_uint_32 height = png_get_image_height(s.Png, s.Info);
  CheckPictureSize("PNG", width, height);
  const std::size_t rowBytes = png_get_rowbytes(s.Png, s.Info);
  if (png_get_channels(s.Png, s.Info) != 4 || png_get_bit_depth(s.Png, s.Info) != 8 ||
      rowBytes != std::size_t{width} * 4) {
    Fail("unexpected row layout after conversion to RGBA");
  }

  const int w = static_cast<int>(width);
  const int h = static_cast<int>(height);
  result.SetSize(w, h);
  auto store = [&](int y, const std::uint8_t* src) {
    std::uint8_t* dst = result.ScanLine(y);
    for (int x = 0; x < w; ++x, src += 4) {
      dst[3 * x] = OverWhite(src[2], src[3]);
      dst[3 * x + 1] = OverWhite(src[1], src[3]);
      dst[3 * x + 2] = OverWhite(src[0], src[3]);
    }
    std::memset(dst + 3 * w, 0, static_cast<std::size_t>(result.Stride() - 3 * w));
  };
  if (png_get_interlace_type(s.Png, s.Info) == PNG_INTERLACE_NONE) {
    // One row at a time: the picture is held once, in the result.
    std::vector<std::uint8_t> row(rowBytes);
    for (int y = 0; y < h; ++y) {
      if (!ReadPngRow(s, row.data())) Fail(s.Message);
      store(y, row.data());
    }
    return;
  }
  // Interlaced passes fill in every row again: they need the whole picture.
  std::vector<std::uint8_t> rgba(rowBytes * height);
  std::vector<png_bytep> rows(height);
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = rgba.data() + rowBytes * y;
  if (!ReadPngRows(s, rows.data())) Fail(s.Message);
  for (int y = 0; y < h; ++y) store(y, rows[static_cast<std::size_t>(y)]);
}

std::vector<std::uint8_t> EncodePng(const TBitmap& picture) {
  const int width = picture.Width();
  const int height = picture.Height();
  if (width <= 0 || height <= 0) {
    throw EInvalidGraphic("PNG: cannot save an empty picture (" + std::to_string(width) + " x " +
                          std::to_string(height) + ")");
  }
  // 24-bit rows go to libpng as they are; 8-bit rows through the palette.
  std::vector<std::uint8_t> converted;
  std::vector<const std::uint8_t*> rows(static_cast<std::size_t>(height));
  const auto rowBytes = static_cast<std::size_t>(width) * 3;
  if (picture.PixelFormat() == TPixelFormat::pf8bit) {
    converted.resize(rowBytes * static_cast<std::size_t>(height));
  }
  for (int y = 0; y < height; ++y) {
    const auto i = static_cast<std::size_t>(y);
    if (converted.empty()) {
      rows[i] = picture.ScanLine(y);
    } else {
      RowAsBgr(picture, y, converted.data() + rowBytes * i);
      rows[i] = converted.data() + rowBytes * i;
    }
  }

  std::vector<std::uint8_t> out;
  TPngWriteState s;
  s.Out = &out;
  s.Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &s, OnWriteError, OnWarning);
  if (s.Png == nullptr) Fail("out of memory");
  TWriteGuard guard{s};
  s.Info = png_create_info_struct(s.Png);
  if (s.Info == nullptr) Fail("out of memory");
  if (!WritePng(s, rows.data(), static_cast<png_uint_32>(width), static_cast<png_uint_32>(height))) {
    Fail(s.Message);
  }
  return out;
}

}  // namespace kyplat::detail
