// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// One-line selectors: the first value when the condition holds, the second
// otherwise. The menu item and the check box pick their text colour and font
// style with them; the plain header's arrow glyph is a bitmap choice.

#include "../platform/graphics/bitmap.h"
#include "../platform/graphics/color.h"
#include "../platform/graphics/font_style.h"

namespace kybar {

constexpr kyplat::TColor SelectColor(bool Condition, kyplat::TColor WhenTrue,
                                     kyplat::TColor WhenFalse) {
  return Condition ? WhenTrue : WhenFalse;
}

constexpr const kyplat::TBitmap& SelectBitmap(bool Condition, const kyplat::TBitmap& WhenTrue,
                                              const kyplat::TBitmap& WhenFalse) {
  return Condition ? WhenTrue : WhenFalse;
}

constexpr kyplat::TFontStyles SelectFontStyles(bool Condition, kyplat::TFontStyles WhenTrue,
                                               kyplat::TFontStyles WhenFalse) {
  return Condition ? WhenTrue : WhenFalse;
}

}  // namespace kybar
