// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "platform/controls/control.h"

#include <algorithm>
#include <stdexcept>

#include "platform/controls/form.h"
#include "platform/controls/model_p.h"
#include "platform/controls/popupmenu.h"
#include "platform/controls/wincontrol.h"
#include "platform/graphics/bitmap.h"

namespace kyplat {

namespace {
// Fonts that match in these properties count as unchanged: SetFont and ParentFontChanged then
// return before touching the peer, repainting or notifying children.
bool SameFont(const TFont& a, const TFont& b) {
  return a.Name() == b.Name() && a.Height() == b.Height() && a.Height64() == b.Height64() &&
         a.Style() == b.Style() &&
         a.Color() == b.Color();
}
}  // namespace

TControl::TControl(TComponent* owner) : TComponent(owner) {}

// The peer goes while FParent is still set. FParent is cleared before RemoveControl, so the
// parent's code already sees a detached control. In a destructor the virtual DestroyPeerTree
// resolves to TControl's own version, so derived classes must do their extra peer work in their
// own destructors.
TControl::~TControl() {
  detail::ForgetControl(this);
  DestroyPeerTree();
  if (FParent) {
    TWinControl* parent = FParent;
    FParent = nullptr;
    parent->RemoveControl(this);
  }
}

// ---- Bounds ----

void TControl::SetBounds(int left, int top, int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  // Taken after negative sizes became 0 and before the limits apply, so a later difference means
  // the limits or OnCanResize altered the request.
  const int askedWidth = width;
  const int askedHeight = height;
  // A pure move skips the check. FReapplyConstraints lets ConstraintsChanged through with an
  // unchanged size; it is cleared before the handlers run, so a nested SetBounds does not check
  // again without need.
  if (width != FWidth || height != FHeight || FReapplyConstraints) {
    FReapplyConstraints = false;
    TLifeGuard alive(this);
    CheckNewSize(width, height);
    if (!alive) return;
  }
  // Compared after the limits. With width 100 and a maximum of 100, a request for 150 at the same
  // position is clamped to 100 and ends here, with no Resize and no realignment.
  if (left == FLeft && top == FTop && width == FWidth && height == FHeight) {
    // The limits kept the size: a window that asked for another one (a user
    // dragging its edge) is put back to the control's bounds.
    if ((width != askedWidth || height != askedHeight) && FPeer) FPeer->SetBounds(BoundsRect());
    return;
  }
  // Must be worked out before the fields are overwritten below.
  const bool sized = width != FWidth || height != FHeight;
  FLeft = left;
  FTop = top;
  FWidth = width;
  FHeight = height;
  if (FPeer) FPeer->SetBounds(BoundsRect());
  // The hooks below can run handlers that free the control or call SetBounds again. A nested call
  // runs to its end, with its own Resize, before this one goes on, so nothing below relies on the
  // local width and height.
  TLifeGuard alive(this);
  if (sized) {
    SizeChanged();
    if (!alive) return;
    Resize();
    if (!alive) return;
    SizeSettled();
    if (!alive) return;
  }
  // A pure move also gets here: the parent may have to put an aligned control back in its place.
  if (FParent) FParent->RequestAlign(this);
}

void TControl::CheckNewSize(int& width, int& height) {
  TLifeGuard alive(this);
  // When only the constraints changed, the size is the current one and CanResize is not asked;
  // just the limits apply.
  if (width != FWidth || height != FHeight) {
    // CanResize works on copies, so whatever a handler wrote into them is dropped when it refuses
    // the size.
    int w = width, h = height;
    const bool resize = CanResize(w, h);
    if (!alive) return;
    if (!resize) {
      // A refusal also skips the limits: the current size stays exactly as it is.
      width = FWidth;
      height = FHeight;
      return;
    }
    width = std::max(0, w);
    height = std::max(0, h);
  }
  // Local copies: what ConstrainedResize writes into them holds for this one change, and
  // FConstraints keeps its values.
  int minWidth = FConstraints.MinWidth(), minHeight = FConstraints.MinHeight();
  int maxWidth = FConstraints.MaxWidth(), maxHeight = FConstraints.MaxHeight();
  ConstrainedResize(minWidth, minHeight, maxWidth, maxHeight);
  if (!alive) return;
  width = TSizeConstraints::Clamp(width, minWidth, maxWidth);
  height = TSizeConstraints::Clamp(height, minHeight, maxHeight);
}

bool TControl::CanResize(int& newWidth, int& newHeight) {
  TCanResizeEvent handler = FOnCanResize;
  bool resize = true;
  if (handler) handler(this, newWidth, newHeight, resize);
  return resize;
}

void TControl::ConstrainedResize(int& minWidth, int& minHeight, int& maxWidth, int& maxHeight) {
  TConstrainedResizeEvent handler = FOnConstrainedResize;
  if (handler) handler(this, minWidth, minHeight, maxWidth, maxHeight);
}

void TControl::ConstraintsChanged() {
  // Through the virtual SetBounds, so that a control adjusting its size there
  // (an auto-sized image) still has its say.
  FReapplyConstraints = true;
  TLifeGuard alive(this);
  SetBounds(FLeft, FTop, FWidth, FHeight);
  // An overriding SetBounds may return without reaching TControl::SetBounds. Clearing the flag
  // here keeps a later plain move from applying the limits unexpectedly.
  if (alive) FReapplyConstraints = false;
}

void TControl::SizeChanged() {
  if (FSurface) {
    if (!FSurfaceSizeHeld) FSurface->SetSize(FWidth, FHeight);
    // Marked even while the surface size is held, so that the picture is presented again at the
    // new bounds.
    MarkSurfaceChanged();
    Invalidate();
  }
}

void TControl::Resize() {
  TNotifyEvent handler = FOnResize;
  if (handler) handler(this);
}

TPoint TControl::ClientToForm(TPoint p) const {
  // Stops at the control without a parent, so the form's own position on the screen is not added.
  // For a button at (10, 5) in a panel at (20, 30) on a form, the point (1, 1) becomes (31, 36).
  for (const TControl* c = this; c->FParent != nullptr; c = c->FParent) {
    p.X += c->FLeft;
    p.Y += c->FTop;
  }
  return p;
}

TPoint TControl::FormToClient(TPoint p) const {
  // The conversion only shifts points, so its inverse is to subtract where this control's (0, 0)
  // lands.
  const TPoint origin = ClientToForm({0, 0});
  return {p.X - origin.X, p.Y - origin.Y};
}

TForm* TControl::ParentForm() const {
  const TControl* c = this;
  while (c->FParent) c = c->FParent;
  // The topmost control need not be a form: in a detached tree the cast gives nullptr, and callers
  // must check for it.
  return dynamic_cast<TForm*>(const_cast<TControl*>(c));
}

// ---- Tree ----

void TControl::SetParent(TWinControl* parent) {
  if (parent == FParent) return;
  // Both checks come before any change, so a throw leaves the tree as it was. The walk up from the
  // new parent also catches a parent that lies deeper inside this control.
  if (parent && PeerKind() == TPeerKind::Form)
    throw std::logic_error("SetParent: a form is a top-level window");
  for (const TControl* p = parent; p; p = p->FParent)
    if (p == this) throw std::invalid_argument("SetParent: a control cannot be its own parent");
  TLifeGuard alive(this);
  if (FParent) {
    TWinControl* old = FParent;
    // ParentForm walks the FParent chain, so the form has to be told before the link is cut.
    if (TForm* form = ParentForm()) TControlAccess::ControlRemoved(*form, this);
    DestroyPeerTree();
    FParent = nullptr;
    old->RemoveControl(this);
    if (!alive) return;
  }
  if (parent) {
    FParent = parent;
    parent->InsertControl(this);
    // Inherited values are taken over before the peer exists, so that PushPeerState hands the new
    // peer the right colour and font from the start.
    if (FParentColor) ParentColorChanged();
    if (FParentFont) ParentFontChanged();
    if (FParentShowHint) ParentShowHintChanged();
    if (parent->FPeer) CreatePeerTree();
    parent->RequestAlign(this);
  }
  detail::PointerPropertiesChanged();
}

void TControl::BringToFront() {
  if (!FParent) return;
  auto& list = FParent->FControls;
  // The list runs from back to front: its end is the topmost child. Only the order changes here,
  // so the parent link and the peer stay.
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end() || it + 1 == list.end()) return;
  list.erase(it);
  list.push_back(this);
  FParent->PushZOrder();
  detail::PointerPropertiesChanged();
}

