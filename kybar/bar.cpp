// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "kybar/bar.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include "kybar/accessible_tree_p.h"
#include "kybar/group.h"
#include "kybar/metrics_p.h"
#include "kybar/scale.h"
#include "kybar/skin.h"
#include "kybar/skin_scale_p.h"
#include "kybar/startup.h"
#include "platform/controls/application.h"
#include "platform/controls/component.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/image_list.h"
#include "platform/graphics/resample.h"

namespace kybar {

using kyplat::TBitmap;

namespace {
constexpr int kShowInterval = 30;
}  // namespace

TKyBar::TKyBar(kyplat::TComponent* owner) : TScrollingWinControl(owner) {
  InitializeKyBar();
  FUpdating = false;
  FAnimate = true;
  // Not opaque: the platform erases the bar's own background in its colour.
  SetControlStyle({kyplat::csAcceptsControls, kyplat::csCaptureMouse, kyplat::csClickEvents,
                   kyplat::csSetCaption, kyplat::csDoubleClicks});
  // The size notifications these raise find no paint box yet and stop early.
  SetWidth(kBarWidth);
  FLastWidth = kBarWidth;
  SetHeight(kBarHeight);
  SetParentColor(false);
  // Tab and a click give the bar the input focus (the keyboard, keyboard.cpp).
  SetTabStop(true);

  kyplat::TControlScrollBar& vert = VertScrollBar();
  vert.SetSmooth(true);
  vert.SetTracking(true);
  vert.SetButtonSize(kScrollButtonSize);
  vert.SetVisible(false);
  HorzScrollBar().SetVisible(false);

  FPaintBox = kyplat::Create<TFlickerFreePaintBox>(this);
  FGroups = std::make_unique<TKyGroups>(this);

  FPaintBox->SetParent(this);
  FPaintBox->SetBounds(0, 0, Width(), 1);
  FPaintBox->Resize();

  FPaintBox->SetOnMouseMove([this](kyplat::TObject* sender, kyplat::TShiftState shift, int x, int y) {
    BoxMouseMove(sender, shift, x, y);
  });
  FPaintBox->SetOnMouseUp([this](kyplat::TObject* sender, kyplat::TMouseButton button,
                                 kyplat::TShiftState shift, int x, int y) {
    BoxMouseUp(sender, button, shift, x, y);
  });
  FPaintBox->SetOnMouseDown([this](kyplat::TObject* sender, kyplat::TMouseButton button,
                                   kyplat::TShiftState shift, int x, int y) {
    BoxMouseDown(sender, button, shift, x, y);
  });
  FPaintBox->SetOnPaintBuffer(
      [this](kyplat::TObject* sender, TBitmap* bitmap) { RenderBuffer(sender, bitmap); });
  // The render pass starts with a fill of its own.
  FPaintBox->SetHandlerFillsBuffer(true);
  // It draws the rows on screen; the rest when they are needed.
  FPaintBox->SetOnCompleteRows(
      [this](TBitmap* bitmap, int top, int bottom) { CompleteRows(bitmap, top, bottom); });

  FGroupIcons = nullptr;
  FItemIcons = nullptr;
  FLayoutDirty = true;
  FHot = nullptr;

  FShowTimer = kyplat::CreateUnowned<kyplat::TTimer>();
  FShowTimer->SetEnabled(false);
  FShowTimer->SetOnTimer([this](kyplat::TObject* sender) { ShowTimerTick(sender); });
  FShowTimer->SetInterval(kShowInterval);

  ApplyDefaultScheme();

  // The program's direction until the bar is given one of its own
  // (right_to_left.cpp); nothing is drawn yet.
  if (kyplat::Application.RightToLeft()) {
    FRightToLeft = true;
    FPaintBox->SetMirrored(true);
    SetLeftScrollBar(true);
  }
  FDirectionWatch = kyplat::Application.WatchRightToLeft([this] { ApplicationDirectionChanged(); });
}

TKyBar::~TKyBar() {
  kyplat::Application.UnwatchRightToLeft(FDirectionWatch);
  // Freeing the paint box can hide the scroll bar, which sends a size
  // notification; the user's handler must not see the bar half torn down.
  SetOnResize(nullptr);
  // Assistive technology lets go of the whole tree before any of it goes.
  FDestroying = true;
  FAccessible.reset();
  if (FPaintBox != nullptr) {
    TFlickerFreePaintBox* box = FPaintBox;
    FPaintBox = nullptr;  // size notifications during the teardown stop early
    box->Free();
  }
  FGroups.reset();
  FShowTimer.reset();
  FSkin.reset();
}

// ---------------------------------------------------------------------------
// Layout, render, repaint
// ---------------------------------------------------------------------------

void TKyBar::UpdateLayout() {
  if (FPaintBox == nullptr || FGroups == nullptr) return;
  int x = Scaled(kGroupLeft);
  int y = Scaled(kContentTop);
  bool collapsing = false;
  for (int i = 0; i < FGroups->Count(); ++i) {
    TKyGroup* group = FGroups->Items(i);
    group->Measure(*FPaintBox->DrawingBuffer(), x, y);
    if (group->State() == gsCollapsing) collapsing = true;
  }
  // Measured for the changes made so far (during an update nothing is): a
  // picture made before them is not the render of this layout.
  if (!FUpdating) {
    if (!FLayoutCurrent) PictureStale();
    FLayoutCurrent = true;
    FCollapsing = collapsing;
  }
  // The content is held as far as a buffer of the paint box's width can
  // hold it; below that nothing is shown (and a height below 0 counts as 0).
  // (In buffer pixels; the paint box's own height covers them at the scale.)
  const int held = MaxContentHeight(FPaintBox->BufferWidth());
  const int content = std::clamp(y, 0, held);
  // A collapsing group no longer counts its body, but its shrinking body is
  // still drawn: leave it room below the content while the content is shorter
  // than the bar.
  const int room = std::min(Scaled(ClientHeight() - 1), held);
  const int h = (collapsing && room > content) ? room : content;
  int boxHeight = LogicalCover(h, FScaleUnits);
  if (ScaleLength(boxHeight, FScaleUnits) > held) boxHeight = LogicalWithin(held, FScaleUnits);
  if (boxHeight != FPaintBox->Height()) {
    FPaintBox->SetHeight(boxHeight);
    FPaintBox->Resize();
  }
  FContentHeight = content;
  Resize();
  SyncAccessibleLaidOut();
}

int TKyBar::ContentHeightFor(int clientWidth) {
  if (FPaintBox == nullptr || FGroups == nullptr) return 0;
  TBitmap& bitmap = *FPaintBox->DrawingBuffer();
  const kyplat::TFont font = bitmap.Canvas().Font();
  const int client = Scaled(std::max(clientWidth, 0));
  const int width = client - Scaled(kGroupMargins);
  std::int64_t y = Scaled(kContentTop);
  for (int i = 0; i < FGroups->Count(); ++i) {
    TKyGroup* group = FGroups->Items(i);
    // As Measure advances the layout: the header slot, an open or opening
    // body, the gap.
    y += Scaled(kHeaderHeight);
    if (group->IsOpen()) y += group->BodyHeightForWidth(bitmap, width);
    y += Scaled(kGroupGap);
  }
  bitmap.Canvas().Font() = font;
  return static_cast<int>(std::clamp<std::int64_t>(y, 0, MaxContentHeight(client)));
}

int TKyBar::MaxContentHeight(int width) {
  if (width > kyplat::kMaxBitmapSide) return 0;
  const std::size_t stride = (3 * static_cast<std::size_t>(std::max(width, 1)) + 3) / 4 * 4;
  return static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(kyplat::kMaxBitmapSide),
                                                kyplat::kMaxBitmapBytes / stride));
}

