// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// TControl: a visible element inside a window. It has bounds in its parent's
// client coordinates, a parent (a TWinControl, not its owner), visibility,
// enabling, alignment, colour and font that can follow the parent, a cursor, a
// hint, control style flags and the mouse events. Every control that has a
// parent with a peer has a peer of its own in the backend, which mirrors it.
//
// Size changes through any setter call Resize() synchronously when the size
// really changed; Resize may change bounds again (re-entrancy is expected).
// Before a new size is taken, OnCanResize may change or refuse it (refused:
// the size stays, a new position is still taken), then Constraints() clamp
// it, with the limits OnConstrainedResize hands back for that change. A
// control placed by its parent's alignment keeps its clamped size there.
//
// Painting. A custom-drawn control (TCustomControl, TGraphicControl) owns a
// 24-bit surface of its own size. Drawing on its Canvas() is what the window
// shows: the model presents a changed surface to the backend before the next
// event is handled. Invalidate() marks the control for painting; Update()
// delivers the paint message at once if it is marked; otherwise the model
// delivers it after the current event. The paint message: if EraseBackground()
// is not handled, fill the surface with Color; then Paint(); then present.
//
// Events are raised from a copy of the handler, and nothing of the control is
// touched after its handler returns, so a handler may free its own control.

#include <memory>
#include <string>

#include <cstdint>

#include "../backend.h"
#include "component.h"
#include "cursor.h"
#include "sizeconstraints.h"
#include "types.h"
#include "../graphics/canvas.h"
#include "../graphics/color.h"
#include "../graphics/geometry.h"
#include "kybar_export.h"

namespace kyplat {

class TBitmap;
class TForm;
class TPopupMenu;
class TWinControl;
struct TControlAccess;

class KYBAR_EXPORT TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  // ---- Bounds (parent's client coordinates) ----
  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetLeft(int left) { SetBounds(left, FTop, FWidth, FHeight); }
  void SetTop(int top) { SetBounds(FLeft, top, FWidth, FHeight); }
  void SetWidth(int width) { SetBounds(FLeft, FTop, width, FHeight); }
  void SetHeight(int height) { SetBounds(FLeft, FTop, FWidth, height); }
  // Negative sizes count as 0.
  virtual void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
  // The size limits (see sizeconstraints.h); a change applies them at once.
  TSizeConstraints& Constraints() { return FConstraints; }
  const TSizeConstraints& Constraints() const { return FConstraints; }

  // The client area in the control's own coordinates: the whole control by
  // default; a form leaves out its frame, a scrolling control its shown bars.
  virtual TRect ClientRect() const { return Rect(0, 0, FWidth, FHeight); }
  int ClientWidth() const { return ClientRect().Width(); }
  int ClientHeight() const { return ClientRect().Height(); }
  // Change the size so that the client area gets the given extent.
  void SetClientWidth(int width) { SetWidth(FWidth - ClientWidth() + width); }
  void SetClientHeight(int height) { SetHeight(FHeight - ClientHeight() + height); }

  // Conversions between this control's client coordinates and those of the
  // top-level form's client area (where backends report the pointer).
  TPoint ClientToForm(TPoint p) const;
  TPoint FormToClient(TPoint p) const;
  // The top-level form this control is in (itself for a form), or nullptr.
  TForm* ParentForm() const;

  // ---- Tree ----
  TWinControl* Parent() const { return FParent; }
  // Appends the control on top of the new parent's children; nullptr detaches.
  void SetParent(TWinControl* parent);
  void BringToFront();
  void SendToBack();

