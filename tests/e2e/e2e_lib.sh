# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the KyBar authors
# Shared parts of the end-to-end scripts that drive a program in a real X
# window: their own Xvfb server, xdotool for the pointer, ImageMagick for the
# screen, x11_close for the window. Sourced, not run:
#
#   . e2e_lib.sh
#   e2e_init WORK LOG_NAME      # WORK emptied of old pictures and logs
#   start_xvfb                  # DISPLAY, QT_QPA_PLATFORM=xcb, LSAN_OPTIONS
#   "$PROGRAM" >"$LOG" 2>&1 & APP_PID=$!
#   wait_window TITLE           # WID
#   MODEL_WORDS=...; mark; ...; wait_line LINE   # the program's own lines
#   ...
#   close_program X11_CLOSE     # the window asked to close, status 0 checked
#   e2e_passed
#
# There is no window manager: a window opens where its program puts it and
# its X window is exactly the client area; OX, OY hold its screen position
# and the helpers below take client coordinates. CLIENT_W and CLIENT_H give
# the client size that the whole-window helpers read. Every wait is bounded.
# KY_E2E_TRACE=1 traces every command with a time stamp; KY_E2E_KEEP=1 keeps
# the screenshots of a run that passed.

set -uo pipefail
export LC_ALL=C
[ "${KY_E2E_TRACE:-0}" = 1 ] && { PS4='+ $(date +%S.%N | cut -c1-6) '; set -x; }

E2E_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

WORK=
LOG=
STEP=0
XVFB_PID=
APP_PID=
WID=
OX=0
OY=0
T0=$(date +%s%N)

log() { printf 'e2e: %6.2f s  %s\n' "$(( ($(date +%s%N) - T0) / 1000000 ))e-3" "$*"; }

