// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "backends/qt/qt_convert_p.h"

#include <cstdint>

#include "backends/qt/qt_text.h"
#include "platform/controls/keys.h"

namespace kyqt {

using namespace kyplat;

// Builds the font in three steps: families in order of preference, then size, then the four style
// flags. A height of zero sets no size, so the font keeps the one a default QFont has.
QFont ToQFont(const TFont& font) {
  QFont result;
  // The desktop faces ("MS Sans Serif", "Tahoma") are rarely installed: then
  // the same substitutes as the platform's own text engine, in its order.
  result.setFamilies({QString::fromStdString(font.Name()), QStringLiteral("Liberation Sans"),
                      QStringLiteral("DejaVu Sans")});
  // Used when none of the listed families is installed: Qt then picks a sans serif face.
  result.setStyleHint(QFont::SansSerif);
  const int height = font.Height();
  if (height != 0) {
    // A negative height is the character height; a positive one the cell
    // height, of which the character height is about five sixths here.
    const int pixels = height < 0 ? -height : height * 5 / 6;
    // Height -11 gives 11 pixels and height 16 gives 16 * 5 / 6 = 13. Height 1 divides down to 0,
    // which Qt doesn't accept as a pixel size, so 1 is the floor.
    result.setPixelSize(pixels > 0 ? pixels : 1);
  }
  const TFontStyles style = font.Style();
  result.setBold(style.Contains(fsBold));
  result.setItalic(style.Contains(fsItalic));
  result.setUnderline(style.Contains(fsUnderline));
  result.setStrikeOut(style.Contains(fsStrikeOut));
  return result;
}

QString ToQString(const std::string& text) { return ToQt(text); }

// Several shapes can share one Qt cursor (NoDrop and No do), so the mapping can't be reversed.
Qt::CursorShape ToQtCursor(TCursorShape shape) {
  using S = TCursorShape;
  switch (shape) {
    case S::Arrow: return Qt::ArrowCursor;
    case S::Hidden: return Qt::BlankCursor;
    case S::Cross: return Qt::CrossCursor;
    case S::IBeam: return Qt::IBeamCursor;
    // Qt names the diagonals by their slant: BDiag runs from bottom left to top right, FDiag from
    // top left to bottom right.
    case S::SizeNESW: return Qt::SizeBDiagCursor;
    case S::SizeNS: return Qt::SizeVerCursor;
    case S::SizeNWSE: return Qt::SizeFDiagCursor;
    case S::SizeWE: return Qt::SizeHorCursor;
    case S::UpArrow: return Qt::UpArrowCursor;
    case S::Wait: return Qt::WaitCursor;
    case S::Drag: return Qt::DragMoveCursor;
    case S::NoDrop: return Qt::ForbiddenCursor;
    case S::HSplit: return Qt::SplitHCursor;
    case S::VSplit: return Qt::SplitVCursor;
    case S::No: return Qt::ForbiddenCursor;
    case S::AppStart: return Qt::BusyCursor;
    case S::Help: return Qt::WhatsThisCursor;
    case S::PointingHand: return Qt::PointingHandCursor;
    case S::SizeAll: return Qt::SizeAllCursor;
  }
  // Reached only by a value outside the cases above. With no default label, a compiler can warn
  // when a new shape lacks its case.
  return Qt::ArrowCursor;
}

// Keys and buttons go into one set. Modifiers and buttons not tested here, such as Meta or the
// side buttons, are dropped.
TShiftState ToShiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  TShiftState shift;
  if (modifiers & Qt::ShiftModifier) shift.Include(ssShift);
  if (modifiers & Qt::ControlModifier) shift.Include(ssCtrl);
  if (modifiers & Qt::AltModifier) shift.Include(ssAlt);
  if (buttons & Qt::LeftButton) shift.Include(ssLeft);
  if (buttons & Qt::RightButton) shift.Include(ssRight);
  if (buttons & Qt::MiddleButton) shift.Include(ssMiddle);
  return shift;
}

// Buttons beyond these three give an empty result, which the caller must check before using it.
std::optional<TMouseButton> ToMouseButton(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return mbLeft;
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    default: return std::nullopt;
  }
}

// Ranges that run in step in both numberings are mapped by offset, the rest by the switch. A key
// without a counterpart gives 0.
std::uint16_t ToVirtualKey(int key, Qt::KeyboardModifiers modifiers) {
  const bool keypad = (modifiers & Qt::KeypadModifier) != 0;
  // Qt reports a letter key by its capital whether or not Shift is held, so the result is the same
  // for both cases.
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<std::uint16_t>('A' + key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) {
    const int digit = key - Qt::Key_0;
    // The keypad modifier alone tells the two rows of digits apart: 5 becomes VK_NUMPAD0 + 5 on
    // the keypad and '5' elsewhere.
    return static_cast<std::uint16_t>(keypad ? VK_NUMPAD0 + digit : '0' + digit);
  }
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<std::uint16_t>(VK_F1 + key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own. Both give VK_TAB, so the direction has to come
    // from the shift state.
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Menu: return VK_APPS;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    // Qt names the character typed, while a virtual key names the key: off the keypad an asterisk
    // counts as Shift+8, as on a US layout.
    case Qt::Key_Asterisk: return keypad ? VK_MULTIPLY : static_cast<std::uint16_t>('8');
    case Qt::Key_Plus: return keypad ? VK_ADD : VK_OEM_PLUS;
    // Plus and equals share a key there, so both give VK_OEM_PLUS; minus and underscore pair up
    // the same way.
    case Qt::Key_Equal: return VK_OEM_PLUS;
    case Qt::Key_Minus: return keypad ? VK_SUBTRACT : VK_OEM_MINUS;
    case Qt::Key_Underscore: return VK_OEM_MINUS;
    case Qt::Key_Period: return keypad ? VK_DECIMAL : VK_OEM_PERIOD;
    case Qt::Key_Comma: return VK_OEM_COMMA;
    case Qt::Key_Slash: return keypad ? VK_DIVIDE : VK_OEM_2;
    case Qt::Key_Semicolon: return VK_OEM_1;
    default: return 0;
  }
}

}  // namespace kyqt
