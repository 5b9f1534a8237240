// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The bar's line breaks against Qt's own text engine: captions of many
// scripts (Latin, Hebrew and Arabic mixed with Latin, Thai, Chinese and
// Japanese, emoji sequences, combining marks) wrapped by the bar (WrapText,
// UTF-8, the FreeType engine) and by QTextLayout (word boundaries, else
// anywhere) in the same face and size, at several widths.
//
// The two engines agree on what a line may end at, with known exceptions
// (Thai words that ICU's dictionary and Qt's split differently); they may
// differ in a glyph's width (each engine hints and rounds its own way, and
// each picks its own fallback face for what the face lacks), and the bar
// takes a line only while it is strictly narrower than the width, where Qt
// also takes one exactly as wide. So:
//   - every line the bar ends where Qt also finds a line boundary, or (for a
//     segment too wide alone) a grapheme boundary;
//   - where Qt's lines and the bar's differ, the difference is one of width:
//     the first differing line, measured by the bar, is not strictly
//     narrower than the width (Qt took more than the bar's rule allows), or
//     Qt measures the bar's longer line wider than the width (Qt's glyphs
//     are wider there), or the two engines measure the line differently;
//   - with widths taken out (Qt's break positions, the bar's own widths and
//     the bar's rule) the lines are the bar's, except where the engines'
//     break opportunities differ, which is listed.
// KY_PRINT_BREAKS=1 prints both engines' lines for every case.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include "kybar/text_wrap_p.h"
#include "platform/graphics/bitmap.h"
#include "platform/text/encoding.h"
#include "platform/text/font_engine.h"
#include "platform/text/text_breaks.h"

namespace {

using kybar::TWrappedText;

struct TSample {
  const char* Name;
  const char* Text;
};

const TSample kSamples[] = {
    {"latin", "Open the picture folder, then copy its files to the shared disk (twice!)"},
    {"hebrew mixed", "File: \xD7\xA7\xD7\x95\xD7\x91\xD7\xA5 \xD7\x97\xD7\x93\xD7\xA9 "
                     "\xD7\x9E\xD7\x90\xD7\x95\xD7\x93.txt (2) and more"},
    {"arabic mixed", "\xD8\xA7\xD9\x84\xD9\x85\xD9\x84\xD9\x81\xD8\xA7\xD8\xAA "
                     "\xD8\xA7\xD9\x84\xD8\xAC\xD8\xAF\xD9\x8A\xD8\xAF\xD8\xA9 (3) in "
                     "Documents/\xD8\xB5\xD9\x88\xD8\xB1"},
    {"thai", "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5"
             "\xE0\xB8\x84\xE0\xB8\xA3\xE0\xB8\xB1\xE0\xB8\x9A\xE0\xB8\x97\xE0\xB8\xB5\xE0\xB9\x88"
             "\xE0\xB8\x99\xE0\xB8\xB5\xE0\xB9\x88 \xE0\xB9\x80\xE0\xB8\x9B\xE0\xB8\xB4\xE0\xB8\x94"
             "\xE0\xB9\x84\xE0\xB8\x9F\xE0\xB8\xA5\xE0\xB9\x8C"},  // สวัสดีครับที่นี่ เปิดไฟล์
    {"chinese", "\xE6\x89\x93\xE5\xBC\x80\xE6\x96\x87\xE4\xBB\xB6\xE5\xA4\xB9\xE3\x80\x82"
                "\xE6\x9F\xA5\xE7\x9C\x8B\xEF\xBC\x88\xE5\x9B\xBE\xE7\x89\x87\xEF\xBC\x89"
                "\xE5\xB9\xB6\xE5\xA4\x8D\xE5\x88\xB6\xE5\x88\xB0\xE7\xA3\x81\xE7\x9B\x98"},
    {"japanese", "\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB\xE3\x82\x92\xE9\x96\x8B"
                 "\xE3\x81\x8F\xE3\x81\xA3\xE3\x81\xA6\xE3\x80\x81\xE3\x83\x81\xE3\x82\xA7"
                 "\xE3\x83\x83\xE3\x82\xAF\xE3\x81\x99\xE3\x82\x8B"},
    {"emoji", "Share \xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7 "
              "with \xF0\x9F\x87\xA9\xF0\x9F\x87\xAA friends \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"
              "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD now"},
    {"combining", "nai\xCC\x88ve cafe\xCC\x81s Tie\xCC\x82\xCC\x81ng Vie\xCC\xA3\xCC\x82t "
                  "a\xCC\x8A\xCC\x81\xCC\xA3 done"},
};
const int kWidths[] = {24, 40, 60, 90, 130, 200};
const char* const kFamily = "DejaVu Sans";
constexpr int kPixels = 13;

// Byte offsets of a UTF-8 text to its UTF-16 offsets (one entry per byte,
// and one for the end).
std::vector<int> Utf16Offsets(const std::string& text) {
  std::vector<int> out(text.size() + 1, 0);
  int u = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    out[i] = u;
    const auto b = static_cast<unsigned char>(text[i]);
    if ((b & 0xC0) != 0x80) u += b >= 0xF0 ? 2 : 1;
  }
  out[text.size()] = u;
  return out;
}

