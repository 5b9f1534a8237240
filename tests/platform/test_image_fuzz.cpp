// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// Mutation test for the picture decoders. A few sound BMP and PNG files are
// built here, then broken in a fixed, seeded sequence of ways: bit flips,
// bytes set to edge values, cuts, junk appended, 16- and 32-bit fields
// overwritten with edge values; for PNG also chunk bodies, chunk order and the
// uncompressed scan lines, with the checksums made right again so that the
// damage gets past the CRC check into libpng's decoder.
//
// Every case must end in one of two ways: the picture loads as a 24-bit
// bitmap of the declared size whose rows can all be read, or EInvalidGraphic
// with a message and the target bitmap left exactly as it was. Anything else
// (another exception, a crash, a sanitizer report, a leak) is a fault. A
// failing case prints its seed and its mutations, so it can be rebuilt alone.

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "image_bytes.h"
#include "platform/graphics/bitmap.h"

namespace {

using kyplat::EInvalidGraphic;
using kyplat::TBitmap;
using kyplat::TPixelFormat;
using kyplat::testing::Bytes;
using kyplat::testing::PreFill;
using kyplat::testing::Put16;
using kyplat::testing::Put32;
using kyplat::testing::PutBE32;
using kyplat::testing::ReadBE32;
using kyplat::testing::ReadLE16;
using kyplat::testing::ReadLE32;

// ---------------------------------------------------------------------------
// Byte builders

Bytes RandomBytes(std::size_t count, std::mt19937& random) {
  Bytes b(count);
  for (std::uint8_t& v : b) v = static_cast<std::uint8_t>(random());
  return b;
}

// A BMP file from its fields: the 40-byte info fields (or the 12-byte core
// fields), masks inside a header of 52 bytes or more or else after it, the
// palette (3-byte entries under a core header), then the pixel rows.
struct TBmp {
  std::uint32_t HeaderSize = 40;
  std::int32_t Width = 1;
  std::int32_t Height = 1;
  std::uint16_t BitCount = 24;
  std::uint32_t Compression = 0;
  std::uint32_t ColorsUsed = 0;
  std::vector<std::uint32_t> Masks = {};
  std::size_t PaletteEntries = 0;

