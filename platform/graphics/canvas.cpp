// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// TCanvas drawing operations.
//
// [SECTION] Helpers: 64-bit rectangles, nearest-neighbour mapping, pen walks
// [SECTION] Clip, fills and rectangles
// [SECTION] Lines
// [SECTION] Pictures: Draw, StretchDraw, CopyRect
// [SECTION] Text
// [SECTION] Pixels
//
// Every primitive has the same shape: work out the affected rectangle in
// 64-bit integers (so that coordinates near INT_MIN or INT_MAX cannot
// overflow), intersect it with ClipRect() (which already lies inside the
// bitmap), return when that is empty, then loop over the rows.

#include "platform/graphics/canvas.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/pixel_ops_p.h"
#include "platform/text/font_engine.h"

namespace kyplat {
namespace {

using i64 = std::int64_t;
__extension__ typedef __int128 i128;

// ---------------------------------------------------------------------------
// [SECTION] Helpers
// ---------------------------------------------------------------------------

int Saturate(i64 v) { return static_cast<int>(std::clamp<i64>(v, INT_MIN, INT_MAX)); }

// The part of [l, r) x [t, b) inside the clip rectangle; empty as (0,0,0,0).
TRect ClipTo(i64 l, i64 t, i64 r, i64 b, const TRect& clip) {
  const i64 L = std::max<i64>(l, clip.Left), T = std::max<i64>(t, clip.Top);
  const i64 R = std::min<i64>(r, clip.Right), B = std::min<i64>(b, clip.Bottom);
  if (L >= R || T >= B) return {};
  return {static_cast<int>(L), static_cast<int>(T), static_cast<int>(R), static_cast<int>(B)};
}

i128 FloorDiv(i128 n, i128 d) {
  i128 q = n / d;
  if (n % d != 0 && ((n < 0) != (d < 0))) --q;
  return q;
}

// Nearest-neighbour sampling. Destination pixel c of the span starting at d0
// with signed length dlen samples the source at the centre of c:
//   s = s0 + floor((2 (c - d0) + 1) * slen / (2 dlen)).
// A negative length on one side only mirrors the picture along that axis.
// The walk gives s for c, c + 1, c + 2, ...: one 128-bit division for the
// first, then each next one by adding the quotient and remainder of the step
// 2 slen / (2 dlen), carrying when the remainder passes the divisor. For c
// inside the destination span |s - s0| stays below 2 |slen| + 1, so every
// value fits 64 bits.
class TNearestWalk {
 public:
  TNearestWalk(i64 c, i64 d0, i64 dlen, i64 s0, i64 slen) {
    i128 n = (2 * (static_cast<i128>(c) - d0) + 1) * slen;
    i128 den = 2 * static_cast<i128>(dlen);
    i128 step = 2 * static_cast<i128>(slen);
    if (den < 0) {  // floor(n / d) == floor(-n / -d)
      n = -n;
      den = -den;
      step = -step;
    }
    const i128 q = FloorDiv(n, den), stepQ = FloorDiv(step, den);
    FValue = s0 + static_cast<i64>(q);
    FRemainder = static_cast<i64>(n - q * den);
    FStepQuotient = static_cast<i64>(stepQ);
    FStepRemainder = static_cast<i64>(step - stepQ * den);
    FDivisor = static_cast<i64>(den);
  }
  i64 Value() const { return FValue; }
  void Next() {
    FValue += FStepQuotient;
    FRemainder += FStepRemainder;
    if (FRemainder >= FDivisor) {
      FRemainder -= FDivisor;
      ++FValue;
    }
  }

 private:
  i64 FValue = 0;
  i64 FRemainder = 0;  // 0 <= FRemainder < FDivisor
  i64 FStepQuotient = 0;
  i64 FStepRemainder = 0;  // 0 <= FStepRemainder < FDivisor
  i64 FDivisor = 1;
};

// Pen patterns of width-1 pens, in pixels along the path: on for the first
// `On` pixels of every `Period`. The lengths are the desktop platform's
// cosmetic pen patterns (dot 3 on 3 off, dash 18 on 6 off).
struct TPattern {
  int On = 0;
  int Period = 0;  // 0: solid
};
constexpr TPattern kSolid{0, 0};
constexpr TPattern kDot{3, 6};
constexpr TPattern kDash{18, 24};

// Wider pens draw as a square of this side at most.
constexpr int kMaxPenWidth = 64;

struct TPenWalk {
  TBitmap& Target;
  TRect Clip;
  TColor Rgb;
  int Width;
  TPattern Pattern;
  std::uint8_t Index;  // the palette entry of Rgb, for an 8-bit target

