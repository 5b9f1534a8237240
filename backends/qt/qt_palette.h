// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// The desktop's colours: the system colours (clBtnFace, clWindow, clHighlight
// ...) taken from the application's QPalette instead of the classic blue
// scheme's values.
//
// Off by default, so a program of the model's own forms keeps the exact
// classic look; TKyBarWidget switches it on unless the program chose. With it
// on, every canvas resolves system colours through the palette's active
// group, as the desktop library maps them on its own desktop:
//
//   clWindow  Base         clBtnFace    Button      clHighlight   Highlight
//   clWindowText Text      clBtnText    ButtonText  clHighlightText HighlightedText
//   clActiveCaption Highlight            clBtnShadow Dark            cl3DDkShadow Shadow
//   clCaptionText HighlightedText        clBtnHighlight Light        cl3DLight Midlight
//   clHotLight Link        clGrayText   Text (disabled)   clInfoBk ToolTipBase ...
//
// (SystemPaletteFrom has the whole table.) A palette or theme change is not
// seen here by itself: TKyBarWidget hears it (QEvent::PaletteChange /
// ApplicationPaletteChange), calls RefreshDesktopColors and repaints its bar.
// A program that shows model forms of its own calls the same two functions
// from its own change handler.

#include "../../platform/graphics/system_palette.h"
#include "kybar_export.h"

class QPalette;

namespace kyplat {
class TControl;
}

namespace kyqt {

// The system colours that a Qt palette stands for (its active group).
KYBAR_EXPORT kyplat::TSystemPalette SystemPaletteFrom(const QPalette& palette);

// On: installs the application palette's colours (QApplication::palette(),
// which needs a QApplication) and follows them on RefreshDesktopColors. Off:
// the classic blue scheme's values again. Either way the choice counts as made.
KYBAR_EXPORT void SetDesktopColors(bool on);
KYBAR_EXPORT bool DesktopColors();
// True once SetDesktopColors was called.
KYBAR_EXPORT bool DesktopColorsChosen();

// With desktop colours on: takes the application palette's colours again.
// Returns true when the system palette changed (then repaint).
KYBAR_EXPORT bool RefreshDesktopColors();
// The same with the colours of another palette (a widget's, which it may
// inherit from a parent that set one).
KYBAR_EXPORT bool RefreshDesktopColors(const QPalette& palette);

// After the system palette changed: the control and its children hand their
// colours and fonts to their peers again (a peer resolves system colours when
// it gets them) and are painted anew. A control that renders an off-screen
// picture of its own (the bar) must still be repainted by its owner.
KYBAR_EXPORT void ResendSystemColors(kyplat::TControl& root);

}  // namespace kyqt
