// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "kybar/text_fit.h"

#include "kybar/text_wrap_p.h"
#include "platform/text/encoding.h"

namespace kybar {

namespace {

constexpr std::string_view kEllipsis = "...";

int WidthWithEllipsis(const kyplat::TCanvas& canvas, const std::string& text) {
  std::string candidate = text;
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

}  // namespace

std::string TakeLine(const kyplat::TCanvas& Canvas, std::string& Source, int Width) {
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
  std::string result(Text);
  if (Canvas.TextWidth(result) <= Width) return result;
  do {
    DropLastCharacter(result);
  } while (!(WidthWithEllipsis(Canvas, result) <= Width || FewerThanTwoCharacters(result)));
  result += kEllipsis;
  return result;
}

}  // namespace kybar
