// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The FreeType engine against the faces installed on the machine. Pixel
// values depend on the font files, so these tests check relations that hold
// for any face (additive widths, fixed cell height, mask sizes, where the
// lines are) rather than exact pixels.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/text/encoding.h"
#include "platform/text/font_engine.h"
#include "platform/text/freetype_engine_p.h"

namespace kyplat {
namespace {

TFontSpec Font(TFontStyles style = {}, int height = -11, std::string name = "MS Sans Serif") {
  TFontSpec font;
  font.Name = std::move(name);
  font.Style = style;
  font.Height = height;
  return font;
}

// A font whose em height lies between whole pixels (64ths of a pixel).
TFontSpec Between(int height64, TFontStyles style = {}) {
  TFontSpec font = Font(style, -((height64 + 32) / 64));
  font.Height64 = height64;
  return font;
}

int At(const TTextMask& mask, int x, int y) {
  return mask.Coverage[static_cast<std::size_t>(y * mask.Width + x)];
}

long TotalCoverage(const TTextMask& mask) {
  long sum = 0;
  for (std::uint8_t c : mask.Coverage) sum += c;
  return sum;
}

// First and last row holding any coverage; {-1, -1} for none.
std::pair<int, int> InkRows(const TTextMask& mask) {
  int first = -1, last = -1;
  for (int y = 0; y < mask.Height; ++y)
    for (int x = 0; x < mask.Width; ++x)
      if (At(mask, x, y) != 0) {
        if (first < 0) first = y;
        last = y;
      }
  return {first, last};
}

std::string AllBytes() {
  std::string text;
  for (int b = 0; b < 256; ++b) text.push_back(static_cast<char>(b));
  return text;
}

class FreeTypeEngine : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { FEngine = CreateFreeTypeEngine().release(); }
  static void TearDownTestSuite() {
    delete FEngine;
    FEngine = nullptr;
  }
  TFontEngine& Engine() { return *FEngine; }

  static const std::vector<TFontSpec>& Fonts() {
    static const std::vector<TFontSpec> fonts = {
        Font(),
        Font({fsBold}),
        Font({fsItalic}),
        Font({fsBold, fsItalic, fsUnderline, fsStrikeOut}),
        Font({}, -24),
        Font({}, 16),
        Font({}, 0, "DejaVu Sans"),
        Font({fsBold}, -13, "No Such Family 4711"),
        Between(880),               // 13.75: 11 at 1.25
        Between(1056, {fsBold}),    // 16.5: 11 at 1.5
    };
    return fonts;
  }

