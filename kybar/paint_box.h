// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// TFlickerFreePaintBox: the drawing surface of the bar. It owns a 24-bit
// off-screen picture of its own size, the buffer. Its owner renders the whole
// picture into the buffer through one event, OnPaintBuffer, and the paint box
// shows it with one copy; the background is never erased, so the screen never
// sees a half-drawn picture.
//
// States:
//   dirty   after creation and after every resize: the next Paint renders
//           (Repaint) before it shows anything;
//   clean   after Repaint: Paint shows what the buffer holds, including what
//           others drew into it since (a group repainting itself in place);
//   effect  from SetEffect until StopEffect: every Paint shows the buffer
//           faded towards Color and scaled into the top-left corner, the rest
//           of the control in Color.
//
// Color is the background of the effect and the brush colour of every new
// buffer; the effect takes it as plain RGB (the bar keeps it an RGB value).

#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../platform/controls/customcontrol.h"
#include "../platform/graphics/bitmap.h"
#include "scale.h"
#include "kybar_export.h"

namespace kybar {

// The render request: Sender is the paint box, Bitmap its buffer.
using TPaintBufferEvent = std::function<void(kyplat::TObject* Sender, kyplat::TBitmap* Bitmap)>;

class KYBAR_EXPORT TFlickerFreePaintBox : public kyplat::TCustomControl {
 public:
  // TabStop off; a pf24bit buffer at the control's current size whose brush
  // has the colour Color; dirty, not painting, effect off.
  explicit TFlickerFreePaintBox(kyplat::TComponent* owner);
  ~TFlickerFreePaintBox() override;

  // Renders: fills the whole buffer with its canvas's current brush, raises
  // OnPaintBuffer, clears the dirty mark and calls Paint. Unlike the
  // platform's repaint it does not invalidate the control.
  void Repaint() override;
  // Shows the buffer: renders first when dirty; an effect frame while the
  // effect is on; otherwise the buffer unscaled at (0, 0).
  void Paint() override;
  // The size notification, also called directly by the owner after it changed
  // the size. Outside Paint: a new, dirty pf24bit buffer of the control's size
  // with its brush in Color. While Paint draws it does nothing. It does not
  // raise OnResize.
  void Resize() override;
  // While Paint draws, a size change leaves the buffer as it is.
  void SizeChanged() override;
  // A move (the bar scrolling) may show rows the effect frame left out:
  // ViewportChanged.
  void SetBounds(int left, int top, int width, int height) override;
  // The part of the control on screen changed (the paint box moved inside
  // its parent, or the parent's client area changed size). An effect frame
  // holds only the rows on screen; one that does not hold all the rows now
  // shown is worked out again and shown. Otherwise nothing.
  void ViewportChanged();
  // The buffer rows that the parent's client area shows now, [top, bottom)
  // (every row without a parent; top == bottom when none shows).
  void ShownRows(int& top, int& bottom) const;

  // The background-erase message: answered with 1 ("erased"), nothing drawn.
  long HandleEraseBackground();
  bool EraseBackground() override { return HandleEraseBackground() != 0; }

  // Switches the effect on with these parameters and paints.
  void SetEffect(long double ScaleX, long double ScaleY, long double Opacity);
  // Switches the effect off (its parameters stay) and paints.
  void StopEffect();

  const TPaintBufferEvent& OnPaintBuffer() const { return FOnPaintBuffer; }
  // A new handler is taken as one that draws over the buffer's fill.
  void SetOnPaintBuffer(TPaintBufferEvent handler) {
    FOnPaintBuffer = std::move(handler);
    FHandlerFills = false;
  }
  // The handler fills the whole buffer (as far as the buffer's clip reaches)
  // with the buffer's brush style before it draws, so Repaint leaves out its
  // own fill, which would only be painted over. A handler that sets this and
  // then draws nothing does the fill Repaint left out itself (FillBuffer).
  void SetHandlerFillsBuffer(bool value) { FHandlerFills = value; }
  bool HandlerFillsBuffer() const { return FHandlerFills; }
  // Repaint's fill: the whole buffer with its canvas's current brush.
  void FillBuffer();

  // The buffer; others draw into it and then call Paint. It is the control's
  // surface itself (what Paint shows is the buffer, not a copy of it). It
  // always holds the whole render: pending rows (below) are drawn first.
  kyplat::TBitmap* Buffer() const {
    auto* self = const_cast<TFlickerFreePaintBox*>(this);
    self->CompletePending();
    return self->SurfaceBitmap();
  }
  // The control's surface and its canvas are the buffer: read through the
  // paint box they are the whole render too.
  const kyplat::TBitmap* Surface() const { return Buffer(); }
  kyplat::TCanvas& Canvas() {
    CompletePending();
    return TCustomControl::Canvas();
  }
  // The buffer as it is, pending rows left undrawn: for the owner's own
  // measuring and drawing.
  kyplat::TBitmap* DrawingBuffer() const {
    return const_cast<TFlickerFreePaintBox*>(this)->SurfaceBitmap();
  }

