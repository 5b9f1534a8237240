// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "backends/qt/qt_peer_p.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KYQT_SSSE3 1
#else
#define KYQT_SSSE3 0
#endif

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMoveEvent>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTransform>

#include "backends/qt/qt_convert_p.h"
#include "platform/controls/component.h"
#include "platform/controls/form.h"
#include "platform/graphics/bitmap.h"

namespace kyqt {

using namespace kyplat;

namespace {

// Lines a click on a scroll bar's arrow moves, as the desktop library's
// scroll bars do by default.
constexpr int kScrollBarLine = 8;

#if KYQT_SSSE3
// The first pixels of RowToRgb32 four at a time with a byte shuffle; it
// stops where a 16-byte read would pass the row's last pixel. Returns how
// many it did.
__attribute__((target("ssse3"))) int RowToRgb32Shuffled(const std::uint8_t* from,
                                                         std::uint32_t* to, int count) {
  const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xff000000u));
  int i = 0;
  for (; i + 6 <= count; i += 4) {
    const __m128i v =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 3 * static_cast<std::size_t>(i)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                     _mm_or_si128(_mm_shuffle_epi8(v, spread), opaque));
  }
  return i;
}
#endif

// One row of 24-bit pixels (blue, green, red) as 0xffRRGGBB.
void RowToRgb32(const std::uint8_t* from, std::uint32_t* to, int count) {
  int i = 0;
#if KYQT_SSSE3
  static const bool shuffles = __builtin_cpu_supports("ssse3");
  if (shuffles) i = RowToRgb32Shuffled(from, to, count);
#endif
  if constexpr (std::endian::native == std::endian::little) {
    // Four pixels from three words: b0 g0 r0 b1 | g1 r1 b2 g2 | r2 b3 g3 r3.
    for (; i + 4 <= count; i += 4) {
      const std::uint8_t* p = from + 3 * static_cast<std::size_t>(i);
      std::uint32_t a = 0, b = 0, c = 0;
      std::memcpy(&a, p, 4);
      std::memcpy(&b, p + 4, 4);
      std::memcpy(&c, p + 8, 4);
      to[i] = a | 0xff000000u;
      to[i + 1] = (a >> 24) | (b << 8) | 0xff000000u;
      to[i + 2] = (b >> 16) | (c << 16) | 0xff000000u;
      to[i + 3] = (c >> 8) | 0xff000000u;
    }
  }
  for (; i < count; ++i) {
    const std::uint8_t* p = from + 3 * static_cast<std::size_t>(i);
    to[i] = 0xff000000u | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
  }
}

// The style paints every pixel of a scroll bar like this one: tried once
// per style and orientation, on a bar of its own drawn over two different
// colours (a pixel that differs let the colour through).
bool PaintsWhole(const QScrollBar& bar) {
  struct TTried {
    QPointer<QStyle> Style;
    Qt::Orientation Orientation;
    bool Whole;
  };
  static std::vector<TTried> tried;
  QStyle* style = bar.style();
  for (const TTried& t : tried)
    if (t.Style == style && t.Orientation == bar.orientation()) return t.Whole;
  QScrollBar probe(bar.orientation());
  probe.setStyle(style);
  probe.setPalette(bar.palette());
  probe.resize(bar.orientation() == Qt::Vertical ? QSize(kScrollBarSize, 120)
                                                 : QSize(120, kScrollBarSize));
  probe.setRange(0, 100);
  probe.setPageStep(30);
  probe.setValue(20);
  QImage over[2];
  const QRgb keys[2] = {0xffff00ffu, 0xff00ff00u};
  for (int i = 0; i < 2; ++i) {
    over[i] = QImage(probe.size(), QImage::Format_RGB32);
    over[i].fill(keys[i]);
    probe.render(&over[i], QPoint(), QRegion(), QWidget::RenderFlags());
  }
  const bool whole = over[0] == over[1];
  tried.push_back({style, bar.orientation(), whole});
  return whole;
}

// The style draws a scroll bar at an end of its range otherwise than a
// value away from it (an arrow disabled, say), the thumb standing on the
// same pixels: tried once per style and orientation, as PaintsWhole.
bool EndsShow(const QScrollBar& bar) {
  struct TTried {
    QPointer<QStyle> Style;
    Qt::Orientation Orientation;
    bool Show;
  };
  static std::vector<TTried> tried;
  QStyle* style = bar.style();
  for (const TTried& t : tried)
    if (t.Style == style && t.Orientation == bar.orientation()) return t.Show;
  QScrollBar probe(bar.orientation());
  probe.setStyle(style);
  probe.setPalette(bar.palette());
  probe.resize(bar.orientation() == Qt::Vertical ? QSize(kScrollBarSize, 120)
                                                 : QSize(120, kScrollBarSize));
  constexpr int kLong = 100000;  // the thumb rounded to the nearest pixel
  probe.setRange(0, kLong);
  probe.setPageStep(30);
  const int values[4] = {0, 1, kLong, kLong - 1};
  QImage at[4];
  for (int i = 0; i < 4; ++i) {
    probe.setValue(values[i]);
    at[i] = QImage(probe.size(), QImage::Format_RGB32);
    at[i].fill(0xff000000u);
    probe.render(&at[i], QPoint(), QRegion(), QWidget::RenderFlags());
  }
  const bool show = at[0] != at[1] || at[2] != at[3];
  tried.push_back({style, bar.orientation(), show});
  return show;
}

