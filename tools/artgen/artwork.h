// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// The pictures of the demonstration program, one generator each. Every
// generator is a pure function of its arguments: no clock, no unseeded
// random numbers, so the same build makes the same files.

#include <string>
#include <vector>

#include "tools/artgen/raster.h"
#include "tools/artgen/skin.h"

namespace artgen {

inline constexpr int kWatermarkSize = 60;
inline constexpr int kPhotoWidth = 200;
inline constexpr int kPhotoHeight = 132;
inline constexpr int kSmallIconCount = 13;
inline constexpr int kSmallIconSize = 16;
inline constexpr int kLargeIconCount = 4;
inline constexpr int kLargeIconSize = 32;
// The group icon's top rows that lie above the header band, on the bar's
// background.
inline constexpr int kIconRowsAboveBand = 9;

// 60 x 60, opaque, background exactly the tone's body colour.
TImage MakeWatermark(const TSkinTone& tone);
// 200 x 132, grey.
TImage MakePhoto();

// One icon of an image list: its colour picture (transparent outside the
// icon's outline, soft-edged) and, separately, the flattening rule that
// turns it into the list's opaque pixels and mask.
TImage MakeSmallIcon(int index);  // 16 x 16, index 0 .. 12
// 32 x 32: index 0 .. 2 on the blue, olive, silver special header (opaque),
// 3 on a transparent background.
TImage MakeLargeIcon(int index);

}  // namespace artgen