cleanup() {
  # Helpers a test started beside the program (a listener, a screen reader).
  local pid
  for pid in ${E2E_MORE_PIDS:-}; do kill -TERM "$pid" 2>/dev/null; done
  if [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; then kill -KILL "$APP_PID" 2>/dev/null; fi
  if [ -n "${WM_PID:-}" ] && kill -0 "$WM_PID" 2>/dev/null; then kill -TERM "$WM_PID" 2>/dev/null; fi
  if [ -n "$XVFB_PID" ] && kill -0 "$XVFB_PID" 2>/dev/null; then
    kill -TERM "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
  fi
}

fail() {
  log "FAILED: $*"
  if [ -s "$LOG" ]; then
    log "program output:"
    sed 's/^/  | /' "$LOG"
  fi
  log "screenshots and output kept in $WORK"
  exit 1
}

# e2e_init WORK LOG_NAME: the work directory, emptied of an earlier run's
# pictures and logs; the program's output goes to WORK/LOG_NAME.
e2e_init() {
  WORK=$1
  mkdir -p "$WORK"
  rm -f "$WORK"/*.png "$WORK"/*.log "$WORK"/display
  LOG=$WORK/$2
  trap cleanup EXIT
}

# ---- What reached the model -------------------------------------------------

# The programs print one line per model event; MODEL_WORDS (set by the
# script, e.g. "hot|click|ready") names the first words of their own lines,
# so anything else in the log (a library's warning on stderr) is left out.
MODEL_WORDS=
model_lines() { grep -aE "^(${MODEL_WORDS})( |\$)" "$LOG"; }

# mark: what the model said so far; since_mark prints the lines after it.
MARK=0
mark() { MARK=$(model_lines | wc -l); }
since_mark() { model_lines | tail -n +$((MARK + 1)); }

# wait_since WHAT GREP_OPTION PATTERN: until a line since the mark matches
# PATTERN by grep's option (-Fx: exactly, -E: a regular expression), at most
# 5 s; WHAT names the expected line in the failure.
wait_since() {
  local deadline=$((SECONDS + 5))
  until since_mark | grep -q "$2" -- "$3"; do
    if [ $SECONDS -ge $deadline ]; then
      fail "$1 expected within 5 s; since the last step the program said: $(since_mark | paste -sd'|')"
    fi
    sleep 0.05
  done
}

# wait_line LINE: until the model has said exactly LINE since the mark.
wait_line() { wait_since "'$1'" -Fx "$1"; }

# wait_line_re RE: until a line since the mark matches the extended regular
# expression RE.
wait_line_re() { wait_since "a line like '$1'" -E "$1"; }

# no_line LINE: LINE has not been said since the mark.
no_line() {
  if since_mark | grep -Fxq -- "$1"; then fail "'$1' was not expected"; fi
}

# expect_since NAME LINE...: the lines since the mark are exactly these, a
# line that comes twice in a row counted once (the pointer's moves).
expect_since() {
  local name=$1 got want
  shift
  got=$(since_mark | uniq | paste -sd'|')
  want=$(printf '%s\n' "$@" | paste -sd'|')
  [ "$got" = "$want" ] || fail "$name: expected '$want', the program said '$got'"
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

# column X: the colours of client column X in SHOT, one per line, y = line - 1.
column() {
  convert "$SHOT" -crop "1x${CLIENT_H}+$((OX + $1))+${OY}" +repage -depth 8 txt:- |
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

# start_xvfb: an Xvfb server of our own (it picks a free display number and
# reports it), and the environment for a Qt program on it. Its screen is
# E2E_SCREEN, 1024x768x24 unless set.
start_xvfb() {
  local deadline
  log "starting Xvfb"
  Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1024x768x24}" -nolisten tcp -noreset 3>"$WORK/display" \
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
  export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$E2E_LIB_DIR/lsan.supp:print_suppressions=0"
  export XDG_RUNTIME_DIR=$WORK/runtime
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  log "display $DISPLAY"
}

# start_wm: a window manager (openbox) on our Xvfb, as a desktop has one:
# windows get frames, the focus follows activation, and a program's own
# position is kept (the client area lands below the title bar: client_origin
# reads it). Exits 77 (skipped) without openbox.
WM_PID=
start_wm() {
  command -v openbox >/dev/null || { echo "SKIP: openbox is missing (./do setup installs it)"; exit 77; }
  mkdir -p "$WORK/openbox"
  XDG_CONFIG_HOME=$WORK/openbox openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
  WM_PID=$!
  local deadline=$((SECONDS + 10))
  # The manager is up once the root window names it (_NET_SUPPORTING_WM_CHECK).
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    kill -0 "$WM_PID" 2>/dev/null || fail "openbox did not start: $(tail -n 3 "$WORK/openbox.log")"
    [ $SECONDS -lt $deadline ] || fail "openbox did not start within 10 s"
    sleep 0.05
  done
  log "openbox running"
}

# client_origin: OX, OY from the screen position of WID's client area (under
# a window manager it is not where the program asked for its frame).
client_origin() {
  local info
  info=$(xwininfo -id "$WID") || fail "xwininfo $WID"
  OX=$(echo "$info" | awk '/Absolute upper-left X/ { print $4 }')
  OY=$(echo "$info" | awk '/Absolute upper-left Y/ { print $4 }')
  PX= PY=
  log "client area at $OX,$OY"
}

# wait_window TITLE: the program's window with exactly that title, at most
# 15 s; sets WID.
wait_window() {
  WID=$(timeout 15 xdotool search --sync --name "^$1\$" 2>/dev/null | head -n1)
  [ -n "$WID" ] || fail "no window named $1 within 15 s"
  log "window $WID"
}

# return_closes_box BOX WHAT: gives the message box window BOX the keyboard
# focus (there is no window manager to give it) and presses Return, which must
# close every visible window titled Project1 within 5 s. WHAT names the step
# in a failure.
return_closes_box() {
  local deadline
  xdotool windowfocus --sync "$1" || fail "xdotool windowfocus"
  xdotool key Return || fail "xdotool key Return"
  deadline=$((SECONDS + 5))
  while xdotool search --onlyvisible --name '^Project1$' >/dev/null 2>&1; do
    [ $SECONDS -lt $deadline ] || fail "$2: Return did not close the message box"
    sleep 0.1
  done
}

# close_program X11_CLOSE: asks the window to close as a window manager would
# and checks that the program ends by itself within 5 s, with status 0 and no
# exception reported.
close_program() {
  local deadline status
  "$1" "$WID" || fail "could not ask the window to close"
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
}

# e2e_passed: the end of a run that passed; its pictures go unless kept.
e2e_passed() {
  if [ "${KY_E2E_KEEP:-0}" != 1 ]; then rm -f "$WORK"/*.png; fi
  log "passed"
}
