// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The items' text wrapped to a width, remembered (text_wrap_p.h).

#include "kybar/text_wrap_p.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/text/encoding.h"
#include "platform/text/font_engine.h"
#include "platform/text/text_breaks.h"

namespace kybar {

namespace {

// Word widths are added up only while every sum stays this far inside the int
// range (an engine holds a width at the end of the range; a sum would not).
constexpr std::int64_t kAddedWidthLimit = std::int64_t{1} << 30;
constexpr std::size_t kMaxFonts = 32;
constexpr std::size_t kWrapSlots = 6;
constexpr std::size_t kMaxSpans = 4096;

// A UTF-8 text broken into lines: where lines may end (ICU), the widths of
// its characters as the whole text is laid out, summed once, its grapheme
// clusters (made when a segment must be cut) and its direction. A line is
// the longest run of segments whose width, less the white space hanging at
// its end, is strictly less than the limit; a first segment that does not
// fit alone is cut at the last cluster boundary that fits (at least one
// cluster a line), and the rest opens the next line, so no text is lost.
// Each step moves forward: a wrap is linear in the text.
struct TParagraph {
  std::vector<kyplat::TLineBreak> Breaks;
  std::vector<std::size_t> ContentEnds;  // per break: where its hanging white space starts
  std::vector<std::int64_t> Prefix;      // the advances of bytes [0, i)
  kyplat::TCharacterMeasures Measures;
  std::vector<std::size_t> Graphemes;
  bool GraphemesMade = false;
  kyplat::TTextDirection Direction = kyplat::TTextDirection::LeftToRight;
  std::string Levels;  // the paragraph's bidi levels, once (empty: all 0)
};

kyplat::TFontSpec SpecOf(const kyplat::TCanvas& canvas, kyplat::TTextDirection direction,
                         std::string_view levels = {}) {
  const kyplat::TFont& font = canvas.Font();
  return {font.Name(), font.Height(), font.Style(), direction, font.Height64(), levels};
}

void BuildParagraph(const kyplat::TCanvas& canvas, std::string_view text, TParagraph& p) {
  constexpr auto kUtf8 = kyplat::TTextEncoding::Utf8;
  p.Direction = kyplat::ParagraphDirection(text, kUtf8);
  p.Levels = kyplat::ParagraphLevels(text, p.Direction);
  p.Breaks = kyplat::LineBreaks(text, kUtf8);
  p.ContentEnds.clear();
  p.ContentEnds.reserve(p.Breaks.size());
  std::size_t start = 0;
  for (const kyplat::TLineBreak& b : p.Breaks) {
    std::size_t end = b.Pos;
    while (end > start) {
      const std::size_t before = kyplat::PreviousCharacter(text.substr(0, end), end, kUtf8);
      const kyplat::TCharacter c = kyplat::DecodeCharacter(text, before, kUtf8);
      if (!c.Valid || !kyplat::HangsAtLineEnd(c.Code)) break;
      end = before;
    }
    p.ContentEnds.push_back(end);
    start = b.Pos;
  }
  kyplat::CurrentFontEngine().MeasureCharacters(SpecOf(canvas, p.Direction), text, p.Measures);
  p.Prefix.assign(text.size() + 1, 0);
  for (std::size_t i = 0; i < text.size(); ++i)
    p.Prefix[i + 1] = p.Prefix[i] + p.Measures.Advances[i];
  p.Graphemes.clear();
  p.GraphemesMade = false;
}

// The TextWidth and TextHeight of [begin, end) in the paragraph's direction:
// from the sums when the engine's advances are exact, else measured.
void MeasureLine(const kyplat::TCanvas& canvas, std::string_view text, const TParagraph& p,
                 TWrappedLine& line) {
  const std::size_t begin = line.Begin, end = line.Begin + line.Length;
  const std::int64_t sum = p.Prefix[end] - p.Prefix[begin];
  if (p.Measures.Exact && sum <= kAddedWidthLimit) {
    line.Width = static_cast<int>(sum);
    int ascent = p.Measures.Ascent, descent = p.Measures.Descent;
    if (!p.Measures.Ascents.empty()) {
      for (std::size_t i = begin; i < end; ++i) {
        ascent = std::max<int>(ascent, p.Measures.Ascents[i]);
        descent = std::max<int>(descent, p.Measures.Descents[i]);
      }
    }
    line.Height = ascent + descent;
    return;
  }
  kyplat::TFontEngine& engine = kyplat::CurrentFontEngine();
  const std::string_view levels =
      p.Levels.empty() ? std::string_view() : std::string_view(p.Levels).substr(begin, end - begin);
  const kyplat::TFontSpec face = SpecOf(canvas, p.Direction, levels);
  const std::string_view run = text.substr(begin, end - begin);
  line.Width = engine.TextWidth(face, run);
  line.Height = engine.TextHeight(face, run);
}

// Appends the lines of the paragraph to Lines (at most MaxLines of them).
void WrapParagraph(const kyplat::TCanvas& canvas, std::string_view text, TParagraph& p, int width,
                   std::vector<TWrappedLine>& lines, std::size_t maxLines) {
  const std::size_t n = text.size();
  if (n == 0) {
    TWrappedLine line;
    MeasureLine(canvas, text, p, line);
    lines.push_back(line);
    return;
  }
  const auto fits = [&](std::size_t from, std::size_t to) {
    return p.Prefix[to] - p.Prefix[from] < width;
  };
  std::size_t s = 0;  // the line's start
  std::size_t j = 0;  // the segment that holds it
  std::size_t g = 0;  // the first cluster end after s, once clusters are made
  while (s < n && lines.size() < maxLines) {
    std::size_t k = j;
    while (k < p.Breaks.size()) {
      const std::size_t content = std::max(p.ContentEnds[k], s);
      // A segment of white space alone is always taken: it hangs.
      const bool first = k == j;
      if (!(fits(s, content) || (first && content == s))) break;
      ++k;
      if (p.Breaks[k - 1].Hard) break;
    }
    TWrappedLine line;
    line.Begin = s;
    if (k > j) {
      line.Length = p.Breaks[k - 1].Pos - s;
      j = k;
    } else {
      // The segment does not fit alone: cut it between clusters.
      if (!p.GraphemesMade) {
        p.Graphemes = kyplat::GraphemeEnds(text, kyplat::TTextEncoding::Utf8);
        p.GraphemesMade = true;
      }
      while (g < p.Graphemes.size() && p.Graphemes[g] <= s) ++g;
      const std::size_t content = p.ContentEnds[j];
      std::size_t cut = p.Graphemes[g];  // at least one cluster
      for (std::size_t h = g + 1; h < p.Graphemes.size() && p.Graphemes[h] <= content; ++h) {
        if (!fits(s, p.Graphemes[h])) break;
        cut = p.Graphemes[h];
      }
      // The segment's last cluster takes its hanging white space with it.
      if (cut >= content) {
        cut = p.Breaks[j].Pos;
        ++j;
      }
      line.Length = cut - s;
    }
    MeasureLine(canvas, text, p, line);
    lines.push_back(line);
    s = line.Begin + line.Length;
  }
}

struct TWrapSlot {
  bool Used = false;
  int Width = 0;
  std::uint64_t LastUse = 0;
  TWrappedText Wrap;
};

// What is known of one text in one font: its words, their widths (or the
// widths of the runs of words measured so far) and its last few wraps.
struct TTextEntry {
  // Word i is [WordEnd(i - 1), WordEnds[i]) (from 0 for the first): up to
  // and including a space, or the text's end.
  std::vector<std::size_t> WordEnds;
  bool Measured = false;  // the words' widths, or that they do not add
  bool Adds = false;
  std::vector<std::int64_t> Prefix;  // Adds: widths of words [0, i), Prefix[0] = 0
  std::unordered_map<std::uint64_t, int> Spans;  // otherwise: width of words [i, j)
  std::array<TWrapSlot, kWrapSlots> Slots;
  std::unique_ptr<TParagraph> Paragraph;  // UTF-8: made on the first wrap

