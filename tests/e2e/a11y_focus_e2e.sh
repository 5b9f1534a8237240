#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the KyBar authors
# End-to-end test of the keyboard focus as a screen reader hears it, over
# AT-SPI, in a Qt program of its own (host_window: a line edit "Search", the
# bar as a widget with the group "Tasks", a button "Apply"): Tab from the
# edit into the bar, Tab out to the button, Shift+Tab back into the bar and
# Shift+Tab out to the edit, pressed with xdotool while an AT-SPI listener of
# our own records the focus events. Each time the last focus event must name
# what has the keyboard focus: the header's button "Tasks" inside the bar
# (never the bar's widget itself after it), the button, the edit (and
# nothing of the bar after the edit's).
#
#   a11y_focus_e2e.sh HOST_WINDOW X11_CLOSE WORK_DIR
#
# Skips (status 77) without the tools, as a11y_e2e.sh does (a11y_lib.sh).
. "$(dirname "$0")/e2e_lib.sh"
. "$(dirname "$0")/a11y_lib.sh"

HOST_WINDOW=$1
X11_CLOSE=$2
WORK=$3

readonly CLIENT_W=260 CLIENT_H=320

a11y_require_tools
a11y_session "$0" "$@"

e2e_init "$WORK" host_window.log
MODEL_WORDS='focus|clicked|ready'

key() { xdotool key "$1" || fail "xdotool key $1"; }

# focus_ends ROLE NAME: the focus events since events_mark settle on ROLE
# NAME (at most 5 s) and nothing else comes after it within half a second.
focus_ends() {
  local deadline=$((SECONDS + 5)) last
  while :; do
    last=$(last_focus)
    [ "$last" = "$1|$2" ] && break
    [ $SECONDS -lt $deadline ] ||
      fail "the last focus event names '$last', not '$1|$2'; heard: $(events_since | grep -a '^focus:' | tr '\n' ';')"
    sleep 0.1
  done
  sleep 0.5
  last=$(last_focus)
  [ "$last" = "$1|$2" ] ||
    fail "after '$1|$2' a focus event named '$last'; heard: $(events_since | grep -a '^focus:' | tr '\n' ';')"
}

start_xvfb
a11y_start_bus
"$HOST_WINDOW" >"$LOG" 2>&1 &
APP_PID=$!
APP=$(basename "$HOST_WINDOW")
wait_window Host
wait_line ready
xdotool windowfocus --sync "$WID" || fail "xdotool windowfocus"
sleep 0.3
spy tree "$APP"
listen_start 40

events_mark
mark
key Tab
wait_line "focus bar"
focus_ends "push button" Tasks
log "Tab into the bar: the last focus event is the header's button 'Tasks'"

events_mark
mark
key Tab
wait_line "focus Apply"
focus_ends "push button" Apply
log "Tab out of the bar: the button 'Apply'"

events_mark
mark
key shift+Tab
wait_line "focus bar"
focus_ends "push button" Tasks
log "Shift+Tab back into the bar: 'Tasks' again"

events_mark
mark
key shift+Tab
wait_line "focus Search"
focus_ends text Search
bar=$(events_since | awk -F'|' '/^focus:/ { last = $4 "|" $5 } END { print last }')
log "Shift+Tab out to the edit: the last focus event is '$bar', nothing of the bar after it"

kill "$LISTEN_PID" 2>/dev/null || true
close_program "$X11_CLOSE"
e2e_passed