void TControl::SendToBack() {
  if (!FParent) return;
  auto& list = FParent->FControls;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end() || it == list.begin()) return;
  list.erase(it);
  list.insert(list.begin(), this);
  FParent->PushZOrder();
  detail::PointerPropertiesChanged();
}

// With FParent cleared, the control's own destructor later makes no RemoveControl call into a
// parent that is already gone.
void TControl::ParentDestroyed() {
  DestroyPeerTree();
  FParent = nullptr;
}

// ---- State ----

bool TControl::Showing() const {
  const TControl* c = this;
  for (; c->FParent; c = c->FParent)
    if (!c->FVisible) return false;
  // The loop leaves the topmost control unchecked. It must be visible and a form, so a control in
  // a detached tree is not showing even if all of its parents are visible.
  return c->FVisible && c->PeerKind() == TPeerKind::Form;
}

void TControl::SetVisible(bool visible) {
  if (visible == FVisible) return;
  FVisible = visible;
  if (FPeer) FPeer->SetVisible(visible);
  TLifeGuard alive(this);
  // FVisible is already false when focus handlers run, so they see the new state. They may free
  // the control, hence the guard.
  if (!visible) {
    LoseFocus();
    if (!alive) return;
  }
  VisibleChanged();
  if (!alive) return;
  if (visible) Invalidate();
  if (FParent) FParent->RequestAlign(this);
  detail::PointerPropertiesChanged();
}

