#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the KyBar authors
# End-to-end test of the demonstration program: starts Project1 on its own
# Xvfb server and uses it as a person would, with xdotool, reading the screen
# with ImageMagick's import.
#
#   project1_e2e.sh PROJECT1 X11_CLOSE WORK_DIR
#
# PROJECT1   the demonstration program
# X11_CLOSE  the helper that asks a window to close (WM_DELETE_WINDOW)
# WORK_DIR   screenshots and the program's output go here; they are kept when
#            a check fails (or always with KY_E2E_KEEP=1)
#
# KY_E2E_TRACE=1 traces every command with a time stamp.
#
# There is no window manager: the window opens where the form says (326, 180)
# and its X window is exactly the client area, so client point (x, y) is
# screen point (326 + x, 180 + y). Every wait is bounded; the whole run takes
# a few seconds.
. "$(dirname "$0")/e2e_lib.sh"

PROJECT1=$1
X11_CLOSE=$2
WORK=$3

# Colours and sizes of the window as the stored form and the blue skin give them.
readonly BAR=7AA0E6      # the blue skin's background (first swatch)
readonly BODY=EDF2FF     # the blue skin's body colour (second swatch)
readonly FACE=ECE9D8     # clBtnFace: the form and the splitter
readonly CLIENT_W=587 CLIENT_H=435
readonly FORM_LEFT=326 FORM_TOP=180

e2e_init "$WORK" project1.log
OX=$FORM_LEFT
OY=$FORM_TOP

# ---- Screen reading (shot, px, row, count_colour, crop_sig in e2e_lib.sh) ---

# window_sig: a digest of the client area of SHOT at the start-up layout
# (bar 218 wide), TrackBar1 left out: Qt's Fusion style draws the slider's
# tick marks in its highlight or its plain outline colour depending on hover
# state that a repaint picks up at random moments, nothing the program sets.
window_sig() {
  convert "$SHOT" -crop "${CLIENT_W}x${CLIENT_H}+${OX}+${OY}" +repage \
    -fill black -draw "rectangle 229,136 378,180" -depth 8 rgb:- | md5sum | cut -c1-32
}

# bar_width Y: the bar's width read from client row Y of SHOT: the bar ends
# where the splitter starts, three pixels of the form's face colour that the
# bar's picture never shows at its right edge. -1 if the row shows no
# splitter.
bar_width() {
  row "$1" | awk -v face="$FACE" '
    { c[NR - 1] = $1 }
    END {
      for (x = 0; x + 2 < NR; x++)
        if (c[x] == face && c[x + 1] == face && c[x + 2] == face) { print x; exit }
      print -1
    }'
}

# wait_width NAME WIDTH: screenshots until the bar is WIDTH wide on three rows
# (top, middle, bottom), at most 5 s; fails with what it saw otherwise.
wait_width() {
  local name=$1 want=$2 deadline=$((SECONDS + 5)) a b c
  while :; do
    shot "$name"
    a=$(bar_width 2) b=$(bar_width 217) c=$(bar_width 432)
    if [ "$a" = "$want" ] && [ "$b" = "$want" ] && [ "$c" = "$want" ]; then return 0; fi
    [ $SECONDS -lt $deadline ] || fail "$name: bar width $want expected, rows 2/217/432 show $a/$b/$c (see $SHOT)"
    sleep 0.1
  done
}

# ---- The display and the program --------------------------------------------

start_xvfb

# The program takes no command line: Qt's own options given to it change
# nothing, so the window below still opens where and as large as the form says.
"$PROJECT1" -geometry 300x200+10+10 -reverse >"$LOG" 2>&1 &
APP_PID=$!
wait_window Form1

# ---- The window as it opens -------------------------------------------------

eval "$(xdotool getwindowgeometry --shell "$WID")"
[ "$WIDTH" = $CLIENT_W ] && [ "$HEIGHT" = $CLIENT_H ] ||
  fail "client size ${CLIENT_W}x${CLIENT_H} expected, the window is ${WIDTH}x${HEIGHT}"
