// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// BMP decoding through stb_image and BMP encoding.
//
// The decoder reads the declared headers itself and checks every field before
// stb_image sees a byte: sizes, planes, bit count, compression, colour masks,
// palette and pixel data extent. It then hands stb_image a rewritten copy of
// the file with one canonical header (BITMAPV4HEADER) and a full palette of
// 2^bitcount entries, so that
//   - every header variant we accept (12, 40, 52, 56, 108, 124 bytes) decodes
//     the same way,
//   - a pixel index past the file's palette reads as black (the entries the
//     file does not hold are black), never as undefined memory,
//   - stb_image never reads past the data or meets a size it could overflow on.
// Every field is read against the end of the part that holds it (file
// header, info header, masks, palette, rows). Colour masks lie in the info
// header where it has room for them (three in 52 bytes, four from 56 on) and
// after a 40-byte one; a compression that needs more masks than its header
// holds (alpha bit fields in a 52-byte header) is refused.
// Top-down pictures (negative height) decode right way up. RLE and embedded
// JPEG/PNG compressions are refused (stb_image does not decode them).
// Alpha: 32-bit pictures carry alpha in the top byte (BI_RGB) or in the alpha
// mask (bit fields); as with stb_image, an alpha channel that is 0 everywhere
// counts as opaque. Alpha is composited over white.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/picture_codec_p.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wcast-align"
#pragma GCC diagnostic ignored "-Wnull-dereference"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuseless-cast"  // a GCC-only warning; clang knows no such name
#endif
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 16384
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace kyplat::detail {
namespace {

static_assert(STBI_MAX_DIMENSIONS == kMaxPictureSide);

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kV4HeaderSize = 108;

enum : std::uint32_t {
  BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3, BI_JPEG = 4, BI_PNG = 5,
  BI_ALPHABITFIELDS = 6,
};

[[noreturn]] void Fail(const std::string& what) { throw EInvalidGraphic("BMP: " + what); }

std::string Hex(std::uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", v);
  return text;
}

// Every field is read through these, each against the end of the part of the
// file it belongs to (the info header, the masks, the palette): a field that
// lies past that end is a fault of ours, never a read past the data.
struct TFields {
  std::span<const std::uint8_t> Data;

  void Need(std::size_t at, std::size_t bytes, std::size_t end) const {
    if (end > Data.size() || at > end || bytes > end - at) {
      Fail("a field at offset " + std::to_string(at) + " lies past the end of its part (" +
           std::to_string(end) + " of " + std::to_string(Data.size()) + " bytes)");
    }
  }
  std::uint16_t U16(std::size_t at, std::size_t end) const {
    Need(at, 2, end);
    return static_cast<std::uint16_t>(Data[at] | (Data[at + 1] << 8));
  }
  std::uint32_t U32(std::size_t at, std::size_t end) const {
    Need(at, 4, end);
    return static_cast<std::uint32_t>(Data[at]) | (static_cast<std::uint32_t>(Data[at + 1]) << 8) |
           (static_cast<std::uint32_t>(Data[at + 2]) << 16) |
           (static_cast<std::uint32_t>(Data[at + 3]) << 24);
  }
  std::int32_t I32(std::size_t at, std::size_t end) const {
    return static_cast<std::int32_t>(U32(at, end));  // two's complement, as C++20 defines
  }
};

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFFu);
  Put16(out, v >> 16);
}

const char* CompressionName(std::uint32_t c) {
  switch (c) {
    case BI_RGB: return "BI_RGB";
    case BI_RLE8: return "RLE8";
    case BI_RLE4: return "RLE4";
    case BI_BITFIELDS: return "BITFIELDS";
    case BI_JPEG: return "JPEG";
    case BI_PNG: return "PNG";
    case BI_ALPHABITFIELDS: return "ALPHABITFIELDS";
    default: return "unknown";
  }
}

bool CompressionFits(std::uint32_t compression, int bitCount) {
  switch (compression) {
    case BI_RGB: return true;
    case BI_RLE8: return bitCount == 8;
    case BI_RLE4: return bitCount == 4;
    case BI_BITFIELDS:
    case BI_ALPHABITFIELDS: return bitCount == 16 || bitCount == 32;
    default: return false;
  }
}

// A usable channel mask: contiguous bits, at most 8 of them (stb_image's
// limit), inside the pixel's bits.
bool MaskUsable(std::uint32_t mask, int bitCount) {
  if (bitCount < 32 && (mask >> bitCount) != 0) return false;
  const std::uint32_t low = mask & (~mask + 1u);  // lowest set bit
  const std::uint32_t run = mask + low;           // carries past a contiguous run
  if ((run & mask) != 0) return false;
  int bits = 0;
  for (std::uint32_t m = mask; m != 0; m &= m - 1) ++bits;
  return bits <= 8;
}

