// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// Fuzz target: the text fitting routines on arbitrary bytes and widths, in
// both text encodings, with the fixed test face. Input: byte 0 the encoding
// (bit 0: UTF-8, else Windows-1252), bytes 1 .. 2 a signed 16-bit width, the
// rest the text.
//
// What must hold for every input:
//   TakeLine, looped until the source is empty, ends (each call takes at
//   least one byte from the front of the source); in Windows-1252 each line
//   is what it took, strictly narrower than the width, or a cut of it (a
//   shorter front part) followed by "..."; in UTF-8 each line is exactly what
//   it took (no text is lost) and ends on a grapheme cluster boundary;
//   FitText returns the text itself when it is at most as wide as the width,
//   else a cut of it followed by "...";
//   no cut splits a character of the encoding (in UTF-8 a grapheme cluster).

#include <algorithm>
#include <cstdint>
#include <vector>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "kybar/text_fit.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/text/encoding.h"
#include "platform/text/font_engine.h"
#include "platform/text/text_breaks.h"

namespace {

kyplat::TBitmap& Paper() {
  static kyplat::TBitmap* paper = [] {
    kyplat::InstallFontEngine(kyplat::CreateFixedTestEngine());
    return new kyplat::TBitmap(8, 8);  // lives for the whole run
  }();
  return *paper;
}

bool StartsWith(std::string_view text, std::string_view front) {
  return text.substr(0, front.size()) == front;
}

// The cut ends on a character boundary of the encoding: walking the text
// character by character reaches it.
bool OnBoundary(std::string_view text, std::size_t at, kyplat::TTextEncoding encoding) {
  if (at == 0) return true;
  if (encoding == kyplat::TTextEncoding::Utf8) {
    const std::vector<std::size_t> ends = kyplat::GraphemeEnds(text, encoding);
    return std::binary_search(ends.begin(), ends.end(), at);
  }
  std::size_t pos = 0;
  while (pos < at) pos = kyplat::NextCharacter(text, pos, encoding);
  return pos == at;
}

// A shorter front part of the whole, cut on a character boundary, and the
// marker.
bool IsCut(std::string_view result, std::string_view whole, kyplat::TTextEncoding encoding) {
  constexpr std::string_view kMarker = "...";
  if (result.size() < kMarker.size() || result.substr(result.size() - kMarker.size()) != kMarker) {
    return false;
  }
  const std::string_view kept = result.substr(0, result.size() - kMarker.size());
  // Only an empty text stays whole under the marker (FitText below width 0).
  return (kept.size() < whole.size() || whole.empty()) && StartsWith(whole, kept) &&
         OnBoundary(whole, kept.size(), encoding);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const kyplat::TCanvas& canvas = Paper().Canvas();
  const auto encoding =
      (data[0] & 1) != 0 ? kyplat::TTextEncoding::Utf8 : kyplat::TTextEncoding::Windows1252;
  kyplat::SetTextEncoding(encoding);
  const auto width = static_cast<std::int16_t>(data[1] | (data[2] << 8));
  const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);

  std::string source = text;
  std::size_t taken = 0;
  std::size_t calls = 0;
  do {
    const std::string before = source;
    const std::string line = kybar::TakeLine(canvas, source, width);
    ++calls;
    FUZZ_CHECK(source.size() < before.size() || before.empty());
    FUZZ_CHECK(before.substr(before.size() - source.size()) == source);  // taken from the front
    const std::string_view took(before.data(), before.size() - source.size());
    // Whole words that fit strictly under the width, or a cut first word.
    if (encoding == kyplat::TTextEncoding::Utf8) {
      FUZZ_CHECK(line == took && OnBoundary(text, taken + took.size(), encoding));
    } else {
      FUZZ_CHECK((before.empty() && line.empty()) ||
                 (line == took && canvas.TextWidth(line) < width) || IsCut(line, took, encoding));
    }
    taken += took.size();
    FUZZ_CHECK(calls <= text.size() + 1);
  } while (!source.empty());
  FUZZ_CHECK(taken == text.size());

  const std::string fitted = kybar::FitText(canvas, text, width);
  FUZZ_CHECK((fitted == text && canvas.TextWidth(text) <= width) || IsCut(fitted, text, encoding));
  kyplat::SetTextEncoding(kyplat::TTextEncoding::Windows1252);
  return 0;
}
