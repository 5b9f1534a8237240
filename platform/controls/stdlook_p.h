// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// Drawing helpers for the pictures the standard controls paint of themselves.
// A backend with native widgets shows its own buttons, lists and sliders and
// ignores these pictures; the headless backend shows them, so tests and tools
// see a plausible window. The looks follow the classic blue scheme of the
// system colours. Internal to the standard controls.

#include <string_view>

#include "../graphics/canvas.h"
#include "../graphics/color.h"
#include "../graphics/geometry.h"

namespace kyplat::stdlook {

// Fixed colours of the looks that the system palette does not name.
inline constexpr TColor kFieldBorder = FromHex(0x7F9DB9);   // edit and list frames
inline constexpr TColor kButtonBorder = FromHex(0x003C74);  // push button outline
inline constexpr TColor kTrackChannel = FromHex(0x9D9C99);  // slider groove

// A solid rectangle; an empty rectangle draws nothing.
void Fill(TCanvas& canvas, const TRect& r, TColor color);
// A one-pixel frame just inside r: top and left edges in light, bottom and
// right in dark, which also take the top-right and bottom-left corners (a
// raised bevel; swap the colours for a sunken one).
void Frame3D(TCanvas& canvas, const TRect& r, TColor light, TColor dark);
// A one-pixel outline just inside r.
void Outline(TCanvas& canvas, const TRect& r, TColor color);
// Text in the canvas's font, transparent, at (x, y) and clipped to clip.
void Text(TCanvas& canvas, const TRect& clip, int x, int y, std::string_view text);
// Text centred in r (odd remainders go right and down), clipped to r.
void CentredText(TCanvas& canvas, const TRect& r, std::string_view text);
// A filled triangle pointing down, width 2 * half + 1, its top row at y.
void DownArrow(TCanvas& canvas, int centreX, int y, int half, TColor color);

}  // namespace kyplat::stdlook