  Bytes Build(std::mt19937& random) const {
    Bytes info = kyplat::testing::BmpInfoHeader(
        {HeaderSize, Width, Height, 1, BitCount, Compression, ColorsUsed, Masks}, UINT32_MAX);
    const std::size_t entrySize = HeaderSize == 12 ? 3 : 4;
    for (std::size_t i = 0; i < PaletteEntries; ++i) {
      const Bytes entry = RandomBytes(entrySize, random);
      info.insert(info.end(), entry.begin(), entry.end());
      if (entrySize == 4) info.back() = 0;
    }
    const auto rows = static_cast<std::size_t>(Height < 0 ? -Height : Height);
    const std::size_t stride = (static_cast<std::size_t>(Width) * BitCount + 31) / 32 * 4;
    const Bytes pixels = RandomBytes(stride * rows, random);
    return kyplat::testing::BmpFile(info, pixels, static_cast<std::uint32_t>(14 + info.size()));
  }
};

struct TChunk {
  std::string Type;
  Bytes Body;
};

Bytes Serialize(const std::vector<TChunk>& chunks) {
  Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (const TChunk& c : chunks) {
    PutBE32(file, static_cast<std::uint32_t>(c.Body.size()));
    const std::size_t typeAt = file.size();
    file.insert(file.end(), c.Type.begin(), c.Type.end());
    file.insert(file.end(), c.Body.begin(), c.Body.end());
    const uLong crc = crc32(0, file.data() + typeAt, static_cast<uInt>(file.size() - typeAt));
    PutBE32(file, static_cast<std::uint32_t>(crc));
  }
  return file;
}

// Rewrites the CRC of every chunk that still lies whole inside the data.
void FixCrcs(Bytes& file) {
  std::size_t at = 8;
  while (file.size() >= 12 && at <= file.size() - 12) {
    const std::size_t length = ReadBE32(file, at);
    if (length > file.size() - 12 - at) break;
    const uLong crc = crc32(0, file.data() + at + 4, static_cast<uInt>(4 + length));
    for (std::size_t i = 0; i < 4; ++i) {
      file[at + 8 + length + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    }
    at += 12 + length;
  }
}

Bytes Deflate(const Bytes& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  Bytes z(size);
  const int status = compress2(z.data(), &size, data.data(), static_cast<uLong>(data.size()), 9);
  EXPECT_EQ(status, Z_OK);
  z.resize(size);
  return z;
}

// The chunks with every IDAT replaced by the deflated scan lines, split into
// `parts` IDAT chunks where the first IDAT stood.
std::vector<TChunk> WithImageData(std::vector<TChunk> chunks, const Bytes& scanLines,
                                  std::size_t parts) {
  const auto first = std::find_if(chunks.begin(), chunks.end(),
                                  [](const TChunk& c) { return c.Type == "IDAT"; });
  const auto at = static_cast<std::size_t>(first - chunks.begin());
  std::erase_if(chunks, [](const TChunk& c) { return c.Type == "IDAT"; });
  const Bytes z = Deflate(scanLines);
  std::vector<TChunk> idat;
  for (std::size_t i = 0; i < parts; ++i) {
    const std::size_t from = z.size() * i / parts;
    const std::size_t to = z.size() * (i + 1) / parts;
    idat.push_back({"IDAT", Bytes(z.begin() + static_cast<std::ptrdiff_t>(from),
                                  z.begin() + static_cast<std::ptrdiff_t>(to))});
  }
  chunks.insert(chunks.begin() + static_cast<std::ptrdiff_t>(std::min(at, chunks.size())),
                idat.begin(), idat.end());
  return chunks;
}

TChunk Ihdr(std::uint32_t width, std::uint32_t height, std::uint8_t depth, std::uint8_t colorType,
            std::uint8_t interlace = 0) {
  Bytes b;
  PutBE32(b, width);
  PutBE32(b, height);
  b.insert(b.end(), {depth, colorType, 0, 0, interlace});
  return {"IHDR", b};
}

// Filtered scan lines of a width x height picture at `bits` bits a pixel.
// Any bytes under any of the five filters make a valid picture, so the
// samples are random and the filters cycle through 0 .. 4. An interlaced
// picture holds the seven Adam7 passes in turn, empty passes left out.
// `filters` receives where each line's filter byte lies.
Bytes ScanLines(int width, int height, int bits, bool interlaced, std::mt19937& random,
                std::vector<std::size_t>& filters) {
  struct TPass {
    int X0, Dx, Y0, Dy;
  };
  static constexpr std::array<TPass, 7> kAdam7 = {
      {{0, 8, 0, 8}, {4, 8, 0, 8}, {0, 4, 4, 8}, {2, 4, 0, 4}, {0, 2, 2, 4}, {1, 2, 0, 2}, {0, 1, 1, 2}}};
  std::vector<TPass> passes = {{0, 1, 0, 1}};
  if (interlaced) passes.assign(kAdam7.begin(), kAdam7.end());
  Bytes out;
  int filter = 0;
  for (const TPass& p : passes) {
    const int w = width > p.X0 ? (width - p.X0 + p.Dx - 1) / p.Dx : 0;
    const int h = height > p.Y0 ? (height - p.Y0 + p.Dy - 1) / p.Dy : 0;
    if (w == 0 || h == 0) continue;
    const auto rowBytes = (static_cast<std::size_t>(w) * static_cast<std::size_t>(bits) + 7) / 8;
    for (int y = 0; y < h; ++y) {
      filters.push_back(out.size());
      out.push_back(static_cast<std::uint8_t>(filter));
      filter = (filter + 1) % 5;
      const Bytes row = RandomBytes(rowBytes, random);
      out.insert(out.end(), row.begin(), row.end());
    }
  }
  return out;
}

// ---------------------------------------------------------------------------
// Seeds

struct TSeed {
  std::string Name;
  bool Png = false;
  int Width = 0;
  int Height = 0;
  Bytes File;
  std::size_t HeaderEnd = 0;   // where the pixel rows (BMP) or IDAT (PNG) start
  std::vector<TChunk> Chunks;  // PNG: every chunk after the signature, IEND included
  Bytes ScanLines;             // PNG: what the IDAT chunks hold, uncompressed
  std::vector<std::size_t> FilterAt;  // PNG: the filter bytes in ScanLines
  std::size_t IdatParts = 1;
};

TSeed BmpSeed(std::string name, const TBmp& bmp, std::mt19937& random) {
  TSeed s;
  s.Name = std::move(name);
  s.Width = bmp.Width;
  s.Height = bmp.Height < 0 ? -bmp.Height : bmp.Height;
  s.File = bmp.Build(random);
  s.HeaderEnd = ReadLE32(s.File, 10);
  return s;
}

TSeed PngSeed(std::string name, std::vector<TChunk> chunks, int bitsPerPixel, std::size_t idatParts,
              std::mt19937& random) {
  TSeed s;
  s.Name = std::move(name);
  s.Png = true;
  const Bytes& ihdr = chunks.front().Body;
  s.Width = static_cast<int>(ReadBE32(ihdr, 0));
  s.Height = static_cast<int>(ReadBE32(ihdr, 4));
  s.ScanLines = ScanLines(s.Width, s.Height, bitsPerPixel, ihdr[12] == 1, random, s.FilterAt);
  chunks.push_back({"IDAT", {}});
  chunks.push_back({"IEND", {}});
  s.IdatParts = idatParts;
  s.Chunks = WithImageData(chunks, s.ScanLines, idatParts);
  s.File = Serialize(s.Chunks);
  s.HeaderEnd = 8;
  for (const TChunk& c : s.Chunks) {
    if (c.Type == "IDAT") break;
    s.HeaderEnd += 12 + c.Body.size();
  }
  return s;
}

std::vector<TSeed> Seeds() {
  std::mt19937 random(7);
  std::vector<TSeed> seeds;
  auto bmp = [&](const char* name, const TBmp& b) { seeds.push_back(BmpSeed(name, b, random)); };
  bmp("BMP 1-bit", {.Width = 10, .Height = 3, .BitCount = 1, .PaletteEntries = 2});
  bmp("BMP 4-bit, 6 of 16 colours", {.Width = 5, .Height = 3, .BitCount = 4, .ColorsUsed = 6, .PaletteEntries = 6});
  bmp("BMP 8-bit top-down", {.Width = 4, .Height = -3, .BitCount = 8, .ColorsUsed = 16, .PaletteEntries = 16});
  bmp("BMP 24-bit", {.Width = 3, .Height = 2});
  bmp("BMP 24-bit top-down", {.Width = 3, .Height = -3});
  bmp("BMP 32-bit", {.Width = 2, .Height = 2, .BitCount = 32});
  bmp("BMP 32-bit V4 alpha mask",
      {.HeaderSize = 108, .Width = 2, .Height = -2, .BitCount = 32, .Compression = 3,
       .Masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}});
  bmp("BMP 16-bit 5-6-5 masks after the header",
      {.Width = 3, .Height = 2, .BitCount = 16, .Compression = 3, .Masks = {0xF800, 0x07E0, 0x001F}});
  bmp("BMP core header 4-bit", {.HeaderSize = 12, .Width = 3, .Height = 2, .BitCount = 4, .PaletteEntries = 16});
  bmp("BMP core header 24-bit", {.HeaderSize = 12, .Width = 2, .Height = 3});

  auto png = [&](const char* name, std::vector<TChunk> chunks, int bits, std::size_t parts = 1) {
    seeds.push_back(PngSeed(name, std::move(chunks), bits, parts, random));
  };
  png("PNG RGB", {Ihdr(4, 3, 8, 2)}, 24);
  png("PNG palette 2-bit with tRNS",
      {Ihdr(5, 3, 2, 3), {"PLTE", RandomBytes(9, random)}, {"tRNS", {0, 128}}}, 2);
  png("PNG grey 4-bit with gAMA", {Ihdr(7, 2, 4, 0), {"gAMA", {0, 0, 0xB1, 0x8F}}}, 4);
  png("PNG grey+alpha 16-bit", {Ihdr(3, 2, 16, 4)}, 32);
  png("PNG RGBA interlaced, two IDAT", {Ihdr(9, 9, 8, 6, 1), {"tEXt", {'K', 0, 'v'}}}, 32, 2);
  return seeds;
}

// ---------------------------------------------------------------------------
// Mutations

constexpr std::array<std::uint32_t, 19> kValues32 = {
    0, 1, 2, 3, 12, 40, 52, 56, 108, 124, 255, 256, 16384, 16385, 70000,
    0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFFFFFE};
constexpr std::array<std::uint32_t, 15> kValues16 = {0, 1, 2, 3, 4, 8, 16, 24, 32, 255,
                                                     0x7FFF, 0x8000, 0xFFFF, 16384, 16385};
constexpr std::array<std::uint8_t, 4> kEdgeBytes = {0x00, 0xFF, 0x7F, 0x80};
// Ancillary chunks libpng parses, given random bodies.
constexpr std::array<const char*, 14> kAncillary = {"tEXt", "zTXt", "iTXt", "bKGD", "sBIT",
                                                    "hIST", "pHYs", "tIME", "gAMA", "cHRM",
                                                    "sRGB", "iCCP", "sPLT", "tRNS"};

class TMutator {
 public:
  explicit TMutator(std::uint32_t seed) : FRandom(seed) {}

