// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// The one seam between the control model and a window system.
//
// The model (platform/controls) owns all state: bounds, z-order, who gets the
// mouse, what each custom control has drawn. A backend only mirrors that state
// in real windows (TPeer), runs timers and the message loop, and feeds input back
// through the functions in kyplat::model at the bottom of this file. Every
// pointer position a backend reports is in the client coordinates of the
// top-level form.
//
// One backend is installed at program start (InstallBackend); until then, and
// after InstallBackend(nullptr), a do-nothing backend stands in, so the model
// also works with no window system at all.
//
// Order guarantees the model gives a backend:
//   - a control's peer is created after its parent's and destroyed before it;
//   - a custom-drawn control presents the same TBitmap object for the whole
//     life of its peer, or the picture it shows instead for a while (an
//     animation frame); the bitmap last presented stays valid until the next
//     present or until the peer is destroyed, so a backend may keep the
//     reference and read the rows when it repaints;
//   - PresentPart names the part of the picture that changed since the last
//     present; the rest is as the last present showed it;
//   - the model presents every changed surface before it returns from any of
//     the model:: entry points, so what the canvas drew is on screen before the
//     next event is handled.
//
// Duties of a backend, all of them (the headless backend is the reference):
//   - mirror what the peer calls set (bounds, visibility, z-order, caption,
//     colour, font, scroll bars, surface scale) and nothing else;
//   - before it reads any part of a presented surface (to show it, to copy
//     it to the screen, to take a screenshot), call the control's
//     CompleteShown(part) with that part in the surface's pixels: a control
//     may leave rows of its surface pending (undrawn, their content still
//     owed) until they are needed, and draws them there; the part it returns
//     is what it drew, and is to be read again;
//   - read only the parts PresentPart named as changed since the last
//     present (the rest is as it showed), and only the rows it shows;
//   - feed input back through kyplat::model only, in the form's client
//     coordinates, one event at a time (each entry point ends by presenting
//     what changed, model::Flush);
//   - fire timers (model::TimerFired) from its message loop, on the model's
//     thread, never from inside another model call;
//   - report a native control's changes back with model::PeerNotify, and a
//     change of the screen's device pixel ratio with ScaleChanged;
//   - hand accessibility events (kyplat::RaiseAccessibleEvent) to the
//     platform's assistive technology, and make a control's accessible tree
//     (TAccessibleProvider::AccessibleRoot) only when an assistive
//     technology is active or asks for it;
//   - destroy a peer before its parent's, and never call back into a control
//     whose peer was destroyed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/cursor.h"
#include "controls/types.h"
#include "graphics/color.h"
#include "graphics/geometry.h"
#include "kybar_export.h"

namespace kyplat {

struct TAccessibleEvent;
class TBitmap;
class TControl;
class TFont;
class TForm;

// What a peer stands for; a backend picks a widget for it.
//
// The standard controls (platform/controls/stdctrls.h), kind by kind: what
// the model mirrors to the peer, and what a native widget reports back.
//   Button    caption, font, enabled. The user's click: PeerNotify(Clicked).
//   CheckBox  caption, font, SetChecked. The user's click: PeerNotify(Checked,
//             new state 0/1), once per click (a click signal, not a "toggled"
//             one, so that SetChecked from the model reports nothing back).
//   ComboBox  SetItems, SetItemIndex (-1 = none; reports nothing back). Every
//             choice the user makes in the list, the same item again
//             included: PeerNotify(SelectionChanged, index).
//   TrackBar  SetTrackBar(min, max, position, frequency): horizontal, ticks
//             below every `frequency` steps (none between the ends when it is
//             0 or less). A position the user moves to: PeerNotify(
//             PositionChanged, value); a position set by SetTrackBar reports
//             nothing back.
//   Label     caption in the font and the font's colour, no background of
//             its own (the parent shows through).
//   Panel     erased in its colour, a raised bevel one pixel wide, the
//             caption centred in the font; holds children. The presented
//             picture has all of it, so showing it as CustomDrawn does is
//             enough; a native frame is fine as well.
//   Splitter  a plain area in its colour; the pointer's moves, presses and
//             releases go to the model as for any control (it drags).
//   Image     shows the presented surface, as CustomDrawn does.
// Every standard control also paints a simple picture of itself and presents
// it, for backends without native widgets (the headless one shows it). A
// backend that gives Button, CheckBox, ComboBox, TrackBar or Label (or Panel)
// a native widget ignores those presents.
enum class TPeerKind : std::uint8_t {
  Form,         // top-level window; bounds are the outer rectangle on screen
  Container,    // plain windowed control (panel-like): erased in its colour
  CustomDrawn,  // shows the surfaces the model presents
  Scrolling,    // a container with scroll bars
  Button,       // native push button (caption, click)
  CheckBox,     // native check box (caption, checked, click)
  ComboBox,     // native drop-down list (items, item index, selection)
  Label,        // static text (caption, font, colour)
  TrackBar,     // native slider (range, position, ticks)
  Splitter,     // drag handle; the model does the dragging
  Image,        // picture holder; presents its picture as a surface
  Panel,        // container with a raised one-pixel bevel and a caption
};

enum class TScrollBarKind : std::uint8_t { sbHorizontal, sbVertical };

// Everything a backend needs to draw one scroll bar. The bar lies along the
// control's right (vertical) or bottom (horizontal) edge, kScrollBarSize thick,
// outside the client area.
struct KYBAR_EXPORT TScrollBarInfo {
  bool Shown = false;
  int Range = 0;     // content extent in pixels
  int PageSize = 0;  // the client extent along the bar
  int Position = 0;  // 0 .. max(0, Range - PageSize)
  bool Smooth = false;
  bool Tracking = false;
  int ButtonSize = 0;
  // A vertical bar along the left edge (TScrollingWinControl::LeftScrollBar).
  bool Left = false;
  friend bool operator==(const TScrollBarInfo&, const TScrollBarInfo&) = default;
};
inline constexpr int kScrollBarSize = 17;

// What a native widget reports back (model::PeerNotify).
enum class TPeerNotification : std::uint8_t {
  Clicked,           // a native button or check box was clicked by the user
  Checked,           // value: the native check box's new state (0 or 1)
  SelectionChanged,  // value: the item the user chose in a native combo box
  PositionChanged,   // value: the native track bar's new position
  VertScrolled,      // value: the vertical scroll bar's new position (user)
  HorzScrolled,      // value: the horizontal scroll bar's new position (user)
  ScaleChanged,      // the window went to a screen of another device pixel ratio
                     // (value: the new ratio in hundredths); sent to every control
                     // of the form
};

// A control's mirror in the window system.
class KYBAR_EXPORT TPeer {
 public:
  virtual ~TPeer() = default;