void TControl::SetEnabled(bool enabled) {
  if (enabled == FEnabled) return;
  FEnabled = enabled;
  if (FPeer) FPeer->SetEnabled(enabled);
  if (!enabled) {
    TLifeGuard alive(this);
    LoseFocus();
    if (!alive) return;
  }
  EnabledChanged();
  Invalidate();
}

void TControl::SetAlign(TAlign align) {
  if (align == FAlign) return;
  FAlign = align;
  if (FParent) FParent->RequestAlign(this);
}

void TControl::SetColor(TColor color) {
  if (color == FColor) return;
  FColor = color;
  FParentColor = false;
  if (FPeer) FPeer->SetColor(color);
  Invalidate();
  ColorChanged();
  if (auto* w = dynamic_cast<TWinControl*>(this)) w->NotifyChildren(&TControl::ParentColorChanged);
}

// Turning this off keeps the current colour; turning it on takes the parent's colour at once, or
// on the next SetParent if there is no parent yet.
void TControl::SetParentColor(bool value) {
  if (value == FParentColor) return;
  FParentColor = value;
  if (value && FParent) ParentColorChanged();
}

void TControl::ParentColorChanged() {
  // The spread down the tree ends at a control that has its own colour or already shows the
  // parent's; nothing below it is notified from here. FParentColor stays on, unlike in SetColor.
  if (!FParentColor || !FParent || FParent->FColor == FColor) return;
  FColor = FParent->FColor;
  if (FPeer) FPeer->SetColor(FColor);
  Invalidate();
  ColorChanged();
  if (auto* w = dynamic_cast<TWinControl*>(this)) w->NotifyChildren(&TControl::ParentColorChanged);
}

void TControl::SetFont(const TFont& font) {
  if (SameFont(font, FFont)) return;
  FFont.Assign(font);
  FParentFont = false;
  if (FPeer) FPeer->SetFont(FFont);
  Invalidate();
  FontChanged();
  if (auto* w = dynamic_cast<TWinControl*>(this)) w->NotifyChildren(&TControl::ParentFontChanged);
}

void TControl::SetParentFont(bool value) {
  if (value == FParentFont) return;
  FParentFont = value;
  if (value && FParent) ParentFontChanged();
}

void TControl::ParentFontChanged() {
  // Same stopping rule as for colours, with SameFont as the test for "already equal".
  if (!FParentFont || !FParent || SameFont(FParent->FFont, FFont)) return;
  FFont.Assign(FParent->FFont);
  if (FPeer) FPeer->SetFont(FFont);
  Invalidate();
  FontChanged();
  if (auto* w = dynamic_cast<TWinControl*>(this)) w->NotifyChildren(&TControl::ParentFontChanged);
}

void TControl::SetCursor(TCursor cursor) {
  if (cursor == FCursor) return;
  FCursor = cursor;
  detail::PointerPropertiesChanged();
}

void TControl::SetHint(std::string hint) {
  if (hint == FHint) return;
  FHint = std::move(hint);
  detail::PointerPropertiesChanged();
}

