// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "platform/graphics/resample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/graphics/pixel_ops_p.h"

namespace kyplat {

namespace {

// One target pixel's source pixels on one axis with their weights (sum 1).
struct TTap {
  int Index;
  double Weight;
};

std::vector<std::vector<TTap>> Taps(int source, int target) {
  std::vector<std::vector<TTap>> taps(static_cast<std::size_t>(target));
  const double ratio = static_cast<double>(source) / target;
  for (int i = 0; i < target; ++i) {
    auto& t = taps[static_cast<std::size_t>(i)];
    if (target <= source) {
      // Box: the source interval [i r, (i + 1) r) and its overlaps.
      const double a = static_cast<double>(i) * ratio;
      const double b = static_cast<double>(i + 1) * ratio;
      for (int j = static_cast<int>(std::floor(a)); static_cast<double>(j) < b && j < source; ++j) {
        const double w = std::min<double>(b, static_cast<double>(j + 1)) - std::max<double>(a, static_cast<double>(j));
        if (w > 0) t.push_back({j, w / ratio});
      }
    } else {
      // Bilinear between the source pixels whose centres surround the
      // target pixel's centre; the edges repeat.
      const double c = (static_cast<double>(i) + 0.5) * ratio - 0.5;
      const int j = static_cast<int>(std::floor(c));
      const double f = c - static_cast<double>(j);
      t.push_back({std::clamp(j, 0, source - 1), 1.0 - f});
      t.push_back({std::clamp(j + 1, 0, source - 1), f});
    }
  }
  return taps;
}

std::uint8_t Level(double v) {
  return static_cast<std::uint8_t>(std::clamp<long>(std::lround(v), 0, 255));
}

// Resamples `channels` bytes per pixel from rows read by `read` into rows
// written by `write`.
template <class Read, class Write>
void Run(int sw, int sh, int w, int h, int channels, Read read, Write write) {
  const auto tx = Taps(sw, w);
  const auto ty = Taps(sh, h);
  const auto n = static_cast<std::size_t>(channels);
  const auto tw = static_cast<std::size_t>(w);
  // Horizontal pass into a buffer of sh rows, then the vertical one.
  std::vector<double> mid(tw * static_cast<std::size_t>(sh) * n);
  std::vector<double> row(static_cast<std::size_t>(sw) * n);
  for (int y = 0; y < sh; ++y) {
    read(y, row.data());
    double* out = mid.data() + static_cast<std::size_t>(y) * tw * n;
    for (std::size_t x = 0; x < tw; ++x) {
      for (const TTap& tap : tx[x])
        for (std::size_t c = 0; c < n; ++c)
          out[x * n + c] += tap.Weight * row[static_cast<std::size_t>(tap.Index) * n + c];
    }
  }
  std::vector<double> acc(tw * n);
  for (int y = 0; y < h; ++y) {
    std::fill(acc.begin(), acc.end(), 0.0);
    for (const TTap& tap : ty[static_cast<std::size_t>(y)]) {
      const double* in = mid.data() + static_cast<std::size_t>(tap.Index) * tw * n;
      for (std::size_t k = 0; k < acc.size(); ++k) acc[k] += tap.Weight * in[k];
    }
    write(y, acc.data());
  }
}

}  // namespace

void Resample(const TBitmap& source, int width, int height, TBitmap& target) {
  target.SetPixelFormat(TPixelFormat::pf24bit);
  if (source.Empty() || width <= 0 || height <= 0) {
    target.SetSize(0, 0);
    return;
  }
  target.SetSize(width, height);
  const int sw = source.Width();
  Run(
      sw, source.Height(), width, height, 3,
      [&](int y, double* row) {
        for (int x = 0; x < sw; ++x) {
          const TColor c = pixel::Read(source, x, y);
          const auto i = 3 * static_cast<std::size_t>(x);
          row[i] = GetBValue(c);
          row[i + 1] = GetGValue(c);
          row[i + 2] = GetRValue(c);
        }
      },
      [&](int y, const double* row) {
        std::uint8_t* out = target.ScanLine(y);
        for (std::size_t k = 0; k < 3 * static_cast<std::size_t>(width); ++k) out[k] = Level(row[k]);
      });
}

void ResampleLevels(const TBitmap& source, int width, int height, TBitmap& target) {
  target.SetPixelFormat(TPixelFormat::pf8bit);
  if (source.Empty() || width <= 0 || height <= 0 ||
      source.PixelFormat() != TPixelFormat::pf8bit) {
    target.SetSize(0, 0);
    return;
  }
  target.SetSize(width, height);
  const int sw = source.Width();
  Run(
      sw, source.Height(), width, height, 1,
      [&](int y, double* row) {
        const std::uint8_t* in = source.ScanLine(y);
        for (std::size_t x = 0; x < static_cast<std::size_t>(sw); ++x) row[x] = in[x];
      },
      [&](int y, const double* row) {
        std::uint8_t* out = target.ScanLine(y);
        for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) out[x] = Level(row[x]);
      });
}

}  // namespace kyplat
