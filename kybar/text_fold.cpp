// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// Folding text for the pane's find (text_fold_p.h).

#include "kybar/text_fold_p.h"

#include "platform/text/encoding.h"

namespace kybar {

namespace {

// U+00C0 .. U+00FF and U+0100 .. U+017F: the base letter, or '.' for a
// character that stands for itself (lower-cased where it has a small form).
constexpr std::string_view kLatin1 =
    "aaaaaa.ceeeeiiiidnooooo.ouuuuy.."
    "aaaaaa.ceeeeiiiidnooooo.ouuuuy.y";
constexpr std::string_view kLatinA =
    "aaaaaaccccccccdd" "ddeeeeeeeeeegggg" "gggghhhhiiiiiiii" "iiiijjkkklllllll"
    "lllnnnnnnnnnoooo" "oooorrrrrrssssss" "sstttttt" "uuuuuuuu" "uuuuwwyyyzzzzzzs";
static_assert(kLatin1.size() == 64 && kLatinA.size() == 128);

// 0: dropped.
char32_t FoldCharacter(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c < 0xC0) return c;
  if (c <= 0xFF) {
    const char base = kLatin1[c - 0xC0];
    if (base != '.') return static_cast<unsigned char>(base);
    return c == 0xC6 || c == 0xDE ? c + 32 : c;  // Æ, Þ
  }
  if (c <= 0x17F) return static_cast<unsigned char>(kLatinA[c - 0x100]);
  if (c >= 0x300 && c <= 0x36F) return 0;
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

}  // namespace

TFoldedText FoldText(std::string_view text) {
  TFoldedText folded;
  folded.Text.reserve(text.size());
  folded.Offsets.reserve(text.size() + 1);
  std::size_t pos = 0;
  while (pos < text.size()) {
    const kyplat::TCharacter ch = kyplat::DecodeCharacter(text, pos);
    const std::size_t next = pos + ch.Size;
    const char32_t f = FoldCharacter(ch.Code);
    if (f != 0) {
      folded.Text.push_back(f);
      folded.Offsets.push_back(pos);
    }
    pos = next;
  }
  folded.Offsets.push_back(text.size());
  return folded;
}

bool FindFolded(const TFoldedText& text, const std::u32string& needle, std::size_t& begin,
                std::size_t& end) {
  if (needle.empty()) return false;
  const std::size_t at = text.Text.find(needle);
  if (at == std::u32string::npos) return false;
  begin = text.Offsets[at];
  // The match ends where the character after it starts (marks dropped from
  // inside it stay with it).
  end = text.Offsets[at + needle.size()];
  return true;
}

}  // namespace kybar
