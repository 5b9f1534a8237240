// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// Picture decoding and encoding: a table of small generated BMP and PNG files,
// broken and sound, then round trips, files and resources.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "image_bytes.h"
#include "platform/resources.h"

namespace kyres {
const kyplat::TResourceBundle& ImageIoTestResources();
}

namespace {

using kyplat::EInvalidGraphic;
using kyplat::TBitmap;
using kyplat::TPixelFormat;
using kyplat::testing::Bytes;
using kyplat::testing::LoadExact;
using kyplat::testing::PreFill;
using kyplat::testing::PutBE32;

// ---------------------------------------------------------------------------
// Byte builders


// A BMP file laid out from its fields. The info header holds the 40-byte
// fields (or the 12-byte core fields) under whatever size it declares; masks
// go inside a header of 52 bytes or more, else after it.
struct TBmp {
  std::uint32_t HeaderSize = 40;
  std::int32_t Width = 1;
  std::int32_t Height = 1;
  std::uint16_t Planes = 1;
  std::uint16_t BitCount = 24;
  std::uint32_t Compression = 0;
  std::uint32_t ColorsUsed = 0;
  std::vector<std::uint32_t> Masks = {};
  std::vector<std::uint32_t> Palette = {};  // 0xRRGGBB
  Bytes Pixels = {};
  std::optional<std::uint32_t> Offset = {};  // default: right after the palette
  std::optional<std::size_t> CutAt = {};  // keep only this many bytes