// A scroll bar that repaints on a change of its value only when the change
// shows: the thumb moved by a pixel or more, or the value reached or left an
// end where the style draws the ends (EndsShow). A scroll
// through long content moves the thumb by less than a pixel a wheel notch,
// and each repaint through the style costs more than the rows the notch
// brings into view. Every other change (range, page, orientation, hover,
// size) repaints as Qt does.
class TQtScrollBar final : public QScrollBar {
 public:
  TQtScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

 protected:
  void sliderChange(SliderChange change) override {
    const TLook look = Look();
    if (change == SliderValueChange && look == FShown) return;
    FShown = look;
    QScrollBar::sliderChange(change);
  }
  void paintEvent(QPaintEvent* event) override {
    FShown = Look();
    QScrollBar::paintEvent(event);
  }

 private:
  // What the style's picture of the bar follows, the value standing for
  // the thumb's place and the ends.
  struct TLook {
    QRect Rect, Thumb;
    int State = 0, Active = 0, Minimum = 0, Maximum = 0, Page = 0;
    bool AtMinimum = false, AtMaximum = false, Down = false;
    bool operator==(const TLook&) const = default;
  };
  TLook Look() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    TLook look;
    look.Rect = option.rect;
    look.Thumb = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider,
                                         this);
    look.State = static_cast<int>(option.state);
    look.Active = static_cast<int>(option.activeSubControls);
    look.Minimum = option.minimum;
    look.Maximum = option.maximum;
    look.Page = option.pageStep;
    if (EndsShow(*this)) {
      look.AtMinimum = option.sliderValue == option.minimum;
      look.AtMaximum = option.sliderValue == option.maximum;
    }
    look.Down = isSliderDown();
    return look;
  }
  TLook FShown;
};

// Pushing the model's state into a native widget must not come back as a
// user's change.
struct TSyncScope {
  explicit TSyncScope(int& depth) : Depth(depth) { ++Depth; }
  ~TSyncScope() { --Depth; }
  TSyncScope(const TSyncScope&) = delete;
  TSyncScope& operator=(const TSyncScope&) = delete;
  int& Depth;
};

}  // namespace

// ---- TQtPeerWidget ----

TQtPeerWidget::TQtPeerWidget(TQtPeer& peer, QWidget* parent) : QWidget(parent), FPeer(&peer) {
  // The paint event erases only what the picture leaves uncovered, so Qt
  // does not fill the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

bool TQtPeerWidget::event(QEvent* event) {
  // A window that went to another screen, or whose screen changed its ratio.
  const bool screen = event->type() == QEvent::ScreenChangeInternal || event->type() == QEvent::Show
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
                      || event->type() == QEvent::DevicePixelRatioChange
#endif
      ;
  const bool handled = QWidget::event(event);
  // Qt tells every widget of the window; the top of the model's tree (a
  // window, or a form embedded in a Qt program's widget) tells its controls.
  if (screen && FPeer && FPeer->IsTop()) FPeer->ScreenMaybeChanged();
  return handled;
}

void TQtPeerWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // The control's colour (the widget fills its background: autoFill with an
  // opaque colour), where the picture does not lie.
  const QRegion bare = FPeer ? event->region() - FPeer->SurfaceCover() : event->region();
  const QBrush& erase = palette().brush(backgroundRole());
  for (const QRect& r : bare) painter.fillRect(r, erase);
  if (!FPeer) return;
  try {
    FPeer->PaintSurface(painter, event->region());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Qt backend: exception while painting: %s\n", e.what());
  }
}

void TQtPeerWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (FPeer) FPeer->WidgetResized();
}

void TQtPeerWidget::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  // Only the window system's moves: our own come back as well, and an old one
  // could undo a newer position the model set meanwhile.
  if (FPeer && isWindow() && event->spontaneous()) FPeer->WindowMoved();
}

void TQtPeerWidget::closeEvent(QCloseEvent* event) {
  if (FPeer && isWindow() && FPeer->CloseRequested())
    event->ignore();
  else
    event->accept();
}

// ---- TQtPeer: life ----

TQtPeer::TQtPeer(TQtBackend& backend, TControl& control, TPeerKind kind, TQtPeer* parent)
    : FBackend(&backend), FControl(control), FKind(kind), FParent(parent) {
  QWidget* parentWidget = FParent ? FParent->ChildHost() : nullptr;
  CreateWidget(parentWidget);
  FLastRatio = DevicePixelRatio();
  FBackend->Register(this, FWidget.data());
  if (FParent) {
    FParent->FChildren.push_back(this);  // a new widget stacks on top
    FParent->RaiseScrollBars();
  }
}

