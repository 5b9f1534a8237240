// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// Where the Qt backend puts a hint window. Internal to the Qt backend.
//
// Qt places a tooltip a pointer's height below the pointer (and left of it
// at the screen's right edge, above it at the bottom edge). That place may
// cover the object the hint is about, or the item below it once the pointer
// goes on; the backend then moves the window just below the object, or just
// above it where the screen has no room below. Its left edge stays Qt's,
// which keeps it on the screen.

#include <optional>

#include <QPoint>
#include <QRect>

namespace kyqt {

// The top-left corner for a hint window at tip (global coordinates, where Qt
// put it) that must not cover clear: just below clear when the screen has
// room for the whole window there, else just above it. Nothing (the window
// stays) when it does not cover clear, clear is empty, or neither side has
// room.
std::optional<QPoint> HintPlace(const QRect& tip, const QRect& clear, const QRect& screen);

}  // namespace kyqt