  // In the parent's client coordinates; a form's is its outer rectangle on
  // screen (its client area is the control's ClientRect()).
  virtual void SetBounds(const TRect& bounds) = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual void SetEnabled(bool enabled) = 0;
  // The position among the parent's children, 0 at the bottom. Sent to every
  // sibling whose position changed.
  virtual void SetZOrder(int index) = 0;
  virtual void SetCaption(const std::string& text) = 0;
  virtual void SetColor(TColor color) = 0;  // may be a system colour: ColorToRGB
  virtual void SetFont(const TFont& font) = 0;
  virtual void SetScrollBar(TScrollBarKind kind, const TScrollBarInfo& info) = 0;
  // The surface of a custom-drawn control changed (see the guarantees above).
  virtual void Present(const TBitmap& surface) = 0;
  // Only `changed` (inside the picture, in its coordinates) differs from what
  // the last present showed. The default presents the whole picture.
  virtual void PresentPart(const TBitmap& surface, const TRect& changed) {
    (void)changed;
    Present(surface);
  }
  // The window should repaint its background (or native look).
  virtual void Invalidate() = 0;
  // The control's surface holds this many device pixels per pixel of its
  // bounds (dense screens); shown at the bounds, one surface pixel per device
  // pixel. Presents name their changed parts in surface pixels.
  virtual void SetSurfaceScale(double /*scale*/) {}
  // The device pixel ratio of the screen the window is on.
  virtual double DevicePixelRatio() const { return 1.0; }

  // Native standard controls; other peers ignore these.
  virtual void SetChecked(bool /*checked*/) {}
  virtual void SetItems(const std::vector<std::string>& /*items*/) {}
  virtual void SetItemIndex(int /*index*/) {}
  virtual void SetTrackBar(int /*min*/, int /*max*/, int /*position*/, int /*frequency*/) {}

  // The control became its form's ActiveControl (a form's peer: none is):
  // the window system's keyboard focus goes to this window.
  virtual void SetFocus() {}
};

using TTimerId = std::uint64_t;  // 0 is no timer

class KYBAR_EXPORT TBackend {
 public:
  virtual ~TBackend() = default;

  // parent is the parent control's peer, nullptr for a form.
  virtual std::unique_ptr<TPeer> CreatePeer(TControl& control, TPeerKind kind, TPeer* parent) = 0;
  // True when buttons, check boxes, combo boxes and track bars are real
  // widgets that handle their own clicks and report them with PeerNotify; the
  // model then does not turn pointer input on them into clicks itself.
  virtual bool NativeStandardControls() const = 0;

  // A repeating timer; the backend calls model::TimerFired(id) every interval.
  virtual TTimerId StartTimer(int intervalMs) = 0;
  virtual void StopTimer(TTimerId id) = 0;