void TControl::SetHintArea(const TRect& area) {
  if (area == FHintArea) return;
  FHintArea = area;
  detail::PointerPropertiesChanged();
}

void TControl::SetShowHint(bool value) {
  if (value == FShowHint) return;
  FShowHint = value;
  FParentShowHint = false;
  if (auto* w = dynamic_cast<TWinControl*>(this))
    w->NotifyChildren(&TControl::ParentShowHintChanged);
  detail::PointerPropertiesChanged();
}

void TControl::SetParentShowHint(bool value) {
  if (value == FParentShowHint) return;
  FParentShowHint = value;
  if (value && FParent) {
    ParentShowHintChanged();
    detail::PointerPropertiesChanged();
  }
}

// Calls itself down the tree without reporting PointerPropertiesChanged; the setters and SetParent
// report it once, after the whole subtree is up to date.
void TControl::ParentShowHintChanged() {
  if (!FParentShowHint || !FParent || FParent->FShowHint == FShowHint) return;
  FShowHint = FParent->FShowHint;
  if (auto* w = dynamic_cast<TWinControl*>(this))
    w->NotifyChildren(&TControl::ParentShowHintChanged);
}

// The raw pointer is not cleared when the menu is freed; the guard tells whether it may still be
// used. Read the menu through this method, not through FPopupMenu.
TPopupMenu* TControl::PopupMenu() const { return FPopupMenuAlive ? FPopupMenu : nullptr; }

void TControl::SetPopupMenu(TPopupMenu* menu) {
  FPopupMenu = menu;
  FPopupMenuAlive = TLifeGuard(menu);
}

void TControl::SetCaption(std::string caption) {
  if (caption == FCaption) return;
  FCaption = std::move(caption);
  if (FPeer) FPeer->SetCaption(FCaption);
  Invalidate();
  TextChanged();
}

// ---- Painting ----

void TControl::Invalidate() {
  // FInvalid keeps a control from being queued twice: further calls do nothing until PaintMessage
  // clears it. A control without a surface leaves repainting to its peer.
  if (FSurface) {
    if (!FInvalid) {
      FInvalid = true;
      detail::QueuePaint(this);
    }
  } else if (FPeer) {
    FPeer->Invalidate();
  }
}

void TControl::Update() {
  if (FSurface && FInvalid) PaintMessage();
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

bool TControl::EraseBackground() { return false; }

void TControl::PaintMessage() {
  // Cleared before any drawing, so an Invalidate made during Paint queues another paint instead of
  // being lost.
  FInvalid = false;
  if (!FSurface) return;
  TLifeGuard alive(this);
  if (!EraseBackground()) {
    if (!alive) return;
    TCanvas& canvas = SurfaceCanvas();
    // Brush and clip region persist on the canvas between paints. The erase has to cover the whole
    // surface whatever clip was left there, and Paint must then find both as they were.
    const TBrush saved = canvas.Brush();
    const auto clip = canvas.ClipRegion();
    canvas.SetClipRegion(std::nullopt);
    canvas.Brush().SetColor(FColor);
    canvas.FillRect(Rect(0, 0, FSurface->Width(), FSurface->Height()));
    canvas.Brush() = saved;
    canvas.SetClipRegion(clip);
  }
  if (!alive) return;
  Paint();
  if (!alive) return;
  TControlAccess::Present(*this);
}

void TControl::EnableSurface() {
  if (FSurface) return;
  // Fields start at 0, so a surface made in a constructor is usually empty at first; SizeChanged
  // resizes it later.
  FSurface = std::make_unique<TBitmap>(FWidth, FHeight, TPixelFormat::pf24bit);
  MarkSurfaceChanged();
  Invalidate();
}

TCanvas& TControl::SurfaceCanvas() {
  if (!FSurface) throw std::logic_error("Canvas: the control is not custom-drawn");
  // The whole surface is marked when the canvas is asked for, not when something is drawn on it.
  MarkSurfaceChanged();
  return FSurface->Canvas();
}

void TControl::MarkSurfaceChanged() {
  FSurfaceAllChanged = true;
  // FSurfaceChanged also means "already queued", so several drawings before one present make a
  // single queue entry.
  if (!FSurfaceChanged) {
    FSurfaceChanged = true;
    detail::QueuePresent(this);
  }
}

namespace {
// The smallest rectangle holding both (neither empty).
TRect Hull(const TRect& a, const TRect& b) {
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
          std::max(a.Bottom, b.Bottom)};
}
}  // namespace

