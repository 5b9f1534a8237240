// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "kybar/paint_box.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>
#include <cstdint>

#include "kybar/int_math_p.h"
#include "kybar/raster_p.h"
#include "kybar/scale.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/gdi.h"

namespace kybar {

using kyplat::TBitmap;
using kyplat::TPixelFormat;

namespace {

// Clears a flag on every way out of a scope, an exception included.
class TFlagScope {
 public:
  explicit TFlagScope(bool& flag) : FFlag(flag) { FFlag = true; }
  ~TFlagScope() { FFlag = false; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

 private:
  bool& FFlag;
};

// size * scale rounded to the nearest integer, halves to even (in any
// rounding mode), in extended precision. Results beyond the int range (absurd
// scales) are held at its ends; not-a-number gives 0.
int ScaledExtent(int size, long double scale) {
  const long double value = RoundHalfEven(static_cast<long double>(size) * scale);
  if (std::isnan(value)) return 0;
  if (value <= static_cast<long double>(INT_MIN)) return INT_MIN;
  if (value >= static_cast<long double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(value);
}

}  // namespace

TFlickerFreePaintBox::TFlickerFreePaintBox(kyplat::TComponent* owner) : TCustomControl(owner) {
  SetTabStop(false);
  RenewBuffer();
  FDirty = true;
  FPainting = false;
}

TFlickerFreePaintBox::~TFlickerFreePaintBox() {
  ShowInstead(nullptr);
  FFrame.reset();
}

void TFlickerFreePaintBox::RenewBuffer() {
  TBitmap& buffer = *SurfaceBitmap();
  // A size the bitmap cannot hold raises before anything changed: the old,
  // still valid buffer stays.
  SizeBuffer(BufferWidth(), BufferHeight());
  if (buffer.PixelFormat() != TPixelFormat::pf24bit) buffer.SetPixelFormat(TPixelFormat::pf24bit);
  buffer.Canvas().Reset();
  buffer.Canvas().SetMirrored(FMirrored);
  buffer.Canvas().Brush().SetColor(Color());
  // The font at the scaled pixel height (at 1 the canvas's own -11): the
  // whole pixels by the scale rule, and for a character height the exact one
  // (the height times the factor, in 64ths of a pixel) for an engine that
  // draws between pixels.
  const int height = FFontHeight.value_or(kyplat::TFont().Height());
  buffer.Canvas().Font().SetHeight(ScaleLength(height, FScaleUnits));
  buffer.Canvas().Font().SetHeight64(FScaleUnits == kScaleOne || height >= 0
                                         ? 0
                                         : ScaleLength(static_cast<int>(std::min<std::int64_t>(
                                                           -std::int64_t{height} * 64, INT32_MAX)),
                                                       FScaleUnits));
  if (FFontName) buffer.Canvas().Font().SetName(*FFontName);
}

void TFlickerFreePaintBox::SetBufferFont(std::string name, int height) {
  if (FFontName == name && FFontHeight == height) return;
  FFontName = std::move(name);
  FFontHeight = height;
  Resize();
}

void TFlickerFreePaintBox::SetMirrored(bool mirrored) {
  if (FMirrored == mirrored) return;
  FMirrored = mirrored;
  FFrame.reset();
  SurfaceBitmap()->Canvas().SetMirrored(mirrored);
  Resize();
}

void TFlickerFreePaintBox::ResetBufferFont() {
  if (!FFontName && !FFontHeight) return;
  FFontName.reset();
  FFontHeight.reset();
  Resize();
}

// A buffer is drawn anew whole after every size change (Resize marks it
// dirty), so one of a new size gets new storage with nothing of the old
// copied and nothing filled: the cost does not follow the size, and the old
// and the new storage never live side by side. Until a render draws it, the
// new buffer owes the fill of a new buffer (Color), which a read gets first.
// A size the bitmap cannot hold raises and keeps the old.
void TFlickerFreePaintBox::SizeBuffer(int width, int height) {
  TBitmap& buffer = *SurfaceBitmap();
  if (std::max(width, 0) == buffer.Width() && std::max(height, 0) == buffer.Height()) return;
  buffer.SetSizeUndefined(width, height);
  FFillOwed = true;
  FPending.clear();
  FDirty = true;
}

void TFlickerFreePaintBox::SizeChanged() {
  // At another scale the buffer is not the control's size: Resize sizes it.
  if (!FPainting && FScaleUnits == kScaleOne) SizeBuffer(Width(), Height());
  HoldSurfaceSize(FPainting || FScaleUnits != kScaleOne);
  TCustomControl::SizeChanged();
  HoldSurfaceSize(false);
}

void TFlickerFreePaintBox::Resize() {
  if (FPainting) return;
  // Marked dirty first: a buffer that keeps its old size (one the bitmap
  // cannot hold) is rendered again rather than shown stale.
  FDirty = true;
  // The next render draws the buffer anew: nothing of the old one is owed.
  FPending.clear();
  RenewBuffer();
}

void TFlickerFreePaintBox::LeavePendingOutside(int top, int bottom) {
  FPending.clear();
  if (!FOnCompleteRows) return;
  const int height = SurfaceBitmap()->Height();
  top = std::clamp(top, 0, height);
  bottom = std::clamp(bottom, top, height);
  if (top == bottom) {
    if (height > 0) FPending.emplace_back(0, height);
    return;
  }
  if (top > 0) FPending.emplace_back(0, top);
  if (bottom < height) FPending.emplace_back(bottom, height);
}

namespace {

// The pending rows are runs in order, apart, not empty, inside the buffer
// (checked in Debug and sanitizer builds).
[[maybe_unused]] bool PendingRowsSound(const std::vector<std::pair<int, int>>& pending, int height) {
  int last = 0;
  for (const auto& [from, to] : pending) {
    if (from < last || from >= to || to > height) return false;
    last = to;
  }
  return true;
}

}  // namespace

kyplat::TRect TFlickerFreePaintBox::DrawPending(int top, int bottom) {
  if (FCompleting) return {};
  assert(PendingRowsSound(FPending, SurfaceBitmap()->Height()) && "pending rows out of order");
  if (FFillOwed) {
    // A new buffer not rendered yet: it is all the fill (nothing is pending
    // beside it).
    FFillOwed = false;
    TBitmap& buffer = *SurfaceBitmap();
    kyplat::TCanvas& canvas = buffer.Canvas();
    const kyplat::TBrush brush = canvas.Brush();
    canvas.Brush().SetColor(Color());
    canvas.FillRect(kyplat::Rect(0, 0, buffer.Width(), buffer.Height()));
    canvas.Brush() = brush;
    return kyplat::Rect(0, 0, buffer.Width(), buffer.Height());
  }
  if (FPending.empty() || top >= bottom || !FOnCompleteRows) return {};
  std::vector<std::pair<int, int>> draw;
  std::vector<std::pair<int, int>> rest;
  for (const auto& [from, to] : FPending) {
    const int lo = std::max(from, top);
    const int hi = std::min(to, bottom);
    if (lo >= hi) {
      rest.emplace_back(from, to);
      continue;
    }
    if (from < lo) rest.emplace_back(from, lo);
    draw.emplace_back(lo, hi);
    if (hi < to) rest.emplace_back(hi, to);
  }
  if (draw.empty()) return {};
  const TFlagScope completing(FCompleting);
  const TCompleteRowsEvent handler = FOnCompleteRows;  // survives a handler that replaces it
  const kyplat::TLifeGuard alive(this);
  TBitmap* buffer = SurfaceBitmap();
  // Off the list only once drawn: a handler that raises leaves them owed.
  for (const auto& [lo, hi] : draw) {
    handler(buffer, lo, hi);
    if (!alive) return {};
  }
  FPending = std::move(rest);
  assert(PendingRowsSound(FPending, buffer->Height()) && "pending rows out of order");
  return kyplat::Rect(0, draw.front().first, buffer->Width(), draw.back().second);
}

void TFlickerFreePaintBox::CompleteRows(int top, int bottom) {
  const kyplat::TRect drawn = DrawPending(top, bottom);
  if (!drawn.IsEmpty() && ShownInstead() == nullptr) MarkSurfaceChanged(drawn);
}

kyplat::TRect TFlickerFreePaintBox::CompleteShown(const kyplat::TRect& part) {
  // An effect frame is worked out whole for what it shows.
  if (ShownInstead() != nullptr) return {};
  return DrawPending(part.Top, part.Bottom);
}

void TFlickerFreePaintBox::BufferChanged(const kyplat::TRect& logical) {
  // Named in the drawing's columns; shown in the buffer's.
  const kyplat::TRect part = SurfaceBitmap()->Canvas().DeviceRect(logical);
  if (!FChangedNamed) {
    FChangedNamed = true;
    FChanged = part;
  } else if (FChanged.IsEmpty()) {
    FChanged = part;
  } else if (!part.IsEmpty()) {
    FChanged = {std::min(FChanged.Left, part.Left), std::min(FChanged.Top, part.Top),
                std::max(FChanged.Right, part.Right), std::max(FChanged.Bottom, part.Bottom)};
  }
}

long TFlickerFreePaintBox::HandleEraseBackground() { return 1; }

void TFlickerFreePaintBox::FillBuffer() {
  TBitmap& buffer = *DrawingBuffer();
  buffer.Canvas().FillRect(kyplat::Rect(0, 0, buffer.Width(), buffer.Height()));
}

void TFlickerFreePaintBox::Repaint() {
  // A new render: the handler says what it leaves pending.
  FPending.clear();
  FFillOwed = false;
  // There is no form designer, so the design-mode branch never applies.
  if (!(FOnPaintBuffer && FHandlerFills)) FillBuffer();
  if (FOnPaintBuffer) {
    const TPaintBufferEvent handler = FOnPaintBuffer;  // survives a handler that replaces it
    const kyplat::TLifeGuard alive(this);
    handler(this, DrawingBuffer());
    if (!alive) return;
  }
  FDirty = false;
  FChangedNamed = false;  // rendered: the whole buffer is new
  Paint();
}

void TFlickerFreePaintBox::Paint() {
  if (FDirty) {
    Repaint();
    return;
  }
  if (FEffect) {
    PaintEffectFrame();
    return;
  }
  const TFlagScope painting(FPainting);
  // The buffer is the surface: showing it is saying what changed.
  ShowInstead(nullptr);
  FFrame.reset();
  // What shows is drawn.
  if (!FPending.empty()) {
    int top = 0;
    int bottom = 0;
    ShownRows(top, bottom);
    CompleteRows(top, bottom);
  }
  const TBitmap& buffer = *DrawingBuffer();
  const kyplat::TRect whole = kyplat::Rect(0, 0, buffer.Width(), buffer.Height());
  MarkSurfaceChanged(FChangedNamed ? kyplat::Intersect(FChanged, whole) : whole);
  FChangedNamed = false;
  FChanged = {};
}

// The frame is the buffer copied squeezed into (0, 0, w', h') and then faded
// there in place: fading each copied pixel is fading the buffer pixel it
// came from, so this is the faded buffer squeezed, without a faded copy of
// the whole buffer first.
void TFlickerFreePaintBox::PaintEffectFrame() {
  const TFlagScope painting(FPainting);
  TBitmap& buffer = *DrawingBuffer();
  const int bw = buffer.Width();
  const int bh = buffer.Height();
  const kyplat::TRect whole = kyplat::Rect(0, 0, bw, bh);
  // The fade works on 24-bit rows; a full-strength frame is a plain copy.
  const bool fade = !(FOpacity >= 1);  // not-a-number fades too
  if (fade && buffer.PixelFormat() != TPixelFormat::pf24bit)
    buffer.SetPixelFormat(TPixelFormat::pf24bit);

  // Only the rows on screen are worked out, and the frame ends below them
  // (the backends show a shorter picture from the top). A scaled frame is
  // resampled to the window's pixels as the surface would be: it takes a
  // few rows more each way, those the filter reads for the rows on screen.
  int shownTop = 0;
  int shownBottom = bh;
  ShownRows(shownTop, shownBottom);
  if (FScaleUnits != kScaleOne && shownTop < shownBottom) {
    constexpr int kFilterRows = 2;
    shownTop = std::max(0, shownTop - kFilterRows);
    shownBottom = std::min(bh, shownBottom + kFilterRows);
  }
  if (!FFrame) FFrame = std::make_unique<TBitmap>(0, 0, TPixelFormat::pf24bit);
  TBitmap& frame = *FFrame;
  frame.SetSize(bw, shownBottom);
  kyplat::TCanvas& canvas = frame.Canvas();
  // A mirrored picture is squeezed towards its own side.
  canvas.SetMirrored(FMirrored);
  const kyplat::TRect rows = kyplat::Intersect(kyplat::Rect(0, shownTop, bw, shownBottom),
                                               kyplat::Rect(0, 0, frame.Width(), frame.Height()));
  const kyplat::HRGN region = kyplat::CreateRectRgn(rows.Left, rows.Top, rows.Right, rows.Bottom);
  kyplat::SelectClipRgn(canvas.Handle(), region);
  // Every step below keeps to the clip: each row on screen comes out as it
  // would in a frame worked out whole.
  const int w = ScaledExtent(bw, FScaleX);
  const int h = ScaledExtent(bh, FScaleY);
  const kyplat::TRect picture = kyplat::Rect(0, 0, w, h);
  if (!rows.IsEmpty()) {
    // The buffer rows the copy reads are drawn first (the nearest rows of
    // the squeezed picture, a row more each way; a mirrored one reads any).
    if (!FPending.empty() && h != 0) {
      if (h > 0) {
        const std::int64_t from = std::int64_t{std::max(rows.Top, 0)} * bh / h - 1;
        const std::int64_t to = (std::int64_t{std::min(rows.Bottom, h)} * bh + h - 1) / h + 1;
        DrawPending(static_cast<int>(std::clamp<std::int64_t>(from, 0, bh)),
                    static_cast<int>(std::clamp<std::int64_t>(to, 0, bh)));
      } else {
        DrawPending(0, bh);
      }
    }
    canvas.CopyRect(picture, buffer.Canvas(), whole);
    if (fade) {
      const kyplat::TRect copied = kyplat::Intersect(
          kyplat::Rect(std::min(0, w), std::min(0, h), std::max(0, w), std::max(0, h)),
          kyplat::Rect(0, 0, frame.Width(), frame.Height()));
      if (!copied.IsEmpty())
        BlendOverColor(frame, Color(), copied.Left, copied.Top, copied, frame, FOpacity);
    }
    canvas.Brush().SetColor(Color());
    canvas.FillRect(kyplat::Rect(w, 0, bw, bh));
    canvas.FillRect(kyplat::Rect(0, h, bw, bh));
  }
  kyplat::SelectClipRgn(canvas.Handle(), nullptr);
  kyplat::DeleteObject(region);
  FFrameRows = rows;
  ShowInstead(&frame);
  MarkSurfaceChanged(rows);
}

void TFlickerFreePaintBox::ShownRows(int& top, int& bottom) const {
  const TBitmap& buffer = *const_cast<TFlickerFreePaintBox*>(this)->SurfaceBitmap();
  top = 0;
  bottom = buffer.Height();
  const kyplat::TWinControl* parent = Parent();
  if (parent == nullptr || bottom == 0) return;
  // In the control's own pixels first, then in the buffer's (rounded
  // outwards: a row partly shown counts).
  const std::int64_t height = Height();
  const std::int64_t first = std::clamp<std::int64_t>(-std::int64_t{Top()}, 0, height);
  const std::int64_t last =
      std::clamp<std::int64_t>(std::int64_t{parent->ClientHeight()} - Top(), first, height);
  const std::int64_t q = FScaleUnits;
  top = static_cast<int>(std::min<std::int64_t>(first * q / kScaleOne, bottom));
  bottom = static_cast<int>(std::clamp<std::int64_t>((last * q + kScaleOne - 1) / kScaleOne, top, bottom));
  if (last == first) bottom = top;
}

void TFlickerFreePaintBox::SetBounds(int left, int top, int width, int height) {
  TCustomControl::SetBounds(left, top, width, height);
  ViewportChanged();
}

void TFlickerFreePaintBox::ViewportChanged() {
  if (FPainting || FDirty) return;
  int top = 0;
  int bottom = 0;
  ShownRows(top, bottom);
  // Rows that come into view are drawn.
  CompleteRows(top, bottom);
  if (!FEffect || !FFrame || ShownInstead() != FFrame.get()) return;
  if (top >= bottom || (top >= FFrameRows.Top && bottom <= FFrameRows.Bottom)) return;
  PaintEffectFrame();
}

int TFlickerFreePaintBox::BufferWidth() const { return ScaleLength(Width(), FScaleUnits); }

int TFlickerFreePaintBox::BufferHeight() const { return ScaleLength(Height(), FScaleUnits); }

void TFlickerFreePaintBox::SetScaleUnits(int units) {
  if (units == FScaleUnits) return;
  FScaleUnits = units;
  SetSurfaceScale(ScaleFactor(units));
  Resize();
}

void TFlickerFreePaintBox::SetEffect(long double ScaleX, long double ScaleY, long double Opacity) {
  FEffect = true;
  FScaleX = ScaleX;
  FScaleY = ScaleY;
  FOpacity = Opacity;
  Paint();
}

void TFlickerFreePaintBox::StopEffect() {
  FEffect = false;
  Paint();
}

}  // namespace kybar
