// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The pixel routines (fade, blend, glyph mask), the check-box measurement and
// the start-up resources.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "kybar/raster_p.h"
#include "kybar_test.h"

namespace kybar::testing {
namespace {

using kyplat::RGB;
using kyplat::Rect;
using kyplat::TPixelFormat;

// The reference rounding: the exact value num / den, to the nearest integer,
// halves to the even neighbour, in integers only.
int HalfEven(int num, int den) {
  const int q = num / den;
  const int r = num % den;
  if (2 * r < den) return q;
  if (2 * r > den) return q + 1;
  return q % 2 == 0 ? q : q + 1;
}

// An 8-bit bitmap of one colour (a halftone palette entry).
std::unique_ptr<TBitmap> Eight(int width, int height, TColor color) {
  auto bmp = Filled(width, height, color);
  bmp->SetPixelFormat(TPixelFormat::pf8bit);
  return bmp;
}

// ---------------------------------------------------------------------------
// The rounding rule
// ---------------------------------------------------------------------------

TEST(BlendChannel, RoundsHalvesToEvenAndKeepsTheLowEightBits) {
  struct Case {
    long double base, over, weight;
    int expected;
  };
  const Case cases[] = {
      {10, 255, 0.5L, 132},      // 132.5
      {20, 255, 0.5L, 138},      // 137.5
      {0, 1, 0.5L, 0},           // 0.5
      {0, 3, 0.5L, 2},           // 1.5
      {0, 200, 2.0L, 400 & 0xFF},
      {0, 10, -1.0L, 246},       // -10: two's complement low byte
      {0, 255, 1e30L, 0},        // 255e30 is a multiple of 256
      {0, 1, __builtin_nanl(""), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BlendChannel(c.base, c.over, c.weight), c.expected)
        << double(c.base) << " " << double(c.over) << " " << double(c.weight);
  }
}

// ---------------------------------------------------------------------------
// FadeRect
// ---------------------------------------------------------------------------

TEST(FadeRect, HalfWayToWhiteRoundsHalvesToEven) {
  auto bmp = Filled(3, 2, RGB(30, 20, 10));  // red 30, green 20, blue 10
  bmp->Canvas().Brush().SetColor(kyplat::clWhite);
  FadeRect(*bmp, Rect(0, 0, 3, 2), 0.5L);
  // blue 132.5 -> 132, green 137.5 -> 138, red 142.5 -> 142
  EXPECT_EQ(FirstOther(*bmp, Rect(0, 0, 3, 2), RGB(142, 138, 132)), "");
}

TEST(FadeRect, FactorOneFillsWithTheBrushResolvedAndAtMostZeroChangesNothing) {
  struct Case {
    long double factor;
    TColor brush;
    TColor expected;
  };
  const Case cases[] = {
      {1.0L, kyplat::clBtnFace, kyplat::FromHex(0xECE9D8)},  // system colour resolved
      {2.5L, RGB(1, 2, 3), RGB(1, 2, 3)},
      {0.0L, kyplat::clWhite, RGB(9, 8, 7)},
      {-0.5L, kyplat::clWhite, RGB(9, 8, 7)},
  };
  for (const Case& c : cases) {
    auto bmp = Filled(4, 4, RGB(9, 8, 7));
    bmp->Canvas().Brush().SetColor(c.brush);
    FadeRect(*bmp, Rect(1, 1, 3, 3), c.factor);
    EXPECT_EQ(FirstOther(*bmp, Rect(1, 1, 3, 3), c.expected), "") << "factor " << double(c.factor);
    EXPECT_EQ(At(*bmp, 0, 0), RGB(9, 8, 7));
    EXPECT_EQ(At(*bmp, 3, 3), RGB(9, 8, 7));
  }
}

TEST(FadeRect, TakesTheBrushAsPlainRgbAndStaysInsideTheClip) {
  // clWindow is a system-colour reference (index 5): its low byte reads as
  // red 5, nothing is resolved.
  auto bmp = Filled(6, 6, RGB(0, 0, 0));
  bmp->Canvas().Brush().SetColor(kyplat::clWindow);
  bmp->Canvas().SetClipRegion(Rect(2, 2, 4, 4));
  FadeRect(*bmp, Rect(-10, -10, 100, 100), 0.5L);
  EXPECT_EQ(FirstOther(*bmp, Rect(2, 2, 4, 4), RGB(2, 0, 0)), "");  // 2.5 -> 2
  EXPECT_EQ(At(*bmp, 1, 1), RGB(0, 0, 0));
  EXPECT_EQ(At(*bmp, 4, 4), RGB(0, 0, 0));
}

TEST(FadeRect, WithoutAClipOnlyThePartInsideTheBitmapChanges) {
  const kyplat::TRect cases[] = {
      Rect(-2, -3, 2, 2),      // over the top-left corner
      Rect(2, 1, 10, 10),      // over the bottom-right corner
      Rect(-5, -5, 100, 100),  // the whole bitmap and more
      Rect(4, 0, 9, 3),        // wholly right of it
  };
  for (const kyplat::TRect& r : cases) {
    auto bmp = Filled(4, 3, RGB(30, 20, 10));
    bmp->Canvas().Brush().SetColor(kyplat::clWhite);
    FadeRect(*bmp, r, 0.5L);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) {
        const bool inside = x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
        EXPECT_EQ(At(*bmp, x, y), inside ? RGB(142, 138, 132) : RGB(30, 20, 10))
            << x << "," << y << " of " << r.Left << "," << r.Top << "," << r.Right << ","
            << r.Bottom;
      }
  }
}

TEST(FadeRect, ConvertsAnEightBitPictureOnlyWhenItBlends) {
  struct Case {
    long double factor;
    TPixelFormat format;
    TColor faded;
  };
  const Case cases[] = {
      {0.25L, TPixelFormat::pf24bit, RGB(64, 64, 64)},  // 63.75
      {1.0L, TPixelFormat::pf8bit, RGB(255, 255, 255)},  // filled in place
      {0.0L, TPixelFormat::pf8bit, RGB(0, 0, 0)},
  };
  for (const Case& c : cases) {
    auto bmp = Eight(2, 2, kyplat::clBlack);
    bmp->Canvas().Brush().SetColor(kyplat::clWhite);
    FadeRect(*bmp, Rect(0, 0, 1, 1), c.factor);
    EXPECT_EQ(bmp->PixelFormat(), c.format) << "factor " << double(c.factor);
    EXPECT_EQ(At(*bmp, 0, 0), c.faded) << "factor " << double(c.factor);
    EXPECT_EQ(At(*bmp, 1, 1), RGB(0, 0, 0));
  }
}

// ---------------------------------------------------------------------------
// BlendOverColor
// ---------------------------------------------------------------------------

TEST(BlendOverColor, EveryChannelPairAtHalfAndQuarterOpacityRoundsHalvesToEven) {
  // Source row: channel value s at column s. One call per colour value c.
  TBitmap source(256, 1);
  for (int s = 0; s < 256; ++s) {
    const auto v = static_cast<std::uint8_t>(s);
    Put(source, s, 0, RGB(v, v, v));
  }
  for (const int quarters : {2, 1}) {  // opacity 0.5 and 0.25
    const long double opacity = quarters / 4.0L;
    for (int c = 0; c < 256; ++c) {
      TBitmap dest(256, 1);
      const auto cv = static_cast<std::uint8_t>(c);
      BlendOverColor(dest, RGB(cv, cv, cv), 0, 0, Rect(0, 0, 256, 1), source, opacity);
      for (int s = 0; s < 256; ++s) {
        const int expected = HalfEven((4 - quarters) * c + quarters * s, 4);
        const TColor got = At(dest, s, 0);
        ASSERT_EQ(kyplat::GetRValue(got), expected) << "c " << c << " s " << s << " q " << quarters;
        ASSERT_EQ(got, RGB(kyplat::GetRValue(got), kyplat::GetRValue(got), kyplat::GetRValue(got)));
      }
    }
  }
}

TEST(BlendOverColor, DocumentedExamples) {
  auto black = Filled(2, 2, RGB(0, 0, 0));
  TBitmap dest(2, 2);
  BlendOverColor(dest, kyplat::clWhite, 0, 0, Rect(0, 0, 2, 2), *black, 0.5L);
  EXPECT_EQ(At(dest, 1, 1), RGB(128, 128, 128));  // 127.5

  auto ones = Filled(2, 2, RGB(1, 1, 1));
  BlendOverColor(dest, kyplat::clBlack, 0, 0, Rect(0, 0, 2, 2), *ones, 0.5L);
  EXPECT_EQ(At(dest, 0, 0), RGB(0, 0, 0));  // 0.5

  // Opacity 0: the whole region becomes the colour; the top byte is ignored.
  auto picture = Filled(2, 2, RGB(200, 100, 50));
  BlendOverColor(dest, RGB(1, 2, 3) | 0xFF000000u, 0, 0, Rect(0, 0, 2, 2), *picture, 0.0L);
  EXPECT_EQ(FirstOther(dest, Rect(0, 0, 2, 2), RGB(1, 2, 3)), "");
}

TEST(BlendOverColor, OpacityOneOrMoreIsAPlainCopyThatConvertsNothing) {
  for (const long double opacity : {1.0L, 3.0L}) {
    auto source = Eight(3, 2, kyplat::clRed);
    auto dest = Eight(4, 3, kyplat::clBlack);
    BlendOverColor(*dest, kyplat::clWhite, 1, 1, Rect(0, 0, 3, 2), *source, opacity);
    EXPECT_EQ(source->PixelFormat(), TPixelFormat::pf8bit);
    EXPECT_EQ(dest->PixelFormat(), TPixelFormat::pf8bit);
    EXPECT_EQ(At(*dest, 1, 1), RGB(255, 0, 0));
    EXPECT_EQ(At(*dest, 3, 2), RGB(255, 0, 0));
    EXPECT_EQ(At(*dest, 0, 0), RGB(0, 0, 0));
  }
}

TEST(BlendOverColor, BelowOneConvertsBothToTwentyFourBits) {
  auto source = Eight(2, 2, kyplat::clBlack);
  auto dest = Eight(2, 2, kyplat::clRed);
  BlendOverColor(*dest, kyplat::clWhite, 0, 0, Rect(0, 0, 2, 2), *source, 0.5L);
  EXPECT_EQ(source->PixelFormat(), TPixelFormat::pf24bit);
  EXPECT_EQ(dest->PixelFormat(), TPixelFormat::pf24bit);
  EXPECT_EQ(At(*dest, 0, 0), RGB(128, 128, 128));
}

// A source whose column i has red i + 1, so positions can be read back.
std::unique_ptr<TBitmap> Columns(int width, int height) {
  auto bmp = Filled(width, height, RGB(0, 0, 0));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) Put(*bmp, x, y, RGB(static_cast<std::uint8_t>(x + 1), 0, 0));
  return bmp;
}