void TKyBar::RenderBuffer(kyplat::TObject* Sender, TBitmap* Bitmap) {
  // The paint box left its fill to this pass (it fills the same clip with the
  // same brush style, only in the background colour).
  const bool own = FPaintBox != nullptr && Sender == FPaintBox && Bitmap == FPaintBox->DrawingBuffer();
  const bool fillLeft = own && FPaintBox->HandlerFillsBuffer();
  if (FUpdating || Bitmap == nullptr) {
    if (fillLeft) FPaintBox->FillBuffer();
    return;
  }
  // A focused item that was hidden, disabled or closed away: its header.
  ValidateFocus();
  // The paint box's own buffer: only the rows on screen are drawn now, the
  // others when they are needed (the paint box asks, CompleteRows).
  int top = 0;
  int bottom = Bitmap->Height();
  const bool onlyShown = own && FPaintBox->OnCompleteRows();
  if (onlyShown) FPaintBox->ShownRows(top, bottom);
  const kyplat::TCanvas& canvas = Bitmap->Canvas();
  FPassCanvas = {canvas.Pen(), canvas.Brush(), canvas.Font(), canvas.PenPos(), canvas.StretchMode()};
  RenderRows(*Bitmap, top, bottom);
  if (onlyShown) FPaintBox->LeavePendingOutside(top, bottom);
  FPictureStale = false;
  FRenderedFocus = FocusDrawn() ? FFocus : nullptr;
  ++FShows;
  SyncAccessible();
}