TQtPeer::~TQtPeer() {
  for (const auto& connection : FConnections) QObject::disconnect(connection);
  if (FParent) {
    auto& siblings = FParent->FChildren;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  for (TQtPeer* child : FChildren) child->FParent = nullptr;
  if (FBackend) FBackend->Unregister(this);
  if (FPeerWidget) FPeerWidget->Detach();
  if (QWidget* widget = FWidget.data()) {
    widget->hide();
    // Qt may be inside one of this widget's event handlers (a click that freed
    // its own control): then the widget goes once control is back in the loop.
    if (FBackend && FBackend->InCallback())
      widget->deleteLater();
    else
      delete widget;
  }
}

void TQtPeer::BackendGone() {
  for (const auto& connection : FConnections) QObject::disconnect(connection);
  FConnections.clear();
  // A parent's widget may have taken this one with it already.
  if (FPeerWidget) FPeerWidget->Detach();
  delete FWidget.data();  // children's widgets go with it; their QPointers clear
  FBackend = nullptr;
}

void TQtPeer::Embed(QWidget* host) {
  QWidget* widget = FWidget.data();
  if (!widget || FKind != TPeerKind::Form) return;
  const bool visible = FControl.Visible();
  FEmbedded = true;
  widget->setParent(host);  // a child now; setParent hides it
  SetBounds(FControl.BoundsRect());
  widget->setVisible(visible);
}

void TQtPeer::SetEmbedTop(int top) {
  FEmbedTop = std::max(0, top);
  if (FEmbedded) SetBounds(FControl.BoundsRect());
}

void TQtPeer::Track(QWidget* widget) {
  widget->setMouseTracking(true);
  widget->setAttribute(Qt::WA_NoMousePropagation);
  // The model decides who has the focus (its tab order, a press on a tab
  // stop); Qt only follows through SetFocus. Native controls may still take
  // it by a click, which the model then hears of.
  widget->setFocusPolicy(Native() ? Qt::ClickFocus : Qt::NoFocus);
}

void TQtPeer::SetFocus() {
  QWidget* widget = FWidget.data();
  if (!widget || (FBackend != nullptr && FBackend->FFocusLeaving)) return;
  if (widget->hasFocus()) return;
  const bool was = FBackend != nullptr && FBackend->FModelFocusing;
  if (FBackend != nullptr) FBackend->FModelFocusing = true;
  widget->setFocus(Qt::OtherFocusReason);
  if (FBackend != nullptr) FBackend->FModelFocusing = was;
}

void TQtPeer::CreateWidget(QWidget* parent) {
  switch (FKind) {
    case TPeerKind::Button: {
      auto* button = new QPushButton(parent);
      button->setAutoDefault(false);
      FConnections.push_back(QObject::connect(button, &QPushButton::clicked, [this] {
        Notify(TPeerNotification::Clicked, 0);
      }));
      FWidget = button;
      break;
    }
    case TPeerKind::CheckBox: {
      auto* box = new QCheckBox(parent);
      // clicked() comes only from the user (mouse or keyboard), never from
      // setChecked.
      FConnections.push_back(QObject::connect(box, &QCheckBox::clicked, [this](bool checked) {
        Notify(TPeerNotification::Checked, checked ? 1 : 0);
      }));
      FWidget = box;
      break;
    }
    case TPeerKind::ComboBox: {
      auto* combo = new QComboBox(parent);
      combo->setEditable(false);
      // activated() is the user's choice; setting the index in code emits only
      // currentIndexChanged.
      FConnections.push_back(QObject::connect(
          combo, qOverload<int>(&QComboBox::activated),
          [this](int index) { Notify(TPeerNotification::SelectionChanged, index); }));
      FWidget = combo;
      break;
    }
    case TPeerKind::TrackBar: {
      auto* slider = new QSlider(Qt::Horizontal, parent);
      slider->setTickPosition(QSlider::TicksBelow);
      // A click on the channel moves as far as the desktop's track bar does
      // by default (its PageSize of 2).
      slider->setPageStep(2);
      FConnections.push_back(QObject::connect(slider, &QSlider::valueChanged, [this](int value) {
        if (FSyncing == 0) Notify(TPeerNotification::PositionChanged, value);
      }));
      FWidget = slider;
      break;
    }
    case TPeerKind::Label: {
      auto* label = new QLabel(parent);
      label->setTextFormat(Qt::PlainText);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      label->setWordWrap(false);
      // No background: the parent shows through, as the label is defined.
      label->setAutoFillBackground(false);
      FWidget = label;
      break;
    }
    case TPeerKind::Form:
    case TPeerKind::Container:
    case TPeerKind::Panel:  // its picture has the bevel and the caption
    case TPeerKind::CustomDrawn:
    case TPeerKind::Scrolling:
    case TPeerKind::Splitter:
    case TPeerKind::Image: {
      FPeerWidget = new TQtPeerWidget(*this, FKind == TPeerKind::Form ? nullptr : parent);
      FPeerWidget->setAutoFillBackground(true);
      // The model ends the program itself (see qt_backend.h).
      if (FKind == TPeerKind::Form) FPeerWidget->setAttribute(Qt::WA_QuitOnClose, false);
      FWidget = FPeerWidget.data();
      if (FKind == TPeerKind::Scrolling) {
        FViewport = new QWidget(FPeerWidget);
        // It draws nothing and takes no input: the control's own widget
        // shows through it, and the pointer's events go to that widget.
        FViewport->setAttribute(Qt::WA_TransparentForMouseEvents);
        FViewport->setAttribute(Qt::WA_NoSystemBackground);
        FViewport->setFocusPolicy(Qt::NoFocus);
      }
      break;
    }
  }
  Track(FWidget.data());
  FWidget->hide();  // until the model says otherwise
}

bool TQtPeer::Native() const {
  switch (FKind) {
    case TPeerKind::Button:
    case TPeerKind::CheckBox:
    case TPeerKind::ComboBox:
    case TPeerKind::TrackBar: return true;
    default: return false;
  }
}

TQtPeer* TQtPeer::FormPeer() {
  TQtPeer* peer = this;
  while (peer->FParent) peer = peer->FParent;
  return peer->FKind == TPeerKind::Form ? peer : nullptr;
}

double TQtPeer::DevicePixelRatio() const {
  if (FWidget) return FWidget->devicePixelRatioF();
  return qApp != nullptr ? qApp->devicePixelRatio() : 1.0;
}

void TQtPeer::ScreenMaybeChanged() {
  if (!FWidget || !FBackend) return;
  const double ratio = FWidget->devicePixelRatioF();
  // The controls took the ratio when their peers were made (FLastRatio).
  if (ratio == FLastRatio) return;
  FLastRatio = ratio;
  // Every control of the tree, collected first: a handler may change it.
  std::vector<TControl*> controls;
  std::vector<TQtPeer*> pending{this};
  while (!pending.empty()) {
    TQtPeer* peer = pending.back();
    pending.pop_back();
    controls.push_back(&peer->FControl);
    for (TQtPeer* child : peer->FChildren) pending.push_back(child);
  }
  const int value = static_cast<int>(ratio * 100 + 0.5);
  std::vector<std::unique_ptr<kyplat::TLifeGuard>> alive;
  for (TControl* control : controls) alive.push_back(std::make_unique<kyplat::TLifeGuard>(control));
  TQtBackend* backend = FBackend;  // this peer may go in a handler
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (!*alive[i]) continue;
    TControl* control = controls[i];
    backend->Guarded("notification",
                     [&] { model::PeerNotify(*control, TPeerNotification::ScaleChanged, value); });
  }
}

