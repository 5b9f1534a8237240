// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// TCanvas: exact pixels of fills, rectangles, lines, pictures and text, with
// clipping, negative positions and coordinates at the ends of the int range.
//
// Pictures are written one character per pixel: '.' white (the background),
// 'K' black (the pen), '#' red (the brush), 'B' blue (the font), and a..f for
// the pixels of source pictures.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <utility>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/text/font_engine.h"
#include "raster_test.h"

namespace kyplat {
namespace {

using test::At;
using test::Filled;
using test::Lines;
using test::Show;
using test::Source;

// The canvas as the tests start it: pen solid black, brush solid red, font
// blue.
void Prepare(TCanvas& canvas) {
  // These have to be colours in the legend of Show, which prints '?' for a colour it lacks.
  canvas.Pen().SetColor(clBlack);
  canvas.Brush().SetColor(clRed);
  canvas.Font().SetColor(clBlue);
}

// One picture to draw and compare. Expected needs Height lines of Width characters, since Show
// prints the whole bitmap.
struct TShapeCase {
  const char* Name;
  int Width;
  int Height;
  std::function<void(TCanvas&)> Draw;
  std::string Expected;
};

// Each case gets a fresh white bitmap and canvas, so a pen, brush or clip set by one case cannot
// reach the next. A mismatch does not stop the loop, and the case's name tells which picture
// failed.
void RunShapes(const std::vector<TShapeCase>& cases) {
  for (const TShapeCase& c : cases) {
    auto bmp = Filled(c.Width, c.Height, clWhite);
    Prepare(bmp->Canvas());
    c.Draw(bmp->Canvas());
    EXPECT_EQ(Show(*bmp), c.Expected) << c.Name;
  }
}

TEST(Canvas, FillRect) {
  // The right and bottom edges are exclusive: Rect(2, 1, 5, 4) colours columns 2 to 4 and rows 1
  // to 3. An inverted rectangle is empty and is not swapped round, unlike the corners given to
  // Rectangle.
  RunShapes({
      {"inside", 8, 5, [](TCanvas& k) { k.FillRect(Rect(2, 1, 5, 4)); },
       Lines({"........", "..###...", "..###...", "..###...", "........"})},
      {"negative position", 8, 3, [](TCanvas& k) { k.FillRect(Rect(-3, -2, 2, 1)); },
       Lines({"##......", "........", "........"})},
      {"past the right and bottom", 4, 3, [](TCanvas& k) { k.FillRect(Rect(2, 1, 40, 30)); },
       Lines({"....", "..##", "..##"})},
      {"whole int range", 3, 2, [](TCanvas& k) { k.FillRect(Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX)); },
       Lines({"###", "###"})},
      {"inverted is empty", 4, 2, [](TCanvas& k) { k.FillRect(Rect(3, 2, 1, 0)); },
       Lines({"....", "...."})},
      {"clear brush", 4, 2,
       [](TCanvas& k) {
         k.Brush().SetStyle(TBrushStyle::bsClear);
         k.FillRect(Rect(0, 0, 4, 2));
       },
       Lines({"....", "...."})},
      {"clip region", 8, 3,
       [](TCanvas& k) {
         // The clip region reaches below the bitmap, so what can be drawn is the part they share:
         // columns 3 to 5, rows 1 and 2.
         k.SetClipRegion(Rect(3, 1, 6, 9));
         k.FillRect(Rect(0, 0, 8, 3));
       },
       Lines({"........", "...###..", "...###.."})},
      {"clip region off the bitmap", 4, 2,
       [](TCanvas& k) {
         // The clip region and the bitmap share no pixel. That has to mean that nothing is drawn,
         // not that there is no clip.
         k.SetClipRegion(Rect(-10, -10, -1, -1));
         k.FillRect(Rect(0, 0, 4, 2));
       },
       Lines({"....", "...."})},
  });
}

TEST(Canvas, Rectangle) {
  // The pen draws the outermost pixels inside the half-open rectangle: for (1, 1, 6, 5) those are
  // columns 1 and 5 and rows 1 and 4, leaving columns 2 to 4 and rows 2 and 3 to the brush. One
  // column or one row is all outline, and zero width draws nothing.
  RunShapes({
      {"outline and fill", 8, 6, [](TCanvas& k) { k.Rectangle(1, 1, 6, 5); },
       Lines({"........", ".KKKKK..", ".K###K..", ".K###K..", ".KKKKK..", "........"})},
      {"corners swapped", 8, 6, [](TCanvas& k) { k.Rectangle(6, 5, 1, 1); },
       Lines({"........", ".KKKKK..", ".K###K..", ".K###K..", ".KKKKK..", "........"})},
      {"clear brush: outline only", 8, 6,
       [](TCanvas& k) {
         k.Brush().SetStyle(TBrushStyle::bsClear);
         k.Rectangle(1, 1, 6, 5);
       },
       Lines({"........", ".KKKKK..", ".K...K..", ".K...K..", ".KKKKK..", "........"})},
      {"clear pen: fill one pixel less each way", 8, 6,
       [](TCanvas& k) {
         // With no outline the fill starts at the same corner, (1, 1), but stops one pixel earlier
         // at the right and the bottom, covering columns 1 to 4 and rows 1 to 3.
         k.Pen().SetStyle(TPenStyle::psClear);
         k.Rectangle(1, 1, 6, 5);
       },
       Lines({"........", ".####...", ".####...", ".####...", "........", "........"})},
      {"one column wide", 5, 5, [](TCanvas& k) { k.Rectangle(2, 1, 3, 4); },
       Lines({".....", "..K..", "..K..", "..K..", "....."})},
      {"one row high", 6, 3, [](TCanvas& k) { k.Rectangle(1, 1, 5, 2); },
       Lines({"......", ".KKKK.", "......"})},
      {"two by two has no inside", 4, 4, [](TCanvas& k) { k.Rectangle(1, 1, 3, 3); },
       Lines({"....", ".KK.", ".KK.", "...."})},
      {"zero width draws nothing", 4, 4, [](TCanvas& k) { k.Rectangle(2, 0, 2, 4); },
       Lines({"....", "....", "....", "...."})},
      {"outline off the bitmap", 3, 2, [](TCanvas& k) { k.Rectangle(-1, -1, 4, 3); },
       Lines({"###", "###"})},
      {"whole int range", 3, 2, [](TCanvas& k) { k.Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX); },
       Lines({"###", "###"})},
      {"at the far right of the int range", 3, 2,
       [](TCanvas& k) { k.Rectangle(INT_MAX - 1, INT_MAX - 1, INT_MAX, INT_MAX); },
       Lines({"...", "..."})},
      {"clipped", 8, 4,
       [](TCanvas& k) {
         // Clipping must not move the outline: the right and bottom edges are cut away, and (2, 2)
         // remains a pixel of the inside instead of becoming a new edge.
         k.SetClipRegion(Rect(0, 0, 3, 3));
         k.Rectangle(1, 1, 6, 5);
       },
       Lines({"........", ".KK.....", ".K#.....", "........"})},
      // One walk clockwise from the top-left, 3 on 3 off: pattern indices
      // 0-3 along the top, 4-7 down the right, 8-11 back along the bottom,
      // 12-15 up the left.
      {"dotted outline runs on round the corners", 6, 6,
       [](TCanvas& k) {
         k.Brush().SetStyle(TBrushStyle::bsClear);
         // The walk has 16 pixels. Indices 0-2, 6-8 and 12-14 are on: three along the top, then
         // (4, 2), (4, 3) and the corner (4, 4), then (0, 4) up to (0, 2). Index 15 at (0, 1) is
         // off.
         k.Pen().SetStyle(TPenStyle::psDot);
         k.Rectangle(0, 0, 5, 5);
       },
       Lines({"KKK...", "......", "K...K.", "K...K.", "K...K.", "......"})},
  });
}