  // The pointer's shape while it is over the given form.
  virtual void SetPointerCursor(TForm& form, TCursorShape shape) = 0;
  // The hint window: show the text near a point of the form's client area, or
  // hide it.
  virtual void ShowHint(TForm& form, TPoint clientPos, const std::string& text) = 0;
  virtual void HideHint() = 0;
  // As ShowHint, for a hint about the part keepClear of the form's client
  // area (the object under the pointer): the window is placed so that it does
  // not cover that part where the screen leaves room (below it, or above it).
  // The default ignores the part and shows the hint as ShowHint does.
  virtual void ShowHintClearOf(TForm& form, TPoint clientPos, const std::string& text,
                               const TRect& keepClear) {
    (void)keepClear;
    ShowHint(form, clientPos, text);
  }

  // The model has presented what one event changed: a backend that puts
  // presents on screen later (coalescing them) does it now, before the next
  // event is handled. The default does nothing.
  virtual void PresentsDone() {}

  // Runs until QuitMessageLoop.
  virtual void RunMessageLoop() = 0;
  virtual void QuitMessageLoop() = 0;
  // Handles what is pending and returns.
  virtual void ProcessMessages() = 0;
  // A modal message box with one OK button; returns when it is closed. Timers
  // keep firing while it is open. Returns IDOK.
  virtual int MessageBox(const std::string& text, const std::string& caption) = 0;
  // A popup menu with the given item captions at a point of the form's client
  // area; returns when it is closed: the index of the item the user chose, or
  // -1. Timers keep firing while it is open, and their handlers may free the
  // form. The default shows nothing and returns -1.
  virtual int PopupMenu(TForm& /*form*/, TPoint /*clientPos*/,
                        const std::vector<std::string>& /*items*/) {
    return -1;
  }
  // Assistive technology: a node of a control's accessible tree changed
  // (controls/accessible.h). Handled at once; a Destroyed node must not be
  // touched afterwards. The default ignores it.
  virtual void AccessibleEvent(const TAccessibleEvent& /*event*/) {}
};

inline constexpr int IDOK = 1;

// Installs the backend (not owned; nullptr = the do-nothing one). No control
// may have a peer at that moment: std::logic_error otherwise.
KYBAR_EXPORT void InstallBackend(TBackend* backend);
// Removes the backend if it is the installed one, without the check above: a
// dying backend calls it, and peers it made must then no longer reach it.
KYBAR_EXPORT void UninstallBackend(TBackend& backend);
KYBAR_EXPORT TBackend& CurrentBackend();

// The model's side: what a backend calls. Each call handles the event
// completely (handlers, painting, presenting, cursor, hint) before it returns.
// Exceptions from event handlers are caught and reported through
// Application.HandleException; none reaches the backend.
namespace model {

KYBAR_EXPORT void MouseMove(TForm& form, TPoint pos, TShiftState shift);
KYBAR_EXPORT void MouseDown(TForm& form, TMouseButton button, TPoint pos, TShiftState shift);
KYBAR_EXPORT void MouseUp(TForm& form, TMouseButton button, TPoint pos, TShiftState shift);
// The second press of a double click, reported instead of its MouseDown (the
// release that follows is an ordinary MouseUp). shift need not hold ssDouble.
KYBAR_EXPORT void MouseDoubleClick(TForm& form, TMouseButton button, TPoint pos, TShiftState shift);
// True when a control used the turn; false when none could (nothing to
// scroll, or every scrolling control at its end): the window system passes
// it on to whatever holds the form.
KYBAR_EXPORT bool MouseWheel(TForm& form, int delta, TPoint pos, TShiftState shift);
// The pointer left the form's client area (or another window covers it).
KYBAR_EXPORT void MouseLeave(TForm& form);
KYBAR_EXPORT void TimerFired(TTimerId id);
KYBAR_EXPORT void PeerNotify(TControl& control, TPeerNotification what, int value);
// Keys, as the user pressed them in the form: a key's virtual code (keys.h)
// going down and coming up, and the character it made. They go to the form's
// ActiveControl; Tab and Shift+Tab move the focus (form.h).
// Each returns true when the key was used: a handler set it to 0, or the
// form moved the focus with it. A backend leaves a native widget the keys
// the model did not use.
KYBAR_EXPORT bool KeyDown(TForm& form, std::uint16_t key, TShiftState shift);
KYBAR_EXPORT bool KeyUp(TForm& form, std::uint16_t key, TShiftState shift);
KYBAR_EXPORT bool KeyPress(TForm& form, char key);
// The window system gave a control's window the keyboard focus (a click on
// a native widget): the control becomes the form's ActiveControl when it can
// take the focus.
KYBAR_EXPORT void FocusIn(TControl& control);
// The user asked to close the window.
KYBAR_EXPORT void CloseRequested(TForm& form);
// The user moved or resized the window: new position on screen and client size.
KYBAR_EXPORT void FormMoved(TForm& form, int left, int top);
KYBAR_EXPORT void FormResized(TForm& form, int clientWidth, int clientHeight);
// Paints what is invalid and presents every changed surface. The entry points
// above end with it; tests and tools call it before reading the screen.
KYBAR_EXPORT void Flush();
// True while a modal message box is open (pointer input to forms is ignored).
KYBAR_EXPORT bool InModalLoop();

}  // namespace model

}  // namespace kyplat