  // ---- State ----
  bool Visible() const { return FVisible; }
  void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible, and every parent up to a visible form too.
  bool Showing() const;
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool enabled);
  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign align);

  TColor Color() const { return FColor; }
  // Turns ParentColor off (when the colour really changes) and passes the
  // colour to the children that follow their parent's colour.
  void SetColor(TColor color);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool value);
  const TFont& Font() const { return FFont; }
  void SetFont(const TFont& font);
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool value);

  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor cursor);
  const std::string& Hint() const { return FHint; }
  void SetHint(std::string hint);
  // The part of the client area that the hint is about (the object under the
  // pointer); the hint window is placed so that it does not cover it. Empty
  // (the default): only the pointer's place counts.
  const TRect& HintArea() const { return FHintArea; }
  void SetHintArea(const TRect& area);
  // The effective switch: the parent's while ParentShowHint is on.
  bool ShowHint() const { return FShowHint; }
  // Turns ParentShowHint off.
  void SetShowHint(bool value);
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool value);

  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool value) { FTabStop = value; }
  // The place among the parent's windowed children when Tab moves the focus
  // (form.h): lower first; -1 (never set) after the numbered ones. Setting a
  // number that a sibling has puts the control before that sibling, as the
  // desktop library's renumbering does; the siblings' numbers stay as set.
  int TabOrder() const { return FTabOrder; }
  void SetTabOrder(int value);

  TControlStyle ControlStyle() const { return FControlStyle; }
  void SetControlStyle(TControlStyle style) { FControlStyle = style; }

  const std::string& Caption() const { return FCaption; }
  void SetCaption(std::string caption);

  // The menu shown when the right button is released over the control and
  // OnContextPopup leaves it unhandled; nullptr for none. Not owned: a menu
  // that is freed is no longer the control's.
  TPopupMenu* PopupMenu() const;
  void SetPopupMenu(TPopupMenu* menu);

  // ---- Painting ----
  void Invalidate();
  void Update();
  // Invalidate + Update.
  virtual void Repaint();
  // The background erase. Return true when the control dealt with its
  // background itself. The default returns false: the control's window is
  // erased in Color (a custom control's surface before Paint, other windows by
  // the backend).
  virtual bool EraseBackground();
  // A custom-drawn control's surface, nullptr for others.
  const TBitmap* Surface() const { return FSurface.get(); }
  // A backend is about to read this part of the picture the control shows
  // (in that picture's pixels). A control that leaves parts of its surface
  // undrawn until they are needed draws them now; it returns the part it drew
  // (empty: none). The default draws nothing.
  virtual TRect CompleteShown(const TRect& part) {
    (void)part;
    return {};
  }

  // ---- Events ----
  const TMouseMoveEvent& OnMouseMove() const { return FOnMouseMove; }
  void SetOnMouseMove(TMouseMoveEvent e) { FOnMouseMove = std::move(e); }
  const TMouseEvent& OnMouseDown() const { return FOnMouseDown; }
  void SetOnMouseDown(TMouseEvent e) { FOnMouseDown = std::move(e); }
  const TMouseEvent& OnMouseUp() const { return FOnMouseUp; }
  void SetOnMouseUp(TMouseEvent e) { FOnMouseUp = std::move(e); }
  const TMouseWheelEvent& OnMouseWheel() const { return FOnMouseWheel; }
  void SetOnMouseWheel(TMouseWheelEvent e) { FOnMouseWheel = std::move(e); }
  const TMouseWheelUpDownEvent& OnMouseWheelDown() const { return FOnMouseWheelDown; }
  void SetOnMouseWheelDown(TMouseWheelUpDownEvent e) { FOnMouseWheelDown = std::move(e); }
  const TMouseWheelUpDownEvent& OnMouseWheelUp() const { return FOnMouseWheelUp; }
  void SetOnMouseWheelUp(TMouseWheelUpDownEvent e) { FOnMouseWheelUp = std::move(e); }
  const TNotifyEvent& OnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent e) { FOnClick = std::move(e); }
  const TNotifyEvent& OnDblClick() const { return FOnDblClick; }
  void SetOnDblClick(TNotifyEvent e) { FOnDblClick = std::move(e); }
  const TContextPopupEvent& OnContextPopup() const { return FOnContextPopup; }
  void SetOnContextPopup(TContextPopupEvent e) { FOnContextPopup = std::move(e); }
  const TNotifyEvent& OnResize() const { return FOnResize; }
  void SetOnResize(TNotifyEvent e) { FOnResize = std::move(e); }
  const TCanResizeEvent& OnCanResize() const { return FOnCanResize; }
  void SetOnCanResize(TCanResizeEvent e) { FOnCanResize = std::move(e); }
  const TConstrainedResizeEvent& OnConstrainedResize() const { return FOnConstrainedResize; }
  void SetOnConstrainedResize(TConstrainedResizeEvent e) { FOnConstrainedResize = std::move(e); }

  // ---- Peer ----
  TPeer* Peer() const { return FPeer.get(); }
  virtual TPeerKind PeerKind() const { return TPeerKind::CustomDrawn; }
  // True for controls that are native widgets under a backend with
  // NativeStandardControls(): the model then leaves their clicks to the peer.
  virtual bool NativeInput() const { return false; }

  // The mouse-leave notification: the pointer left this control. The default
  // passes it on to the parent; a control handles it by overriding.
  virtual void MouseLeave();
  // The pointer entered this control (no default action).
  virtual void MouseEnter() {}

 protected:
  // The size notification; raises OnResize.
  virtual void Resize();
  // Raises OnCanResize with the proposed size; false refuses it.
  virtual bool CanResize(int& newWidth, int& newHeight);
  // Raises OnConstrainedResize with the limits of one size change.
  virtual void ConstrainedResize(int& minWidth, int& minHeight, int& maxWidth, int& maxHeight);
  // Raise OnMouseMove / OnMouseDown / OnMouseUp / OnClick / OnDblClick.
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void Click();
  virtual void DblClick();
  // Raises OnMouseWheel, and then, unless it was handled, MouseWheelDown for
  // a negative delta or MouseWheelUp for a positive one. Returns true when
  // handled (the wheel then goes no further up the parent chain). pos is in
  // the control's client coordinates.
  virtual bool MouseWheel(TShiftState shift, int delta, TPoint pos);
  // Raise OnMouseWheelDown / OnMouseWheelUp; return true when handled.
  virtual bool MouseWheelDown(TShiftState shift, TPoint pos);
  virtual bool MouseWheelUp(TShiftState shift, TPoint pos);
  // Raises OnContextPopup (pos in client coordinates); returns true when
  // handled.
  virtual bool ContextPopup(TPoint pos);
  // Input a native peer reports.
  virtual void PeerNotify(TPeerNotification what, int value);

  // Draws on the surface; called by the paint message. No default drawing.
  virtual void Paint() {}
  // The paint message (erase, Paint, present). Custom-drawn controls only.
  virtual void PaintMessage();

  // Change hooks for derived controls (default: nothing but what the model
  // needs).
  virtual void ColorChanged() {}
  virtual void FontChanged() {}
  virtual void TextChanged() {}
  virtual void EnabledChanged() {}
  virtual void VisibleChanged() {}
  // Called after the peer was created and the common state pushed; push the
  // control's own state (items, checked state ...).
  virtual void PeerCreated(TPeer& /*peer*/) {}

  // The size changed (before Resize): the surface follows, windowed controls
  // realign their children.
  virtual void SizeChanged();
  // After Resize() of a size change: scrolling controls update their bars
  // here, so that Resize sees the bars as they were (the window system's
  // order), and a bar that then changes delivers a Resize of its own.
  virtual void SizeSettled() {}

  // Custom-drawn controls call this in their constructor: the control gets a
  // surface that follows its size.
  void EnableSurface();
  // The surface's canvas; marks the surface changed (to be presented).
  TCanvas& SurfaceCanvas();
  // The surface itself, for a control that draws into its rows or canvas
  // directly and says what it changed with MarkSurfaceChanged.
  TBitmap* SurfaceBitmap() { return FSurface.get(); }
  // The part of the shown picture that changed: the next present hands the
  // backend the union of these parts (the whole picture after anything drew
  // through SurfaceCanvas).
  void MarkSurfaceChanged(const TRect& part);
  // Shows another picture instead of the surface (nullptr: the surface
  // again). The backend gets it at once; it must live until the control shows
  // something else.
  void ShowInstead(const TBitmap* picture);
  const TBitmap* ShownInstead() const { return FShownInstead; }
  // While held, a size change leaves the surface's size alone (a control
  // whose surface is being drawn).
  void HoldSurfaceSize(bool hold) { FSurfaceSizeHeld = hold; }
  // Device pixels of the surface per pixel of the control (1 unless set): a
  // control drawing for a dense screen keeps a surface this much larger than
  // its bounds and sizes it itself (HoldSurfaceSize); the backend shows it at
  // the control's bounds, one surface pixel per device pixel.
  void SetSurfaceScale(double scale);
 public:
  double SurfaceScale() const { return FSurfaceScale; }
  // The device pixel ratio of the screen the control's window is on (1
  // without a peer). A change arrives as TPeerNotification::ScaleChanged.
  double ScreenScale() const;
 protected:

  // Peer life (TWinControl extends these to its children).
  virtual void CreatePeerTree();
  virtual void DestroyPeerTree();
  // Pushes bounds, visibility ... to the peer.
  void PushPeerState();
  // Raw detach from a dying parent: no notifications, peer gone.
  virtual void ParentDestroyed();

 private:
  friend class TWinControl;
  friend struct TControlAccess;

  void ParentColorChanged();
  void ParentFontChanged();
  void ParentShowHintChanged();
  void MarkSurfaceChanged();
  // Hidden or disabled: the form's ActiveControl, if it is this control or
  // inside it, becomes none (OnExit is raised as for any focus change).
  void LoseFocus();
  // OnCanResize, then the constraints: the size SetBounds takes.
  void CheckNewSize(int& width, int& height);
  // The constraints changed: apply them to the current size.
  void ConstraintsChanged();
  // The context menu request of a right-button release at a point of the
  // form: ContextPopup, then the popup menu. Returns true when handled.
  bool ContextMenu(TPoint formPos);

  int FLeft = 0;
  int FTop = 0;
  int FWidth = 0;
  int FHeight = 0;
  TWinControl* FParent = nullptr;
  bool FVisible = true;
  bool FEnabled = true;
  TAlign FAlign = alNone;
  TColor FColor = clBtnFace;
  bool FParentColor = true;
  TFont FFont;
  bool FParentFont = true;
  TCursor FCursor = crDefault;
  std::string FHint;
  TRect FHintArea{};
  bool FShowHint = false;
  bool FParentShowHint = true;
  bool FTabStop = false;
  int FTabOrder = -1;
  std::uint64_t FTabOrderStamp = 0;  // when TabOrder was set; later goes first among equals
  TControlStyle FControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  std::string FCaption;
  TSizeConstraints FConstraints{*this};
  bool FReapplyConstraints = false;  // SetBounds applies them to an unchanged size
  std::int64_t FWheelAccumulator = 0;  // wheel turns not yet a whole notch
  TPopupMenu* FPopupMenu = nullptr;
  TLifeGuard FPopupMenuAlive{nullptr};

  TMouseMoveEvent FOnMouseMove;
  TMouseEvent FOnMouseDown;
  TMouseEvent FOnMouseUp;
  TMouseWheelEvent FOnMouseWheel;
  TMouseWheelUpDownEvent FOnMouseWheelDown;
  TMouseWheelUpDownEvent FOnMouseWheelUp;
  TNotifyEvent FOnClick;
  TNotifyEvent FOnDblClick;
  TContextPopupEvent FOnContextPopup;
  TNotifyEvent FOnResize;
  TCanResizeEvent FOnCanResize;
  TConstrainedResizeEvent FOnConstrainedResize;

  std::unique_ptr<TPeer> FPeer;
  std::unique_ptr<TBitmap> FSurface;
  bool FInvalid = false;         // waiting for the paint message
  bool FSurfaceChanged = false;  // drawn since the last present
  bool FSurfaceAllChanged = false;  // ... anywhere, or only in FSurfaceDirty
  TRect FSurfaceDirty{};
  const TBitmap* FShownInstead = nullptr;
  bool FSurfaceSizeHeld = false;
  double FSurfaceScale = 1;
};

}  // namespace kyplat
