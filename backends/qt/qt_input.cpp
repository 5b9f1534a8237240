// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "backends/qt/qt_input_p.h"

#include <cmath>
#include <vector>

#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QWheelEvent>
#include <QWidget>

#include "backends/qt/qt_accessible_p.h"
#include "backends/qt/qt_backend.h"
#include "backends/qt/qt_convert_p.h"
#include "backends/qt/qt_peer_p.h"
#include "platform/controls/form.h"
#include "platform/controls/keys.h"

namespace kyqt {

using namespace kyplat;

namespace {

// A point of a widget in the client coordinates of its form's window.
TPoint FormPoint(const QWidget& widget, const QWidget& formWidget, QPointF local) {
  const QPointF p = &widget == &formWidget ? local : widget.mapTo(&formWidget, local);
  return {static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))};
}

bool IsPointerEvent(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::Leave: return true;
    default: return false;
  }
}

bool IsKeyEvent(QEvent::Type type) {
  return type == QEvent::KeyPress || type == QEvent::KeyRelease;
}

// Tab (forward) or Shift+Tab on the form's ActiveControl finds no other tab
// stop before the tab order wraps around.
bool LeavesForm(const TForm& form, bool goForward) {
  const std::vector<TWinControl*> list = form.TabOrderList();
  const TWinControl* active = form.ActiveControl();
  const auto n = static_cast<std::ptrdiff_t>(list.size());
  std::ptrdiff_t at = -1;
  for (std::ptrdiff_t i = 0; i < n; ++i)
    if (list[static_cast<std::size_t>(i)] == active) at = i;
  if (at < 0) at = goForward ? -1 : n;
  for (std::ptrdiff_t i = at + (goForward ? 1 : -1); i >= 0 && i < n; i += goForward ? 1 : -1) {
    const TWinControl* c = list[static_cast<std::size_t>(i)];
    if (c->TabStop() && c->CanFocus()) return false;
  }
  return true;
}

// The tab stop that Shift+Tab reaches from the focus widget inside an
// embedded form's widget, as Qt's own backward step finds it, except that
// the form's widgets and the widgets that hold the focus widget (the host
// that Tab enters the form through) are passed over: going back out of the
// bar never stops on its own host, whose focus event would then come after
// the one of the widget the focus goes on to. nullptr when the chain comes
// round without one.
QWidget* TabStopBefore(QWidget& from, const QWidget& formWidget) {
  const uint flag = QGuiApplication::styleHints()->tabFocusBehavior() == Qt::TabFocusAllControls
                        ? Qt::TabFocus
                        : Qt::StrongFocus;
  QWidget* window = from.window();
  for (QWidget* w = from.previousInFocusChain(); w != nullptr && w != &from;
       w = w->previousInFocusChain()) {
    if (w->window() != window || w == &formWidget || formWidget.isAncestorOf(w) ||
        w->isAncestorOf(&from))
      continue;
    QWidget* proxy = w;
    while (proxy->focusProxy() != nullptr) proxy = proxy->focusProxy();
    // A compound widget whose focus goes to a child of its own: that child
    // comes first going back, the compound is passed over.
    if (proxy != w && w->isAncestorOf(proxy)) continue;
    const uint policy = proxy->isEnabled() ? static_cast<uint>(proxy->focusPolicy()) : 0u;
    if ((policy & flag) == flag && w->isVisibleTo(window) && w->isEnabled()) return w;
  }
  return nullptr;
}

}  // namespace