void TKyBar::RenderRows(TBitmap& bitmap, int top, int bottom) {
  kyplat::TCanvas& canvas = bitmap.Canvas();
  canvas.Brush().SetColor(FBackColor);
  canvas.FillRect(kyplat::Intersect(canvas.ClipRect(), kyplat::Rect(0, top, bitmap.Width(), bottom)));
  int x = Scaled(kGroupLeft);
  int y = Scaled(kContentTop);
  for (int i = 0; i < FGroups->Count(); ++i) FGroups->Items(i)->PaintRows(bitmap, x, y, top, bottom);
}

void TKyBar::CompleteRows(TBitmap* bitmap, int top, int bottom) {
  if (bitmap == nullptr || FGroups == nullptr || FDestroying) return;
  kyplat::TCanvas& canvas = bitmap->Canvas();
  // The rows come out as the pass would have drawn them: from its canvas
  // state, and with the groups painting (an insert holds repaints back while
  // it makes an item, which is not in a group yet). Afterwards all is as it
  // was.
  const TCanvasState now{canvas.Pen(), canvas.Brush(), canvas.Font(), canvas.PenPos(), canvas.StretchMode()};
  const auto apply = [&canvas](const TCanvasState& state) {
    canvas.Pen() = state.Pen;
    canvas.Brush() = state.Brush;
    canvas.Font() = state.Font;
    canvas.MoveTo(state.PenPos.X, state.PenPos.Y);
    canvas.SetStretchMode(state.StretchMode);
  };
  struct TRestore {
    bool& Updating;
    bool Saved;
    std::function<void()> Back;
    ~TRestore() {
      Updating = Saved;
      Back();
    }
  } restore{FUpdating, FUpdating, [&] { apply(now); }};
  FUpdating = false;
  apply(FPassCanvas);
  // (A collapsing group draws its body below its slot, over the groups
  // that follow: then every group is painted in turn.)
  if (!FLayoutCurrent || FPictureStale || FCollapsing || FGroups->Count() == 0) {
    RenderRows(*bitmap, top, bottom);
    return;
  }
  // The picture is the render of the layout as it is: every group lies where
  // that render put it. Only the groups that reach the rows are painted (a
  // scroll costs the rows coming into view, not a visit of every group);
  // the others would draw nothing there and record what they hold already.
  // Their entry canvas is the pass's: a group sets every part of the canvas
  // it draws with, apart from the font's face and height, the pen's width
  // and the stretch mode, which no group changes (a skinned header sets its
  // own stretch mode).
  canvas.Brush().SetColor(FBackColor);
  canvas.FillRect(kyplat::Intersect(canvas.ClipRect(), kyplat::Rect(0, top, bitmap->Width(), bottom)));
  const auto slotTop = [this](int i) {
    return FGroups->Items(i)->HeaderRect().Top - Scaled(kBandTop);
  };
  // The last group whose slot starts at or above the rows (slots lie in list
  // order, top to bottom).
  int lo = 0;
  int hi = FGroups->Count();
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (slotTop(mid) <= top) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  const int first = std::max(0, lo - 1);
  int x = Scaled(kGroupLeft);
  int y = first > 0 ? slotTop(first) : Scaled(kContentTop);
  for (int i = first; i < FGroups->Count(); ++i) {
    FGroups->Items(i)->PaintRows(*bitmap, x, y, top, bottom);
    if (y >= bottom) break;
  }
}

void TKyBar::Repaint() {
  if (FUpdating) return;
  // Invalidate and update the bar's own window: the part that the paint box
  // does not cover is erased in the bar's colour.
  TScrollingWinControl::Repaint();
  if (FPaintBox == nullptr) return;
  if (FLayoutDirty) {
    UpdateLayout();
    FLayoutDirty = false;
  }
  FPaintBox->Repaint();
  // What is drawn under a pointer that stands still may be something else now.
  PointerStill();
}

