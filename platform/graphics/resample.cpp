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

// Every target pixel's source pixels on one axis with their weights (each
// pixel's sum 1): pixel i's are Index and Weight from Start[i] to
// Start[i + 1]. The indexes never go down from one pixel to the next.
struct TTaps {
  std::vector<std::size_t> Start;
  std::vector<int> Index;
  std::vector<double> Weight;
  // The most source pixels one target pixel's taps span.
  int Span = 1;
};

TTaps Taps(int source, int target) {
  TTaps taps;
  taps.Start.reserve(static_cast<std::size_t>(target) + 1);
  taps.Start.push_back(0);
  const double ratio = static_cast<double>(source) / target;
  const auto add = [&taps](int index, double weight) {
    taps.Index.push_back(index);
    taps.Weight.push_back(weight);
  };
  for (int i = 0; i < target; ++i) {
    if (target <= source) {
      // Box: the source interval [i r, (i + 1) r) and its overlaps.
      const double a = static_cast<double>(i) * ratio;
      const double b = static_cast<double>(i + 1) * ratio;
      for (int j = static_cast<int>(std::floor(a)); static_cast<double>(j) < b && j < source; ++j) {
        const double w = std::min<double>(b, static_cast<double>(j + 1)) - std::max<double>(a, static_cast<double>(j));
        if (w > 0) add(j, w / ratio);
      }
    } else {
      // Bilinear between the source pixels whose centres surround the
      // target pixel's centre; the edges repeat.
      const double c = (static_cast<double>(i) + 0.5) * ratio - 0.5;
      const int j = static_cast<int>(std::floor(c));
      const double f = c - static_cast<double>(j);
      add(std::clamp(j, 0, source - 1), 1.0 - f);
      add(std::clamp(j + 1, 0, source - 1), f);
    }
    const std::size_t from = taps.Start.back();
    taps.Start.push_back(taps.Index.size());
    if (taps.Index.size() > from)
      taps.Span = std::max(taps.Span, taps.Index.back() - taps.Index[from] + 1);
  }
  return taps;
}

std::uint8_t Level(double v) {
  return static_cast<std::uint8_t>(std::clamp<long>(std::lround(v), 0, 255));
}

// Resamples `channels` bytes per pixel from rows read by `read` into rows
// written by `write`: each source row through the horizontal pass once, kept
// only while target rows still need it (a window of Span rows), so the work
// and the memory follow the target, not a whole intermediate picture.
template <class Read, class Write>
void Run(int sw, int sh, int w, int h, int channels, Read read, Write write, int top = 0,
         int bottom = -1) {
  if (bottom < 0) bottom = h;
  const TTaps tx = Taps(sw, w);
  const TTaps ty = Taps(sh, h);
  const auto n = static_cast<std::size_t>(channels);
  const auto tw = static_cast<std::size_t>(w);
  const auto window = static_cast<std::size_t>(ty.Span);
  // Source row r's horizontal pass in slot r % window; which row a slot holds.
  std::vector<double> mid(tw * window * n);
  std::vector<int> held(window, -1);
  std::vector<double> row(static_cast<std::size_t>(sw) * n);
  const auto pass = [&](int y) -> const double* {
    const std::size_t slot = static_cast<std::size_t>(y) % window;
    double* out = mid.data() + slot * tw * n;
    if (held[slot] == y) return out;
    held[slot] = y;
    read(y, row.data());
    std::fill(out, out + tw * n, 0.0);
    for (std::size_t x = 0; x < tw; ++x) {
      for (std::size_t t = tx.Start[x]; t < tx.Start[x + 1]; ++t) {
        const double weight = tx.Weight[t];
        const double* in = row.data() + static_cast<std::size_t>(tx.Index[t]) * n;
        for (std::size_t c = 0; c < n; ++c) out[x * n + c] += weight * in[c];
      }
    }
    return out;
  };
  std::vector<double> acc(tw * n);
  for (int y = top; y < bottom; ++y) {
    std::fill(acc.begin(), acc.end(), 0.0);
    const auto yi = static_cast<std::size_t>(y);
    for (std::size_t t = ty.Start[yi]; t < ty.Start[yi + 1]; ++t) {
      const double weight = ty.Weight[t];
      const double* in = pass(ty.Index[t]);
      for (std::size_t k = 0; k < acc.size(); ++k) acc[k] += weight * in[k];
    }
    write(y, acc.data());
  }
}

}  // namespace

// The target must not be the source bitmap, because its format and size are set before any source
// row is read.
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
          // Reading colours rather than raw bytes keeps palette indexes from being averaged.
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

void ResampleRows(const TBitmap& source, int sourceHeight, int width, int height, int top,
                  int bottom, TBitmap& target) {
  target.SetPixelFormat(TPixelFormat::pf24bit);
  top = std::max(top, 0);
  bottom = std::min(bottom, height);
  if (source.Empty() || width <= 0 || height <= 0 || top >= bottom) {
    target.SetSize(0, 0);
    return;
  }
  target.SetSize(width, bottom - top);
  const int sw = source.Width();
  const int held = source.Height();
  Run(
      sw, std::max(sourceHeight, held), width, height, 3,
      [&](int y, double* row) {
        const int from = std::min(y, held - 1);
        for (int x = 0; x < sw; ++x) {
          const TColor c = pixel::Read(source, x, from);
          const auto i = 3 * static_cast<std::size_t>(x);
          row[i] = GetBValue(c);
          row[i + 1] = GetGValue(c);
          row[i + 2] = GetRValue(c);
        }
      },
      [&](int y, const double* row) {
        std::uint8_t* out = target.ScanLine(y - top);
        for (std::size_t k = 0; k < 3 * static_cast<std::size_t>(width); ++k) out[k] = Level(row[k]);
      },
      top, bottom);
}

// A source that is not 8-bit also gives an empty target.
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