TEST(Canvas, LineToCoversEveryOctantWithoutTheEndPoint) {
  // From (5, 5), two pixels across for every four along: the minor
  // coordinate moves at steps 2 and 3 (the exact position 0.5 at step 2
  // rounds away from the start).
  struct TCase {
    TPoint To;
    std::set<std::pair<int, int>> Pixels;
  };
  // Four directions that step along x, four that step along y, then a row, a column, two diagonals
  // and a line of no length. To (9, 6) the exact y runs 5, 5.25, 5.5, 5.75, and the half rounds to
  // 6. A line to its own start draws nothing, because the end point is left out.
  const TCase cases[] = {
      {{9, 6}, {{5, 5}, {6, 5}, {7, 6}, {8, 6}}},
      {{9, 4}, {{5, 5}, {6, 5}, {7, 4}, {8, 4}}},
      {{1, 6}, {{5, 5}, {4, 5}, {3, 6}, {2, 6}}},
      {{1, 4}, {{5, 5}, {4, 5}, {3, 4}, {2, 4}}},
      {{6, 9}, {{5, 5}, {5, 6}, {6, 7}, {6, 8}}},
      {{4, 9}, {{5, 5}, {5, 6}, {4, 7}, {4, 8}}},
      {{6, 1}, {{5, 5}, {5, 4}, {6, 3}, {6, 2}}},
      {{4, 1}, {{5, 5}, {5, 4}, {4, 3}, {4, 2}}},
      {{8, 5}, {{5, 5}, {6, 5}, {7, 5}}},
      {{5, 2}, {{5, 5}, {5, 4}, {5, 3}}},
      {{8, 8}, {{5, 5}, {6, 6}, {7, 7}}},
      {{2, 8}, {{5, 5}, {4, 6}, {3, 7}}},
      {{5, 5}, {}},
  };
  for (const TCase& c : cases) {
    auto bmp = Filled(11, 11, clWhite);
    TCanvas& k = bmp->Canvas();
    // Prepare is not called here, so the black pixels below come from the pen a new canvas starts
    // with.
    k.MoveTo(5, 5);
    k.LineTo(c.To.X, c.To.Y);
    // The pen moves to the end point although that pixel is not drawn, so a following LineTo draws
    // it as its own first pixel.
    EXPECT_EQ(k.PenPos(), c.To);
    std::set<std::pair<int, int>> drawn;
    // Scans the whole bitmap, so a stray pixel fails the case as well as a missing one.
    for (int y = 0; y < 11; ++y)
      for (int x = 0; x < 11; ++x)
        if (At(*bmp, x, y) == clBlack) drawn.insert({x, y});
    EXPECT_EQ(drawn, c.Pixels) << "to " << c.To.X << "," << c.To.Y;
  }
}

