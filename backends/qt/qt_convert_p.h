// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// Conversions between the platform layer's values and Qt's: colours, fonts,
// byte strings, cursor shapes, shift states and mouse buttons. Internal to the
// Qt backend.

#include <cstdint>
#include <optional>
#include <string>

#include <QColor>
#include <QFont>
#include <QString>
#include <Qt>

#include "../../platform/controls/cursor.h"
#include "../../platform/controls/types.h"
#include "../../platform/graphics/canvas.h"
#include "../../platform/graphics/color.h"

namespace kyqt {

// A colour, system colours resolved through the platform's palette.
// Inline: the bar's Qt widgets (another library) convert colours too.
inline QColor ToQColor(kyplat::TColor color) {
  const kyplat::TColor rgb = kyplat::ColorToRGB(color);
  return QColor(kyplat::GetRValue(rgb), kyplat::GetGValue(rgb), kyplat::GetBValue(rgb));
}

// A font of the platform layer: face (a face that is not installed falls back
// to Liberation Sans, then DejaVu Sans, then any sans-serif one), pixel height
// (negative heights are character heights, as the platform's fonts count
// them), style.
QFont ToQFont(const kyplat::TFont& font);

// A byte string in the program's text encoding (ToQt of qt_text.h).
// Characters without a glyph become U+FFFD.
QString ToQString(const std::string& text);

Qt::CursorShape ToQtCursor(kyplat::TCursorShape shape);

// The shift state of a mouse event: modifier keys and the buttons held.
kyplat::TShiftState ToShiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

// The button of a press or release; none for buttons the model does not know
// (back, forward ...).
std::optional<kyplat::TMouseButton> ToMouseButton(Qt::MouseButton button);

// The desktop's virtual key code of a Qt key (keys.h); the keypad's digits
// and operators by the keypad modifier. 0 for keys without one.
std::uint16_t ToVirtualKey(int key, Qt::KeyboardModifiers modifiers);

}  // namespace kyqt
