// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// Captions in every script, wrapped as paragraphs in UTF-8: lines end at the
// line break opportunities ICU finds (read here on its own, as UTF-16) or,
// inside a segment too wide for the line, at a grapheme cluster boundary; no
// text is lost; right-to-left paragraphs align right; the work is linear in
// the text. The fixed face (every code point 6 pixels) gives exact widths;
// the FreeType engine the real shapes.

#include <gtest/gtest.h>
#include <unicode/ubrk.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "items_test.h"
#include "kybar/line_item.h"
#include "kybar/text_fit.h"
#include "kybar/text_wrap_p.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/text/encoding.h"
#include "platform/text/font_engine.h"
#include "platform/text/text_breaks.h"

namespace kybar::testing {
namespace {

const char* const kCaptions[] = {
    "Arrange all the pictures (in this folder) into a slide show - one after another?",
    "\xE6\x89\x93\xE5\xBC\x80\xE6\x96\x87\xE4\xBB\xB6\xE5\xA4\xB9\xE4\xB8\xAD\xE7\x9A\x84\xE5\x9B\xBE\xE7\x89\x87\xE3\x80\x82\xE6\x9F\xA5\xE7\x9C\x8B\xEF\xBC\x88\xE5\x85\xA8\xE9\x83\xA8\xEF\xBC\x89",
    "\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB\xE3\x82\x92\xE9\x96\x8B\xE3\x81\x8F\xE3\x81\xA3\xE3\x81\xA6\xE3\x80\x81\xE3\x83\x81\xE3\x82\xA7\xE3\x83\x83\xE3\x82\xAF",
    "\xED\x8C\x8C\xEC\x9D\xBC \xEC\x97\xB4\xEA\xB8\xB0\xEC\x99\x80 \xEB\x8B\xAB\xEA\xB8\xB0",
    "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5\xE0\xB8\x84\xE0\xB8\xA3\xE0\xB8\xB1\xE0\xB8\x9A\xE0\xB8\x97\xE0\xB8\xB5\xE0\xB9\x88\xE0\xB8\x99\xE0\xB8\xB5\xE0\xB9\x88",
    "\xE0\xBA\xAA\xE0\xBA\xB0\xE0\xBA\x9A\xE0\xBA\xB2\xE0\xBA\x8D\xE0\xBA\x94\xE0\xBA\xB5\xE0\xBA\x97\xE0\xBA\xB8\xE0\xBA\x81\xE0\xBA\x84\xE0\xBA\xBB\xE0\xBA\x99",
    "\xE1\x9E\x9F\xE1\x9E\xBD\xE1\x9E\x9F\xE1\x9F\x92\xE1\x9E\x8F\xE1\x9E\xB8\xE1\x9E\x96\xE1\x9E\xB7\xE1\x9E\x97\xE1\x9E\x96\xE1\x9E\x9B\xE1\x9F\x84\xE1\x9E\x80",
    "\xE1\x80\x99\xE1\x80\xBC\xE1\x80\x94\xE1\x80\xBA\xE1\x80\x99\xE1\x80\xAC\xE1\x80\x98\xE1\x80\xAC\xE1\x80\x9E\xE1\x80\xAC",
    "File: \xD7\xA7\xD7\x95\xD7\x91\xD7\xA5 \xD7\x97\xD7\x93\xD7\xA9 \xD7\x9E\xD7\x90\xD7\x95\xD7\x93.txt (2)",
    "\xD8\xA7\xD9\x84\xD9\x85\xD9\x84\xD9\x81\xD8\xA7\xD8\xAA \xD8\xA7\xD9\x84\xD8\xAC\xD8\xAF\xD9\x8A\xD8\xAF\xD8\xA9 (\xD9\xA3)",
    "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87 \xE0\xA4\xA6\xE0\xA5\x81\xE0\xA4\xA8\xE0\xA4\xBF\xE0\xA4\xAF\xE0\xA4\xBE",
    "\xE0\xAE\xA4\xE0\xAE\xAE\xE0\xAE\xBF\xE0\xAE\xB4\xE0\xAF\x8D \xE0\xAE\x95\xE0\xAF\x8B\xE0\xAE\xAA\xE0\xAF\x8D\xE0\xAE\xAA\xE0\xAF\x81",
    "ok \xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x9A\x92 \xF0\x9F\x87\xA9\xF0\x9F\x87\xAA\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD na\xC3\xAF" "ve",
    "a\xE2\x80\x8B" "b\xE3\x80\x80" "c\xC2\xA0" "d  e\nf",
    "\xFF\xC3 broken \xE2\x82 bytes \xED\xA0\x80",
};

// ICU's boundaries of a text read as UTF-16, as byte offsets of the UTF-8.
std::vector<std::size_t> Icu(UBreakIteratorType type, std::string_view text) {
  std::u16string utf16;
  std::vector<std::size_t> byteOf;
  for (std::size_t pos = 0; pos < text.size();) {
    const kyplat::TCharacter c = kyplat::DecodeCharacter(text, pos, kyplat::TTextEncoding::Utf8);
    const char32_t code = c.Valid ? c.Code : kyplat::kReplacementCharacter;
    if (code >= 0x10000) {
      utf16.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
      utf16.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
      byteOf.push_back(pos);
    } else {
      utf16.push_back(static_cast<char16_t>(code));
    }
    byteOf.push_back(pos);
    pos += c.Size;
  }
  byteOf.push_back(text.size());
  UErrorCode status = U_ZERO_ERROR;
  UBreakIterator* it = ubrk_open(type, "", reinterpret_cast<const UChar*>(utf16.data()),
                                 static_cast<std::int32_t>(utf16.size()), &status);
  std::vector<std::size_t> out;
  for (std::int32_t p = ubrk_following(it, 0); p != UBRK_DONE; p = ubrk_next(it))
    out.push_back(byteOf[static_cast<std::size_t>(p)]);
  ubrk_close(it);
  return out;
}

bool Contains(const std::vector<std::size_t>& list, std::size_t pos) {
  return std::binary_search(list.begin(), list.end(), pos);
}

// The width of [from, to) without the white space hanging at its end, in the
// fixed face: 6 pixels a code point.
int ContentWidth(std::string_view text, std::size_t from, std::size_t to) {
  std::size_t end = to;
  while (end > from) {
    const std::size_t before = kyplat::PreviousCharacter(text.substr(0, end), end);
    const kyplat::TCharacter c = kyplat::DecodeCharacter(text, before);
    if (!c.Valid || !kyplat::HangsAtLineEnd(c.Code)) break;
    end = before;
  }
  return 6 * static_cast<int>(kyplat::CharacterCount(text.substr(from, end - from)));
}

class ParagraphTest : public ::testing::Test {
 protected:
  ParagraphTest() {
    kyplat::SetTextEncoding(kyplat::TTextEncoding::Utf8);
    kyplat::InstallFontEngine(kyplat::CreateFixedTestEngine());
    ForgetTextMeasures();
  }
  ~ParagraphTest() override {
    kyplat::SetTextEncoding(kyplat::TTextEncoding::Windows1252);
    kyplat::InstallFontEngine(kyplat::CreateFixedTestEngine());
    ForgetTextMeasures();
  }
  kyplat::TBitmap bitmap{1, 1};
  kyplat::TCanvas& canvas = bitmap.Canvas();
};

// Every line but the last ends at one of ICU's opportunities, or at one of
// its cluster boundaries when the line's segment does not fit alone; the
// next segment (or cluster) would not have fitted, unless a line feed ends
// the line; the lines hold the whole text; and TakeLine gives the first.
TEST_F(ParagraphTest, LinesEndAtIcusOpportunitiesOrClustersAtEveryWidth) {
  for (const char* caption : kCaptions) {
    const std::string text = caption;
    const std::vector<std::size_t> breaks = Icu(UBRK_LINE, text);
    const std::vector<std::size_t> clusters = Icu(UBRK_CHARACTER, text);
    for (const int width : {-3, 0, 7, 13, 30, 60, 61, 100, 176, 1000}) {
      SCOPED_TRACE(::testing::Message() << text << " at " << width);
      const TWrappedText& wrap = WrapText(canvas, text, width);
      std::string joined, rest = text, scratch;
      std::vector<std::size_t> hard;
      for (const kyplat::TLineBreak& b : kyplat::LineBreaks(text))
        if (b.Hard) hard.push_back(b.Pos);
      for (std::size_t i = 0; i < wrap.Lines.size(); ++i) {
        const TWrappedLine& line = wrap.Lines[i];
        ASSERT_EQ(line.Begin, joined.size());
        ASSERT_FALSE(line.Ellipsis);
        ASSERT_GT(line.Length, 0u);
        const std::size_t end = line.Begin + line.Length;
        EXPECT_EQ(line.Width, 6 * static_cast<int>(kyplat::CharacterCount(LineText(text, line, scratch))));
        EXPECT_EQ(line.Height, 13);
        // TakeLine gives the first line (the others it breaks from what is
        // left, where a dictionary may find other words).
        if (i == 0) {
          EXPECT_EQ(TakeLine(canvas, rest, width), LineText(text, line, scratch));
        }
        joined += LineText(text, line, scratch);
        if (end == text.size()) continue;
        const bool fits = ContentWidth(text, line.Begin, end) < width;
        if (Contains(hard, end)) {
          // A line feed ends its line whatever the width.
        } else if (Contains(breaks, end)) {
          // The next opportunity would have been too wide.
          const std::size_t next = *std::upper_bound(breaks.begin(), breaks.end(), end);
          EXPECT_FALSE(ContentWidth(text, line.Begin, next) < width) << "line " << i << " could go on";
        } else {
          // A cut between clusters: the line's segment did not fit alone.
          ASSERT_TRUE(Contains(clusters, end)) << "line " << i << " ends inside a cluster";
          const std::size_t segment = *std::upper_bound(breaks.begin(), breaks.end(), line.Begin);
          EXPECT_FALSE(ContentWidth(text, line.Begin, segment) < width);
          const std::size_t next = *std::upper_bound(clusters.begin(), clusters.end(), end);
          EXPECT_FALSE(ContentWidth(text, line.Begin, next) < width) << "line " << i << " could go on";
        }
        // A line narrower than the width, unless it is one cluster.
        const std::size_t firstCluster = *std::upper_bound(clusters.begin(), clusters.end(), line.Begin);
        EXPECT_TRUE(fits || end <= firstCluster ||
                    ContentWidth(text, line.Begin, firstCluster) == ContentWidth(text, line.Begin, end))
            << "line " << i;
      }
      EXPECT_EQ(joined, text);
    }
  }
}

// The same captions in real faces: whole text, ICU boundaries, each line
// measured as it is drawn (its direction, its fonts' height).
TEST_F(ParagraphTest, ShapedCaptionsKeepEveryClusterAndMeasureAsDrawn) {
  kyplat::InstallFontEngine(kyplat::CreateFreeTypeEngine());
  for (const char* caption : kCaptions) {
    const std::string text = caption;
    const std::vector<std::size_t> breaks = Icu(UBRK_LINE, text);
    const std::vector<std::size_t> clusters = Icu(UBRK_CHARACTER, text);
    for (const int width : {0, 20, 60, 176}) {
      SCOPED_TRACE(::testing::Message() << text << " at " << width);
      const TWrappedText& wrap = WrapText(canvas, text, width);
      EXPECT_EQ(wrap.Direction, kyplat::ParagraphDirection(text));
      std::string joined, scratch;
      canvas.SetTextDirection(wrap.Direction);
      for (const TWrappedLine& line : wrap.Lines) {
        const std::string_view lineText = LineText(text, line, scratch);
        const std::size_t end = line.Begin + line.Length;
        EXPECT_TRUE(end == text.size() || Contains(breaks, end) || Contains(clusters, end));
        EXPECT_EQ(line.Width, canvas.TextWidth(lineText));
        EXPECT_EQ(line.Height, canvas.TextHeight(lineText));
        joined += lineText;
      }
      canvas.SetTextDirection(kyplat::TTextDirection::Auto);
      EXPECT_EQ(joined, text);
    }
  }
}

// FitText cuts between clusters: the diaeresis stays with its letter, a
// vowel sign with its consonant, a ZWJ sequence and a flag stay whole.
TEST_F(ParagraphTest, FitTextCutsBetweenClusters) {
  const std::string naive = "nai\xCC\x88ve";  // i + combining diaeresis: 6 code points, 36
  const std::string tamil = "\xE0\xAE\xA4\xE0\xAE\xAE\xE0\xAE\xBF\xE0\xAE\xB4\xE0\xAF\x8D";  // த மி ழ்
  const std::string firefighter = "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x9A\x92";  // 3 code points
  const std::string flag = "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA";
  const struct {
    std::string text;
    int width;
    std::string fitted;
  } cases[] = {
      {naive, 36, naive},
      // "nai" + "..." would be 36 but cuts the mark off its letter: "na..." 30.
      {naive, 35, "na..."},
      {naive + "!!", 42, "nai\xCC\x88..."},  // 'naï' 24 + 18
      {tamil, 29, "\xE0\xAE\xA4..."},       // த 6 + 18; தமி would be 36
      {tamil + "xy", 36, "\xE0\xAE\xA4\xE0\xAE\xAE\xE0\xAE\xBF..."},
      {"a" + firefighter + "bcde", 41, "a..."},
      {"a" + firefighter + "bcde", 42, "a" + firefighter + "..."},
      {flag + flag + flag + flag, 42, flag + flag + "..."},
      {flag + flag + flag, 29, flag + "..."},  // nothing fits: the first cluster stays
      {firefighter, 5, "..."},          // one cluster alone: the marker alone
      {"", -1, "..."},
      {"", 0, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FitText(canvas, c.text, c.width), c.fitted) << c.text << " at " << c.width;
}

// An engine that counts the bytes it is asked to measure, on the fixed
// face's widths, and says its advances are not exact (as a shaping engine
// does), so that wrapping takes the measuring path.
class TCountingEngine final : public kyplat::TFontEngine {
 public:
  explicit TCountingEngine(bool exact) : FExact(exact) {}
  int TextWidth(const kyplat::TFontSpec& font, std::string_view text) override {
    Bytes += text.size();
    return FFixed->TextWidth(font, text);
  }
  int TextHeight(const kyplat::TFontSpec& font, std::string_view text) override {
    Bytes += text.size();
    return FFixed->TextHeight(font, text);
  }
  kyplat::TTextMask Render(const kyplat::TFontSpec& font, std::string_view text) override {
    return FFixed->Render(font, text);
  }
  void MeasureCharacters(const kyplat::TFontSpec& font, std::string_view text,
                         kyplat::TCharacterMeasures& measures) override {
    Bytes += text.size();
    FFixed->MeasureCharacters(font, text, measures);
    measures.Exact = FExact;
  }
  std::size_t Bytes = 0;

 private:
  bool FExact;
  std::unique_ptr<kyplat::TFontEngine> FFixed = kyplat::CreateFixedTestEngine();
};

// A caption of 10^4 characters without a space, wrapped, fitted and cut:
// the text is measured a bounded number of times, not once per line or per
// character cut.
TEST_F(ParagraphTest, WrappingAndFittingMeasureALongCaptionABoundedNumberOfTimes) {
  std::string chinese;
  for (int i = 0; i < 10000; ++i) kyplat::AppendUtf8(chinese, static_cast<char32_t>(0x4E00 + i % 500));
  for (const bool exact : {false, true}) {
    auto owned = std::make_unique<TCountingEngine>(exact);
    TCountingEngine& engine = *owned;
    kyplat::InstallFontEngine(std::move(owned));
    ForgetTextMeasures();
    for (const int width : {60, 1000}) {
      engine.Bytes = 0;
      const TWrappedText& wrap = WrapText(canvas, chinese, width);
      // 9 (54 < 60) or 166 (996 < 1000) ideographs a line.
      EXPECT_EQ(wrap.Lines.size(), width == 60 ? 1112u : 61u);
      // The advances once, then each line's width and height (when the
      // engine's sums are not exact): three times the text, and the font's
      // own height.
      EXPECT_LE(engine.Bytes, 3 * chinese.size() + 1) << "exact " << exact << " width " << width;
    }
    engine.Bytes = 0;
    EXPECT_EQ(FitText(canvas, chinese, 100).size(), 13 * 3 + 3);  // 13 ideographs and "..."
    EXPECT_LE(engine.Bytes, 8 * chinese.size());
  }
  // Windows-1252: a word of 10^4 letters cut by TakeLine and FitText, on an
  // engine whose widths add up.
  kyplat::SetTextEncoding(kyplat::TTextEncoding::Windows1252);
  auto owned = std::make_unique<TCountingEngine>(true);
  TCountingEngine& engine = *owned;
  kyplat::InstallFontEngine(std::move(owned));
  std::string word(10000, 'w');
  engine.Bytes = 0;
  std::string source = word;
  EXPECT_EQ(TakeLine(canvas, source, 60), "wwwwww...");  // 6 + 3 characters, 54 < 60
  EXPECT_EQ(FitText(canvas, word, 60), "wwwwwww...");    // 7 + 3 characters, 60
  EXPECT_LE(engine.Bytes, 6 * word.size());
}

// A right-to-left paragraph's lines are drawn against the right edge of the
// text's box (the group's width less the wrap margin, from the item's left),
// each line in the paragraph's direction; left-to-right ones at the left.
class RightToLeftItemsTest : public ItemsTest {
 protected:
  RightToLeftItemsTest() { kyplat::SetTextEncoding(kyplat::TTextEncoding::Utf8); }
  ~RightToLeftItemsTest() override { kyplat::SetTextEncoding(kyplat::TTextEncoding::Windows1252); }
  TKyLine& LastLine() { return dynamic_cast<TKyLine&>(*group->Items().back()); }
};

TEST_F(RightToLeftItemsTest, RightToLeftLinesAlignToTheBoxsRightEdge) {
  const std::string shalom = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";  // 4 code points, 24 pixels
  const int left = 12 + 12, right = left + 200 - 24;                // the box of a text line
  for (const bool wordWrap : {true, false}) {
    SCOPED_TRACE(wordWrap ? "wrapped" : "one line");
    Canvas().Brush().SetColor(kPaper);
    Canvas().FillRect({0, 0, 300, 200});
    group->AddLine(shalom + " " + shalom, kyplat::clRed, {}, wordWrap);
    Canvas().Brush().SetStyle(kyplat::TBrushStyle::bsClear);
    Advance(LastLine(), 12, 50);
    const int row = 50 + kGlyphRow;
    // 9 code points, 54 pixels, ending at the right edge: the last cell's
    // glyph covers its columns 1 to 4.
    EXPECT_EQ(At(*paper, right - 54 + 1, row), kyplat::ColorToRGB(kyplat::clRed));
    EXPECT_EQ(At(*paper, right - 54, row), kPaper);
    EXPECT_EQ(At(*paper, right - 2, row), kyplat::ColorToRGB(kyplat::clRed));
    EXPECT_EQ(At(*paper, left + 1, row), kPaper);
  }
  // A left-to-right paragraph with Hebrew in it stays at the left.
  Canvas().Brush().SetColor(kPaper);
  Canvas().FillRect({0, 0, 300, 200});
  group->AddLine("File " + shalom, kyplat::clRed, {}, true);
  Canvas().Brush().SetStyle(kyplat::TBrushStyle::bsClear);
  Advance(LastLine(), 12, 50);
  EXPECT_EQ(At(*paper, left + 1, 50 + kGlyphRow), kyplat::ColorToRGB(kyplat::clRed));
  EXPECT_EQ(At(*paper, right - 2, 50 + kGlyphRow), kPaper);
}

// On a mirrored canvas (a right-to-left bar) every line starts at the box's
// left in the layout, which shows at its right: the box (24, 200) of the
// 300-pixel paper covers columns 100 .. 275 there. A right-to-left paragraph
// shows where it does in a left-to-right bar (against the box's right edge
// on screen), and so does a left-to-right one.
TEST_F(RightToLeftItemsTest, OnAMirroredCanvasEveryLineStartsAtTheBoxsRightOnScreen) {
  const std::string shalom = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";  // 4 code points, 24 pixels
  const int right = 300 - 24;  // the box's right edge on screen (exclusive)
  const int far = 300 - 200;   // its left edge
  Canvas().SetMirrored(true);
  const struct {
    std::string text;
    int width;
  } lines[] = {{shalom + " " + shalom, 54}, {"File " + shalom, 54}, {"Hello", 30}};
  for (const auto& line : lines) {
    for (const bool wordWrap : {true, false}) {
      SCOPED_TRACE(line.text + (wordWrap ? " wrapped" : " one line"));
      Canvas().Brush().SetColor(kPaper);
      Canvas().FillRect({0, 0, 300, 200});
      group->AddLine(line.text, kyplat::clRed, {}, wordWrap);
      Canvas().Brush().SetStyle(kyplat::TBrushStyle::bsClear);
      Advance(LastLine(), 12, 50);
      const int row = 50 + kGlyphRow;
      EXPECT_EQ(At(*paper, right - line.width + 1, row), kyplat::ColorToRGB(kyplat::clRed));
      EXPECT_EQ(At(*paper, right - line.width, row), kPaper);
      EXPECT_EQ(At(*paper, right - 2, row), kyplat::ColorToRGB(kyplat::clRed));
      EXPECT_EQ(At(*paper, far + 1, row), kPaper);
    }
  }
  Canvas().SetMirrored(false);
}

}  // namespace
}  // namespace kybar::testing
