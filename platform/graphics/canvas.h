// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// TCanvas: pen, brush, font and clip region over a TBitmap, with the desktop
// library's drawing semantics. Every operation honours the clip region and the
// bitmap's bounds (negative positions included) and never writes outside the
// pixel rows. Colours are resolved (system colours included) when drawing.
// Coordinates may lie anywhere in the int range; nothing overflows.
//
// On an 8-bit bitmap the canvas draws in place: each pixel written stores the
// palette entry nearest to its colour, and pixels read come through the
// palette. The bitmap keeps its format.
//
// A mirrored canvas lays out right to left: every position and rectangle a
// caller gives is a logical one, and logical column x is the bitmap's column
// Width - 1 - x (a rectangle [l, r) covers columns [Width - r, Width - l)).
// Pictures, text, images of image lists and frame controls keep their own
// orientation and land at the mirrored place; lines, fills and single pixels
// are mirrored with the rest, as are the copies of the raw blits (gdi.h),
// which is how a mirrored device context of the desktop platform draws. The
// clip region and ClipRect are logical too. Not mirrored, the default, every
// logical position is the bitmap's own.

#include <optional>
#include <string>
#include <string_view>

#include "color.h"
#include "font_style.h"
#include "geometry.h"
#include "../text/text_breaks.h"
#include "kybar_export.h"

namespace kyplat {

class TBitmap;

inline constexpr TColor CLR_INVALID = 0xFFFFFFFFu;

enum class TPenStyle : std::uint8_t { psSolid, psDash, psDot, psClear };
enum class TBrushStyle : std::uint8_t { bsSolid, bsClear };
enum class TStretchMode : std::uint8_t { BlackOnWhite, ColorOnColor };

class KYBAR_EXPORT TPen {
 public:
  TColor Color() const { return FColor; }
  void SetColor(TColor color) { FColor = color; }
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle style) { FStyle = style; }
  int Width() const { return FWidth; }
  void SetWidth(int width) { FWidth = width < 1 ? 1 : width; }

 private:
  TColor FColor = clBlack;
  TPenStyle FStyle = TPenStyle::psSolid;
  int FWidth = 1;
};

class KYBAR_EXPORT TBrush {
 public:
  TColor Color() const { return FColor; }
  // Setting the colour makes a clear brush solid, as the desktop library does.
  void SetColor(TColor color) {
    FColor = color;
    FStyle = TBrushStyle::bsSolid;
  }
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle style) { FStyle = style; }

 private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = TBrushStyle::bsSolid;
};

class KYBAR_EXPORT TFont {
 public:
  const std::string& Name() const { return FName; }
  void SetName(std::string name) { FName = std::move(name); }
  // Negative: character height in pixels; positive: cell height.
  int Height() const { return FHeight; }
  void SetHeight(int height) { FHeight = height; }
  // A character height between whole pixels, in 64ths of a pixel (26.6), for
  // an engine that draws at such sizes (the FreeType engine; the fixed test
  // face ignores it); 0, the default: the size is Height alone. Height stays
  // the whole-pixel size next to it.
  int Height64() const { return FHeight64; }
  void SetHeight64(int height64) { FHeight64 = height64; }
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles style) { FStyle = style; }
  TColor Color() const { return FColor; }
  void SetColor(TColor color) { FColor = color; }
  void Assign(const TFont& other) { *this = other; }

 private:
  std::string FName = "MS Sans Serif";
  int FHeight = -11;
  int FHeight64 = 0;
  TFontStyles FStyle;
  TColor FColor = clWindowText;
};

class TCanvas;
using HDC = TCanvas*;

class KYBAR_EXPORT TCanvas {
 public:
  explicit TCanvas(TBitmap& target) : FTarget(&target) {}
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TBitmap& Bitmap() const { return *FTarget; }
  HDC Handle() { return this; }

  TPen& Pen() { return FPen; }
  TBrush& Brush() { return FBrush; }
  TFont& Font() { return FFont; }
  const TPen& Pen() const { return FPen; }
  const TBrush& Brush() const { return FBrush; }
  const TFont& Font() const { return FFont; }

  // The clip region (one rectangle) or none. ClipRect is the clip region
  // intersected with the bitmap, or the whole bitmap without a region.
  // Pen, brush, font, clip region, pen position and stretch mode as a new
  // canvas has them (a bitmap that is used afresh).
  void Reset() {
    FPen = TPen();
    FBrush = TBrush();
    FFont = TFont();
    FClip.reset();
    FPenPos = {};
    FStretchMode = TStretchMode::BlackOnWhite;
    FTextDirection = TTextDirection::Auto;
    FTextLevels = {};
  }
  void SetClipRegion(std::optional<TRect> region) { FClip = region; }
  // Right-to-left layout (see the head of this file); kept by Reset, as it
  // belongs to the bitmap's place rather than to a drawing.
  bool Mirrored() const { return FMirrored; }
  void SetMirrored(bool mirrored) { FMirrored = mirrored; }
  // The bitmap's columns that a logical rectangle covers (the rectangle
  // itself unless mirrored), worked out without overflow; and a logical
  // point's column.
  TRect DeviceRect(const TRect& rect) const;
  int DeviceX(int x) const;
  // ClipRect in the bitmap's columns.
  TRect DeviceClipRect() const { return DeviceRect(ClipRect()); }
  std::optional<TRect> ClipRegion() const { return FClip; }
  TRect ClipRect() const;

