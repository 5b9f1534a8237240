// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The component's start-up runs by itself at program start: this program
// calls nothing before reading what it prepared.

#include <gtest/gtest.h>

#include "kybar/startup.h"
#include "platform/controls/screen.h"

namespace {

TEST(StartupAtProgramStart, PreparesCursorGlyphsAndCheckCellBeforeMain) {
  EXPECT_EQ(kyplat::Screen.Cursors.ShapeOf(kybar::crHand), kyplat::TCursorShape::PointingHand);
  for (const kybar::TUnitBitmap* glyph : {&kybar::ArrowUpGlyph, &kybar::ArrowDownGlyph}) {
    EXPECT_EQ(glyph->Width(), 8);
    EXPECT_EQ(glyph->Height(), 8);
    EXPECT_EQ(glyph->PixelFormat(), kyplat::pf8bit);
  }
  // The same bitmap however it is spelt.
  EXPECT_EQ(&kybar::ArrowUpGlyph(), &*kybar::ArrowUpGlyph.operator->());
  // The platform's own sheet: 52 x 39, 4 x 3 pictures.
  EXPECT_EQ(kybar::CheckCellWidth, 13);
  EXPECT_EQ(kybar::CheckCellHeight, 13);
}

}  // namespace