  std::size_t WordStart(std::size_t i) const { return i == 0 ? 0 : WordEnds[i - 1]; }
};

struct TFontMeasures {
  std::uint64_t Generation = 0;
  kyplat::TTextEncoding Encoding = kyplat::TTextEncoding::Windows1252;
  std::string Name;
  int Height = 0;
  int Height64 = 0;  // the fractional size, when the font has one
  kyplat::TFontStyles Style;
  int TextHeight = 0;         // TextHeight("A")
  bool WidthsAdd = false;     // the engine's WidthsAddAtSpaces
  // Two generations: a text found only in the older one moves to the newer;
  // a full newer generation becomes the older and the oldest goes.
  std::unordered_map<std::string, TTextEntry> Texts;
  std::unordered_map<std::string, TTextEntry> Older;
};

struct TMeasures {
  std::vector<std::unique_ptr<TFontMeasures>> Fonts;
  TFontMeasures* Last = nullptr;
  std::uint64_t Clock = 0;
  // Moves on whenever a font or a text entry goes or moves (never when a
  // wrap is added to an entry): a memo of another stamp is not looked at.
  std::uint64_t Stamp = 1;
};

constinit TMeasures gMeasures;

TMeasures& Measures() { return gMeasures; }

bool Matches(const TFontMeasures& m, const kyplat::TFont& font, std::uint64_t generation,
             kyplat::TTextEncoding encoding) {
  return m.Generation == generation && m.Encoding == encoding && m.Height == font.Height() &&
         m.Height64 == font.Height64() && m.Style == font.Style() && m.Name == font.Name();
}

TFontMeasures& FontOf(const kyplat::TCanvas& canvas) {
  TMeasures& all = Measures();
  const kyplat::TFont& font = canvas.Font();
  const std::uint64_t generation = kyplat::FontEngineGeneration();
  const kyplat::TTextEncoding encoding = kyplat::TextEncoding();
  if (all.Last != nullptr && Matches(*all.Last, font, generation, encoding)) return *all.Last;
  for (const auto& m : all.Fonts) {
    if (Matches(*m, font, generation, encoding)) {
      all.Last = m.get();
      return *m;
    }
  }
  // Measures of an engine that is gone can never be asked for again.
  std::erase_if(all.Fonts, [generation](const auto& m) { return m->Generation != generation; });
  if (all.Fonts.size() >= kMaxFonts) all.Fonts.clear();
  ++all.Stamp;
  auto m = std::make_unique<TFontMeasures>();
  m->Generation = generation;
  m->Encoding = encoding;
  m->Name = font.Name();
  m->Height = font.Height();
  m->Height64 = font.Height64();
  m->Style = font.Style();
  m->TextHeight = canvas.TextHeight("A");
  m->WidthsAdd = kyplat::CurrentFontEngine().WidthsAddAtSpaces(SpecOf(canvas, kyplat::TTextDirection::Auto));
  all.Last = m.get();
  all.Fonts.push_back(std::move(m));
  return *all.Last;
}

TTextEntry NewEntry(const std::string& text) {
  TTextEntry entry;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == ' ') entry.WordEnds.push_back(i + 1);
  if (entry.WordEnds.empty() ? !text.empty() : entry.WordEnds.back() != text.size())
    entry.WordEnds.push_back(text.size());
  return entry;
}

std::pair<const std::string, TTextEntry>& EntryOf(TFontMeasures& font, const std::string& text) {
  if (auto it = font.Texts.find(text); it != font.Texts.end()) return *it;
  TTextEntry entry;
  if (auto old = font.Older.find(text); old != font.Older.end()) {
    entry = std::move(old->second);
    font.Older.erase(old);
    ++Measures().Stamp;
  } else {
    entry = NewEntry(text);
  }
  if (font.Texts.size() >= kTextsPerGeneration) {
    font.Older = std::move(font.Texts);
    font.Texts.clear();
    ++Measures().Stamp;
  }
  return *font.Texts.emplace(text, std::move(entry)).first;
}

std::string_view Words(const std::string& text, const TTextEntry& entry, std::size_t i,
                       std::size_t j) {
  const std::size_t begin = entry.WordStart(i);
  return std::string_view(text).substr(begin, entry.WordStart(j) - begin);
}

// The TextWidth of words [i, j) (j > i) as one run.
int SpanWidth(const kyplat::TCanvas& canvas, const TFontMeasures& font, TTextEntry& entry,
              const std::string& text, std::size_t i, std::size_t j) {
  if (!entry.Measured) {
    entry.Measured = true;
    entry.Adds = font.WidthsAdd;
    if (entry.Adds) {
      entry.Prefix.reserve(entry.WordEnds.size() + 1);
      entry.Prefix.push_back(0);
      for (std::size_t w = 0; w < entry.WordEnds.size() && entry.Adds; ++w) {
        const int width = canvas.TextWidth(Words(text, entry, w, w + 1));
        const std::int64_t sum = entry.Prefix.back() + width;
        if (width < -kAddedWidthLimit || width > kAddedWidthLimit || sum < -kAddedWidthLimit ||
            sum > kAddedWidthLimit) {
          entry.Adds = false;  // too near the ends of the range: measured as runs
        }
        entry.Prefix.push_back(sum);
      }
      if (!entry.Adds) entry.Prefix.clear();
    }
  }
  if (entry.Adds) return static_cast<int>(entry.Prefix[j] - entry.Prefix[i]);
  const std::uint64_t key = (std::uint64_t{static_cast<std::uint32_t>(i)} << 32) |
                            static_cast<std::uint32_t>(j);
  const bool keyed = i <= UINT32_MAX && j <= UINT32_MAX;
  if (keyed) {
    if (auto it = entry.Spans.find(key); it != entry.Spans.end()) return it->second;
  }
  const int width = canvas.TextWidth(Words(text, entry, i, j));
  if (keyed) {
    if (entry.Spans.size() >= kMaxSpans) entry.Spans.clear();
    entry.Spans.emplace(key, width);
  }
  return width;
}

// TakeLine over the words, line by line: the longest run of whole words
// strictly narrower than the width, else the first word cut.
void Wrap(const kyplat::TCanvas& canvas, const TFontMeasures& font, TTextEntry& entry,
          const std::string& text, int width, TWrappedText& wrap) {
  wrap.Height = font.TextHeight;
  wrap.Lines.clear();
  wrap.Direction = kyplat::TTextDirection::LeftToRight;
  wrap.Levels = {};
  if (font.Encoding == kyplat::TTextEncoding::Utf8) {
    if (!entry.Paragraph) {
      entry.Paragraph = std::make_unique<TParagraph>();
      BuildParagraph(canvas, text, *entry.Paragraph);
    }
    wrap.Direction = entry.Paragraph->Direction;
    wrap.Levels = entry.Paragraph->Levels;
    WrapParagraph(canvas, text, *entry.Paragraph, width, wrap.Lines, SIZE_MAX);
    return;
  }
  const std::size_t n = entry.WordEnds.size();
  if (n == 0) {
    wrap.Lines.push_back({0, 0, canvas.TextWidth(""), font.TextHeight, false});
    return;
  }
  for (std::size_t i = 0; i < n;) {
    std::size_t j = i;
    int lineWidth = 0;
    while (j < n) {
      const int candidate = SpanWidth(canvas, font, entry, text, i, j + 1);
      if (!(candidate < width)) break;
      lineWidth = candidate;
      ++j;
    }
    const std::size_t begin = entry.WordStart(i);
    if (j > i) {
      wrap.Lines.push_back({begin, entry.WordStart(j) - begin, lineWidth, font.TextHeight, false});
      i = j;
      continue;
    }
    int cutWidth = 0;
    const std::string cut = CutWord(canvas, Words(text, entry, i, i + 1), width, cutWidth);
    wrap.Lines.push_back({begin, cut.size(), cutWidth, font.TextHeight, true});
    ++i;
  }
}

}  // namespace