 private:
  static TFontEngine* FEngine;
};

TFontEngine* FreeTypeEngine::FEngine = nullptr;

TEST_F(FreeTypeEngine, WidthsAreAdditive) {
  const std::string all = AllBytes();
  for (const TFontSpec& font : Fonts()) {
    EXPECT_EQ(Engine().TextWidth(font, "ab"), Engine().TextWidth(font, "a") + Engine().TextWidth(font, "b"));
    EXPECT_EQ(Engine().TextWidth(font, "AV To"),
              Engine().TextWidth(font, "AV") + Engine().TextWidth(font, " To"));
    int sum = 0;
    for (char c : all) sum += Engine().TextWidth(font, std::string(1, c));
    EXPECT_EQ(Engine().TextWidth(font, all), sum) << font.Name << " " << font.Height;
    EXPECT_EQ(Engine().TextWidth(font, ""), 0);
    EXPECT_GT(Engine().TextWidth(font, "Hello"), 0);
  }
}

TEST_F(FreeTypeEngine, HeightIsTheSameForEveryText) {
  for (const TFontSpec& font : Fonts()) {
    const int height = Engine().TextHeight(font, "");
    EXPECT_GT(height, 0);
    for (const char* text : {"A", "gjy", "\x81", "\xC4\xC9", "..."})
      EXPECT_EQ(Engine().TextHeight(font, text), height) << font.Name << " \"" << text << '"';
  }
}

TEST_F(FreeTypeEngine, MaskIsTextWidthByTextHeight) {
  for (const TFontSpec& font : Fonts()) {
    for (const std::string text : {"", "f", "Hello, World", "\x81\x01\x90", "jjjj ffff"}) {
      const TTextMask mask = Engine().Render(font, text);
      EXPECT_EQ(mask.Width, Engine().TextWidth(font, text)) << '"' << text << '"';
      EXPECT_EQ(mask.Height, Engine().TextHeight(font, text)) << '"' << text << '"';
      EXPECT_EQ(mask.Coverage.size(), static_cast<std::size_t>(mask.Width * mask.Height));
    }
  }
}

TEST_F(FreeTypeEngine, MissingFamilyFallsBackToTheSansFace) {
  const TFontSpec missing = Font({}, -11, "No Such Family 4711");
  const TTextMask mask = Engine().Render(missing, "Hello");
  EXPECT_GT(TotalCoverage(mask), 0);
  // Every missing family ends on the same fallback face.
  const TFontSpec other = Font({}, -11, "Another Missing Family");
  EXPECT_EQ(Engine().Render(other, "Hello").Coverage, mask.Coverage);
  EXPECT_EQ(Engine().TextWidth(other, AllBytes()), Engine().TextWidth(missing, AllBytes()));
  // An empty name is a missing family too.
  EXPECT_GT(TotalCoverage(Engine().Render(Font({}, -11, ""), "Hello")), 0);
}

TEST_F(FreeTypeEngine, BoldIsAtLeastAsWideAndDarker) {
  for (const char* name : {"MS Sans Serif", "DejaVu Sans", "Liberation Sans"}) {
    const TFontSpec regular = Font({}, -11, name), bold = Font({fsBold}, -11, name);
    const std::string text = "The quick brown fox";
    EXPECT_GE(Engine().TextWidth(bold, text), Engine().TextWidth(regular, text)) << name;
    EXPECT_GT(TotalCoverage(Engine().Render(bold, text)), TotalCoverage(Engine().Render(regular, text)))
        << name;
  }
}

TEST_F(FreeTypeEngine, ByteWithoutCharacterDrawsABox) {
  const TFontSpec font = Font();
  // Every byte without a character is the same box, as wide as the digit zero.
  const TTextMask box = Engine().Render(font, "\x81");
  EXPECT_EQ(box.Width, Engine().TextWidth(font, "0"));
  for (const char* other : {"\x8D", "\x8F", "\x90", "\x9D", "\x01", "\x1F", "\x7F"})
    EXPECT_EQ(Engine().Render(font, other).Coverage, box.Coverage) << int{other[0]};
  EXPECT_EQ(Engine().Render(font, std::string(1, '\0')).Coverage, box.Coverage);

  // An outline: ink on the border, nothing in the middle.
  const auto [top, bottom] = InkRows(box);
  ASSERT_GE(top, 0);
  const int middle = (top + bottom) / 2;
  EXPECT_EQ(At(box, box.Width / 2, middle), 0);
  EXPECT_EQ(At(box, box.Width / 2, top), 255);
  EXPECT_EQ(At(box, box.Width / 2, bottom), 255);
  // About as high as a capital letter, standing on the baseline.
  const auto [capTop, capBottom] = InkRows(Engine().Render(font, "H"));
  EXPECT_LE(std::abs(top - capTop), 1);
  EXPECT_LE(std::abs(bottom - capBottom), 1);
}

TEST_F(FreeTypeEngine, NegativeHeightIsTheEmPositiveTheCell) {
  for (int h : {8, 11, 13, 16, 20, 32, 50}) {
    const int cell = Engine().TextHeight(Font({}, h), "");
    EXPECT_LE(cell, h) << h;
    EXPECT_GE(cell, h - 1) << h;
    // A character height leaves room for accents and descenders: a taller cell.
    EXPECT_GT(Engine().TextHeight(Font({}, -h), ""), h) << -h;
  }
  EXPECT_EQ(Engine().TextHeight(Font({}, 0), "A"), Engine().TextHeight(Font({}, -11), "A"));
  EXPECT_EQ(Engine().TextWidth(Font({}, 0), "Hello"), Engine().TextWidth(Font({}, -11), "Hello"));
  // The demonstration expects a cell of about 13 pixels for height -11.
  const int demo = Engine().TextHeight(Font(), "A");
  EXPECT_GE(demo, 12);
  EXPECT_LE(demo, 15);
}

// A scaled font at its exact size (11 at 1.25 is 13.75 pixels): between the
// whole sizes around it, and drawn at none of them; a whole size given in
// 64ths is that size.
TEST_F(FreeTypeEngine, HeightsBetweenPixelsAreDrawnAtThatSize) {
  const std::string text = "The quick brown fox jumps over the lazy dog 0123456789";
  for (const TFontStyles style : {TFontStyles{}, TFontStyles{fsBold}}) {
    for (const int whole : {11, 13, 16, 22}) {
      TFontSpec same = Font(style, -whole);
      same.Height64 = whole * 64;
      EXPECT_EQ(Engine().TextWidth(same, text), Engine().TextWidth(Font(style, -whole), text));
      EXPECT_EQ(Engine().Render(same, text).Coverage, Engine().Render(Font(style, -whole), text).Coverage);
    }
    for (const int height64 : {880, 1056, 1760}) {  // 13.75, 16.5, 27.5
      SCOPED_TRACE(height64);
      const TFontSpec between = Between(height64, style);
      const TFontSpec below = Font(style, -(height64 / 64));
      const TFontSpec above = Font(style, -(height64 / 64 + 1));
      const int width = Engine().TextWidth(between, text);
      EXPECT_GE(width, Engine().TextWidth(below, text));
      EXPECT_LE(width, Engine().TextWidth(above, text));
      EXPECT_GE(Engine().TextHeight(between, ""), Engine().TextHeight(below, ""));
      EXPECT_LE(Engine().TextHeight(between, ""), Engine().TextHeight(above, ""));
      const TTextMask mask = Engine().Render(between, text);
      const TTextMask low = Engine().Render(below, text);
      const TTextMask high = Engine().Render(above, text);
      EXPECT_TRUE(mask.Width != low.Width || mask.Coverage != low.Coverage);
      EXPECT_TRUE(mask.Width != high.Width || mask.Coverage != high.Coverage);
    }
  }
}

TEST_F(FreeTypeEngine, AbsurdHeightsAreClampedNotOverflowed) {
  const int limit = Engine().TextHeight(Font({}, -1024), "");
  EXPECT_EQ(Engine().TextHeight(Font({}, INT_MIN), ""), limit);
  EXPECT_EQ(Engine().TextHeight(Font({}, -5000), ""), limit);
  const int tallest = Engine().TextHeight(Font({}, INT_MAX), "");
  EXPECT_GT(tallest, 1024);
  EXPECT_LE(tallest, 2048);
  const TTextMask one = Engine().Render(Font({}, 1), "Ab");
  EXPECT_EQ(one.Height, Engine().TextHeight(Font({}, 1), ""));
  EXPECT_GE(one.Height, 1);
}

TEST_F(FreeTypeEngine, UnderlineIsFullRowsBelowTheBaseline) {
  for (int h : {-11, -24}) {
    const TTextMask lines = Engine().Render(Font({fsUnderline}, h), "    ");
    const auto [capTop, capBottom] = InkRows(Engine().Render(Font({}, h), "H"));
    int full = 0;
    for (int y = 0; y < lines.Height; ++y) {
      const bool filled = At(lines, 0, y) == 255;
      for (int x = 0; x < lines.Width; ++x) ASSERT_EQ(At(lines, x, y), filled ? 255 : 0) << y;
      if (filled) {
        ++full;
        EXPECT_GT(y, capBottom) << "underline row " << y;
      }
    }
    EXPECT_GE(full, 1);
    EXPECT_LE(full, 1 + (-h) / 8);
  }
}

TEST_F(FreeTypeEngine, StrikeOutIsFullRowsThroughTheLowerCase) {
  for (int h : {-11, -24}) {
    const TTextMask lines = Engine().Render(Font({fsStrikeOut}, h), "    ");
    const auto [xTop, xBottom] = InkRows(Engine().Render(Font({}, h), "x"));
    int full = 0;
    for (int y = 0; y < lines.Height; ++y) {
      const bool filled = At(lines, 0, y) == 255;
      for (int x = 0; x < lines.Width; ++x) ASSERT_EQ(At(lines, x, y), filled ? 255 : 0) << y;
      if (filled) {
        ++full;
        EXPECT_GT(y, xTop) << "strike-out row " << y;
        EXPECT_LT(y, xBottom) << "strike-out row " << y;
      }
    }
    EXPECT_GE(full, 1);
  }
}

TEST_F(FreeTypeEngine, UnderlineChangesNoMetricAndKeepsTheGlyphs) {
  const TTextMask plain = Engine().Render(Font(), "Hello");
  const TTextMask underlined = Engine().Render(Font({fsUnderline}), "Hello");
  ASSERT_EQ(underlined.Width, plain.Width);
  ASSERT_EQ(underlined.Height, plain.Height);
  for (std::size_t i = 0; i < plain.Coverage.size(); ++i)
    ASSERT_GE(underlined.Coverage[i], plain.Coverage[i]) << i;
}

// Fonts share faces and FreeType size objects: using one font must not
// disturb the metrics or glyphs of another.
TEST_F(FreeTypeEngine, InterleavedFontsRenderAsWhenAlone) {
  const std::string text = "Hello, World \x81 gjy";
  std::vector<TTextMask> alone;
  for (const TFontSpec& font : Fonts()) alone.push_back(CreateFreeTypeEngine()->Render(font, text));

  auto shared = CreateFreeTypeEngine();
  for (const TFontSpec& font : Fonts()) shared->Render(font, "a");
  shared->TextHeight(Font({}, 37), "");
  for (std::size_t i = 0; i < Fonts().size(); ++i) {
    const TTextMask mask = shared->Render(Fonts()[i], text);
    EXPECT_EQ(mask.Width, alone[i].Width) << i;
    EXPECT_EQ(mask.Height, alone[i].Height) << i;
    EXPECT_EQ(mask.Coverage, alone[i].Coverage) << i;
  }
}

TEST(FreeTypeSynthesis, BoldAddsOnePixelPerGlyphAtSmallSizes) {
  auto engine = CreateFreeTypeEngine(TStyledFaces::Synthesize);
  for (int h : {-8, -11, -16, -24}) {
    for (const std::string text : {"a", "Hello World", "\x81 x"}) {
      EXPECT_EQ(engine->TextWidth(Font({fsBold}, h), text),
                engine->TextWidth(Font({}, h), text) + static_cast<int>(text.size()))
          << h << " \"" << text << '"';
    }
  }
  EXPECT_GT(TotalCoverage(engine->Render(Font({fsBold}), "Hello")),
            TotalCoverage(engine->Render(Font(), "Hello")));
}

TEST(FreeTypeSynthesis, ItalicLeansRightAndKeepsWidths) {
  auto engine = CreateFreeTypeEngine(TStyledFaces::Synthesize);
  const TFontSpec regular = Font({}, -24), italic = Font({fsItalic}, -24);
  EXPECT_EQ(engine->TextWidth(italic, AllBytes()), engine->TextWidth(regular, AllBytes()));
  // The stem of an "l": its top moves right, its foot stays.
  auto inkCentre = [](const TTextMask& mask, int y) {
    long sum = 0, weight = 0;
    for (int x = 0; x < mask.Width; ++x) {
      sum += static_cast<long>(x) * At(mask, x, y);
      weight += At(mask, x, y);
    }
    return weight ? static_cast<double>(sum) / static_cast<double>(weight) : -1.0;
  };
  const TTextMask upright = engine->Render(regular, "l");
  const TTextMask leaning = engine->Render(italic, "l");
  const auto [top, bottom] = InkRows(upright);
  ASSERT_GE(top, 0);
  EXPECT_GT(inkCentre(leaning, top + 1) - inkCentre(upright, top + 1), 1.5);
  EXPECT_LT(std::abs(inkCentre(leaning, bottom) - inkCentre(upright, bottom)), 1.0);
}

// --- UTF-8 -------------------------------------------------------------------

// Switches the program to UTF-8 for one test and back to the default after.
class FreeTypeUtf8 : public FreeTypeEngine {
 protected:
  FreeTypeUtf8() { SetTextEncoding(TTextEncoding::Utf8); }
  ~FreeTypeUtf8() override { SetTextEncoding(TTextEncoding::Windows1252); }