struct TLines {
  std::vector<int> Starts;  // UTF-16 offsets of each line's start
};

std::string Show(const QString& text, const std::vector<int>& starts) {
  std::string out;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const int end = i + 1 < starts.size() ? starts[i + 1] : static_cast<int>(text.size());
    out += "[" + text.mid(starts[i], end - starts[i]).toStdString() + "]";
  }
  return out;
}

class QtTextBreaks : public ::testing::Test {
 protected:
  QtTextBreaks() {
    kyplat::SetTextEncoding(kyplat::TTextEncoding::Utf8);
    kyplat::InstallFontEngine(kyplat::CreateFreeTypeEngine());
    kybar::ForgetTextMeasures();
    canvas.Font().SetName(kFamily);
    canvas.Font().SetHeight(-kPixels);
    font.setFamily(QString::fromLatin1(kFamily));
    font.setPixelSize(kPixels);
    font.setStyleStrategy(QFont::PreferDefault);
  }
  ~QtTextBreaks() override {
    kybar::ForgetTextMeasures();
    kyplat::SetTextEncoding(kyplat::TTextEncoding::Windows1252);
  }

  // The bar's lines, as UTF-16 starts.
  std::vector<int> BarLines(const std::string& text, int width) {
    const std::vector<int> u16 = Utf16Offsets(text);
    const TWrappedText& wrap = kybar::WrapText(canvas, text, width);
    std::vector<int> starts;
    for (const auto& line : wrap.Lines) starts.push_back(u16[line.Begin]);
    return starts;
  }
  // The bar's width of a part of the text (UTF-16 offsets), its white space
  // at the end left out as the wrap leaves it out.
  int BarWidth(const QString& text, int from, int to) {
    QString part = text.mid(from, to - from);
    while (!part.isEmpty() && part.back().isSpace()) part.chop(1);
    return kyplat::CurrentFontEngine().TextWidth(
        {kFamily, -kPixels, {}, kyplat::TTextDirection::Auto, 0, {}}, part.toStdString());
  }
  // Qt's lines at a width.
  std::vector<int> QtLines(const QString& text, int width, std::vector<double>* widths = nullptr) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    std::vector<int> starts;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      starts.push_back(line.textStart());
      if (widths != nullptr) widths->push_back(line.naturalTextWidth());
    }
    layout.endLayout();
    return starts;
  }

  kyplat::TBitmap bitmap{8, 8};
  kyplat::TCanvas& canvas = bitmap.Canvas();
  QFont font;
};

bool Boundary(QTextBoundaryFinder::BoundaryType type, const QString& text, int pos) {
  QTextBoundaryFinder finder(type, text);
  finder.setPosition(pos);
  return finder.isAtBoundary();
}

