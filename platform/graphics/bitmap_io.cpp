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
//   picture file "<path>" is too large (more than <n> bytes)   (a stream: n is
//       what the picture its header declares can need, at most 268435456)
//   picture file "<path>" did not arrive within 2000 ms (<n> bytes read)
//   picture file "<path>" is a pipe that no program writes to
//   picture file "<path>": <decoder message>
//   resource "<name>" not found
//   resource "<name>": <decoder message>
//   cannot save "<path>": unknown extension (use .png or .bmp)
//   cannot write picture file "<path>": <OS reason>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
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

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t Be32(std::span<const std::uint8_t> d, std::size_t at) {
  return std::uint32_t{d[at]} << 24 | std::uint32_t{d[at + 1]} << 16 | std::uint32_t{d[at + 2]} << 8 |
         d[at + 3];
}
std::uint32_t Le32(std::span<const std::uint8_t> d, std::size_t at) {
  return std::uint32_t{d[at]} | std::uint32_t{d[at + 1]} << 8 | std::uint32_t{d[at + 2]} << 16 |
         std::uint32_t{d[at + 3]} << 24;
}
std::uint32_t Le16(std::span<const std::uint8_t> d, std::size_t at) {
  return std::uint32_t{d[at]} | std::uint32_t{d[at + 1]} << 8;
}

// The header at the start of the data: its kind, the picture's size and how
// deep its pixels may be.
struct THeader {
  enum { None, Png, Bmp } Kind = None;
  bool Whole = false;  // the header is all there
  std::int64_t Width = 0, Height = 0;
  std::int64_t BitsPerPixel = 32;
  bool Interlaced = false;
};

THeader ReadHeader(std::span<const std::uint8_t> d) {
  THeader h;
  const std::size_t n = std::min(d.size(), sizeof kPngSignature);
  if (n > 0 && std::equal(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(n), kPngSignature)) {
    h.Kind = THeader::Png;
    // The signature, then the IHDR chunk: length, type, width, height, bit
    // depth, colour type, compression, filter, interlace.
    if (d.size() < 29) return h;
    h.Whole = true;
    h.Width = Be32(d, 16);
    h.Height = Be32(d, 20);
    const int channels = d[25] == 2 ? 3 : d[25] == 4 ? 2 : d[25] == 6 ? 4 : 1;
    h.BitsPerPixel = std::int64_t{channels} * std::min<int>(d[24], 16);
    h.Interlaced = d[28] != 0;
    return h;
  }
  if (!d.empty() && d[0] == 'B' && (d.size() < 2 || d[1] == 'M')) {
    h.Kind = THeader::Bmp;
    // The file header (14 bytes), then the info header: 12 bytes of 16-bit
    // fields in the oldest form, 32-bit width and height in the others.
    if (d.size() < 18) return h;
    const std::uint32_t infoSize = Le32(d, 14);
    if (infoSize == 12) {
      if (d.size() < 26) return h;
      h.Width = Le16(d, 18);
      h.Height = Le16(d, 20);
      h.BitsPerPixel = Le16(d, 24);
    } else {
      if (d.size() < 30) return h;
      h.Width = static_cast<std::int32_t>(Le32(d, 18));
      h.Height = static_cast<std::int32_t>(Le32(d, 22));
      if (h.Height < 0) h.Height = -h.Height;
      h.BitsPerPixel = Le16(d, 28);
    }
    if (h.BitsPerPixel <= 0 || h.BitsPerPixel > 32) h.BitsPerPixel = 32;
    h.Whole = true;
  }
  return h;
}

// The most bytes a file can need for the picture its header declares: the
// header and a palette, the rows at the depth declared (a BMP's at 32 bits:
// run-length coding can grow them), each row's filter byte and an
// interlaced picture's passes, what deflate adds at worst, and a MiB for
// other chunks. Raises for data that starts with no known header and for a
// size no decoder accepts.
std::size_t StreamLimit(std::span<const std::uint8_t> head) {
  const THeader h = ReadHeader(head);
  if (h.Kind == THeader::None)
    throw EInvalidGraphic("unknown picture format (the data starts with neither the PNG signature nor \"BM\")");
  if (!h.Whole) return kMaxPictureFileBytes;
  detail::CheckPictureSize(h.Kind == THeader::Png ? "PNG" : "BMP", h.Width, h.Height);
  const std::int64_t bits = h.Kind == THeader::Png ? h.BitsPerPixel : 32;
  const std::int64_t row = (h.Width * bits + 7) / 8 + 1 + (h.Interlaced ? 7 : 0);
  const std::int64_t rows = row * h.Height * (h.Interlaced ? 2 : 1);
  const std::int64_t most = rows + rows / 64 + (std::int64_t{1} << 20);
  return static_cast<std::size_t>(std::min<std::int64_t>(most, kMaxPictureFileBytes));
}

struct TFd {
  int Fd = -1;
  ~TFd() {
    if (Fd >= 0) close(Fd);
  }
};