const TWrappedText& WrapText(const kyplat::TCanvas& Canvas, const std::string& Text, int Width,
                             TWrapMemo* Memo) {
  TMeasures& all = Measures();
  TFontMeasures* font = nullptr;
  TTextEntry* found = nullptr;
  if (Memo != nullptr && Memo->Stamp == all.Stamp) {
    auto* remembered = static_cast<TFontMeasures*>(Memo->Font);
    if (Matches(*remembered, Canvas.Font(), kyplat::FontEngineGeneration(), kyplat::TextEncoding()) &&
        *Memo->Key == Text) {
      font = remembered;
      found = static_cast<TTextEntry*>(Memo->Entry);
    }
  }
  if (found == nullptr) {
    font = &FontOf(Canvas);
    auto& [key, entry] = EntryOf(*font, Text);
    found = &entry;
    if (Memo != nullptr) *Memo = {all.Stamp, font, found, &key};
  }
  TTextEntry& entry = *found;
  for (TWrapSlot& s : entry.Slots) {
    if (s.Width == Width && s.Used) {
      s.LastUse = ++all.Clock;
      return s.Wrap;
    }
  }
  // A free slot, else the one used longest ago.
  TWrapSlot* slot = &entry.Slots[0];
  for (TWrapSlot& s : entry.Slots)
    if (slot->Used && (!s.Used || s.LastUse < slot->LastUse)) slot = &s;
  Wrap(Canvas, *font, entry, Text, Width, slot->Wrap);
  slot->Used = true;
  slot->Width = Width;
  slot->LastUse = ++all.Clock;
  return slot->Wrap;
}

