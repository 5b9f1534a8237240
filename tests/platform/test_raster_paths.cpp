// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The canvas's copies, lines and text against straightforward references
// written here: one pixel at a time, each position worked out on its own
// with 128-bit arithmetic, exactly as the documented rules state it. Random
// cases cover both pixel formats, clip regions, pictures partly or wholly
// outside the bitmap, negative and far-away coordinates, mirrored and scaled
// copies, masks of other sizes and formats, every pen style and width.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/gdi.h"
#include "platform/text/font_engine.h"

namespace kyplat {
namespace {

using i64 = std::int64_t;
__extension__ typedef __int128 i128;

// ---------------------------------------------------------------------------
// Helpers: random pictures, pixels through the palette, comparison
// ---------------------------------------------------------------------------

TColor ReadRgb(const TBitmap& bmp, int x, int y) {
  const std::uint8_t* row = bmp.ScanLine(y);
  if (bmp.PixelFormat() == TPixelFormat::pf8bit) {
    const TPaletteEntry& e = bmp.Palette()[row[x]];
    return RGB(e.Red, e.Green, e.Blue);
  }
  return RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
}

void WriteRgb(TBitmap& bmp, int x, int y, TColor rgb) {
  std::uint8_t* row = bmp.ScanLine(y);
  if (bmp.PixelFormat() == TPixelFormat::pf8bit) {
    row[x] = NearestPaletteIndex(bmp.Palette(), rgb);
    return;
  }
  row[3 * x] = GetBValue(rgb);
  row[3 * x + 1] = GetGValue(rgb);
  row[3 * x + 2] = GetRValue(rgb);
}

TColor RandomColour(std::mt19937& random) {
  auto channel = [&] { return static_cast<std::uint8_t>(random() % 256); };
  const std::uint8_t r = channel(), g = channel(), b = channel();
  return RGB(r, g, b);
}

// A picture of random pixels; every so often a run of one colour, and
// (for masks) plenty of black, the opaque value.
std::unique_ptr<TBitmap> RandomPicture(std::mt19937& random, int width, int height,
                                       TPixelFormat format, bool maskLike = false) {
  auto bmp = std::make_unique<TBitmap>(0, 0, format);
  bmp->SetSize(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      TColor c = RandomColour(random);
      // Mask pixels: black (opaque), white, or a colour with a single
      // channel set (transparent as well).
      static const TColor kMaskColours[] = {clBlack, clBlack, clBlack, clWhite, RGB(1, 0, 0), RGB(0, 1, 0), RGB(0, 0, 1)};
      if (maskLike) c = kMaskColours[random() % std::size(kMaskColours)];
      if (format == TPixelFormat::pf8bit)
        bmp->ScanLine(y)[x] = maskLike ? (c == clBlack ? 0 : static_cast<std::uint8_t>(1 + random() % 255))
                                       : static_cast<std::uint8_t>(random() % 256);
      else
        WriteRgb(*bmp, x, y, c);
    }
  return bmp;
}

void CopyPixels(const TBitmap& from, TBitmap& to) { to.Assign(from); }

// The first pixel that differs, for the failure message; empty when equal.
std::string Difference(const TBitmap& got, const TBitmap& want) {
  if (got.Width() != want.Width() || got.Height() != want.Height()) return "sizes differ";
  for (int y = 0; y < got.Height(); ++y)
    for (int x = 0; x < got.Width(); ++x)
      if (ReadRgb(got, x, y) != ReadRgb(want, x, y) ||
          (got.PixelFormat() == TPixelFormat::pf8bit && got.ScanLine(y)[x] != want.ScanLine(y)[x]))
        return "first difference at " + std::to_string(x) + "," + std::to_string(y);
  return {};
}

// Coordinates: mostly near the bitmap, sometimes far away or at the ends of
// the int range.
int Coordinate(std::mt19937& random, int span) {
  static const int special[] = {INT_MIN, INT_MIN + 1, -70000, -1, 0, 1, 70000, INT_MAX - 1, INT_MAX};
  if (random() % 16 == 0) return special[random() % std::size(special)];
  return static_cast<int>(random() % static_cast<unsigned>(span + 6)) - 3;
}

// No clip region, or one that mostly overlaps the bitmap (sometimes empty,
// sometimes reaching past its edges).
std::optional<TRect> RandomClip(std::mt19937& random, int width, int height) {
  if (random() % 2 == 0) return std::nullopt;
  const int l = static_cast<int>(random() % static_cast<unsigned>(width / 2 + 3)) - 2;
  const int t = static_cast<int>(random() % static_cast<unsigned>(height / 2 + 3)) - 2;
  return Rect(l, t, l + static_cast<int>(random() % static_cast<unsigned>(width + 4)),
              t + static_cast<int>(random() % static_cast<unsigned>(height + 4)));
}

TRect EffectiveClip(const TCanvas& canvas) {
  const TRect bounds{0, 0, canvas.Bitmap().Width(), canvas.Bitmap().Height()};
  return canvas.ClipRegion() ? Intersect(*canvas.ClipRegion(), bounds) : bounds;
}

bool Inside(const TRect& r, i64 x, i64 y) {
  return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

i128 FloorDiv(i128 n, i128 d) {
  i128 q = n / d;
  if (n % d != 0 && ((n < 0) != (d < 0))) --q;
  return q;
}

// ---------------------------------------------------------------------------
// Copies: Draw (with and without a mask), StretchDraw, CopyRect, the blits
// ---------------------------------------------------------------------------

// Destination pixel c of the span from d0 of signed length dlen takes source
// s0 + floor((2 (c - d0) + 1) slen / (2 dlen)); pixels whose source lies
// outside the picture, or on a mask pixel that is not black (or outside the
// mask), keep their colour.
void ReferenceCopy(TBitmap& dest, const TRect& clip, i64 dl, i64 dt, i64 dr, i64 db,
                   const TBitmap& src, i64 sl, i64 st, i64 sr, i64 sb, const TBitmap* mask) {
  if (dl == dr || dt == db || sl == sr || st == sb || src.Empty()) return;
  for (int y = 0; y < dest.Height(); ++y) {
    for (int x = 0; x < dest.Width(); ++x) {
      if (!Inside(clip, x, y) || x < std::min(dl, dr) || x >= std::max(dl, dr) ||
          y < std::min(dt, db) || y >= std::max(dt, db))
        continue;
      const i128 sx = sl + FloorDiv((2 * (static_cast<i128>(x) - dl) + 1) * (sr - sl), 2 * static_cast<i128>(dr - dl));
      const i128 sy = st + FloorDiv((2 * (static_cast<i128>(y) - dt) + 1) * (sb - st), 2 * static_cast<i128>(db - dt));
      if (sx < 0 || sx >= src.Width() || sy < 0 || sy >= src.Height()) continue;
      const int px = static_cast<int>(sx), py = static_cast<int>(sy);
      if (mask) {
        if (px >= mask->Width() || py >= mask->Height()) continue;
        const bool black = mask->PixelFormat() == TPixelFormat::pf8bit ? mask->ScanLine(py)[px] == 0
                                                                        : ReadRgb(*mask, px, py) == 0;
        if (!black) continue;
      }
      WriteRgb(dest, x, y, ReadRgb(src, px, py));
    }
  }
}

TEST(RasterPaths, CopiesEqualTheReferenceCopy) {
  std::mt19937 random(1107);
  int copied = 0;
  for (int step = 0; step < 4000; ++step) {
    const TPixelFormat destFormat = random() % 4 == 0 ? TPixelFormat::pf8bit : TPixelFormat::pf24bit;
    const TPixelFormat srcFormat = random() % 4 == 0 ? TPixelFormat::pf8bit : TPixelFormat::pf24bit;
    const int w = 1 + static_cast<int>(random() % 14), h = 1 + static_cast<int>(random() % 11);
    const auto start = RandomPicture(random, w, h, destFormat);
    const int pw = static_cast<int>(random() % 10), ph = static_cast<int>(random() % 8);
    const auto picture = RandomPicture(random, pw, ph, srcFormat);
    TBitmap got;
    CopyPixels(*start, got);
    TBitmap want;
    CopyPixels(*start, want);
    got.Canvas().SetClipRegion(RandomClip(random, w, h));
    const TRect clip = EffectiveClip(got.Canvas());
    const int kind = static_cast<int>(random() % 6);
    const int x = Coordinate(random, w), y = Coordinate(random, h);
    std::string what;
    if (kind == 0) {  // at its size, often exactly 1:1 inside the bitmap
      what = "Draw";
      got.Canvas().Draw(x, y, *picture);
      ReferenceCopy(want, clip, x, y, i64{x} + pw, i64{y} + ph, *picture, 0, 0, pw, ph, nullptr);
    } else if (kind == 1) {  // with a mask of its own size or another, 8 or 24 bits
      what = "masked Draw";
      const int mw = random() % 3 == 0 ? static_cast<int>(random() % 9) : pw;
      const int mh = random() % 3 == 0 ? static_cast<int>(random() % 7) : ph;
      const auto mask = RandomPicture(random, mw, mh,
                                      random() % 2 ? TPixelFormat::pf8bit : TPixelFormat::pf24bit, true);
      got.Canvas().Draw(x, y, *picture, *mask);
      ReferenceCopy(want, clip, x, y, i64{x} + pw, i64{y} + ph, *picture, 0, 0, pw, ph, mask.get());
    } else if (kind == 2) {  // scaled and mirrored
      what = "StretchDraw";
      const TRect r = Rect(x, y, Coordinate(random, w), Coordinate(random, h));
      got.Canvas().StretchDraw(r, *picture);
      ReferenceCopy(want, clip, r.Left, r.Top, r.Right, r.Bottom, *picture, 0, 0, pw, ph, nullptr);
    } else if (kind == 3) {  // from another canvas, the source rectangle anywhere
      what = "CopyRect";
      const TRect d = Rect(x, y, Coordinate(random, w), Coordinate(random, h));
      const TRect s = Rect(Coordinate(random, pw), Coordinate(random, ph), Coordinate(random, pw),
                           Coordinate(random, ph));
      got.Canvas().CopyRect(d, picture->Canvas(), s);
      ReferenceCopy(want, clip, d.Left, d.Top, d.Right, d.Bottom, *picture, s.Left, s.Top, s.Right,
                    s.Bottom, nullptr);
    } else if (kind == 4) {  // onto itself: read as it was
      what = "CopyRect onto itself";
      const TRect d = Rect(x, y, Coordinate(random, w), Coordinate(random, h));
      const TRect s = Rect(Coordinate(random, w), Coordinate(random, h), Coordinate(random, w),
                           Coordinate(random, h));
      got.Canvas().CopyRect(d, got.Canvas(), s);
      ReferenceCopy(want, clip, d.Left, d.Top, d.Right, d.Bottom, *start, s.Left, s.Top, s.Right,
                    s.Bottom, nullptr);
    } else {  // the blits, at size and scaled
      what = "BitBlt / StretchBlt";
      const int bw = Coordinate(random, w), bh = Coordinate(random, h);
      const int sx = Coordinate(random, pw), sy = Coordinate(random, ph);
      if (random() % 2) {
        BitBlt(got.Canvas().Handle(), x, y, bw, bh, picture->Canvas().Handle(), sx, sy, SRCCOPY);
        ReferenceCopy(want, clip, x, y, i64{x} + bw, i64{y} + bh, *picture, sx, sy, i64{sx} + bw,
                      i64{sy} + bh, nullptr);
      } else {
        const int sw = Coordinate(random, pw), sh = Coordinate(random, ph);
        StretchBlt(got.Canvas().Handle(), x, y, bw, bh, picture->Canvas().Handle(), sx, sy, sw, sh,
                   SRCCOPY);
        ReferenceCopy(want, clip, x, y, i64{x} + bw, i64{y} + bh, *picture, sx, sy, i64{sx} + sw,
                      i64{sy} + sh, nullptr);
      }
    }
    const std::string diff = Difference(got, want);
    ASSERT_EQ(diff, "") << what << " at step " << step;
    copied += Difference(got, *start).empty() ? 0 : 1;
  }
  EXPECT_GT(copied, 400) << "too few cases changed any pixel";
}

// ---------------------------------------------------------------------------
// Lines and rectangle outlines
// ---------------------------------------------------------------------------

struct TReferencePen {
  TColor Rgb;
  int Width;
  int On;      // pattern: on for the first On of every Period pixels
  int Period;  // 0: solid
};

TReferencePen ReferencePenOf(const TPen& pen) {
  const int width = std::min(pen.Width(), 64);
  TReferencePen p{ColorToRGB(pen.Color()), width, 0, 0};
  if (width == 1 && pen.Style() == TPenStyle::psDot) p.On = 3, p.Period = 6;
  if (width == 1 && pen.Style() == TPenStyle::psDash) p.On = 18, p.Period = 24;
  return p;
}

// Step i of the n steps along the major axis: the minor coordinate moves by
// floor((2 i |dminor| + n) / (2 n)); each step on the pattern stamps a pixel,
// or a Width x Width square with its top-left Width / 2 up and left. Only the
// steps whose square can reach the bitmap are walked.
void ReferenceSegment(TBitmap& bmp, const TRect& clip, const TReferencePen& pen, i64 x0, i64 y0,
                      i64 x1, i64 y1, i64 phase) {
  const i64 dx = x1 - x0, dy = y1 - y0;
  const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  const i64 n = xMajor ? (dx < 0 ? -dx : dx) : (dy < 0 ? -dy : dy);
  const i64 minorLength = xMajor ? (dy < 0 ? -dy : dy) : (dx < 0 ? -dx : dx);
  const i64 majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1, minorSign = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const i64 major0 = xMajor ? x0 : y0;
  const i64 reachLow = -i64{pen.Width} - 1;
  const i64 reachHigh = (xMajor ? bmp.Width() : bmp.Height()) + pen.Width + 1;
  for (i64 major = reachLow; major <= reachHigh; ++major) {
    const i64 i = (major - major0) * majorSign;
    if (i < 0 || i >= n) continue;
    if (pen.Period != 0 && (phase + i) % pen.Period >= pen.On) continue;
    const i64 offset = static_cast<i64>((2 * static_cast<i128>(i) * minorLength + n) / (2 * static_cast<i128>(n)));
    const i64 minor = (xMajor ? y0 : x0) + minorSign * offset;
    const i64 px = xMajor ? major : minor, py = xMajor ? minor : major;
    const i64 half = pen.Width == 1 ? 0 : pen.Width / 2;
    for (i64 sy = py - half; sy < py - half + pen.Width; ++sy)
      for (i64 sx = px - half; sx < px - half + pen.Width; ++sx)
        if (Inside(clip, sx, sy)) WriteRgb(bmp, static_cast<int>(sx), static_cast<int>(sy), pen.Rgb);
  }
}

TEST(RasterPaths, LinesAndOutlinesEqualTheReferenceWalk) {
  std::mt19937 random(4711);
  const TPenStyle styles[] = {TPenStyle::psSolid, TPenStyle::psDash, TPenStyle::psDot, TPenStyle::psClear};
  int drawn = 0;
  for (int step = 0; step < 6000; ++step) {
    const TPixelFormat format = random() % 4 == 0 ? TPixelFormat::pf8bit : TPixelFormat::pf24bit;
    const int w = 1 + static_cast<int>(random() % 40), h = 1 + static_cast<int>(random() % 30);
    const auto start = RandomPicture(random, w, h, format);
    TBitmap got;
    CopyPixels(*start, got);
    TBitmap want;
    CopyPixels(*start, want);
    TCanvas& k = got.Canvas();
    k.SetClipRegion(RandomClip(random, w, h));
    k.Pen().SetStyle(styles[random() % 4]);
    k.Pen().SetWidth(random() % 3 == 0 ? 1 + static_cast<int>(random() % (random() % 8 == 0 ? 90 : 5)) : 1);
    k.Pen().SetColor(RandomColour(random));
    k.Brush().SetStyle(TBrushStyle::bsClear);
    const TRect clip = EffectiveClip(k);
    const TReferencePen pen = ReferencePenOf(k.Pen());
    const bool outline = k.Pen().Style() != TPenStyle::psClear;
    // Rows and columns (the straight walks) half the time, long lines that
    // only cross the bitmap now and then.
    auto coordinate = [&](int span) {
      return random() % 10 == 0 ? Coordinate(random, span)
                                : static_cast<int>(random() % static_cast<unsigned>(3 * span + 20)) - span - 10;
    };
    int x1 = coordinate(w), y1 = coordinate(h), x2 = coordinate(w), y2 = coordinate(h);
    if (random() % 2) (random() % 2 ? y2 : x2) = random() % 2 ? y1 : x1;
    if (random() % 4 == 0) {
      k.Rectangle(x1, y1, x2, y2);
      const i64 l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
      if (outline && l != r && t != b) {
        if (r - l == 1) {
          ReferenceSegment(want, clip, pen, l, t, l, b, 0);
        } else if (b - t == 1) {
          ReferenceSegment(want, clip, pen, l, t, r, t, 0);
        } else {
          const i64 ow = r - 1 - l, oh = b - 1 - t;
          ReferenceSegment(want, clip, pen, l, t, r - 1, t, 0);
          ReferenceSegment(want, clip, pen, r - 1, t, r - 1, b - 1, ow);
          ReferenceSegment(want, clip, pen, r - 1, b - 1, l, b - 1, ow + oh);
          ReferenceSegment(want, clip, pen, l, b - 1, l, t, 2 * ow + oh);
        }
      }
    } else {
      k.MoveTo(x1, y1);
      k.LineTo(x2, y2);
      if (outline) ReferenceSegment(want, clip, pen, x1, y1, x2, y2, 0);
    }
    const std::string diff = Difference(got, want);
    ASSERT_EQ(diff, "") << "step " << step << " from " << x1 << "," << y1 << " to " << x2 << ","
                        << y2 << " width " << pen.Width << " period " << pen.Period;
    drawn += Difference(got, *start).empty() ? 0 : 1;
  }
  EXPECT_GT(drawn, 700) << "too few cases drew any pixel";
}

// ---------------------------------------------------------------------------
// Text: the engine's coverage blended in the font colour
// ---------------------------------------------------------------------------

// An engine whose next run is whatever the test sets: coverage with long runs
// of 0 and 255 and values between, some masks shorter than they claim.
class TScriptedEngine : public TFontEngine {
 public:
  TTextMask Next;
  int TextWidth(const TFontSpec&, std::string_view) override { return Next.Width; }
  int TextHeight(const TFontSpec&, std::string_view) override { return Next.Height; }
  TTextMask Render(const TFontSpec&, std::string_view) override { return Next; }
};

TTextMask RandomMask(std::mt19937& random) {
  TTextMask mask;
  mask.Width = static_cast<int>(random() % 40);
  mask.Height = static_cast<int>(random() % 9);
  std::size_t size = static_cast<std::size_t>(mask.Width) * static_cast<std::size_t>(mask.Height);
  if (random() % 8 == 0 && size > 0) size = random() % size;  // shorter than it claims
  mask.Coverage.resize(size);
  for (std::size_t i = 0; i < size;) {
    const std::size_t run = 1 + random() % 12;
    const unsigned kind = random() % 4;
    for (std::size_t j = 0; j < run && i < size; ++j, ++i)
      mask.Coverage[i] = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<std::uint8_t>(random() % 256);
  }
  return mask;
}

// (w fg + (255 - w) bg + 127) / 255 per channel over every pixel of the mask
// inside the clip; coverage 0 leaves the pixel.
void ReferenceBlend(TBitmap& bmp, const TRect& clip, i64 x, i64 y, const TTextMask& mask, TColor rgb) {
  for (int py = 0; py < bmp.Height(); ++py) {
    for (int px = 0; px < bmp.Width(); ++px) {
      const i64 mx = px - x, my = py - y;
      if (!Inside(clip, px, py) || mx < 0 || my < 0 || mx >= mask.Width || my >= mask.Height) continue;
      // A mask shorter than it claims is read as far as its whole rows go.
      if (my >= static_cast<i64>(mask.Coverage.size()) / mask.Width) continue;
      const int w = mask.Coverage[static_cast<std::size_t>(my * mask.Width + mx)];
      if (w == 0) continue;
      const TColor bg = ReadRgb(bmp, px, py);
      auto channel = [&](int f, int b) { return static_cast<std::uint8_t>((w * f + (255 - w) * b + 127) / 255); };
      WriteRgb(bmp, px, py,
               RGB(channel(GetRValue(rgb), GetRValue(bg)), channel(GetGValue(rgb), GetGValue(bg)),
                   channel(GetBValue(rgb), GetBValue(bg))));
    }
  }
}

TEST(RasterPaths, TextEqualsTheReferenceBlend) {
  auto owned = std::make_unique<TScriptedEngine>();
  TScriptedEngine& engine = *owned;
  InstallFontEngine(std::move(owned));
  std::mt19937 random(20261224);
  // Text over one colour is drawn from blended runs the canvas keeps: a few
  // masks, colours and backgrounds come back again and again, at other
  // positions and clips, over backgrounds of one colour or all but a pixel.
  std::vector<TTextMask> masks;
  for (int i = 0; i < 4; ++i) masks.push_back(RandomMask(random));
  std::vector<TColor> colours;
  for (int i = 0; i < 3; ++i) colours.push_back(RandomColour(random));
  auto colour = [&] { return random() % 2 ? colours[random() % colours.size()] : RandomColour(random); };
  for (int step = 0; step < 6000; ++step) {
    const TPixelFormat format = random() % 5 == 0 ? TPixelFormat::pf8bit : TPixelFormat::pf24bit;
    const int w = 1 + static_cast<int>(random() % 45), h = 1 + static_cast<int>(random() % 12);
    auto start = RandomPicture(random, w, h, format);
    if (random() % 2) {
      start->Canvas().Brush().SetColor(colour());
      start->Canvas().FillRect(Rect(0, 0, w, h));
      if (random() % 3 == 0)
        start->Canvas().SetPixel(static_cast<int>(random() % static_cast<unsigned>(w)),
                                 static_cast<int>(random() % static_cast<unsigned>(h)), RandomColour(random));
    }
    TBitmap got;
    CopyPixels(*start, got);
    TBitmap want;
    CopyPixels(*start, want);
    TCanvas& k = got.Canvas();
    k.SetClipRegion(RandomClip(random, w, h));
    const TColor fg = colour();
    const TColor bg = colour();
    k.Font().SetColor(fg);
    if (random() % 2)
      k.Brush().SetColor(bg);
    else
      k.Brush().SetStyle(TBrushStyle::bsClear);
    engine.Next = random() % 2 ? masks[random() % masks.size()] : RandomMask(random);
    const int x = Coordinate(random, w), y = Coordinate(random, h);
    TRect clip = EffectiveClip(k);
    const bool opaque = k.Brush().Style() == TBrushStyle::bsSolid;
    if (random() % 3 == 0) {
      const TRect r = Rect(Coordinate(random, w), Coordinate(random, h), Coordinate(random, w),
                           Coordinate(random, h));
      k.TextRect(r, x, y, "text");
      clip = Intersect(r, clip);
      if (opaque && !clip.IsEmpty()) {
        for (int py = clip.Top; py < clip.Bottom; ++py)
          for (int px = clip.Left; px < clip.Right; ++px) WriteRgb(want, px, py, bg);
      }
      if (!clip.IsEmpty()) ReferenceBlend(want, clip, x, y, engine.Next, fg);
    } else {
      k.TextOut(x, y, "text");
      if (opaque) {
        for (int py = 0; py < h; ++py)
          for (int px = 0; px < w; ++px)
            if (Inside(clip, px, py) && px - i64{x} >= 0 && px - i64{x} < engine.Next.Width &&
                py - i64{y} >= 0 && py - i64{y} < engine.Next.Height)
              WriteRgb(want, px, py, bg);
      }
      ReferenceBlend(want, clip, x, y, engine.Next, fg);
    }
    const std::string diff = Difference(got, want);
    ASSERT_EQ(diff, "") << "step " << step << " at " << x << "," << y << " mask " << engine.Next.Width
                        << " x " << engine.Next.Height;
  }
  InstallFontEngine(CreateFixedTestEngine());
}

}  // namespace
}  // namespace kyplat
