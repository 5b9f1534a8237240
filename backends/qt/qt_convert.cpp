#include "backends/qt/qt_convert_p.h"

#include <cstdint>

#include "backends/qt/qt_text.h"

namespace kyqt {

using namespace kyplat;

QColor ToQColor(TColor color) {
  const TColor rgb = ColorToRGB(color);
  return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

QFont ToQFont(const TFont& font) {
  QFont result;
  // The desktop faces ("MS Sans Serif", "Tahoma") are rarely installed: then
  // the same substitutes as the platform's own text engine, in its order.
  result.setFamilies({QString::fromStdString(font.Name()), QStringLiteral("Liberation Sans"),
                      QStringLiteral("DejaVu Sans")});
  result.setStyleHint(QFont::SansSerif);
  const int height = font.Height();
  if (height != 0) {
    // A negative height is the character height; a positive one the cell
    // height, of which the character height is about five sixths here.
    const int pixels = height < 0 ? -height : height * 5 / 6;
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

Qt::CursorShape ToQtCursor(TCursorShape shape) {
  using S = TCursorShape;
  switch (shape) {
    case S::Arrow: return Qt::ArrowCursor;
    case S::Hidden: return Qt::BlankCursor;
    case S::Cross: return Qt::CrossCursor;
    case S::IBeam: return Qt::IBeamCursor;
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
  return Qt::ArrowCursor;
}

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

std::optional<TMouseButton> ToMouseButton(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return mbLeft;
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    default: return std::nullopt;
  }
}

}  // namespace kyqt