  // 0 .. n - 1. mt19937's output is fixed by the standard, the distributions'
  // are not: reduce it by hand to keep the sequence the same everywhere.
  std::size_t Below(std::size_t n) { return n == 0 ? 0 : FRandom() % n; }
  bool OneIn(std::size_t n) { return Below(n) == 0; }
  std::mt19937& Random() { return FRandom; }

  // One change to the data. Positions favour the first `focus` bytes (the
  // headers) three times in four. Fields are written little-endian for BMP,
  // big-endian for PNG; `fields` are offsets of known 32-bit fields.
  void Mutate(Bytes& data, std::size_t focus, bool bigEndian, const std::vector<std::size_t>& fields,
              const std::vector<std::size_t>& fields16, std::string& log) {
    auto pos = [&]() {
      const std::size_t span = focus > 0 && focus < data.size() && !OneIn(4) ? focus : data.size();
      return Below(span);
    };
    switch (Below(data.empty() ? 1 : 8)) {
      case 0: {  // junk appended (the one change empty data can take)
        const std::size_t count = 1 + Below(48);
        const Bytes junk = RandomBytes(count, FRandom);
        data.insert(data.end(), junk.begin(), junk.end());
        log += " extend+" + std::to_string(count);
        break;
      }
      case 1: {
        const std::size_t size = Below(data.size());
        data.resize(size);
        log += " cut@" + std::to_string(size);
        break;
      }
      case 2:
      case 3: {
        const std::size_t at = pos();
        const auto bit = static_cast<unsigned>(Below(8));
        data[at] = static_cast<std::uint8_t>(data[at] ^ (1u << bit));
        log += " flip@" + std::to_string(at) + "." + std::to_string(bit);
        break;
      }
      case 4: {
        const std::size_t at = pos();
        data[at] = kEdgeBytes[Below(kEdgeBytes.size())];
        log += " set@" + std::to_string(at) + "=" + std::to_string(data[at]);
        break;
      }
      case 5:
      case 6: {
        if (data.size() < 4) return;
        std::size_t at = !fields.empty() && !OneIn(3) ? fields[Below(fields.size())] : pos();
        at = std::min(at, data.size() - 4);
        const std::uint32_t v = kValues32[Below(kValues32.size())];
        for (std::size_t i = 0; i < 4; ++i) {
          const std::size_t shift = bigEndian ? 24 - 8 * i : 8 * i;
          data[at + i] = static_cast<std::uint8_t>(v >> shift);
        }
        log += " put32@" + std::to_string(at) + "=" + std::to_string(v);
        break;
      }
      default: {
        if (data.size() < 2) return;
        std::size_t at = !fields16.empty() && !OneIn(3) ? fields16[Below(fields16.size())] : pos();
        at = std::min(at, data.size() - 2);
        const std::uint32_t v = kValues16[Below(kValues16.size())];
        data[at + (bigEndian ? 1 : 0)] = static_cast<std::uint8_t>(v);
        data[at + (bigEndian ? 0 : 1)] = static_cast<std::uint8_t>(v >> 8);
        log += " put16@" + std::to_string(at) + "=" + std::to_string(v);
        break;
      }
    }
  }

