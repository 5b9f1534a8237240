// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// Text in every script: line break opportunities and grapheme clusters
// against ICU read on its own (UTF-16, the plain C API), paragraph
// direction, line heights that hold every mark, and emoji in colour, through
// the FreeType engine and the faces the machine has (./do setup installs
// them: fonts-freefont-ttf for Thai and the Indic scripts,
// fonts-noto-color-emoji for emoji), and a layered colour glyph from a test
// font that python3-fonttools builds.

#include <gtest/gtest.h>
#include <unicode/ubrk.h>
#include <unicode/ustring.h>
#ifdef KY_COLOUR_TEST_FONT
#include <fontconfig/fontconfig.h>
#endif

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/text/encoding.h"
#include "platform/text/font_engine.h"
#include "platform/text/freetype_engine_p.h"
#include "platform/text/text_breaks.h"

namespace kyplat {
namespace {

// One sample a script (and a few mixes), as a program would show them.
const char* const kSamples[] = {
    "Open the file (and its copy), then close it - twice?",
    "Dateien \xC3\xB6" "ffnen \xE2\x80\x94 na\xC3\xAF" "ve caf\xC3\xA9s!",
    "\xE6\x89\x93\xE5\xBC\x80\xE6\x96\x87\xE4\xBB\xB6\xE5\xA4\xB9\xE3\x80\x82\xE6\x9F\xA5\xE7\x9C\x8B\xEF\xBC\x88\xE5\x9B\xBE\xE7\x89\x87\xEF\xBC\x89",  // 打开文件夹。查看（图片）
    "\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB\xE3\x82\x92\xE9\x96\x8B\xE3\x81\x8F\xE3\x81\xA3\xE3\x81\xA6\xE3\x80\x81\xE3\x83\x81\xE3\x82\xA7\xE3\x83\x83\xE3\x82\xAF",  // ファイルを開くって、チェック
    "\xED\x8C\x8C\xEC\x9D\xBC \xEC\x97\xB4\xEA\xB8\xB0\xEC\x99\x80 \xEB\x8B\xAB\xEA\xB8\xB0",  // 파일 열기와 닫기
    "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5\xE0\xB8\x84\xE0\xB8\xA3\xE0\xB8\xB1\xE0\xB8\x9A\xE0\xB8\x97\xE0\xB8\xB5\xE0\xB9\x88\xE0\xB8\x99\xE0\xB8\xB5\xE0\xB9\x88",  // สวัสดีครับที่นี่
    "\xE0\xBA\xAA\xE0\xBA\xB0\xE0\xBA\x9A\xE0\xBA\xB2\xE0\xBA\x8D\xE0\xBA\x94\xE0\xBA\xB5\xE0\xBA\x97\xE0\xBA\xB8\xE0\xBA\x81\xE0\xBA\x84\xE0\xBA\xBB\xE0\xBA\x99",  // ສະບາຍດີທຸກຄົນ
    "\xE1\x9E\x9F\xE1\x9E\xBD\xE1\x9E\x9F\xE1\x9F\x92\xE1\x9E\x8F\xE1\x9E\xB8\xE1\x9E\x96\xE1\x9E\xB7\xE1\x9E\x97\xE1\x9E\x96\xE1\x9E\x9B\xE1\x9F\x84\xE1\x9E\x80",  // សួស្តីពិភពលោក
    "\xE1\x80\x99\xE1\x80\xBC\xE1\x80\x94\xE1\x80\xBA\xE1\x80\x99\xE1\x80\xAC\xE1\x80\x98\xE1\x80\xAC\xE1\x80\x9E\xE1\x80\xAC",  // မြန်မာဘာသာ
    "File: \xD7\xA7\xD7\x95\xD7\x91\xD7\xA5 \xD7\x97\xD7\x93\xD7\xA9 \xD7\x9E\xD7\x90\xD7\x95\xD7\x93.txt (2)",
    "\xD8\xA7\xD9\x84\xD9\x85\xD9\x84\xD9\x81\xD8\xA7\xD8\xAA \xD8\xA7\xD9\x84\xD8\xAC\xD8\xAF\xD9\x8A\xD8\xAF\xD8\xA9 (\xD9\xA3)",  // الملفات الجديدة (٣)
    "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87 \xE0\xA4\xA6\xE0\xA5\x81\xE0\xA4\xA8\xE0\xA4\xBF\xE0\xA4\xAF\xE0\xA4\xBE",  // नमस्ते दुनिया
    "\xE0\xAE\xA4\xE0\xAE\xAE\xE0\xAE\xBF\xE0\xAE\xB4\xE0\xAF\x8D \xE0\xAE\x95\xE0\xAF\x8B\xE0\xAE\xAA\xE0\xAF\x8D\xE0\xAE\xAA\xE0\xAF\x81",  // தமிழ் கோப்பு
    "\xE0\xA6\xAC\xE0\xA6\xBE\xE0\xA6\x82\xE0\xA6\xB2\xE0\xA6\xBE \xE0\xA6\xAB\xE0\xA6\xBE\xE0\xA6\x87\xE0\xA6\xB2",  // বাংলা ফাইল
    // A ZWJ family, a flag, a thumb with a skin tone, a keycap.
    "ok \xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7 \xF0\x9F\x87\xA9\xF0\x9F\x87\xAA"
    "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD 1\xEF\xB8\x8F\xE2\x83\xA3",
    "a\xE2\x80\x8B" "b\xE3\x80\x80" "c\xC2\xA0" "d e\n f\r\ng",  // ZWSP, ideographic space, NBSP, line ends
    "\xFF\xC3 broken \xE2\x82 bytes \xED\xA0\x80",
};

std::u16string Utf16(std::string_view utf8, std::vector<std::size_t>& byteOf) {
  std::u16string out;
  byteOf.clear();
  for (std::size_t pos = 0; pos < utf8.size();) {
    const TCharacter c = DecodeCharacter(utf8, pos, TTextEncoding::Utf8);
    const char32_t code = c.Valid ? c.Code : kReplacementCharacter;
    if (code >= 0x10000) {
      out.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
      byteOf.push_back(pos);
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
    byteOf.push_back(pos);
    pos += c.Size;
  }
  byteOf.push_back(utf8.size());
  return out;
}

// ICU's own boundaries of a text read as UTF-16, as byte offsets.
std::vector<std::size_t> IcuBoundaries(UBreakIteratorType type, std::string_view text,
                                       std::vector<bool>* hard = nullptr) {
  std::vector<std::size_t> byteOf;
  const std::u16string utf16 = Utf16(text, byteOf);
  UErrorCode status = U_ZERO_ERROR;
  UBreakIterator* it = ubrk_open(type, "", reinterpret_cast<const UChar*>(utf16.data()),
                                 static_cast<std::int32_t>(utf16.size()), &status);
  EXPECT_TRUE(U_SUCCESS(status));
  std::vector<std::size_t> out;
  for (std::int32_t p = ubrk_following(it, 0); p != UBRK_DONE; p = ubrk_next(it)) {
    out.push_back(byteOf[static_cast<std::size_t>(p)]);
    if (hard) {
      const std::int32_t rule = ubrk_getRuleStatus(it);
      hard->push_back(rule >= UBRK_LINE_HARD && rule < UBRK_LINE_HARD_LIMIT);
    }
  }
  ubrk_close(it);
  return out;
}

TEST(TextBreaks, LineBreaksAndClustersAreIcusInEveryScript) {
  for (const char* sample : kSamples) {
    SCOPED_TRACE(sample);
    std::vector<bool> hard;
    const std::vector<std::size_t> lines = IcuBoundaries(UBRK_LINE, sample, &hard);
    const std::vector<TLineBreak> breaks = LineBreaks(sample, TTextEncoding::Utf8);
    ASSERT_EQ(breaks.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(breaks[i].Pos, lines[i]) << "break " << i;
      if (i + 1 < lines.size()) {
        EXPECT_EQ(breaks[i].Hard, hard[i]) << "break " << i;
      }
    }
    EXPECT_EQ(GraphemeEnds(sample, TTextEncoding::Utf8), IcuBoundaries(UBRK_CHARACTER, sample));
  }
}

// The line rules allow a break between a space and a combining mark after it,
// but the two are one grapheme cluster: the line ends after the mark.
TEST(TextBreaks, ALineBreakInsideAClusterMovesToTheClustersEnd) {
  const std::string text = "marks \xCC\x81&b";  // "marks", space + U+0301, "&b"
  EXPECT_EQ(GraphemeEnds(text, TTextEncoding::Utf8),
            (std::vector<std::size_t>{1, 2, 3, 4, 5, 8, 9, 10}));
  std::vector<std::size_t> positions;
  for (const TLineBreak& b : LineBreaks(text, TTextEncoding::Utf8)) positions.push_back(b.Pos);
  EXPECT_EQ(positions, (std::vector<std::size_t>{8, 10}));
}

TEST(TextBreaks, SpacesAloneBreakInWindows1252) {
  const std::vector<TLineBreak> breaks = LineBreaks("ab  c?d\xA0" "e", TTextEncoding::Windows1252);
  ASSERT_EQ(breaks.size(), 3u);
  EXPECT_EQ(breaks[0].Pos, 3u);
  EXPECT_EQ(breaks[1].Pos, 4u);
  EXPECT_EQ(breaks[2].Pos, 9u);
  EXPECT_EQ(GraphemeEnds("a\xCC\x88", TTextEncoding::Windows1252), (std::vector<std::size_t>{1, 2, 3}));
  EXPECT_EQ(ParagraphDirection("\xD7\xA9", TTextEncoding::Windows1252), TTextDirection::LeftToRight);
  EXPECT_TRUE(LineBreaks("", TTextEncoding::Utf8).empty());
  EXPECT_TRUE(GraphemeEnds("", TTextEncoding::Utf8).empty());
}

TEST(TextBreaks, ParagraphDirectionIsTheFirstStrongCharactersOutsideIsolates) {
  const struct {
    const char* text;
    TTextDirection direction;
  } cases[] = {
      {"", TTextDirection::LeftToRight},
      {"123 (!)", TTextDirection::LeftToRight},
      {"File: \xD7\xA7\xD7\x95\xD7\x91\xD7\xA5", TTextDirection::LeftToRight},
      {"123 \xD7\xA7\xD7\x95\xD7\x91\xD7\xA5 file", TTextDirection::RightToLeft},
      {"\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 abc", TTextDirection::RightToLeft},
      // Inside a first-strong isolate (U+2068 .. U+2069) nothing counts.
      {"\xE2\x81\xA8\xD7\xA9\xE2\x81\xA9 abc", TTextDirection::LeftToRight},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ParagraphDirection(c.text, TTextEncoding::Utf8), c.direction) << c.text;
}

class FreeTypeScripts : public ::testing::Test {
 protected:
  FreeTypeScripts() { SetTextEncoding(TTextEncoding::Utf8); }
  ~FreeTypeScripts() override { SetTextEncoding(TTextEncoding::Windows1252); }
  static TFontSpec Font(int height = -11) {
    TFontSpec font;
    font.Height = height;
    return font;
  }
  std::unique_ptr<TFontEngine> engine = CreateFreeTypeEngine();
};

// Marks above and below their base (Thai tone marks, Devanagari and Bengali
// vowel signs) stay inside the line, which grows for the faces they come
// from; text of the requested face alone keeps its cell.
TEST_F(FreeTypeScripts, NoMarkIsClippedAndTheLineGrowsOnlyForTheFacesItUses) {
  for (const int height : {-11, -13, -17, -24}) {
    const int cell = engine->TextHeight(Font(height), "");
    EXPECT_EQ(engine->TextHeight(Font(height), "Hello, World"), cell);
    for (const char* sample : kSamples) {
      const auto [top, bottom] = GlyphInkRows(*engine, Font(height), sample);
      const int lineHeight = engine->TextHeight(Font(height), sample);
      EXPECT_GE(top, 0) << sample << " at " << height;
      EXPECT_LE(bottom, lineHeight) << sample << " at " << height;
      EXPECT_GE(lineHeight, cell);
      const TTextMask mask = engine->Render(Font(height), sample);
      EXPECT_EQ(mask.Height, lineHeight);
      EXPECT_EQ(mask.Width, engine->TextWidth(Font(height), sample));
    }
  }
  // The Thai line with its tone marks over vowels above (ที่นี่) in particular.
  const std::string thai = "\xE0\xB8\x97\xE0\xB8\xB5\xE0\xB9\x88\xE0\xB8\x99\xE0\xB8\xB5\xE0\xB9\x88";
  const auto [top, bottom] = GlyphInkRows(*engine, Font(), thai);
  EXPECT_GE(top, 0);
  EXPECT_LE(bottom, engine->TextHeight(Font(), thai));
}

// The characters' advances are the whole text's layout, each glyph's to its
// cluster: they add up to the text's width.
TEST_F(FreeTypeScripts, CharacterAdvancesAddUpToTheWidth) {
  for (const char* sample : kSamples) {
    TCharacterMeasures measures;
    engine->MeasureCharacters(Font(), sample, measures);
    ASSERT_EQ(measures.Advances.size(), std::string_view(sample).size());
    long sum = 0;
    for (int a : measures.Advances) sum += a;
    EXPECT_EQ(sum, engine->TextWidth(Font(), sample)) << sample;
    EXPECT_FALSE(measures.Exact);
  }
  SetTextEncoding(TTextEncoding::Windows1252);
  TCharacterMeasures measures;
  engine->MeasureCharacters(Font(), "Hello, World", measures);
  EXPECT_TRUE(measures.Exact);
  long sum = 0;
  for (int a : measures.Advances) sum += a;
  EXPECT_EQ(sum, engine->TextWidth(Font(), "Hello, World"));
}

bool HasColourEmojiFace() {
  std::error_code error;
  return std::filesystem::exists("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf", error);
}

// A test that needs a package of ./do's lists skips without it, except
// where ./do runs the tests (KYBAR_REQUIRE_TEST_PACKAGES=1 after ./do setup
// installed them all): there it fails, so that a test that should run
// never passes as skipped.
bool TestPackagesRequired() {
  const char* required = std::getenv("KYBAR_REQUIRE_TEST_PACKAGES");
  return required != nullptr && std::string_view(required) == "1";
}
#define KY_SKIP_WITHOUT(package)                                                      \
  do {                                                                                \
    if (TestPackagesRequired()) FAIL() << package << " is missing (./do setup installs it)"; \
    GTEST_SKIP() << package << " is not installed";                                   \
  } while (false)

// An emoji sequence is drawn in colour from the colour face: a ZWJ sequence
// (woman, ZWJ, fire engine: a firefighter) is one picture, one advance as one
// emoji alone, blended over the background, and the text around it keeps the
// font colour.
TEST_F(FreeTypeScripts, EmojiAreDrawnInColourFromTheColourFace) {
  if (!HasColourEmojiFace()) KY_SKIP_WITHOUT("fonts-noto-color-emoji");
  const std::string man = "\xF0\x9F\x91\xA8";
  const std::string firefighter = "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x9A\x92";
  EXPECT_EQ(GraphemeEnds(firefighter, TTextEncoding::Utf8).size(), 1u);
  const TTextMask mask = engine->Render(Font(), firefighter);
  EXPECT_EQ(mask.Width, engine->TextWidth(Font(), man));
  ASSERT_EQ(mask.Colour.size(), mask.Coverage.size() * 4);
  int coloured = 0;
  for (std::size_t i = 0; i < mask.Coverage.size(); ++i) {
    const std::uint8_t* p = &mask.Colour[4 * i];
    EXPECT_LE(std::max({p[0], p[1], p[2]}), p[3]) << "premultiplied";
    if (p[3] > 0 && (p[0] != p[1] || p[1] != p[2])) ++coloured;
  }
  EXPECT_GT(coloured, mask.Width * mask.Height / 4);

  // On a canvas: colours over white, black text beside it.
  TBitmap bitmap(60, 30);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Brush().SetColor(clWhite);
  canvas.FillRect({0, 0, 60, 30});
  canvas.Brush().SetStyle(TBrushStyle::bsClear);
  InstallFontEngine(CreateFreeTypeEngine());
  canvas.TextOut(2, 2, firefighter + " l");
  int colourPixels = 0, greyPixels = 0;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 60; ++x) {
      const TColor c = canvas.Pixel(x, y);
      if (c == clWhite) continue;
      if (GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c)) {
        ++greyPixels;
      } else {
        ++colourPixels;
      }
    }
  }
  EXPECT_GT(colourPixels, 20);
  EXPECT_GT(greyPixels, 3) << "the l in the font colour";
  // A flag is one picture, not two letters in boxes.
  const std::string flag = "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA";
  EXPECT_EQ(engine->TextWidth(Font(), flag), engine->TextWidth(Font(), man));
  EXPECT_FALSE(engine->Render(Font(), flag).Colour.empty());
  InstallFontEngine(CreateFixedTestEngine());
}

