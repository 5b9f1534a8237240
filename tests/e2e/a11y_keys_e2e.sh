#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the KyBar authors
# End-to-end test of the bar driven by the keyboard alone while assistive
# technology listens: bar_window on its own Xvfb server and session bus with
# the AT-SPI bus, the window given the keyboard focus (the bar has it from
# the start, on its first header), then Down (the first check box) and
# Space, pressed with xdotool. After Down AT-SPI must read the first check box as focused; Space
# must toggle it and report as a click does (Return closes the message box),
# and AT-SPI then reads it as checked.
#
#   a11y_keys_e2e.sh BAR_WINDOW X11_CLOSE WORK_DIR
#
# Skips (status 77) without the tools, as a11y_e2e.sh does (a11y_lib.sh).
. "$(dirname "$0")/e2e_lib.sh"
. "$(dirname "$0")/a11y_lib.sh"

# The first check box's caption as AT-SPI gives it: its bytes in
# Windows-1252, the five 0x81 that the code page leaves out as U+FFFD.
readonly FIRST_CHECK=$'\xc3\xad\xc3\x93\xc3\x94\xc3\xad\xc3\x93\xc3\x94\xc3\xad\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd #1'

a11y_bar_window_test "$0" "$@"
MODEL_WORDS='hot|click|box|check|group|scroll|ready|done'

key() { xdotool key "$1" || fail "xdotool key $1"; sleep 0.15; }

start_xvfb
a11y_start_bus
"$BAR_WINDOW" >"$LOG" 2>&1 &
APP_PID=$!
APP=$(basename "$BAR_WINDOW")
wait_window Form1
wait_line ready
# There is no window manager: the window takes the keyboard focus itself.
xdotool windowfocus --sync "$WID" || fail "xdotool windowfocus"
sleep 0.2

mark
# The bar has the keyboard focus when the window opens (its first header).
key Down
# The keyboard is on the first check box, and assistive technology hears so.
wait_state "$FIRST_CHECK" focused
has_state checked "$SPY_OUT" && fail "the first check box reads as checked before Space"
key space
wait_line "check 1 on"
wait_line "click 1"
box=$(timeout 5 xdotool search --sync --name "^Project1$" 2>/dev/null | head -n1)
[ -n "$box" ] || fail "no message box after Space on the first check box"
xdotool windowfocus --sync "$box" && xdotool key Return || fail "could not close the message box"
wait_line "box closed 1"
wait_state "$FIRST_CHECK" checked
log "keys: Down, Space ticked the first check box and reported 1"

close_program "$X11_CLOSE"
e2e_passed
