// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// TakeLine and FitText with the fixed test face: every byte, the space
// included, is 6 pixels wide, so "..." is 18.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "kybar/text_fit.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/text/encoding.h"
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

// In UTF-8 the fixed face is 6 pixels a character, whatever its bytes, and
// the cuts remove whole characters: an invalid sequence counts as one
// character per maximal subpart.
class Utf8TextFitTest : public TextFitTest {
 protected:
  Utf8TextFitTest() { kyplat::SetTextEncoding(kyplat::TTextEncoding::Utf8); }
  ~Utf8TextFitTest() override { kyplat::SetTextEncoding(kyplat::TTextEncoding::Windows1252); }
};

// 'résumé €': r é s u m é, space, € = 8 characters in 12 bytes.
const std::string kResume = "r\xC3\xA9sum\xC3\xA9 \xE2\x82\xAC";

TEST_F(Utf8TextFitTest, WidthsCountCharacters) {
  EXPECT_EQ(canvas.TextWidth(kResume), 48);
  EXPECT_EQ(canvas.TextWidth("\xF0\x9F\x98\x80"), 6);  // one four-byte character
  EXPECT_EQ(canvas.TextWidth("\xE2\x82"), 6);          // one truncated sequence
  EXPECT_EQ(canvas.TextWidth("\xC0\xAF"), 12);         // an overlong '/' is two bad bytes
  kyplat::SetTextEncoding(kyplat::TTextEncoding::Windows1252);
  EXPECT_EQ(canvas.TextWidth(kResume), 72);  // one byte, one character
}

// In UTF-8 a line may end at every line break opportunity of the Unicode
// algorithm, white space at a line's end does not count toward its width,
// and a first segment that does not fit alone is cut between grapheme
// clusters (at least one a line) with the rest on the next line: no text is
// lost and no "..." is added. Every code point is 6 pixels in the fixed face.
TEST_F(Utf8TextFitTest, TakeLineBreaksAtOpportunitiesAndKeepsEveryCluster) {
  const std::string euro = "\xE2\x82\xAC";
  const std::string ri = "\xF0\x9F\x87";  // the regional indicators' first bytes
  const std::string de = ri + "\xA9" + ri + "\xAA", fr = ri + "\xAB" + ri + "\xB7";
  const std::string family =  // man ZWJ woman ZWJ girl: 5 code points, 30 pixels
      "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
  const TakeCase cases[] = {
      {kResume, 50, {{kResume, ""}}},
      // 'résumé' 36 < 40: its space hangs.
      {kResume, 40, {{"r\xC3\xA9sum\xC3\xA9 ", euro}, {euro, ""}}},
      // Cyrillic, two bytes a letter: 'Привет' 36 < 40.
      {"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xBC\xD0\xB8\xD1\x80", 40,
       {{"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 ", "\xD0\xBC\xD0\xB8\xD1\x80"},
        {"\xD0\xBC\xD0\xB8\xD1\x80", ""}}},
      // '日本 語' 24 < 25; at 24 it breaks after the space.
      {"\xE6\x97\xA5\xE6\x9C\xAC \xE8\xAA\x9E", 25, {{"\xE6\x97\xA5\xE6\x9C\xAC \xE8\xAA\x9E", ""}}},
      {"\xE6\x97\xA5\xE6\x9C\xAC \xE8\xAA\x9E", 24,
       {{"\xE6\x97\xA5\xE6\x9C\xAC ", "\xE8\xAA\x9E"}, {"\xE8\xAA\x9E", ""}}},
      // Ideographs break between each other: 打开文件夹 at 25, four a line.
      {"\xE6\x89\x93\xE5\xBC\x80\xE6\x96\x87\xE4\xBB\xB6\xE5\xA4\xB9", 25,
       {{"\xE6\x89\x93\xE5\xBC\x80\xE6\x96\x87\xE4\xBB\xB6", "\xE5\xA4\xB9"}, {"\xE5\xA4\xB9", ""}}},
      // No break before '?' (the space before it is no opportunity): 'cd ?'
      // goes to the next line whole.
      {"ab cd ?", 40, {{"ab ", "cd ?"}, {"cd ?", ""}}},
      // A zero width space is an opportunity (and is no white space: it
      // counts, 6 pixels in this face).
      {"abc\xE2\x80\x8B" "def", 30, {{"abc\xE2\x80\x8B", "def"}, {"def", ""}}},
      // Thai has no spaces between words: the dictionary finds สวัสดี|ครับ.
      {"\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5"
       "\xE0\xB8\x84\xE0\xB8\xA3\xE0\xB8\xB1\xE0\xB8\x9A", 50,
       {{"\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5",
         "\xE0\xB8\x84\xE0\xB8\xA3\xE0\xB8\xB1\xE0\xB8\x9A"},
        {"\xE0\xB8\x84\xE0\xB8\xA3\xE0\xB8\xB1\xE0\xB8\x9A", ""}}},
      // A word too long for the width is cut between clusters: 'abcdefg' at
      // 25 in lines of four and three.
      {"abcdefg hi", 25, {{"abcd", "efg hi"}, {"efg ", "hi"}, {"hi", ""}}},
      // A cluster wider than the width still makes a line of its own: a flag
      // (two code points) is never halved, a ZWJ family never split.
      {de + fr, 10, {{de, fr}, {fr, ""}}},
      {family, 1, {{family, ""}}},
      {"\xF0\x9F\x98\x80", 6, {{"\xF0\x9F\x98\x80", ""}}},
      // A truncated sequence at the end is a character (a cluster) of its own.
      {"ab\xE2\x82", 19, {{"ab\xE2\x82", ""}}},
      {"ab\xE2\x82", 18, {{"ab", "\xE2\x82"}, {"\xE2\x82", ""}}},
      // A limit of 0: one cluster a line, each with its hanging space.
      {"ab c", 0, {{"a", "b c"}, {"b ", "c"}, {"c", ""}}},
  };
  for (const TakeCase& c : cases) {
    std::string source = c.source;
    for (std::size_t i = 0; i < c.calls.size(); ++i) {
      const std::string line = TakeLine(canvas, source, c.limit);
      EXPECT_EQ(line, c.calls[i].first) << ::testing::PrintToString(c.source) << " limit " << c.limit
                                        << " call " << i;
      EXPECT_EQ(source, c.calls[i].second) << ::testing::PrintToString(c.source) << " limit "
                                           << c.limit << " call " << i;
    }
  }
}