TEST(Canvas, LineToPenStylesWidthsAndClipping) {
  RunShapes({
      // Dot: 3 on, 3 off; dash: 18 on, 6 off; each LineTo starts the pattern anew.
      {"dot", 22, 1,
       [](TCanvas& k) {
         // Without a MoveTo the line starts at (0, 0). It covers pixels 0 to 19, and the last two,
         // 18 and 19, begin the fourth run of dots.
         k.Pen().SetStyle(TPenStyle::psDot);
         k.LineTo(20, 0);
       },
       Lines({"KKK...KKK...KKK...KK.."})},
      {"dash", 32, 1,
       [](TCanvas& k) {
         // The period is 24 pixels: 0 to 17 on, 18 to 23 off, then 24 to 29 on up to the excluded
         // end point 30.
         k.Pen().SetStyle(TPenStyle::psDash);
         k.LineTo(30, 0);
       },
       Lines({"KKKKKKKKKKKKKKKKKK......KKKKKK.."})},
      {"dot pattern restarts at each LineTo", 8, 1,
       [](TCanvas& k) {
         k.Pen().SetStyle(TPenStyle::psDot);
         // Pixels 0 to 2 use up the first run of dots. The second line begins a new run at pixel
         // 3; a pattern that ran on would leave 3 to 5 white and draw 6.
         k.LineTo(3, 0);
         k.LineTo(7, 0);
       },
       Lines({"KKKKKK.."})},
      {"clear pen draws nothing", 4, 1,
       [](TCanvas& k) {
         k.Pen().SetStyle(TPenStyle::psClear);
         k.LineTo(4, 0);
       },
       Lines({"...."})},
      {"width 3: a 3 x 3 square centred on each pixel", 9, 7,
       [](TCanvas& k) {
         // The centres run from x = 2 to 5, as 6 is the excluded end point, so the squares cover
         // columns 1 to 6 and rows 2 to 4.
         k.Pen().SetWidth(3);
         k.MoveTo(2, 3);
         k.LineTo(6, 3);
       },
       Lines({".........", ".........", ".KKKKKK..", ".KKKKKK..", ".KKKKKK..", ".........",
              "........."})},
      {"width 2 dotted draws solid, square up and left", 7, 3,
       [](TCanvas& k) {
         // An even width has no middle pixel, so the extra one goes to the left and above: centres
         // 1 to 4 on row 1 cover columns 0 to 4 of rows 0 and 1. The dot style has no effect at
         // this width.
         k.Pen().SetWidth(2);
         k.Pen().SetStyle(TPenStyle::psDot);
         k.MoveTo(1, 1);
         k.LineTo(5, 1);
       },
       Lines({"KKKKK..", "KKKKK..", "......."})},
      {"clipped and from negative positions", 6, 4,
       [](TCanvas& k) {
         // Both lines start and end outside the clip region; only the parts within columns 0 to 3
         // and rows 0 to 3 remain.
         k.SetClipRegion(Rect(0, 0, 4, 4));
         k.MoveTo(-2, 1);
         k.LineTo(6, 1);
         k.MoveTo(2, -5);
         k.LineTo(2, 9);
       },
       Lines({"..K...", "KKKK..", "..K...", "..K..."})},
      {"diagonal across the whole int range", 4, 4,
       [](TCanvas& k) {
         // The distance along each axis is 2^32 - 1, which does not fit an int. The visible pixels
         // must still lie exactly where x equals y.
         k.MoveTo(INT_MIN, INT_MIN);
         k.LineTo(INT_MAX, INT_MAX);
       },
       Lines({"K...", ".K..", "..K.", "...K"})},
      {"row across the whole int range", 4, 3,
       [](TCanvas& k) {
         k.MoveTo(INT_MIN, 1);
         k.LineTo(INT_MAX, 1);
       },
       Lines({"....", "KKKK", "...."})},
      // y-major over 2^32 - 1 rows and 9 columns: at row 0 the step is
      // 2^31 and the column offset floor((10 * 2^32 + 18 y - 1) / (2^33 - 2)) = 5.
      {"steep line across the whole int range", 9, 3,
       [](TCanvas& k) {
         // The exact column at row 0 is 9 * 2^31 / (2^32 - 1), a hair above 4.5, so it rounds to
         // 5. A little lost precision could tip it to 4.
         k.MoveTo(0, INT_MIN);
         k.LineTo(9, INT_MAX);
       },
       Lines({".....K...", ".....K...", ".....K..."})},
  });
}