int LineTextHeight(const kyplat::TCanvas& Canvas) { return FontOf(Canvas).TextHeight; }

std::string_view LineText(const std::string& Text, const TWrappedLine& Line, std::string& Scratch) {
  if (!Line.Ellipsis) return std::string_view(Text).substr(Line.Begin, Line.Length);
  Scratch.assign(Text, Line.Begin, Line.Length);
  Scratch += "...";
  return Scratch;
}

int LineLeft(const kyplat::TCanvas& Canvas, const TWrappedText& Wrap, const TWrappedLine& Line,
             int Left, int Width) {
  if (Wrap.Direction != kyplat::TTextDirection::RightToLeft || Canvas.Mirrored()) return Left;
  const std::int64_t x = std::int64_t{Left} + Width - Line.Width;
  return x <= Left ? Left : static_cast<int>(std::min<std::int64_t>(x, INT_MAX));
}

std::string_view LineLevels(const TWrappedText& Wrap, const TWrappedLine& Line) {
  if (Wrap.Levels.size() < Line.Begin + Line.Length || Line.Ellipsis) return {};
  return Wrap.Levels.substr(Line.Begin, Line.Length);
}

kyplat::TTextDirection TextDirectionOf(const TWrappedText& Wrap) {
  return kyplat::TextEncoding() == kyplat::TTextEncoding::Utf8 ? Wrap.Direction
                                                               : kyplat::TTextDirection::Auto;
}

TWrappedLine FirstLine(const kyplat::TCanvas& Canvas, std::string_view Text, int Width) {
  TParagraph paragraph;
  BuildParagraph(Canvas, Text, paragraph);
  std::vector<TWrappedLine> lines;
  WrapParagraph(Canvas, Text, paragraph, Width, lines, 1);
  return lines.front();
}

void ForgetTextMeasures() {
  TMeasures& all = Measures();
  all.Fonts.clear();
  all.Last = nullptr;
  ++all.Stamp;
}

std::size_t TextMeasuresHeld() {
  std::size_t held = 0;
  for (const auto& m : Measures().Fonts) held += m->Texts.size() + m->Older.size();
  return held;
}

}  // namespace kybar