void TKyBar::Resize() {
  TScrollingWinControl::Resize();
  // Size notifications of the constructor and the destructor: no paint box.
  if (FPaintBox == nullptr || FGroups == nullptr) return;
  bool changed = false;

  kyplat::TControlScrollBar& vert = VertScrollBar();
  const int content = LogicalCover(FContentHeight, FScaleUnits);
  if (ClientHeight() >= content && vert.Visible()) {
    vert.SetVisible(false);
    changed = true;
  } else if (ClientHeight() < content && !vert.Visible()) {
    // Only a permission: the platform shows the bar when the range (the paint
    // box's extent) exceeds the client height.
    vert.SetVisible(true);
    changed = true;
  }

  if (Width() != FLastWidth) {
    FLastWidth = Width();
    // A wider buffer holds fewer rows: the height goes down to what the new
    // width holds before the width changes (the layout pass below settles it).
    const int width = std::min(Width(), LogicalWithin(kyplat::kMaxBitmapSide, FScaleUnits));
    const int held = LogicalWithin(MaxContentHeight(Scaled(width)), FScaleUnits);
    if (FPaintBox->Height() > held) FPaintBox->SetHeight(held);
    FPaintBox->SetWidth(width);
    FPaintBox->Resize();
    changed = true;
  }
  // An unfold frame holds only the rows on screen: more of them may show now.
  if (!changed) {
    FPaintBox->ViewportChanged();
    return;
  }

  for (int i = 0; i < FGroups->Count(); ++i) FGroups->Items(i)->WidthChanged();
  UpdateLayout();
  Repaint();
}

// ---------------------------------------------------------------------------
// Scale
// ---------------------------------------------------------------------------

void TKyBar::SetGroupIconSizes(std::vector<kyplat::TImageList*> lists) {
  const TKyChange change(this, TKyWhat::Resource, TKyShow::Later);
  FIconSizes[0] = std::move(lists);
  FScaledIcons[0].reset();
}

void TKyBar::SetItemIconSizes(std::vector<kyplat::TImageList*> lists) {
  const TKyChange change(this, TKyWhat::Resource, TKyShow::Later);
  FIconSizes[1] = std::move(lists);
  FScaledIcons[1].reset();
}

int TKyBar::GroupWidth() const { return Scaled(ClientWidth()) - Scaled(kGroupMargins); }

void TKyBar::SetScale(double factor) {
  FScaleFromScreen = false;
  ApplyScale(ScaleUnitsOf(factor));
}

void TKyBar::FollowScreenScale() {
  FScaleFromScreen = true;
  ApplyScale(ScaleUnitsOf(ScreenScale()));
}

void TKyBar::PeerCreated(kyplat::TPeer& peer) {
  TScrollingWinControl::PeerCreated(peer);
  if (FScaleFromScreen) ApplyScale(ScaleUnitsOf(peer.DevicePixelRatio()));
}

void TKyBar::PeerNotify(kyplat::TPeerNotification what, int value) {
  if (what == kyplat::TPeerNotification::ScaleChanged) {
    // The ratio itself from the peer (the value is in whole hundredths).
    if (FScaleFromScreen) ApplyScale(ScaleUnitsOf(Peer() != nullptr ? ScreenScale() : value / 100.0));
    return;
  }
  TScrollingWinControl::PeerNotify(what, value);
}

void TKyBar::ApplyScale(int units) {
  if (units == FScaleUnits || FPaintBox == nullptr) return;
  // The paint box's buffer at the new scale must be one the bitmap can hold:
  // it goes down to what a buffer of its width holds there before the scale
  // changes (the layout pass below settles it), as for a wider bar.
  const int width = std::min(FPaintBox->Width(), LogicalWithin(kyplat::kMaxBitmapSide, units));
  const int held = LogicalWithin(MaxContentHeight(ScaleLength(width, units)), units);
  if (FPaintBox->Height() > held) FPaintBox->SetHeight(held);
  if (FPaintBox->Width() > width) FPaintBox->SetWidth(width);
  {
    // Every length changed: the layout, then the same pass as a change of
    // width.
    const TKyChange change(this, TKyWhat::Layout, TKyShow::Later);
    FScaleUnits = units;
    FPaintBox->SetScaleUnits(units);
    RescaleSkin();
    FScaledIcons[0].reset();
    FScaledIcons[1].reset();
    for (int i = 0; i < FGroups->Count(); ++i) FGroups->Items(i)->ScaleChanged();
  }
  FLastWidth = -1;
  Resize();
}