  // The paragraph direction text is laid out in (UTF-8; see TFontSpec):
  // Auto, as a new canvas has it, takes it from each text itself. A painter
  // drawing one wrapped line of a paragraph sets the paragraph's.
  TTextDirection TextDirection() const { return FTextDirection; }
  void SetTextDirection(TTextDirection direction) { FTextDirection = direction; }
  // The bidi levels of the next texts as lines of a paragraph (see
  // TFontSpec::Levels; empty, as a new canvas has them: none). The canvas
  // keeps the view, not a copy: the painter clears it when the line is drawn.
  std::string_view TextLevels() const { return FTextLevels; }
  void SetTextLevels(std::string_view levels) { FTextLevels = levels; }

  TStretchMode StretchMode() const { return FStretchMode; }
  void SetStretchMode(TStretchMode mode) { FStretchMode = mode; }

  // Fills with the brush (a clear brush fills nothing). A rectangle with
  // Right <= Left or Bottom <= Top is empty.
  void FillRect(const TRect& rect);
  // Outline with the pen (Right and Bottom exclusive: the outline's right
  // column is Right - 1), inside filled with the brush unless it is clear.
  // Corners are put in order first. With a clear pen the brush fills columns
  // x1 .. x2 - 2 and rows y1 .. y2 - 2, one pixel less each way, as the
  // desktop platform does. A dotted or dashed outline is one walk clockwise
  // from the top-left corner.
  void Rectangle(int x1, int y1, int x2, int y2);
  void Rectangle(const TRect& rect) { Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom); }
  void MoveTo(int x, int y) { FPenPos = {x, y}; }
  // A line from the pen position to (x, y); the end point is not drawn. The
  // minor coordinate is the exact one rounded to the nearest pixel, halves
  // away from the start. Pen patterns (width 1): dot 3 on 3 off, dash 18 on 6
  // off, restarting at each LineTo. Wider pens draw solid, a Width x Width
  // square (at most 64) per path pixel, its top-left Width / 2 up and left.
  void LineTo(int x, int y);
  TPoint PenPos() const { return FPenPos; }

  // Copies a bitmap at its size; with a mask, only the mask's black pixels
  // (value 0, or RGB 0) are drawn and the rest stays transparent.
  void Draw(int x, int y, const TBitmap& picture);
  void Draw(int x, int y, const TBitmap& picture, const TBitmap& mask);
  // Scales a bitmap into the rectangle (nearest neighbour, each destination
  // pixel taking the source pixel under its centre; see gdi.h StretchBlt). A
  // rectangle given right-to-left or bottom-to-top mirrors the picture.
  void StretchDraw(const TRect& dest, const TBitmap& picture);
  // Copies (and scales) the source rectangle of another canvas, or of this
  // one (the source is read as it was before the copy). Pixels that would come
  // from outside the source bitmap keep their colour.
  void CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect);

  // Text at (x, y), the top-left of its cell: on an opaque background in the
  // brush colour while the brush is solid, transparent while it is clear. The
  // opaque background is the text's cell, TextWidth x TextHeight. The font
  // engine's coverage w blends the font colour over the pixel:
  // (w fg + (255 - w) bg + 127) / 255 per channel. Moves the pen position to
  // (x + TextWidth, y), as the desktop library does.
  void TextOut(int x, int y, std::string_view text);
  // Like TextOut, clipped to the rectangle as well. While the brush is solid
  // the whole rectangle (within the clip) is filled in the brush colour first,
  // as the desktop platform's opaque clipped text does. The pen stays.
  void TextRect(const TRect& rect, int x, int y, std::string_view text);
  int TextWidth(std::string_view text) const;
  int TextHeight(std::string_view text) const;

  // The pixel as plain RGB. A point outside the bitmap or the clip region
  // reads as CLR_INVALID and is not written.
  TColor Pixel(int x, int y) const;
  void SetPixel(int x, int y, TColor color);

 private:
  TBitmap* FTarget;
  TPen FPen;
  TBrush FBrush;
  TFont FFont;
  std::optional<TRect> FClip;
  TPoint FPenPos;
  TStretchMode FStretchMode = TStretchMode::BlackOnWhite;
  TTextDirection FTextDirection = TTextDirection::Auto;
  std::string_view FTextLevels;
  bool FMirrored = false;
};

}  // namespace kyplat