void TControl::MarkSurfaceChanged(const TRect& part) {
  // An empty part must not reach Hull, which would stretch the union to the part's corners.
  if (part.IsEmpty()) return;
  if (!FSurfaceChanged) {
    FSurfaceChanged = true;
    FSurfaceAllChanged = false;
    FSurfaceDirty = part;
    detail::QueuePresent(this);
  } else if (!FSurfaceAllChanged) {
    // The union is one rectangle: (0, 0, 10, 10) and (20, 5, 30, 15) give (0, 0, 30, 15),
    // including pixels that did not change.
    FSurfaceDirty = FSurfaceDirty.IsEmpty() ? part : Hull(FSurfaceDirty, part);
  }
}

void TControl::ShowInstead(const TBitmap* picture) {
  // The pointer alone is compared, so passing the same picture again after changing its pixels
  // presents nothing.
  if (!FSurface || picture == FShownInstead) return;
  FShownInstead = picture;
  MarkSurfaceChanged();
  // At once: the picture shown until now may go as soon as this returns.
  TControlAccess::Present(*this);
}

void TControlAccess::Present(TControl& c) {
  const bool all = c.FSurfaceAllChanged;
  // The flags are cleared even when there is no peer to receive the picture. Nothing is lost:
  // PushPeerState marks everything changed once a peer exists.
  c.FSurfaceChanged = false;
  c.FSurfaceAllChanged = false;
  const TBitmap* picture = c.FShownInstead ? c.FShownInstead : c.FSurface.get();
  if (!c.FPeer || !picture) return;
  // The marked part may reach past the picture now shown, for instance after the surface shrank,
  // so it is cut to the picture's size.
  const TRect part = Intersect(c.FSurfaceDirty, Rect(0, 0, picture->Width(), picture->Height()));
  c.FSurfaceDirty = {};
  if (all)
    c.FPeer->Present(*picture);
  else if (!part.IsEmpty())
    c.FPeer->PresentPart(*picture, part);
}

// ---- Events ----

