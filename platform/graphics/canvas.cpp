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
#include <memory>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/pixel_ops.h"
#include "platform/text/font_engine.h"

namespace kyplat {
namespace {

using i64 = std::int64_t;
__extension__ typedef __int128 i128;

// ---------------------------------------------------------------------------
// [SECTION] Helpers
// ---------------------------------------------------------------------------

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
i128 MapNearest(i64 c, i64 d0, i64 dlen, i64 s0, i64 slen) {
  const i128 n = (2 * (static_cast<i128>(c) - d0) + 1) * slen;
  return s0 + FloorDiv(n, 2 * static_cast<i128>(dlen));
}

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

  bool On(i64 index) const {
    return Pattern.Period == 0 || index % Pattern.Period < Pattern.On;
  }
  // One pen position: a pixel, or a Width x Width square whose top-left is
  // Width / 2 up and left of the path pixel.
  void Stamp(i64 x, i64 y) const {
    if (Width == 1) {
      if (x >= Clip.Left && x < Clip.Right && y >= Clip.Top && y < Clip.Bottom)
        pixel::Write(Target, static_cast<int>(x), static_cast<int>(y), Rgb);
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
    for (i64 i = first; i <= last; ++i) {
      if (!On(phase + i)) continue;
      const auto off = static_cast<i64>((2 * static_cast<i128>(i) * aminor + n) / (2 * static_cast<i128>(n)));
      const i64 major = major0 + sMajor * i, minor = minor0 + sMinor * off;
      if (xMajor)
        Stamp(major, minor);
      else
        Stamp(minor, major);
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
  return {target, clip, ColorToRGB(pen.Color()), width, pattern};
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Clip, fills and rectangles
// ---------------------------------------------------------------------------

TRect TCanvas::ClipRect() const {
  const TRect bounds{0, 0, FTarget->Width(), FTarget->Height()};
  return FClip ? Intersect(*FClip, bounds) : bounds;
}

void TCanvas::FillRect(const TRect& rect) {
  if (FBrush.Style() == TBrushStyle::bsClear) return;
  pixel::Fill(*FTarget, Intersect(rect, ClipRect()), ColorToRGB(FBrush.Color()));
}

// As the desktop platform draws a rectangle: the corners are put in order
// first; the outline of a width-1 pen covers columns l .. r - 1 and rows
// t .. b - 1; the brush fills l + 1 .. r - 2 inside it. Without a pen (clear
// style) the brush fills l .. r - 2 and t .. b - 2: one pixel less in each
// direction than the whole rectangle. The outline is one walk clockwise from
// the top-left corner, so a dotted pattern runs on round the corners.
void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  const i64 l = std::min(x1, x2), r = std::max(x1, x2);
  const i64 t = std::min(y1, y2), b = std::max(y1, y2);
  if (l == r || t == b) return;
  const TRect clip = ClipRect();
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
    PenWalk(FPen, *FTarget, ClipRect()).Segment(FPenPos.X, FPenPos.Y, x, y, 0);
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
  std::vector<int> columns(static_cast<std::size_t>(region.Right - region.Left));
  for (int c = region.Left; c < region.Right; ++c) {
    const i128 s = MapNearest(c, dl, dr - dl, sl, sr - sl);
    columns[static_cast<std::size_t>(c - region.Left)] =
        s >= 0 && s < source->Width() ? static_cast<int>(s) : -1;
  }
  const bool fast = !mask && source->PixelFormat() == TPixelFormat::pf24bit &&
                    dest.PixelFormat() == TPixelFormat::pf24bit;
  // 24 bits to 24 bits: the columns as runs that read consecutive source
  // pixels, each copied at once (a whole row when the copy is not scaled).
  struct TRun {
    int Dest;
    int Source;
    int Length;
  };
  std::vector<TRun> runs;
  if (fast) {
    for (int c = region.Left; c < region.Right; ++c) {
      const int sx = columns[static_cast<std::size_t>(c - region.Left)];
      if (sx < 0) continue;
      if (!runs.empty() && runs.back().Dest + runs.back().Length == c &&
          runs.back().Source + runs.back().Length == sx) {
        ++runs.back().Length;
      } else {
        runs.push_back({c, sx, 1});
      }
    }
  }
  for (int y = region.Top; y < region.Bottom; ++y) {
    const i128 s = MapNearest(y, dt, db - dt, st, sb - st);
    if (s < 0 || s >= source->Height()) continue;
    const int sy = static_cast<int>(s);
    if (fast) {
      const std::uint8_t* in = source->ScanLine(sy);
      std::uint8_t* out = dest.ScanLine(y);
      for (const TRun& run : runs) {
        std::memcpy(out + 3 * static_cast<std::size_t>(run.Dest),
                    in + 3 * static_cast<std::size_t>(run.Source),
                    3 * static_cast<std::size_t>(run.Length));
      }
      continue;
    }
    // The rows are taken once; 24-bit pixels are moved as bytes, others go
    // through the palette helpers.
    const bool rows24 = source->PixelFormat() == TPixelFormat::pf24bit &&
                        dest.PixelFormat() == TPixelFormat::pf24bit;
    const std::uint8_t* in = source->ScanLine(sy);
    std::uint8_t* out = dest.ScanLine(y);
    const bool maskRow = mask && sy < mask->Height();
    const std::uint8_t* line = maskRow ? mask->ScanLine(sy) : nullptr;
    const bool mask8 = maskRow && mask->PixelFormat() == TPixelFormat::pf8bit;
    for (int c = region.Left; c < region.Right; ++c) {
      const int sx = columns[static_cast<std::size_t>(c - region.Left)];
      if (sx < 0) continue;
      if (mask) {
        if (!maskRow || sx >= mask->Width()) continue;
        const bool opaque =
            mask8 ? line[sx] == 0
                  : (line[3 * sx] == 0 && line[3 * sx + 1] == 0 && line[3 * sx + 2] == 0);
        if (!opaque) continue;
      }
      if (rows24) {
        std::memcpy(out + 3 * static_cast<std::size_t>(c), in + 3 * static_cast<std::size_t>(sx), 3);
      } else {
        pixel::Write(dest, c, y, pixel::Read(*source, sx, sy));
      }
    }
  }
}

void TCanvas::Draw(int x, int y, const TBitmap& picture) {
  pixel::StretchCopy(*FTarget, ClipRect(), x, y, i64{x} + picture.Width(), i64{y} + picture.Height(),
              picture, 0, 0, picture.Width(), picture.Height(), nullptr);
}

void TCanvas::Draw(int x, int y, const TBitmap& picture, const TBitmap& mask) {
  pixel::StretchCopy(*FTarget, ClipRect(), x, y, i64{x} + picture.Width(), i64{y} + picture.Height(),
              picture, 0, 0, picture.Width(), picture.Height(), &mask);
}

void TCanvas::StretchDraw(const TRect& dest, const TBitmap& picture) {
  pixel::StretchCopy(*FTarget, ClipRect(), dest.Left, dest.Top, dest.Right, dest.Bottom, picture, 0, 0,
              picture.Width(), picture.Height(), nullptr);
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect) {
  pixel::StretchCopy(*FTarget, ClipRect(), dest.Left, dest.Top, dest.Right, dest.Bottom,
              source.Bitmap(), sourceRect.Left, sourceRect.Top, sourceRect.Right,
              sourceRect.Bottom, nullptr);
}

// ---------------------------------------------------------------------------
// [SECTION] Text
// ---------------------------------------------------------------------------

namespace {

TFontSpec SpecOf(const TFont& font) { return {font.Name(), font.Height(), font.Style()}; }

// Blends a coverage mask whose top-left lies at (x, y) in the colour `rgb`
// over the pixels inside `clip`.
void BlendMask(TBitmap& target, const TRect& clip, i64 x, i64 y, const TTextMask& mask,
               TColor rgb) {
  if (mask.Width <= 0 || mask.Height <= 0) return;
  // A mask shorter than it claims is read only as far as it goes.
  const i64 rows = std::min<i64>(mask.Height, static_cast<i64>(mask.Coverage.size()) / mask.Width);
  const TRect region = ClipTo(x, y, x + mask.Width, y + rows, clip);
  const bool rows24 = target.PixelFormat() == TPixelFormat::pf24bit;
  const std::uint8_t fb = GetBValue(rgb), fg = GetGValue(rgb), fr = GetRValue(rgb);
  for (int py = region.Top; py < region.Bottom; ++py) {
    const std::uint8_t* cov =
        mask.Coverage.data() + static_cast<std::size_t>(py - y) * static_cast<std::size_t>(mask.Width);
    if (!rows24) {
      for (int px = region.Left; px < region.Right; ++px) {
        const std::uint8_t w = cov[px - x];
        if (w == 0) continue;
        const TColor out = w == 255 ? rgb : pixel::BlendRGB(rgb, pixel::Read(target, px, py), w);
        pixel::Write(target, px, py, out);
      }
      continue;
    }
    std::uint8_t* row = target.ScanLine(py);
    for (int px = region.Left; px < region.Right; ++px) {
      const std::uint8_t w = cov[px - x];
      if (w == 0) continue;
      std::uint8_t* p = row + 3 * static_cast<std::size_t>(px);
      if (w == 255) {
        p[0] = fb;
        p[1] = fg;
        p[2] = fr;
      } else {
        p[0] = pixel::BlendChannel(fb, p[0], w);
        p[1] = pixel::BlendChannel(fg, p[1], w);
        p[2] = pixel::BlendChannel(fr, p[2], w);
      }
    }
  }
}

int Saturate(i64 v) { return static_cast<int>(std::clamp<i64>(v, INT_MIN, INT_MAX)); }

}  // namespace

int TCanvas::TextWidth(std::string_view text) const {
  return CurrentFontEngine().TextWidth(SpecOf(FFont), text);
}

int TCanvas::TextHeight(std::string_view text) const {
  return CurrentFontEngine().TextHeight(SpecOf(FFont), text);
}

// The opaque background is the text's cell: TextWidth x TextHeight at (x, y).
// Like the desktop library, TextOut leaves the pen at the end of the text.
void TCanvas::TextOut(int x, int y, std::string_view text) {
  TFontEngine& engine = CurrentFontEngine();
  const TFontSpec fontSpec = SpecOf(FFont);
  const TTextMask mask = engine.Render(fontSpec, text);
  const TRect clip = ClipRect();
  if (FBrush.Style() != TBrushStyle::bsClear)
    pixel::Fill(*FTarget, ClipTo(x, y, i64{x} + mask.Width, i64{y} + mask.Height, clip),
                ColorToRGB(FBrush.Color()));
  BlendMask(*FTarget, clip, x, y, mask, ColorToRGB(FFont.Color()));
  FPenPos = {Saturate(i64{x} + mask.Width), y};
}

// While the brush is solid the whole rectangle is filled in the brush colour
// (the desktop platform's opaque clipped text), not only the text's cell.
void TCanvas::TextRect(const TRect& rect, int x, int y, std::string_view text) {
  const TRect clip = Intersect(rect, ClipRect());
  if (FBrush.Style() != TBrushStyle::bsClear)
    pixel::Fill(*FTarget, clip, ColorToRGB(FBrush.Color()));
  if (clip.IsEmpty()) return;
  const TTextMask mask = CurrentFontEngine().Render(SpecOf(FFont), text);
  BlendMask(*FTarget, clip, x, y, mask, ColorToRGB(FFont.Color()));
}

// ---------------------------------------------------------------------------
// [SECTION] Pixels
// ---------------------------------------------------------------------------

TColor TCanvas::Pixel(int x, int y) const {
  if (!ClipRect().Contains({x, y})) return CLR_INVALID;
  return pixel::Read(*FTarget, x, y);
}

void TCanvas::SetPixel(int x, int y, TColor color) {
  if (!ClipRect().Contains({x, y})) return;
  pixel::Write(*FTarget, x, y, ColorToRGB(color));
}

}  // namespace kyplat