  // The box every character without a glyph draws.
  TTextMask Box(const TFontSpec& font) { return Engine().Render(font, "\xFF"); }
};

std::string Utf8(char32_t code) {
  std::string text;
  AppendUtf8(text, code);
  return text;
}

// Accented Latin, Cyrillic and Greek from the requested face; Chinese,
// Japanese, Korean, Thai and Devanagari from the fallback faces that ./do
// installs (Droid Sans Fallback, WenQuanYi Micro Hei, FreeSans/FreeSerif):
// every character draws a glyph of its own, none of them the box.
TEST_F(FreeTypeUtf8, CharactersOfOtherScriptsDrawRealGlyphs) {
  const char32_t codes[] = {0xE9,   0xFC,   0x20AC, 0x0152, 0x0416, 0x0431, 0x044F,
                            0x0393, 0x03B1, 0x03C9, 0x4F60, 0x597D, 0x3053, 0x30AB,
                            0xAC00, 0xC548, 0xD55C, 0x0E2A, 0x0E27, 0x0928, 0x092E};
  for (const TFontSpec& font : {Font(), Font({fsBold}), Font({}, -24, "DejaVu Sans")}) {
    const TTextMask box = Box(font);
    for (char32_t code : codes) {
      const std::string text = Utf8(code);
      const TTextMask mask = Engine().Render(font, text);
      EXPECT_GT(TotalCoverage(mask), 0) << std::hex << static_cast<unsigned>(code);
      EXPECT_NE(mask.Coverage, box.Coverage) << std::hex << static_cast<unsigned>(code);
      EXPECT_EQ(mask.Width, Engine().TextWidth(font, text));
    }
  }
  // The same bytes read as Windows-1252 are two or three characters.
  SetTextEncoding(TTextEncoding::Windows1252);
  EXPECT_EQ(Engine().TextWidth(Font(), "\xD0\x96"),
            Engine().TextWidth(Font(), "\xD0") + Engine().TextWidth(Font(), "\x96"));
}

TEST_F(FreeTypeUtf8, InvalidSequencesAndControlsDrawTheBox) {
  const TFontSpec font = Font();
  const TTextMask box = Box(font);
  // Windows-1252's box for a byte without a character is the same.
  SetTextEncoding(TTextEncoding::Windows1252);
  EXPECT_EQ(Engine().Render(font, "\x81").Coverage, box.Coverage);
  SetTextEncoding(TTextEncoding::Utf8);
  struct TCase {
    std::string Text;
    int Boxes;
  };
  const TCase cases[] = {
      {"\x80", 1},          {"\xC3", 1},           {"\xE2\x82", 1},      {"\xF0\x9F\x98", 1},
      {"\xC0\xAF", 2},      {"\xED\xA0\x80", 3},   {"\xF4\x90\x80\x80", 4}, {"\xFF\xFE", 2},
      {std::string("\0", 1), 1}, {"\x01\x1F\x7F", 3}, {"\xC2\x85", 1},   // NEL, a C1 control
      {Utf8(0x10FFFD), 1},  // private use: no face has it
  };
  for (const TCase& c : cases) {
    const TTextMask mask = Engine().Render(font, c.Text);
    EXPECT_EQ(mask.Width, c.Boxes * box.Width) << ::testing::PrintToString(c.Text);
    EXPECT_EQ(Engine().TextWidth(font, c.Text), mask.Width);
    if (c.Boxes == 1) {
      EXPECT_EQ(mask.Coverage, box.Coverage) << ::testing::PrintToString(c.Text);
    }
  }
  // Between real characters, a truncated sequence is one box.
  EXPECT_EQ(Engine().TextWidth(font, "a\xE2\x82z"),
            Engine().TextWidth(font, "a") + box.Width + Engine().TextWidth(font, "z"));
}

// A character alone is one glyph without kerning: the same pixels as the
// byte that stands for it in Windows-1252. The soft hyphen is the exception:
// shaping hides it (it shows only where a line is broken at it).
TEST_F(FreeTypeUtf8, ACharacterAloneIsItsCodePageGlyph) {
  for (const TFontSpec& font : Fonts()) {
    for (int byte = 0x20; byte < 0x100; ++byte) {
      if ((byte >= 0x7F && byte < 0xA0) || byte == 0xAD) continue;
      const std::string utf8 = Utf8(static_cast<char32_t>(byte));
      const TTextMask mask = Engine().Render(font, utf8);
      SetTextEncoding(TTextEncoding::Windows1252);
      const TTextMask codePage = Engine().Render(font, std::string(1, static_cast<char>(byte)));
      SetTextEncoding(TTextEncoding::Utf8);
      EXPECT_EQ(mask.Width, codePage.Width) << font.Name << " " << byte;
      EXPECT_EQ(mask.Coverage, codePage.Coverage) << font.Name << " " << byte;
    }
  }
}

TEST_F(FreeTypeUtf8, CombiningMarksDoNotAdvance) {
  for (const TFontSpec& font : {Font(), Font({}, -24, "DejaVu Sans")}) {
    // q has no precomposed form with these marks.
    const TTextMask base = Engine().Render(font, "q");
    for (const char* marked : {"q\xCC\x81", "q\xCC\x88", "q\xCC\xA3\xCC\x81"}) {
      const TTextMask mask = Engine().Render(font, marked);
      EXPECT_EQ(mask.Width, base.Width) << font.Name << " " << marked;
      EXPECT_EQ(Engine().TextWidth(font, marked), base.Width);
      EXPECT_GT(TotalCoverage(mask), TotalCoverage(base)) << "the mark is drawn: " << marked;
    }
    // Above the base for an acute, below it for a dot.
    EXPECT_LT(InkRows(Engine().Render(font, "q\xCC\x81")).first, InkRows(base).first);
    EXPECT_GT(InkRows(Engine().Render(font, "x\xCC\xA3")).second, InkRows(Engine().Render(font, "x")).second);
    // A decomposed e-acute measures as the precomposed one.
    EXPECT_EQ(Engine().TextWidth(font, "e\xCC\x81"), Engine().TextWidth(font, "\xC3\xA9"));
  }
}

// Liberation Sans and DejaVu Sans kern "AV", "To" and "Wa": shaped pairs are
// narrower than their letters apart, as Windows-1252 measures them.
TEST_F(FreeTypeUtf8, KerningNarrowsPairsTheFaceKerns) {
  for (const TFontSpec& font : {Font({}, -24), Font({}, -24, "DejaVu Sans")}) {
    for (const std::string pair : {"AV", "To", "Wa"}) {
      const int apart = Engine().TextWidth(font, pair.substr(0, 1)) + Engine().TextWidth(font, pair.substr(1));
      EXPECT_LT(Engine().TextWidth(font, pair), apart) << font.Name << " " << pair;
      EXPECT_EQ(Engine().Render(font, pair).Width, Engine().TextWidth(font, pair));
      SetTextEncoding(TTextEncoding::Windows1252);
      EXPECT_EQ(Engine().TextWidth(font, pair), apart) << "no kerning in Windows-1252";
      SetTextEncoding(TTextEncoding::Utf8);
    }
  }
}

// The columns [Left, Left + Width) of a mask.
std::vector<std::uint8_t> Columns(const TTextMask& mask, int left, int width) {
  std::vector<std::uint8_t> out;
  for (int y = 0; y < mask.Height; ++y)
    for (int x = left; x < left + width; ++x) out.push_back(static_cast<std::uint8_t>(At(mask, x, y)));
  return out;
}

// Right-to-left text is placed in visual order by the bidi algorithm, the
// paragraph direction from its first strong character.
TEST_F(FreeTypeUtf8, RightToLeftTextIsPlacedInVisualOrder) {
  const std::string shalom = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";  // Hebrew, four letters
  const std::string salam = "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85";   // Arabic, four letters
  for (const TFontSpec& font : {Font(), Font({}, -24, "DejaVu Sans")}) {
    for (const std::string& word : {shalom, salam}) {
      // A right-to-left paragraph "word abc" shows as "abc word", as the
      // left-to-right paragraph "abc word" does.
      const TTextMask rtl = Engine().Render(font, word + " abc");
      const TTextMask ltr = Engine().Render(font, "abc " + word);
      ASSERT_EQ(rtl.Width, ltr.Width);
      EXPECT_EQ(rtl.Coverage, ltr.Coverage) << font.Name;
      // Numbers keep their order inside right-to-left text: "word 123" shows
      // "123" at the left, 1 first, as "123 word" does in a left-to-right
      // paragraph (a text of the same faces, so of the same line height).
      const int digitsWidth = Engine().TextWidth(font, "123");
      TFontSpec leftToRight = font;
      leftToRight.Direction = TTextDirection::LeftToRight;
      const TTextMask digits = Engine().Render(leftToRight, "123 " + word);
      const TTextMask mixed = Engine().Render(font, word + " 123");
      EXPECT_EQ(Columns(mixed, 0, digitsWidth), Columns(digits, 0, digitsWidth)) << font.Name;
      // Brackets are mirrored: "(word)" shows an opening bracket at the left.
      const int openWidth = Engine().TextWidth(font, "(");
      const TTextMask open = Engine().Render(font, "(a" + word);
      const TTextMask bracketed = Engine().Render(font, "(" + word + ")");
      EXPECT_EQ(Columns(bracketed, 0, openWidth), Columns(open, 0, openWidth)) << font.Name;
      EXPECT_NE(Columns(bracketed, 0, openWidth),
                Columns(Engine().Render(font, ")a" + word), 0, openWidth));
    }
  }
}

// Width and height always agree with the mask, whatever the mix.
TEST_F(FreeTypeUtf8, MaskIsTextWidthByTextHeight) {
  const std::string texts[] = {
      "",
      "r\xC3\xA9sum\xC3\xA9 \xE2\x82\xAC",
      "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xCE\x93\xCE\xB5\xCE\xB9\xCE\xAC",
      "\xE4\xBD\xA0\xE5\xA5\xBD mixed \xD0\x96 \xFF end",
      "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD8\xB3\xD9\x84\xD8\xA7\xD9\x85",  // Hebrew, Arabic
      "\xCC\x81 a mark first, a joiner \xE2\x80\x8D and a selector \xEF\xB8\x8F",
      "fi fl ffi AVAVAV \xF0\x9F\x98\x80",
  };
  for (const TFontSpec& font : Fonts()) {
    for (const std::string& text : texts) {
      const TTextMask mask = Engine().Render(font, text);
      EXPECT_EQ(mask.Width, Engine().TextWidth(font, text)) << ::testing::PrintToString(text);
      EXPECT_EQ(mask.Height, Engine().TextHeight(font, text));
      EXPECT_EQ(mask.Coverage.size(), static_cast<std::size_t>(mask.Width * mask.Height));
      if (!text.empty()) {
        EXPECT_GT(TotalCoverage(mask), 0);
      }
    }
  }
}

// The glyph cache stays near its budget however many glyphs pass through it,
// and a glyph let go renders the same when it comes back.
TEST(FreeTypeGlyphCache, StaysWithinItsBudgetWithTheSamePixels) {
  constexpr std::size_t kBudget = 16 * 1024;
  auto small = CreateFreeTypeEngine(TStyledFaces::Installed, kBudget);
  auto large = CreateFreeTypeEngine();
  std::vector<std::string> texts;
  std::string all;
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  texts.push_back(all);
  for (char32_t base = 0x4E00; base < 0x4E00 + 600; base += 30) {
    std::string run;
    for (char32_t c = base; c < base + 30; ++c) AppendUtf8(run, c);
    texts.push_back(run);
  }
  std::size_t mostBytes = 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (int height : {-11, -24, 16}) {
      for (std::size_t i = 0; i < texts.size(); ++i) {
        SetTextEncoding(i == 0 ? TTextEncoding::Windows1252 : TTextEncoding::Utf8);
        const TFontSpec font = Font({}, height);
        const TTextMask a = small->Render(font, texts[i]);
        const TTextMask b = large->Render(font, texts[i]);
        ASSERT_EQ(a.Width, b.Width) << i;
        ASSERT_EQ(a.Coverage, b.Coverage) << "pass " << pass << " height " << height << " text " << i;
        mostBytes = std::max(mostBytes, GlyphCacheStats(*small).Bytes);
      }
    }
  }
  SetTextEncoding(TTextEncoding::Windows1252);
  // One call may add its own glyphs on top of the budget; the next lets them go.
  EXPECT_LT(mostBytes, 6 * kBudget);
  EXPECT_GT(GlyphCacheStats(*large).Bytes, 6 * kBudget) << "the test did pass enough glyphs";
  small->TextWidth(Font(), "a");
  EXPECT_LE(GlyphCacheStats(*small).Bytes, kBudget + 4096);
}

