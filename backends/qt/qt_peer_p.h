// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// TQtPeer: one control's mirror in Qt, and TQtPeerWidget, the widget of every
// peer that is not a native standard control. Internal to the Qt backend.
//
// Widgets by kind:
//   Form                    top-level TQtPeerWidget (client area only; the
//                           window system adds the frame)
//   Container, Panel,       TQtPeerWidget: erased in the control's colour
//   CustomDrawn, Scrolling, (autoFillBackground), the last presented picture
//   Splitter, Image         drawn over it (a panel's has its bevel and
//                           caption), scroll bars as QScrollBar children
//   Button, CheckBox,       QPushButton, QCheckBox, QComboBox, QSlider: they
//   ComboBox, TrackBar      handle their own clicks and report the user's
//                           changes through model::PeerNotify. A check box
//                           grows to show its whole caption; a track bar
//                           keeps to the top of its bounds, as the desktop's
//                           does
//   Label                   QLabel without a background of its own
//
// Every widget has mouse tracking on and Qt::WA_NoMousePropagation set, so each
// pointer event reaches the input filter exactly once.

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "qt_backend.h"
#include "../../platform/controls/control.h"

class QScrollBar;

namespace kyqt {

class TQtPeer;

class TQtPeerWidget final : public QWidget {
 public:
  TQtPeerWidget(TQtPeer& peer, QWidget* parent);
  // The peer is gone; the widget only waits to be deleted.
  void Detach() { FPeer = nullptr; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  TQtPeer* FPeer;
};

class TQtPeer final : public kyplat::TPeer {
 public:
  TQtPeer(TQtBackend& backend, kyplat::TControl& control, kyplat::TPeerKind kind,
          TQtPeer* parent);
  ~TQtPeer() override;
  TQtPeer(const TQtPeer&) = delete;
  TQtPeer& operator=(const TQtPeer&) = delete;

  // ---- TPeer ----
  void SetBounds(const kyplat::TRect& bounds) override;
  void SetVisible(bool visible) override;
  void SetEnabled(bool enabled) override;
  void SetZOrder(int index) override;
  void SetCaption(const std::string& text) override;
  void SetColor(kyplat::TColor color) override;
  void SetFont(const kyplat::TFont& font) override;
  void SetScrollBar(kyplat::TScrollBarKind kind, const kyplat::TScrollBarInfo& info) override;
  void Present(const kyplat::TBitmap& surface) override;
  void PresentPart(const kyplat::TBitmap& surface, const kyplat::TRect& changed) override;
  void Invalidate() override;
  void SetChecked(bool checked) override;
  void SetItems(const std::vector<std::string>& items) override;
  void SetItemIndex(int index) override;
  void SetTrackBar(int min, int max, int position, int frequency) override;
  void SetFocus() override;
  void SetSurfaceScale(double scale) override { FSurfaceScale = scale; }
  double DevicePixelRatio() const override;

  // The window may be on another screen now: when its device pixel ratio
  // changed, every control of its tree hears TPeerNotification::ScaleChanged.
  void ScreenMaybeChanged();
  bool IsTop() const { return FParent == nullptr; }

  kyplat::TControl& Control() const { return FControl; }
  kyplat::TPeerKind Kind() const { return FKind; }
  QWidget* Widget() const { return FWidget.data(); }
  // Where the children's widgets go: the viewport of a scrolling control,
  // else the widget.
  QWidget* ChildHost() const { return FViewport ? FViewport.data() : FWidget.data(); }
  // The peer of the form this control is in (itself for a form), or nullptr.
  TQtPeer* FormPeer();
  // A native standard control: it handles its own clicks.
  bool Native() const;
  // One of this peer's scroll bars.
  bool IsScrollBar(const QWidget* widget) const;

  // ---- From the widget ----
  // Draws the presented picture over the region (the widget's coordinates).
  void PaintSurface(QPainter& painter, const QRegion& region) const;
  // The part of the widget the presented picture covers (PaintSurface draws
  // every pixel of it).
  QRect SurfaceCover() const;
  // The part of a rectangle of our widget that a present or an
  // invalidation changes: less what its children show of their own.
  QRegion OwnRegion(const QRect& r) const;
  // A part of a surface at its own scale, through FRows.
  void DrawRows(QPainter& painter, const kyplat::TBitmap& surface, const QRect& part) const;
  static constexpr int kRowStrip = 64;
  void WidgetResized();
  void WindowMoved();
  // Returns true when the model took the request (the window stays open until
  // the model hides it).
  bool CloseRequested();

  // The backend is being destroyed: the widget goes now, and the peer no
  // longer reaches the backend.
  void BackendGone();
  // A form's widget becomes a child of host (TQtBackend::EmbedForm).
  void Embed(QWidget* host);
  // An embedded form's widget starts this far below the host's top.
  void SetEmbedTop(int top);
  bool Embedded() const { return FEmbedded; }

 private:
  void CreateWidget(QWidget* parent);
  void Track(QWidget* widget);
  void OnScrolled(kyplat::TScrollBarKind kind, int value);
  void Notify(kyplat::TPeerNotification what, int value);
  QScrollBar* EnsureScrollBar(kyplat::TScrollBarKind kind);
  void LayoutScrollBars();
  void LayoutViewport();
  void RaiseScrollBars();
  void Restack(TQtPeer& child, int index);
  // The form's client size with its shown bars, as the window's size.
  QSize FormClientSize() const;
  // Where a child's widget goes: its bounds, adjusted for native widgets
  // whose look does not fit them.
  QRect NativeGeometry() const;
  static int BarIndex(kyplat::TScrollBarKind kind) {
    return kind == kyplat::TScrollBarKind::sbVertical ? 1 : 0;
  }

  TQtBackend* FBackend;
  kyplat::TControl& FControl;
  kyplat::TPeerKind FKind;
  TQtPeer* FParent;
  std::vector<TQtPeer*> FChildren;  // z-order, bottom first, as the widgets stack
  kyplat::TRect FBounds;  // a child's bounds, as the model last set them
  QPointer<QWidget> FWidget;
  QPointer<TQtPeerWidget> FPeerWidget;  // FWidget when it is ours
  QPointer<QScrollBar> FBars[2];         // horizontal, vertical
  // A scrolling control's children live in a viewport: a transparent widget
  // under the scroll bars, so that no bar lies over a child and Qt scrolls a
  // moved child by moving the pixels already on screen (LayoutViewport).
  QPointer<QWidget> FViewport;
  kyplat::TScrollBarInfo FBarInfo[2];
  std::vector<QMetaObject::Connection> FConnections;
  const kyplat::TBitmap* FSurface = nullptr;  // the model keeps it alive for the peer's life
  int FSyncing = 0;  // > 0 while the model's state is pushed into a native widget
  bool FEmbedded = false;  // a form shown inside a host widget
  int FEmbedTop = 0;       // its widget's top in the host
  // Device pixels per surface pixel (a control drawing for a dense screen):
  // the surface is wrapped with this device pixel ratio, so each of its
  // pixels lands on one device pixel.
  double FSurfaceScale = 1;
  double FLastRatio = 1;  // the ratio the controls last heard of
  // The picture's rows on their way to the window, in Qt's 32-bit format
  // (a strip at a time, so it stays small).
  mutable QImage FRows;
};

}  // namespace kyqt
