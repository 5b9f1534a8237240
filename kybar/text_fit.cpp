// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "kybar/text_fit.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "kybar/text_wrap_p.h"
#include "platform/text/encoding.h"
#include "platform/text/font_engine.h"
#include "platform/text/text_breaks.h"

namespace kybar {

namespace {

constexpr std::string_view kEllipsis = "...";
// Sums of advances are trusted only this far inside the int range.
constexpr std::int64_t kSumLimit = std::int64_t{1} << 30;
// A cut found from the sums of a shaped text is checked by measuring it, and
// moved back one cluster at a time at most this often.
constexpr int kShapedCutChecks = 4;

bool Utf8() { return kyplat::TextEncoding() == kyplat::TTextEncoding::Utf8; }

kyplat::TFontSpec SpecOf(const kyplat::TCanvas& canvas, kyplat::TTextDirection direction) {
  const kyplat::TFont& font = canvas.Font();
  return {font.Name(), font.Height(), font.Style(), direction, font.Height64(), {}};
}

int WidthWithEllipsis(const kyplat::TCanvas& canvas, std::string_view text) {
  std::string candidate(text);
  candidate += kEllipsis;
  return canvas.TextWidth(candidate);
}

// The next word: up to and including the first space, or the whole source.
std::string_view NextWord(std::string_view source) {
  const std::size_t space = source.find(' ');
  return space == std::string_view::npos ? source : source.substr(0, space + 1);
}

// Characters, not bytes: in UTF-8 a cut never splits a character.
void DropLastCharacter(std::string& text) {
  text.resize(kyplat::PreviousCharacter(text, text.size()));
}

bool FewerThanTwoCharacters(std::string_view text) {
  return kyplat::NextCharacter(text, 0) >= text.size();
}

// The widths of the prefixes of Text (Prefix[i]: bytes [0, i)) when the
// engine's advances are exact and their sum stays in range.
bool ExactPrefixes(const kyplat::TCanvas& canvas, std::string_view text,
                   std::vector<std::int64_t>& prefix) {
  kyplat::TCharacterMeasures measures;
  kyplat::CurrentFontEngine().MeasureCharacters(SpecOf(canvas, canvas.TextDirection()), text, measures);
  if (!measures.Exact) return false;
  prefix.assign(text.size() + 1, 0);
  for (std::size_t i = 0; i < text.size(); ++i) {
    prefix[i + 1] = prefix[i] + measures.Advances[i];
    if (prefix[i + 1] > kSumLimit || prefix[i + 1] < -kSumLimit) return false;
  }
  return true;
}

// The loop "drop the last character until Accept(width of the rest and the
// marker) or fewer than 2 characters are left", one character at a time, on
// the sums of exact advances: the same cut without measuring each candidate.
template <typename TAccept>
std::size_t CutByPrefixes(std::string_view text, const std::vector<std::int64_t>& prefix,
                          std::int64_t marker, TAccept&& accept, int& cutWidth) {
  const std::size_t firstEnd = kyplat::NextCharacter(text, 0);
  std::size_t keep = text.size();
  do {
    keep = kyplat::PreviousCharacter(text, keep);
    cutWidth = static_cast<int>(prefix[keep] + marker);
  } while (!(accept(cutWidth) || keep <= firstEnd || keep == 0));
  return keep;
}

// UTF-8 FitText: the longest run of whole clusters from the front, fewer
// than all, that fits with the marker; the first cluster when none does (none
// for a one-cluster text). Found by a binary search on the summed cluster
// widths, then checked on the shaped text.
std::string FitUtf8(const kyplat::TCanvas& canvas, std::string_view text, int width) {
  const kyplat::TTextDirection direction = kyplat::ParagraphDirection(text);
  kyplat::TFontEngine& engine = kyplat::CurrentFontEngine();
  const kyplat::TFontSpec face = SpecOf(canvas, direction);
  if (engine.TextWidth(face, text) <= width) return std::string(text);
  kyplat::TCharacterMeasures measures;
  engine.MeasureCharacters(face, text, measures);
  std::vector<std::int64_t> prefix(text.size() + 1, 0);
  for (std::size_t i = 0; i < text.size(); ++i) prefix[i + 1] = prefix[i] + measures.Advances[i];
  const std::vector<std::size_t> ends = kyplat::GraphemeEnds(text, kyplat::TTextEncoding::Utf8);
  const std::int64_t marker = engine.TextWidth(face, kEllipsis);
  // Candidates: the ends of clusters 1 .. m-1 (m-1 of them); none fits below
  // the first.
  std::size_t keep = 0;
  if (ends.size() >= 2) {
    const auto last = ends.end() - 1;
    auto it = std::upper_bound(ends.begin(), last, std::int64_t{width} - marker,
                               [&](std::int64_t room, std::size_t end) { return room < prefix[end]; });
    std::size_t index = it == ends.begin() ? 0 : static_cast<std::size_t>(it - ends.begin()) - 1;
    for (int check = 0; !measures.Exact && check < kShapedCutChecks && index > 0; ++check) {
      std::string candidate(text.substr(0, ends[index]));
      candidate += kEllipsis;
      if (engine.TextWidth(face, candidate) <= width) break;
      --index;
    }
    keep = ends[index];
  }
  std::string result(text.substr(0, keep));
  result += kEllipsis;
  return result;
}

}  // namespace

std::string TakeLine(const kyplat::TCanvas& Canvas, std::string& Source, int Width) {
  if (Utf8()) {
    const TWrappedLine first = FirstLine(Canvas, Source, Width);
    std::string line = Source.substr(0, first.Length);
    Source.erase(0, first.Length);
    return line;
  }
  std::string line;
  while (!Source.empty()) {
    const std::string_view word = NextWord(Source);
    std::string candidate = line;
    candidate += word;
    if (Canvas.TextWidth(candidate) < Width) {
      line = std::move(candidate);
      Source.erase(0, word.size());
      continue;
    }
    // A word that does not fit opens the next line, unless it is the first.
    if (!line.empty()) break;

    int cutWidth = 0;
    line = CutWord(Canvas, word, Width, cutWidth);
    Source.erase(0, word.size());
    line += kEllipsis;
    break;
  }
  return line;
}

std::string CutWord(const kyplat::TCanvas& Canvas, std::string_view Word, int Width, int& CutWidth) {
  std::vector<std::int64_t> prefix;
  if (!Word.empty() && ExactPrefixes(Canvas, Word, prefix)) {
    const std::int64_t marker = Canvas.TextWidth(kEllipsis);
    const std::size_t keep = CutByPrefixes(
        Word, prefix, marker, [Width](int w) { return w < Width; }, CutWidth);
    return std::string(Word.substr(0, keep));
  }
  std::string cut(Word);
  // At least one character goes: a trailing space first, then the visible
  // ones, down to a single character (or none for a one-character word).
  do {
    DropLastCharacter(cut);
    CutWidth = WidthWithEllipsis(Canvas, cut);
  } while (!(CutWidth < Width || FewerThanTwoCharacters(cut)));
  return cut;
}

std::string FitText(const kyplat::TCanvas& Canvas, std::string_view Text, int Width) {
  if (Utf8()) return FitUtf8(Canvas, Text, Width);
  std::string result(Text);
  if (Canvas.TextWidth(result) <= Width) return result;
  std::vector<std::int64_t> prefix;
  if (!Text.empty() && ExactPrefixes(Canvas, Text, prefix)) {
    int cutWidth = 0;
    const std::size_t keep = CutByPrefixes(
        Text, prefix, Canvas.TextWidth(kEllipsis), [Width](int w) { return w <= Width; }, cutWidth);
    result.resize(keep);
    result += kEllipsis;
    return result;
  }
  do {
    DropLastCharacter(result);
  } while (!(WidthWithEllipsis(Canvas, result) <= Width || FewerThanTwoCharacters(result)));
  result += kEllipsis;
  return result;
}

}  // namespace kybar
