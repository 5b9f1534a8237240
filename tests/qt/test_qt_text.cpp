// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// QString to the bytes of the program's text encoding and back.

#include <gtest/gtest.h>

#include <string>

#include <QString>

#include "backends/qt/qt_text.h"
#include "platform/text/encoding.h"

namespace kyqt {
namespace {

class QtText : public ::testing::Test {
 protected:
  ~QtText() override { kyplat::SetTextEncoding(kyplat::TTextEncoding::Windows1252); }
};

const QString kResume = QString::fromUtf8("r\xC3\xA9sum\xC3\xA9 \xE2\x82\xAC");

TEST_F(QtText, Utf8BothWays) {
  kyplat::SetTextEncoding(kyplat::TTextEncoding::Utf8);
  struct TCase {
    QString Text;
    std::string Bytes;
  };
  const TCase cases[] = {
      {QString(), ""},
      {kResume, "r\xC3\xA9sum\xC3\xA9 \xE2\x82\xAC"},
      {QString::fromUtf8("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"),
       "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
      {QString::fromUtf8("\xE4\xBD\xA0\xE5\xA5\xBD"), "\xE4\xBD\xA0\xE5\xA5\xBD"},
      {QString::fromUtf8("a\xF0\x9F\x98\x80z"), "a\xF0\x9F\x98\x80z"},  // a surrogate pair
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(ToKy(c.Text), c.Bytes) << c.Text.toStdString();
    EXPECT_EQ(ToQt(c.Bytes), c.Text) << c.Text.toStdString();
  }
  // A lone surrogate cannot be written in UTF-8.
  const QChar lone[] = {QChar('a'), QChar(char16_t{0xD800}), QChar('b')};
  EXPECT_EQ(ToKy(QString(lone, 3)), "a\xEF\xBF\xBD" "b");
}

TEST_F(QtText, Utf8InvalidBytesAndControlsBecomeReplacements) {
  kyplat::SetTextEncoding(kyplat::TTextEncoding::Utf8);
  const QString r(QChar::ReplacementCharacter);
  EXPECT_EQ(ToQt("a\xFF" "b"), "a" + r + "b");
  EXPECT_EQ(ToQt("a\xE2\x82"), "a" + r);            // one for the truncated sequence
  EXPECT_EQ(ToQt("\xED\xA0\x80"), r + r + r);       // a surrogate: three bad bytes
  EXPECT_EQ(ToQt("\xC0\xAF"), r + r);               // an overlong '/'
  EXPECT_EQ(ToQt(std::string("x\0\ty", 4)), "x" + r + r + "y");
}

TEST_F(QtText, Windows1252BothWays) {
  EXPECT_EQ(ToKy(kResume), "r\xE9sum\xE9 \x80");
  EXPECT_EQ(ToQt("r\xE9sum\xE9 \x80"), kResume);
  EXPECT_EQ(ToKy(QString::fromUtf8("\xE2\x80\x9COK\xE2\x80\x9D \xC5\xB8")), "\x93OK\x94 \x9F");
  // What the code page cannot hold is a question mark.
  EXPECT_EQ(ToKy(QString::fromUtf8("\xD0\x96 \xE4\xBD\xA0 \xF0\x9F\x98\x80")), "? ? ?");
  const QString r(QChar::ReplacementCharacter);
  EXPECT_EQ(ToQt("\x81\x8D\x8F\x90\x9D"), r + r + r + r + r);
  // Every defined byte comes back as itself.
  for (int byte = 0x20; byte < 0x100; ++byte) {
    const std::string one(1, static_cast<char>(byte));
    const QString text = ToQt(one);
    if (text == r) continue;
    EXPECT_EQ(ToKy(text), one) << byte;
  }
}

}  // namespace
}  // namespace kyqt