TEST(Canvas, DrawAtNaturalSizeWithAndWithoutMask) {
  const auto picture = Source({"abc", "def"});
  auto mask = Filled(3, 2, clWhite);
  // The two black pixels select 'a' at (0, 0) and 'f' at (2, 1) of the picture.
  mask->Canvas().SetPixel(0, 0, clBlack);
  mask->Canvas().SetPixel(2, 1, clBlack);
  auto mask8 = Filled(3, 2, clWhite);
  // The same mask at 8 bits: conversion turns its black pixels into 0 and its white ones into 215,
  // and only the zeros let the picture through.
  mask8->Assign(*mask);
  mask8->SetPixelFormat(TPixelFormat::pf8bit);
  RunShapes({
      {"at a negative position", 4, 4, [&](TCanvas& k) { k.Draw(-1, 1, *picture); },
       Lines({"....", "bc..", "ef..", "...."})},
      {"past the bottom right", 4, 3, [&](TCanvas& k) { k.Draw(2, 2, *picture); },
       Lines({"....", "....", "..ab"})},
      {"clipped", 4, 3,
       [&](TCanvas& k) {
         // One column wide, so just the middle letters 'b' and 'e' pass.
         k.SetClipRegion(Rect(1, 0, 2, 3));
         k.Draw(0, 0, *picture);
       },
       Lines({".b..", ".e..", "...."})},
      {"mask: only black pixels", 5, 2, [&](TCanvas& k) { k.Draw(1, 0, *picture, *mask); },
       Lines({".a...", "...f."})},
      {"8-bit mask: only zero bytes", 5, 2, [&](TCanvas& k) { k.Draw(1, 0, *picture, *mask8); },
       Lines({".a...", "...f."})},
      {"far outside", 3, 2,
       [&](TCanvas& k) {
         // The right edge, INT_MAX + 3, does not fit an int; were it to wrap to a negative number,
         // the visibility test would go wrong. The third call has the same problem on the x axis
         // alone, with y in view.
         k.Draw(INT_MAX, INT_MAX, *picture);
         k.Draw(INT_MIN, INT_MIN, *picture);
         k.Draw(INT_MAX - 1, 0, *picture);
       },
       Lines({"...", "..."})},
  });
}