void TControl::MouseMove(TShiftState shift, int x, int y) {
  TMouseMoveEvent handler = FOnMouseMove;
  if (handler) handler(this, shift, x, y);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TMouseEvent handler = FOnMouseDown;
  if (handler) handler(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TMouseEvent handler = FOnMouseUp;
  if (handler) handler(this, button, shift, x, y);
}

void TControl::Click() {
  TNotifyEvent handler = FOnClick;
  if (handler) handler(this);
}

void TControl::DblClick() {
  TNotifyEvent handler = FOnDblClick;
  if (handler) handler(this);
}

// The wheel's turns add up, and each full notch (120) gives one
// MouseWheelDown or MouseWheelUp: a fine-grained wheel's small steps make one
// event a notch, a fast turn of two notches two. No wheel turns more than
// kWheelNotchesAtOnce notches between two events: what one event holds
// beyond that gives no more notch events (the work of one event stays
// bounded, whatever delta it carries).
bool TControl::MouseWheel(TShiftState shift, int delta, TPoint pos) {
  TMouseWheelEvent handler = FOnMouseWheel;
  bool handled = false;
  TLifeGuard alive(this);
  if (handler) handler(this, shift, delta, pos, handled);
  if (handled || !alive) return handled;
  constexpr std::int64_t most = std::int64_t{kWheelNotchesAtOnce} * kWheelNotch;
  // The extra kWheelNotch - 1 keeps a partial notch while the loop below runs at most
  // kWheelNotchesAtOnce times. The sum is made in 64 bits, so a large delta cannot overflow it.
  FWheelAccumulator = std::clamp<std::int64_t>(FWheelAccumulator + delta, -most - (kWheelNotch - 1),
                                               most + (kWheelNotch - 1));
  // With 100 left over and a delta of 50, the sum 150 gives one MouseWheelUp and leaves 30. The
  // answer of the last notch is returned; an event that completes no notch returns false.
  while (FWheelAccumulator <= -kWheelNotch || FWheelAccumulator >= kWheelNotch) {
    const bool down = FWheelAccumulator < 0;
    FWheelAccumulator += down ? kWheelNotch : -kWheelNotch;
    handled = down ? MouseWheelDown(shift, pos) : MouseWheelUp(shift, pos);
    if (!alive) return handled;
  }
  return handled;
}

void TControl::SetTabOrder(int value) {
  // One counter for all controls. There is no early return for an equal number, because setting
  // the same number again must renew the stamp to move the control ahead of its siblings.
  static std::uint64_t stamps = 0;
  FTabOrder = value;
  FTabOrderStamp = ++stamps;
}

void TControl::LoseFocus() {
  TForm* form = ParentForm();
  if (!form || form == this || Destroying()) return;
  // Walks up from the focused control, so hiding or disabling a panel also takes the focus from a
  // control deep inside it.
  for (const TControl* c = form->ActiveControl(); c; c = c->Parent())
    if (c == this) {
      form->SetActiveControl(nullptr);
      return;
    }
}

bool TControl::MouseWheelDown(TShiftState shift, TPoint pos) {
  TMouseWheelUpDownEvent handler = FOnMouseWheelDown;
  bool handled = false;
  if (handler) handler(this, shift, pos, handled);
  return handled;
}

bool TControl::MouseWheelUp(TShiftState shift, TPoint pos) {
  TMouseWheelUpDownEvent handler = FOnMouseWheelUp;
  bool handled = false;
  if (handler) handler(this, shift, pos, handled);
  return handled;
}

bool TControl::ContextPopup(TPoint pos) {
  TContextPopupEvent handler = FOnContextPopup;
  bool handled = false;
  if (handler) handler(this, pos, handled);
  return handled;
}

bool TControl::ContextMenu(TPoint formPos) {
  TLifeGuard alive(this);
  // ContextPopup gets client coordinates, while the menu below gets the form's. The menu is read
  // only after the handler has run, so a handler can choose it and return unhandled.
  if (ContextPopup(FormToClient(formPos))) return true;
  if (!alive) return false;
  TPopupMenu* menu = PopupMenu();
  TForm* form = ParentForm();
  if (!menu || !form) return false;
  menu->Popup(*form, formPos);
  return true;
}

void TControl::PeerNotify(TPeerNotification, int) {}

void TControl::MouseLeave() {
  if (FParent) FParent->MouseLeave();
}

// ---- Peer ----

void TControl::CreatePeerTree() {
  if (FPeer) return;
  TPeer* parentPeer = FParent ? FParent->FPeer.get() : nullptr;
  // Only a form can have a peer without a parent peer; other controls stay without one until their
  // parent has its own.
  if (!parentPeer && PeerKind() != TPeerKind::Form) return;
  FPeer = CurrentBackend().CreatePeer(*this, PeerKind(), parentPeer);
  if (!FPeer) return;
  detail::PeerCreated();
  // The common state goes first, so that a PeerCreated override works on a peer that already has
  // its bounds, font and caption.
  PushPeerState();
  PeerCreated(*FPeer);
}

void TControl::DestroyPeerTree() {
  // The early return keeps each PeerDestroyed matched to an earlier PeerCreated, however often
  // this is called.
  if (!FPeer) return;
  FPeer.reset();
  detail::PeerDestroyed();
}

void TControl::SetSurfaceScale(double scale) {
  if (scale == FSurfaceScale) return;
  // Stored even without a peer; PushPeerState hands it over later.
  FSurfaceScale = scale;
  if (FPeer) FPeer->SetSurfaceScale(scale);
}

double TControl::ScreenScale() const { return FPeer ? FPeer->DevicePixelRatio() : 1.0; }

void TControl::PushPeerState() {
  if (!FPeer) return;
  if (FSurfaceScale != 1) FPeer->SetSurfaceScale(FSurfaceScale);
  FPeer->SetBounds(BoundsRect());
  FPeer->SetColor(FColor);
  FPeer->SetFont(FFont);
  FPeer->SetCaption(FCaption);
  FPeer->SetEnabled(FEnabled);
  if (FParent) FPeer->SetZOrder(FParent->IndexOfControl(this));
  if (FSurface) {
    // A new peer has no earlier picture to update, so the whole picture must go, not just the
    // dirty part.
    FSurfaceAllChanged = true;
    TControlAccess::Present(*this);
  }
  // Visibility comes last, so that the window appears with its bounds and contents already in
  // place.
  FPeer->SetVisible(FVisible);
}

}  // namespace kyplat
