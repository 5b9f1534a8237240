// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// Strings between Qt and KyBar. Captions, hints and every other text of the
// platform layer and the bar are byte strings in the program's text encoding
// (kyplat::TextEncoding(): Windows-1252 unless the program chose UTF-8); these
// convert a QString to those bytes and back, so a Qt program can write
//
//   group->SetCaption(kyqt::ToKy(tr("Dateien und Ordner")));

#include <string>

#include <QString>
#include "kybar_export.h"

namespace kyqt {

// The bytes of Text in the current encoding: UTF-8 (a lone surrogate becomes
// U+FFFD), or Windows-1252 with '?' for every character it cannot hold.
KYBAR_EXPORT std::string ToKy(const QString& text);

// Bytes in the current encoding as a QString. An invalid UTF-8 sequence, a
// byte Windows-1252 leaves undefined and a control character become U+FFFD,
// as the font engines draw them as a box.
KYBAR_EXPORT QString ToQt(const std::string& text);

}  // namespace kyqt
