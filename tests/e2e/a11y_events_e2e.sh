#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the KyBar authors
# End-to-end test of what a screen reader hears from the bar, over AT-SPI:
# bar_window (the demonstration window) on its own Xvfb server and session
# bus with the AT-SPI bus, an AT-SPI listener of our own (a11y_e2e.py listen)
# recording the program's events while xdotool and AT-SPI actions drive it:
#   - a group closed and opened by key (Return on its header), by its
#     header's action and by clicks on its header: each change reaches the
#     listener as the header button's expanded state changing;
#   - the items of an opened group come at their own indexes (1 to 7 after
#     the header);
#   - the wheel scrolls the bar: what leaves the view and what comes into it
#     is heard as showing changes, and reads so afterwards.
#
#   a11y_events_e2e.sh BAR_WINDOW X11_CLOSE WORK_DIR
#
# Skips (status 77) without the tools, as a11y_e2e.sh does (a11y_lib.sh).
. "$(dirname "$0")/e2e_lib.sh"
. "$(dirname "$0")/a11y_lib.sh"


a11y_bar_window_test "$0" "$@"
MODEL_WORDS='hot|click|box|check|group|scroll|ready|done|item|header|layout'

key() { xdotool key "$1" || fail "xdotool key $1"; sleep 0.15; }

# expanded NAME 0|1: the listener heard the header button NAME's expanded
# state go to 0 or 1.
expanded() { heard "^object:state-changed:expanded\\|$2\\|0\\|push button\\|$1\\|"; }

# header_at NAME: the middle of the header band NAME as the program last
# printed it, in screen coordinates: "X Y".
header_at() {
  local line
  line=$(grep -a "^header $1 " "$LOG" | tail -n 1)
  [ -n "$line" ] || fail "the program printed no header '$1'"
  echo "$line" | awk -v ox="$OX" -v oy="$OY" '{ n = NF; print ox + int(($(n-3) + $(n-1)) / 2), oy + int(($(n-2) + $n) / 2) }'
}

start_xvfb
a11y_start_bus
"$BAR_WINDOW" >"$LOG" 2>&1 &
APP_PID=$!
APP=$(basename "$BAR_WINDOW")
wait_window Form1
wait_line ready
xdotool windowfocus --sync "$WID" || fail "xdotool windowfocus"
sleep 0.2
# A screen reader looks at the window first: the tree is known.
spy tree "$APP"
listen_start 60

# ---- By key: the bar has the focus on its first header -----------------------

events_mark
mark
key Return
wait_line "group 0 collapsed"
expanded "Picture Tasks" 0
gone=$(events_since | grep -ac '^object:children-changed:remove|' || true)
[ "$gone" -ge 7 ] || fail "closing 'Picture Tasks' removed $gone children, not its 7 items"
log "key: Return closed 'Picture Tasks', heard as its button's expanded state going off"

events_mark
mark
key Return
wait_line "group 0 expanded"
expanded "Picture Tasks" 1
heard '^object:children-changed:add\|7\|'
indexes=$(events_since | awk -F'|' '$1 == "object:children-changed:add" && $4 == "section" { printf "%s ", $2 }')
[ "$indexes" = "1 2 3 4 5 6 7 " ] || fail "the opened group's items came at the indexes '$indexes', not 1 to 7"
log "key: Return opened it again, its items added at 1 to 7"

# ---- By the header's action --------------------------------------------------

events_mark
mark
spy act "$APP" "Other Places" Collapse
wait_line "group 2 collapsed"
expanded "Other Places" 0
events_mark
mark
spy act "$APP" "Other Places" Expand
wait_line "group 2 expanded"
expanded "Other Places" 1
log "action: 'Other Places' closed and opened through its header's actions, each heard"

# ---- By a click on the header ------------------------------------------------

read -r X Y <<<"$(header_at "File and Folder Tasks")"
events_mark
mark
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool click"
wait_line "group 1 collapsed"
expanded "File and Folder Tasks" 0
wait_line layout
read -r X Y <<<"$(header_at "File and Folder Tasks")"
events_mark
mark
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool click"
wait_line "group 1 expanded"
expanded "File and Folder Tasks" 1
log "click: 'File and Folder Tasks' closed and opened by clicks on its header, each heard"

# ---- Scrolling: what leaves the view and what comes into it -----------------

events_mark
mark
xdotool mousemove $((OX + 100)) $((OY + 200)) || fail "xdotool mousemove"
for _ in 1 2 3 4 5; do xdotool click 5 || fail "xdotool wheel"; sleep 0.1; done
wait_line_re "^scroll [0-9]+$"
heard '^object:state-changed:showing\|0\|'
hidden=$HEARD
heard '^object:state-changed:showing\|1\|'
shown=$HEARD
log "wheel: heard '$hidden' and '$shown'"
name=$(echo "$shown" | cut -d'|' -f5)
role=$(echo "$shown" | cut -d'|' -f4)
if [ -n "$name" ]; then
  A11Y_ROLE=$role wait_state "$name" showing
fi

kill "$LISTEN_PID" 2>/dev/null || true
close_program "$X11_CLOSE"
e2e_passed
