// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The fixed test face: widths, heights and every pixel of its masks follow
// from its documented cell (6 x 13; glyph columns 1-4, 1-5 bold, rows 3-9;
// underline row 11; strike-out row 6).

#include <gtest/gtest.h>

#include <string>

#include "platform/text/font_engine.h"

namespace kyplat {
namespace {

// Fields other than style and height keep their TFontSpec defaults, so these tests vary nothing
// else.
TFontSpec Font(TFontStyles style = {}, int height = -11) {
  TFontSpec font;
  font.Style = style;
  font.Height = height;
  return font;
}

// Coverage is row-major with one byte per pixel and no padding between rows: (7, 5) in a 12-wide
// mask is index 5 * 12 + 7 = 67. Nothing checks bounds, so x and y must lie inside the mask. The
// int result compares with int expectations and prints as a number, not a character.
int At(const TTextMask& mask, int x, int y) {
  return mask.Coverage[static_cast<std::size_t>(y * mask.Width + x)];
}

TEST(FixedFace, WidthsAndHeights) {
  struct TCase {
    std::string Text;
    int Height;
    TFontStyles Style;
    int Width;
  };
  // Width is 6 per byte whatever the style or height: the 11 bytes of "Hello World" give 66, and
  // "abc" gives 18 at both 0 and -100. The last row passes its length because the text holds a
  // null byte; without it the string would end after \x81 and measure 6, not 24.
  const TCase cases[] = {
      {"", -11, {}, 0},
      {"A", -11, {}, 6},
      {" ", -11, {}, 6},
      {"...", -11, {}, 18},
      {"Hello World", -11, {}, 66},
      {"bold", -11, {fsBold}, 24},
      {"all", 40, {fsBold, fsItalic, fsUnderline, fsStrikeOut}, 18},
      {"abc", 0, {}, 18},
      {"abc", -100, {}, 18},
      {std::string("\x81\x00\x7F\xFF", 4), -11, {}, 24},
  };
  auto engine = CreateFixedTestEngine();
  for (const TCase& c : cases) {
    const TFontSpec font = Font(c.Style, c.Height);
    EXPECT_EQ(engine->TextWidth(font, c.Text), c.Width) << '"' << c.Text << '"';
    EXPECT_EQ(engine->TextHeight(font, c.Text), 13) << '"' << c.Text << '"';
    const TTextMask mask = engine->Render(font, c.Text);
    EXPECT_EQ(mask.Width, c.Width);
    EXPECT_EQ(mask.Height, 13);
    EXPECT_EQ(mask.Coverage.size(), static_cast<std::size_t>(c.Width * 13));
  }
}

TEST(FixedFace, PixelProbes) {
  struct TCase {
    const char* Text;
    TFontStyles Style;
    int X, Y, Expected;
  };
  // Probes sit in pairs on either side of an edge. For "AB", x = 10 is column 4 of the second cell
  // and inked, while x = 11 is column 5, which only bold fills.
  const TCase cases[] = {
      // The glyph box of the first cell and its borders.
      {"A", {}, 0, 3, 0},
      {"A", {}, 1, 3, 255},
      {"A", {}, 4, 3, 255},
      {"A", {}, 5, 3, 0},
      {"A", {}, 1, 2, 0},
      {"A", {}, 1, 9, 255},
      {"A", {}, 1, 10, 0},
      {"A", {}, 4, 9, 255},
      // Bold widens the glyph by one column only.
      {"A", {fsBold}, 5, 3, 255},
      {"A", {fsBold}, 5, 9, 255},
      {"A", {fsBold}, 0, 5, 0},
      {"A", {fsBold}, 5, 10, 0},
      // The second cell starts at x = 6.
      {"AB", {}, 6, 5, 0},
      {"AB", {}, 7, 5, 255},
      {"AB", {}, 10, 9, 255},
      {"AB", {}, 11, 9, 0},
      // A space draws nothing, not even in a bold font.
      {"A B", {fsBold}, 7, 5, 0},
      {"A B", {fsBold}, 11, 5, 0},
      {"A B", {fsBold}, 13, 5, 255},
      // Lines run across whole cells, spaces and gaps included.
      {"A B", {fsUnderline}, 0, 11, 255},
      {"A B", {fsUnderline}, 8, 11, 255},
      {"A B", {fsUnderline}, 17, 11, 255},
      {"A B", {fsUnderline}, 8, 10, 0},
      {"A B", {fsUnderline}, 8, 12, 0},
      {"A B", {fsStrikeOut}, 0, 6, 255},
      {"A B", {fsStrikeOut}, 8, 6, 255},
      {"A B", {fsStrikeOut}, 17, 6, 255},
      {"A B", {fsStrikeOut}, 8, 5, 0},
      {"A B", {fsStrikeOut}, 8, 11, 0},
      {" ", {fsUnderline, fsStrikeOut}, 3, 11, 255},
      {" ", {fsUnderline, fsStrikeOut}, 3, 6, 255},
      {" ", {fsUnderline, fsStrikeOut}, 3, 7, 0},
  };
  auto engine = CreateFixedTestEngine();
  for (const TCase& c : cases) {
    const TTextMask mask = engine->Render(Font(c.Style), c.Text);
    EXPECT_EQ(At(mask, c.X, c.Y), c.Expected)
        << '"' << c.Text << "\" at (" << c.X << ", " << c.Y << ")";
  }
}

// Every pixel of every style combination against the documented cell.
TEST(FixedFace, EveryPixelFollowsTheCell) {
  // Eight bytes, so a mask 48 wide. The null byte is appended as a counted string because a plain
  // literal would end at it.
  const std::string text = std::string("a b\x81", 4) + std::string(1, '\0') + "  Z";
  auto engine = CreateFixedTestEngine();
  // Each bit switches one style, so 0 to 15 covers all combinations; 5 is bold with underline.
  // Italic never enters the expectation below, so it must leave every pixel unchanged.
  for (int bits = 0; bits < 16; ++bits) {
    TFontStyles style;
    if (bits & 1) style.Include(fsBold);
    if (bits & 2) style.Include(fsItalic);
    if (bits & 4) style.Include(fsUnderline);
    if (bits & 8) style.Include(fsStrikeOut);
    const TTextMask mask = engine->Render(Font(style), text);
    // This has to stop the test: with a wider mask, x / 6 below would index past the text.
    ASSERT_EQ(mask.Width, static_cast<int>(text.size()) * 6);
    const int lastColumn = style.Contains(fsBold) ? 5 : 4;
    for (int y = 0; y < 13; ++y) {
      for (int x = 0; x < mask.Width; ++x) {
        const char byte = text[static_cast<std::size_t>(x / 6)];
        const int column = x % 6;
        // Only a space is blank; the null byte and \x81 draw the full box. For example, x = 13 is
        // column 1 of cell 2, the 'b', so it is inked in rows 3 to 9.
        const bool glyph = byte != ' ' && y >= 3 && y <= 9 && column >= 1 && column <= lastColumn;
        // Neither byte nor column matters here, so lines cross spaces and cell gaps. Row 6 also
        // lies inside the glyph box, where the overlap stays 255.
        const bool line = (style.Contains(fsUnderline) && y == 11) ||
                          (style.Contains(fsStrikeOut) && y == 6);
        ASSERT_EQ(At(mask, x, y), glyph || line ? 255 : 0)
            << "styles " << bits << " at (" << x << ", " << y << ")";
      }
    }
  }
}

TEST(FixedFace, EmptyTextHasAnEmptyMaskOfFullHeight) {
  auto engine = CreateFixedTestEngine();
  // Both line styles are on to show that they add no pixels when there is no width to cross.
  const TTextMask mask = engine->Render(Font({fsUnderline, fsStrikeOut}), "");
  EXPECT_EQ(mask.Width, 0);
  EXPECT_EQ(mask.Height, 13);
  EXPECT_TRUE(mask.Coverage.empty());
  EXPECT_EQ(engine->TextHeight(Font(), ""), 13);
}

TEST(CurrentFontEngine, InstallReplacesAndNullRestoresTheFreeTypeDefault) {
  auto fixed = CreateFixedTestEngine();
  // Taken before the move, since fixed gives up the engine; the pointer is only compared
  // afterwards, never dereferenced.
  TFontEngine* installed = fixed.get();
  InstallFontEngine(std::move(fixed));
  EXPECT_EQ(&CurrentFontEngine(), installed);
  // A height of 13 for a 40-pixel request identifies the fixed face, which ignores the requested
  // height.
  EXPECT_EQ(CurrentFontEngine().TextHeight(Font({}, -40), "A"), 13);

  InstallFontEngine(nullptr);
  TFontEngine& restored = CurrentFontEngine();
  EXPECT_NE(&restored, installed);
  EXPECT_GT(restored.TextHeight(Font({}, -40), "A"), 40);  // a real face, 40-pixel em
  EXPECT_EQ(&CurrentFontEngine(), &restored);              // created once, then kept
  // The current engine is shared by the whole program, so the test ends with the default selected
  // for whatever runs next.
  InstallFontEngine(nullptr);
}

}  // namespace
}  // namespace kyplat
