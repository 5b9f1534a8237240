// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// The system palette: what each system colour (clBtnFace, clWindow ...) is in
// RGB. Every canvas resolves system colours through the installed palette
// when it draws (ColorToRGB), so a new palette shows in everything painted
// after it; nothing repaints by itself.
//
// The default is the classic blue scheme; a backend may install the
// desktop's own colours instead (the Qt backend's desktop colours,
// backends/qt/qt_palette.h).

#include <array>

#include "color.h"
#include "kybar_export.h"

namespace kyplat {

class KYBAR_EXPORT TSystemPalette {
 public:
  // The classic blue scheme's values.
  TSystemPalette();
  static TSystemPalette ClassicBlue() { return TSystemPalette(); }

  // The colour of a system colour index, as plain RGB (0x00BBGGRR).
  TColor Color(TSysColor index) const { return FColors[static_cast<std::size_t>(index)]; }
  // Sets one entry; a system colour reference as the value is resolved
  // through this palette first (the entry itself always holds RGB).
  void SetColor(TSysColor index, TColor rgb);

  friend bool operator==(const TSystemPalette&, const TSystemPalette&) = default;

 private:
  std::array<TColor, kSysColorCount> FColors;
};

// The palette ColorToRGB resolves through.
KYBAR_EXPORT const TSystemPalette& SystemPalette();
KYBAR_EXPORT void SetSystemPalette(const TSystemPalette& palette);
// Back to the classic blue scheme's values.
KYBAR_EXPORT void ResetSystemPalette();

}  // namespace kyplat
