// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include <gtest/gtest.h>

#include "platform/text/code_page.h"

namespace kyplat {
namespace {

TEST(CodePage, MapsWindows1252) {
  struct TCase {
    std::uint8_t Byte;
    char32_t Expected;
  };
  // An expected 0 means the byte has no character, which is also the answer for byte 0x00. Rows
  // sit on both sides of each range border, such as 0x1F and 0x20 or 0x9F and 0xA0.
  const TCase cases[] = {
      {0x00, 0},      {0x09, 0},      {0x1F, 0},      {0x20, 0x20},   {0x41, 0x41},
      {0x7E, 0x7E},   {0x7F, 0},      {0x80, 0x20AC}, {0x81, 0},      {0x82, 0x201A},
      {0x85, 0x2026}, {0x8A, 0x0160}, {0x8C, 0x0152}, {0x8D, 0},      {0x8E, 0x017D},
      {0x8F, 0},      {0x90, 0},      {0x91, 0x2018}, {0x96, 0x2013}, {0x97, 0x2014},
      {0x99, 0x2122}, {0x9C, 0x0153}, {0x9D, 0},      {0x9E, 0x017E}, {0x9F, 0x0178},
      {0xA0, 0xA0},   {0xC4, 0xC4},   {0xE9, 0xE9},   {0xFF, 0xFF},
  };
  // The cast to int makes the stream print the byte as a hex number instead of a raw character.
  for (const TCase& c : cases)
    EXPECT_EQ(CodePageToUnicode(c.Byte), c.Expected) << "byte 0x" << std::hex << int{c.Byte};
}

TEST(CodePage, ExactlyControlsAndFiveUndefinedBytesHaveNoCharacter) {
  int without = 0;
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and never end the loop.
  for (int b = 0; b < 256; ++b) {
    const char32_t code = CodePageToUnicode(static_cast<std::uint8_t>(b));
    if (code == 0) {
      ++without;
      continue;
    }
    // Everything outside 0x80-0x9F is Latin-1.
    if (b < 0x80 || b >= 0xA0) {
      EXPECT_EQ(code, static_cast<char32_t>(b)) << b;
    }
  }
  // 0x00-0x1F, then 0x7F, then 0x81, 0x8D, 0x8F, 0x90 and 0x9D: 38 in total.
  EXPECT_EQ(without, 32 + 1 + 5);
}

}  // namespace
}  // namespace kyplat
