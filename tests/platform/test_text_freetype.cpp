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