// A layered colour glyph (COLR and CPAL) is drawn in its layers' colours:
// the test font's U+E000 (tests/platform/fixtures/make_colour_font.py, built
// with python3-fonttools) at an em of 20 pixels is a square from x 2 to 18
// and from the ascent's top (row 0) down to the baseline (row 16), red above
// row 8 and blue below it, in an advance of 20; the cell is 16 + 4 rows. The
// "l" after it (x 2 to 4 of its own advance of 6, rows 2 to 16) keeps the
// font colour.
TEST_F(FreeTypeScripts, ALayeredColourGlyphIsDrawnInItsLayersColours) {
#ifndef KY_COLOUR_TEST_FONT
  KY_SKIP_WITHOUT("python3-fonttools");
#else
  ASSERT_TRUE(FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(KY_COLOUR_TEST_FONT)))
      << KY_COLOUR_TEST_FONT;
  engine = CreateFreeTypeEngine();
  TFontSpec font = Font(-20);
  font.Name = "KyBar Colour Test";
  const std::string square = "\xEE\x80\x80";  // U+E000
  ASSERT_EQ(engine->TextWidth(font, "l"), 6) << "the test font is the one drawn";
  EXPECT_EQ(engine->TextWidth(font, square), 20);
  EXPECT_EQ(engine->TextHeight(font, square), 20);
  const TTextMask mask = engine->Render(font, square);
  ASSERT_EQ(mask.Width, 20);
  ASSERT_EQ(mask.Height, 20);
  ASSERT_EQ(mask.Colour.size(), std::size_t{20 * 20 * 4}) << "the glyph comes in colour";
  // Premultiplied BGRA at each pixel: red, blue or nothing.
  const auto pixel = [&](int x, int y) {
    const std::uint8_t* p = &mask.Colour[4 * static_cast<std::size_t>(y * 20 + x)];
    return std::array<int, 4>{p[0], p[1], p[2], p[3]};
  };
  const std::array<int, 4> red{0, 0, 255, 255}, blue{255, 0, 0, 255}, none{0, 0, 0, 0};
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      const bool inside = x >= 2 && x < 18 && y < 16;
      const std::array<int, 4> want = !inside ? none : y < 8 ? red : blue;
      EXPECT_EQ(pixel(x, y), want) << "at " << x << "," << y;
    }
  }

  // On a canvas: the layers over white, the l in black beside them.
  TBitmap bitmap(40, 24);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Brush().SetColor(clWhite);
  canvas.FillRect({0, 0, 40, 24});
  canvas.Brush().SetStyle(TBrushStyle::bsClear);
  InstallFontEngine(std::move(engine));
  canvas.Font().SetName(font.Name);
  canvas.Font().SetHeight(-20);
  canvas.Font().SetColor(clBlack);
  canvas.TextOut(0, 0, square + "l");
  EXPECT_EQ(canvas.Pixel(10, 4), clRed);
  EXPECT_EQ(canvas.Pixel(10, 12), clBlue);
  EXPECT_EQ(canvas.Pixel(10, 18), clWhite);
  EXPECT_EQ(canvas.Pixel(1, 4), clWhite);
  EXPECT_EQ(canvas.Pixel(23, 10), clBlack) << "the l";
  EXPECT_EQ(canvas.Pixel(25, 10), clWhite);
  InstallFontEngine(CreateFixedTestEngine());