void TQtPeer::Notify(TPeerNotification what, int value) {
  if (!FBackend) return;
  // The model may free the control (and this peer) in its handler: nothing of
  // the peer is touched afterwards.
  TControl& control = FControl;
  FBackend->Guarded("notification", [&] { model::PeerNotify(control, what, value); });
}

// ---- TQtPeer: mirrored state ----

QSize TQtPeer::FormClientSize() const {
  return QSize(std::max(0, FControl.Width() - kFormFrameWidth),
               std::max(0, FControl.Height() - kFormFrameHeight));
}

void TQtPeer::SetBounds(const TRect& bounds) {
  QWidget* widget = FWidget.data();
  if (!widget) return;
  if (FKind == TPeerKind::Form && FEmbedded) {
    widget->setGeometry(QRect(QPoint(0, FEmbedTop), FormClientSize()));
  } else if (FKind == TPeerKind::Form) {
    // The window system puts the frame around the client area; Left and Top
    // are where the frame goes.
    widget->move(bounds.Left, bounds.Top);
    widget->resize(FormClientSize());
  } else {
    FBounds = bounds;
    widget->setGeometry(NativeGeometry());
  }
  LayoutScrollBars();
}

QRect TQtPeer::NativeGeometry() const {
  QRect r(FBounds.Left, FBounds.Top, std::max(0, FBounds.Width()), std::max(0, FBounds.Height()));
  // In the parent's viewport, whose origin may lie off the parent's.
  if (FParent && FParent->FViewport) r.translate(-FParent->FViewport->pos());
  const QWidget* widget = FWidget.data();
  if (!widget) return r;
  switch (FKind) {
    case TPeerKind::CheckBox:
      // The caption is set in a substitute of the desktop face, and Qt's box
      // and spacing are wider than the desktop's 13 + 4 pixels: the widget
      // grows to the right rather than cut the caption.
      r.setWidth(std::max(r.width(), widget->sizeHint().width()));
      break;
    case TPeerKind::TrackBar:
      // The desktop track bar draws its channel, thumb and ticks at the top
      // of its bounds and leaves the rest empty; Qt would centre them.
      r.setHeight(std::min(r.height(), widget->sizeHint().height() + 6));
      break;
    default: break;
  }
  return r;
}