TEST(Canvas, StretchDrawAndCopyRectNearestNeighbour) {
  const auto square = Source({"ab", "cd"});
  const auto row = Source({"abcd"});
  // Swapped edges mirror the picture here, where FillRect would treat them as empty. Over the
  // whole int range, target pixel 0 lies 2^31 pixels in, about half the width, and so samples
  // column 2 of 4, the 'c'. Where a source rectangle leaves its bitmap, the target stays as it
  // was: of columns 2 to 5 only 2 and 3 exist, giving "cd..".
  RunShapes({
      {"doubled", 4, 4, [&](TCanvas& k) { k.StretchDraw(Rect(0, 0, 4, 4), *square); },
       Lines({"aabb", "aabb", "ccdd", "ccdd"})},
      {"mirrored left to right", 4, 4, [&](TCanvas& k) { k.StretchDraw(Rect(4, 0, 0, 4), *square); },
       Lines({"bbaa", "bbaa", "ddcc", "ddcc"})},
      {"mirrored top to bottom", 2, 2, [&](TCanvas& k) { k.StretchDraw(Rect(0, 2, 2, 0), *square); },
       Lines({"cd", "ab"})},
      // Destination pixel i samples source 2 i + 1, under its centre.
      {"halved", 3, 1, [&](TCanvas& k) { k.StretchDraw(Rect(0, 0, 2, 1), *row); },
       Lines({"bd."})},
      {"clipped and negative", 4, 2,
       [&](TCanvas& k) {
         // The target is 8 x 4 pixels, so one source pixel covers 4 x 2. Row 0 is the third target
         // row and shows the lower source row; columns 0 and 1 still belong to 'c', and column 2
         // begins 'd'. The clip removes the rest.
         k.SetClipRegion(Rect(0, 0, 3, 1));
         k.StretchDraw(Rect(-2, -2, 6, 2), *square);
       },
       Lines({"ccd.", "...."})},
      {"whole int range samples the source centre", 3, 1,
       [&](TCanvas& k) { k.StretchDraw(Rect(INT_MIN, 0, INT_MAX, 1), *row); },
       Lines({"ccc"})},
      {"copy of another canvas's rectangle", 4, 2,
       [&](TCanvas& k) { k.CopyRect(Rect(1, 0, 3, 1), square->Canvas(), Rect(0, 1, 2, 2)); },
       Lines({".cd.", "...."})},
      {"source rectangle partly outside the source", 4, 1,
       [&](TCanvas& k) { k.CopyRect(Rect(0, 0, 4, 1), row->Canvas(), Rect(2, 0, 6, 1)); },
       Lines({"cd.."})},
  });
  // Copying a bitmap onto itself reads the pixels as they were.
  auto self = Source({"abcde"});
  // The target overlaps the source one pixel to the right. Copying in place from left to right
  // would read pixels already overwritten and smear the 'a' over the row.
  self->Canvas().CopyRect(Rect(1, 0, 5, 1), self->Canvas(), Rect(0, 0, 4, 1));
  EXPECT_EQ(Show(*self), Lines({"aabcd"}));
}

TEST(Canvas, DrawingOn8BitBitmapsStoresTheNearestPaletteEntry) {
  TBitmap bmp(3, 1, TPixelFormat::pf8bit);
  bmp.Canvas().Brush().SetColor(clRed);
  bmp.Canvas().FillRect(Rect(0, 0, 1, 1));
  // Not a palette colour: (250, 5, 5) is stored as the nearest entry, pure red, so its exact value
  // is gone.
  bmp.Canvas().SetPixel(1, 0, RGB(250, 5, 5));
  const auto picture = Source({"a"});
  bmp.Canvas().Draw(2, 0, *picture);
  EXPECT_EQ(bmp.ScanLine(0)[0], 180);  // (255, 0, 0) is 5 * 36
  EXPECT_EQ(bmp.ScanLine(0)[1], 180);
  EXPECT_EQ(bmp.ScanLine(0)[2], 0);    // (1, 0, 0) is nearest black
  // Reading goes through the palette and gives the colour of the stored entry.
  EXPECT_EQ(bmp.Canvas().Pixel(0, 0), clRed);
}