TEST(BlendOverColor, NegativePositionDropsTheFirstSourceColumns) {
  // Blended (red 4 -> 3.996 -> 4) and copied alike: destination column 0
  // receives source column 3.
  for (const long double opacity : {0.999L, 1.0L}) {
    auto source = Columns(8, 1);
    auto dest = Filled(8, 1, RGB(99, 99, 99));
    BlendOverColor(*dest, kyplat::clBlack, -3, 0, Rect(0, 0, 8, 1), *source, opacity);
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(At(*dest, x, 0), RGB(static_cast<std::uint8_t>(x + 4), 0, 0)) << double(opacity);
    for (int x = 5; x < 8; ++x) EXPECT_EQ(At(*dest, x, 0), RGB(99, 99, 99)) << x;
  }
}

// A source whose pixel (x, y) has red 10 (x + 1) and green 10 (y + 1):
// blended at 0.5 towards black it gives exactly red 5 (x + 1), green 5 (y + 1).
std::unique_ptr<TBitmap> Grid(int width, int height) {
  auto bmp = Filled(width, height, RGB(0, 0, 0));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      Put(*bmp, x, y,
          RGB(static_cast<std::uint8_t>(10 * (x + 1)), static_cast<std::uint8_t>(10 * (y + 1)), 0));
  return bmp;
}
TColor HalfOfGrid(int x, int y) {
  return RGB(static_cast<std::uint8_t>(5 * (x + 1)), static_cast<std::uint8_t>(5 * (y + 1)), 0);
}

