#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the KyBar authors
# End-to-end test of the Qt backend's control model in a real X window: starts
# qt_smoke (a scrolling control with tall stripes in it, a splitter, a panel
# with standard controls) on its own Xvfb server, drives it with xdotool and
# follows what reaches the model in the lines the program prints, and what the
# window shows in screenshots.
#
#   small_form_e2e.sh QT_SMOKE X11_CLOSE WORK_DIR
#
# QT_SMOKE   the small form program
# X11_CLOSE  the helper that asks a window to close (WM_DELETE_WINDOW)
# WORK_DIR   screenshots and the program's output go here; they are kept when
#            a check fails (or always with KY_E2E_KEEP=1)
#
# KY_E2E_TRACE=1 traces every command with a time stamp.
#
# The form puts its window at (100, 80) with a 600 x 400 client area: the
# scrolling control is the left 200 pixels, the splitter the next 3 (200..202),
# the panel the rest (from 203). The stripes are 1000 high, more than the 400
# shown, so the vertical scroll bar is there and takes 17 pixels: the stripes
# are as wide as the scrolling control less 17, and scrolling by P moves their
# top to -P, so a client point (x, y) is the stripes' point (x, y + P).
. "$(dirname "$0")/e2e_lib.sh"

QT_SMOKE=$1
X11_CLOSE=$2
WORK=$3

readonly FORM_LEFT=100 FORM_TOP=80
readonly CLIENT_W=600 CLIENT_H=400
readonly SCROLLBAR=17
readonly STRIPE=50 STRIPES_H=1000
readonly NOTCH=48                                # pixels a wheel notch scrolls
readonly LOWEST=$((-(STRIPES_H - CLIENT_H)))     # the stripes' top at the range's end
readonly EVEN=F4F7FF ODD=DDE6FF HOT=FFE080       # stripe 0, 2, ...; 1, 3, ...; under the pointer
readonly FACE=ECE9D8                             # clBtnFace: the splitter
# Panel controls, in client coordinates (the panel starts at 203).
readonly BUTTON_X=$((203 + 8 + 48)) BUTTON_Y=$((8 + 12))
readonly CHECK_X=$((203 + 8 + 50)) CHECK_Y=$((48 + 8))   # on the caption, as a person clicks

e2e_init "$WORK" qt_smoke.log
OX=$FORM_LEFT
OY=$FORM_TOP

# The program's own lines (the rest of its log is left out of the checks).
MODEL_WORDS='stripes|scroller|button|check|combo|track|close|ready|done'

# ---- What the window shows --------------------------------------------------

is_stripe() { [ "$1" = $EVEN ] || [ "$1" = $ODD ] || [ "$1" = $HOT ]; }

# edge_row W Y: the colours of client row Y in SHOT from the stripes' last
# column (for the scrolling control W wide) to the splitter's last.
edge_row() {
  row "$2" | awk -v from=$(($1 - SCROLLBAR - 1)) -v to=$(($1 + 2)) 'NR - 1 >= from && NR - 1 <= to' |
    paste -sd' '
}

# edge_at W: whether SHOT shows the scrolling control W wide on rows 5, 200
# and 395: the stripes end at W - 18, the scroll bar fills W - 17 .. W - 1,
# the splitter's face W .. W + 2.
edge_at() {
  local w=$1 y c
  for y in 5 200 395; do
    read -r -a c <<<"$(edge_row "$w" "$y")"
    is_stripe "${c[0]}" && ! is_stripe "${c[1]}" && [ "${c[SCROLLBAR]}" != $FACE ] || return 1
    [ "${c[SCROLLBAR + 1]}" = $FACE ] && [ "${c[SCROLLBAR + 2]}" = $FACE ] &&
      [ "${c[SCROLLBAR + 3]}" = $FACE ] || return 1
  done
}

wait_edge() {
  local deadline=$((SECONDS + 5))
  while :; do
    shot "$1"
    edge_at "$2" && return 0
    [ $SECONDS -lt $deadline ] ||
      fail "$1: the scrolling control does not look $2 wide (row 200 from x $(($2 - SCROLLBAR - 1)): $(edge_row "$2" 200); see $SHOT)"
    sleep 0.1
  done
}