void TQtPeer::SetVisible(bool visible) {
  if (QWidget* widget = FWidget.data()) widget->setVisible(visible);
}

void TQtPeer::SetEnabled(bool enabled) {
  if (QWidget* widget = FWidget.data()) widget->setEnabled(enabled);
}

void TQtPeer::SetZOrder(int index) {
  if (FParent) FParent->Restack(*this, index);
}

void TQtPeer::Restack(TQtPeer& child, int index) {
  auto it = std::find(FChildren.begin(), FChildren.end(), &child);
  if (it == FChildren.end()) return;
  const auto target = static_cast<std::size_t>(
      std::clamp(index, 0, static_cast<int>(FChildren.size()) - 1));
  const auto current = static_cast<std::size_t>(it - FChildren.begin());
  if (current == target) return;
  FChildren.erase(it);
  FChildren.insert(FChildren.begin() + static_cast<std::ptrdiff_t>(target), &child);
  QWidget* widget = child.Widget();
  if (!widget) return;
  // Under the sibling now above it, or on top; the list and Qt's stacking
  // stay the same order.
  QWidget* above = target + 1 < FChildren.size() ? FChildren[target + 1]->Widget() : nullptr;
  if (above)
    widget->stackUnder(above);
  else
    widget->raise();
  RaiseScrollBars();
}

void TQtPeer::SetCaption(const std::string& text) {
  QWidget* widget = FWidget.data();
  if (!widget) return;
  const QString caption = ToQString(text);
  switch (FKind) {
    case TPeerKind::Form: widget->setWindowTitle(caption); break;
    case TPeerKind::Button: static_cast<QPushButton*>(widget)->setText(caption); break;
    case TPeerKind::CheckBox:
      static_cast<QCheckBox*>(widget)->setText(caption);
      widget->setGeometry(NativeGeometry());
      break;
    case TPeerKind::Label: static_cast<QLabel*>(widget)->setText(caption); break;
    default: break;  // panels draw their caption into their picture
  }
}

void TQtPeer::SetColor(TColor color) {
  QWidget* widget = FWidget.data();
  if (!widget) return;
  QPalette palette = widget->palette();
  switch (FKind) {
    case TPeerKind::Button:
    case TPeerKind::Label: return;  // native face; a label has no background
    case TPeerKind::ComboBox: palette.setColor(QPalette::Base, ToQColor(color)); break;
    default:
      // A check box erases in its Button role, the others in Window.
      palette.setColor(QPalette::Window, ToQColor(color));
      palette.setColor(widget->backgroundRole(), ToQColor(color));
      widget->setAutoFillBackground(true);
      break;
  }
  widget->setPalette(palette);
}

void TQtPeer::SetFont(const TFont& font) {
  QWidget* widget = FWidget.data();
  if (!widget) return;
  widget->setFont(ToQFont(font));
  if (Native() || FKind == TPeerKind::Label) {
    QPalette palette = widget->palette();
    const QColor text = ToQColor(font.Color());
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Text, text);
    widget->setPalette(palette);
  }
  if (FKind == TPeerKind::CheckBox) widget->setGeometry(NativeGeometry());
}

void TQtPeer::Invalidate() {
  if (FPeerWidget) {
    FPeerWidget->update(OwnRegion(FPeerWidget->rect()));
  } else if (QWidget* widget = FWidget.data()) {
    widget->update();
  }
}

QRegion TQtPeer::OwnRegion(const QRect& r) const {
  QRegion region(r);
  // Our own children paint every pixel of theirs (the picture, the erase)
  // and update themselves.
  const QWidget* host = ChildHost();
  const QRect hostRect = host == FPeerWidget.data() ? QRect(QPoint(0, 0), FPeerWidget->size())
                                                      : host->geometry();
  for (const TQtPeer* child : FChildren) {
    const QWidget* w = child->FPeerWidget.data();
    if (w && w->isVisible() && w->parentWidget() == host)
      region -= w->geometry().translated(hostRect.topLeft()) & hostRect;
  }
  // A scroll bar updates itself; only over the picture may its style let
  // changed pixels through.
  for (const QPointer<QScrollBar>& bar : FBars)
    if (bar && bar->isVisible() && !PaintsWhole(*bar))
      region -= QRegion(bar->geometry()) - SurfaceCover();
    else if (bar && bar->isVisible())
      region -= bar->geometry();
  // The parent's scroll bars lie over the edge of its client area, where
  // this widget may reach under them: what they cover wholly never shows.
  if (FParent && FPeerWidget && FParent->FPeerWidget &&
      FPeerWidget->parentWidget() == FParent->ChildHost()) {
    const QPoint at = FParent->ChildHost() == FParent->FPeerWidget.data()
                          ? FPeerWidget->pos()
                          : FPeerWidget->pos() + FParent->ChildHost()->pos();
    for (const QPointer<QScrollBar>& bar : FParent->FBars)
      if (bar && bar->isVisible() && bar->parentWidget() == FParent->FPeerWidget.data() &&
          PaintsWhole(*bar))
        region -= bar->geometry().translated(-at);
  }
  return region;
}