  // One pixel that lies inside the clip.
  void Put(i64 x, i64 y) const {
    std::uint8_t* row = Target.ScanLine(static_cast<int>(y));
    if (Target.PixelFormat() == TPixelFormat::pf24bit) {
      std::uint8_t* p = row + 3 * x;
      p[0] = GetBValue(Rgb);
      p[1] = GetGValue(Rgb);
      p[2] = GetRValue(Rgb);
    } else {
      row[x] = Index;
    }
  }
  // One pen position: a pixel, or a Width x Width square whose top-left is
  // Width / 2 up and left of the path pixel.
  void Stamp(i64 x, i64 y) const {
    if (Width == 1) {
      if (x >= Clip.Left && x < Clip.Right && y >= Clip.Top && y < Clip.Bottom) Put(x, y);
      return;
    }
    const i64 l = x - Width / 2, t = y - Width / 2;
    pixel::Fill(Target, ClipTo(l, t, l + Width, t + Width, Clip), Rgb);
  }

  // The segment from (x0, y0) towards (x1, y1), end point excluded. Step i
  // along the major axis moves the minor coordinate by
  //   floor((2 i |dminor| + |dmajor|) / (2 |dmajor|)),
  // the exact position rounded to the nearest pixel, halves away from the
  // start. `phase` is the pattern index of the first pixel.
  void Segment(i64 x0, i64 y0, i64 x1, i64 y1, i64 phase) const {
    const i64 dx = x1 - x0, dy = y1 - y0;
    const i64 adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const i64 n = xMajor ? adx : ady;
    if (n == 0 || Clip.IsEmpty()) return;
    const i64 aminor = xMajor ? ady : adx;
    const i64 major0 = xMajor ? x0 : y0, minor0 = xMajor ? y0 : x0;
    const i64 sMajor = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const i64 sMinor = (xMajor ? dy : dx) < 0 ? -1 : 1;
    // Only steps whose major coordinate comes within reach of the clip.
    const i64 pad = Width == 1 ? 0 : Width;
    const i64 lo = (xMajor ? Clip.Left : Clip.Top) - pad;
    const i64 hi = (xMajor ? Clip.Right : Clip.Bottom) - 1 + pad;
    i64 first = sMajor > 0 ? lo - major0 : major0 - hi;
    i64 last = sMajor > 0 ? hi - major0 : major0 - lo;
    first = std::max<i64>(first, 0);
    last = std::min<i64>(last, n - 1);
    if (first > last) return;
    if (aminor == 0) {
      Straight(xMajor, major0, minor0, sMajor, first, last, phase);
      return;
    }
    // The minor offset of step i, worked out for the first step and then
    // carried along: the numerator grows by 2 |dminor| <= 2 |dmajor| a step.
    const i128 start = 2 * static_cast<i128>(first) * aminor + n;
    const i128 divisor128 = 2 * static_cast<i128>(n);
    auto off = static_cast<i64>(start / divisor128);
    auto remainder = static_cast<i64>(start % divisor128);
    const i64 divisor = 2 * n, step = 2 * aminor;
    i64 k = Pattern.Period == 0 ? 0 : (phase + first) % Pattern.Period;
    for (i64 i = first;; ++i) {
      if (Pattern.Period == 0 || k < Pattern.On) {
        const i64 major = major0 + sMajor * i, minor = minor0 + sMinor * off;
        if (xMajor)
          Stamp(major, minor);
        else
          Stamp(minor, major);
      }
      if (i == last) break;
      remainder += step;
      if (remainder >= divisor) {
        remainder -= divisor;
        ++off;
      }
      if (Pattern.Period != 0 && ++k == Pattern.Period) k = 0;
    }
  }

