// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// What the desktop says about the program's behaviour beyond colours and
// fonts, read once when the Qt backend is installed. Internal to the Qt
// backend.
//
// Reduced motion. Qt 6.4 has no setting of its own for it, so it is read
// where Linux desktops keep it, in this order; the first that says anything
// decides:
//   1. the environment variable KYBAR_REDUCED_MOTION: "1", "true", "yes" or
//      "on" for reduced motion, "0", "false", "no" or "off" against;
//   2. GTK's "gtk-enable-animations" in the [Settings] group of settings.ini,
//      looked up in $XDG_CONFIG_HOME (else ~/.config), then each folder of
//      $XDG_CONFIG_DIRS (else /etc/xdg), then /etc, each under gtk-4.0 and
//      then gtk-3.0: false or 0 there is reduced motion.
// Nothing found: the application's setting stays as it is (off).

#include <optional>
#include <string>
#include <string_view>

namespace kyqt {

// The reduced-motion wish of the desktop, or nothing when it says none.
std::optional<bool> DesktopReducedMotion();

// The value of gtk-enable-animations in the text of a settings.ini, as
// reduced motion (true when animations are off), or nothing when the text
// does not set it. Keys outside [Settings] are not read; later lines win.
std::optional<bool> ReducedMotionFromGtkSettings(std::string_view ini);

// A yes/no word of the environment variable, or nothing for anything else.
std::optional<bool> ParseSwitch(std::string_view word);

}  // namespace kyqt
