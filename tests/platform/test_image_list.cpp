// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// TImageList: sizes, masks, drawing by index, the disabled look.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <stdexcept>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/image_list.h"
#include "raster_test.h"

namespace kyplat {
namespace {

using test::At;
using test::Filled;
using test::Lines;
using test::Show;
using test::Source;

// Checks that an image list stores pictures of one fixed size and draws them by index through a
// mask. The first three tests compare against hand-worked pixels; the last compares random draws
// with the canvas's own masked copy. Each picture goes in through Add or AddMasked, which number
// images from 0 in call order, and Draw takes that number. Destinations start in one known colour,
// so an untouched pixel can be told from a drawn one.
TEST(ImageList, AddChecksSizes) {
  TImageList list(3, 2);
  EXPECT_EQ(list.Width(), 3);
  EXPECT_EQ(list.Height(), 2);
  EXPECT_EQ(list.Count(), 0);
  const auto good = Source({"abc", "def"});
  const auto wrong = Source({"ab", "de"});
  EXPECT_EQ(list.Add(*good), 0);
  EXPECT_EQ(list.Add(*good, good.get()), 1);
  EXPECT_THROW(list.Add(*wrong), std::invalid_argument);
  // The mask must have the list's size as well, even when the picture fits.
  EXPECT_THROW(list.Add(*good, wrong.get()), std::invalid_argument);
  EXPECT_THROW(list.AddMasked(*wrong, clWhite), std::invalid_argument);
  // The three refused calls left nothing behind: the count is still that of the two good ones.
  EXPECT_EQ(list.Count(), 2);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  // Negative sizes are taken as 0 rather than refused.
  EXPECT_EQ(TImageList(-4, -1).Width(), 0);
}

TEST(ImageList, DrawsByIndexWithMasks) {
  const auto image = Source({"abc", "def"});
  auto mask = Filled(3, 2, clWhite);  // black = opaque
  mask->Canvas().SetPixel(0, 0, clBlack);
  mask->Canvas().SetPixel(1, 1, clBlack);
  auto keyed = Source({"abc", "def"});
  keyed->Canvas().SetPixel(2, 0, clLime);
  keyed->Canvas().SetPixel(0, 1, clLime);
  TImageList list(3, 2);
  list.Add(*image);
  list.Add(*image, mask.get());
  list.AddMasked(*keyed, clLime);
  struct TCase {
    const char* Name;
    int X;
    int Y;
    int Index;
    std::string Expected;
  };
  // In the "mask" case only a at (0,0) and e at (1,1) are opaque; drawn at (1,1) they land on
  // (1,1) and (2,2). At (-2,-1) only f, source pixel (2,1), reaches the bitmap, at (0,0). An index
  // outside 0..2 draws nothing and does not throw. At INT_MAX, x plus the width no longer fits an
  // int.
  const TCase cases[] = {
      {"opaque", 1, 0, 0, Lines({".abc.", ".def.", "....."})},
      {"mask", 1, 1, 1, Lines({".....", ".a...", "..e.."})},
      {"mask colour", 0, 0, 2, Lines({"ab...", ".ef..", "....."})},
      {"negative position", -2, -1, 0, Lines({"f....", ".....", "....."})},
      {"index past the end", 0, 0, 3, Lines({".....", ".....", "....."})},
      {"negative index", 0, 0, -1, Lines({".....", ".....", "....."})},
      {"far away", INT_MAX, INT_MIN, 0, Lines({".....", ".....", "....."})},
  };
  for (const TCase& c : cases) {
    auto bmp = Filled(5, 3, clWhite);
    list.Draw(bmp->Canvas(), c.X, c.Y, c.Index);
    EXPECT_EQ(Show(*bmp), c.Expected) << c.Name;
  }
  // The image list keeps its own copy.
  image->Canvas().SetPixel(0, 0, clBlack);
  auto bmp = Filled(3, 2, clWhite);
  // The clip leaves just the pixel that was blackened in the source, so this draw tests both the
  // copy and the clip.
  bmp->Canvas().SetClipRegion(Rect(0, 0, 1, 1));
  list.Draw(bmp->Canvas(), 0, 0, 0);
  EXPECT_EQ(Show(*bmp), Lines({"a..", "..."}));
}

TEST(ImageList, DisabledLookIsLuminanceHalfWayToButtonFace) {
  // clBtnFace is (236, 233, 216). Y = (77 R + 150 G + 29 B + 128) / 256, then
  // each channel (128 Y + 127 face + 127) / 255.
  struct TCase {
    TColor In;
    TColor Out;
  };
  // For red, Y = (77 * 255 + 128) / 256 = 77, and the red channel is (128 * 77 + 127 * 236 + 127)
  // / 255 = 156, rounded down.
  const TCase cases[] = {
      {clBlack, RGB(118, 116, 108)},       // Y 0
      {clWhite, RGB(246, 244, 236)},       // Y 255
      {RGB(255, 0, 0), RGB(156, 155, 146)},  // Y 77
      {RGB(0, 0, 255), RGB(132, 131, 122)},  // Y 29
  };
  for (const TCase& c : cases) {
    auto image = Filled(2, 1, c.In);
    auto mask = Filled(2, 1, clBlack);
    mask->Canvas().SetPixel(1, 0, clWhite);
    TImageList list(2, 1);
    list.Add(*image, mask.get());
    // Red under the image shows that the blend uses the button face, not what the destination
    // holds.
    auto bmp = Filled(2, 1, clRed);
    list.Draw(bmp->Canvas(), 0, 0, 0, false);
    EXPECT_EQ(At(*bmp, 0, 0), c.Out) << std::hex << c.In;
    EXPECT_EQ(At(*bmp, 1, 0), clRed);  // transparent stays transparent
  }
}

// A masked image draws exactly what the canvas's masked copy of the same
// picture and mask draws, wherever it lands and whatever the clip.
TEST(ImageList, MaskedDrawIsTheCanvasMaskedCopy) {
  std::mt19937 random(1224);
  int changed = 0;
  for (int round = 0; round < 300; ++round) {
    const int w = 1 + static_cast<int>(random() % 9), h = 1 + static_cast<int>(random() % 7);
    const TColor key = clLime;
    auto image = Filled(w, h, clWhite);
    auto mask = Filled(w, h, clWhite);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Blue is 7 in every random colour, so none of them can equal the key by chance.
        image->Canvas().SetPixel(x, y, random() % 4 == 0 ? key : RGB(static_cast<std::uint8_t>(random() % 256), static_cast<std::uint8_t>(random() % 256), 7));
        if (random() % 3 != 0) mask->Canvas().SetPixel(x, y, clBlack);
      }
    if (random() % 2) mask->SetPixelFormat(TPixelFormat::pf8bit);
    // The mask AddMasked makes: black wherever the picture is not the key.
    auto keyMask = Filled(w, h, clWhite);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (At(*image, x, y) != key) keyMask->Canvas().SetPixel(x, y, clBlack);
    // Index 0 has the random mask, index 1 the one made from the key; the reference draw below
    // picks its mask by the same order.
    TImageList list(w, h);
    list.Add(*image, mask.get());
    list.AddMasked(*image, key);
    for (int draw = 0; draw < 10; ++draw) {
      const int index = static_cast<int>(random() % 2);
      const int bw = 1 + static_cast<int>(random() % 12), bh = 1 + static_cast<int>(random() % 10);
      // x runs from -w, wholly off the left edge, to bw - 1, where one column still shows.
      const int x = static_cast<int>(random() % static_cast<unsigned>(bw + w)) - w;
      const int y = random() % 20 == 0 ? INT_MIN + static_cast<int>(random() % 3)
                                       : static_cast<int>(random() % static_cast<unsigned>(bh + h)) - h;
      auto got = Filled(bw, bh, clBlue);
      auto want = Filled(bw, bh, clBlue);
      if (random() % 5 == 0) {
        got->SetPixelFormat(TPixelFormat::pf8bit);
        want->SetPixelFormat(TPixelFormat::pf8bit);
      }
      if (random() % 2) {
        // The right and bottom arguments may be less than the left and top, such as 3 and 0, so
        // empty clips occur too.
        const TRect clip = Rect(static_cast<int>(random() % 5) - 1, static_cast<int>(random() % 5) - 1,
                                static_cast<int>(random() % 14), static_cast<int>(random() % 12));
        got->Canvas().SetClipRegion(clip);
        want->Canvas().SetClipRegion(clip);
      }
      list.Draw(got->Canvas(), x, y, index);
      want->Canvas().Draw(x, y, *image, index == 0 ? *mask : *keyMask);
      for (int py = 0; py < bh; ++py)
        for (int px = 0; px < bw; ++px)
          ASSERT_EQ(At(*got, px, py), At(*want, px, py))
              << "round " << round << " image " << index << " at " << x << "," << y << " pixel " << px
              << "," << py;
      // Looks at the bitmap pixel nearest the image's top-left corner: x = -2 is clamped to column
      // 0.
      changed += At(*got, std::clamp(x, 0, bw - 1), std::clamp(y, 0, bh - 1)) != clBlue;
    }
  }
  // Two untouched bitmaps also compare equal, so more than 300 of the 3000 draws must have left a
  // visible mark.
  EXPECT_GT(changed, 300) << "too few draws landed on the bitmap";
}

}  // namespace
}  // namespace kyplat
