// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// Pixel routines of the bar: the blend of the paint box's unfold effect, the
// fade of an opening or closing group body, and the one-colour arrow glyphs.
// Every blended channel goes through BlendChannel, the one rounding rule.

#include <cstdint>

#include "../platform/graphics/bitmap.h"
#include "../platform/graphics/geometry.h"

namespace kybar {

// (1 - weight) * base + weight * over, in extended precision, rounded to the
// nearest integer with halves to even (the current rounding mode); the low 8
// bits of the result are kept.
std::uint8_t BlendChannel(long double base, long double over, long double weight);

// Copies the source rectangle of source to (x, y) in destination, each channel
// faded towards colour (taken as plain RGB): (1 - opacity) * colour + opacity *
// source. Opacity >= 1 is a plain copy that converts neither bitmap; otherwise
// both bitmaps are converted to 24 bits and stay so.
void BlendOverColor(kyplat::TBitmap& destination, kyplat::TColor colour, int x, int y,
                    const kyplat::TRect& sourceRect, kyplat::TBitmap& source, long double opacity);

// Fades the rectangle of the bitmap towards its canvas's brush colour (plain
// RGB): channel := (1 - factor) * channel + factor * brush. Factor >= 1 fills
// the rectangle with the brush; factor <= 0 changes nothing.
void FadeRect(kyplat::TBitmap& bitmap, const kyplat::TRect& rect, long double factor);

// The desktop's focus rectangle: every other pixel of the rectangle's
// one-pixel border inverted (channel := 255 - channel), those whose x + y is
// even, so that the dots keep their place on the bitmap whatever the
// rectangle. Only inside the canvas's clip rectangle; an empty rectangle
// draws nothing. Drawing it twice restores the pixels.
//
// On a dense screen `unit` is the device pixels of one window pixel
// (Scaled(1)): the border is `unit` pixels wide and its dots `unit` x `unit`
// squares, those whose x / unit + y / unit is even, so that the frame looks
// as it does at 1. A unit of 1 is the frame above.
void DrawFocusFrame(kyplat::TBitmap& bitmap, const kyplat::TRect& rect, int unit = 1);

// Paints the glyph pixels of a mask of one byte a pixel (byte c of row r is 0
// for a glyph pixel at column c) onto target at (x, y) in the target canvas's
// brush colour, one pixel at a time through the canvas so that its clipping
// applies. Only the mask's part that lies inside the target is painted.
void DrawGlyphMask(kyplat::TBitmap& target, int x, int y, const kyplat::TBitmap& mask);

}  // namespace kybar
