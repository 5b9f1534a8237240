// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "tools/artgen/selfcheck.h"

#include <cstdio>
#include <exception>

#include "platform/graphics/bitmap.h"
#include "tools/artgen/artwork.h"

namespace artgen {

namespace {

// Compares generated PNG pictures pixel by pixel with the layout constants and tones that the
// generator draws from. CheckArtwork passes one TChecker to the skin, watermark, photo and strip
// checks in turn, and they add their findings to its list instead of stopping the run. Load comes
// first in each check, because the pixel reads do no bounds checking and rely on the size it has
// confirmed. The strip check also fills a vector of opaque pixel counts, which CheckArtwork then
// judges icon by icon.
struct TRgb8 {
  int R, G, B;
  friend bool operator==(const TRgb8&, const TRgb8&) = default;
};

// Red sits in the top byte, so 0x7AA0E6 gives R 122, G 160, B 230.
TRgb8 FromHex(std::uint32_t rrggbb) {
  return {static_cast<int>((rrggbb >> 16) & 0xFFu), static_cast<int>((rrggbb >> 8) & 0xFFu),
          static_cast<int>(rrggbb & 0xFFu)};
}

// Rows hold three bytes per pixel in the order blue, green, red, hence the reversed indices: x = 2
// reads bytes 8, 7 and 6. The caller must keep x and y inside the bitmap.
TRgb8 PixelAt(const kyplat::TBitmap& bmp, int x, int y) {
  const std::uint8_t* row = bmp.ScanLine(y);
  const auto i = static_cast<std::size_t>(3 * x);
  return {row[i + 2], row[i + 1], row[i]};
}

std::string Describe(const TRgb8& c) {
  // Needs eight characters including the terminator, as long as each channel stays in 0 .. 255.
  char text[16];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", c.R, c.G, c.B);
  return text;
}

class TChecker {
 public:
  explicit TChecker(std::string dir) : FDir(std::move(dir)) {}
  std::vector<std::string>& Problems() { return FProblems; }

  // Loads a file and checks its size; false (with a problem noted) on failure.
  bool Load(const std::string& name, int width, int height, kyplat::TBitmap& bmp) {
    try {
      bmp.LoadFromFile(FDir + "/" + name);
    } catch (const std::exception& e) {
      // The exception ends here as a noted problem, so one unreadable file does not keep the
      // others from being checked.
      Fail(name + ": " + e.what());
      return false;
    }
    if (bmp.Width() != width || bmp.Height() != height) {
      Fail(name + ": size " + std::to_string(bmp.Width()) + " x " + std::to_string(bmp.Height()) + ", expected " +
           std::to_string(width) + " x " + std::to_string(height));
      return false;
    }
    return true;
  }

  void Expect(const std::string& name, const kyplat::TBitmap& bmp, int x, int y, const TRgb8& want,
              const char* what) {
    const TRgb8 got = PixelAt(bmp, x, y);
    if (got == want) return;
    Fail(name + ": " + what + " at (" + std::to_string(x) + ", " + std::to_string(y) + ") is " + Describe(got) +
         ", expected " + Describe(want));
  }

  void Fail(std::string text) { FProblems.push_back(std::move(text)); }