  // A row (xMajor) or a column: steps first .. last, all on one minor
  // coordinate. The major coordinates of those steps lie inside the clip
  // (within reach of it for a wide pen).
  void Straight(bool xMajor, i64 major0, i64 minor, i64 sMajor, i64 first, i64 last,
                i64 phase) const {
    const i64 a = major0 + sMajor * first, b = major0 + sMajor * last;
    const i64 from = std::min(a, b), to = std::max(a, b);
    if (Width > 1) {
      // Wide pens draw solid: the squares of consecutive steps make one
      // rectangle.
      const i64 half = Width / 2;
      pixel::Fill(Target,
                  xMajor ? ClipTo(from - half, minor - half, to - half + Width, minor - half + Width, Clip)
                         : ClipTo(minor - half, from - half, minor - half + Width, to - half + Width, Clip),
                  Rgb);
      return;
    }
    if (xMajor ? (minor < Clip.Top || minor >= Clip.Bottom) : (minor < Clip.Left || minor >= Clip.Right))
      return;
    const bool rows24 = Target.PixelFormat() == TPixelFormat::pf24bit;
    const i64 bytes = rows24 ? 3 : 1;
    // The first step's pixel, and the distance in bytes from one step's
    // pixel to the next.
    std::uint8_t* origin;
    std::ptrdiff_t advance;
    if (xMajor) {
      origin = Target.ScanLine(static_cast<int>(minor)) + bytes * a;
      advance = static_cast<std::ptrdiff_t>(sMajor * bytes);
    } else {
      origin = Target.ScanLine(static_cast<int>(a)) + bytes * minor;
      advance = static_cast<std::ptrdiff_t>(sMajor * Target.Stride());
    }
    const std::uint8_t blue = GetBValue(Rgb), green = GetGValue(Rgb), red = GetRValue(Rgb);
    const i64 count = last - first + 1;
    if (Pattern.Period == 0 && rows24) {  // the common case: solid, 24 bits
      for (i64 j = 0; j < count; ++j) {
        std::uint8_t* p = origin + j * advance;
        p[0] = blue;
        p[1] = green;
        p[2] = red;
      }
      return;
    }
    i64 k = Pattern.Period == 0 ? 0 : (phase + first) % Pattern.Period;
    for (i64 j = 0; j < count; ++j) {
      if (Pattern.Period == 0 || k < Pattern.On) {
        std::uint8_t* p = origin + j * advance;
        if (rows24) {
          p[0] = blue;
          p[1] = green;
          p[2] = red;
        } else {
          p[0] = Index;
        }
      }
      if (Pattern.Period != 0 && ++k == Pattern.Period) k = 0;
    }
  }
};

// Pens wider than one pixel always draw solid, as the desktop platform's wide
// cosmetic pens do.
TPenWalk PenWalk(const TPen& pen, TBitmap& target, const TRect& clip) {
  const int width = std::min(pen.Width(), kMaxPenWidth);
  TPattern pattern = kSolid;
  if (width == 1 && pen.Style() == TPenStyle::psDot) pattern = kDot;
  if (width == 1 && pen.Style() == TPenStyle::psDash) pattern = kDash;
  const TColor rgb = ColorToRGB(pen.Color());
  const std::uint8_t index =
      target.PixelFormat() == TPixelFormat::pf8bit ? NearestPaletteIndex(target.Palette(), rgb) : 0;
  return {target, clip, rgb, width, pattern, index};
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Clip, fills and rectangles
// ---------------------------------------------------------------------------

// The logical bounds are the bitmap's own whether mirrored or not.
TRect TCanvas::ClipRect() const {
  const TRect bounds{0, 0, FTarget->Width(), FTarget->Height()};
  return FClip ? Intersect(*FClip, bounds) : bounds;
}

TRect TCanvas::DeviceRect(const TRect& rect) const {
  if (!FMirrored) return rect;
  const i64 w = FTarget->Width();
  return {Saturate(w - rect.Right), rect.Top, Saturate(w - rect.Left), rect.Bottom};
}

int TCanvas::DeviceX(int x) const { return FMirrored ? Saturate(i64{FTarget->Width()} - 1 - x) : x; }

void TCanvas::FillRect(const TRect& rect) {
  if (FBrush.Style() == TBrushStyle::bsClear) return;
  pixel::Fill(*FTarget, Intersect(DeviceRect(rect), DeviceClipRect()), ColorToRGB(FBrush.Color()));
}

// As the desktop platform draws a rectangle: the corners are put in order
// first; the outline of a width-1 pen covers columns l .. r - 1 and rows
// t .. b - 1; the brush fills l + 1 .. r - 2 inside it. Without a pen (clear
// style) the brush fills l .. r - 2 and t .. b - 2: one pixel less in each
// direction than the whole rectangle. The outline is one walk clockwise from
// the top-left corner, so a dotted pattern runs on round the corners.
void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  i64 l = std::min(x1, x2), r = std::max(x1, x2);
  const i64 t = std::min(y1, y2), b = std::max(y1, y2);
  if (l == r || t == b) return;
  if (FMirrored) {
    // The columns [l, r) are the bitmap's [w - r, w - l); the outline is the
    // same shape there.
    const i64 w = FTarget->Width();
    const i64 left = w - r;
    r = w - l;
    l = left;
  }
  const TRect clip = DeviceClipRect();
  const bool outline = FPen.Style() != TPenStyle::psClear;
  if (FBrush.Style() != TBrushStyle::bsClear) {
    const TRect inside = outline ? ClipTo(l + 1, t + 1, r - 1, b - 1, clip)
                                 : ClipTo(l, t, r - 1, b - 1, clip);
    pixel::Fill(*FTarget, inside, ColorToRGB(FBrush.Color()));
  }
  if (!outline) return;
  const TPenWalk pen = PenWalk(FPen, *FTarget, clip);
  if (r - l == 1) {
    pen.Segment(l, t, l, b, 0);
  } else if (b - t == 1) {
    pen.Segment(l, t, r, t, 0);
  } else {
    const i64 w = r - 1 - l, h = b - 1 - t;
    pen.Segment(l, t, r - 1, t, 0);
    pen.Segment(r - 1, t, r - 1, b - 1, w);
    pen.Segment(r - 1, b - 1, l, b - 1, w + h);
    pen.Segment(l, b - 1, l, t, 2 * w + h);
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Lines
// ---------------------------------------------------------------------------

// Each LineTo starts its dot or dash pattern afresh at its start point.
void TCanvas::LineTo(int x, int y) {
  if (FPen.Style() != TPenStyle::psClear) {
    // Mirrored, each pixel of the path is at its mirrored column.
    const i64 w = FTarget->Width();
    const i64 x0 = FMirrored ? w - 1 - FPenPos.X : FPenPos.X;
    const i64 x1 = FMirrored ? w - 1 - x : x;
    PenWalk(FPen, *FTarget, DeviceClipRect()).Segment(x0, FPenPos.Y, x1, y, 0);
  }
  FPenPos = {x, y};
}

// ---------------------------------------------------------------------------
// [SECTION] Pictures
// ---------------------------------------------------------------------------

void pixel::StretchCopy(TBitmap& dest, const TRect& clip, i64 dl, i64 dt, i64 dr, i64 db,
                 const TBitmap& src, i64 sl, i64 st, i64 sr, i64 sb, const TBitmap* mask) {
  if (dl == dr || dt == db || sl == sr || st == sb || src.Empty()) return;
  const TRect region = ClipTo(std::min(dl, dr), std::min(dt, db), std::max(dl, dr),
                              std::max(dt, db), clip);
  if (region.IsEmpty()) return;
  // Copying a bitmap onto itself reads from a snapshot.
  std::unique_ptr<TBitmap> snapshot;
  const TBitmap* source = &src;
  if (&src == &dest) {
    snapshot = std::make_unique<TBitmap>();
    snapshot->Assign(src);
    source = snapshot.get();
  }
  const bool rows24 = source->PixelFormat() == TPixelFormat::pf24bit &&
                      dest.PixelFormat() == TPixelFormat::pf24bit;
  const auto width = static_cast<std::size_t>(region.Right - region.Left);
  // 24 bits to 24 bits without a mask: the columns as runs that read
  // consecutive source pixels, each copied at once (a whole row when the copy
  // is not scaled). Otherwise the source column of every destination column
  // of the region; -1 where it falls outside the source (with a mask, outside
  // the mask as well: those pixels are never drawn). Both kept per thread so
  // that a copy allocates nothing.
  struct TRun {
    int Dest;
    int Source;
    int Length;
  };
  thread_local std::vector<TRun> runs;
  thread_local std::vector<int> columns;
  runs.clear();
  if (rows24 && !mask && dr - dl == sr - sl) {
    // Not scaled (mirrored or not): column c takes source sl + (c - dl), as
    // floor((2 k + 1) / 2) = k for every k. One run.
    const i64 from = std::max<i64>(region.Left, dl - sl);
    const i64 to = std::min<i64>(region.Right, dl - sl + source->Width());
    if (from >= to) return;
    runs.push_back({static_cast<int>(from), static_cast<int>(from - dl + sl), static_cast<int>(to - from)});
  } else {
    const int limit = mask ? std::min(source->Width(), mask->Width()) : source->Width();
    columns.resize(width);
    TNearestWalk column(region.Left, dl, dr - dl, sl, sr - sl);
    for (std::size_t i = 0; i < width; ++i, column.Next()) {
      const i64 sx = column.Value();
      columns[i] = sx >= 0 && sx < limit ? static_cast<int>(sx) : -1;
    }
    if (rows24 && !mask) {
      for (std::size_t i = 0; i < width; ++i) {
        const int sx = columns[i];
        if (sx < 0) continue;
        const int c = region.Left + static_cast<int>(i);
        if (!runs.empty() && runs.back().Dest + runs.back().Length == c &&
            runs.back().Source + runs.back().Length == sx) {
          ++runs.back().Length;
        } else {
          runs.push_back({c, sx, 1});
        }
      }
      if (runs.empty()) return;
    }
  }
  const bool mask8 = mask && mask->PixelFormat() == TPixelFormat::pf8bit;
  const int rowLimit = mask ? std::min(source->Height(), mask->Height()) : source->Height();
  TNearestWalk row(region.Top, dt, db - dt, st, sb - st);
  for (int y = region.Top; y < region.Bottom; ++y, row.Next()) {
    const i64 s = row.Value();
    if (s < 0 || s >= rowLimit) continue;
    const int sy = static_cast<int>(s);
    const std::uint8_t* in = source->ScanLine(sy);
    std::uint8_t* out = dest.ScanLine(y);
    if (rows24 && !mask) {
      for (const TRun& run : runs) {
        std::memcpy(out + 3 * static_cast<std::size_t>(run.Dest),
                    in + 3 * static_cast<std::size_t>(run.Source),
                    3 * static_cast<std::size_t>(run.Length));
      }
      continue;
    }
    const std::uint8_t* line = mask ? mask->ScanLine(sy) : nullptr;
    std::uint8_t* first = rows24 ? out + 3 * static_cast<std::size_t>(region.Left) : out;
    for (std::size_t i = 0; i < width; ++i) {
      const int sx = columns[i];
      if (sx < 0) continue;
      if (mask) {
        const bool opaque =
            mask8 ? line[sx] == 0
                  : (line[3 * sx] | line[3 * sx + 1] | line[3 * sx + 2]) == 0;
        if (!opaque) continue;
      }
      if (rows24) {
        const std::uint8_t* p = in + 3 * static_cast<std::size_t>(sx);
        std::uint8_t* q = first + 3 * i;
        q[0] = p[0];
        q[1] = p[1];
        q[2] = p[2];
      } else {
        pixel::Write(dest, region.Left + static_cast<int>(i), y, pixel::Read(*source, sx, sy));
      }
    }
  }
}

namespace {

// The bitmap's columns [left, right) of the logical span [l, r) of a canvas
// `width` wide, mirrored or not; a reversed span stays reversed.
void DeviceSpan(bool mirrored, i64 width, i64 l, i64 r, i64& left, i64& right) {
  left = mirrored ? width - l : l;
  right = mirrored ? width - r : r;
  if (mirrored) std::swap(left, right);
}

}  // namespace

void TCanvas::Draw(int x, int y, const TBitmap& picture) {
  i64 l = 0, r = 0;
  DeviceSpan(FMirrored, FTarget->Width(), x, i64{x} + picture.Width(), l, r);
  pixel::StretchCopy(*FTarget, DeviceClipRect(), l, y, r, i64{y} + picture.Height(), picture, 0, 0,
                     picture.Width(), picture.Height(), nullptr);
}

void TCanvas::Draw(int x, int y, const TBitmap& picture, const TBitmap& mask) {
  i64 l = 0, r = 0;
  DeviceSpan(FMirrored, FTarget->Width(), x, i64{x} + picture.Width(), l, r);
  pixel::StretchCopy(*FTarget, DeviceClipRect(), l, y, r, i64{y} + picture.Height(), picture, 0, 0,
                     picture.Width(), picture.Height(), &mask);
}

void TCanvas::StretchDraw(const TRect& dest, const TBitmap& picture) {
  i64 l = 0, r = 0;
  DeviceSpan(FMirrored, FTarget->Width(), dest.Left, dest.Right, l, r);
  pixel::StretchCopy(*FTarget, DeviceClipRect(), l, dest.Top, r, dest.Bottom, picture, 0, 0,
                     picture.Width(), picture.Height(), nullptr);
}

// A copy keeps what the source shows the right way round: from a mirrored
// source the rectangle is read where it lies in the bitmap.
void TCanvas::CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect) {
  i64 l = 0, r = 0, sl = 0, sr = 0;
  DeviceSpan(FMirrored, FTarget->Width(), dest.Left, dest.Right, l, r);
  DeviceSpan(source.FMirrored, source.Bitmap().Width(), sourceRect.Left, sourceRect.Right, sl, sr);
  pixel::StretchCopy(*FTarget, DeviceClipRect(), l, dest.Top, r, dest.Bottom, source.Bitmap(), sl,
                     sourceRect.Top, sr, sourceRect.Bottom, nullptr);
}

// ---------------------------------------------------------------------------
// [SECTION] Text
// ---------------------------------------------------------------------------

namespace {

TFontSpec SpecOf(const TFont& font, TTextDirection direction, std::string_view levels) {
  return {font.Name(), font.Height(), font.Style(), direction, font.Height64(), levels};
}

// Eight bytes, and eight 16-bit lanes (the compilers' vector extension).
using TBytes8 = std::uint8_t __attribute__((vector_size(8)));
using TWords8 = std::uint16_t __attribute__((vector_size(16)));

// Eight channel bytes at p blended at once with the one rounding rule, the
// weights and the colour given in 16-bit lanes: t = w f + (255 - w) b + 127
// is at most 65152, and t / 255 is worked out as (t + 1 + (t >> 8)) >> 8,
// which equals it for every t below 65535.
inline void BlendBytes8(std::uint8_t* p, TWords8 w, TWords8 f) {
  TBytes8 b;
  std::memcpy(&b, p, sizeof b);
  const TWords8 t = w * f + (255 - w) * __builtin_convertvector(b, TWords8) + 127;
  const TBytes8 out = __builtin_convertvector((t + 1 + (t >> 8)) >> 8, TBytes8);
  std::memcpy(p, &out, sizeof out);
}

// One row of coverage over 24-bit pixels: (w fg + (255 - w) bg + 127) / 255
// per channel, which leaves the pixel at coverage 0 and puts the colour at
// 255. Eight pixels at a time: passed over when their coverage is all 0,
// filled when it is all 255, blended as 24 bytes otherwise.
void BlendRow24(std::uint8_t* p, const std::uint8_t* cov, std::size_t count, std::uint8_t fb,
                std::uint8_t fg, std::uint8_t fr) {
  std::uint8_t colour[24];
  for (int k = 0; k < 24; k += 3) {
    colour[k] = fb;
    colour[k + 1] = fg;
    colour[k + 2] = fr;
  }
  // The colour of bytes 0-7, 8-15 and 16-23 of eight pixels.
  TBytes8 c0, c1, c2;
  std::memcpy(&c0, colour, sizeof c0);
  std::memcpy(&c1, colour + 8, sizeof c1);
  std::memcpy(&c2, colour + 16, sizeof c2);
  const TWords8 f0 = __builtin_convertvector(c0, TWords8);
  const TWords8 f1 = __builtin_convertvector(c1, TWords8);
  const TWords8 f2 = __builtin_convertvector(c2, TWords8);
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    TBytes8 eight;
    std::memcpy(&eight, cov + i, sizeof eight);
    std::uint64_t bits;
    std::memcpy(&bits, &eight, sizeof bits);
    if (bits == 0) continue;
    std::uint8_t* q = p + 3 * i;
    if (bits == ~std::uint64_t{0}) {
      std::memcpy(q, colour, sizeof colour);
      continue;
    }
    // Each pixel's coverage for its three bytes.
    const TWords8 w = __builtin_convertvector(eight, TWords8);
    BlendBytes8(q, __builtin_shufflevector(w, w, 0, 0, 0, 1, 1, 1, 2, 2), f0);
    BlendBytes8(q + 8, __builtin_shufflevector(w, w, 2, 3, 3, 3, 4, 4, 4, 5), f1);
    BlendBytes8(q + 16, __builtin_shufflevector(w, w, 5, 5, 6, 6, 6, 7, 7, 7), f2);
  }
  for (; i < count; ++i) {
    const std::uint8_t w = cov[i];
    if (w == 0) continue;
    std::uint8_t* q = p + 3 * i;
    q[0] = pixel::BlendChannel(fb, q[0], w);
    q[1] = pixel::BlendChannel(fg, q[1], w);
    q[2] = pixel::BlendChannel(fr, q[2], w);
  }
}

// Text over one colour: the same coverage in the same colour over the same
// background gives the same pixels wherever it lands, so runs drawn that way
// keep their blended pixels (least recently used out past a budget) and are
// copied from there. Found by the coverage's content, so any engine's masks
// qualify; kept per thread, as the canvases that use them are.
class TBlendedRuns {
 public:
  // The first `rows` rows of the mask blended in `fore` over `back`, three
  // bytes a pixel, Width pixels a row; null for a run too large to keep.
  const std::uint8_t* Find(const TTextMask& mask, std::size_t rows, TColor fore, TColor back) {
    const auto width = static_cast<std::size_t>(mask.Width);
    const std::size_t pixels = width * rows;
    if (4 * pixels > kBudget / 8) return nullptr;
    const std::uint8_t* coverage = mask.Coverage.data();
    const std::uint64_t key = Hash(coverage, pixels, width, fore, back);
    ++FClock;
    auto [first, last] = FRuns.equal_range(key);
    for (auto it = first; it != last; ++it) {
      TEntry& e = it->second;
      if (e.Width == width && e.Rows == rows && e.Fore == fore && e.Back == back &&
          std::memcmp(e.Coverage.data(), coverage, pixels) == 0) {
        e.LastUse = FClock;
        return e.Pixels.data();
      }
    }
    if (FBytes > kBudget) Trim();
    TEntry e{width, rows, fore, back, std::vector<std::uint8_t>(coverage, coverage + pixels), {}, FClock};
    e.Pixels.resize(3 * pixels);
    for (std::size_t i = 0; i < pixels; ++i) {
      e.Pixels[3 * i] = GetBValue(back);
      e.Pixels[3 * i + 1] = GetGValue(back);
      e.Pixels[3 * i + 2] = GetRValue(back);
    }
    for (std::size_t r = 0; r < rows; ++r)
      BlendRow24(e.Pixels.data() + 3 * width * r, coverage + width * r, width, GetBValue(fore),
                 GetGValue(fore), GetRValue(fore));
    FBytes += 4 * pixels + sizeof(TEntry);
    return FRuns.emplace(key, std::move(e))->second.Pixels.data();
  }

 private:
  static constexpr std::size_t kBudget = std::size_t{2} << 20;

  struct TEntry {
    std::size_t Width;
    std::size_t Rows;
    TColor Fore;
    TColor Back;
    std::vector<std::uint8_t> Coverage;
    std::vector<std::uint8_t> Pixels;
    std::uint64_t LastUse;
  };

  static std::uint64_t Hash(const std::uint8_t* data, std::size_t size, std::size_t width, TColor fore,
                            TColor back) {
    std::uint64_t h = (width * 0x9E3779B97F4A7C15ull) ^ (std::uint64_t{fore} << 32 | back) ^ size;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
      std::uint64_t word;
      std::memcpy(&word, data + i, sizeof word);
      h = (h + word) * 0x9E3779B97F4A7C15ull;
    }
    for (; i < size; ++i) h = (h + data[i]) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 31);
  }