// The runs the canvas draws from (RenderCached) are the masks Render builds,
// for every font (underline and strike-out included, which share the sized
// font), both encodings (the same bytes are other characters in each), texts
// too long to keep, and runs let go and rendered again; the kept runs stay
// near their budget.
TEST(FreeTypeRunCache, CachedRunsAreTheRenderedRunsWithinTheirBudget) {
  constexpr std::size_t kBudget = 12 * 1024;
  auto cached = CreateFreeTypeEngine(TStyledFaces::Installed, kDefaultGlyphCacheBytes, kBudget);
  auto reference = CreateFreeTypeEngine();
  std::vector<std::string> texts = {"", "a", "Hello, World", "\xC3\xA9t\xC3\xA9", AllBytes().substr(1),
                                    std::string(5000, 'W')};
  std::string mixed = "abc ";
  for (char32_t c : {U'\u05E9', U'\u05DC', U'\u4E2D', U'\u0301', U'x'}) AppendUtf8(mixed, c);
  texts.push_back(mixed);
  for (int i = 0; i < 40; ++i) texts.push_back("line " + std::to_string(i * 7919));
  const std::vector<TFontSpec> fonts = {Font(), Font({fsUnderline}), Font({fsStrikeOut}),
                                        Font({fsBold, fsUnderline, fsStrikeOut}), Font({}, -20)};
  std::size_t mostBytes = 0, largestRun = 0;
  // Each text in every font and encoding one after another, so that runs
  // that only differ in what their key must tell apart meet in the cache.
  for (int pass = 0; pass < 3; ++pass) {
    for (const std::string& text : texts) {
      for (TTextEncoding encoding : {TTextEncoding::Windows1252, TTextEncoding::Utf8}) {
        SetTextEncoding(encoding);
        for (const TFontSpec& font : fonts) {
          const TTextMask want = reference->Render(font, text);
          const TTextMask& got = cached->RenderCached(font, text);
          ASSERT_EQ(got.Width, want.Width) << text;
          ASSERT_EQ(got.Height, want.Height) << text;
          ASSERT_EQ(got.Coverage, want.Coverage)
              << "pass " << pass << " encoding " << static_cast<int>(encoding) << " text " << text;
          largestRun = std::max(largestRun, got.Coverage.size());
          mostBytes = std::max(mostBytes, GlyphCacheStats(*cached).RunBytes);
        }
      }
    }
  }
  SetTextEncoding(TTextEncoding::Windows1252);
  // One call may add its run on top of the budget; the next lets runs go.
  EXPECT_LE(mostBytes, kBudget + largestRun + 4096);
  EXPECT_GT(GlyphCacheStats(*cached).Runs, 0u);
  // Render keeps no runs; a repeated run is found, not added again.
  EXPECT_EQ(GlyphCacheStats(*reference).Runs, 0u);
  reference->RenderCached(Font(), "again");
  reference->RenderCached(Font(), "again");
  EXPECT_EQ(GlyphCacheStats(*reference).Runs, 1u);
}

// Without any font the engine cannot work, and says so when it is created.
// Run in a child process: fontconfig reads its configuration once.
TEST(FreeTypeEngineDeathTest, NoFontsAtAllIsAClearError) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const auto config = std::filesystem::temp_directory_path() / "kyplat_no_fonts.conf";
        std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
        setenv("FONTCONFIG_FILE", config.c_str(), 1);
        try {
          CreateFreeTypeEngine();
        } catch (const std::runtime_error& error) {
          std::fprintf(stderr, "%s\n", error.what());
          std::exit(3);
        }
        std::exit(0);
      },
      ::testing::ExitedWithCode(3), "no usable font face");
}

}  // namespace
}  // namespace kyplat
