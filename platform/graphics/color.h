// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// Colours: a 32-bit value that is either a plain RGB colour stored as 0x00BBGGRR
// or a reference to a system colour (top byte 0xFF, low byte the colour index),
// resolved through the system palette when a canvas draws.

#include <cstdint>
#include "kybar_export.h"

namespace kyplat {

using TColor = std::uint32_t;

// The system colour indices, in the desktop platform's numbering.
enum class TSysColor : std::uint8_t {
  // The number is stored in the low byte of a TColor and handed to the palette as the index, so it
  // must not change. 25 has no name here.
  ScrollBar = 0, Background = 1, ActiveCaption = 2, InactiveCaption = 3, Menu = 4,
  Window = 5, WindowFrame = 6, MenuText = 7, WindowText = 8, CaptionText = 9,
  ActiveBorder = 10, InactiveBorder = 11, AppWorkSpace = 12, Highlight = 13,
  HighlightText = 14, BtnFace = 15, BtnShadow = 16, GrayText = 17, BtnText = 18,
  InactiveCaptionText = 19, BtnHighlight = 20, DkShadow3D = 21, Light3D = 22,
  InfoText = 23, InfoBk = 24, HotLight = 26, GradientActiveCaption = 27,
  GradientInactiveCaption = 28, MenuHighlight = 29, MenuBar = 30,
};
// One more than the highest index, 30, not the number of names: the gap at 25 counts too.
// ColorToRGB uses it as its upper bound.
inline constexpr int kSysColorCount = 31;

constexpr TColor kSystemColorFlag = 0xFF000000u;
constexpr TColor SystemColor(TSysColor index) { return kSystemColorFlag | static_cast<TColor>(index); }
// The whole top byte has to be 0xFF. A value such as 0x80000005 counts as plain, and ColorToRGB
// then just drops its top byte.
constexpr bool IsSystemColor(TColor c) { return (c & 0xFF000000u) == kSystemColorFlag; }

// Red lands in the lowest byte: RGB(0x12, 0x34, 0x56) is 0x00563412. The top byte stays 0, so the
// result can't be mistaken for a system colour.
constexpr TColor RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<TColor>(r) | (static_cast<TColor>(g) << 8) | (static_cast<TColor>(b) << 16);
}
// From the #RRGGBB notation.
constexpr TColor FromHex(std::uint32_t rrggbb) {
  // Each cast keeps one byte, so bits above the low 24 are ignored. 0x123456 gives 0x00563412, the
  // bytes in reverse order.
  return RGB(static_cast<std::uint8_t>(rrggbb >> 16), static_cast<std::uint8_t>(rrggbb >> 8),
             static_cast<std::uint8_t>(rrggbb));
}
constexpr std::uint8_t GetRValue(TColor c) { return static_cast<std::uint8_t>(c); }
constexpr std::uint8_t GetGValue(TColor c) { return static_cast<std::uint8_t>(c >> 8); }
constexpr std::uint8_t GetBValue(TColor c) { return static_cast<std::uint8_t>(c >> 16); }

// The colour as plain RGB: the low three bytes, nothing resolved. The pixel
// blends take their colours this way.
constexpr TColor PlainRGB(TColor c) { return c & 0x00FFFFFFu; }

// Resolves a system colour through the system palette; plain colours come back
// with their top byte cleared.
KYBAR_EXPORT TColor ColorToRGB(TColor c);

// The literals read blue, green, red, the reverse of web notation: clRed is 0x0000FF and clNavy, a
// dark blue, is 0x800000.
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;

// These hold just the flag and an index, so they can be constants although the palette supplies
// the colour later. Comparing one with a plain colour compares codes, not the colours they resolve
// to.
inline constexpr TColor clScrollBar = SystemColor(TSysColor::ScrollBar);
inline constexpr TColor clBackground = SystemColor(TSysColor::Background);
inline constexpr TColor clActiveCaption = SystemColor(TSysColor::ActiveCaption);
inline constexpr TColor clInactiveCaption = SystemColor(TSysColor::InactiveCaption);
inline constexpr TColor clMenu = SystemColor(TSysColor::Menu);
inline constexpr TColor clWindow = SystemColor(TSysColor::Window);
inline constexpr TColor clWindowFrame = SystemColor(TSysColor::WindowFrame);
inline constexpr TColor clMenuText = SystemColor(TSysColor::MenuText);
inline constexpr TColor clWindowText = SystemColor(TSysColor::WindowText);
inline constexpr TColor clCaptionText = SystemColor(TSysColor::CaptionText);
inline constexpr TColor clActiveBorder = SystemColor(TSysColor::ActiveBorder);
inline constexpr TColor clInactiveBorder = SystemColor(TSysColor::InactiveBorder);
inline constexpr TColor clAppWorkSpace = SystemColor(TSysColor::AppWorkSpace);
inline constexpr TColor clHighlight = SystemColor(TSysColor::Highlight);
inline constexpr TColor clHighlightText = SystemColor(TSysColor::HighlightText);
inline constexpr TColor clBtnFace = SystemColor(TSysColor::BtnFace);
inline constexpr TColor clBtnShadow = SystemColor(TSysColor::BtnShadow);
inline constexpr TColor clGrayText = SystemColor(TSysColor::GrayText);
inline constexpr TColor clBtnText = SystemColor(TSysColor::BtnText);
inline constexpr TColor clInactiveCaptionText = SystemColor(TSysColor::InactiveCaptionText);
inline constexpr TColor clBtnHighlight = SystemColor(TSysColor::BtnHighlight);
inline constexpr TColor cl3DDkShadow = SystemColor(TSysColor::DkShadow3D);
inline constexpr TColor cl3DLight = SystemColor(TSysColor::Light3D);
inline constexpr TColor clInfoText = SystemColor(TSysColor::InfoText);
inline constexpr TColor clInfoBk = SystemColor(TSysColor::InfoBk);
inline constexpr TColor clHotLight = SystemColor(TSysColor::HotLight);
inline constexpr TColor clGradientActiveCaption = SystemColor(TSysColor::GradientActiveCaption);
inline constexpr TColor clGradientInactiveCaption = SystemColor(TSysColor::GradientInactiveCaption);
inline constexpr TColor clMenuHighlight = SystemColor(TSysColor::MenuHighlight);
inline constexpr TColor clMenuBar = SystemColor(TSysColor::MenuBar);

}  // namespace kyplat