struct TBmpLayout {
  std::uint32_t HeaderSize = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;  // as declared: negative for top-down rows
  int BitCount = 0;
  std::uint32_t Compression = BI_RGB;
  std::uint32_t Masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
  std::size_t PaletteAt = 0;
  std::size_t PaletteEntries = 0;
  std::size_t PaletteEntrySize = 4;
  std::size_t PixelsAt = 0;
  std::size_t PixelBytes = 0;  // what the file holds of the rows, at most Stride * rows
  std::size_t Stride = 0;
};

// Reads and checks everything a decoder trusts, in the order the fields lie.
TBmpLayout ParseLayout(std::span<const std::uint8_t> d) {
  TBmpLayout l;
  const TFields f{d};
  const std::size_t size = d.size();
  if (size < kFileHeaderSize + 4) {
    Fail("the data (" + std::to_string(size) + " bytes) ends inside the file header");
  }
  l.HeaderSize = f.U32(14, kFileHeaderSize + 4);
  switch (l.HeaderSize) {
    case 12: case 40: case 52: case 56: case 108: case 124: break;
    default:
      Fail("unknown info header size " + std::to_string(l.HeaderSize) +
           " (expected 12, 40, 52, 56, 108 or 124)");
  }
  const std::size_t infoEnd = kFileHeaderSize + l.HeaderSize;
  if (size < infoEnd) {
    Fail("the data (" + std::to_string(size) + " bytes) ends inside the headers (" +
         std::to_string(infoEnd) + " bytes)");
  }

  int planes = 0;
  std::uint32_t colorsUsed = 0;
  if (l.HeaderSize == 12) {  // BITMAPCOREHEADER: unsigned 16-bit sides, bottom-up
    l.Width = f.U16(18, infoEnd);
    l.Height = f.U16(20, infoEnd);
    planes = f.U16(22, infoEnd);
    l.BitCount = f.U16(24, infoEnd);
    l.PaletteEntrySize = 3;
  } else {
    l.Width = f.I32(18, infoEnd);
    l.Height = f.I32(22, infoEnd);
    planes = f.U16(26, infoEnd);
    l.BitCount = f.U16(28, infoEnd);
    l.Compression = f.U32(30, infoEnd);
    colorsUsed = f.U32(46, infoEnd);
  }

  if (l.Width <= 0) Fail("width " + std::to_string(l.Width) + " is invalid (must be positive)");
  if (l.Height == 0 || l.Height == INT32_MIN) {
    Fail("height " + std::to_string(l.Height) + " is invalid");
  }
  const std::int64_t rows = l.Height < 0 ? -std::int64_t{l.Height} : l.Height;
  CheckPictureSize("BMP", l.Width, rows);

  if (planes != 1) Fail("planes is " + std::to_string(planes) + " (must be 1)");
  if (l.Compression > BI_ALPHABITFIELDS) {
    Fail("unknown compression " + std::to_string(l.Compression));
  }
  if (l.Compression == BI_JPEG || l.Compression == BI_PNG) {
    Fail(std::string("embedded ") + CompressionName(l.Compression) + " data is not supported");
  }
  switch (l.BitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default:
      Fail("bit count " + std::to_string(l.BitCount) +
           " is not supported (expected 1, 4, 8, 16, 24 or 32)");
  }
  if (!CompressionFits(l.Compression, l.BitCount)) {
    Fail("compression " + std::to_string(l.Compression) + " (" + CompressionName(l.Compression) +
         ") does not match bit count " + std::to_string(l.BitCount));
  }
  if (l.Compression == BI_RLE8 || l.Compression == BI_RLE4) {
    Fail(std::string(CompressionName(l.Compression)) + " compression is not supported");
  }

  std::size_t next = infoEnd;
  if (l.Compression == BI_BITFIELDS || l.Compression == BI_ALPHABITFIELDS) {
    // The masks lie in the header where it has room for them (three in a
    // 52-byte header, four from 56 bytes on), else right after a 40-byte one.
    const std::size_t count = l.Compression == BI_ALPHABITFIELDS ? 4 : 3;
    const std::size_t at = kFileHeaderSize + 40;
    std::size_t held = (l.HeaderSize - 40) / 4;  // masks the header holds
    std::size_t masksEnd = infoEnd;
    if (l.HeaderSize == 40) {
      if (size < infoEnd + 4 * count) {
        Fail("the data (" + std::to_string(size) + " bytes) ends inside the colour masks");
      }
      held = count;
      masksEnd = infoEnd + 4 * count;
      next = masksEnd;
    }
    held = std::min<std::size_t>(held, 4);
    if (held < count) {
      Fail("compression " + std::to_string(l.Compression) + " (" + CompressionName(l.Compression) +
           ") needs " + std::to_string(count) + " colour masks, but a " +
           std::to_string(l.HeaderSize) + "-byte info header holds only " + std::to_string(held));
    }
    for (std::size_t i = 0; i < held; ++i) l.Masks[i] = f.U32(at + 4 * i, masksEnd);
    const std::uint32_t r = l.Masks[0], g = l.Masks[1], b = l.Masks[2], a = l.Masks[3];
    const bool separate = (r & g) == 0 && (r & b) == 0 && (g & b) == 0 && ((r | g | b) & a) == 0;
    if (r == 0 || g == 0 || b == 0 || !separate || !MaskUsable(r, l.BitCount) ||
        !MaskUsable(g, l.BitCount) || !MaskUsable(b, l.BitCount) ||
        (a != 0 && !MaskUsable(a, l.BitCount))) {
      Fail("invalid colour masks (red " + Hex(r) + ", green " + Hex(g) + ", blue " + Hex(b) +
           ", alpha " + Hex(a) + ")");
    }
  }

  l.PaletteAt = next;
  if (l.BitCount <= 8) {
    const std::size_t most = std::size_t{1} << l.BitCount;
    if (colorsUsed > most) {
      Fail("palette of " + std::to_string(colorsUsed) + " entries is more than a " +
           std::to_string(l.BitCount) + "-bit picture can use (at most " + std::to_string(most) +
           ")");
    }
    l.PaletteEntries = colorsUsed != 0 ? colorsUsed : most;
    const std::size_t paletteEnd = next + l.PaletteEntries * l.PaletteEntrySize;
    if (size < paletteEnd) {
      Fail("the palette is cut short (" + std::to_string(l.PaletteEntries) + " entries declared, " +
           std::to_string((size - next) / l.PaletteEntrySize) + " present)");
    }
    next = paletteEnd;
  }

  const std::uint32_t offset = f.U32(10, kFileHeaderSize);
  if (offset > size) {
    Fail("pixel data offset " + std::to_string(offset) + " lies past the end of the data (" +
         std::to_string(size) + " bytes)");
  }
  if (offset < next) {
    Fail("pixel data offset " + std::to_string(offset) + " lies inside the headers (which end at " +
         std::to_string(next) + ")");
  }
  l.PixelsAt = offset;

  // Sides are at most 16384 and bit counts at most 32: no overflow below.
  const auto bits = static_cast<std::size_t>(l.Width) * static_cast<std::size_t>(l.BitCount);
  const auto rowCount = static_cast<std::size_t>(rows);
  l.Stride = (bits + 31) / 32 * 4;
  // The last row's padding may be missing, as some writers leave it out.
  const std::size_t needed = l.Stride * (rowCount - 1) + (bits + 7) / 8;
  const std::size_t present = size - offset;
  if (present < needed) {
    Fail("the pixel rows are truncated (" + std::to_string(needed) + " bytes needed, " +
         std::to_string(present) + " present)");
  }
  l.PixelBytes = std::min(present, l.Stride * rowCount);
  return l;
}

