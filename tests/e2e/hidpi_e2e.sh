#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the KyBar authors
# End-to-end test of the demonstration on a dense screen: Project1 with
# QT_SCALE_FACTOR=2 on its own Xvfb server. The window is twice its stored
# size in the screen's pixels, the bar draws in them (its blue fills twice
# the width), and a click on "View as a slide show" at its scaled place
# opens the message box.
#
#   hidpi_e2e.sh PROJECT1 X11_CLOSE WORK_DIR
#
# Without a window manager the window opens where the form says, in Qt's
# logical pixels (326, 180), so at (652, 360) on the screen, and its X window
# is exactly the client area.
. "$(dirname "$0")/e2e_lib.sh"

PROJECT1=$1
X11_CLOSE=$2
WORK=$3

readonly SCALE=2
readonly BAR=7AA0E6      # the blue skin's background (first swatch)
readonly FACE=ECE9D8     # clBtnFace: the splitter
readonly CLIENT_W=$((587 * SCALE)) CLIENT_H=$((435 * SCALE))
readonly FORM_LEFT=$((326 * SCALE)) FORM_TOP=$((180 * SCALE))
readonly BAR_W=$((218 * SCALE))

e2e_init "$WORK" hidpi.log
OX=$FORM_LEFT
OY=$FORM_TOP

# bar_width Y: where the splitter's face colour starts on client row Y.
bar_width() {
  row "$1" | awk -v face="$FACE" '
    { c[NR - 1] = $1 }
    END {
      for (x = 0; x + 2 < NR; x++)
        if (c[x] == face && c[x + 1] == face && c[x + 2] == face) { print x; exit }
      print -1
    }'
}

E2E_SCREEN=2048x1536x24 start_xvfb
export QT_SCALE_FACTOR=$SCALE
"$PROJECT1" >"$LOG" 2>&1 &
APP_PID=$!
wait_window Form1

eval "$(xdotool getwindowgeometry --shell "$WID")"
[ "$WIDTH" = $CLIENT_W ] && [ "$HEIGHT" = $CLIENT_H ] ||
  fail "client size ${CLIENT_W}x${CLIENT_H} expected at scale $SCALE, the window is ${WIDTH}x${HEIGHT}"
[ "$X" = $FORM_LEFT ] && [ "$Y" = $FORM_TOP ] ||
  fail "window at $FORM_LEFT,$FORM_TOP expected, it is at $X,$Y"
log "window ${WIDTH}x${HEIGHT} at $X,$Y"

deadline=$((SECONDS + 10))
while :; do
  shot start
  [ "$(px 10 600)" = $BAR ] && [ "$(bar_width 600)" = $BAR_W ] && break
  [ $SECONDS -lt $deadline ] ||
    fail "start: the bar (#$BAR, $BAR_W wide) did not appear within 10 s (see $SHOT; row 600 ends at $(bar_width 600))"
  sleep 0.1
done
wait_stable settled
log "the bar is $BAR_W screen pixels wide"

# The first group's rows at 1 are 20 high from row 48 (the 16-row box or icon
# and the 4-row gap) with the machine's fonts, its items from x 24: three check
# boxes, then "View as a slide show" at rows 108..124. At 2 every one of these
# lengths doubles: rows 216..248 from x 48.
move $((60 * SCALE)) $((116 * SCALE))
sleep 0.2
xdotool click 1 || fail "xdotool click"
box=$(timeout 5 xdotool search --sync --onlyvisible --name '^Project1$' 2>/dev/null | head -n1)
[ -n "$box" ] || fail "item click: no message box titled Project1 within 5 s"
sleep 0.3
shot message-box
return_closes_box "$box" "item click"
log "item click at the scaled place: 'View as a slide show' opened a message box, Return closed it"

close_program "$X11_CLOSE"
e2e_passed