bool TQtInputFilter::KeyEvent(QWidget& widget, QKeyEvent& key) {
  // A key is delivered to the focus widget first and then, while ignored, to
  // its parents; only that first delivery goes to the model.
  QWidget* first = QApplication::focusWidget();
  if (first == nullptr) first = widget.window();
  if (&widget != first) return false;
  TQtPeer* peer = FBackend.PeerAt(&widget);
  if (!peer) return false;
  TQtPeer* formPeer = peer->FormPeer();
  auto* form = formPeer ? dynamic_cast<TForm*>(&formPeer->Control()) : nullptr;
  if (!form) return false;
  // The handlers may free the form, the control and its peer.
  const bool native = peer->Native();
  const TLifeGuard formAlive(form);
  const std::uint16_t vk = ToVirtualKey(key.key(), key.modifiers());
  const TShiftState shift = ToShiftState(key.modifiers(), Qt::NoButton);
  const bool tab = vk == VK_TAB && !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  // A form embedded in a host widget does not wrap around: Tab past its last
  // tab stop (Shift+Tab before its first) takes the focus out of the form
  // and Qt's focus chain moves on to the host's next or previous widget.
  if (tab && formPeer->Embedded() && key.type() == QEvent::KeyPress &&
      LeavesForm(*form, !shift.Contains(ssShift))) {
    const QPointer<QWidget> from(first);
    const QPointer<QWidget> formWidget(formPeer->Widget());
    // The model lets go of the focus and Qt's stays where it is until Qt's
    // chain (or the step below) moves it on: no widget of the form takes it
    // on the way.
    FBackend.FocusLeftForm(*form);
    // Backwards, the focus goes straight to the tab stop before the host
    // (Qt's own step would stop on the host first).
    if (shift.Contains(ssShift) && from != nullptr && formWidget != nullptr) {
      QWidget* at = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : from.data();
      if (QWidget* before = TabStopBefore(*at, *formWidget)) {
        before->setFocus(Qt::BacktabFocusReason);
        key.accept();
        return true;
      }
    }
    return false;
  }
  bool used = false;
  if (key.type() == QEvent::KeyPress) {
    if (vk != 0) FBackend.Guarded("key down", [&] { used = model::KeyDown(*form, vk, shift); });
    // The characters the key made; the program's strings are bytes, so only
    // the ASCII ones are passed on.
    const QString text = key.text();
    for (const QChar c : text) {
      if (c.unicode() >= 0x80 || !formAlive) break;
      const char ch = static_cast<char>(c.unicode());
      FBackend.Guarded("key press", [&] { used = model::KeyPress(*form, ch) || used; });
    }
  } else if (!key.isAutoRepeat() && vk != 0) {
    FBackend.Guarded("key up", [&] { used = model::KeyUp(*form, vk, shift); });
  }
  // Tab always belongs to the model's focus order: Qt's own focus chain must
  // not move on it.
  if (tab) used = true;
  // The native standard controls keep their own keys unless a handler took
  // the key.
  if (native && !used) return false;
  key.accept();
  return true;
}

// A context menu request (the right button, or the menu key the model left)
// over a form embedded in a program's widget goes on to what holds the form,
// as Qt's own propagation would take it: the model's widgets stop that
// propagation (WA_NoMousePropagation). Qt carries it on up from there. The
// model's own right-click menus come with the button's release, as before.
bool TQtInputFilter::ContextMenuEvent(QWidget& widget, QContextMenuEvent& event) {
  TQtPeer* peer = FBackend.PeerAt(&widget);
  if (peer == nullptr || peer->Native()) return false;
  TQtPeer* formPeer = peer->FormPeer();
  QWidget* formWidget = formPeer != nullptr ? formPeer->Widget() : nullptr;
  if (formWidget == nullptr || formWidget->isWindow()) return false;
  QWidget* holder = formWidget->parentWidget();
  if (holder == nullptr) return false;
  QContextMenuEvent passed(event.reason(), holder->mapFromGlobal(event.globalPos()), event.globalPos(),
                           event.modifiers());
  QApplication::sendEvent(holder, &passed);
  event.setAccepted(passed.isAccepted());
  return true;
}