#endif
}

// A line of a paragraph is laid out in the paragraph's direction: a
// left-to-right paragraph's line that starts with Hebrew keeps its Hebrew
// word at the left ("מאוד.txt (2)"), where the line alone would take the
// right-to-left direction of its first letter.
TEST_F(FreeTypeScripts, ALineIsOrderedInItsParagraphsDirection) {
  const std::string word = "\xD7\x9E\xD7\x90\xD7\x95\xD7\x93";  // מאוד
  const std::string line = word + ".txt (2)";
  TFontSpec ltr = Font(), rtl = Font();
  ltr.Direction = TTextDirection::LeftToRight;
  rtl.Direction = TTextDirection::RightToLeft;
  const TTextMask inParagraph = engine->Render(ltr, line);
  const TTextMask alone = engine->Render(Font(), line);
  EXPECT_EQ(alone.Coverage, engine->Render(rtl, line).Coverage) << "alone it is right to left";
  EXPECT_NE(inParagraph.Coverage, alone.Coverage);
  // The word first, then ".txt (2)" as it is on its own.
  const TTextMask first = engine->Render(Font(), word);
  const TTextMask rest = engine->Render(ltr, ".txt (2)");
  ASSERT_EQ(inParagraph.Width, first.Width + rest.Width);
  ASSERT_EQ(inParagraph.Height, first.Height);
  for (int y = 0; y < inParagraph.Height; ++y) {
    for (int x = 0; x < inParagraph.Width; ++x) {
      const std::uint8_t want = x < first.Width
                                    ? first.Coverage[static_cast<std::size_t>(y * first.Width + x)]
                                    : rest.Coverage[static_cast<std::size_t>(y * rest.Width + x - first.Width)];
      ASSERT_EQ(inParagraph.Coverage[static_cast<std::size_t>(y * inParagraph.Width + x)], want)
          << x << "," << y;
    }
  }
}