 private:
  std::string FDir;
  std::vector<std::string> FProblems;
};

void CheckSkin(TChecker& c, const TSkinTone& tone) {
  const std::string name = std::string(tone.Name) + "_skin.png";
  kyplat::TBitmap bmp;
  if (!c.Load(name, kSkinWidth, kSkinHeight, bmp)) return;
  const TRgb8 guide = FromHex(kGuideColor);
  // Each swatch is a 5 x 5 square in columns 1 to 5; swatch 1, for example, covers rows 7 to 11.
  for (std::size_t i = 0; i < kSwatchTop.size(); ++i)
    for (int y = kSwatchTop[i]; y < kSwatchTop[i] + 5; ++y)
      for (int x = 1; x <= 5; ++x) c.Expect(name, bmp, x, y, FromHex(tone.Swatch[i]), "swatch");
  for (int x : kGuideColumns)
    for (int y = 0; y < kSkinHeight; ++y) c.Expect(name, bmp, x, y, guide, "guide column");
  for (int y : kGuideRows)
    for (int x = 0; x < kSkinWidth; ++x) c.Expect(name, bmp, x, y, guide, "guide row");
  // Column 6 is left out because it is a guide column, already compared over the full height.
  for (int y : kSwatchGuideRows)
    for (int x = 0; x <= 5; ++x) c.Expect(name, bmp, x, y, guide, "swatch guide row");
  // Nothing magenta may leak into the header pieces.
  for (int y : {1, 12, 23, 25, 36, 47})
    for (int x = 7; x < 267; ++x) {
      // The rows tested are the first, middle and last of each 23-pixel band: 1, 12, 23 and 25,
      // 36, 47. Guide columns such as 12 and 163 cross this range and are magenta on purpose, so
      // they are exempt.
      bool isGuide = false;
      for (int g : kGuideColumns) isGuide = isGuide || g == x;
      if (!isGuide && PixelAt(bmp, x, y) == guide) c.Fail(name + ": guide colour inside a header piece");
    }
}

void CheckWatermark(TChecker& c, const TSkinTone& tone) {
  const std::string name = std::string(tone.Name) + "_bg.png";
  kyplat::TBitmap bmp;
  if (!c.Load(name, kWatermarkSize, kWatermarkSize, bmp)) return;
  const TRgb8 body = FromHex(tone.Swatch[1]);
  // The film stays clear of the edges: the whole border is body colour.
  for (int i = 0; i < kWatermarkSize; ++i) {
    c.Expect(name, bmp, i, 0, body, "background");
    c.Expect(name, bmp, i, kWatermarkSize - 1, body, "background");
    c.Expect(name, bmp, 0, i, body, "background");
    c.Expect(name, bmp, kWatermarkSize - 1, i, body, "background");
  }
  // Counts the pixels that differ from the body colour; without a minimum, a watermark left blank
  // would pass the border test above.
  int film = 0;
  for (int y = 0; y < kWatermarkSize; ++y)
    for (int x = 0; x < kWatermarkSize; ++x) film += PixelAt(bmp, x, y) == body ? 0 : 1;
  if (film < 400) c.Fail(name + ": hardly any film drawn");
}

void CheckPhoto(TChecker& c) {
  kyplat::TBitmap bmp;
  if (!c.Load("photo.png", kPhotoWidth, kPhotoHeight, bmp)) return;
  for (int y = 0; y < kPhotoHeight; ++y)
    for (int x = 0; x < kPhotoWidth; ++x) {
      const TRgb8 p = PixelAt(bmp, x, y);
      if (p.R != p.G || p.G != p.B) {
        c.Fail("photo.png: not grey at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
        // Stops at the first coloured pixel, so a wholly coloured picture adds one line rather
        // than one per pixel.
        return;
      }
    }
}

// Checks a strip and its mask; counts opaque pixels per icon.
void CheckStrip(TChecker& c, const std::string& stem, int count, int size, std::vector<int>& opaque) {
  kyplat::TBitmap color;
  kyplat::TBitmap mask;
  if (!c.Load(stem + ".png", count * size, size, color) || !c.Load(stem + "_mask.png", count * size, size, mask))
    return;
  // The caller reuses the vector, so this sizes it for the present strip and clears earlier
  // counts.
  opaque.assign(static_cast<std::size_t>(count), 0);
  const TRgb8 black{0, 0, 0};
  const TRgb8 white{255, 255, 255};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < count * size; ++x) {
      const TRgb8 m = PixelAt(mask, x, y);
      if (m == black) {
        // Icons lie side by side, so the integer quotient is the icon's index: with size 16,
        // column 37 belongs to icon 2.
        ++opaque[static_cast<std::size_t>(x / size)];
      } else if (m == white) {
        c.Expect(stem + ".png", color, x, y, black, "transparent pixel");
      } else {
        c.Fail(stem + "_mask.png: neither black nor white at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
        return;
      }
    }
}

}  // namespace

std::vector<std::string> CheckArtwork(const std::string& dir) {
  TChecker c(dir);
  for (const TSkinTone& tone : SkinTones()) {
    CheckSkin(c, tone);
    CheckWatermark(c, tone);
  }
  CheckPhoto(c);

  std::vector<int> opaque;
  CheckStrip(c, "icons16", kSmallIconCount, kSmallIconSize, opaque);
  for (std::size_t i = 0; i < opaque.size(); ++i)
    if (opaque[i] < 40) c.Fail("icons16: icon " + std::to_string(i) + " is almost empty");

  CheckStrip(c, "icons32", kLargeIconCount, kLargeIconSize, opaque);
  constexpr int full = kLargeIconSize * kLargeIconSize;
  // Leaves out the last icon, which may have transparent pixels. Writing i + 1 on the left also
  // keeps an empty vector from wrapping the unsigned size.
  for (std::size_t i = 0; i + 1 < opaque.size(); ++i)
    if (opaque[i] != full) c.Fail("icons32: icon " + std::to_string(i) + " is not opaque over its whole square");
  if (opaque.size() == 4 && (opaque[3] < full / 3 || opaque[3] >= full))
    c.Fail("icons32: icon 3 is not masked outside its frame");
  // Loaded again because CheckStrip keeps its bitmaps to itself. The top left pixel of icon i must
  // match swatch 0 of tone i, which ties the icon order to that of SkinTones.
  kyplat::TBitmap large;
  if (c.Load("icons32.png", kLargeIconCount * kLargeIconSize, kLargeIconSize, large)) {
    // The rows above the band show the bar's background.
    for (std::size_t i = 0; i < SkinTones().size(); ++i)
      c.Expect("icons32.png", large, static_cast<int>(i) * kLargeIconSize, 0, FromHex(SkinTones()[i].Swatch[0]),
               "bar background");
  }
  return c.Problems();
}

}  // namespace artgen
