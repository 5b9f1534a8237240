// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// What the Qt backend reads from the desktop for reduced motion: the
// environment variable's words and GTK's settings.ini.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "backends/qt/qt_desktop_p.h"

namespace kyqt::testing {
namespace {

TEST(QtDesktop, GtkEnableAnimationsInSettingsIniIsReducedMotionWhenOff) {
  const struct {
    const char* Ini;
    std::optional<bool> Reduced;
  } rows[] = {
      {"[Settings]\ngtk-enable-animations=false\n", true},
      {"[Settings]\ngtk-enable-animations = 0\n", true},
      {"[Settings]\ngtk-enable-animations=true\n", false},
      {"[Settings]\r\ngtk-enable-animations=1\r\n", false},
      {"[Settings]\ngtk-theme-name=Adwaita\n", std::nullopt},
      {"", std::nullopt},
      // Only the [Settings] group counts, the last line wins, comments and
      // words GTK does not take are passed over.
      {"[Other]\ngtk-enable-animations=false\n", std::nullopt},
      {"[Settings]\ngtk-enable-animations=false\ngtk-enable-animations=true\n", false},
      {"[Settings]\n# gtk-enable-animations=false\ngtk-enable-animations=maybe\n", std::nullopt},
      {"[Settings]\ngtk-enable-animations=false", true},  // no final newline
  };
  for (const auto& r : rows) EXPECT_EQ(ReducedMotionFromGtkSettings(r.Ini), r.Reduced) << r.Ini;
}

TEST(QtDesktop, TheEnvironmentWordsAreTheUsualSwitches) {
  for (const char* on : {"1", "true", "YES", " on "}) EXPECT_EQ(ParseSwitch(on), true) << on;
  for (const char* off : {"0", "False", "no", "off"}) EXPECT_EQ(ParseSwitch(off), false) << off;
  for (const char* other : {"", "2", "reduce"}) EXPECT_EQ(ParseSwitch(other), std::nullopt) << other;
}

}  // namespace
}  // namespace kyqt::testing