[ "$X" = $FORM_LEFT ] && [ "$Y" = $FORM_TOP ] ||
  fail "window at $FORM_LEFT,$FORM_TOP expected (no window manager), it is at $X,$Y"
OX=$X OY=$Y

# Qt maps the window before the first picture is there; wait for the bar,
# then for the end of anything the program animates at start-up.
deadline=$((SECONDS + 10))
while :; do
  shot start
  [ "$(px 5 300)" = $BAR ] && [ "$(bar_width 300)" = 218 ] && break
  [ $SECONDS -lt $deadline ] || fail "start: the bar (#$BAR, 218 wide) did not appear within 10 s (see $SHOT)"
  sleep 0.1
done
wait_stable reference
# The picture to come back to after the splitter's round trip.
REFERENCE_SHOT=$SHOT
REFERENCE=$(window_sig)

wait_width start 218
# The groups keep 12 pixels off the bar's left edge: that strip shows the
# bar's background from top to bottom, whatever the content.
margin_is_bar() {
  local n
  n=$(count_colour $BAR 12 $CLIENT_H 0 0)
  [ "$n" = $((12 * CLIENT_H)) ] || fail "$1: only $n of the left margin's $((12 * CLIENT_H)) pixels show the bar's #$BAR (see $SHOT)"
}
margin_is_bar start
# The sample content after the unfold: the first group's body (from row 40,
# its first item from row 48 at x 24) in the blue skin's body colour; its
# 32 x 32 icon at (12, 8), whose picture rises above the header band (from
# row 17) into rows that would otherwise show only the background; the
# content taller than the window, so the scroll bar takes the bar's right 17
# columns.
[ "$(px 20 45)" = $BODY ] || fail "start: (20, 45) is not the first group's body #$BODY (see $SHOT)"
n=$(count_colour $BAR 32 9 12 8)
[ "$n" -lt $((32 * 9)) ] || fail "start: no icon above the first group's band, only the bar's #$BAR (see $SHOT)"
n=$(count_colour $BAR 17 $CLIENT_H 201 0)
[ "$n" = 0 ] || fail "start: $n pixels of the scroll bar's columns show the bar's #$BAR (see $SHOT)"
[ "$(count_colour $BAR 366 $CLIENT_H 221 0)" = 0 ] || fail "start: the panel shows the bar's colour (see $SHOT)"
log "opened: ${WIDTH}x${HEIGHT} at $X,$Y, bar 218 wide with its content and scroll bar, splitter at 218..220"

# ---- Splitter: live resizing ------------------------------------------------

# The press lands one pixel into the splitter (client 219); the bar's width
# then follows the pointer: width = pointer x - 1.
move 219 200
press
drag_steps 200 210 190 170 150
wait_width drag-live 149  # the button is still down: live resizing
release
wait_width drag-released 149
margin_is_bar drag-released
log "drag: bar follows the pointer live, 149 wide after the drop"

# ---- Splitter: snapping -----------------------------------------------------

move 150 200
press
drag_steps 200 120 80 50 40
wait_width snap-before 39
drag_steps 200 35 32
wait_width snap-31 31     # 31 > MinSize 30: still open
drag_steps 200 31
wait_width snap-live 0    # 30 or less: shut at once, during the drag
release
wait_width snapped 0
n=$(count_colour $BAR)
[ "$n" = 0 ] || fail "snapped: $n pixels of #$BAR still shown (see $SHOT)"
log "snap: 31 stays, 30 shuts the bar during the drag; no bar colour left"

# ---- Splitter: open again ---------------------------------------------------

move 1 200
press
drag_steps 200 20 60 120 180 219
wait_width reopen-live 218
release
wait_width reopened 218
[ "$(window_sig)" = "$REFERENCE" ] ||
  fail "reopened: the window differs from its picture before the drags (compare $SHOT with $REFERENCE_SHOT)"
log "reopen: back to 218, the window as it opened"

# ---- Check box "use animations" ---------------------------------------------