# stripes_at TOP: whether SHOT shows the stripes with their top at TOP, read
# down client column 80 (right of the numbers): the colour changes exactly
# where a stripe starts, (y - TOP) a multiple of 50, and rows 5 and 395 have
# their stripe's colour. The pointer rests on client row 200, so the stripe
# it lights up never reaches row 5 or 395.
stripes_at() {
  local top=$1 got want y
  got=$(column 80 | awk 'NR > 1 && $1 != prev { printf "%d ", NR - 1 } { prev = $1 }')
  want=
  for ((y = 1; y < CLIENT_H; y++)); do
    (((y - top) % STRIPE == 0)) && want+="$y "
  done
  [ "$got" = "$want" ] || return 1
  for y in 5 395; do
    if ((((y - top) / STRIPE) % 2)); then want=$ODD; else want=$EVEN; fi
    [ "$(px 80 "$y")" = "$want" ] || return 1
  done
}

wait_stripes() {
  local deadline=$((SECONDS + 5))
  while :; do
    shot "$1"
    stripes_at "$2" && return 0
    [ $SECONDS -lt $deadline ] ||
      fail "$1: the stripes do not show their top at $2 (colour changes down column 80 at: $(column 80 | awk 'NR > 1 && $1 != prev { printf "%d ", NR - 1 } { prev = $1 }'); see $SHOT)"
    sleep 0.1
  done
}

# The upper band of the stripes (rows 0..149, never the lit stripe), as a
# digest: tells the stripes at the top from the ones at the end, whose
# stripe pattern is the same but whose numbers differ.
upper_band() { crop_sig 100 150 0 0; }

# ---- Start ------------------------------------------------------------------

start_xvfb
"$QT_SMOKE" >"$LOG" 2>&1 &
APP_PID=$!
wait_line ready
wait_window 'Qt backend smoke test'

eval "$(xdotool getwindowgeometry --shell "$WID")"
[ "$WIDTH" = $CLIENT_W ] && [ "$HEIGHT" = $CLIENT_H ] ||
  fail "client size ${CLIENT_W}x${CLIENT_H} expected, the window is ${WIDTH}x${HEIGHT}"
[ "$X" = $FORM_LEFT ] && [ "$Y" = $FORM_TOP ] ||
  fail "window at $FORM_LEFT,$FORM_TOP expected (no window manager), it is at $X,$Y"

# Qt maps the window before the first picture is there.
deadline=$((SECONDS + 10))
while :; do
  shot start
  edge_at 200 && stripes_at 0 && break
  [ $SECONDS -lt $deadline ] || fail "start: the stripes and the splitter did not appear within 10 s (see $SHOT)"
  sleep 0.1
done
wait_stable start-rest
log "opened: ${WIDTH}x${HEIGHT} at $X,$Y, scrolling control 200 wide, stripes at the top"

# ---- Pointer moves and a click on the stripes -------------------------------

# The stripes are 183 wide (200 less the scroll bar) and not scrolled: their
# points are the client points. (182, 399) is their last visible pixel.
mark
for p in 20,30 150,275 182,399 90,260; do
  move "${p%,*}" "${p#*,}"
  wait_line "stripes move $p"
done
expect_since moves "stripes move 20,30" "stripes move 150,275" "stripes move 182,399" \
  "stripes move 90,260"
# The stripe under the pointer (5: 250..299) lights up, its neighbours not.
deadline=$((SECONDS + 5))
while :; do
  shot hover
  [ "$(px 80 255)" = $HOT ] && [ "$(px 80 245)" = $EVEN ] && [ "$(px 80 305)" = $EVEN ] && break
  [ $SECONDS -lt $deadline ] || fail "hover: stripe 5 under the pointer is not lit (see $SHOT)"
  sleep 0.1
done
log "moves: reach the stripes at their own coordinates; the stripe under the pointer lights up"

mark
move 60 120
xdotool click 1 || fail "xdotool click"
wait_line "stripes up 60,120"
expect_since click "stripes move 60,120" "stripes up 60,120"
log "click: the release reaches the stripes at 60,120"