  // ---- Pending rows ----
  // A render may draw only some rows of the buffer (those on screen) and
  // leave the others pending: the completion handler draws them, as that
  // render would have, when they are needed: Buffer(), a backend reading the
  // surface (CompleteShown), Paint and a move or a taller viewport for the
  // rows on screen, an effect frame for the rows it reads. The owner
  // completes them before it changes anything a render would draw without
  // rendering again. A render (Repaint) and a new buffer start with none.
  using TCompleteRowsEvent = std::function<void(kyplat::TBitmap* Bitmap, int Top, int Bottom)>;
  // Without one nothing can be left pending: a render draws every row.
  const TCompleteRowsEvent& OnCompleteRows() const { return FOnCompleteRows; }
  void SetOnCompleteRows(TCompleteRowsEvent handler) { FOnCompleteRows = std::move(handler); }
  // Called by the render handler: it drew only the buffer rows [top,
  // bottom); every other row is pending (none without a completion
  // handler).
  void LeavePendingOutside(int top, int bottom);
  // Draws the pending rows in [top, bottom) and takes them off the list;
  // while the buffer is shown they count as changed for the next present.
  void CompleteRows(int top, int bottom);
  void CompletePending() { CompleteRows(INT_MIN, INT_MAX); }
  bool HasPendingRows() const { return !FPending.empty(); }
  // The pending rows, [top, bottom) pairs in order, none touching.
  const std::vector<std::pair<int, int>>& PendingRows() const { return FPending; }
  // The backend reads the shown picture: pending rows of the buffer in the
  // part are drawn (not counted as changed: the reader takes them), and
  // their rows across the whole width returned.
  kyplat::TRect CompleteShown(const kyplat::TRect& part) override;
  // What was drawn into the buffer since the last Paint lies in this part:
  // the next Paint shows only the parts so named. Without such a call Paint
  // shows the whole buffer.
  void BufferChanged(const kyplat::TRect& part);
  bool Painting() const { return FPainting; }

  // The scale factor in 2400ths (kScaleOne is 1; scale.h): the buffer is
  // BufferWidth() x BufferHeight(), the control's size in device pixels by
  // the scale rule, and its font has the scaled pixel height. The control's
  // own bounds, and so its mouse positions, stay in the window's (logical)
  // pixels. A change renews the buffer (dirty).
  int ScaleUnits() const { return FScaleUnits; }
  void SetScaleUnits(int units);
  // The font the buffer's canvas starts from: the canvas's own face and
  // height (-11) unless set. The height counts as a canvas font's does
  // (negative: the character height) in the window's pixels, and is scaled
  // as the default one is. A change renews the buffer (dirty); the owner
  // lays out again.
  void SetBufferFont(std::string name, int height);
  void ResetBufferFont();
  // Right-to-left: the buffer's canvas (and the effect frame's) is mirrored
  // (canvas.h), so whoever draws into it lays out left to right and the
  // picture comes out mirrored; the parts named to BufferChanged are logical
  // too. Off by default. A change renews the buffer (dirty).
  bool Mirrored() const { return FMirrored; }
  void SetMirrored(bool mirrored);
  int BufferWidth() const;
  int BufferHeight() const;
  bool Dirty() const { return FDirty; }
  long double ScaleX() const { return FScaleX; }
  long double ScaleY() const { return FScaleY; }
  long double Opacity() const { return FOpacity; }
  bool Effect() const { return FEffect; }

 protected:
  // For probes that need to stand inside Paint (a size change that arrives
  // while the buffer is being drawn).
  void SetPainting(bool value) { FPainting = value; }

 private:
  void PaintEffectFrame();
  // The buffer as a new one: the control's size, 24 bits, a fresh canvas
  // whose brush has the colour Color.
  void RenewBuffer();
  // The buffer at a new size, its storage new and undrawn (FFillOwed).
  void SizeBuffer(int width, int height);

  // Draws the pending pieces in [top, bottom); the rows drawn, as their
  // hull (empty: none).
  kyplat::TRect DrawPending(int top, int bottom);

  TPaintBufferEvent FOnPaintBuffer;
  TCompleteRowsEvent FOnCompleteRows;
  std::vector<std::pair<int, int>> FPending;
  bool FCompleting = false;
  // The buffer was sized anew and not rendered since: its pixels are
  // undefined, owed the fill of a new buffer.
  bool FFillOwed = false;
  bool FHandlerFills = false;
  // The effect frame shown instead of the buffer while the effect is on.
  std::unique_ptr<kyplat::TBitmap> FFrame;
  // The rows of the effect frame worked out by its last paint (an effect
  // frame leaves out the rows off screen).
  kyplat::TRect FFrameRows{};
  // The parts named by BufferChanged since the last Paint (none named: the
  // whole buffer counts as changed).
  kyplat::TRect FChanged{};
  bool FMirrored = false;
  bool FChangedNamed = false;
  bool FPainting = false;
  bool FDirty = true;
  long double FScaleX = 0;
  long double FScaleY = 0;
  long double FOpacity = 0;
  bool FEffect = false;
  int FScaleUnits = kScaleOne;
  std::optional<std::string> FFontName;
  std::optional<int> FFontHeight;
};

}  // namespace kybar
