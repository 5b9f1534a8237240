// TakeLine and FitText with the fixed test face: every byte, the space
// included, is 6 pixels wide, so "..." is 18.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "kybar/text_fit.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/text/font_engine.h"

namespace kybar::testing {
namespace {

class TextFitTest : public ::testing::Test {
 protected:
  TextFitTest() { kyplat::InstallFontEngine(kyplat::CreateFixedTestEngine()); }
  kyplat::TBitmap bitmap{1, 1};
  kyplat::TCanvas& canvas = bitmap.Canvas();
};

struct TakeCase {
  std::string source;
  int limit;
  // Each call's line and what it leaves in the source, until it is empty.
  std::vector<std::pair<std::string, std::string>> calls;
};

TEST_F(TextFitTest, TakeLineTakesWholeWordsStrictlyNarrowerThanTheLimit) {
  const TakeCase cases[] = {
      // An empty source: one empty line, the source stays empty.
      {"", 70, {{"", ""}}},
      {"alpha beta gamma", 70, {{"alpha beta ", "gamma"}, {"gamma", ""}}},
      // Exactly as wide as the limit does not fit: 30, 42, 36, 30, then 24.
      {"gamma", 30, {{"g...", ""}}},
      // The trailing space counts: 'gamma ' is 36 although 'gamma' is 30.
      {"gamma delta", 33, {{"ga...", "delta"}, {"delta", ""}}},
      {"gamma", 40, {{"gamma", ""}}},
      // Trailing spaces give a line of one space.
      {"alpha  ", 40, {{"alpha ", " "}, {" ", ""}}},
      // Runs of spaces stay; leading spaces are one-space words.
      {"  a  b", 100, {{"  a  b", ""}}},
      // A tab is part of its word: 'a\tb ' is 24, 'a\tb c' 30 is not < 30.
      {"a\tb c", 30, {{"a\tb ", "c"}, {"c", ""}}},
      // An overlong word in the middle opens its own line and is cut; its cut
      // characters are dropped.
      {"ab abcdefghij cd", 40, {{"ab ", "abcdefghij cd"}, {"abc...", "cd"}, {"cd", ""}}},
      // Limit 0 or less: one word a call, its first character and "...", a
      // one-character word or a lone space "..." alone.
      {"ab c d", 0, {{"a...", "c d"}, {"c...", "d"}, {"...", ""}}},
      {" x", -5, {{"...", "x"}, {"...", ""}}},
  };
  for (const TakeCase& c : cases) {
    std::string source = c.source;
    for (std::size_t i = 0; i < c.calls.size(); ++i) {
      const std::string line = TakeLine(canvas, source, c.limit);
      EXPECT_EQ(line, c.calls[i].first)
          << "'" << c.source << "' limit " << c.limit << " call " << i;
      EXPECT_EQ(source, c.calls[i].second)
          << "'" << c.source << "' limit " << c.limit << " call " << i;
    }
  }
}

TEST_F(TextFitTest, TakeLineChangesNothingOnTheCanvas) {
  canvas.Font().SetStyle({kyplat::fsBold});
  canvas.Brush().SetStyle(kyplat::TBrushStyle::bsClear);
  std::string source = "alpha beta";
  TakeLine(canvas, source, 40);
  FitText(canvas, "alpha beta", 40);
  EXPECT_EQ(canvas.Font().Style(), kyplat::TFontStyles{kyplat::fsBold});
  EXPECT_EQ(canvas.Brush().Style(), kyplat::TBrushStyle::bsClear);
}

// Seeded random texts of 'a', 'b' and spaces against the rules a caller relies
// on: every call on a non-empty source removes something; an uncut line is
// exactly what was removed, strictly narrower than the limit, and ends where
// the next word would not fit; a cut line comes from exactly one word.
TEST_F(TextFitTest, TakeLineKeepsItsRulesOnRandomTexts) {
  std::mt19937 random(20240611u);
  std::uniform_int_distribution<int> length(0, 24);
  std::uniform_int_distribution<int> letter(0, 3);
  std::uniform_int_distribution<int> limits(-6, 90);
  const char alphabet[] = {'a', 'b', ' ', ' '};
  for (int round = 0; round < 3000; ++round) {
    std::string source;
    const int n = length(random);
    for (int i = 0; i < n; ++i) source += alphabet[letter(random)];
    const int limit = limits(random);
    std::string rest = source;
    int calls = 0;
    do {
      const std::string before = rest;
      const std::string line = TakeLine(canvas, rest, limit);
      ++calls;
      ASSERT_LE(rest.size(), before.size());
      const std::string removed = before.substr(0, before.size() - rest.size());
      ASSERT_EQ(before.substr(before.size() - rest.size()), rest) << "only the front goes";
      if (before.empty()) {
        EXPECT_EQ(line, "");
        break;
      }
      ASSERT_FALSE(removed.empty()) << "'" << before << "' limit " << limit;
      if (line == removed) {
        EXPECT_LT(canvas.TextWidth(line), limit);
        if (!rest.empty()) {
          const std::size_t space = rest.find(' ');
          const std::string next = space == std::string::npos ? rest : rest.substr(0, space + 1);
          EXPECT_GE(canvas.TextWidth(line + next), limit) << "'" << before << "' limit " << limit;
        }
      } else {
        // One word, cut: its front (at least one character when it had two
        // or more) and the marker.
        const std::size_t space = before.find(' ');
        const std::string word = space == std::string::npos ? before : before.substr(0, space + 1);
        EXPECT_EQ(removed, word);
        EXPECT_GE(canvas.TextWidth(word), limit);
        ASSERT_GE(line.size(), 3u);
        const std::string kept = line.substr(0, line.size() - 3);
        EXPECT_EQ(line.substr(line.size() - 3), "...");
        EXPECT_LT(kept.size(), word.size());
        EXPECT_EQ(word.substr(0, kept.size()), kept);
        EXPECT_EQ(kept.empty(), word.size() < 2);
        EXPECT_TRUE(canvas.TextWidth(line) < limit || kept.size() <= 1) << "'" << before << "'";
      }
    } while (!rest.empty());
    EXPECT_LE(calls, std::max<int>(1, static_cast<int>(source.size())));
  }
}

struct FitCase {
  std::string text;
  int limit;
  std::string fitted;
};

TEST_F(TextFitTest, FitTextAcceptsAWidthEqualToTheLimit) {
  const FitCase cases[] = {
      {"alpha beta", 60, "alpha beta"},
      // 72, 66, 60, then 'alpha ' 54 with the marker fits; the space stays.
      {"alpha beta", 59, "alpha ..."},
      // Marker included exactly at the limit: 'ab...' is 30.
      {"abcdef", 30, "ab..."},
      // Never fewer than one character from a longer text.
      {"abc", 17, "a..."},
      {"abc", -100, "a..."},
      {"x", 5, "..."},
      {"", 0, ""},
      {"", -1, "..."},
      {"ab", 12, "ab"},
  };
  for (const FitCase& c : cases) {
    EXPECT_EQ(FitText(canvas, c.text, c.limit), c.fitted) << "'" << c.text << "' limit " << c.limit;
  }
}

}  // namespace
}  // namespace kybar::testing