TEST(BlendOverColor, SourceRectanglesTopLeftLandsOnThePositionRowsAndColumnsAlike) {
  // Destination pixel (px, py) of the region takes source pixel
  // (Left + px - x, Top + py - y); rows above or below the destination drop.
  struct Case {
    int x, y;
    kyplat::TRect source;
  };
  const Case cases[] = {
      {2, 1, Rect(1, 2, 4, 5)},   // Top > 0: (2, 1) receives source (1, 2)
      {0, -2, Rect(0, 1, 3, 5)},  // rows -2, -1 dropped: row 0 receives source row 3
      {-1, 3, Rect(0, 0, 4, 6)},  // rows 6 .. 8 fall below the destination
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "at " << c.x << "," << c.y);
    auto source = Grid(5, 6);
    auto dest = Filled(6, 6, RGB(99, 99, 99));
    BlendOverColor(*dest, kyplat::clBlack, c.x, c.y, c.source, *source, 0.5L);
    const int sw = c.source.Right - c.source.Left;
    const int sh = c.source.Bottom - c.source.Top;
    for (int py = 0; py < 6; ++py)
      for (int px = 0; px < 6; ++px) {
        const bool inside = px >= c.x && px < c.x + sw && py >= c.y && py < c.y + sh;
        EXPECT_EQ(At(*dest, px, py),
                  inside ? HalfOfGrid(c.source.Left + px - c.x, c.source.Top + py - c.y)
                         : RGB(99, 99, 99))
            << px << "," << py;
      }
  }
  // The named pixels of the first two cases, spelt out.
  auto source = Grid(5, 6);
  auto dest = Filled(6, 6, RGB(99, 99, 99));
  BlendOverColor(*dest, kyplat::clBlack, 0, -2, Rect(0, 1, 3, 5), *source, 0.5L);
  EXPECT_EQ(At(*dest, 0, 0), RGB(5, 20, 0));   // source (0, 3)
  EXPECT_EQ(At(*dest, 2, 1), RGB(15, 25, 0));  // source (2, 4)
  EXPECT_EQ(At(*dest, 0, 2), RGB(99, 99, 99));
}