// A regular file is sized from its size and refused by it before a byte is
// read. Anything else is opened without blocking (a pipe without a writer
// would block the open for ever) and read as it comes, within
// kPictureStreamMs, and only as far as the picture its first bytes declare
// can need: data with no picture header is refused at its first bytes.
TFileData ReadWholeFile(const std::string& path) {
  TFd file{open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (file.Fd < 0) {
    throw EInvalidGraphic("cannot open picture file " + Quoted(path) + ": " + std::strerror(errno));
  }
  const auto failed = [&](int error) {
    return EInvalidGraphic("cannot read picture file " + Quoted(path) + ": " + std::strerror(error));
  };
  struct stat info {};
  if (fstat(file.Fd, &info) != 0) throw failed(errno);
  const bool regular = S_ISREG(info.st_mode);
  std::size_t expected = 0;
  std::size_t limit = kMaxPictureFileBytes;
  if (regular) {
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxPictureFileBytes) {
      throw EInvalidGraphic("picture file " + Quoted(path) + " is too large (" +
                            std::to_string(info.st_size) + " bytes, at most " +
                            std::to_string(kMaxPictureFileBytes) + ")");
    }
    expected = static_cast<std::size_t>(info.st_size);
    const int flags = fcntl(file.Fd, F_GETFL);
    if (flags >= 0) fcntl(file.Fd, F_SETFL, flags & ~O_NONBLOCK);
  }
  const auto tooLarge = [&] {
    return EInvalidGraphic("picture file " + Quoted(path) + " is too large (more than " +
                           std::to_string(limit) + " bytes)");
  };
  constexpr std::size_t kPiece = 64 * 1024;
  constexpr std::size_t kHeaderBytes = 30;  // a BMP's or a PNG's size is in them
  TFileData data;
  // One byte more than the size tells whether a regular file grew since.
  data.Reserve(expected != 0 ? expected + 1 : kPiece);
  const auto start = std::chrono::steady_clock::now();
  bool headerRead = regular;
  bool waitedForWriter = false;
  constexpr int kPipeWriterWaitMs = 100;
  for (;;) {
    if (data.Size == data.Capacity) {
      if (data.Size > limit) throw tooLarge();
      data.Reserve(std::min(std::max(2 * data.Capacity, kPiece), limit + 1));
    }
    const ssize_t got = read(file.Fd, data.Block.get() + data.Size, data.Capacity - data.Size);
    if (got > 0) {
      data.Size += static_cast<std::size_t>(got);
      if (!headerRead) {
        try {
          limit = StreamLimit(data.Bytes());
        } catch (const EInvalidGraphic& e) {
          throw EInvalidGraphic("picture file " + Quoted(path) + ": " + e.what());
        }
        headerRead = data.Size >= kHeaderBytes;
      }
      if (data.Size > limit) throw tooLarge();
      continue;
    }
    if (got == 0) {
      // A pipe with no writer reads as its end. A writer that waits in its
      // own open for a reader comes within moments of this open: it gets
      // those, and a pipe nobody writes to is refused then.
      if (data.Size == 0 && S_ISFIFO(info.st_mode) && !waitedForWriter) {
        waitedForWriter = true;
        pollfd wait{file.Fd, POLLIN, 0};
        if (poll(&wait, 1, kPipeWriterWaitMs) > 0) continue;
      }
      break;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) throw failed(errno);
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - start)
                           .count();
    if (spent >= kPictureStreamMs) {
      throw EInvalidGraphic("picture file " + Quoted(path) + " did not arrive within " +
                            std::to_string(kPictureStreamMs) + " ms (" + std::to_string(data.Size) +
                            " bytes read)");
    }
    pollfd wait{file.Fd, POLLIN, 0};
    if (poll(&wait, 1, static_cast<int>(kPictureStreamMs - spent)) < 0 && errno != EINTR)
      throw failed(errno);
  }
  if (data.Size == 0 && S_ISFIFO(info.st_mode)) {
    throw EInvalidGraphic("picture file " + Quoted(path) +
                          " is a pipe that no program writes to");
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

bool PeekPictureSize(std::span<const std::uint8_t> data, int& width, int& height) {
  const THeader h = ReadHeader(data);
  if (!h.Whole) return false;
  width = static_cast<int>(std::clamp<std::int64_t>(h.Width, INT32_MIN, INT32_MAX));
  height = static_cast<int>(std::clamp<std::int64_t>(h.Height, INT32_MIN, INT32_MAX));
  return true;
}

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

void TBitmap::LoadFromFile(const std::string& path) { LoadFromFile(path, nullptr); }

void TBitmap::LoadFromFile(const std::string& path,
                           const std::function<void(int width, int height)>& checkSize) {
  const TFileData data = ReadWholeFile(path);
  int width = 0;
  int height = 0;
  if (checkSize && PeekPictureSize(data.Bytes(), width, height)) checkSize(width, height);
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
