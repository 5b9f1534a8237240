#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the KyBar authors
# End-to-end test of the bar in a real X window: starts bar_window (the
# demonstration window with its sample content) on its own Xvfb server and
# uses the bar as a person would, with xdotool: hovers an item, clicks it and
# closes the message box, ticks a check box, closes a group by its header and
# turns the wheel. What reaches the model comes from the lines the program
# prints; what the window shows from screenshots.
#
#   bar_window_e2e.sh BAR_WINDOW X11_CLOSE WORK_DIR
#
# KY_E2E_TRACE=1 traces every command with a time stamp; KY_E2E_KEEP=1 keeps
# the screenshots of a run that passed.
#
# The window opens where the form says (326, 180) with a 587 x 435 client
# area; the bar is its left 218 pixels. The program prints every menu item's
# rectangle and every header's band in client coordinates at the start.
. "$(dirname "$0")/e2e_lib.sh"

BAR_WINDOW=$1
X11_CLOSE=$2
WORK=$3

readonly CLIENT_W=587 CLIENT_H=435
readonly FORM_LEFT=326 FORM_TOP=180
readonly NOTCH=48   # pixels a wheel notch scrolls

e2e_init "$WORK" bar_window.log
OX=$FORM_LEFT
OY=$FORM_TOP

# The program's own lines (the rest of its log is left out of the checks).
MODEL_WORDS='hot|click|box|check|group|scroll|ready|done'

# centre KIND CAPTION: the centre "X Y" of an item's rectangle or a header's
# band, as the program printed it.
centre() {
  local line
  line=$(grep -a "^$1 $2 [-0-9]* [-0-9]* [-0-9]* [-0-9]*\$" "$LOG" | head -n1)
  [ -n "$line" ] || fail "the program printed no $1 '$2'"
  echo "$line" | awk '{ n = NF; print int(($(n-3) + $(n-1)) / 2), int(($(n-2) + $n) / 2) }'
}

# close_box ID: the message box of item ID is open (its window is titled with
# the application's title) and stays open until Return, pressed with the
# keyboard focus on it (there is no window manager to give it the focus),
# closes it.
close_box() {
  local box
  box=$(timeout 5 xdotool search --sync --name '^Project1$' 2>/dev/null | head -n1)
  [ -n "$box" ] || fail "no message box within 5 s of the click on item $1"
  sleep 0.3
  no_line "box closed $1"
  xdotool windowfocus --sync "$box" || fail "xdotool windowfocus"
  xdotool key Return || fail "xdotool key Return"
  wait_line "box closed $1"
}

click() { xdotool click 1 || fail "xdotool click"; }

# ---- The program --------------------------------------------------------------

start_xvfb
"$BAR_WINDOW" >"$LOG" 2>&1 &
APP_PID=$!
wait_window Form1
wait_line ready   # the mark is still at the start

# ---- Hover: the item under the pointer is hot and looks it -------------------

read -r SX SY <<<"$(centre item 'View as a slide show')"
move 5 5
wait_stable before-hover
before=$(crop_sig 150 16 24 $((SY - 8)))
mark
move "$SX" "$SY"
wait_line "hot View as a slide show"
wait_stable hover
[ "$(crop_sig 150 16 24 $((SY - 8)))" != "$before" ] || fail "hover: the hot item looks as it did"
log "hover: 'View as a slide show' is hot and drawn so"

# ---- An item click and its message box --------------------------------------

mark
click
wait_line "click 4"
close_box 4
log "click: item 4 reported, its message box closed with Return"

# ---- Check boxes: the first ticks; the disabled third does nothing ------------

read -r CX CY <<<"$(centre item 'Test OF check Box #3')"
mark
move "$CX" "$CY"
click
sleep 0.5
no_line "click 3"
no_line "check 3 off"
read -r CX CY <<<"$(centre item 'Test OF check Box #2')"
mark
move "$CX" "$CY"
click
wait_line "check 2 off"
wait_line "click 2"
close_box 2
log "check boxes: the disabled one ignores the click, the second one clears and reports"

# ---- A header click closes the group, animated -------------------------------

read -r HX HY <<<"$(centre header 'File and Folder Tasks')"
mark
move "$HX" "$HY"
click
wait_line "group 1 collapsed"
wait_stable collapsed
log "header: 'File and Folder Tasks' closed"

# ---- The wheel scrolls the bar ------------------------------------------------

mark
move 100 300
xdotool click 5 || fail "xdotool click 5"
wait_line "scroll $NOTCH"
log "wheel: one notch down scrolled the bar by $NOTCH"

close_program "$X11_CLOSE"
e2e_passed
