// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// What a group's paint left behind besides pixels, remembered with
// everything it depends on, so that a group painted again entirely outside
// the rows to draw, with the same inputs and only moved up or down, gets the
// same rectangles moved by as much without laying its items out again.

#include <array>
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

// What a group's paint reads of the bar and of the group itself (besides its
// items, its caption and the entry canvas, compared in place); made by
// TKyGroup::PaintInputs only.
struct TGroupPaintInputs {
  int ScaleUnits = 0;
  bool Skin = false;
  std::array<kyplat::TColor, 7> Colours{};
  // Only a hot look of the group or of its own items counts.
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
  int ImageIndex = -1;
  bool Special = false;
  bool Attention = false;
  kyplat::TColor AttentionColor = 0;
  int Actions = 0;
  friend bool operator==(const TGroupPaintInputs&, const TGroupPaintInputs&) = default;
};

// What a measure of a group's items reads (besides the items and the font's
// face, compared in place); made by TKyGroup::MeasureInputs only. Not the
// hot object: measuring never reads it (a hot item measures as it paints,
// hot or not). Of the canvas, measuring reads only the font's face, height
// and style, and changes only its style.
struct TGroupMeasureInputs {
  int X = 0;
  int Width = 0;
  int ScaleUnits = 0;
  bool ItemIcons = false;
  int IconWidth = 0;
  int IconHeight = 0;
  std::uint64_t EngineGeneration = 0;
  kyplat::TTextEncoding Encoding = kyplat::TTextEncoding::Windows1252;
  int FontHeight = 0;
  int FontHeight64 = 0;
  kyplat::TFontStyles EntryStyle;
  friend bool operator==(const TGroupMeasureInputs&, const TGroupMeasureInputs&) = default;
};

// One item's part of a memo: the item, whether it shows and its key
// (inputs; all a measure memo keeps of it)...
struct TMemoItemKey {
  const TKyCustomItem* Item = nullptr;
  bool Visible = false;
  TKyItemKey Key;
};

// ... and in the geometry memo also what its paint recorded (results).
struct TMemoItem : TMemoItemKey {
  kyplat::TRect Painted{};
  TKyItemRecord Record;
};

struct TGroupGeometryMemo {
  // ---- What the paint depends on ----
  TGroupPaintInputs Inputs;
  std::string Caption;
  TMemoCanvas Entry;
  std::vector<TMemoItem> Items;
  // The change stamps when the items and the caption were last found as
  // remembered (both change only inside a change).
  TKyGroup::TChangeStamp ItemsSeen;

  // ---- What it left; rows move with Y ----
  int Y = 0;
  int Advance = 0;
  kyplat::TRect Header{}, Body{}, CaptionRect{};
  std::string Badge;
  kyplat::TRect BadgeRect{};
  std::array<kyplat::TRect, kMaxHeaderActions> ActionRects{};
  int PaintedBody = -1;
  TMemoCanvas Exit;
};

// What a group's measure of its items gave, with everything that measure
// depends on: a group measured again with the same inputs, only moved up or
// down (a group opening above it, a tick), takes the same body height
// without measuring its items again.
struct TGroupMeasureMemo {
  TGroupMeasureInputs Inputs;
  std::string FontName;
  std::vector<TMemoItemKey> Items;
  // The change stamps when the items were last found as remembered.
  TKyGroup::TChangeStamp ItemsSeen;
  // Results.
  int ExitX = 0;
  int Body = 0;  // the running position less the body's top, paddings in
  kyplat::TFontStyles ExitStyle;
};

}  // namespace kybar