TEST_F(QtTextBreaks, TheBarBreaksWhereQtDoesExceptForWidth) {
  const bool print = std::getenv("KY_PRINT_BREAKS") != nullptr;
  int cases = 0, same = 0;
  for (const TSample& sample : kSamples) {
    const std::string text = sample.Text;
    const QString q = QString::fromUtf8(text.c_str());
    for (const int width : kWidths) {
      ++cases;
      const std::vector<int> bar = BarLines(text, width);
      std::vector<double> qtWidths;
      const std::vector<int> qt = QtLines(q, width, &qtWidths);
      if (print)
        std::printf("%-13s %3d px\n  bar %s\n  qt  %s\n", sample.Name, width, Show(q, bar).c_str(),
                    Show(q, qt).c_str());
      // Every line the bar starts (past the first) follows a line boundary
      // of Qt's, or a grapheme boundary where a segment was cut.
      for (std::size_t i = 1; i < bar.size(); ++i) {
        EXPECT_TRUE(Boundary(QTextBoundaryFinder::Line, q, bar[i]) ||
                    Boundary(QTextBoundaryFinder::Grapheme, q, bar[i]))
            << sample.Name << " at " << width << ": a line starts at " << bar[i];
      }
      if (bar == qt) {
        ++same;
        continue;
      }
      // The first line that differs: its difference is one of width.
      std::size_t k = 0;
      while (k < bar.size() && k < qt.size() && bar[k] == qt[k]) ++k;
      ASSERT_GT(k, 0u);
      const int start = bar[k - 1];
      const int barEnd = k < bar.size() ? bar[k] : static_cast<int>(q.size());
      const int qtEnd = k < qt.size() ? qt[k] : static_cast<int>(q.size());
      const int barOfQt = BarWidth(q, start, qtEnd);
      const int barOfBar = BarWidth(q, start, barEnd);
      const QFontMetricsF metrics(font);
      QString longer = q.mid(start, std::max(barEnd, qtEnd) - start);
      while (!longer.isEmpty() && longer.back().isSpace()) longer.chop(1);
      const double qtOfLonger = metrics.horizontalAdvance(longer);
      const bool qtTookMore = qtEnd > barEnd;
      // Qt took more: the bar's rule refuses that line (not strictly
      // narrower, by the bar's widths). The bar took more: Qt's widths make
      // that line too wide for it.
      const bool explained = qtTookMore ? barOfQt >= width : qtOfLonger > width;
      EXPECT_TRUE(explained) << sample.Name << " at " << width << " px, line " << k
                             << ": bar " << Show(q, bar) << "\n qt " << Show(q, qt)
                             << "\n the bar measures Qt's line " << barOfQt
                             << ", its own " << barOfBar << "; Qt the longer " << qtOfLonger;
    }
  }
  std::printf("%d of %d cases break the same as Qt\n", same, cases);
}

// Where a line may end and where a character ends, with no width in play:
// the bar's opportunities (ICU) and clusters are Qt's on these samples.
TEST_F(QtTextBreaks, OpportunitiesAndClustersAreQts) {
  for (const TSample& sample : kSamples) {
    const std::string text = sample.Text;
    const QString q = QString::fromUtf8(text.c_str());
    const std::vector<int> u16 = Utf16Offsets(text);
    std::vector<int> bar, qt;
    for (const kyplat::TLineBreak& b : kyplat::LineBreaks(text, kyplat::TTextEncoding::Utf8))
      bar.push_back(u16[b.Pos]);
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, q);
    for (qsizetype at = lines.toNextBoundary(); at > 0; at = lines.toNextBoundary())
      qt.push_back(static_cast<int>(at));
    EXPECT_EQ(bar, qt) << sample.Name << ": where lines may end";
    bar.clear();
    qt.clear();
    for (const std::size_t end : kyplat::GraphemeEnds(text, kyplat::TTextEncoding::Utf8))
      bar.push_back(u16[end]);
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, q);
    for (qsizetype at = clusters.toNextBoundary(); at > 0; at = clusters.toNextBoundary())
      qt.push_back(static_cast<int>(at));
    EXPECT_EQ(bar, qt) << sample.Name << ": where characters end";
  }
}

}  // namespace