TEST(BlendOverColor, PlainCopyHonoursTheDestinationClipAndCopiesAReversedRectangleAsCopyRect) {
  // Opacity 1 inside a clip of (1, 1, 3, 3): only the clipped part is copied.
  auto source = Grid(6, 4);
  auto dest = Filled(6, 4, RGB(99, 99, 99));
  dest->Canvas().SetClipRegion(Rect(1, 1, 3, 3));
  BlendOverColor(*dest, kyplat::clWhite, 0, 0, Rect(0, 0, 6, 4), *source, 1.0L);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool inside = x >= 1 && x < 3 && y >= 1 && y < 3;
      const TColor copied = RGB(static_cast<std::uint8_t>(10 * (x + 1)),
                                static_cast<std::uint8_t>(10 * (y + 1)), 0);
      EXPECT_EQ(At(*dest, x, y), inside ? copied : RGB(99, 99, 99)) << x << "," << y;
    }

  // The source rectangle (4, 0, 0, 2) runs right to left (width -4), so the
  // destination rectangle (5, 0, 1, 2) does too. The canvas's copy gives
  // destination column c in 1 .. 4 the source column
  // 4 + floor((2 (c - 5) + 1) (-4) / (2 (-4))) = c - 1: the two reversals
  // cancel, and columns 0 and 5 keep their colour.
  auto reversed = Filled(6, 2, RGB(99, 99, 99));
  BlendOverColor(*reversed, kyplat::clWhite, 5, 0, Rect(4, 0, 0, 2), *source, 1.0L);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 6; ++x) {
      const TColor copied =
          RGB(static_cast<std::uint8_t>(10 * x), static_cast<std::uint8_t>(10 * (y + 1)), 0);
      EXPECT_EQ(At(*reversed, x, y), x >= 1 && x <= 4 ? copied : RGB(99, 99, 99)) << x << "," << y;
    }

  // Blended instead, the same rectangle is an empty region: nothing is drawn.
  auto empty = Filled(6, 2, RGB(99, 99, 99));
  BlendOverColor(*empty, kyplat::clWhite, 5, 0, Rect(4, 0, 0, 2), *source, 0.5L);
  EXPECT_EQ(FirstOther(*empty, Rect(0, 0, 6, 2), RGB(99, 99, 99)), "");
}