TEST(Canvas, ColoursAreResolvedWhenDrawing) {
  struct TCase {
    TColor Color;
    std::uint32_t Hex;
  };
  // System colours are looked up when drawing, and plain ones lose their top byte. A TColor holds
  // red in its lowest byte, so 0x02563412 without the 0x02 is red 0x12, green 0x34, blue 0x56,
  // written 0x123456 as hex.
  const TCase cases[] = {
      {clBtnFace, 0xECE9D8},   {clActiveCaption, 0x0054E3}, {clBtnShadow, 0xACA899},
      {cl3DDkShadow, 0x716F64}, {clWindow, 0xFFFFFF},       {clWindowText, 0x000000},
      {clWhite, 0xFFFFFF},     {0x02563412u, 0x123456},  // a stray top byte is dropped
  };
  for (const TCase& c : cases) {
    auto bmp = Filled(3, 1, clBlack);
    TCanvas& k = bmp->Canvas();
    // Three ways to put a colour on the bitmap, one pixel each: a brush fill, SetPixel and a pen
    // line. The line from (2, 0) to (3, 0) is one pixel long, as its end point is left out.
    k.Brush().SetColor(c.Color);
    k.FillRect(Rect(0, 0, 1, 1));
    k.SetPixel(1, 0, c.Color);
    k.Pen().SetColor(c.Color);
    k.MoveTo(2, 0);
    k.LineTo(3, 0);
    for (int x = 0; x < 3; ++x) EXPECT_EQ(At(*bmp, x, 0), FromHex(c.Hex)) << std::hex << c.Color;
  }
}

TEST(Canvas, PixelReadsAndWritesHonourBoundsAndClip) {
  auto bmp = Filled(4, 3, clWhite);
  TCanvas& k = bmp->Canvas();
  k.SetPixel(1, 1, clBlue);
  EXPECT_EQ(k.Pixel(1, 1), clBlue);
  EXPECT_EQ(k.Pixel(0, 0), clWhite);
  // One step past each edge of the 4 x 3 bitmap, then the ends of the int range, where an offset
  // computed before the bounds check could overflow.
  const TPoint outside[] = {{-1, 0}, {4, 0}, {0, 3}, {0, -1}, {INT_MIN, INT_MIN}, {INT_MAX, 0}};
  for (TPoint p : outside) {
    EXPECT_EQ(k.Pixel(p.X, p.Y), CLR_INVALID);
    // The picture compared at the end of the test would show such a write as an extra '#'.
    k.SetPixel(p.X, p.Y, clRed);  // must not write anywhere
  }
  k.SetClipRegion(Rect(2, 0, 4, 3));
  EXPECT_EQ(k.ClipRect(), Rect(2, 0, 4, 3));
  // The pixel is on the bitmap and blue, but reads obey the clip region as well as writes do.
  EXPECT_EQ(k.Pixel(1, 1), CLR_INVALID);
  // Column 0 lies outside the clip region and stays white; column 3 lies inside and turns red.
  k.SetPixel(0, 2, clRed);
  k.SetPixel(3, 2, clRed);
  // No region means the whole bitmap, which ClipRect then reports.
  k.SetClipRegion(std::nullopt);
  EXPECT_EQ(k.ClipRect(), Rect(0, 0, 4, 3));
  EXPECT_EQ(Show(*bmp), Lines({"....", ".B..", "...#"}));
}