  // The least recently used go until three quarters of the budget are left.
  void Trim() {
    std::vector<std::pair<std::uint64_t, std::unordered_multimap<std::uint64_t, TEntry>::iterator>> ages;
    ages.reserve(FRuns.size());
    for (auto it = FRuns.begin(); it != FRuns.end(); ++it) ages.emplace_back(it->second.LastUse, it);
    std::sort(ages.begin(), ages.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [age, it] : ages) {
      if (FBytes <= kBudget / 4 * 3) break;
      FBytes -= 4 * it->second.Width * it->second.Rows + sizeof(TEntry);
      FRuns.erase(it);
    }
  }

  std::unordered_multimap<std::uint64_t, TEntry> FRuns;
  std::size_t FBytes = 0;
  std::uint64_t FClock = 0;
};

// True when every pixel of the region of a 24-bit bitmap has the colour of
// its first pixel (returned in `back`).
bool OneColour(const TBitmap& target, const TRect& region, TColor& back) {
  const auto bytes = 3 * static_cast<std::size_t>(region.Right - region.Left);
  const std::uint8_t* first = target.ScanLine(region.Top) + 3 * static_cast<std::size_t>(region.Left);
  // The first row is one colour when each byte equals the one three before.
  if (bytes > 3 && std::memcmp(first + 3, first, bytes - 3) != 0) return false;
  for (int py = region.Top + 1; py < region.Bottom; ++py)
    if (std::memcmp(target.ScanLine(py) + 3 * static_cast<std::size_t>(region.Left), first, bytes) != 0)
      return false;
  back = RGB(first[2], first[1], first[0]);
  return true;
}

// The colour pictures of a mask (premultiplied BGRA) over the pixels of the
// region: each channel c + (255 - alpha) * pixel / 255, rounded.
void BlendColour(TBitmap& target, const TRect& region, i64 x, i64 y, const TTextMask& mask) {
  const auto maskWidth = static_cast<std::size_t>(mask.Width);
  const bool direct = target.PixelFormat() == TPixelFormat::pf24bit;
  for (int py = region.Top; py < region.Bottom; ++py) {
    const std::uint8_t* in = mask.Colour.data() +
                             4 * (static_cast<std::size_t>(py - y) * maskWidth +
                                  static_cast<std::size_t>(region.Left - x));
    for (int px = region.Left; px < region.Right; ++px, in += 4) {
      const unsigned alpha = in[3];
      if (alpha == 0) continue;
      const unsigned keep = 255u - alpha;
      const auto over = [&](std::uint8_t colour, std::uint8_t back) {
        return static_cast<std::uint8_t>(std::min(255u, colour + (back * keep + 127u) / 255u));
      };
      if (direct) {
        std::uint8_t* p = target.ScanLine(py) + 3 * static_cast<std::size_t>(px);
        p[0] = over(in[0], p[0]);
        p[1] = over(in[1], p[1]);
        p[2] = over(in[2], p[2]);
      } else {
        const TColor back = pixel::Read(target, px, py);
        pixel::Write(target, px, py,
                     RGB(over(in[2], GetRValue(back)), over(in[1], GetGValue(back)),
                         over(in[0], GetBValue(back))));
      }
    }
  }
}

// Blends a coverage mask whose top-left lies at (x, y) in the colour `rgb`
// over the pixels inside `clip`.
void BlendMask(TBitmap& target, const TRect& clip, i64 x, i64 y, const TTextMask& mask,
               TColor rgb) {
  if (mask.Width <= 0 || mask.Height <= 0) return;
  // A mask shorter than it claims is read only as far as it goes.
  const i64 rows = std::min<i64>(mask.Height, static_cast<i64>(mask.Coverage.size()) / mask.Width);
  const TRect region = ClipTo(x, y, x + mask.Width, y + rows, clip);
  if (region.IsEmpty()) return;
  const auto maskWidth = static_cast<std::size_t>(mask.Width);
  auto coverage = [&](int py) {
    return mask.Coverage.data() + static_cast<std::size_t>(py - y) * maskWidth +
           static_cast<std::size_t>(region.Left - x);
  };
  const auto count = static_cast<std::size_t>(region.Right - region.Left);
  if (mask.Colour.size() >= mask.Coverage.size() * 4) BlendColour(target, region, x, y, mask);
  if (target.PixelFormat() != TPixelFormat::pf24bit) {
    const std::uint8_t full = NearestPaletteIndex(target.Palette(), rgb);
    for (int py = region.Top; py < region.Bottom; ++py) {
      const std::uint8_t* cov = coverage(py);
      for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t w = cov[i];
        if (w == 0) continue;
        const int px = region.Left + static_cast<int>(i);
        if (w == 255)
          target.ScanLine(py)[px] = full;
        else
          pixel::Write(target, px, py, pixel::BlendRGB(rgb, pixel::Read(target, px, py), w));
      }
    }
    return;
  }
  TColor back = 0;
  if (OneColour(target, region, back)) {
    thread_local TBlendedRuns kept;
    if (const std::uint8_t* pixels = kept.Find(mask, static_cast<std::size_t>(rows), rgb, back)) {
      for (int py = region.Top; py < region.Bottom; ++py)
        std::memcpy(target.ScanLine(py) + 3 * static_cast<std::size_t>(region.Left),
                    pixels + 3 * (static_cast<std::size_t>(py - y) * maskWidth +
                                  static_cast<std::size_t>(region.Left - x)),
                    3 * count);
      return;
    }
  }
  const std::uint8_t fb = GetBValue(rgb), fg = GetGValue(rgb), fr = GetRValue(rgb);
  for (int py = region.Top; py < region.Bottom; ++py)
    BlendRow24(target.ScanLine(py) + 3 * static_cast<std::size_t>(region.Left), coverage(py), count,
               fb, fg, fr);
}

}  // namespace