// The file rewritten with a BITMAPV4HEADER, a palette of 2^bitcount entries
// (black past the file's own) and the pixel rows, padded to whole rows.
std::vector<std::uint8_t> Canonical(std::span<const std::uint8_t> d, const TBmpLayout& l) {
  const std::size_t paletteEntries = l.BitCount <= 8 ? std::size_t{1} << l.BitCount : 0;
  const std::size_t rows = static_cast<std::size_t>(l.Height < 0 ? -std::int64_t{l.Height} : l.Height);
  const std::size_t pixelsAt = kFileHeaderSize + kV4HeaderSize + 4 * paletteEntries;
  const std::size_t total = pixelsAt + l.Stride * rows;

  std::vector<std::uint8_t> out;
  out.reserve(total);
  out.push_back('B');
  out.push_back('M');
  Put32(out, static_cast<std::uint32_t>(total));
  Put32(out, 0);
  Put32(out, static_cast<std::uint32_t>(pixelsAt));

  const bool bitFields = l.Compression == BI_BITFIELDS || l.Compression == BI_ALPHABITFIELDS;
  Put32(out, kV4HeaderSize);
  Put32(out, static_cast<std::uint32_t>(l.Width));
  Put32(out, static_cast<std::uint32_t>(l.Height));
  Put16(out, 1);
  Put16(out, static_cast<std::uint32_t>(l.BitCount));
  Put32(out, bitFields ? BI_BITFIELDS : BI_RGB);
  Put32(out, 0);                         // image size
  Put32(out, 2835);                      // 72 dots per inch
  Put32(out, 2835);
  Put32(out, static_cast<std::uint32_t>(paletteEntries));
  Put32(out, 0);                         // important colours
  for (std::uint32_t mask : l.Masks) Put32(out, bitFields ? mask : 0);
  Put32(out, 0x73524742);                // 'sRGB'
  out.resize(kFileHeaderSize + kV4HeaderSize, 0);  // end points and gamma

  const TFields f{d};
  const std::size_t paletteEnd = l.PaletteAt + l.PaletteEntries * l.PaletteEntrySize;
  for (std::size_t i = 0; i < paletteEntries; ++i) {
    if (i < l.PaletteEntries) {
      const std::size_t at = l.PaletteAt + i * l.PaletteEntrySize;
      f.Need(at, 3, paletteEnd);
      out.push_back(d[at]);
      out.push_back(d[at + 1]);
      out.push_back(d[at + 2]);
      out.push_back(0);
    } else {
      Put32(out, 0);
    }
  }
  f.Need(l.PixelsAt, l.PixelBytes, d.size());
  const auto pixels = d.subspan(l.PixelsAt, l.PixelBytes);
  out.insert(out.end(), pixels.begin(), pixels.end());
  out.resize(total, 0);
  return out;
}

