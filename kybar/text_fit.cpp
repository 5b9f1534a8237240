#include "kybar/text_fit.h"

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

    std::string cut(word);
    Source.erase(0, cut.size());
    // At least one character goes: a trailing space first, then the visible
    // ones, down to a single character (or none for a one-character word).
    do {
      cut.pop_back();
    } while (!(WidthWithEllipsis(Canvas, cut) < Width || cut.size() < 2));
    line = std::move(cut);
    line += kEllipsis;
    break;
  }
  return line;
}

std::string FitText(const kyplat::TCanvas& Canvas, std::string_view Text, int Width) {
  std::string result(Text);
  if (Canvas.TextWidth(result) <= Width) return result;
  do {
    if (!result.empty()) result.pop_back();
  } while (!(WidthWithEllipsis(Canvas, result) <= Width || result.size() < 2));
  result += kEllipsis;
  return result;
}

}  // namespace kybar
