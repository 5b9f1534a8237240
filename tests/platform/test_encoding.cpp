// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The text encodings: Windows-1252 one byte a character, UTF-8 with invalid
// sequences replaced per maximal subpart; stepping forward and back visits the
// same boundaries and never leaves the string.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/text/encoding.h"

namespace kyplat {
namespace {

// Runs first in this program: nothing has chosen an encoding yet.
TEST(TextEncoding, DefaultsToWindows1252UntilAProgramChooses) {
  EXPECT_EQ(TextEncoding(), TTextEncoding::Windows1252);
  EXPECT_FALSE(TextEncodingChosen());
  SetTextEncoding(TTextEncoding::Utf8);
  EXPECT_EQ(TextEncoding(), TTextEncoding::Utf8);
  EXPECT_TRUE(TextEncodingChosen());
  EXPECT_EQ(NextCharacter("\xC3\xA9", 0), 2u);
  // Choosing the default is a choice too.
  SetTextEncoding(TTextEncoding::Windows1252);
  EXPECT_TRUE(TextEncodingChosen());
  EXPECT_EQ(NextCharacter("\xC3\xA9", 0), 1u);
}

struct TPiece {
  char32_t Code;  // 0xFFFD with Valid false for an invalid one
  std::size_t Size;
  bool Valid;
};

constexpr char32_t kBad = kReplacementCharacter;

std::vector<TPiece> Forward(std::string_view text, TTextEncoding encoding) {
  std::vector<TPiece> pieces;
  for (std::size_t pos = 0; pos < text.size();) {
    const TCharacter c = DecodeCharacter(text, pos, encoding);
    pieces.push_back({c.Code, c.Size, c.Valid});
    if (c.Size == 0 || pos + c.Size > text.size()) {
      ADD_FAILURE() << "size " << c.Size << " at " << pos;
      break;
    }
    EXPECT_EQ(NextCharacter(text, pos, encoding), pos + c.Size);
    pos += c.Size;
  }
  return pieces;
}

std::vector<std::size_t> Boundaries(std::string_view text, TTextEncoding encoding, bool backward) {
  std::vector<std::size_t> list;
  if (backward) {
    for (std::size_t end = text.size(); end > 0; end = PreviousCharacter(text, end, encoding))
      list.insert(list.begin(), end);
  } else {
    for (std::size_t pos = 0; pos < text.size();) list.push_back(pos = NextCharacter(text, pos, encoding));
  }
  return list;
}

TEST(TextEncoding, Utf8CharactersAndMaximalSubparts) {
  struct TCase {
    std::string Bytes;
    std::vector<TPiece> Pieces;
  };
  const TCase cases[] = {
      {"A", {{'A', 1, true}}},
      {std::string("\0", 1), {{0, 1, true}}},  // controls are characters
      {"\xC3\xA9", {{0xE9, 2, true}}},
      {"\xE2\x82\xAC", {{0x20AC, 3, true}}},
      {"\xF0\x9F\x98\x80", {{0x1F600, 4, true}}},
      {"\xEF\xBB\xBF", {{0xFEFF, 3, true}}},
      {"\xED\x9F\xBF", {{0xD7FF, 3, true}}},            // the last before the surrogates
      {"\xF4\x8F\xBF\xBF", {{0x10FFFF, 4, true}}},      // the last code point
      {"\xE0\xA0\x80", {{0x800, 3, true}}},             // the first three-byte one
      {"\xF0\x90\x80\x80", {{0x10000, 4, true}}},       // the first four-byte one
      // Truncated at the end of the string: the lead and what came of it.
      {"a\xC3", {{'a', 1, true}, {kBad, 1, false}}},
      {"\xE2\x82", {{kBad, 2, false}}},
      {"\xF0\x9F\x98", {{kBad, 3, false}}},
      // Truncated before another character.
      {"\xE2\x82" "A", {{kBad, 2, false}, {'A', 1, true}}},
      {"\xC3\xE2\x82\xAC", {{kBad, 1, false}, {0x20AC, 3, true}}},
      // Stray continuation bytes, one character each.
      {"\x80\xBF", {{kBad, 1, false}, {kBad, 1, false}}},
      {"\xC3\xA9\xA9", {{0xE9, 2, true}, {kBad, 1, false}}},
      // Overlong forms: the lead is no start of a well-formed sequence.
      {"\xC0\x80", {{kBad, 1, false}, {kBad, 1, false}}},
      {"\xC1\xBF", {{kBad, 1, false}, {kBad, 1, false}}},
      {"\xE0\x9F\xBF", {{kBad, 1, false}, {kBad, 1, false}, {kBad, 1, false}}},
      {"\xF0\x8F\xBF\xBF", {{kBad, 1, false}, {kBad, 1, false}, {kBad, 1, false}, {kBad, 1, false}}},
      // Surrogates U+D800 and U+DFFF.
      {"\xED\xA0\x80", {{kBad, 1, false}, {kBad, 1, false}, {kBad, 1, false}}},
      {"\xED\xBF\xBF", {{kBad, 1, false}, {kBad, 1, false}, {kBad, 1, false}}},
      // Past U+10FFFF, and bytes that never occur.
      {"\xF4\x90\x80\x80", {{kBad, 1, false}, {kBad, 1, false}, {kBad, 1, false}, {kBad, 1, false}}},
      {"\xF5\x80", {{kBad, 1, false}, {kBad, 1, false}}},
      {"\xFF\xFE", {{kBad, 1, false}, {kBad, 1, false}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Bytes));
    const std::vector<TPiece> pieces = Forward(c.Bytes, TTextEncoding::Utf8);
    ASSERT_EQ(pieces.size(), c.Pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      EXPECT_EQ(pieces[i].Code, c.Pieces[i].Code) << i;
      EXPECT_EQ(pieces[i].Size, c.Pieces[i].Size) << i;
      EXPECT_EQ(pieces[i].Valid, c.Pieces[i].Valid) << i;
    }
    EXPECT_EQ(CharacterCount(c.Bytes, TTextEncoding::Utf8), c.Pieces.size());
    EXPECT_EQ(Boundaries(c.Bytes, TTextEncoding::Utf8, true),
              Boundaries(c.Bytes, TTextEncoding::Utf8, false));
  }
}

TEST(TextEncoding, Windows1252IsOneByteACharacter) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(CharacterCount(all, TTextEncoding::Windows1252), 256u);
  for (std::size_t pos = 0; pos < all.size(); ++pos) {
    EXPECT_EQ(NextCharacter(all, pos, TTextEncoding::Windows1252), pos + 1);
    EXPECT_EQ(PreviousCharacter(all, pos + 1, TTextEncoding::Windows1252), pos);
    EXPECT_EQ(DecodeCharacter(all, pos, TTextEncoding::Windows1252).Size, 1u);
  }
  const struct {
    std::uint8_t Byte;
    char32_t Code;
    bool Valid;
  } cases[] = {{'A', 'A', true},   {0x0A, 0x0A, true},   {0x7F, 0x7F, true},  {0x80, 0x20AC, true},
               {0x81, kBad, false}, {0x8D, kBad, false}, {0x9D, kBad, false}, {0x9F, 0x0178, true},
               {0xC3, 0xC3, true},  {0xFF, 0xFF, true}};
  for (const auto& c : cases) {
    const TCharacter d = DecodeCharacter(all, c.Byte, TTextEncoding::Windows1252);
    EXPECT_EQ(d.Code, c.Code) << int{c.Byte};
    EXPECT_EQ(d.Valid, c.Valid) << int{c.Byte};
  }
}

TEST(TextEncoding, PositionsAtTheEndStayThere) {
  for (TTextEncoding e : {TTextEncoding::Windows1252, TTextEncoding::Utf8}) {
    EXPECT_EQ(NextCharacter("ab", 2, e), 2u);
    EXPECT_EQ(NextCharacter("ab", 7, e), 2u);
    EXPECT_EQ(PreviousCharacter("ab", 0, e), 0u);
    EXPECT_EQ(PreviousCharacter("", 0, e), 0u);
    EXPECT_EQ(DecodeCharacter("ab", 2, e).Size, 0u);
    EXPECT_FALSE(DecodeCharacter("", 0, e).Valid);
  }
  // A view that ends inside a character never reads on: the lead is cut short.
  const std::string whole = "\xE2\x82\xAC";
  EXPECT_EQ(DecodeCharacter(std::string_view(whole).substr(0, 2), 0, TTextEncoding::Utf8).Size, 2u);
}

// Random bytes biased towards UTF-8's interesting ones: every character has a
// size inside the string, stepping back visits the forward boundaries, and the
// valid characters written out again give back their own bytes.
TEST(TextEncoding, Utf8RandomBytesStepConsistently) {
  const std::uint8_t interesting[] = {0x41, 0x20, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC2,
                                      0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
  std::mt19937 random(1252u);
  std::uniform_int_distribution<std::size_t> pick(0, sizeof interesting - 1);
  std::uniform_int_distribution<int> length(0, 12);
  for (int round = 0; round < 5000; ++round) {
    std::string text;
    for (int n = length(random); n > 0; --n) text += static_cast<char>(interesting[pick(random)]);
    SCOPED_TRACE(::testing::PrintToString(text));
    ASSERT_EQ(Boundaries(text, TTextEncoding::Utf8, true), Boundaries(text, TTextEncoding::Utf8, false));
    std::size_t pos = 0;
    for (const TPiece& p : Forward(text, TTextEncoding::Utf8)) {
      if (p.Valid) {
        std::string again;
        AppendUtf8(again, p.Code);
        EXPECT_EQ(again, text.substr(pos, p.Size));
      }
      pos += p.Size;
    }
  }
}

TEST(TextEncoding, AppendUtf8ReplacesWhatIsNoCharacter) {
  std::string out;
  AppendUtf8(out, 0xE9);
  AppendUtf8(out, 0xD800);
  AppendUtf8(out, 0x110000);
  AppendUtf8(out, 0x10FFFF);
  EXPECT_EQ(out, "\xC3\xA9\xEF\xBF\xBD\xEF\xBF\xBD\xF4\x8F\xBF\xBF");
}

}  // namespace
}  // namespace kyplat
