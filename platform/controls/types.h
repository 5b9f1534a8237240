// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// Small value types of the control model: sets of flags, the shift state of a
// mouse event, mouse buttons, alignment, control style flags and the event
// signatures that carry them.

#include <cstdint>
#include <functional>
#include <initializer_list>

#include "../graphics/geometry.h"
#include "../object.h"

namespace kyplat {

// A set of the values of a small enumeration (at most 32 values).
template <class E>
class TEnumSet {
 public:
  constexpr TEnumSet() = default;
  constexpr TEnumSet(std::initializer_list<E> values) {
    for (E v : values) FBits |= Bit(v);
  }
  constexpr bool Contains(E v) const { return (FBits & Bit(v)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr TEnumSet& Include(E v) {
    FBits |= Bit(v);
    return *this;
  }
  constexpr TEnumSet& Exclude(E v) {
    FBits &= ~Bit(v);
    return *this;
  }
  constexpr TEnumSet operator+(E v) const { return TEnumSet(*this).Include(v); }
  constexpr TEnumSet operator-(E v) const { return TEnumSet(*this).Exclude(v); }
  constexpr TEnumSet operator+(TEnumSet o) const { return FromBits(FBits | o.FBits); }
  constexpr TEnumSet operator-(TEnumSet o) const { return FromBits(FBits & ~o.FBits); }
  constexpr TEnumSet operator*(TEnumSet o) const { return FromBits(FBits & o.FBits); }
  constexpr std::uint32_t Bits() const { return FBits; }
  static constexpr TEnumSet FromBits(std::uint32_t bits) {
    TEnumSet s;
    s.FBits = bits;
    return s;
  }
  friend constexpr bool operator==(TEnumSet, TEnumSet) = default;

 private:
  static constexpr std::uint32_t Bit(E v) { return 1u << static_cast<unsigned>(v); }
  std::uint32_t FBits = 0;
};

// Modifier keys and held mouse buttons of a mouse event.
enum class TShiftFlag : std::uint8_t {
  ssShift,
  ssAlt,
  ssCtrl,
  ssLeft,
  ssRight,
  ssMiddle,
  ssDouble
};
using TShiftState = TEnumSet<TShiftFlag>;
inline constexpr TShiftFlag ssShift = TShiftFlag::ssShift;
inline constexpr TShiftFlag ssAlt = TShiftFlag::ssAlt;
inline constexpr TShiftFlag ssCtrl = TShiftFlag::ssCtrl;
inline constexpr TShiftFlag ssLeft = TShiftFlag::ssLeft;
inline constexpr TShiftFlag ssRight = TShiftFlag::ssRight;
inline constexpr TShiftFlag ssMiddle = TShiftFlag::ssMiddle;
inline constexpr TShiftFlag ssDouble = TShiftFlag::ssDouble;
// The held-button part of a shift state.
inline constexpr TShiftState kButtonShift{ssLeft, ssRight, ssMiddle};

enum class TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };
inline constexpr TMouseButton mbLeft = TMouseButton::mbLeft;
inline constexpr TMouseButton mbRight = TMouseButton::mbRight;
inline constexpr TMouseButton mbMiddle = TMouseButton::mbMiddle;
// The shift flag that says the button is held.
constexpr TShiftFlag ButtonShift(TMouseButton b) {
  return b == mbLeft ? ssLeft : b == mbRight ? ssRight : ssMiddle;
}

// Alignment inside the parent's client area. The parent places its aligned
// children in the order top, bottom, left, right, client.
enum class TAlign : std::uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };
inline constexpr TAlign alNone = TAlign::alNone;
inline constexpr TAlign alTop = TAlign::alTop;
inline constexpr TAlign alBottom = TAlign::alBottom;
inline constexpr TAlign alLeft = TAlign::alLeft;
inline constexpr TAlign alRight = TAlign::alRight;
inline constexpr TAlign alClient = TAlign::alClient;

// Control style flags. The model acts on csCaptureMouse (a press captures the
// pointer until the release) and csClickEvents (press and release of the left
// button on the control make a click); csOpaque and the rest are recorded for
// the controls that read them.
enum class TControlStyleFlag : std::uint8_t {
  csAcceptsControls,
  csCaptureMouse,
  csDesignInteractive,
  csClickEvents,
  csFramed,
  csSetCaption,
  csOpaque,
  csDoubleClicks,
  csFixedWidth,
  csFixedHeight,
  csNoStdEvents,
};
using TControlStyle = TEnumSet<TControlStyleFlag>;
inline constexpr TControlStyleFlag csAcceptsControls = TControlStyleFlag::csAcceptsControls;
inline constexpr TControlStyleFlag csCaptureMouse = TControlStyleFlag::csCaptureMouse;
inline constexpr TControlStyleFlag csDesignInteractive = TControlStyleFlag::csDesignInteractive;
inline constexpr TControlStyleFlag csClickEvents = TControlStyleFlag::csClickEvents;
inline constexpr TControlStyleFlag csFramed = TControlStyleFlag::csFramed;
inline constexpr TControlStyleFlag csSetCaption = TControlStyleFlag::csSetCaption;
inline constexpr TControlStyleFlag csOpaque = TControlStyleFlag::csOpaque;
inline constexpr TControlStyleFlag csDoubleClicks = TControlStyleFlag::csDoubleClicks;
inline constexpr TControlStyleFlag csFixedWidth = TControlStyleFlag::csFixedWidth;
inline constexpr TControlStyleFlag csFixedHeight = TControlStyleFlag::csFixedHeight;
inline constexpr TControlStyleFlag csNoStdEvents = TControlStyleFlag::csNoStdEvents;

// Mouse events. X and Y are in the receiving control's client coordinates.
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
// WheelDelta is in the window system's units: kWheelNotch (120) a notch,
// positive away from the user. Setting Handled stops the wheel from scrolling
// anything.
inline constexpr int kWheelNotch = 120;
// The most notch events (MouseWheelDown, MouseWheelUp) one wheel event gives.
inline constexpr int kWheelNotchesAtOnce = 1000;
using TMouseWheelEvent = std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta,
                                            TPoint MousePos, bool& Handled)>;
// The wheel turned a whole notch towards the user (down) or away from the
// user (up), raised when OnMouseWheel left the turn unhandled; smaller turns
// add up to notches. MousePos is in client coordinates.
using TMouseWheelUpDownEvent =
    std::function<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;
// The right button was released over the control: MousePos in its client
// coordinates. Setting Handled stops the request (no popup menu, no parent).
using TContextPopupEvent = std::function<void(TObject* Sender, TPoint MousePos, bool& Handled)>;

// Size changes. OnCanResize may change the proposed size or refuse it (Resize
// false); OnConstrainedResize may change the limits of one size change (0 is
// no limit).
using TCanResizeEvent =
    std::function<void(TObject* Sender, int& NewWidth, int& NewHeight, bool& Resize)>;
using TConstrainedResizeEvent = std::function<void(TObject* Sender, int& MinWidth, int& MinHeight,
                                                   int& MaxWidth, int& MaxHeight)>;

}  // namespace kyplat