bool TQtInputFilter::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (!watched->isWidgetType()) return false;
  if (type == QEvent::ContextMenu)
    return ContextMenuEvent(*static_cast<QWidget*>(watched), *static_cast<QContextMenuEvent*>(event));
  if (IsKeyEvent(type)) return KeyEvent(*static_cast<QWidget*>(watched), *static_cast<QKeyEvent*>(event));
  if (type == QEvent::FocusIn) {
    // A widget that Qt focused itself (a click on a native control): the
    // model's ActiveControl follows.
    auto* widget = static_cast<QWidget*>(watched);
    TQtPeer* peer = FBackend.PeerAt(widget);
    if (peer && peer->Widget() == widget && peer->Kind() != TPeerKind::Form) {
      TControl& control = peer->Control();
      const bool byModel = FBackend.FModelFocusing;
      FBackend.Guarded("focus", [&] { model::FocusIn(control); });
      // Qt moved its focus on its own (the window active again, a box over
      // it closed, the host's Tab): the focused object is named after Qt's
      // focus event for the widget.
      if (!byModel && FBackend.FAccessibility) FBackend.FAccessibility->WidgetFocused(widget);
    }
    return false;
  }
  if (!IsPointerEvent(type)) return false;
  auto* widget = static_cast<QWidget*>(watched);
  TQtPeer* peer = FBackend.PeerAt(widget);
  if (!peer) return false;
  TQtPeer* formPeer = peer->FormPeer();
  QWidget* formWidget = formPeer ? formPeer->Widget() : nullptr;
  auto* form = formPeer ? dynamic_cast<TForm*>(&formPeer->Control()) : nullptr;
  if (!form || !formWidget) return false;

  if (type == QEvent::Leave) {
    // Leaving a child widget for a sibling is a move inside the form; only the
    // window's own Leave means the pointer left the form.
    if (widget == formWidget) FBackend.Guarded("leave", [&] { model::MouseLeave(*form); });
    return false;
  }

  const bool onBar = peer->IsScrollBar(widget);
  const bool native = peer->Native();
  const QPointer<QWidget> alive(widget);
  bool forwarded = false;

  if (type == QEvent::Wheel) {
    auto* wheel = static_cast<QWheelEvent*>(event);
    // Combo boxes and track bars turn the wheel into a user's choice of their
    // own; a wheel without a vertical turn is left to Qt.
    const bool turnsItself =
        peer->Kind() == TPeerKind::ComboBox || peer->Kind() == TPeerKind::TrackBar;
    const int delta = wheel->angleDelta().y();
    if (turnsItself || delta == 0) return false;
    const TPoint pos = FormPoint(*widget, *formWidget, wheel->position());
    const TShiftState shift = ToShiftState(wheel->modifiers(), wheel->buttons());
    const QPointer<QWidget> formAlive(formWidget);
    bool used = true;
    FBackend.Guarded("wheel", [&] { used = model::MouseWheel(*form, delta, pos, shift); });
    // A turn the model could not use (nothing to scroll, or at the end) goes
    // on out of the form to whatever holds it (a scroll area around an
    // embedded form). The model's widgets stop Qt's own propagation
    // (WA_NoMousePropagation), so it is sent on to the form's parent here.
    // Qt propagates only the window system's own events, so each holder up
    // to the window is offered it in turn until one takes it.
    QPointer<QWidget> holder = formAlive && !formAlive->isWindow() ? formAlive->parentWidget() : nullptr;
    if (!used && holder != nullptr) {
      bool taken = false;
      while (holder != nullptr && !taken) {
        const QPointF at = holder->mapFromGlobal(wheel->globalPosition());
        QWheelEvent passed(at, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(),
                           wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted(),
                           wheel->source());
        passed.setTimestamp(wheel->timestamp());
        passed.ignore();
        QApplication::sendEvent(holder, &passed);
        taken = passed.isAccepted();
        if (holder == nullptr || holder->isWindow() ||
            holder->testAttribute(Qt::WA_NoMousePropagation))
          break;
        holder = holder->parentWidget();
      }
      wheel->setAccepted(taken);
      return true;
    }
    if (!used) {
      wheel->ignore();
      return false;
    }
    wheel->accept();
    return true;
  }

  auto* mouse = static_cast<QMouseEvent*>(event);
  const TPoint pos = FormPoint(*widget, *formWidget, mouse->position());
  TShiftState shift = ToShiftState(mouse->modifiers(), mouse->buttons());
  if (type == QEvent::MouseMove) {
    FBackend.HintPointerMoved(formWidget, pos);
    FBackend.Guarded("mouse move", [&] { model::MouseMove(*form, pos, shift); });
    forwarded = true;
  } else if (!onBar && !native) {
    // Native widgets click on their own; and a press the model saw on them
    // would capture the pointer for a release that a popup (the combo box's
    // list) may take away.
    if (const auto button = ToMouseButton(mouse->button())) {
      if (type == QEvent::MouseButtonRelease) {
        FBackend.Guarded("mouse up", [&] { model::MouseUp(*form, *button, pos, shift); });
      } else if (type == QEvent::MouseButtonDblClick) {
        // Qt's double click is the second press; its release comes as usual.
        FBackend.Guarded("double click",
                         [&] { model::MouseDoubleClick(*form, *button, pos, shift); });
      } else {
        FBackend.Guarded("mouse down", [&] { model::MouseDown(*form, *button, pos, shift); });
      }
      forwarded = true;
    }
  }

  // The model may have freed the control: its widget, hidden, only waits to
  // be deleted and handles nothing more.
  if (forwarded && (!alive || FBackend.PeerAt(widget) != peer)) {
    event->accept();
    return true;
  }
  if (native || onBar) return false;
  event->accept();
  return true;
}

}  // namespace kyqt
