// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The items' text wrapped to a width, remembered (text_wrap_p.h).

#include "kybar/text_wrap_p.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/text/encoding.h"
#include "platform/text/font_engine.h"

namespace kybar {

namespace {

// Word widths are added up only while every sum stays this far inside the int
// range (an engine holds a width at the end of the range; a sum would not).
constexpr std::int64_t kAddedWidthLimit = std::int64_t{1} << 30;
constexpr std::size_t kMaxFonts = 32;
constexpr std::size_t kWrapSlots = 6;
constexpr std::size_t kMaxSpans = 4096;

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

  std::size_t WordStart(std::size_t i) const { return i == 0 ? 0 : WordEnds[i - 1]; }
};

struct TFontMeasures {
  std::uint64_t Generation = 0;
  kyplat::TTextEncoding Encoding = kyplat::TTextEncoding::Windows1252;
  std::string Name;
  int Height = 0;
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
         m.Style == font.Style() && m.Name == font.Name();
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
  m->Style = font.Style();
  m->TextHeight = canvas.TextHeight("A");
  m->WidthsAdd = kyplat::CurrentFontEngine().WidthsAddAtSpaces({font.Name(), font.Height(), font.Style()});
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
  const std::size_t n = entry.WordEnds.size();
  if (n == 0) {
    wrap.Lines.push_back({0, 0, canvas.TextWidth(""), false});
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
      wrap.Lines.push_back({begin, entry.WordStart(j) - begin, lineWidth, false});
      i = j;
      continue;
    }
    int cutWidth = 0;
    const std::string cut = CutWord(canvas, Words(text, entry, i, i + 1), width, cutWidth);
    wrap.Lines.push_back({begin, cut.size(), cutWidth, true});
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
