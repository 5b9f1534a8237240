// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// TQtInputFilter: the application-wide event filter that turns Qt's pointer
// events on the peers' widgets into the model's input calls. Internal to the
// Qt backend.
//
// For an event on a peer's widget (or a child of it, such as a scroll bar):
//   - the position is mapped into the client coordinates of the form the
//     widget is in; the shift state is the modifier keys plus the held
//     buttons; Qt's double click event (the second press) is the model's
//     MouseDoubleClick, which adds ssDouble;
//   - moves always go to the model, also over native widgets and scroll bars,
//     so that the control the pointer left hears of it;
//   - presses and releases go to the model except on scroll bars (they belong
//     to the bar, not to the control's client area);
//   - the wheel goes to the model except over a combo box or a track bar,
//     which turn it themselves; a turn the model could not use (nothing to
//     scroll, or at the end) goes on to the widget that holds an embedded
//     form (a scroll area around it), or is left ignored;
//   - a Leave of the form's window is the model's MouseLeave;
//   - a move starts the wait of a hint that waits to show again.
// Keys: a key pressed in a form goes to the model as KeyDown (Qt's key as the
// desktop's virtual key code), then KeyPress for each ASCII character it
// made; its release, not auto-repeated, as KeyUp. Only the delivery to the
// focus widget counts, not its propagation to the parents. Tab and
// Shift+Tab are always taken from Qt, so that the model's tab order moves
// the focus (the peer's SetFocus then moves Qt's). A native widget gets
// every other key the model did not use. A widget that Qt focuses itself
// tells the model (FocusIn).
// Our own widgets take the events (Qt does nothing more with them); native
// widgets and scroll bars get them afterwards, unless the model freed their
// control meanwhile.

#include <QObject>

class QKeyEvent;

class QContextMenuEvent;

namespace kyqt {

class TQtBackend;
class TQtPeer;

class TQtInputFilter final : public QObject {
 public:
  explicit TQtInputFilter(TQtBackend& backend) : FBackend(backend) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool KeyEvent(QWidget& widget, QKeyEvent& key);
  bool ContextMenuEvent(QWidget& widget, QContextMenuEvent& event);

  TQtBackend& FBackend;
};

}  // namespace kyqt