// The levels of a line come from its whole paragraph: in "abc שלום, עולם"
// the comma lies between two Hebrew words and is right to left; on the line
// "abc שלום, " alone it would be left to right (before the line's end). Drawn
// with its paragraph's levels, the line shows the comma at the left of the
// Hebrew word, just after "abc ".
TEST_F(FreeTypeScripts, ALinesLevelsComeFromItsParagraph) {
  const std::string shalom = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", olam = "\xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D";
  const std::string paragraph = "abc " + shalom + ", " + olam;
  const std::string line = "abc " + shalom + ", ";
  const std::string levels = ParagraphLevels(paragraph, TTextDirection::LeftToRight);
  ASSERT_EQ(levels.size(), paragraph.size());
  EXPECT_EQ(levels[0], 0);
  EXPECT_EQ(levels[4], 1);                  // the Hebrew word
  EXPECT_EQ(levels[line.size() - 2], 1);    // the comma, between two Hebrew words
  EXPECT_TRUE(ParagraphLevels("abc, def", TTextDirection::Auto).empty());
  EXPECT_EQ(ParagraphLevels("abc", TTextDirection::RightToLeft), std::string("\2\2\2", 3));

  TFontSpec inParagraph = Font(), alone = Font();
  inParagraph.Direction = alone.Direction = TTextDirection::LeftToRight;
  inParagraph.Levels = std::string_view(levels).substr(0, line.size());
  const TTextMask drawn = engine->Render(inParagraph, line);
  const TTextMask own = engine->Render(alone, line);
  ASSERT_EQ(drawn.Width, own.Width);
  EXPECT_NE(drawn.Coverage, own.Coverage);
  const int x = engine->TextWidth(Font(), "abc ");
  const TTextMask comma = engine->Render(Font(), ",");
  const auto columns = [](const TTextMask& m, int from, int count) {
    std::vector<std::uint8_t> out;
    for (int y = 0; y < m.Height; ++y)
      for (int c = from; c < from + count; ++c) out.push_back(m.Coverage[static_cast<std::size_t>(y * m.Width + c)]);
    return out;
  };
  ASSERT_EQ(drawn.Height, comma.Height);
  EXPECT_EQ(columns(drawn, x, comma.Width), columns(comma, 0, comma.Width));
  EXPECT_NE(columns(own, x, comma.Width), columns(comma, 0, comma.Width));
}

}  // namespace
}  // namespace kyplat
