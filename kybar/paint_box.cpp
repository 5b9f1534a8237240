#include "kybar/paint_box.h"

#include <climits>
#include <cmath>

#include "kybar/int_math.h"
#include "kybar/raster.h"
#include "platform/graphics/canvas.h"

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
  FBuffer = NewBuffer();
  FDirty = true;
  FPainting = false;
}

TFlickerFreePaintBox::~TFlickerFreePaintBox() { FBuffer.reset(); }

std::unique_ptr<TBitmap> TFlickerFreePaintBox::NewBuffer() const {
  auto buffer = std::make_unique<TBitmap>(Width(), Height(), TPixelFormat::pf24bit);
  buffer->Canvas().Brush().SetColor(Color());
  return buffer;
}

void TFlickerFreePaintBox::Resize() {
  if (FPainting) return;
  // The new buffer is made before the old one goes, so a size the bitmap
  // cannot hold leaves the paint box with its old, still valid buffer; marked
  // dirty first, that buffer is rendered again rather than shown stale.
  FDirty = true;
  FBuffer = NewBuffer();
}

long TFlickerFreePaintBox::HandleEraseBackground() { return 1; }

void TFlickerFreePaintBox::FillBuffer() {
  FBuffer->Canvas().FillRect(kyplat::Rect(0, 0, FBuffer->Width(), FBuffer->Height()));
}

void TFlickerFreePaintBox::Repaint() {
  // There is no form designer, so the design-mode branch never applies.
  if (!(FOnPaintBuffer && FHandlerFills)) FillBuffer();
  if (FOnPaintBuffer) {
    const TPaintBufferEvent handler = FOnPaintBuffer;  // survives a handler that replaces it
    const kyplat::TLifeGuard alive(this);
    handler(this, FBuffer.get());
    if (!alive) return;
  }
  FDirty = false;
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
  Canvas().Draw(0, 0, *FBuffer);
}

void TFlickerFreePaintBox::PaintEffectFrame() {
  const TFlagScope painting(FPainting);
  const int bw = FBuffer->Width();
  const int bh = FBuffer->Height();
  const kyplat::TRect whole = kyplat::Rect(0, 0, bw, bh);
  const auto frame = std::make_unique<TBitmap>(bw, bh, TPixelFormat::pf24bit);
  BlendOverColor(*frame, Color(), 0, 0, whole, *FBuffer, FOpacity);

  const int w = ScaledExtent(bw, FScaleX);
  const int h = ScaledExtent(bh, FScaleY);
  kyplat::TCanvas& canvas = Canvas();
  canvas.CopyRect(kyplat::Rect(0, 0, w, h), frame->Canvas(), whole);
  canvas.Brush().SetColor(Color());
  canvas.FillRect(kyplat::Rect(w, 0, Width(), Height()));
  canvas.FillRect(kyplat::Rect(0, h, Width(), Height()));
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