# With the bar 218 wide the panel starts at client x 221: CheckBox1 lies at
# client (229, 48), 97 x 17, CheckBox2 ("Hide check boxes", unchecked) at
# (229, 176). Their first 17 columns hold the check indicator, so
# an unchecked CheckBox1 must show what CheckBox2 shows there. The pointer is
# moved away before each picture, so no hover look gets in.
indicators() { echo "$(crop_sig 17 17 229 48) $(crop_sig 17 17 229 176)"; }
move 400 400
shot checkbox-start
read -r on other <<<"$(indicators)"
[ "$on" != "$other" ] || fail "check box: 'use animations' does not look checked at start (see $SHOT)"

# wait_indicator NAME WANT: screenshots until CheckBox1's indicator digest is WANT.
wait_indicator() {
  local deadline=$((SECONDS + 5)) a b
  while :; do
    shot "$1"
    read -r a b <<<"$(indicators)"
    [ "$a" = "$2" ] && [ "$b" = "$other" ] && return 0
    [ $SECONDS -lt $deadline ] || fail "$1: the check box did not change as expected (see $SHOT)"
    sleep 0.1
  done
}
move 277 56   # on the caption, as a person clicks
xdotool click 1 || fail "xdotool click"
move 400 400
wait_indicator checkbox-off "$other"
move 277 56
xdotool click 1 || fail "xdotool click"
move 400 400
wait_indicator checkbox-on "$on"
log "check box: a click unchecks 'use animations', a second one checks it again"

# ---- Wheel ------------------------------------------------------------------

# The bar's vertical scroll bar (17 wide at its right edge) is shown only when
# the content is higher than the window. The groups keep 12 pixels off the
# bar's right edge, so a bar without a scroll bar shows only its background
# in column 213. The pointer rests in the bar's left margin, where nothing
# lights up or shows a hint, for the whole check.
move 5 200
wait_stable wheel-before
if [ "$(count_colour $BAR 1 $CLIENT_H 213 0)" = $CLIENT_H ]; then
  log "wheel: the bar shows no scroll bar (its content fits), nothing to scroll: skipped"
else
  before=$(crop_sig 218 $CLIENT_H 0 0)
  xdotool click --repeat 3 --delay 50 5 || fail "xdotool wheel down"
  deadline=$((SECONDS + 5))
  while :; do
    shot wheel-down
    [ "$(crop_sig 218 $CLIENT_H 0 0)" != "$before" ] && break
    [ $SECONDS -lt $deadline ] || fail "wheel: turning the wheel down over the bar scrolled nothing (see $SHOT)"
    sleep 0.1
  done
  xdotool click --repeat 20 --delay 30 4 || fail "xdotool wheel up"
  deadline=$((SECONDS + 5))
  while :; do
    shot wheel-up
    [ "$(crop_sig 218 $CLIENT_H 0 0)" = "$before" ] && break
    [ $SECONDS -lt $deadline ] || fail "wheel: turning the wheel back up did not return to the top (see $SHOT)"
    sleep 0.1
  done
  log "wheel: scrolls the bar down and back to the top"
fi

# ---- An item click and its message box ---------------------------------------

# With the machine's fonts every one-line row of the first group takes 20
# rows (the 16-row icon or box and the 4-row gap): three check boxes from row
# 48, then "View as a slide show" at rows 108..124 from x 24. A click there
# opens the message box, a window titled with the application's title, which
# stays open until Return, pressed with the keyboard focus on it (there is no
# window manager to give it the focus), closes it. (bar_window's test reads
# the item's number from the program's own lines.)
move 60 116
sleep 0.2
xdotool click 1 || fail "xdotool click"
box=$(timeout 5 xdotool search --sync --onlyvisible --name '^Project1$' 2>/dev/null | head -n1)
[ -n "$box" ] || fail "item click: no message box titled Project1 within 5 s"
sleep 0.3
shot message-box
xdotool search --onlyvisible --name '^Project1$' >/dev/null 2>&1 || fail "item click: the message box closed by itself"
return_closes_box "$box" "item click"
log "item click: 'View as a slide show' opened a message box titled Project1, Return closed it"

# ---- Closing ----------------------------------------------------------------

close_program "$X11_CLOSE"
e2e_passed
