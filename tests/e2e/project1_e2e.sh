#!/usr/bin/env bash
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
set -uo pipefail
export LC_ALL=C
[ "${KY_E2E_TRACE:-0}" = 1 ] && { PS4='+ $(date +%S.%N | cut -c1-6) '; set -x; }

PROJECT1=$1
X11_CLOSE=$2
WORK=$3

# Colours and sizes of the window as the stored form and the blue skin give them.
readonly BAR=7AA0E6      # the blue skin's background (first swatch)
readonly FACE=ECE9D8     # clBtnFace: the form and the splitter
readonly CLIENT_W=587 CLIENT_H=435
readonly FORM_LEFT=326 FORM_TOP=180

mkdir -p "$WORK"
rm -f "$WORK"/*.png "$WORK"/*.log "$WORK"/display
LOG=$WORK/project1.log
STEP=0
XVFB_PID=
APP_PID=
WID=
OX=$FORM_LEFT
OY=$FORM_TOP

T0=$(date +%s%N)
log() { printf 'e2e: %6.2f s  %s\n' "$(( ($(date +%s%N) - T0) / 1000000 ))e-3" "$*"; }

cleanup() {
  if [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; then kill -KILL "$APP_PID" 2>/dev/null; fi
  if [ -n "$XVFB_PID" ] && kill -0 "$XVFB_PID" 2>/dev/null; then
    kill -TERM "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
  fi
}
trap cleanup EXIT

fail() {
  log "FAILED: $*"
  if [ -s "$LOG" ]; then
    log "program output:"
    sed 's/^/  | /' "$LOG"
  fi
  log "screenshots and output kept in $WORK"
  exit 1
}

# ---- Screen reading ---------------------------------------------------------

# shot NAME: a screenshot of the whole screen as WORK/NN-NAME.png; sets SHOT.
shot() {
  STEP=$((STEP + 1))
  SHOT=$(printf '%s/%02d-%s.png' "$WORK" "$STEP" "$1")
  timeout 10 import -window root "$SHOT" 2>>"$WORK/import.log" || fail "import could not take $SHOT"
}

# px X Y: the colour (RRGGBB) of client point (X, Y) in SHOT.
px() {
  convert "$SHOT" -format "%[hex:p{$((OX + $1)),$((OY + $2))}]" info:
}

# row Y: the colours of client row Y in SHOT, one per line, x = line - 1.
row() {
  convert "$SHOT" -crop "${CLIENT_W}x1+${OX}+$((OY + $1))" +repage -depth 8 txt:- |
    awk 'NR > 1 { print substr($3, 2, 6) }'
}

# count_colour RRGGBB [W H X Y]: pixels of that colour in a client rectangle
# of SHOT (the whole client area by default).
count_colour() {
  local w=${2:-$CLIENT_W} h=${3:-$CLIENT_H} x=${4:-0} y=${5:-0}
  convert "$SHOT" -crop "${w}x${h}+$((OX + x))+$((OY + y))" +repage \
    -fill black +opaque "#$1" -fill white -opaque "#$1" -format '%[fx:round(mean * w * h)]' info:
}

# crop_sig W H X Y: a digest of a client rectangle of SHOT.
crop_sig() {
  convert "$SHOT" -crop "${1}x${2}+$((OX + $3))+$((OY + $4))" +repage -depth 8 rgb:- | md5sum |
    cut -c1-32
}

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

# wait_stable NAME: screenshots until two in a row show the same client area,
# at most 5 s.
wait_stable() {
  local deadline=$((SECONDS + 5)) last= now
  while :; do
    shot "$1"
    now=$(crop_sig $CLIENT_W $CLIENT_H 0 0)
    [ "$now" = "$last" ] && return 0
    [ $SECONDS -lt $deadline ] || fail "$1: the window did not come to rest within 5 s (see $SHOT)"
    last=$now
    sleep 0.1
  done
}

# ---- Pointer ----------------------------------------------------------------

# move X Y: the pointer to client point (X, Y). xdotool's --sync waits for
# the pointer to move, so a move to where it already is is left out.
PX= PY=
move() {
  [ "$1" = "$PX" ] && [ "$2" = "$PY" ] && return 0
  xdotool mousemove --sync $((OX + $1)) $((OY + $2)) || fail "xdotool mousemove $1 $2"
  PX=$1 PY=$2
}
press() { xdotool mousedown 1 || fail "xdotool mousedown"; }
release() { xdotool mouseup 1 || fail "xdotool mouseup"; }
# drag_steps Y X1 X2 ...: moves with the button held, a short pause each.
drag_steps() {
  local y=$1 x
  shift
  for x in "$@"; do
    move "$x" "$y"
    sleep 0.03
  done
}

# ---- The display and the program --------------------------------------------

log "starting Xvfb"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$WORK/display" \
  >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
deadline=$((SECONDS + 10))
until [ -s "$WORK/display" ]; do
  kill -0 "$XVFB_PID" 2>/dev/null || { cat "$WORK/xvfb.log"; fail "Xvfb did not start"; }
  [ $SECONDS -lt $deadline ] || fail "Xvfb did not report a display within 10 s"
  sleep 0.05
done
export DISPLAY=:$(head -n1 "$WORK/display")
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb   # the tests around run with offscreen
# A sanitizer build must not report what the system's libraries keep.
HERE=$(cd "$(dirname "$0")" && pwd)
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$HERE/lsan.supp:print_suppressions=0"
export XDG_RUNTIME_DIR=$WORK/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
log "display $DISPLAY"

"$PROJECT1" >"$LOG" 2>&1 &
APP_PID=$!
WID=$(timeout 15 xdotool search --sync --name '^Form1$' 2>/dev/null | head -n1)
[ -n "$WID" ] || fail "no window named Form1 within 15 s"
log "window $WID"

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
if [ "$(count_colour $BAR 218 $CLIENT_H 0 0)" = $((218 * CLIENT_H)) ]; then
  bar_look="empty, all #$BAR"
else
  bar_look="with content"
fi
[ "$(count_colour $BAR 366 $CLIENT_H 221 0)" = 0 ] || fail "start: the panel shows the bar's colour (see $SHOT)"
log "opened: ${WIDTH}x${HEIGHT} at $X,$Y, bar 218 wide ($bar_look), splitter at 218..220"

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

# ---- Closing ----------------------------------------------------------------

"$X11_CLOSE" "$WID" || fail "could not ask the window to close"
deadline=$((SECONDS + 5))
while kill -0 "$APP_PID" 2>/dev/null; do
  if [ $SECONDS -ge $deadline ]; then
    kill -TERM "$APP_PID" 2>/dev/null
    fail "the program did not end within 5 s of closing its window (sent SIGTERM)"
  fi
  sleep 0.05
done
wait "$APP_PID"
status=$?
APP_PID=
[ "$status" = 0 ] || fail "the program ended with status $status"
if grep -q 'exception' "$LOG"; then fail "the program reported an exception"; fi
log "close: the program ended with status 0"

if [ "${KY_E2E_KEEP:-0}" != 1 ]; then rm -f "$WORK"/*.png; fi
log "passed"
