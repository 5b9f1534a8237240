// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "platform/controls/screen.h"

#include <array>

namespace kyplat {

namespace {
// Relies on SizeAll being the last enumerator and on values running from 0 without gaps; a shape
// added after it would index past the array.
constexpr int kShapeCount = static_cast<int>(TCursorShape::SizeAll) + 1;
const std::array<TCursorHandle, kShapeCount>& Handles() {
  // Built once on first use and never resized, so the addresses handed out as cursors stay valid
  // and nobody has to free them.
  static const std::array<TCursorHandle, kShapeCount> handles = [] {
    std::array<TCursorHandle, kShapeCount> h{};
    for (int i = 0; i < kShapeCount; ++i)
      h[static_cast<std::size_t>(i)].Shape = static_cast<TCursorShape>(i);
    return h;
  }();
  return handles;
}
}  // namespace

// The index is not checked: the shape must be one of the enumerators.
HCURSOR CursorHandleOf(TCursorShape shape) { return &Handles()[static_cast<std::size_t>(shape)]; }

HCURSOR LoadCursor(std::nullptr_t, int id) {
  switch (id) {
    case IDC_ARROW: return CursorHandleOf(TCursorShape::Arrow);
    case IDC_IBEAM: return CursorHandleOf(TCursorShape::IBeam);
    case IDC_WAIT: return CursorHandleOf(TCursorShape::Wait);
    case IDC_CROSS: return CursorHandleOf(TCursorShape::Cross);
    case IDC_UPARROW: return CursorHandleOf(TCursorShape::UpArrow);
    case IDC_SIZENWSE: return CursorHandleOf(TCursorShape::SizeNWSE);
    case IDC_SIZENESW: return CursorHandleOf(TCursorShape::SizeNESW);
    case IDC_SIZEWE: return CursorHandleOf(TCursorShape::SizeWE);
    case IDC_SIZENS: return CursorHandleOf(TCursorShape::SizeNS);
    case IDC_SIZEALL: return CursorHandleOf(TCursorShape::SizeAll);
    case IDC_NO: return CursorHandleOf(TCursorShape::No);
    case IDC_HAND: return CursorHandleOf(TCursorShape::PointingHand);
    case IDC_APPSTARTING: return CursorHandleOf(TCursorShape::AppStart);
    case IDC_HELP: return CursorHandleOf(TCursorShape::Help);
    default: return nullptr;
  }
}

TCursorTable::TCursorTable() { Reset(); }

void TCursorTable::Reset() {
  using S = TCursorShape;
  // Drops every slot, including ones outside the standard list, before that list is filled in
  // again.
  FSlots.clear();
  const std::pair<TCursor, S> standard[] = {
      {crDefault, S::Arrow},     {crNone, S::Hidden},       {crArrow, S::Arrow},
      {crCross, S::Cross},       {crIBeam, S::IBeam},       {crSizeNESW, S::SizeNESW},
      {crSizeNS, S::SizeNS},     {crSizeNWSE, S::SizeNWSE}, {crSizeWE, S::SizeWE},
      {crUpArrow, S::UpArrow},   {crHourGlass, S::Wait},    {crDrag, S::Drag},
      {crNoDrop, S::NoDrop},     {crHSplit, S::HSplit},     {crVSplit, S::VSplit},
      {crMultiDrag, S::Drag},    {crSQLWait, S::Wait},      {crNo, S::No},
      {crAppStart, S::AppStart}, {crHelp, S::Help},         {crHandPoint, S::PointingHand},
      {crSizeAll, S::SizeAll},
  };
  for (const auto& [slot, shape] : standard) FSlots[slot] = CursorHandleOf(shape);
}

HCURSOR TCursorTable::Get(TCursor slot) const {
  auto it = FSlots.find(slot);
  // Uses find so that a lookup adds no slot. A slot holding null, such as the result of LoadCursor
  // with an unknown id, counts as missing and shows the arrow.
  if (it == FSlots.end() || it->second == nullptr) return CursorHandleOf(TCursorShape::Arrow);
  return it->second;
}

// Can dereference without a test because Get replaces null with the arrow's handle.
TCursorShape TCursorTable::ShapeOf(TCursor slot) const { return Get(slot)->Shape; }

}  // namespace kyplat