void TKyBar::RescaleSkin() {
  FScaledSkin.reset();
  if (FSkin == nullptr || FScaleUnits == kScaleOne) return;
  FScaledSkin = std::make_unique<TBitmap>();
  // A strip the program drew for this scale is taken as it is.
  const int width = Scaled(FSkin->Width());
  const int height = Scaled(FSkin->Height());
  for (const auto& strip : FSkinSizes) {
    if (strip != nullptr && strip->Width() == width && strip->Height() == height) {
      FScaledSkin->Assign(*strip);
      if (FScaledSkin->PixelFormat() != kyplat::TPixelFormat::pf24bit)
        FScaledSkin->SetPixelFormat(kyplat::TPixelFormat::pf24bit);
      return;
    }
  }
  kyplat::Resample(*FSkin, width, height, *FScaledSkin);
  // Each header piece on its own, so that no piece takes colour from the
  // strip around it (the painter reads the pieces at ScaleRect); the arrow
  // buttons with their arrows drawn sharp for the scale.
  if (FSkin->Width() != kSkinWidth || FSkin->Height() != kSkinHeight) return;
  for (const auto& row : kHeaderSource) {
    for (std::size_t i = 0; i < std::size(row); ++i) {
      const kyplat::TRect& piece = row[i];
      TBitmap part(piece.Width(), piece.Height());
      part.Canvas().CopyRect(kyplat::Rect(0, 0, piece.Width(), piece.Height()), FSkin->Canvas(), piece);
      const kyplat::TRect to = ScaleRect(piece, FScaleUnits);
      TBitmap scaled;
      if (i >= static_cast<std::size_t>(TSkinPiece::ExpandedButton)) {
        DrawSkinButtonForScale(part, to.Width(), to.Height(), scaled);
      } else {
        kyplat::Resample(part, to.Width(), to.Height(), scaled);
      }
      FScaledSkin->Canvas().Draw(to.Left, to.Top, scaled);
    }
  }
}

const kyplat::TImageList* TKyBar::ScaledIcons(const kyplat::TImageList* list, int which) const {
  if (list == nullptr || FScaleUnits == kScaleOne) return list;
  const int w = Scaled(list->Width());
  const int h = Scaled(list->Height());
  // The program's own size for the scale: the smallest list that is large
  // enough, else the largest.
  const kyplat::TImageList* source = list;
  const auto better = [w, source = &source](const kyplat::TImageList* l) {
    const int have = (*source)->Width();
    const int size = l->Width();
    if (have < w) return size > have;
    return size >= w && size < have;
  };
  for (const kyplat::TImageList* larger : FIconSizes[which])
    if (larger != nullptr && larger->Count() == list->Count() && better(larger)) source = larger;
  if (source->Width() == w && source->Height() == h) return source;
  TScaledIcons& cache = FScaledIcons[which];
  if (cache == nullptr || cache->Source != source || cache->Count != source->Count() ||
      cache->List->Width() != w || cache->List->Height() != h) {
    cache = std::make_unique<TScaledIconsEntry>();
    cache->Source = source;
    cache->Count = source->Count();
    cache->List = source->Resampled(w, h);
  }
  return cache->List.get();
}

// ---------------------------------------------------------------------------
// Unfold animation
// ---------------------------------------------------------------------------

bool TKyBar::ReducedMotion() const {
  return FReducedMotion.value_or(kyplat::Application.ReducedMotion());
}

void TKyBar::ShowAnimated() {
  // Reduced motion skips the unfold as animations off do.
  if (FUpdating || !Animating()) return;
  FShowStep = 0;
  if (FLayoutDirty) {
    UpdateLayout();
    FLayoutDirty = false;
  }
  FShowTimer->SetEnabled(true);
  ShowTimerTick(FShowTimer.get());
}

void TKyBar::ShowTimerTick(kyplat::TObject* /*Sender*/) {
  if (FPaintBox == nullptr) return;
  // The timer stops at frame 10, so the count rests there; a tick called
  // directly after the end still counts on (and only stops at the int range).
  if (FShowStep < INT32_MAX) ++FShowStep;
  const int k = FShowStep;
  if (k < 10) {
    const long double q = static_cast<long double>(k) / 10.0L;
    FPaintBox->SetEffect(1.0L, q, q * q);
  } else {
    FShowTimer->SetEnabled(false);
    FPaintBox->StopEffect();
  }
  // SetEffect and StopEffect paint: the frame is shown already.
}

}  // namespace kybar