struct TStbFree {
  void operator()(stbi_uc* p) const { stbi_image_free(p); }
};

}  // namespace

void DecodeBmp(std::span<const std::uint8_t> data, TBitmap& result) {
  if (data.size() < 2 || data[0] != 'B' || data[1] != 'M') Fail("wrong signature (not \"BM\")");
  const TBmpLayout layout = ParseLayout(data);
  int width = 0;
  int height = 0;
  int channels = 0;
  std::unique_ptr<stbi_uc, TStbFree> pixels;
  {
    // The rewritten file goes as soon as stb_image has decoded it.
    const std::vector<std::uint8_t> canonical = Canonical(data, layout);
    pixels.reset(stbi_load_from_memory(canonical.data(), static_cast<int>(canonical.size()), &width,
                                       &height, &channels, 0));
  }
  if (!pixels) {
    const char* reason = stbi_failure_reason();
    Fail(std::string("stb_image: ") + (reason ? reason : "decoding failed"));
  }
  const int rows = layout.Height < 0 ? -layout.Height : layout.Height;
  if (width != layout.Width || height != rows || (channels != 3 && channels != 4)) {
    Fail("stb_image returned an unexpected picture shape");
  }

  result.SetSize(width, height);
  const auto n = static_cast<std::size_t>(channels);
  const stbi_uc* src = pixels.get();
  for (int y = 0; y < height; ++y) {
    std::uint8_t* dst = result.ScanLine(y);
    for (int x = 0; x < width; ++x, src += n) {
      const std::uint8_t a = n == 4 ? src[3] : 255;
      dst[3 * x] = OverWhite(src[2], a);
      dst[3 * x + 1] = OverWhite(src[1], a);
      dst[3 * x + 2] = OverWhite(src[0], a);
    }
    std::memset(dst + 3 * width, 0, static_cast<std::size_t>(result.Stride() - 3 * width));
  }
}

std::vector<std::uint8_t> EncodeBmp(const TBitmap& picture) {
  const int width = picture.Width();
  const int height = picture.Height();
  if (width <= 0 || height <= 0) {
    throw EInvalidGraphic("BMP: cannot save an empty picture (" + std::to_string(width) + " x " +
                          std::to_string(height) + ")");
  }
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  const std::size_t pixelBytes = stride * static_cast<std::size_t>(height);
  const std::size_t headers = kFileHeaderSize + 40;
  if (headers + pixelBytes > UINT32_MAX) {
    throw EInvalidGraphic("BMP: the picture is too large for a BMP file");
  }

  std::vector<std::uint8_t> out;
  out.reserve(headers + pixelBytes);
  out.push_back('B');
  out.push_back('M');
  Put32(out, static_cast<std::uint32_t>(headers + pixelBytes));
  Put32(out, 0);
  Put32(out, static_cast<std::uint32_t>(headers));
  Put32(out, 40);  // BITMAPINFOHEADER
  Put32(out, static_cast<std::uint32_t>(width));
  Put32(out, static_cast<std::uint32_t>(height));  // positive: bottom-up rows
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, BI_RGB);
  Put32(out, static_cast<std::uint32_t>(pixelBytes));
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  out.resize(headers + pixelBytes, 0);
  for (int y = 0; y < height; ++y) {
    const std::size_t at = headers + static_cast<std::size_t>(height - 1 - y) * stride;
    RowAsBgr(picture, y, out.data() + at);
  }
  return out;
}

}  // namespace kyplat::detail
