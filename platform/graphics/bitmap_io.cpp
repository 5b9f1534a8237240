// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// TBitmap's loading and saving: files, memory and embedded resources. The
// codecs live in png_codec.cpp and bmp_codec.cpp.
//
// Error messages (EInvalidGraphic::what()):
//   unknown picture format (the data starts with neither the PNG signature nor "BM")
//   PNG: <what is wrong>            BMP: <what is wrong>
//   cannot open picture file "<path>": <OS reason>
//   cannot read picture file "<path>": <OS reason>
//   picture file "<path>" is too large (<n> bytes, at most 268435456)
//   picture file "<path>" is too large (more than 268435456 bytes)   (a stream)
//   picture file "<path>": <decoder message>
//   resource "<name>" not found
//   resource "<name>": <decoder message>
//   cannot save "<path>": unknown extension (use .png or .bmp)
//   cannot write picture file "<path>": <OS reason>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/picture_codec_p.h"
#include "platform/resources.h"

namespace kyplat {
namespace {

// No picture within the decoders' limits needs a larger file.
constexpr std::size_t kMaxPictureFileBytes = std::size_t{256} * 1024 * 1024;

struct TFileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using TFile = std::unique_ptr<std::FILE, TFileCloser>;

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string LowerExtension(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = path.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return ext;
}

struct TFree {
  void operator()(std::uint8_t* p) const { std::free(p); }
};

// A file's bytes in a block of malloc'ed memory: growing it with realloc lets
// the C library move a large block's pages instead of copying them, so a
// stream read up to the limit never needs the old and the new block at once.
struct TFileData {
  std::unique_ptr<std::uint8_t, TFree> Block;
  std::size_t Size = 0;
  std::size_t Capacity = 0;

  void Reserve(std::size_t capacity) {
    void* grown = std::realloc(Block.get(), capacity);
    if (grown == nullptr) throw std::bad_alloc();
    static_cast<void>(Block.release());
    Block.reset(static_cast<std::uint8_t*>(grown));
    Capacity = capacity;
  }
  std::span<const std::uint8_t> Bytes() const { return {Block.get(), Size}; }
};

TFileData ReadWholeFile(const std::string& path) {
  TFile file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    throw EInvalidGraphic("cannot open picture file " + Quoted(path) + ": " + std::strerror(errno));
  }
  // A regular file is sized from its size and refused by it before a byte is
  // read; a pipe or a device has no size to trust and is read in growing
  // pieces, stopped at the limit without the block growing past it.
  struct stat info {};
  std::size_t expected = 0;
  if (fstat(fileno(file.get()), &info) == 0 && S_ISREG(info.st_mode)) {
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxPictureFileBytes) {
      throw EInvalidGraphic("picture file " + Quoted(path) + " is too large (" +
                            std::to_string(info.st_size) + " bytes, at most " +
                            std::to_string(kMaxPictureFileBytes) + ")");
    }
    expected = static_cast<std::size_t>(info.st_size);
  }
  constexpr std::size_t kPiece = 64 * 1024;
  TFileData data;
  data.Reserve(expected != 0 ? expected : kPiece);
  for (;;) {
    if (data.Size == data.Capacity) {
      // Full: one byte more tells whether the file goes on (a regular file
      // may have grown since its size was read).
      const int next = std::fgetc(file.get());
      if (next == EOF) break;
      if (data.Size >= kMaxPictureFileBytes) {
        throw EInvalidGraphic("picture file " + Quoted(path) + " is too large (more than " +
                              std::to_string(kMaxPictureFileBytes) + " bytes)");
      }
      data.Reserve(std::min(std::max(2 * data.Capacity, kPiece), kMaxPictureFileBytes));
      data.Block.get()[data.Size++] = static_cast<std::uint8_t>(next);
      continue;
    }
    const std::size_t got =
        std::fread(data.Block.get() + data.Size, 1, data.Capacity - data.Size, file.get());
    data.Size += got;
    if (got == 0) break;
  }
  if (std::ferror(file.get())) {
    throw EInvalidGraphic("cannot read picture file " + Quoted(path) + ": " + std::strerror(errno));
  }
  return data;
}

void WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& data) {
  auto failed = [&] {
    return EInvalidGraphic("cannot write picture file " + Quoted(path) + ": " + std::strerror(errno));
  };
  TFile file(std::fopen(path.c_str(), "wb"));
  if (!file) throw failed();
  if (std::fwrite(data.data(), 1, data.size(), file.get()) != data.size()) throw failed();
  if (std::fclose(file.release()) != 0) throw failed();
}

}  // namespace

namespace detail {

void CheckPictureSize(const char* format, std::int64_t width, std::int64_t height) {
  const std::string prefix = std::string(format) + ": ";
  for (const auto& [name, value] : {std::pair{"width", width}, std::pair{"height", height}}) {
    if (value <= 0) throw EInvalidGraphic(prefix + name + " " + std::to_string(value) + " is invalid");
    if (value > kMaxPictureSide) {
      throw EInvalidGraphic(prefix + name + " " + std::to_string(value) + " exceeds the limit of " +
                            std::to_string(kMaxPictureSide) + " pixels");
    }
  }
  const std::int64_t bytes = (width * 3 + 3) / 4 * 4 * height;
  if (bytes > static_cast<std::int64_t>(kMaxPictureBytes)) {
    throw EInvalidGraphic(prefix + std::to_string(width) + " x " + std::to_string(height) +
                          " pixels exceed the limit of " +
                          std::to_string(kMaxPictureBytes / (1024 * 1024)) + " MiB decoded");
  }
}

void RowAsBgr(const TBitmap& picture, int row, std::uint8_t* out) {
  const std::uint8_t* src = picture.ScanLine(row);
  const auto width = static_cast<std::size_t>(picture.Width());
  if (picture.PixelFormat() == TPixelFormat::pf24bit) {
    std::memcpy(out, src, width * 3);
    return;
  }
  const TPalette& palette = picture.Palette();
  for (std::size_t x = 0; x < width; ++x) {
    const TPaletteEntry& e = palette[src[x]];
    out[3 * x] = e.Blue;
    out[3 * x + 1] = e.Green;
    out[3 * x + 2] = e.Red;
  }
}

}  // namespace detail

void TBitmap::LoadFromMemory(std::span<const std::uint8_t> data) {
  static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  TBitmap decoded;
  if (data.size() >= sizeof kPng && std::equal(kPng, kPng + sizeof kPng, data.begin())) {
    detail::DecodePng(data, decoded);
  } else if (data.size() >= 2 && data[0] == 'B' && data[1] == 'M') {
    detail::DecodeBmp(data, decoded);
  } else {
    throw EInvalidGraphic("unknown picture format (the data starts with neither the PNG signature nor \"BM\")");
  }
  TakePicture(decoded);  // moved, not copied: the decoded pixels are held once
}

void TBitmap::LoadFromFile(const std::string& path) {
  const TFileData data = ReadWholeFile(path);
  try {
    LoadFromMemory(data.Bytes());
  } catch (const EInvalidGraphic& e) {
    throw EInvalidGraphic("picture file " + Quoted(path) + ": " + e.what());
  }
}

void TBitmap::LoadFromResourceName(std::string_view name) {
  const std::span<const std::uint8_t> data = FindResource(name);
  if (data.empty()) throw EInvalidGraphic("resource " + Quoted(name) + " not found");
  try {
    LoadFromMemory(data);
  } catch (const EInvalidGraphic& e) {
    throw EInvalidGraphic("resource " + Quoted(name) + ": " + e.what());
  }
}

void TBitmap::SaveToFile(const std::string& path) const {
  const std::string ext = LowerExtension(path);
  std::vector<std::uint8_t> data;
  if (ext == ".png") {
    data = SaveToPngMemory();
  } else if (ext == ".bmp") {
    data = SaveToBmpMemory();
  } else {
    throw EInvalidGraphic("cannot save " + Quoted(path) + ": unknown extension (use .png or .bmp)");
  }
  WriteWholeFile(path, data);
}

std::vector<std::uint8_t> TBitmap::SaveToPngMemory() const { return detail::EncodePng(*this); }
std::vector<std::uint8_t> TBitmap::SaveToBmpMemory() const { return detail::EncodeBmp(*this); }

}  // namespace kyplat
