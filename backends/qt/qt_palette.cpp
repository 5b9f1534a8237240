// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "backends/qt/qt_palette.h"

#include <QApplication>
#include <QPalette>

#include "platform/controls/control.h"
#include "platform/controls/wincontrol.h"

namespace kyqt {

using kyplat::TColor;
using kyplat::TSysColor;

namespace {

// Turns a Qt palette into the platform's system colours and keeps the platform's palette in step
// with it while the desktop's colours are switched on. SetDesktopColors records the choice, then
// loads the colours at once or resets the platform's palette. RefreshDesktopColors reports whether
// it installed a different palette, and ResendSystemColors brings a tree of controls up to date
// after such a change. The two flags are shared by these functions without any locking.
bool gDesktopColors = false;
// Set by either choice and not cleared again, so an explicit "off" can be told from a switch that
// was not touched.
bool gChosen = false;

// Alpha is dropped: a translucent colour keeps only its red, green and blue.
TColor ToTColor(const QColor& c) {
  return kyplat::RGB(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                     static_cast<std::uint8_t>(c.blue()));
}

}  // namespace

kyplat::TSystemPalette SystemPaletteFrom(const QPalette& palette) {
  // The inverse of how Qt builds its palette from the desktop's system
  // colours on that desktop, so the classic names mean what they meant there.
  const auto active = [&](QPalette::ColorRole role) {
    return ToTColor(palette.color(QPalette::Active, role));
  };
  const auto inactive = [&](QPalette::ColorRole role) {
    return ToTColor(palette.color(QPalette::Inactive, role));
  };
  // An index missing from the table below keeps the value that a newly constructed TSystemPalette
  // gives it.
  kyplat::TSystemPalette result;
  // Several names share a role: Menu, MenuBar and both borders take Window. The inactive captions
  // read the Inactive group, and GrayText the Disabled one.
  const struct {
    TSysColor Index;
    TColor Value;
  } table[] = {
      {TSysColor::ScrollBar, active(QPalette::Button)},
      {TSysColor::Background, active(QPalette::Dark)},
      {TSysColor::ActiveCaption, active(QPalette::Highlight)},
      {TSysColor::InactiveCaption, inactive(QPalette::Highlight)},
      {TSysColor::Menu, active(QPalette::Window)},
      {TSysColor::Window, active(QPalette::Base)},
      {TSysColor::WindowFrame, active(QPalette::Shadow)},
      {TSysColor::MenuText, active(QPalette::WindowText)},
      {TSysColor::WindowText, active(QPalette::Text)},
      {TSysColor::CaptionText, active(QPalette::HighlightedText)},
      {TSysColor::ActiveBorder, active(QPalette::Window)},
      {TSysColor::InactiveBorder, active(QPalette::Window)},
      {TSysColor::AppWorkSpace, active(QPalette::Dark)},
      {TSysColor::Highlight, active(QPalette::Highlight)},
      {TSysColor::HighlightText, active(QPalette::HighlightedText)},
      {TSysColor::BtnFace, active(QPalette::Button)},
      {TSysColor::BtnShadow, active(QPalette::Dark)},
      {TSysColor::GrayText, ToTColor(palette.color(QPalette::Disabled, QPalette::Text))},
      {TSysColor::BtnText, active(QPalette::ButtonText)},
      {TSysColor::InactiveCaptionText, inactive(QPalette::HighlightedText)},
      {TSysColor::BtnHighlight, active(QPalette::Light)},
      {TSysColor::DkShadow3D, active(QPalette::Shadow)},
      {TSysColor::Light3D, active(QPalette::Midlight)},
      {TSysColor::InfoText, active(QPalette::ToolTipText)},
      {TSysColor::InfoBk, active(QPalette::ToolTipBase)},
      {TSysColor::HotLight, active(QPalette::Link)},
      {TSysColor::GradientActiveCaption, active(QPalette::Highlight)},
      {TSysColor::GradientInactiveCaption, inactive(QPalette::Highlight)},
      {TSysColor::MenuHighlight, active(QPalette::Highlight)},
      {TSysColor::MenuBar, active(QPalette::Window)},
  };
  for (const auto& entry : table) result.SetColor(entry.Index, entry.Value);
  return result;
}

void SetDesktopColors(bool on) {
  gChosen = true;
  // Must be set before the refresh, which returns at once while the flag is false.
  gDesktopColors = on;
  if (on)
    RefreshDesktopColors();
  else
    kyplat::ResetSystemPalette();
}

bool DesktopColors() { return gDesktopColors; }

bool DesktopColorsChosen() { return gChosen; }

bool RefreshDesktopColors() {
  // Without a QApplication nothing is loaded, but the switch stays on, so a later call can still
  // pick the colours up.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  return RefreshDesktopColors(QApplication::palette());
}

bool RefreshDesktopColors(const QPalette& from) {
  if (!gDesktopColors) return false;
  const kyplat::TSystemPalette palette = SystemPaletteFrom(from);
  // An equal palette counts as no change and is not installed again.
  if (palette == kyplat::SystemPalette()) return false;
  kyplat::SetSystemPalette(palette);
  return true;
}

// The control's own colour and font values are handed to its peer once more, because a system
// colour keeps its symbolic value while the palette behind it changes. A control without a peer is
// only repainted, if it has a surface. Children follow their parent, down the whole tree.
void ResendSystemColors(kyplat::TControl& root) {
  if (kyplat::TPeer* peer = root.Peer()) {
    peer->SetColor(root.Color());
    peer->SetFont(root.Font());
    peer->Invalidate();
  }
  if (root.Surface() != nullptr) root.Invalidate();
  if (auto* parent = dynamic_cast<kyplat::TWinControl*>(&root))
    for (int i = 0; i < parent->ControlCount(); ++i) ResendSystemColors(*parent->Controls(i));
}

}  // namespace kyqt
