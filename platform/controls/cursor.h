// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// Cursors. A control's Cursor is a TCursor: a slot number in the screen's
// cursor table (Screen.Cursors), which maps it to a cursor handle. The
// negative slots are the platform's standard cursors; slot 0 (crDefault) is the
// arrow; positive slots are free for programs (the component registers the
// pointing hand in slot crHand = 1 at start-up). A handle names one of the
// shapes every backend can show.

#include <cstddef>
#include <cstdint>
#include "kybar_export.h"

namespace kyplat {

using TCursor = int;

inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crHand = 1;  // filled by the component's start-up
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeNESW = -6;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeNWSE = -8;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crUpArrow = -10;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crDrag = -12;
inline constexpr TCursor crNoDrop = -13;
inline constexpr TCursor crHSplit = -14;
inline constexpr TCursor crVSplit = -15;
inline constexpr TCursor crMultiDrag = -16;
inline constexpr TCursor crSQLWait = -17;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crAppStart = -19;
inline constexpr TCursor crHelp = -20;
inline constexpr TCursor crHandPoint = -21;
inline constexpr TCursor crSizeAll = -22;

// What a backend can show.
enum class TCursorShape : std::uint8_t {
  Arrow,
  Hidden,
  Cross,
  IBeam,
  SizeNESW,
  SizeNS,
  SizeNWSE,
  SizeWE,
  UpArrow,
  Wait,
  Drag,
  NoDrop,
  HSplit,
  VSplit,
  No,
  AppStart,
  Help,
  PointingHand,
  SizeAll,
};

// A cursor handle: a shared, never freed description of a shape.
struct KYBAR_EXPORT TCursorHandle {
  TCursorShape Shape;
};
using HCURSOR = const TCursorHandle*;

// The system cursor ids of LoadCursor.
inline constexpr int IDC_ARROW = 32512;
inline constexpr int IDC_IBEAM = 32513;
inline constexpr int IDC_WAIT = 32514;
inline constexpr int IDC_CROSS = 32515;
inline constexpr int IDC_UPARROW = 32516;
inline constexpr int IDC_SIZENWSE = 32642;
inline constexpr int IDC_SIZENESW = 32643;
inline constexpr int IDC_SIZEWE = 32644;
inline constexpr int IDC_SIZENS = 32645;
inline constexpr int IDC_SIZEALL = 32646;
inline constexpr int IDC_NO = 32648;
inline constexpr int IDC_HAND = 32649;
inline constexpr int IDC_APPSTARTING = 32650;
inline constexpr int IDC_HELP = 32651;

// The handle of a system cursor (module nullptr); nullptr for an unknown id.
KYBAR_EXPORT HCURSOR LoadCursor(std::nullptr_t module, int id);
// The handle of a shape; the same pointer for the same shape every time.
KYBAR_EXPORT HCURSOR CursorHandleOf(TCursorShape shape);

}  // namespace kyplat
