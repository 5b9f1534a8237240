// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// A state change told straight to AT-SPI, for the states that Qt's own
// AT-SPI bridge (6.4) drops: it passes "checked" (and a window's "active")
// on, and nothing for "expanded", so that a screen reader would never hear a
// group open or close. The signal leaves on the bridge's own connection to
// the accessibility bus (Qt names it "a11y") from the object's path there,
// exactly as the bridge sends "checked". Internal to the Qt backend.

class QAccessibleInterface;

namespace kyqt {

// Sends object:state-changed:STATE (on or off) for the interface; false when
// there is no bridge connection to send it on (no accessibility bus, another
// platform, or a build without Qt's D-Bus module).
bool SendAtSpiStateChange(QAccessibleInterface* iface, const char* state, bool on);

}  // namespace kyqt