TEST_F(Utf8TextFitTest, FitTextCutsBetweenCharacters) {
  const FitCase cases[] = {
      // Seven three-byte characters, 42 pixels.
      {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88", 42,
       "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88"},
      {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88", 41,
       "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E..."},
      // 'résumé €' 48 into 47, one character a step: 'résumé ...' 60,
      // 'résumé...' 54, 'résum...' 48, 'résu...' 42.
      {kResume, 47, "r\xC3\xA9su..."},
      {kResume, 41, "r\xC3\xA9s..."},
      // The character exactly at the cut is whole or gone.
      {"a\xC3\xA9", 12, "a\xC3\xA9"},
      {"a\xC3\xA9", 11, "a..."},
      {"ab\xF0\x9F\x98\x80" "cd", 30, "ab\xF0\x9F\x98\x80" "cd"},
      {"ab\xF0\x9F\x98\x80" "cd", 29, "a..."},
      {"ab\xF0\x9F\x98\x80" "cdef", 36, "ab\xF0\x9F\x98\x80..."},
      // An invalid byte stays a character of its own.
      {"ab\xFF" "cdef", 36, "ab\xFF..."},
      // A truncated sequence inside is one character: kept whole.
      {"ab\xE2\x82" "cdef", 36, "ab\xE2\x82..."},
      // An overlong form is two bad bytes, cut between them.
      {"x\xC0\xAF" "yzw", 30, "x\xC0..."},
      // A truncated sequence at the very end goes in one step: 'abcdef...'
      // 54, 'abcde...' 48, 'abcd...' 42, 'abc...' 36.
      {"abcdef\xE2\x82", 41, "abc..."},
  };
  for (const FitCase& c : cases) {
    EXPECT_EQ(FitText(canvas, c.text, c.limit), c.fitted)
        << ::testing::PrintToString(c.text) << " limit " << c.limit;
  }
}

// The same bytes in the default encoding are cut byte by byte, as always.
TEST_F(TextFitTest, Windows1252CutsBytesOfUtf8Text) {
  EXPECT_EQ(FitText(canvas, kResume, 35), "r\xC3...");
  std::string source = "\xC3\xA9\xC3\xA9";
  EXPECT_EQ(TakeLine(canvas, source, 24), "\xC3...");
}

// Random texts of one-, two-, three- and four-byte characters, spaces and bad
// bytes: every line and what is left start and end at character boundaries of
// the source, and every call on a non-empty source takes something.
TEST_F(Utf8TextFitTest, TakeLineKeepsCharactersWholeOnRandomTexts) {
  const std::string pieces[] = {"a", " ", " ", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                                "\xFF", "\xE2\x82", "\x80", "\xED\xA0\x80"};
  std::mt19937 random(65001u);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> length(0, 12);
  std::uniform_int_distribution<int> limits(-6, 60);
  auto boundaries = [](std::string_view text) {
    std::vector<std::size_t> list{0};
    for (std::size_t pos = 0; pos < text.size();) list.push_back(pos = kyplat::NextCharacter(text, pos));
    return list;
  };
  auto isBoundary = [](const std::vector<std::size_t>& list, std::size_t pos) {
    return std::find(list.begin(), list.end(), pos) != list.end();
  };
  for (int round = 0; round < 3000; ++round) {
    std::string source;
    for (int n = length(random); n > 0; --n) source += pieces[pick(random)];
    const int limit = limits(random);
    const std::vector<std::size_t> cuts = boundaries(source);
    std::string rest = source;
    while (!rest.empty()) {
      const std::size_t taken = source.size() - rest.size();
      const std::string line = TakeLine(canvas, rest, limit);
      const std::size_t removed = source.size() - rest.size() - taken;
      ASSERT_GT(removed, 0u) << ::testing::PrintToString(source);
      ASSERT_TRUE(isBoundary(cuts, taken + removed)) << ::testing::PrintToString(source);
      const bool cut = line.size() >= 3 && line.compare(line.size() - 3, 3, "...") == 0 &&
                       line != source.substr(taken, removed);
      const std::size_t kept = cut ? line.size() - 3 : line.size();
      EXPECT_EQ(line.substr(0, kept), source.substr(taken, kept));
      EXPECT_TRUE(isBoundary(cuts, taken + kept)) << ::testing::PrintToString(source) << " limit " << limit;
    }
  }
}

}  // namespace
}  // namespace kybar::testing