  void MutateSome(Bytes& data, std::size_t focus, bool bigEndian, const std::vector<std::size_t>& fields,
                  const std::vector<std::size_t>& fields16, std::string& log) {
    const std::size_t count = 1 + Below(3);
    for (std::size_t i = 0; i < count; ++i) Mutate(data, focus, bigEndian, fields, fields16, log);
  }

 private:
  std::mt19937 FRandom;
};

// The 32- and 16-bit fields of a BMP's headers, by the info header size.
std::vector<std::size_t> BmpFields32(const Bytes& seed) {
  if (ReadLE32(seed, 14) == 12) return {2, 6, 10, 14};
  return {2, 6, 10, 14, 18, 22, 30, 34, 38, 42, 46, 50, 54, 58, 62, 66};
}
std::vector<std::size_t> BmpFields16(const Bytes& seed) {
  if (ReadLE32(seed, 14) == 12) return {18, 20, 22, 24};
  return {26, 28};
}

// One mutated file from a seed, with what was done in `log`.
Bytes MutateBmp(const TSeed& seed, TMutator& m, std::string& log) {
  Bytes data = seed.File;
  m.MutateSome(data, seed.HeaderEnd, false, BmpFields32(seed.File), BmpFields16(seed.File), log);
  return data;
}

Bytes MutatePng(const TSeed& seed, TMutator& m, std::string& log) {
  std::vector<TChunk> chunks = seed.Chunks;
  switch (m.Below(5)) {
    case 0: {  // the file's bytes; CRCs made right again one time in two
      Bytes data = seed.File;
      m.MutateSome(data, seed.HeaderEnd, true, {16, 20}, {}, log);
      if (m.OneIn(2)) {
        FixCrcs(data);
        log += " fix-crc";
      }
      return data;
    }
    case 1:
    case 2: {  // one chunk's body, then correct CRCs
      const std::size_t k = m.Below(chunks.size());
      log += " chunk " + chunks[k].Type + ":";
      Bytes& body = chunks[k].Body;
      if (chunks[k].Type == "IHDR" && m.OneIn(2)) {
        // depth, colour type, compression, filter and interlace bytes
        const std::size_t at = 8 + m.Below(5);
        body[at] = static_cast<std::uint8_t>(kValues16[m.Below(kValues16.size())]);
        log += " set@" + std::to_string(at) + "=" + std::to_string(body[at]);
      } else {
        m.MutateSome(body, 0, true, chunks[k].Type == "IHDR" ? std::vector<std::size_t>{0, 4}
                                                             : std::vector<std::size_t>{}, {}, log);
      }
      return Serialize(chunks);
    }
    case 3: {  // the uncompressed scan lines: filter bytes, row lengths
      Bytes lines = seed.ScanLines;
      log += " scan lines:";
      if (m.OneIn(3)) {  // a filter type past 4
        const std::size_t at = seed.FilterAt[m.Below(seed.FilterAt.size())];
        lines[at] = static_cast<std::uint8_t>(5 + m.Below(251));
        log += " filter@" + std::to_string(at) + "=" + std::to_string(lines[at]);
      }
      m.MutateSome(lines, 0, true, {}, {}, log);
      return Serialize(WithImageData(chunks, lines, seed.IdatParts));
    }
    default: {  // the chunk list, mostly past IHDR (a file without it first is refused at once)
      auto pick = [&] { return chunks.size() > 1 && !m.OneIn(5) ? 1 + m.Below(chunks.size() - 1) : 0; };
      const std::size_t k = pick();
      switch (m.Below(4)) {
        case 0:
          log += " drop " + chunks[k].Type;
          chunks.erase(chunks.begin() + static_cast<std::ptrdiff_t>(k));
          break;
        case 1:
          log += " repeat " + chunks[k].Type;
          chunks.insert(chunks.begin() + static_cast<std::ptrdiff_t>(k), chunks[k]);
          break;
        case 2: {
          const std::size_t j = pick();
          log += " swap " + chunks[k].Type + " " + chunks[j].Type;
          std::swap(chunks[k], chunks[j]);
          break;
        }
        default: {
          const char* type = m.OneIn(5) ? "abCD" : kAncillary[m.Below(kAncillary.size())];
          Bytes body = RandomBytes(m.Below(40), m.Random());
          log += std::string(" insert ") + type + "/" + std::to_string(body.size());
          chunks.insert(chunks.begin() + static_cast<std::ptrdiff_t>(k), {type, std::move(body)});
          break;
        }
      }
      return Serialize(chunks);
    }
  }
}

// ---------------------------------------------------------------------------
// The check of one case

bool KeepsPreFill(const TBitmap& b) {
  if (b.PixelFormat() != TPixelFormat::pf24bit || b.Width() != 3 || b.Height() != 2) return false;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      const std::uint8_t* p = b.ScanLine(y) + 3 * x;
      if (p[0] != 10 * x + y || p[1] != 100 + x || p[2] != 200 + y) return false;
    }
  return true;
}