# ---- The panel's button and check box ---------------------------------------

mark
move $BUTTON_X $BUTTON_Y
wait_line "stripes leave"
xdotool click 1 || fail "xdotool click"
wait_line "button click"
move $CHECK_X $CHECK_Y
xdotool click 1 || fail "xdotool click"
wait_line "check off"
move 400 300
move $CHECK_X $CHECK_Y
xdotool click 1 || fail "xdotool click"
wait_line "check on"
expect_since panel "stripes leave" "button click" "check off" "check on"
log "panel: the stripes hear the pointer leave; the button clicks, the check box goes off and on"

# ---- Splitter: live resizing ------------------------------------------------

# The press lands one pixel into the splitter (client 201); the scrolling
# control's width then follows the pointer: width = pointer x - 1. Each width
# must reach the model while the button is still down.
mark
move 201 200
press
want=()
for x in 260 230 180 120; do
  drag_steps 200 $x
  wait_line "scroller width $((x - 1)) position 0"
  want+=("scroller width $((x - 1)) position 0")
  [ $x = 180 ] && wait_edge drag-live $((x - 1))
done
release
# The pointer back on the stripes is the sign that the release has been
# handled: it must not have changed the width again.
move 60 200
wait_line "stripes move 60,200"
expect_since splitter "${want[@]}" "stripes move 60,200"
wait_edge drag-released 119
log "splitter: the scrolling control follows the drag live (259, 229, 179, 119), 119 wide after the drop"

# ---- Wheel ------------------------------------------------------------------

# The stripes are now 102 wide; the pointer stays on client row 200 and moves
# one pixel after each turn, which tells that the turn has been handled and
# where the stripes' points are now.
wait_stable wheel-before
stripes_at 0 || fail "wheel-before: the stripes are not at the top (see $SHOT)"
TOP_BAND=$(upper_band)
TOP_SHOT=$SHOT

# wheel NAME BUTTON COUNT X: COUNT notches (4 up, 5 down) at the pointer,
# then the pointer to (X, 200).
wheel() {
  xdotool click --repeat "$3" --delay 30 "$2" || fail "$1: xdotool click $2"
  move "$4" 200
}

mark
wheel down 5 1 61
wait_line "stripes move 61,$((200 + NOTCH))"
expect_since wheel-down "stripes top -$NOTCH" "stripes move 61,$((200 + NOTCH))"
wait_stripes wheel-down -$NOTCH

mark
wheel up 4 1 60
wait_line "stripes move 60,200"
expect_since wheel-up "stripes top 0" "stripes move 60,200"
mark
wheel up-at-top 4 1 61
wait_line "stripes move 61,200"
expect_since wheel-up-at-top "stripes move 61,200"
wait_stripes wheel-up-at-top 0
[ "$(upper_band)" = "$TOP_BAND" ] ||
  fail "wheel-up-at-top: the stripes differ from before the wheel (compare $SHOT with $TOP_SHOT)"
log "wheel: a notch down scrolls 48, a notch up comes back to the top, one more stays there"

# 15 notches down: 48 each until the range's end, then nothing.
mark
wheel down-to-end 5 15 60
wait_line "stripes move 60,$((200 - LOWEST))"
want=()
top=0
for ((n = 1; n <= 15; n++)); do
  next=$((-NOTCH * n < LOWEST ? LOWEST : -NOTCH * n))
  [ $next != $top ] && want+=("stripes top $next")
  top=$next
done
expect_since wheel-down-to-end "${want[@]}" "stripes move 60,$((200 - LOWEST))"
wait_stripes wheel-down-to-end $LOWEST
[ "$(upper_band)" != "$TOP_BAND" ] ||
  fail "wheel-down-to-end: the stripes look as they did at the top (see $SHOT)"
log "wheel: 15 notches down stop at the range's end, top $LOWEST"

# ---- Closing ----------------------------------------------------------------

mark
close_program "$X11_CLOSE"
expect_since close "close" "done"
if model_lines | grep -Eq '^(combo|track) '; then
  fail "the drop-down list or the track bar changed, nothing touched them"
fi
e2e_passed