int TCanvas::TextWidth(std::string_view text) const {
  return CurrentFontEngine().TextWidth(SpecOf(FFont, FTextDirection, FTextLevels), text);
}

int TCanvas::TextHeight(std::string_view text) const {
  return CurrentFontEngine().TextHeight(SpecOf(FFont, FTextDirection, FTextLevels), text);
}

// The opaque background is the text's cell: TextWidth x TextHeight at (x, y).
// Like the desktop library, TextOut leaves the pen at the end of the text.
void TCanvas::TextOut(int x, int y, std::string_view text) {
  TFontEngine& engine = CurrentFontEngine();
  const TFontSpec fontSpec = SpecOf(FFont, FTextDirection, FTextLevels);
  const TTextMask& mask = engine.RenderCached(fontSpec, text);
  const TRect clip = DeviceClipRect();
  // Mirrored, the text's cell lands at the mirrored place, its glyphs the
  // right way round.
  const i64 left = FMirrored ? i64{FTarget->Width()} - x - mask.Width : x;
  if (FBrush.Style() != TBrushStyle::bsClear)
    pixel::Fill(*FTarget, ClipTo(left, y, left + mask.Width, i64{y} + mask.Height, clip),
                ColorToRGB(FBrush.Color()));
  BlendMask(*FTarget, clip, left, y, mask, ColorToRGB(FFont.Color()));
  FPenPos = {Saturate(i64{x} + mask.Width), y};
}