// The sides the file's own header declares (what a successful load must give).
std::pair<std::int64_t, std::int64_t> DeclaredSize(const Bytes& data, bool png) {
  if (png) return {ReadBE32(data, 16), ReadBE32(data, 20)};
  if (ReadLE32(data, 14) == 12) return {ReadLE16(data, 18), ReadLE16(data, 20)};
  const auto height = static_cast<std::int32_t>(ReadLE32(data, 22));
  return {static_cast<std::int32_t>(ReadLE32(data, 18)), height < 0 ? -std::int64_t{height} : height};
}

struct TOutcome {
  int Loaded = 0;
  int Refused = 0;
  int RefusedInImageData = 0;  // PNG: refused while inflating or unfiltering the rows
  unsigned PixelSum = 0;       // of every loaded row, so that the rows are really read
  std::map<std::string, int> Messages;
};

// Loads one file into a pre-filled bitmap and checks that the result is one
// of the two allowed ones. False (with a failure recorded) otherwise.
bool CheckCase(const Bytes& data, bool png, const std::string& what, TOutcome& outcome) {
  TBitmap bitmap;
  PreFill(bitmap);
  std::string message;
  try {
    kyplat::testing::LoadExact(bitmap, data);
  } catch (const EInvalidGraphic& e) {
    message = e.what();
    if (message.empty()) {
      ADD_FAILURE() << what << ": EInvalidGraphic without a message";
      return false;
    }
    const char* prefix = png ? "PNG: " : "BMP: ";
    if (message.rfind(prefix, 0) != 0 && message.rfind("unknown picture format", 0) != 0) {
      ADD_FAILURE() << what << ": message without its format: " << message;
      return false;
    }
    if (!KeepsPreFill(bitmap)) {
      ADD_FAILURE() << what << ": a refused load changed the bitmap (" << message << ")";
      return false;
    }
    ++outcome.Refused;
    if (png && (message.find("IDAT") != std::string::npos || message.find("image data") != std::string::npos ||
                message.find("filter") != std::string::npos)) {
      ++outcome.RefusedInImageData;
    }
    ++outcome.Messages[message];
    return true;
  } catch (const std::exception& e) {
    ADD_FAILURE() << what << ": unexpected exception: " << e.what();
    return false;
  } catch (...) {
    ADD_FAILURE() << what << ": unexpected exception of unknown type";
    return false;
  }

  const int w = bitmap.Width();
  const int h = bitmap.Height();
  if (bitmap.PixelFormat() != TPixelFormat::pf24bit || w < 1 || w > kyplat::kMaxPictureSide ||
      h < 1 || h > kyplat::kMaxPictureSide || bitmap.Stride() != (3 * w + 3) / 4 * 4) {
    ADD_FAILURE() << what << ": loaded as " << w << " x " << h << ", stride " << bitmap.Stride();
    return false;
  }
  if (DeclaredSize(data, png) != std::pair<std::int64_t, std::int64_t>{w, h}) {
    ADD_FAILURE() << what << ": loaded " << w << " x " << h << ", the header declares "
                  << DeclaredSize(data, png).first << " x " << DeclaredSize(data, png).second;
    return false;
  }
  // Read every byte of every row: the sanitizers see a short buffer.
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* row = bitmap.ScanLine(y);
    for (int i = 0; i < bitmap.Stride(); ++i) outcome.PixelSum += row[i];
  }
  ++outcome.Loaded;
  return true;
}

