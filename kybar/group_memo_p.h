// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// What a group's paint left behind besides pixels, remembered with
// everything it depends on, so that a group painted again entirely outside
// the rows to draw, with the same inputs and only moved up or down, gets the
// same rectangles moved by as much without laying its items out again.

#include <cstdint>
#include <string>
#include <vector>

#include "kybar/group.h"
#include "platform/graphics/canvas.h"
#include "platform/text/encoding.h"

namespace kybar {

// A canvas's drawing state with the pen position held relative to a row.
struct TMemoCanvas {
  kyplat::TPen Pen;
  kyplat::TBrush Brush;
  kyplat::TFont Font;
  kyplat::TStretchMode Stretch = kyplat::TStretchMode::BlackOnWhite;
  int PenX = 0;
  std::int64_t PenRow = 0;  // the pen's y less the group's y
};

struct TGroupGeometryMemo {
  // ---- What the paint depends on (besides the caption and the entry canvas) ----
  int ScaleUnits = 0;
  bool Skin = false;
  kyplat::TColor Colours[7]{};
  const kyplat::TObject* Hot = nullptr;
  bool GroupIcons = false;
  bool ItemIcons = false;
  int IconWidth = 0;
  int IconHeight = 0;
  int BarWidth = 0;
  std::uint64_t EngineGeneration = 0;
  kyplat::TTextEncoding Encoding = kyplat::TTextEncoding::Windows1252;
  int X = 0;
  int Width = 0;
  TKyGroupState State = gsExpanded;
  int VisibleHeight = 0;
  int FullHeight = 0;
  std::string Caption;
  int ImageIndex = -1;
  bool Special = false;
  TMemoCanvas Entry;

  enum class TKind : std::uint8_t { Other, Menu, Check, Picture };
  struct TItem {
    // Inputs: the item, whether it shows, its state that the layout follows.
    const TKyCustomItem* Item = nullptr;
    TKind Kind = TKind::Other;
    bool Visible = false;
    bool Checked = false;
    bool HasPicture = false;  // a menu item's glyph, a picture item's bitmap
    int PictureWidth = 0;
    int PictureHeight = 0;
    // Results.
    kyplat::TRect Painted{};
    kyplat::TRect ItemRect{};
    int TextIndent = 0;
    int BoxHeight = 0;
  };
  std::vector<TItem> Items;

  // ---- What it left; rows move with Y ----
  int Y = 0;
  int Advance = 0;
  kyplat::TRect Header{}, Body{}, CaptionRect{};
  int PaintedBody = -1;
  TMemoCanvas Exit;
};

// What a group's measure of its items gave, with everything that measure
// depends on: a group measured again with the same inputs, only moved up or
// down (a group opening above it, a tick), takes the same body height
// without measuring its items again.
struct TGroupMeasureMemo {
  // Inputs besides the items' (kept in Items) and the entry canvas.
  int X = 0;
  int Width = 0;
  // (Not the hot object: measuring never reads it, a hot item measures as
  // it paints, hot or not.)
  int ScaleUnits = 0;
  bool ItemIcons = false;
  int IconWidth = 0;
  int IconHeight = 0;
  std::uint64_t EngineGeneration = 0;
  kyplat::TTextEncoding Encoding = kyplat::TTextEncoding::Windows1252;
  // Of the canvas, measuring reads only the font's face, height and style,
  // and changes only its style.
  std::string FontName;
  int FontHeight = 0;
  int FontHeight64 = 0;
  kyplat::TFontStyles EntryStyle;
  std::vector<TGroupGeometryMemo::TItem> Items;
  // Results.
  int ExitX = 0;
  int Body = 0;  // the running position less the body's top, paddings in
  kyplat::TFontStyles ExitStyle;
};

}  // namespace kybar