// Presents are updates: Qt gathers the changed parts into one region per
// window, and the backend has them painted when the model is done with the
// event (PresentsDone), before the next event is handled.
void TQtPeer::Present(const TBitmap& surface) {
  if (!FPeerWidget) return;  // native widgets draw their own look
  FSurface = &surface;
  FPeerWidget->update(OwnRegion(FPeerWidget->rect()));
  if (FBackend) FBackend->FPresentsPending = true;
}

void TQtPeer::PresentPart(const TBitmap& surface, const TRect& changed) {
  if (!FPeerWidget) return;
  if (&surface != FSurface) {
    Present(surface);
    return;
  }
  if (FSurfaceScale == 1) {
    FPeerWidget->update(OwnRegion(QRect(changed.Left, changed.Top, changed.Right - changed.Left,
                                        changed.Bottom - changed.Top)));
  } else {
    // The changed part in surface pixels, widened to the logical pixels
    // that cover it.
    const int left = static_cast<int>(std::floor(changed.Left / FSurfaceScale));
    const int top = static_cast<int>(std::floor(changed.Top / FSurfaceScale));
    const int right = static_cast<int>(std::ceil(changed.Right / FSurfaceScale));
    const int bottom = static_cast<int>(std::ceil(changed.Bottom / FSurfaceScale));
    FPeerWidget->update(OwnRegion(QRect(left, top, right - left, bottom - top)));
  }
  if (FBackend) FBackend->FPresentsPending = true;
}

void TQtPeer::PaintSurface(QPainter& painter, const QRegion& region) const {
  const TBitmap* surface = FSurface;
  if (!surface || surface->Empty() || surface->PixelFormat() != TPixelFormat::pf24bit) return;
  // What the control left undrawn in the part to be painted is drawn first
  // (in surface pixels, rounded outwards, a row more each way for the
  // resampling).
  for (const QRect& area : region) {
    if (FSurfaceScale == 1) {
      FControl.CompleteShown(TRect{area.left(), area.top(), area.right() + 1, area.bottom() + 1});
    } else {
      FControl.CompleteShown(TRect{static_cast<int>(std::floor(area.left() * FSurfaceScale)) - 1,
                                   static_cast<int>(std::floor(area.top() * FSurfaceScale)) - 1,
                                   static_cast<int>(std::ceil((area.right() + 1) * FSurfaceScale)) + 1,
                                   static_cast<int>(std::ceil((area.bottom() + 1) * FSurfaceScale)) + 1});
    }
  }
  if (FSurfaceScale == 1) {
    // Each rectangle of the region on its own: a hover's two rows far apart
    // are not drawn with everything between them.
    const QRect whole(0, 0, surface->Width(), surface->Height());
    for (const QRect& r : region) DrawRows(painter, *surface, r & whole);
    return;
  }
  const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
  if (std::abs(ratio - FSurfaceScale) < 1e-4) {
    // A surface at the screen's own ratio, whatever it is (1.1, 1.3, 2.2 as
    // much as 2): drawn in device pixels, the painter's ratio undone, so each
    // surface pixel lands on one device pixel and Qt stretches nothing. The
    // region goes to the device pixels that cover it. (Qt holds a ratio in
    // 65536ths, so 1.1 comes as 1.09999...; the model's is the 2400th nearest.)
    painter.save();
    painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio), true);
    const QRect whole(0, 0, surface->Width(), surface->Height());
    for (const QRect& r : region) {
      const QPoint from(static_cast<int>(std::floor(r.left() * ratio)),
                        static_cast<int>(std::floor(r.top() * ratio)));
      const QPoint to(static_cast<int>(std::ceil((r.right() + 1) * ratio)) - 1,
                      static_cast<int>(std::ceil((r.bottom() + 1) * ratio)) - 1);
      DrawRows(painter, *surface, QRect(from, to) & whole);
    }
    painter.restore();
    return;
  }
  // Another scale than the screen's (the program chose one): Qt resamples.
  // The rows are read where they are now (a size change moves them), in
  // place: blue, green, red, rows padded to 4 bytes.
  QImage image(const_cast<uchar*>(surface->ScanLine(0)), surface->Width(), surface->Height(),
               surface->Stride(), QImage::Format_BGR888);
  // A surface in device pixels: drawn at the widget's logical size, one
  // surface pixel on each device pixel (the painter's ratio is the screen's).
  image.setDevicePixelRatio(FSurfaceScale);
  const QRectF logical(0, 0, surface->Width() / FSurfaceScale, surface->Height() / FSurfaceScale);
  const QRectF target = QRectF(region.boundingRect()) & logical;
  if (target.isEmpty()) return;
  const QRectF source(target.x() * FSurfaceScale, target.y() * FSurfaceScale,
                      target.width() * FSurfaceScale, target.height() * FSurfaceScale);
  painter.drawImage(target, image, source);
}