// While the brush is solid the whole rectangle is filled in the brush colour
// (the desktop platform's opaque clipped text), not only the text's cell.
void TCanvas::TextRect(const TRect& rect, int x, int y, std::string_view text) {
  const TRect clip = Intersect(DeviceRect(rect), DeviceClipRect());
  if (FBrush.Style() != TBrushStyle::bsClear)
    pixel::Fill(*FTarget, clip, ColorToRGB(FBrush.Color()));
  if (clip.IsEmpty()) return;
  const TTextMask& mask = CurrentFontEngine().RenderCached(SpecOf(FFont, FTextDirection, FTextLevels), text);
  const i64 left = FMirrored ? i64{FTarget->Width()} - x - mask.Width : x;
  BlendMask(*FTarget, clip, left, y, mask, ColorToRGB(FFont.Color()));
}

// ---------------------------------------------------------------------------
// [SECTION] Pixels
// ---------------------------------------------------------------------------

TColor TCanvas::Pixel(int x, int y) const {
  if (!ClipRect().Contains({x, y})) return CLR_INVALID;
  return pixel::Read(*FTarget, DeviceX(x), y);
}

void TCanvas::SetPixel(int x, int y, TColor color) {
  if (!ClipRect().Contains({x, y})) return;
  pixel::Write(*FTarget, DeviceX(x), y, ColorToRGB(color));
}

}  // namespace kyplat