// ---------------------------------------------------------------------------

constexpr int kCasesPerSeed = 300;
constexpr std::uint32_t kMutationSeed = 20240611;

TEST(ImageFuzz, SeedsDecodeAtTheirSize) {
  for (const TSeed& seed : Seeds()) {
    SCOPED_TRACE(seed.Name);
    TBitmap bitmap;
    ASSERT_NO_THROW(bitmap.LoadFromMemory(seed.File));
    EXPECT_EQ(bitmap.Width(), seed.Width);
    EXPECT_EQ(bitmap.Height(), seed.Height);
  }
}

TEST(ImageFuzz, MutatedFilesDecodeOrFailCleanly) {
  const std::vector<TSeed> seeds = Seeds();
  TMutator mutator(kMutationSeed);
  std::vector<TOutcome> outcomes(seeds.size());
  int faults = 0;
  for (int i = 0; i < kCasesPerSeed && faults < 10; ++i) {
    for (std::size_t s = 0; s < seeds.size(); ++s) {
      const TSeed& seed = seeds[s];
      std::string log;
      const Bytes data = seed.Png ? MutatePng(seed, mutator, log) : MutateBmp(seed, mutator, log);
      const std::string what = seed.Name + " case " + std::to_string(i) + ":" + log;
      if (!CheckCase(data, seed.Png, what, outcomes[s])) ++faults;
    }
  }
  ASSERT_EQ(faults, 0);

  // The mutations must reach the decoders: every seed has cases that still
  // load and cases that are refused for several reasons, and damage to PNG
  // files gets past the checksums into the compressed and filtered rows.
  int total = 0;
  for (std::size_t s = 0; s < seeds.size(); ++s) {
    const TOutcome& o = outcomes[s];
    total += o.Loaded + o.Refused;
    std::printf("%-40s loaded %4d  refused %4d  (%3zu messages", seeds[s].Name.c_str(), o.Loaded,
                o.Refused, o.Messages.size());
    if (seeds[s].Png) std::printf(", %3d in the image data", o.RefusedInImageData);
    std::printf(")\n");
    EXPECT_GT(o.Loaded, 0) << seeds[s].Name;
    EXPECT_GT(o.Refused, 0) << seeds[s].Name;
    EXPECT_GE(o.Messages.size(), 5u) << seeds[s].Name;
    if (seeds[s].Png) {
      EXPECT_GT(o.RefusedInImageData, 0) << seeds[s].Name;
    }
  }
  std::printf("%d cases\n", total);
}

}  // namespace