QRect TQtPeer::SurfaceCover() const {
  const TBitmap* surface = FSurface;
  if (!surface || surface->Empty() || surface->PixelFormat() != TPixelFormat::pf24bit) return {};
  if (FSurfaceScale == 1) return {0, 0, surface->Width(), surface->Height()};
  // The logical pixels wholly inside a scaled picture.
  return {0, 0, static_cast<int>(std::floor(surface->Width() / FSurfaceScale)),
          static_cast<int>(std::floor(surface->Height() / FSurfaceScale))};
}

void TQtPeer::DrawRows(QPainter& painter, const TBitmap& surface, const QRect& part) const {
  if (part.isEmpty()) return;
  // Qt would turn 24-bit rows into its own format pixel by pixel on its
  // general path; rows in its 32-bit format (0xffRRGGBB, the same colours)
  // are copied as they stand.
  const int width = part.width();
  if (FRows.width() < width || FRows.format() != QImage::Format_RGB32)
    FRows = QImage(width, kRowStrip, QImage::Format_RGB32);
  std::uint8_t* rowsBits = FRows.bits();
  const auto rowsStride = static_cast<std::size_t>(FRows.bytesPerLine());
  for (int top = part.top(); top <= part.bottom(); top += kRowStrip) {
    const int rows = std::min(kRowStrip, part.bottom() + 1 - top);
    for (int i = 0; i < rows; ++i) {
      RowToRgb32(surface.ScanLine(top + i) + 3 * static_cast<std::size_t>(part.left()),
                 reinterpret_cast<std::uint32_t*>(rowsBits + rowsStride * static_cast<std::size_t>(i)),
                 width);
    }
    painter.drawImage(QPoint(part.left(), top), FRows, QRect(0, 0, width, rows));
  }
}

// ---- TQtPeer: native controls ----

void TQtPeer::SetChecked(bool checked) {
  if (FKind != TPeerKind::CheckBox || !FWidget) return;
  TSyncScope sync(FSyncing);
  static_cast<QCheckBox*>(FWidget.data())->setChecked(checked);
}

void TQtPeer::SetItems(const std::vector<std::string>& items) {
  if (FKind != TPeerKind::ComboBox || !FWidget) return;
  TSyncScope sync(FSyncing);
  auto* combo = static_cast<QComboBox*>(FWidget.data());
  const int index = combo->currentIndex();
  combo->clear();
  for (const std::string& item : items) combo->addItem(ToQString(item));
  combo->setCurrentIndex(index < combo->count() ? index : -1);
}