// Seeded random drawing with coordinates from the whole int range: nothing
// outside the clip region changes (and, under the sanitizers, nothing is
// written outside the rows).
TEST(Canvas, RandomDrawingNeverLeavesTheClip) {
  // A fixed seed makes the sequence the same on each run, so a failure can be repeated.
  std::mt19937 random(20240601);
  const int special[] = {INT_MIN, INT_MIN + 1, -70000, -1, 0, 1, 7, 12, 13, 70000, INT_MAX - 1, INT_MAX};
  // About one call in three takes a value from the list, which holds the ends of the int range and
  // the edges of the bitmap; the others fall in -8 to 21, on or near the 13 x 11 pixels. The cast
  // comes before the subtraction, which would wrap round in unsigned arithmetic.
  auto coord = [&]() {
    if (random() % 3 == 0) return special[random() % std::size(special)];
    return static_cast<int>(random() % 30) - 8;
  };
  const auto picture = Source({"abc", "def"});
  // The text calls below need an engine, and the fixed one needs no fonts of the system.
  InstallFontEngine(CreateFixedTestEngine());
  for (TPixelFormat format : {TPixelFormat::pf24bit, TPixelFormat::pf8bit}) {
    auto bmp = Filled(13, 11, clWhite);
    // White is an exact palette entry, so the background still reads as clWhite after conversion
    // to 8 bits.
    bmp->SetPixelFormat(format);
    TCanvas& k = bmp->Canvas();
    // Columns 2 to 9 and rows 3 to 7, which leaves a border on all four sides where a stray pixel
    // would be seen.
    const TRect clip = Rect(2, 3, 10, 8);
    k.SetClipRegion(clip);
    for (int step = 0; step < 3000; ++step) {
      k.Pen().SetStyle(static_cast<TPenStyle>(random() % 4));
      // Mostly 1, and in one case of four a width from 0 to 79, which can be far wider than the
      // clip region.
      k.Pen().SetWidth(static_cast<int>(random() % 4 == 0 ? random() % 80 : 1));
      k.Brush().SetColor(random() % 2 ? clRed : clBlue);
      if (random() % 4 == 0) k.Brush().SetStyle(TBrushStyle::bsClear);
      // Separate initialisers run in the order written. As arguments of one call their order would
      // be up to the compiler, and the same seed could give other shapes.
      const int x1 = coord(), y1 = coord(), x2 = coord(), y2 = coord();
      switch (random() % 8) {
        case 0: k.FillRect(Rect(x1, y1, x2, y2)); break;
        case 1: k.Rectangle(x1, y1, x2, y2); break;
        case 2: k.MoveTo(x1, y1); k.LineTo(x2, y2); break;
        case 3: k.Draw(x1, y1, *picture, *picture); break;
        case 4: k.StretchDraw(Rect(x1, y1, x2, y2), *picture); break;
        // The canvas is its own source here, with x and y exchanged, so the two rectangles can
        // overlap, be mirrored or lie far outside.
        case 5: k.CopyRect(Rect(x1, y1, x2, y2), k, Rect(y1, x1, y2, x2)); break;
        case 6: k.TextOut(x1, y1, "Ab c"); break;
        default: k.TextRect(Rect(x1, y1, x2, y2), y1, x2, "xyz"); break;
      }
    }
    int drawn = 0;
    // Read with At, which ignores the clip region; Pixel would return CLR_INVALID for just the
    // pixels this loop has to check.
    for (int y = 0; y < 11; ++y) {
      for (int x = 0; x < 13; ++x) {
        if (clip.Contains({x, y}))
          drawn += At(*bmp, x, y) != clWhite;
        else
          ASSERT_EQ(At(*bmp, x, y), clWhite) << x << "," << y;
      }
    }
    // Without this, a canvas that drew nothing at all would pass.
    EXPECT_GT(drawn, 0);
  }
}

// ---------------------------------------------------------------------------
// Text
// ---------------------------------------------------------------------------

// A font engine whose every text is one row of four pixels with the
// coverages 0, 64, 128 and 255.
class TRampEngine : public TFontEngine {
 public:
  // The text is ignored. Width and height must agree with the 4 x 1 mask that Render returns.
  int TextWidth(const TFontSpec&, std::string_view) override { return 4; }
  int TextHeight(const TFontSpec&, std::string_view) override { return 1; }
  TTextMask Render(const TFontSpec&, std::string_view) override { return {4, 1, {0, 64, 128, 255}, {}}; }
};

TEST(Canvas, TextCoverageBlendsInTheFontColourWithOneRounding) {
  InstallFontEngine(std::make_unique<TRampEngine>());
  // Both directions and a partial range are covered: green falls from 255 to 0, blue rises from 0
  // to 255, red goes from 100 to 200. At coverage 64 red is (64 * 200 + 191 * 100 + 127) / 255 =
  // 32027 / 255, cut to 125.
  const TColor fg = RGB(200, 0, 255), bg = RGB(100, 255, 0);
  // c = (w fg + (255 - w) bg + 127) / 255 per channel.
  const TColor expected[] = {bg, RGB(125, 191, 64), RGB(150, 127, 128), fg};
  // Both passes must give the same four pixels. The opaque one starts on white, and its brush lays
  // bg under the text; the transparent one blends with the bg already on the bitmap.
  for (bool opaque : {false, true}) {
    auto bmp = Filled(6, 1, opaque ? clWhite : bg);
    TCanvas& k = bmp->Canvas();
    k.Font().SetColor(fg);
    if (opaque)
      k.Brush().SetColor(bg);
    else
      k.Brush().SetStyle(TBrushStyle::bsClear);
    k.TextOut(1, 0, "x");
    // The text covers pixels 1 to 4, so 0 and 5 show that the background fill stays within the
    // cell.
    EXPECT_EQ(At(*bmp, 0, 0), opaque ? clWhite : bg);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(At(*bmp, 1 + i, 0), expected[i]) << i;
    EXPECT_EQ(At(*bmp, 5, 0), opaque ? clWhite : bg);
  }
  // The installed engine outlives this test, so the fixed one is put in its place for whatever
  // draws text next.
  InstallFontEngine(CreateFixedTestEngine());
}

