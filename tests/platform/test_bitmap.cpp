// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// TBitmap: row layout, size changes, pixel format conversion, Assign and row
// access.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "raster_test.h"

namespace kyplat {
namespace {

using test::At;
using test::Filled;

// Exercises the storage behind TBitmap from outside: a test sets size, format or palette, then
// reads the result back as raw bytes through ScanLine or as colours through At and the canvas. The
// canvas brush matters even where nothing is drawn, because a size change fills new pixels with
// its colour, so the brush has to be set before SetSize. The refusal tests read size and pixels
// again after the exception, since a failed call must leave the bitmap as it was. The tests build
// their own bitmaps, so their order does not matter.
TEST(Bitmap, RowLayoutIsBgrPaddedToFourBytes) {
  struct TCase {
    int Width;
    TPixelFormat Format;
    int Stride;
  };
  // The stride is the width times the bytes per pixel, rounded up to a multiple of 4: 5 pixels of
  // 24 bits take 15 bytes and get 16, 7 take 21 and get 24. Width 0 gives stride 0 and an empty
  // bitmap, although the height is 2.
  const TCase cases[] = {
      {1, TPixelFormat::pf24bit, 4},  {4, TPixelFormat::pf24bit, 12},
      {5, TPixelFormat::pf24bit, 16}, {7, TPixelFormat::pf24bit, 24},
      {1, TPixelFormat::pf8bit, 4},   {5, TPixelFormat::pf8bit, 8},
      {8, TPixelFormat::pf8bit, 8},   {0, TPixelFormat::pf24bit, 0},
  };
  for (const TCase& c : cases) {
    TBitmap bmp(c.Width, 2, c.Format);
    EXPECT_EQ(bmp.Stride(), c.Stride) << "width " << c.Width;
    EXPECT_EQ(bmp.Empty(), c.Width == 0);
  }
  TBitmap bmp(2, 2);
  // Pixel 1 starts at byte 3, right after the three bytes of pixel 0.
  bmp.Canvas().SetPixel(1, 0, RGB(10, 20, 30));
  const std::uint8_t* row = bmp.ScanLine(0);
  EXPECT_EQ(row[3], 30);  // blue first
  EXPECT_EQ(row[4], 20);
  EXPECT_EQ(row[5], 10);
}

TEST(Bitmap, NewBitmapIsWhiteAnd24Bit) {
  TBitmap bmp(3, 2);
  EXPECT_EQ(bmp.PixelFormat(), TPixelFormat::pf24bit);
  // No brush was set here, so white is what a new canvas's brush fills with.
  EXPECT_EQ(At(bmp, 0, 0), clWhite);
  EXPECT_EQ(At(bmp, 2, 1), clWhite);
  TBitmap none;
  EXPECT_TRUE(none.Empty());
  EXPECT_EQ(none.Width(), 0);
}

TEST(Bitmap, SizeChangeKeepsTopLeftAndFillsWithResolvedBrush) {
  auto bmp = Filled(2, 2, clRed);
  // A system colour, which has to be resolved to its RGB value when the fill happens.
  bmp->Canvas().Brush().SetColor(clBtnFace);
  bmp->Canvas().Brush().SetStyle(TBrushStyle::bsClear);  // the colour counts, not the style
  // Growing from 2 x 2 to 4 x 3 leaves three kinds of new pixel to probe: (2, 0) beside the old
  // ones, (0, 2) below them and (3, 2) past both.
  bmp->SetSize(4, 3);
  EXPECT_EQ(At(*bmp, 0, 0), clRed);
  EXPECT_EQ(At(*bmp, 1, 1), clRed);
  EXPECT_EQ(At(*bmp, 2, 0), FromHex(0xECE9D8));
  EXPECT_EQ(At(*bmp, 0, 2), FromHex(0xECE9D8));
  EXPECT_EQ(At(*bmp, 3, 2), FromHex(0xECE9D8));
  bmp->SetWidth(1);
  EXPECT_EQ(bmp->Width(), 1);
  EXPECT_EQ(bmp->Height(), 3);
  EXPECT_EQ(At(*bmp, 0, 1), clRed);
  // A negative height counts as 0, and one side of 0 is enough to make the bitmap empty: the width
  // is still 1 here.
  bmp->SetHeight(-5);
  EXPECT_EQ(bmp->Height(), 0);
  EXPECT_TRUE(bmp->Empty());
  bmp->SetSize(-1, -1);
  EXPECT_EQ(bmp->Width(), 0);
}

TEST(Bitmap, ReleasePixelsEmptiesTheBitmapAndTheNextSizeIsFilledWhole) {
  for (const TPixelFormat format : {TPixelFormat::pf24bit, TPixelFormat::pf8bit}) {
    TBitmap bmp(6, 3, format);
    // Red marks the old picture, so a leftover pixel would stand out against the blue fill further
    // down.
    bmp.Canvas().Brush().SetColor(clRed);
    bmp.Canvas().FillRect(Rect(0, 0, 6, 3));
    bmp.ReleasePixels();
    EXPECT_EQ(bmp.Width(), 0);
    EXPECT_EQ(bmp.Height(), 0);
    EXPECT_TRUE(bmp.Empty());
    EXPECT_EQ(bmp.PixelFormat(), format);
    EXPECT_THROW(bmp.ScanLine(0), std::out_of_range);
    // Nothing of the old picture comes back: every pixel is the new brush.
    bmp.Canvas().Brush().SetColor(clBlue);
    bmp.SetSize(9, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 9; ++x) EXPECT_EQ(bmp.Canvas().Pixel(x, y), clBlue) << x << "," << y;
  }
}

TEST(Bitmap, SetSizeUndefinedGivesTheSizeAndNewStorageAndKeepsTheBitmapOnASizeItCannotHold) {
  for (const TPixelFormat format : {TPixelFormat::pf24bit, TPixelFormat::pf8bit}) {
    TBitmap bmp(6, 3, format);
    bmp.SetSizeUndefined(9, 4);
    EXPECT_EQ(bmp.Width(), 9);
    EXPECT_EQ(bmp.Height(), 4);
    EXPECT_EQ(bmp.PixelFormat(), format);
    // 9 pixels take 27 bytes at 24 bits, padded to 28, and 9 bytes at 8 bits, padded to 12.
    EXPECT_EQ(bmp.Stride(), format == TPixelFormat::pf24bit ? 28 : 12);
    // Every row is there to be drawn.
    bmp.Canvas().Brush().SetColor(clRed);
    bmp.Canvas().FillRect(Rect(0, 0, 9, 4));
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 9; ++x) EXPECT_EQ(bmp.Canvas().Pixel(x, y), clRed) << x << "," << y;
    // The same size again changes nothing; negative sizes count as 0.
    bmp.SetSizeUndefined(9, 4);
    EXPECT_EQ(bmp.Canvas().Pixel(8, 3), clRed);
    // The size must be checked before the old storage is given up: the width, height and red pixel
    // below are those from before the call.
    EXPECT_THROW(bmp.SetSizeUndefined(kMaxBitmapSide + 1, 1), EInvalidGraphic);
    EXPECT_EQ(bmp.Width(), 9);
    EXPECT_EQ(bmp.Height(), 4);
    EXPECT_EQ(bmp.Canvas().Pixel(8, 3), clRed);
    // The two sides are clamped separately: the width becomes 0 while the height stays 2.
    bmp.SetSizeUndefined(-3, 2);
    EXPECT_TRUE(bmp.Empty());
    EXPECT_EQ(bmp.Height(), 2);
  }
}

TEST(Bitmap, ChainedSizeChangesMoveTheKeptRowsAndFillEveryNewByteOnce) {
  // The rows move inside the same storage: shorter rows towards the front,
  // longer ones towards the back. After each step the pixels that every size
  // so far kept hold their own colour, all others the brush of their step,
  // and the padding of every row is 0.
  struct TStep {
    int Width, Height;
    TColor Brush;
  };
  // The steps mix growing and shrinking on both axes. 9 x 2 after 9 x 6 drops rows only, 13 x 4
  // widens the rows while adding two, and width 0 loses all pixels, so that 5 x 3 after it must be
  // maroon throughout.
  const TStep steps[] = {{7, 5, clRed},  {3, 5, clLime},   {9, 6, clBlue}, {9, 2, clYellow},
                         {13, 4, clAqua}, {0, 3, clFuchsia}, {5, 3, clMaroon}, {6, 8, clNavy}};
  for (const TPixelFormat format : {TPixelFormat::pf24bit, TPixelFormat::pf8bit}) {
    TBitmap bmp(5, 4, format);
    // Pixel (x, y) of the start picture: an index or colour of its own.
    auto own = [](int x, int y) { return static_cast<std::uint8_t>(16 + 5 * y + x); };
    // Written as raw bytes, so no colour matching interferes. At 24 bits x counts bytes, 15 to a
    // row: pixel (1, 0) holds 19, 20, 21 and pixel (0, 1) holds 21, 22, 23.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5 * bmp.BytesPerPixel(); ++x)
        bmp.ScanLine(y)[x] = own(x, y);
    // expected[y][byte]: what each byte of the picture must be; -1 outside.
    std::vector<std::vector<int>> expected(4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5 * bmp.BytesPerPixel(); ++x) expected[static_cast<std::size_t>(y)].push_back(own(x, y));
    for (const TStep& step : steps) {
      bmp.Canvas().Brush().SetColor(step.Brush);
      bmp.SetSize(step.Width, step.Height);
      // The bytes of one new pixel in storage order: blue, green, red at 24 bits, a single palette
      // index at 8 bits.
      std::vector<int> fill;
      if (format == TPixelFormat::pf24bit)
        fill = {GetBValue(step.Brush), GetGValue(step.Brush), GetRValue(step.Brush)};
      else
        fill = {NearestPaletteIndex(bmp.Palette(), step.Brush)};
      const int rowBytes = step.Width * bmp.BytesPerPixel();
      expected.resize(static_cast<std::size_t>(step.Height));
      // The model changes in place, so it carries the outcome of all steps so far. Rows added by
      // resize start empty and are therefore filled whole.
      for (auto& row : expected) {
        // Cut first, then top up. A kept row ends on a pixel boundary, so the remainder picks the
        // right channel: after 9 kept bytes, 9 % 3 is 0 and the next byte is blue.
        row.resize(std::min(row.size(), static_cast<std::size_t>(rowBytes)));
        while (static_cast<int>(row.size()) < rowBytes) row.push_back(fill[row.size() % fill.size()]);
      }
      // Fatal checks, because the loops below index rows and bytes by the step's size.
      ASSERT_EQ(bmp.Width(), step.Width);
      ASSERT_EQ(bmp.Height(), step.Height);
      // Runs to the stride and not to rowBytes, so the padding is compared too: at 7 pixels of 24
      // bits, bytes 21 to 23 must be 0.
      for (int y = 0; y < step.Height; ++y)
        for (int i = 0; i < bmp.Stride(); ++i)
          ASSERT_EQ(bmp.ScanLine(y)[i], i < rowBytes ? expected[static_cast<std::size_t>(y)][static_cast<std::size_t>(i)] : 0)
              << step.Width << " x " << step.Height << " byte " << i << " of row " << y;
    }
  }
}

TEST(Bitmap, SizesBeyondTheLimitsAreRefusedAndChangeNothing) {
  auto bmp = Filled(3, 3, clBlue);
  // The first two pass the side limit by one. The last two have sides within it and are refused
  // for their bytes alone: 65536 rows of 196608 bytes would wrap to 0 in 32-bit arithmetic, and
  // 341 rows instead of 342 would come to 1072693248 bytes, just under 1 GiB.
  const std::pair<int, int> tooBig[] = {
      {kMaxBitmapSide + 1, 1},
      {1, kMaxBitmapSide + 1},
      {INT_MAX, INT_MAX},
      {65536, 65536},           // 12 GiB of 24-bit rows
      {kMaxBitmapSide, 342},    // 3145728 * 342 bytes, just over 1 GiB
  };
  for (auto [w, h] : tooBig) {
    EXPECT_THROW(bmp->SetSize(w, h), EInvalidGraphic) << w << " x " << h;
    EXPECT_EQ(bmp->Width(), 3);
    EXPECT_EQ(bmp->Height(), 3);
    EXPECT_EQ(At(*bmp, 2, 2), clBlue);
  }
  EXPECT_THROW(TBitmap(kMaxBitmapSide + 1, 1), EInvalidGraphic);
  // A size set in code may pass the decoders' limit: a tall bar's buffer.
  bmp->SetSize(218, kMaxPictureSide + 4000);
  EXPECT_EQ(bmp->Height(), kMaxPictureSide + 4000);
  EXPECT_EQ(At(*bmp, 2, 2), clBlue);
}

TEST(Bitmap, HalftonePaletteNearestColourLowestIndexOnTies) {
  const TPalette& p = HalftonePalette();
  EXPECT_EQ(p[0], (TPaletteEntry{0, 0, 0}));
  EXPECT_EQ(p[215], (TPaletteEntry{255, 255, 255}));
  struct TCase {
    TColor Color;
    int Index;
  };
  // The first 216 entries are a 6 x 6 x 6 cube in steps of 51, with index 36 r + 6 g + b: (51,
  // 102, 153) has the levels 1, 2, 3 and so index 51. (8, 8, 8) is 4 away from both greys, and the
  // lower index wins.
  const TCase cases[] = {
      {clBlack, 0},
      {clWhite, 215},
      {RGB(255, 0, 0), 5 * 36},
      {RGB(0, 0, 255), 5},
      {RGB(51, 102, 153), 36 + 12 + 3},
      {RGB(128, 128, 128), 222},  // exact grey of the extra entries
      {RGB(192, 192, 192), 223},
      {RGB(250, 5, 5), 5 * 36},
      {RGB(8, 8, 8), 224},        // tie between grey 4 (224) and grey 12 (225)
      {RGB(1, 1, 1), 0},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(NearestPaletteIndex(p, c.Color), c.Index) << std::hex << c.Color;
}

TEST(Bitmap, ConversionTo8BitsMakesExactlyTheBlackPixelsZero) {
  auto bmp = Filled(3, 1, clWhite);
  bmp->Canvas().SetPixel(1, 0, clBlack);
  // Grey 3 is 1 away from grey 4 and 3 away from black. Index 0 has to stay reserved for true
  // black because an 8-bit mask draws where its bytes are 0.
  bmp->Canvas().SetPixel(2, 0, RGB(3, 3, 3));  // nearest to grey 4, not black
  bmp->SetPixelFormat(TPixelFormat::pf8bit);
  ASSERT_EQ(bmp->PixelFormat(), TPixelFormat::pf8bit);
  EXPECT_EQ(bmp->Stride(), 4);
  EXPECT_EQ(bmp->ScanLine(0)[0], 215);
  EXPECT_EQ(bmp->ScanLine(0)[1], 0);
  EXPECT_EQ(bmp->ScanLine(0)[2], 224);
  EXPECT_EQ(bmp->Palette(), HalftonePalette());
}

TEST(Bitmap, ConversionTo24BitsGoesThroughTheBitmapsPalette) {
  TBitmap bmp(2, 1, TPixelFormat::pf8bit);
  // Entries 7 and 9 differ from those of the halftone palette, so a conversion that used the
  // default palette would give other colours.
  TPalette palette{};
  palette[7] = {1, 2, 3};
  palette[9] = {250, 128, 0};
  bmp.SetPalette(palette);
  bmp.ScanLine(0)[0] = 7;
  bmp.ScanLine(0)[1] = 9;
  bmp.SetPixelFormat(TPixelFormat::pf24bit);
  EXPECT_EQ(bmp.Stride(), 8);
  EXPECT_EQ(At(bmp, 0, 0), RGB(1, 2, 3));
  EXPECT_EQ(At(bmp, 1, 0), RGB(250, 128, 0));
}

TEST(Bitmap, Growing8BitBitmapFillsWithNearestIndexOfBrush) {
  TBitmap bmp(1, 1, TPixelFormat::pf8bit);
  EXPECT_EQ(bmp.ScanLine(0)[0], 215);  // white
  bmp.Canvas().Brush().SetColor(clBlack);
  // Only the added pixel takes the black brush, as index 0; the old one keeps index 215.
  bmp.SetSize(2, 1);
  EXPECT_EQ(bmp.ScanLine(0)[0], 215);
  EXPECT_EQ(bmp.ScanLine(0)[1], 0);
}

TEST(Bitmap, AssignIsADeepCopyThatKeepsItsOwnCanvas) {
  auto src = Filled(3, 2, clLime);
  src->SetPixelFormat(TPixelFormat::pf8bit);
  src->Canvas().Brush().SetColor(clRed);
  TBitmap copy;
  copy.Canvas().Brush().SetColor(clNavy);
  copy.Assign(*src);
  EXPECT_EQ(copy.Width(), 3);
  EXPECT_EQ(copy.Height(), 2);
  EXPECT_EQ(copy.PixelFormat(), TPixelFormat::pf8bit);
  EXPECT_EQ(copy.Canvas().Brush().Color(), clNavy);
  // Index 0 turns the source pixel black; storage shared with the copy would show it there too.
  src->ScanLine(0)[0] = 0;
  EXPECT_EQ(At(copy, 0, 0), clLime);
  copy.Assign(copy);  // a no-op
  EXPECT_EQ(At(copy, 0, 0), clLime);
}

TEST(Bitmap, ScanLineOutsideTheRowsThrows) {
  TBitmap bmp(2, 3);
  EXPECT_NO_THROW(bmp.ScanLine(0));
  EXPECT_NO_THROW(bmp.ScanLine(2));
  EXPECT_THROW(bmp.ScanLine(3), std::out_of_range);
  EXPECT_THROW(bmp.ScanLine(-1), std::out_of_range);
  EXPECT_THROW(TBitmap().ScanLine(0), std::out_of_range);
  // Rows lie top-down in one block, one stride apart.
  EXPECT_EQ(bmp.ScanLine(1) - bmp.ScanLine(0), bmp.Stride());
}

TEST(Bitmap, CanvasIsCreatedOnceAndDrawsOnTheBitmap) {
  TBitmap bmp(2, 2);
  const TBitmap& constRef = bmp;
  // The const and the non-const accessor hand out the same canvas, which refers back to its
  // bitmap.
  EXPECT_EQ(&bmp.Canvas(), &constRef.Canvas());
  EXPECT_EQ(&bmp.Canvas().Bitmap(), &bmp);
}

}  // namespace
}  // namespace kyplat