  Bytes Build() const {
    Bytes info = kyplat::testing::BmpInfoHeader(
        {HeaderSize, Width, Height, Planes, BitCount, Compression, ColorsUsed, Masks}, 124);
    for (std::uint32_t c : Palette) {
      info.push_back(static_cast<std::uint8_t>(c));
      info.push_back(static_cast<std::uint8_t>(c >> 8));
      info.push_back(static_cast<std::uint8_t>(c >> 16));
      if (HeaderSize != 12) info.push_back(0);
    }
    Bytes file = kyplat::testing::BmpFile(
        info, Pixels, Offset.value_or(static_cast<std::uint32_t>(14 + info.size())));
    if (CutAt) file.resize(*CutAt);
    return file;
  }
};

Bytes Chunk(const char* type, const Bytes& data, bool badCrc = false) {
  // Laid out in place: length, type, data, CRC of type and data.
  Bytes c(12 + data.size());
  auto putBE32 = [&](std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) c[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
  };
  putBE32(0, static_cast<std::uint32_t>(data.size()));
  std::copy(type, type + 4, c.begin() + 4);
  std::copy(data.begin(), data.end(), c.begin() + 8);
  uLong crc = crc32(0, c.data() + 4, static_cast<uInt>(4 + data.size()));
  if (badCrc) crc ^= 1;
  putBE32(8 + data.size(), static_cast<std::uint32_t>(crc));
  return c;
}

Bytes Ihdr(std::uint32_t width, std::uint32_t height, std::uint8_t colorType = 2,
           bool badCrc = false) {
  Bytes d;
  PutBE32(d, width);
  PutBE32(d, height);
  d.insert(d.end(), {8, colorType, 0, 0, 0});
  return Chunk("IHDR", d, badCrc);
}

// Scan lines (each with its filter byte) deflated into one IDAT chunk.
Bytes Idat(const Bytes& scanLines, bool badCrc = false) {
  uLongf size = compressBound(static_cast<uLong>(scanLines.size()));
  Bytes z(size);
  EXPECT_EQ(compress(z.data(), &size, scanLines.data(), static_cast<uLong>(scanLines.size())), Z_OK);
  z.resize(size);
  return Chunk("IDAT", z, badCrc);
}

Bytes Png(const std::vector<Bytes>& chunks) {
  Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (const Bytes& c : chunks) file.insert(file.end(), c.begin(), c.end());
  const Bytes end = Chunk("IEND", {});
  file.insert(file.end(), end.begin(), end.end());
  return file;
}

Bytes Cut(Bytes b, std::size_t size) {
  b.resize(size);
  return b;
}

// 2 x 2 RGB, filter 0: red, green / blue, white.
const Bytes kRgbRows = {0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 255, 255, 255, 255};

// ---------------------------------------------------------------------------
// Pixels

std::uint32_t PixelAt(const TBitmap& b, int x, int y) {  // 0xRRGGBB
  const std::uint8_t* p = b.ScanLine(y) + 3 * x;
  return (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
}

std::vector<std::uint32_t> AllPixels(const TBitmap& b) {
  std::vector<std::uint32_t> out;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) out.push_back(PixelAt(b, x, y));
  return out;
}

// The picture every failing case must leave untouched.
const std::vector<std::uint32_t> kPreFilled = {0xC86400, 0xC8650A, 0xC86614,
                                                0xC96401, 0xC9650B, 0xC96615};

// ---------------------------------------------------------------------------
// (a) One table of generated files

struct TCase {
  const char* Name;
  Bytes Data;
  const char* Error;  // a part of the message; nullptr: the file must decode
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels = {};  // row by row, top row first, 0xRRGGBB
};

std::vector<TCase> Cases() {
  std::vector<TCase> cases;
  auto fail = [&](const char* name, Bytes data, const char* error) {
    cases.push_back({name, std::move(data), error});
  };
  auto decode = [&](const char* name, Bytes data, int w, int h, std::vector<std::uint32_t> px) {
    cases.push_back({name, std::move(data), nullptr, w, h, std::move(px)});
  };
  // One 24-bit pixel, blue 1, green 2, red 3, padded to 4 bytes.
  const Bytes onePixel = {1, 2, 3, 0};

  // Formats and headers.
  fail("empty", {}, "unknown picture format");
  fail("wrong magic", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, "unknown picture format");
  fail("BM and nothing more", {'B', 'M', 0, 0, 0, 0}, "ends inside the file header");
  fail("shorter than its headers", Cut(TBmp{.Pixels = onePixel}.Build(), 30),
       "(30 bytes) ends inside the headers (54 bytes)");
  fail("header size 0", TBmp{.HeaderSize = 0, .Pixels = onePixel}.Build(), "unknown info header size 0");
  fail("header size 13", TBmp{.HeaderSize = 13, .Pixels = onePixel}.Build(), "unknown info header size 13");
  fail("header size 200", TBmp{.HeaderSize = 200, .Pixels = onePixel}.Build(),
       "unknown info header size 200");
  fail("header size near 2^32", TBmp{.HeaderSize = 0xFFFFFFF0u, .Pixels = onePixel}.Build(),
       "unknown info header size 4294967280");

  // Declared sizes.
  fail("width 0", TBmp{.Width = 0, .Pixels = onePixel}.Build(), "width 0 is invalid");
  fail("negative width", TBmp{.Width = -4, .Pixels = onePixel}.Build(), "width -4 is invalid");
  fail("height 0", TBmp{.Height = 0, .Pixels = onePixel}.Build(), "height 0 is invalid");
  fail("height INT32_MIN", TBmp{.Height = INT32_MIN, .Pixels = onePixel}.Build(),
       "height -2147483648 is invalid");
  {
    Bytes huge = TBmp{.Width = 70000, .Height = 70000}.Build();
    huge.resize(100, 0);
    fail("70000 x 70000 in 100 bytes", huge, "width 70000 exceeds the limit of 16384 pixels");
  }
  fail("16384 x 16384 24-bit", TBmp{.Width = 16384, .Height = -16384, .Pixels = onePixel}.Build(),
       "16384 x 16384 pixels exceed the limit of 128 MiB");

  // Fields that must agree.
  fail("planes 2", TBmp{.Planes = 2, .Pixels = onePixel}.Build(), "planes is 2 (must be 1)");
  fail("bit count 0", TBmp{.BitCount = 0, .Pixels = onePixel}.Build(), "bit count 0 is not supported");
  fail("bit count 3", TBmp{.BitCount = 3, .Pixels = onePixel}.Build(), "bit count 3 is not supported");
  fail("bit count 64", TBmp{.BitCount = 64, .Pixels = Bytes(8)}.Build(),
       "bit count 64 is not supported");
  fail("RLE4 on 8 bits", TBmp{.BitCount = 8, .Compression = 2, .Palette = {0, 0xFFFFFF}}.Build(),
       "compression 2 (RLE4) does not match bit count 8");
  fail("bit fields on 24 bits", TBmp{.Compression = 3, .Masks = {0xFF0000, 0xFF00, 0xFF}, .Pixels = onePixel}.Build(),
       "compression 3 (BITFIELDS) does not match bit count 24");
  fail("unknown compression", TBmp{.Compression = 9, .Pixels = onePixel}.Build(), "unknown compression 9");
  fail("RLE8 on 8 bits", TBmp{.BitCount = 8, .Compression = 1, .ColorsUsed = 1, .Palette = {0}, .Pixels = {0, 1, 0, 1}}.Build(),
       "RLE8 compression is not supported");
  fail("overlapping masks",
       TBmp{.BitCount = 16, .Compression = 3, .Masks = {0x7C00, 0x7C00, 0x001F}, .Pixels = {0, 0, 0, 0}}.Build(),
       "invalid colour masks");

  // Palettes.
  fail("3 palette entries for 1 bit",
       TBmp{.BitCount = 1, .ColorsUsed = 3, .Palette = {0, 0xFFFFFF, 0xFF0000}, .Pixels = {0x80, 0, 0, 0}}.Build(),
       "palette of 3 entries is more than a 1-bit picture can use (at most 2)");
  fail("palette cut short", TBmp{.BitCount = 8, .Palette = std::vector<std::uint32_t>(10, 0x808080)}.Build(),
       "palette is cut short (256 entries declared, 10 present)");
  // Index 1 lies in the palette of two entries, 5 past it: black.
  decode("8-bit index past the palette",
         TBmp{.Width = 2, .BitCount = 8, .ColorsUsed = 2, .Palette = {0x00FF00, 0x3366CC}, .Pixels = {1, 5, 0, 0}}.Build(),
         2, 1, {0x3366CC, 0x000000});
  // 4-bit: indices 0 and 3 (high nibble first), the palette holds one entry.
  decode("4-bit index past the palette",
         TBmp{.Width = 2, .BitCount = 4, .ColorsUsed = 1, .Palette = {0xABCDEF}, .Pixels = {0x03, 0, 0, 0}}.Build(),
         2, 1, {0xABCDEF, 0x000000});

  // Where the pixels lie.
  fail("pixel offset past the end", TBmp{.Pixels = onePixel, .Offset = 5000}.Build(),
       "pixel data offset 5000 lies past the end of the data (58 bytes)");
  fail("pixel offset inside the headers", TBmp{.Pixels = onePixel, .Offset = 20}.Build(),
       "pixel data offset 20 lies inside the headers (which end at 54)");
  fail("pixel offset inside the palette",
       TBmp{.BitCount = 1, .ColorsUsed = 2, .Palette = {0, 0xFFFFFF}, .Pixels = {0, 0, 0, 0}, .Offset = 58}.Build(),
       "pixel data offset 58 lies inside the headers (which end at 62)");
  // 3 x 2 at 24 bits: rows of 12 bytes; the last one needs 9, 5 are there.
  fail("truncated pixel rows", TBmp{.Width = 3, .Height = 2, .Pixels = Bytes(17, 0x40)}.Build(),
       "pixel rows are truncated (21 bytes needed, 17 present)");

  // Sound files.
  // 3 x 2 bottom-up, 24 bits, rows of 9 bytes padded to 12.
  decode("24-bit bottom-up with padding",
         TBmp{.Width = 3, .Height = 2,
              .Pixels = {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0,          // bottom row
                         0, 0, 0, 255, 255, 255, 16, 32, 48, 0, 0, 0}}.Build(),  // top row
         3, 2, {0x000000, 0xFFFFFF, 0x302010, 0xFF0000, 0x00FF00, 0x0000FF});
  decode("24-bit top-down rows",
         TBmp{.Width = 1, .Height = -2, .Pixels = {0, 0, 255, 0, 255, 0, 0, 0}}.Build(),
         1, 2, {0xFF0000, 0x0000FF});
  // 1 bit: 10 pixels 1010 0000 11, palette black and yellow.
  decode("1-bit",
         TBmp{.Width = 10, .BitCount = 1, .Palette = {0x000000, 0xFFFF00}, .Pixels = {0xA0, 0xC0, 0, 0}}.Build(),
         10, 1,
         {0xFFFF00, 0, 0xFFFF00, 0, 0, 0, 0, 0, 0xFFFF00, 0xFFFF00});
  // OS/2 core header, 8 bits, palette of 3-byte entries.
  {
    std::vector<std::uint32_t> palette(256, 0);
    palette[7] = 0x123456;
    decode("core header, 8 bits",
           TBmp{.HeaderSize = 12, .BitCount = 8, .Palette = palette, .Pixels = {7, 0, 0, 0}}.Build(), 1,
           1, {0x123456});
  }
  // 16 bits 5-6-5 through bit fields, channels widened to 8 bits by repeating
  // their top bits: red 31 -> 255, green 32 -> 128 | 2 = 130, blue 0.
  decode("16-bit bit fields",
         TBmp{.BitCount = 16, .Compression = 3, .Masks = {0xF800, 0x07E0, 0x001F},
              .Pixels = {0x00, 0xFC, 0, 0}}.Build(),
         1, 1, {0xFF8200});
  // BITMAPV4HEADER, 32 bits with an alpha mask: red 200, green 100, blue 0 at
  // alpha 128 over white: (c * 128 + 255 * 127 + 127) / 255 -> 227, 177, 127.
  decode("32-bit alpha over white",
         TBmp{.HeaderSize = 108, .BitCount = 32, .Compression = 3,
              .Masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, .Pixels = {0, 100, 200, 128}}.Build(),
         1, 1, {0xE3B17F});

  // PNG.
  decode("PNG RGB", Png({Ihdr(2, 2), Idat(kRgbRows)}), 2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});
  // Palette with tRNS: entry 0 transparent (white), entry 1 opaque blue.
  decode("PNG palette with transparency",
         Png({Ihdr(2, 1, 3), Chunk("PLTE", {255, 0, 0, 0, 0, 255}), Chunk("tRNS", {0, 255}),
              Idat({0, 0, 1})}),
         2, 1, {0xFFFFFF, 0x0000FF});
  fail("PNG shorter than its headers", Cut(Png({Ihdr(2, 2)}), 20), "ends inside the headers");
  fail("PNG bad IHDR checksum", Png({Ihdr(2, 2, 2, true), Idat(kRgbRows)}), "CRC");
  fail("PNG bad IDAT checksum", Png({Ihdr(2, 2), Idat(kRgbRows, true)}), "CRC");
  {
    const Bytes whole = Png({Ihdr(2, 2), Idat(kRgbRows)});
    fail("PNG cut inside IDAT", Cut(whole, 33 + 8 + 4), "data ends early (truncated)");
  }
  fail("PNG IDAT with too few rows", Png({Ihdr(2, 2), Idat({0, 255, 0, 0, 0, 255, 0})}),
       "Not enough image data");
  fail("PNG width over the limit", Png({Ihdr(70000, 1), Idat({0, 0, 0, 0})}),
       "width 70000 exceeds the limit of 16384 pixels");
  fail("PNG height over the limit", Png({Ihdr(1, 16385), Idat({0, 0, 0, 0})}),
       "height 16385 exceeds the limit of 16384 pixels");
  fail("PNG width 0", Png({Ihdr(0, 1), Idat({0})}), "width 0 is invalid");
  fail("PNG without IHDR first", Png({Idat(kRgbRows), Ihdr(2, 2)}), "first chunk is not a 13-byte IHDR");
  {
    // One flipped bit makes a 3-byte text chunk declare 256 MiB; libpng only
    // warns about the length and allocates it before it finds the data short.
    Bytes text = Chunk("tEXt", {'K', 0, 'v'});
    text[0] = 0x10;
    fail("PNG chunk longer than the data", Png({Ihdr(2, 2), text, Idat(kRgbRows)}),
         "a chunk of 268435459 bytes at offset 33 runs past the end of the data");
  }
  // 8201 x 4105 RGB needs 4105 * (1 + 3 * 8201) = 100,999,420 bytes of rows:
  // no stream of a dozen bytes inflates to that, and the decoder must not
  // allocate them first.
  fail("PNG image data far too short for its size", Png({Ihdr(8201, 4105), Idat({0, 0, 0, 0})}),
       "is far too short for 8201 x 4105 pixels");
  return cases;
}