// Rows of a 10-pixel picture with the text at x = 1: the cell takes columns 1 to 6, and the glyph,
// columns 1 to 4 of the cell, lands on 2 to 5.
constexpr const char* plainRow = ".#BBBB#...";
constexpr const char* cellRow = ".######...";
constexpr const char* blank = "..........";

// With the fixed face: a 6 x 13 cell, glyph columns 1-4 (1-5 bold), rows 3-9,
// underline row 11.
TEST(Canvas, TextWithTheFixedFace) {
  InstallFontEngine(CreateFixedTestEngine());
  auto cell = [](const char* glyphRow, const char* underline, const char* fill = cellRow) {
    return Lines({blank, fill, fill, fill, glyphRow, glyphRow, glyphRow, glyphRow, glyphRow,
                  glyphRow, glyphRow, fill, underline, fill, blank});
  };
  RunShapes({
      {"opaque", 10, 15, [](TCanvas& k) { k.TextOut(1, 1, "A"); }, cell(plainRow, cellRow)},
      {"opaque space fills its cell", 10, 15, [](TCanvas& k) { k.TextOut(1, 1, " "); },
       cell(cellRow, cellRow)},
      {"bold and underlined", 10, 15,
       [](TCanvas& k) {
         // Bold widens the glyph by one column but not the cell, which stays 6 wide; the underline
         // runs across the whole cell.
         k.Font().SetStyle({fsBold, fsUnderline});
         k.TextOut(1, 1, "A");
       },
       cell(".#BBBBB...", ".BBBBBB...")},
      {"transparent", 10, 15,
       [](TCanvas& k) {
         k.Brush().SetStyle(TBrushStyle::bsClear);
         k.TextOut(1, 1, "A");
       },
       cell("..BBBB....", blank, blank)},
      {"transparent from a negative position", 3, 5,
       [](TCanvas& k) {
         k.Brush().SetStyle(TBrushStyle::bsClear);
         // Cell column 3 lands on x = 0 and cell row 5 on y = 0, so glyph columns 3 and 4 and rows
         // 5 to 9 are what remains in view.
         k.TextOut(-3, -5, "A");
       },
       Lines({"BB.", "BB.", "BB.", "BB.", "BB."})},
      {"clipped to the text rectangle, which is filled while the brush is solid", 10, 15,
       [](TCanvas& k) { k.TextRect(Rect(3, 0, 5, 15), 1, 1, "A"); },
       Lines({"...##.....", "...##.....", "...##.....", "...##.....", "...BB.....", "...BB.....",
              "...BB.....", "...BB.....", "...BB.....", "...BB.....", "...BB.....", "...##.....",
              "...##.....", "...##.....", "...##....."})},
      {"text rectangle within the clip region", 10, 3,
       [](TCanvas& k) {
         // The drawing is held to the part both rectangles share, columns 2 and 3 of rows 1 and 2.
         // The glyph starts at row 3, so only the brush shows.
         k.SetClipRegion(Rect(0, 0, 4, 3));
         k.TextRect(Rect(2, 1, 9, 3), 0, 0, "A");
       },
       Lines({"..........", "..##......", "..##......"})},
  });
  // Measuring does not depend on the bitmap, so a single pixel will do. Three characters of 6 give
  // 18, and empty text has no width but still the height of a line.
  TBitmap bmp(1, 1);
  TCanvas& k = bmp.Canvas();
  EXPECT_EQ(k.TextWidth("abc"), 18);
  EXPECT_EQ(k.TextWidth(""), 0);
  EXPECT_EQ(k.TextHeight(""), 13);
  EXPECT_EQ(k.TextHeight("A"), 13);
  // The text falls wholly outside the bitmap, and the pen moves all the same: 4 + 2 * 6 = 16, with
  // y unchanged.
  k.TextOut(4, 7, "AB");
  EXPECT_EQ(k.PenPos(), Point(16, 7));  // the pen moves to the end of the text
}

}  // namespace
}  // namespace kyplat
