#!/usr/bin/env bash
# End-to-end test of the bar driven by the keyboard alone while assistive
# technology listens: bar_window on its own Xvfb server and session bus with
# the AT-SPI bus, the window given the keyboard focus, then Tab (into the
# bar: its first header), Down (the first check box) and Space, pressed with
# xdotool. The first check box must toggle and report as a click does, and
# AT-SPI must read it as checked; Return closes the message box.
#
#   a11y_keys_e2e.sh BAR_WINDOW X11_CLOSE WORK_DIR
#
# Skips (status 77) without the tools, as a11y_e2e.sh does.
. "$(dirname "$0")/e2e_lib.sh"

BAR_WINDOW=$1
X11_CLOSE=$2
WORK=$3

readonly FORM_LEFT=326 FORM_TOP=180
readonly CLIENT_W=587 CLIENT_H=435
readonly PY=/usr/bin/python3
readonly SPY=$E2E_LIB_DIR/a11y_e2e.py
readonly BUS_LAUNCHER=/usr/libexec/at-spi-bus-launcher
readonly FIRST_CHECK=$'\xc3\xad\xc3\x93\xc3\x94\xc3\xad\xc3\x93\xc3\x94\xc3\xad\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd #1'

skip() {
  echo "SKIP: $* (./do setup installs it)"
  exit 77
}

command -v dbus-run-session >/dev/null || skip "dbus-run-session is missing (Debian dbus)"
command -v dbus-send >/dev/null || skip "dbus-send is missing (Debian dbus)"
[ -x "$BUS_LAUNCHER" ] || skip "the AT-SPI bus launcher is missing (Debian at-spi2-core)"
"$PY" -c 'import pyatspi' 2>/dev/null || skip "python3 has no pyatspi (Debian python3-pyatspi)"

if [ -z "${KY_A11Y_SESSION:-}" ]; then
  export KY_A11Y_SESSION=1
  exec timeout -k 5 80 dbus-run-session -- bash "$0" "$@"
fi

e2e_init "$WORK" bar_window.log
OX=$FORM_LEFT
OY=$FORM_TOP
MODEL_WORDS='hot|click|box|check|group|scroll|ready|done'
LAUNCHER_PID=

a11y_cleanup() {
  cleanup
  if [ -n "$LAUNCHER_PID" ] && kill -0 "$LAUNCHER_PID" 2>/dev/null; then
    kill -TERM "$LAUNCHER_PID" 2>/dev/null
    wait "$LAUNCHER_PID" 2>/dev/null
  fi
}
trap a11y_cleanup EXIT

spy() {
  local out
  out=$(timeout -k 2 25 "$PY" "$SPY" "$@" 2>>"$WORK/spy.log") ||
    fail "a11y_e2e.py $*: $(tail -n 1 "$WORK/spy.log")"
  printf '%s\n' "$out"
}

key() { xdotool key --window "$WID" "$1" || fail "xdotool key $1"; sleep 0.15; }

start_xvfb
"$BUS_LAUNCHER" --launch-immediately >"$WORK/at-spi.log" 2>&1 &
LAUNCHER_PID=$!
deadline=$((SECONDS + 10))
until dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
  org.a11y.Bus.GetAddress >/dev/null 2>&1; do
  [ $SECONDS -lt $deadline ] || fail "the AT-SPI bus did not start within 10 s"
  sleep 0.1
done
dbus-send --session --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
  string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null 2>&1
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1

"$BAR_WINDOW" >"$LOG" 2>&1 &
APP_PID=$!
APP=$(basename "$BAR_WINDOW")
wait_window Form1
wait_line ready
# There is no window manager: the window takes the keyboard focus itself.
xdotool windowfocus --sync "$WID" || fail "xdotool windowfocus"
sleep 0.2

mark
key Tab
key Down
key space
wait_line "check 1 on"
wait_line "click 1"
# The state reaches AT-SPI as an event after the toggle: a loaded machine may
# answer from its cache a moment before it came.
deadline=$((SECONDS + 5))
until case " $(spy states "$APP" "$FIRST_CHECK") " in *" checked "*) true ;; *) false ;; esac; do
  [ $SECONDS -lt $deadline ] || fail "AT-SPI does not read the first check box as checked"
  sleep 0.2
done
box=$(timeout 5 xdotool search --sync --name "^Project1$" 2>/dev/null | head -n1)
[ -n "$box" ] || fail "no message box after Space on the first check box"
xdotool windowfocus --sync "$box" && xdotool key Return || fail "could not close the message box"
wait_line "box closed 1"
log "keys: Tab, Down, Space ticked the first check box and reported 1"

close_program "$X11_CLOSE"
e2e_passed
