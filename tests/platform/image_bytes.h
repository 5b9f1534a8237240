// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// Shared parts of the picture-file tests: little- and big-endian fields, the
// fields of a BMP info header (so that each test lays out only what it
// varies), and the known content a bitmap holds before a load that must
// leave it alone.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "platform/graphics/bitmap.h"

namespace kyplat::testing {

using Bytes = std::vector<std::uint8_t>;

inline void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
inline void PutBE32(Bytes& b, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
}
inline std::uint32_t ReadBE32(const Bytes& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
         (std::uint32_t{b[at + 2]} << 8) | std::uint32_t{b[at + 3]};
}
inline std::uint32_t ReadLE32(const Bytes& b, std::size_t at) {
  return std::uint32_t{b[at]} | (std::uint32_t{b[at + 1]} << 8) | (std::uint32_t{b[at + 2]} << 16) |
         (std::uint32_t{b[at + 3]} << 24);
}
inline std::uint32_t ReadLE16(const Bytes& b, std::size_t at) {
  return std::uint32_t{b[at]} | (std::uint32_t{b[at + 1]} << 8);
}

// The fields of a BMP info header as a file declares them.
struct TBmpInfo {
  std::uint32_t HeaderSize = 40;
  std::int32_t Width = 1;
  std::int32_t Height = 1;
  std::uint16_t Planes = 1;
  std::uint16_t BitCount = 24;
  std::uint32_t Compression = 0;
  std::uint32_t ColorsUsed = 0;
  std::vector<std::uint32_t> Masks = {};
};

// The info header: the 12-byte core fields for a header size of 12, else the
// 40-byte fields and the masks, padded with zeros to a larger declared size
// of up to padLimit bytes (a larger one stays unpadded: its size is the lie
// under test).
inline Bytes BmpInfoHeader(const TBmpInfo& f, std::uint32_t padLimit) {
  Bytes info;
  Put32(info, f.HeaderSize);
  if (f.HeaderSize == 12) {
    Put16(info, static_cast<std::uint32_t>(f.Width));
    Put16(info, static_cast<std::uint32_t>(f.Height));
    Put16(info, f.Planes);
    Put16(info, f.BitCount);
    return info;
  }
  Put32(info, static_cast<std::uint32_t>(f.Width));
  Put32(info, static_cast<std::uint32_t>(f.Height));
  Put16(info, f.Planes);
  Put16(info, f.BitCount);
  Put32(info, f.Compression);
  Put32(info, 0);     // image size
  Put32(info, 2835);  // 72 dpi
  Put32(info, 2835);
  Put32(info, f.ColorsUsed);
  Put32(info, 0);  // important colours
  for (std::uint32_t m : f.Masks) Put32(info, m);
  if (f.HeaderSize > 40 && f.HeaderSize <= padLimit) info.resize(f.HeaderSize, 0);
  return info;
}

// The 14-byte file header followed by the info part and the pixel data.
inline Bytes BmpFile(const Bytes& info, const Bytes& pixels, std::uint32_t offset) {
  Bytes file = {'B', 'M'};
  Put32(file, static_cast<std::uint32_t>(14 + info.size() + pixels.size()));
  Put32(file, 0);
  Put32(file, offset);
  file.insert(file.end(), info.begin(), info.end());
  file.insert(file.end(), pixels.begin(), pixels.end());
  return file;
}

// Loads the bytes from a heap block of exactly their size, so that a read one
// byte past the data is a read past the block, which AddressSanitizer reports
// (a vector's spare capacity would hide it).
inline void LoadExact(TBitmap& b, const Bytes& data) {
  const std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[data.size()]);
  if (!data.empty()) std::memcpy(block.get(), data.data(), data.size());
  b.LoadFromMemory(std::span<const std::uint8_t>(block.get(), data.size()));
}

// A 3 x 2 24-bit picture whose every channel differs.
inline void PreFill(TBitmap& b) {
  b.SetPixelFormat(TPixelFormat::pf24bit);
  b.SetSize(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      std::uint8_t* p = b.ScanLine(y) + 3 * x;
      p[0] = static_cast<std::uint8_t>(10 * x + y);
      p[1] = static_cast<std::uint8_t>(100 + x);
      p[2] = static_cast<std::uint8_t>(200 + y);
    }
}

}  // namespace kyplat::testing