TEST(ImageIo, GeneratedFilesDecodeOrFailClearly) {
  for (const TCase& c : Cases()) {
    SCOPED_TRACE(c.Name);
    TBitmap bitmap;
    PreFill(bitmap);
    if (c.Error != nullptr) {
      try {
        LoadExact(bitmap, c.Data);
        ADD_FAILURE() << "decoded without an error";
      } catch (const EInvalidGraphic& e) {
        EXPECT_NE(std::string(e.what()).find(c.Error), std::string::npos)
            << "message: " << e.what() << "\nexpected a part: " << c.Error;
      }
      EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf24bit);
      ASSERT_EQ(bitmap.Width(), 3);
      ASSERT_EQ(bitmap.Height(), 2);
      EXPECT_EQ(AllPixels(bitmap), kPreFilled);
    } else {
      try {
        LoadExact(bitmap, c.Data);
      } catch (const EInvalidGraphic& e) {
        ADD_FAILURE() << "unexpected error: " << e.what();
        continue;
      }
      EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf24bit);
      ASSERT_EQ(bitmap.Width(), c.Width);
      ASSERT_EQ(bitmap.Height(), c.Height);
      EXPECT_EQ(AllPixels(bitmap), c.Pixels);
    }
  }
}

// Every BMP header variant: each info header size with each compression it
// can declare and each bit count, a 1 x 1 red picture laid out as that variant
// would hold it (masks in the header where it has room, after a 40-byte one;
// a palette of black and red for 1 to 8 bits). The whole file either decodes
// to the red pixel or fails with the row's reason, and so does every shorter
// prefix of it (the only prefixes that still decode lack just some of the
// last row's padding). Each is loaded from a block of exactly its size, so a field read
// past what the header and the data hold shows as an over-read.
TEST(ImageIo, EveryBmpHeaderVariantReadsOnlyWhatItHolds) {
  constexpr std::uint32_t kRed = 0xFF0000;
  for (std::uint32_t headerSize : {12u, 40u, 52u, 56u, 108u, 124u}) {
    for (std::uint32_t compression : {0u, 3u, 6u}) {
      if (headerSize == 12 && compression != 0) continue;  // the core header has no such field
      for (int bitCount : {1, 4, 8, 16, 24, 32}) {
        const auto bits = static_cast<std::uint16_t>(bitCount);
        const std::string name = std::to_string(headerSize) + "-byte header, compression " +
                                 std::to_string(compression) + ", " + std::to_string(bits) + " bits";
        SCOPED_TRACE(name);
        TBmp bmp{.HeaderSize = headerSize, .BitCount = bits, .Compression = compression};
        const std::size_t masks = compression == 6 ? 4 : compression == 3 ? 3 : 0;
        std::vector<std::uint32_t> maskValues;
        if (bits == 16) {
          maskValues = masks == 4 ? std::vector<std::uint32_t>{0x0F00, 0x00F0, 0x000F, 0xF000}
                                  : std::vector<std::uint32_t>{0xF800, 0x07E0, 0x001F};
        } else {
          maskValues = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
        }
        // As many masks as the variant lays out: all after a 40-byte header,
        // as many as fit in a larger one (the alpha slot 0 under compression 3).
        const std::size_t room = headerSize == 40 ? masks : std::min<std::size_t>((headerSize - 40) / 4, 4);
        for (std::size_t i = 0; i < std::min(masks, room); ++i) bmp.Masks.push_back(maskValues[i]);
        if (masks == 3 && room == 4) bmp.Masks.push_back(0);
        if (bits <= 8) {
          if (headerSize == 12) {
            bmp.Palette.assign(std::size_t{1} << bits, 0);  // the core header declares no count
          } else {
            bmp.ColorsUsed = 2;
            bmp.Palette.assign(2, 0);
          }
          bmp.Palette[1] = kRed;
        }
        switch (bits) {
          case 1: bmp.Pixels = {0x80, 0, 0, 0}; break;
          case 4: bmp.Pixels = {0x10, 0, 0, 0}; break;
          case 8: bmp.Pixels = {1, 0, 0, 0}; break;
          case 16:  // 5-5-5 red without masks, else all of the red (and alpha) mask
            bmp.Pixels = masks == 0 ? Bytes{0x00, 0x7C, 0, 0} : masks == 3 ? Bytes{0x00, 0xF8, 0, 0}
                                                                       : Bytes{0x00, 0xFF, 0, 0};
            break;
          case 24: bmp.Pixels = {0, 0, 255, 0}; break;
          default: bmp.Pixels = {0, 0, 255, 255}; break;
        }
        const char* error = nullptr;
        if (masks != 0 && bits != 16 && bits != 32) {
          error = "does not match bit count";
        } else if (masks > room) {
          error = "needs 4 colour masks, but a 52-byte info header holds only 3";
        }
        const Bytes file = bmp.Build();
        for (std::size_t size = 0; size <= file.size(); ++size) {
          SCOPED_TRACE("the first " + std::to_string(size) + " of " + std::to_string(file.size()) +
                       " bytes");
          const Bytes data(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
          TBitmap bitmap;
          PreFill(bitmap);
          const bool whole = size == file.size();
          try {
            LoadExact(bitmap, data);
            EXPECT_EQ(error, nullptr) << "decoded without an error";
            // The one row is 4 bytes padded; (bits + 7) / 8 of them must be there.
            EXPECT_GE(size, file.size() - 4 + (bits + 7u) / 8) << "a prefix decoded";
            ASSERT_EQ(bitmap.Width(), 1);
            ASSERT_EQ(bitmap.Height(), 1);
            EXPECT_EQ(AllPixels(bitmap), std::vector<std::uint32_t>{kRed});
          } catch (const EInvalidGraphic& e) {
            if (whole) {
              ASSERT_NE(error, nullptr) << "unexpected error: " << e.what();
              EXPECT_NE(std::string(e.what()).find(error), std::string::npos) << e.what();
            }
            EXPECT_EQ(AllPixels(bitmap), kPreFilled) << e.what();
          }
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------
// (b) Round trips, files, resources

void FillSeeded(TBitmap& b, unsigned seed) {
  std::mt19937 random(seed);
  for (int y = 0; y < b.Height(); ++y) {
    std::uint8_t* row = b.ScanLine(y);
    for (int i = 0; i < 3 * b.Width(); ++i) row[i] = static_cast<std::uint8_t>(random());
  }
}

TEST(ImageIo, RoundTripsKeepEveryPixel) {
  for (int width : {1, 2, 3, 5, 7}) {
    for (bool png : {true, false}) {
      SCOPED_TRACE(std::to_string(width) + (png ? " PNG" : " BMP"));
      TBitmap original(width, 3);
      FillSeeded(original, static_cast<unsigned>(width));
      const Bytes data = png ? original.SaveToPngMemory() : original.SaveToBmpMemory();
      TBitmap loaded;
      loaded.LoadFromMemory(data);
      ASSERT_EQ(loaded.Width(), width);
      ASSERT_EQ(loaded.Height(), 3);
      EXPECT_EQ(AllPixels(loaded), AllPixels(original));
    }
  }
}

TEST(ImageIo, BmpIsBottomUp24BitWithInfoHeader) {
  TBitmap b(1, 2);
  b.ScanLine(0)[0] = 0x11;  // top pixel blue 0x11
  b.ScanLine(1)[0] = 0x22;
  const Bytes data = b.SaveToBmpMemory();
  ASSERT_EQ(data.size(), 54u + 2 * 4);
  EXPECT_EQ(data[14], 40);   // BITMAPINFOHEADER
  EXPECT_EQ(data[28], 24);   // bits per pixel
  EXPECT_EQ(data[22], 2);    // positive height: bottom-up
  EXPECT_EQ(data[54], 0x22);  // the bottom row comes first
  EXPECT_EQ(data[58], 0x11);
}

TEST(ImageIo, EightBitPicturesAreSavedThroughTheirPalette) {
  TBitmap b(2, 1);
  b.ScanLine(0)[0] = 0;  // black
  b.ScanLine(0)[1] = b.ScanLine(0)[2] = 0;
  b.ScanLine(0)[3] = b.ScanLine(0)[4] = b.ScanLine(0)[5] = 255;  // white
  b.SetPixelFormat(TPixelFormat::pf8bit);
  for (bool png : {true, false}) {
    TBitmap loaded;
    loaded.LoadFromMemory(png ? b.SaveToPngMemory() : b.SaveToBmpMemory());
    EXPECT_EQ(loaded.PixelFormat(), TPixelFormat::pf24bit);
    EXPECT_EQ(AllPixels(loaded), (std::vector<std::uint32_t>{0x000000, 0xFFFFFF}));
  }
}

TEST(ImageIo, EmptyPicturesAreNotSaved) {
  TBitmap empty;
  EXPECT_THROW(empty.SaveToPngMemory(), EInvalidGraphic);
  EXPECT_THROW(empty.SaveToBmpMemory(), EInvalidGraphic);
}

std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const EInvalidGraphic& e) {
    return e.what();
  }
  return "(no error)";
}

class ImageIoFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    FDir = std::filesystem::temp_directory_path() /
           ("kybar_image_io_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(FDir);
  }
  void TearDown() override { std::filesystem::remove_all(FDir); }
  std::string Path(const char* name) const { return (FDir / name).string(); }
  std::filesystem::path FDir;
};

TEST_F(ImageIoFiles, SavesByExtensionAndLoadsBack) {
  TBitmap original(5, 2);
  FillSeeded(original, 42);
  for (const char* name : {"a.png", "b.BMP", "c.Png"}) {
    SCOPED_TRACE(name);
    original.SaveToFile(Path(name));
    TBitmap loaded;
    loaded.LoadFromFile(Path(name));
    EXPECT_EQ(AllPixels(loaded), AllPixels(original));
  }
  // The extension, not the content, picks the format.
  std::FILE* f = std::fopen(Path("c.Png").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(std::fgetc(f), 0x89);
  std::fclose(f);
}

TEST_F(ImageIoFiles, FileErrorsNameThePathAndTheReason) {
  TBitmap b;
  PreFill(b);
  const std::string missing = Path("missing.png");
  EXPECT_EQ(ErrorOf([&] { b.LoadFromFile(missing); }),
            "cannot open picture file \"" + missing + "\": No such file or directory");
  EXPECT_EQ(ErrorOf([&] { b.LoadFromFile(FDir.string()); }),
            "cannot read picture file \"" + FDir.string() + "\": Is a directory");

  const std::string gif = Path("picture.gif");
  EXPECT_EQ(ErrorOf([&] { b.SaveToFile(gif); }),
            "cannot save \"" + gif + "\": unknown extension (use .png or .bmp)");
  EXPECT_FALSE(std::filesystem::exists(gif));
  EXPECT_NE(ErrorOf([&] { b.SaveToFile(Path("noext")); }).find("unknown extension"), std::string::npos);
  EXPECT_NE(ErrorOf([&] { b.SaveToFile(Path("dir.png/x")); }).find("unknown extension"), std::string::npos);

  const std::string nowhere = Path("no/such/dir/p.bmp");
  EXPECT_EQ(ErrorOf([&] { b.SaveToFile(nowhere); }),
            "cannot write picture file \"" + nowhere + "\": No such file or directory");

  // A file that is not a picture: the path, then the decoder's message.
  const std::string text = Path("text.bmp");
  std::FILE* f = std::fopen(text.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("BMx", f);
  std::fclose(f);
  EXPECT_EQ(ErrorOf([&] { b.LoadFromFile(text); }),
            "picture file \"" + text + "\": BMP: the data (3 bytes) ends inside the file header");
  EXPECT_EQ(AllPixels(b), kPreFilled);
}

// Streams have no size to trust: a pipe is read to its end in pieces, and a
// device that never ends is stopped at its first bytes when they are no
// picture header. A regular file larger than the limit is refused by its
// size before anything is read.
TEST_F(ImageIoFiles, StreamsAreReadUpToTheLimitAndLargeFilesRefusedByTheirSize) {
  TBitmap original(300, 200);  // 180,054 bytes as a BMP: several pieces
  FillSeeded(original, 7);
  const std::vector<std::uint8_t> bmp = original.SaveToBmpMemory();
  const std::string fifo = Path("picture.bmp");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::thread writer([&] {
    std::FILE* f = std::fopen(fifo.c_str(), "wb");
    if (f == nullptr) return;
    for (std::size_t at = 0; at < bmp.size(); at += 1000) {  // in small writes
      std::fwrite(bmp.data() + at, 1, std::min<std::size_t>(1000, bmp.size() - at), f);
      std::fflush(f);
    }
    std::fclose(f);
  });
  TBitmap loaded;
  EXPECT_NO_THROW(loaded.LoadFromFile(fifo));
  writer.join();
  EXPECT_EQ(AllPixels(loaded), AllPixels(original));

  TBitmap b;
  PreFill(b);
  for (const char* device : {"/dev/zero", "/dev/urandom"}) {
    EXPECT_EQ(ErrorOf([&] { b.LoadFromFile(device); }),
              "picture file \"" + std::string(device) +
                  "\": unknown picture format (the data starts with neither the PNG signature "
                  "nor \"BM\")");
    EXPECT_EQ(AllPixels(b), kPreFilled);
  }

  // A sparse file one byte over the limit: refused by its size.
  const std::string sparse = Path("sparse.png");
  std::filesystem::resize_file((std::ofstream(sparse), sparse), (std::uintmax_t{256} << 20) + 1);
  EXPECT_EQ(ErrorOf([&] { b.LoadFromFile(sparse); }),
            "picture file \"" + sparse + "\" is too large (268435457 bytes, at most 268435456)");
  EXPECT_EQ(AllPixels(b), kPreFilled);
}

// Pipes that never end: one nobody writes to is refused at once (it never
// blocks the caller); one whose writer holds it open and sends nothing is
// given up after kPictureStreamMs; one that goes on past what the picture
// its header declares can need is refused there, long before the 256 MiB of
// a file, and its writer is not read to the end.
TEST_F(ImageIoFiles, PipesThatNeverEndAreRefusedWithinTheirBudget) {
  // The writer goes on writing after the reader went: a failed write, not a
  // signal that ends the test.
  struct TNoSigPipe {
    void (*Saved)(int) = std::signal(SIGPIPE, SIG_IGN);
    ~TNoSigPipe() { std::signal(SIGPIPE, Saved); }
  } noSigPipe;
  TBitmap b;
  PreFill(b);
  const std::string lonely = Path("lonely.png");
  ASSERT_EQ(::mkfifo(lonely.c_str(), 0600), 0);
  EXPECT_EQ(ErrorOf([&] { b.LoadFromFile(lonely); }),
            "picture file \"" + lonely + "\" is a pipe that no program writes to");
  EXPECT_EQ(AllPixels(b), kPreFilled);

  // A writer that sends a BMP header of 8 x 8 pixels and then zeros for
  // ever: at most 8 rows of 8 * 4 bytes and a filter byte, 1/64 of that, and
  // a MiB.
  const std::string endless = Path("endless.bmp");
  ASSERT_EQ(::mkfifo(endless.c_str(), 0600), 0);
  TBitmap small(8, 8);
  std::vector<std::uint8_t> header = small.SaveToBmpMemory();
  header.resize(54);
  std::size_t written = 0;
  std::thread writer([&] {
    std::FILE* f = std::fopen(endless.c_str(), "wb");
    if (f == nullptr) return;
    std::fwrite(header.data(), 1, header.size(), f);
    const std::vector<std::uint8_t> zeros(4096, 0);
    // Until the reader goes (the write then fails).
    while (std::fwrite(zeros.data(), 1, zeros.size(), f) == zeros.size()) written += zeros.size();
    std::fclose(f);
  });
  const std::size_t rows = 8 * (8 * 4 + 1);
  const std::size_t most = rows + rows / 64 + (std::size_t{1} << 20);
  EXPECT_EQ(ErrorOf([&] { b.LoadFromFile(endless); }),
            "picture file \"" + endless + "\" is too large (more than " + std::to_string(most) +
                " bytes)");
  writer.join();
  EXPECT_LT(written, most + (std::size_t{1} << 20));  // what the pipe holds on top
  EXPECT_EQ(AllPixels(b), kPreFilled);

  // A writer that opens the pipe and sends nothing.
  const std::string silent = Path("silent.png");
  ASSERT_EQ(::mkfifo(silent.c_str(), 0600), 0);
  std::thread holder([&] {
    std::FILE* f = std::fopen(silent.c_str(), "wb");
    if (f == nullptr) return;
    std::fputc(0x89, f);  // the first byte of a PNG, then nothing
    std::fflush(f);
    std::this_thread::sleep_for(std::chrono::milliseconds(kyplat::kPictureStreamMs + 500));
    std::fclose(f);
  });
  EXPECT_EQ(ErrorOf([&] { b.LoadFromFile(silent); }),
            "picture file \"" + silent + "\" did not arrive within " +
                std::to_string(kyplat::kPictureStreamMs) + " ms (1 bytes read)");
  holder.join();
  EXPECT_EQ(AllPixels(b), kPreFilled);
}

// The size a header declares, read without decoding: PNG (IHDR), BMP
// (bottom-up and top-down), too short, and neither.
TEST(ImageIo, PeekPictureSizeReadsTheHeaderOnly) {
  TBitmap picture(7, 3);
  int w = 0, h = 0;
  const std::vector<std::uint8_t> png = picture.SaveToPngMemory();
  ASSERT_TRUE(kyplat::PeekPictureSize(std::span(png).first(29), w, h));
  EXPECT_EQ(w, 7);
  EXPECT_EQ(h, 3);
  EXPECT_FALSE(kyplat::PeekPictureSize(std::span(png).first(28), w, h));
  std::vector<std::uint8_t> bmp = picture.SaveToBmpMemory();
  ASSERT_TRUE(kyplat::PeekPictureSize(bmp, w, h));
  EXPECT_EQ(w, 7);
  EXPECT_EQ(h, 3);
  // Top-down: the height negative.
  const std::int32_t down = -3;
  std::memcpy(bmp.data() + 22, &down, 4);
  ASSERT_TRUE(kyplat::PeekPictureSize(bmp, w, h));
  EXPECT_EQ(h, 3);
  const std::uint8_t text[] = {'h', 'e', 'l', 'l', 'o'};
  EXPECT_FALSE(kyplat::PeekPictureSize(text, w, h));
}

TEST(ImageIo, LoadsEmbeddedResourcesByName) {
  kyplat::RegisterResourceBundle(kyres::ImageIoTestResources());
  TBitmap b;
  b.LoadFromResourceName("IMAGEIO_2X2");
  ASSERT_EQ(b.Width(), 2);
  ASSERT_EQ(b.Height(), 2);
  // The fixture: red, green over blue, white.
  EXPECT_EQ(AllPixels(b), (std::vector<std::uint32_t>{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}));

  PreFill(b);
  EXPECT_EQ(ErrorOf([&] { b.LoadFromResourceName("IMAGEIO_NONE"); }), "resource \"IMAGEIO_NONE\" not found");
  EXPECT_EQ(ErrorOf([&] { b.LoadFromResourceName("IMAGEIO_BROKEN"); }),
            "resource \"IMAGEIO_BROKEN\": unknown picture format (the data starts with neither the "
            "PNG signature nor \"BM\")");
  EXPECT_EQ(AllPixels(b), kPreFilled);
}

}  // namespace