void TQtPeer::SetItemIndex(int index) {
  if (FKind != TPeerKind::ComboBox || !FWidget) return;
  TSyncScope sync(FSyncing);
  auto* combo = static_cast<QComboBox*>(FWidget.data());
  combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

void TQtPeer::SetTrackBar(int min, int max, int position, int frequency) {
  if (FKind != TPeerKind::TrackBar || !FWidget) return;
  TSyncScope sync(FSyncing);
  auto* slider = static_cast<QSlider*>(FWidget.data());
  slider->setRange(min, std::max(min, max));
  slider->setValue(position);
  // Qt has no ticks at the ends only; without a frequency there are none.
  slider->setTickPosition(frequency > 0 ? QSlider::TicksBelow : QSlider::NoTicks);
  slider->setTickInterval(std::max(0, frequency));
}

// ---- TQtPeer: scroll bars ----

QScrollBar* TQtPeer::EnsureScrollBar(TScrollBarKind kind) {
  QPointer<QScrollBar>& bar = FBars[BarIndex(kind)];
  if (bar || !FPeerWidget) return bar.data();
  bar = new TQtScrollBar(kind == TScrollBarKind::sbVertical ? Qt::Vertical : Qt::Horizontal,
                         FPeerWidget);
  bar->setSingleStep(kScrollBarLine);
  Track(bar.data());
  bar->hide();
  FConnections.push_back(
      QObject::connect(bar.data(), &QScrollBar::valueChanged, [this, kind](int value) {
        if (FSyncing == 0) OnScrolled(kind, value);
      }));
  return bar.data();
}

bool TQtPeer::IsScrollBar(const QWidget* widget) const {
  return widget && (widget == FBars[0].data() || widget == FBars[1].data());
}

void TQtPeer::SetScrollBar(TScrollBarKind kind, const TScrollBarInfo& info) {
  const bool same = FBarInfo[BarIndex(kind)] == info;
  FBarInfo[BarIndex(kind)] = info;
  QScrollBar* bar = info.Shown ? EnsureScrollBar(kind) : FBars[BarIndex(kind)].data();
  if (!bar) return;
  // The model sends the bars with every size or range change: a bar whose
  // range, page and position are as they were is not touched (each setter of
  // a QScrollBar repaints it).
  if (same && bar->isHidden() != info.Shown) {
    LayoutScrollBars();
    return;
  }
  {
    TSyncScope sync(FSyncing);
    const int page = std::max(0, info.PageSize);
    bar->setRange(0, std::max(0, info.Range - page));
    if (bar->pageStep() != std::max(1, page)) bar->setPageStep(std::max(1, page));
    bar->setValue(info.Position);
    bar->setTracking(info.Tracking);
  }
  LayoutScrollBars();
  bar->setVisible(info.Shown);
  RaiseScrollBars();
}

void TQtPeer::LayoutScrollBars() {
  if (!FPeerWidget) return;
  const bool horz = FBarInfo[0].Shown;
  const bool vert = FBarInfo[1].Shown;
  const int w = FPeerWidget->width();
  const int h = FPeerWidget->height();
  // A right-to-left control's vertical bar is along its left edge, as Qt
  // puts a right-to-left scroll area's.
  const bool left = FBarInfo[1].Left;
  if (QScrollBar* bar = FBars[1].data())
    bar->setGeometry(left ? 0 : w - kScrollBarSize, 0, kScrollBarSize,
                     std::max(0, h - (horz ? kScrollBarSize : 0)));
  if (QScrollBar* bar = FBars[0].data())
    bar->setGeometry(vert && left ? kScrollBarSize : 0, h - kScrollBarSize,
                     std::max(0, w - (vert ? kScrollBarSize : 0)), kScrollBarSize);
  LayoutViewport();
}

void TQtPeer::LayoutViewport() {
  QWidget* viewport = FViewport.data();
  if (!viewport || !FPeerWidget) return;
  // The whole control, less the strip of a lone shown bar that paints every
  // pixel of its own (what lies under such a bar never shows). With both
  // bars shown, or a bar the style lets the picture through, the viewport
  // stays whole: children show in the corner and under the bar as before.
  const QRect whole(QPoint(0, 0), FPeerWidget->size());
  QRect r = whole;
  const bool horz = FBarInfo[0].Shown && FBars[0];
  const bool vert = FBarInfo[1].Shown && FBars[1];
  if (vert && !horz && PaintsWhole(*FBars[1])) {
    const QRect bar = FBars[1]->geometry();
    if (bar.left() <= 0)
      r.setLeft(bar.right() + 1);
    else
      r.setRight(bar.left() - 1);
  } else if (horz && !vert && PaintsWhole(*FBars[0])) {
    r.setBottom(FBars[0]->geometry().top() - 1);
  }
  if (r.width() <= 0 || r.height() <= 0) r = whole;
  if (viewport->isHidden()) viewport->show();
  if (viewport->geometry() == r) return;
  const bool moved = viewport->pos() != r.topLeft();
  viewport->setGeometry(r);
  // The children keep their places in the control.
  if (moved)
    for (TQtPeer* child : FChildren)
      if (QWidget* w = child->FWidget.data(); w && w->parentWidget() == viewport)
        w->setGeometry(child->NativeGeometry());
}

void TQtPeer::RaiseScrollBars() {
  if (!FPeerWidget) return;
  // Raising a widget repaints it, even one already on top: only when the
  // bars are not the widget's last children already, in this order.
  const QObjectList& children = FPeerWidget->children();
  auto at = children.size();
  bool onTop = true;
  for (auto i = std::size(FBars); i-- > 0;) {
    if (!FBars[i]) continue;
    if (at == 0 || children[at - 1] != FBars[i].data()) {
      onTop = false;
      break;
    }
    --at;
  }
  if (onTop) return;
  for (const QPointer<QScrollBar>& bar : FBars)
    if (bar) bar->raise();
}

void TQtPeer::OnScrolled(TScrollBarKind kind, int value) {
  Notify(kind == TScrollBarKind::sbVertical ? TPeerNotification::VertScrolled
                                            : TPeerNotification::HorzScrolled,
         value);
}

// ---- TQtPeer: the window ----

void TQtPeer::WidgetResized() {
  LayoutScrollBars();
  if (FKind != TPeerKind::Form || !FBackend || !FWidget) return;
  const QSize size = FWidget->size();
  if (size == FormClientSize()) return;  // the model's own size coming back
  // The model counts the client area without the shown bars.
  const int width = size.width() - (FBarInfo[1].Shown ? kScrollBarSize : 0);
  const int height = size.height() - (FBarInfo[0].Shown ? kScrollBarSize : 0);
  auto* form = dynamic_cast<TForm*>(&FControl);
  if (!form) return;
  FBackend->Guarded("window resize", [&] { model::FormResized(*form, width, height); });
}

void TQtPeer::WindowMoved() {
  if (FKind != TPeerKind::Form || !FBackend || !FWidget) return;
  const QPoint pos = FWidget->pos();  // of the frame, as Left and Top are
  if (pos.x() == FControl.Left() && pos.y() == FControl.Top()) return;
  auto* form = dynamic_cast<TForm*>(&FControl);
  if (!form) return;
  FBackend->Guarded("window move", [&] { model::FormMoved(*form, pos.x(), pos.y()); });
}

bool TQtPeer::CloseRequested() {
  auto* form = dynamic_cast<TForm*>(&FControl);
  if (!form || !FBackend) return false;
  FBackend->Guarded("close", [&] { model::CloseRequested(*form); });
  return true;
}

}  // namespace kyqt
