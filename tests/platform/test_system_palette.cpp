// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The system palette: the classic blue scheme by default, what a new palette changes
// in what canvases draw, and the way back.

#include <gtest/gtest.h>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/system_palette.h"

namespace kyplat {
namespace {

struct PaletteTest : ::testing::Test {
  ~PaletteTest() override { ResetSystemPalette(); }
};

TEST_F(PaletteTest, TheDefaultIsTheClassicBlueScheme) {
  struct TCase {
    TColor Color;
    std::uint32_t Hex;
  };
  // The values the component was drawn with, as #RRGGBB.
  const TCase cases[] = {
      {clBtnFace, 0xECE9D8},     {clActiveCaption, 0x0054E3}, {clBtnShadow, 0xACA899},
      {cl3DDkShadow, 0x716F64},  {clWindow, 0xFFFFFF},        {clBtnText, 0x000000},
      {clCaptionText, 0xFFFFFF}, {clHighlight, 0x316AC5},     {clHotLight, 0x000080},
      {clWindowText, 0x000000},  {clMenuBar, 0xECE9D8},       {SystemColor(TSysColor(25)), 0},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(ColorToRGB(c.Color), FromHex(c.Hex)) << std::hex << c.Color;
    EXPECT_EQ(TSystemPalette::ClassicBlue().Color(static_cast<TSysColor>(c.Color & 0xFF)), FromHex(c.Hex));
  }
  EXPECT_EQ(SystemPalette(), TSystemPalette::ClassicBlue());
  // Beyond the table: black, as before.
  EXPECT_EQ(ColorToRGB(kSystemColorFlag | 0x40), clBlack);
}

TEST_F(PaletteTest, CanvasesDrawWithTheInstalledPaletteUntilItIsReset) {
  TSystemPalette dark;
  dark.SetColor(TSysColor::Window, RGB(0x20, 0x22, 0x24));
  dark.SetColor(TSysColor::BtnFace, clWindow);  // a reference takes the entry's RGB
  EXPECT_EQ(dark.Color(TSysColor::BtnFace), RGB(0x20, 0x22, 0x24));
  SetSystemPalette(dark);

  TBitmap bmp(2, 1, TPixelFormat::pf24bit);
  bmp.Canvas().Brush().SetColor(clWindow);
  bmp.Canvas().FillRect(Rect(0, 0, 1, 1));
  ResetSystemPalette();
  bmp.Canvas().FillRect(Rect(1, 0, 2, 1));
  EXPECT_EQ(bmp.Canvas().Pixel(0, 0), RGB(0x20, 0x22, 0x24));
  EXPECT_EQ(bmp.Canvas().Pixel(1, 0), clWhite);
  EXPECT_EQ(ColorToRGB(clBtnFace), FromHex(0xECE9D8));
}

}  // namespace
}  // namespace kyplat