TEST(BlendOverColor, OneColumnSourceBlendsThatColumnOnly) {
  auto source = Columns(6, 3);
  auto dest = Filled(6, 3, RGB(99, 99, 99));
  BlendOverColor(*dest, kyplat::clBlack, 2, 0, Rect(4, 0, 5, 3), *source, 0.5L);
  for (int y = 0; y < 3; ++y) {
    EXPECT_EQ(At(*dest, 2, y), RGB(2, 0, 0));  // red 5 * 0.5 = 2.5 -> 2
    EXPECT_EQ(At(*dest, 1, y), RGB(99, 99, 99));
    EXPECT_EQ(At(*dest, 3, y), RGB(99, 99, 99));
  }
}

// Rows of every width from 0 on, random pixels and weights, the blend done
// in place as the effect frames do it (source and destination one bitmap):
// each pixel is BlendChannel of what it was, channel by channel.
TEST(BlendOverColor, InPlaceAndFadeAtEveryRowWidthAreTheChannelRule) {
  std::mt19937 random(1126);
  auto channel = [&] { return static_cast<std::uint8_t>(random() % 256); };
  for (int width = 0; width < 14; ++width) {
    for (int round = 0; round < 40; ++round) {
      // Random pixels, or one colour with some pixels off in one channel
      // (runs that repeat, and ones that only nearly do).
      TBitmap before(width + 2, 2);
      const bool plain = round % 2 == 0;
      const std::uint8_t pr = channel(), pg = channel(), pb = channel();
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < width + 2; ++x) {
          std::uint8_t r = channel(), g = channel(), b = channel();
          if (plain) {
            const unsigned off = random() % 8;
            r = off == 0 ? r : pr;
            g = off == 1 ? g : pg;
            b = off == 2 ? b : pb;
          }
          Put(before, x, y, RGB(r, g, b));
        }
      const std::uint8_t cr = channel(), cg = channel(), cb = channel();
      const TColor colour = RGB(cr, cg, cb);
      const long double weight = static_cast<long double>(random() % 1000) / 1000.0L;
      TBitmap blended;
      blended.Assign(before);
      BlendOverColor(blended, colour, 1, 0, Rect(1, 0, 1 + width, 2), blended, weight);
      // Onto itself one to five pixels to the right: a walk from the left,
      // each pixel read after the ones before it were written.
      const int shift = 1 + round % 5;
      TBitmap shifted;
      shifted.Assign(before);
      BlendOverColor(shifted, colour, shift, 1, Rect(0, 1, width, 2), shifted, weight);
      TBitmap walked;
      walked.Assign(before);
      for (int x = 0; x < width && x + shift < width + 2; ++x) {
        const TColor was = At(walked, x, 1);
        auto over = [&](std::uint8_t pixel, std::uint8_t fixed) { return BlendChannel(fixed, pixel, weight); };
        Put(walked, x + shift, 1,
            RGB(over(kyplat::GetRValue(was), cr), over(kyplat::GetGValue(was), cg), over(kyplat::GetBValue(was), cb)));
      }
      for (int x = 0; x < width + 2; ++x)
        ASSERT_EQ(At(shifted, x, 1), At(walked, x, 1)) << "width " << width << " shift " << shift << " at " << x;
      TBitmap faded;
      faded.Assign(before);
      faded.Canvas().Brush().SetColor(colour);
      FadeRect(faded, Rect(1, 0, 1 + width, 2), weight);
      for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < width + 2; ++x) {
          const TColor was = At(before, x, y);
          const bool inside = x >= 1 && x < 1 + width;
          auto expect = [&](bool over) {
            if (!inside) return was;
            auto mix = [&](std::uint8_t pixel, std::uint8_t fixed) {
              return over ? BlendChannel(fixed, pixel, weight) : BlendChannel(pixel, fixed, weight);
            };
            return RGB(mix(kyplat::GetRValue(was), cr), mix(kyplat::GetGValue(was), cg),
                       mix(kyplat::GetBValue(was), cb));
          };
          ASSERT_EQ(At(blended, x, y), expect(true)) << "width " << width << " at " << x << "," << y;
          ASSERT_EQ(At(faded, x, y), expect(false)) << "width " << width << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST(BlendOverColor, RegionIsClippedToTheDestinationAndItsClip) {
  auto source = Columns(10, 10);
  auto dest = Filled(4, 4, RGB(99, 99, 99));
  dest->Canvas().SetClipRegion(Rect(1, 1, 3, 10));
  BlendOverColor(*dest, kyplat::clBlack, 0, 0, Rect(0, 0, 10, 10), *source, 0.5L);
  EXPECT_EQ(At(*dest, 1, 1), RGB(1, 0, 0));  // 1.0
  EXPECT_EQ(At(*dest, 2, 3), RGB(2, 0, 0));  // 1.5 -> 2
  EXPECT_EQ(At(*dest, 0, 0), RGB(99, 99, 99));
  EXPECT_EQ(At(*dest, 3, 1), RGB(99, 99, 99));
}

// ---------------------------------------------------------------------------
// Glyphs, check-box measurement, start-up
// ---------------------------------------------------------------------------

const char* const kUp[8] = {"....#...", "...###..", "..##.##.", ".##...##",
                            "....#...", "...###..", "..##.##.", ".##...##"};
const char* const kDown[8] = {".##...##", "..##.##.", "...###..", "....#...",
                              ".##...##", "..##.##.", "...###..", "....#..."};

std::string MaskPicture(const TBitmap& mask) {
  std::string out;
  for (int y = 0; y < mask.Height(); ++y) {
    for (int x = 0; x < mask.Width(); ++x) out += mask.ScanLine(y)[x] == 0 ? '#' : '.';
    out += '\n';
  }
  return out;
}

std::string Expected(const char* const rows[8], int columns = 8) {
  std::string out;
  for (int y = 0; y < 8; ++y) out += std::string(rows[y], static_cast<std::size_t>(columns)) + '\n';
  return out;
}

class StartupTest : public KyBarTest {};

TEST_F(StartupTest, GlyphMasksAreTheDoubleChevronsInEightBits) {
  ASSERT_EQ(ArrowUpGlyph().PixelFormat(), TPixelFormat::pf8bit);
  ASSERT_EQ(ArrowDownGlyph().PixelFormat(), TPixelFormat::pf8bit);
  ASSERT_EQ(ArrowUpGlyph().Width(), 8);
  ASSERT_EQ(ArrowUpGlyph().Height(), 8);
  EXPECT_EQ(MaskPicture(ArrowUpGlyph()), Expected(kUp));
  EXPECT_EQ(MaskPicture(ArrowDownGlyph()), Expected(kDown));
}

TEST_F(StartupTest, HandCursorInSlotCrHandAndTheGuardRunsTheStartUpOnce) {
  EXPECT_EQ(kyplat::Screen.Cursors.ShapeOf(kyplat::crHand), kyplat::TCursorShape::PointingHand);
  EXPECT_EQ(CheckCellWidth, 13);  // the system sheet is 52 x 39
  EXPECT_EQ(CheckCellHeight, 13);

  kyplat::Screen.Cursors.Reset();
  InitializeKyBar();  // entered again: does nothing
  EXPECT_EQ(kyplat::Screen.Cursors.ShapeOf(kyplat::crHand), kyplat::TCursorShape::Arrow);

  ResetKyBarStartupForTests();
  InitializeKyBar();
  EXPECT_EQ(kyplat::Screen.Cursors.ShapeOf(kyplat::crHand), kyplat::TCursorShape::PointingHand);
}

TEST(MeasureCheckSheet, CellsAreTheSheetDividedIntoFourColumnsAndThreeRows) {
  struct Case {
    int w, h, cw, ch;
  };
  for (const Case c : {Case{53, 40, 13, 13}, Case{52, 39, 13, 13}, Case{3, 2, 0, 0}, Case{64, 48, 16, 16}}) {
    TBitmap sheet(c.w, c.h);
    MeasureCheckSheet(sheet);
    EXPECT_EQ(CheckCellWidth, c.cw) << c.w << "x" << c.h;
    EXPECT_EQ(CheckCellHeight, c.ch) << c.w << "x" << c.h;
  }
  MeasureCheckImage();
  EXPECT_EQ(CheckCellWidth, 13);
  EXPECT_EQ(CheckCellHeight, 13);
}

// The target's pixels as '#' (brush red) and '.' (white).
std::string TargetPicture(const TBitmap& bmp) {
  std::string out;
  for (int y = 0; y < bmp.Height(); ++y) {
    for (int x = 0; x < bmp.Width(); ++x) out += At(bmp, x, y) == RGB(255, 0, 0) ? '#' : '.';
    out += '\n';
  }
  return out;
}

TEST_F(StartupTest, GlyphMaskAtTheBottomEdgeDrawsOnlyTheRowsThatFit) {
  // At y = height - k the mask's top k rows land on the target's last k rows.
  for (const int k : {3, 1}) {
    auto target = Filled(8, 11, kyplat::clWhite);
    target->Canvas().Brush().SetColor(kyplat::clRed);
    DrawGlyphMask(*target, 0, 11 - k, ArrowUpGlyph());
    std::string expected;
    for (int y = 0; y < 11; ++y)
      expected += (y < 11 - k ? std::string(8, '.') : std::string(kUp[y - (11 - k)])) + '\n';
    EXPECT_EQ(TargetPicture(*target), expected) << "k " << k;
  }
}

TEST_F(StartupTest, GlyphMaskAtTheRightEdgeDrawsOnlyTheColumnsThatFit) {
  auto target = Filled(11, 8, kyplat::clWhite);
  target->Canvas().Brush().SetColor(kyplat::clRed);
  DrawGlyphMask(*target, 11 - 3, 0, ArrowUpGlyph());
  std::string expected;
  for (int y = 0; y < 8; ++y) expected += std::string(8, '.') + std::string(kUp[y], 3) + '\n';
  EXPECT_EQ(TargetPicture(*target), expected);

  auto untouched = Filled(11, 8, kyplat::clWhite);
  untouched->Canvas().Brush().SetColor(kyplat::clRed);
  DrawGlyphMask(*untouched, 11, 0, ArrowUpGlyph());
  DrawGlyphMask(*untouched, 0, 8, ArrowUpGlyph());
  EXPECT_EQ(FirstOther(*untouched, Rect(0, 0, 11, 8), kyplat::clWhite), "");
}

TEST_F(StartupTest, GlyphMaskOffTheTopLeftAndUnderAClipPaintsOnlyInside) {
  auto target = Filled(8, 8, kyplat::clWhite);
  target->Canvas().Brush().SetColor(kyplat::clRed);
  DrawGlyphMask(*target, -2, -4, ArrowDownGlyph());
  std::string expected;
  for (int y = 0; y < 8; ++y) expected += (y < 4 ? std::string(kDown[y + 4] + 2, 6) : std::string(6, '.')) + "..\n";
  EXPECT_EQ(TargetPicture(*target), expected);

  auto clipped = Filled(8, 8, kyplat::clWhite);
  clipped->Canvas().Brush().SetColor(kyplat::clRed);
  clipped->Canvas().SetClipRegion(Rect(0, 0, 8, 1));
  DrawGlyphMask(*clipped, 0, 0, ArrowUpGlyph());
  EXPECT_EQ(TargetPicture(*clipped).substr(0, 9), std::string(kUp[0]) + '\n');
  EXPECT_EQ(FirstOther(*clipped, Rect(0, 1, 8, 8), kyplat::clWhite), "");
}

TEST_F(StartupTest, GlyphMaskIsReadOneByteAPixelWhateverItsFormat) {
  // A 24-bit mask of two pixels, yellow (bytes 0, 255, 255) and black (0, 0,
  // 0): its row bytes 0 and 1 are 0 and 255, so column 0 is a glyph pixel
  // and column 1 is not, whatever colours the pixels have.
  auto mask = Filled(2, 1, kyplat::clYellow);
  Put(*mask, 1, 0, kyplat::clBlack);
  auto target = Filled(2, 1, kyplat::clWhite);
  target->Canvas().Brush().SetColor(kyplat::clRed);
  DrawGlyphMask(*target, 0, 0, *mask);
  EXPECT_EQ(TargetPicture(*target), "#.\n");
}

// ---------------------------------------------------------------------------
// The focus frame
// ---------------------------------------------------------------------------

// The frame's pixels as text, row by row: '#' inverted, '.' kept.
std::string FramePicture(const TBitmap& bmp) {
  std::string text;
  for (int y = 0; y < bmp.Height(); ++y) {
    for (int x = 0; x < bmp.Width(); ++x) text += At(bmp, x, y) == RGB(255, 255, 255) ? '#' : '.';
    text += '\n';
  }
  return text;
}

TEST(DrawFocusFrame, DotsOneWindowPixelWideAtEveryUnit) {
  struct TCase {
    int unit;
    kyplat::TRect rect;
    const char* picture;
  };
  const TCase cases[] = {
      // At 1: every other pixel of the one-pixel border, x + y even.
      {1, Rect(0, 0, 6, 4),
       "#.#.#.\n"
       ".....#\n"
       "#.....\n"
       ".#.#.#\n"},
      // At 2 the same frame in 2 x 2 squares: a border two pixels wide.
      {2, Rect(0, 0, 12, 8),
       "##..##..##..\n"
       "##..##..##..\n"
       "..........##\n"
       "..........##\n"
       "##..........\n"
       "##..........\n"
       "..##..##..##\n"
       "..##..##..##\n"},
      // At 3 a frame too small for a middle: all border.
      {3, Rect(0, 0, 6, 6),
       "###...\n"
       "###...\n"
       "###...\n"
       "...###\n"
       "...###\n"
       "...###\n"},
  };
  for (const TCase& c : cases) {
    auto bmp = Filled(c.rect.Right, c.rect.Bottom, RGB(0, 0, 0));
    DrawFocusFrame(*bmp, c.rect, c.unit);
    EXPECT_EQ(FramePicture(*bmp), c.picture) << "unit " << c.unit;
    // Twice restores the pixels.
    DrawFocusFrame(*bmp, c.rect, c.unit);
    EXPECT_EQ(FirstOther(*bmp, c.rect, RGB(0, 0, 0)), "") << "unit " << c.unit;
  }
}

}  // namespace
}  // namespace kybar::testing
