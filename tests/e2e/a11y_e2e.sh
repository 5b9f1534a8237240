#!/usr/bin/env bash
# End-to-end test of the bar as assistive technology sees it: bar_window (the
# demonstration window with its sample content) on its own Xvfb server, on a
# session bus of its own with the AT-SPI bus and registry, read and driven
# over AT-SPI by a11y_e2e.py (pyatspi) as a screen reader would: it finds
# "View as a slide show" by its name, checks its role, description, action
# and place on the screen, invokes its action and finds the message box the
# click opens (and presses its OK button); then it toggles a check box and
# closes a group through their actions.
#
#   a11y_e2e.sh BAR_WINDOW X11_CLOSE WORK_DIR
#
# Without the tools (dbus-run-session, the AT-SPI bus launcher, python3 with
# pyatspi: Debian dbus, at-spi2-core, python3-pyatspi, which ./do installs) it
# says so and ends with status 77, which ctest counts as skipped.
# KY_E2E_TRACE=1 traces every command.
. "$(dirname "$0")/e2e_lib.sh"

BAR_WINDOW=$1
X11_CLOSE=$2
WORK=$3

readonly FORM_LEFT=326 FORM_TOP=180
readonly CLIENT_W=587 CLIENT_H=435
readonly PY=/usr/bin/python3   # the system's, where pyatspi is
readonly SPY=$E2E_LIB_DIR/a11y_e2e.py
readonly BUS_LAUNCHER=/usr/libexec/at-spi-bus-launcher

skip() {
  echo "SKIP: $* (./do setup installs it)"
  exit 77
}

command -v dbus-run-session >/dev/null || skip "dbus-run-session is missing (Debian dbus)"
command -v dbus-send >/dev/null || skip "dbus-send is missing (Debian dbus)"
[ -x "$BUS_LAUNCHER" ] || skip "the AT-SPI bus launcher is missing (Debian at-spi2-core)"
"$PY" -c 'import pyatspi' 2>/dev/null || skip "python3 has no pyatspi (Debian python3-pyatspi)"

# A session bus of our own, gone with the test.
if [ -z "${KY_A11Y_SESSION:-}" ]; then
  export KY_A11Y_SESSION=1
  exec timeout -k 5 80 dbus-run-session -- bash "$0" "$@"
fi

e2e_init "$WORK" bar_window.log
OX=$FORM_LEFT
OY=$FORM_TOP
MODEL_WORDS='hot|click|box|check|group|scroll|ready|done|item|header'
LAUNCHER_PID=

a11y_cleanup() {
  cleanup
  if [ -n "$LAUNCHER_PID" ] && kill -0 "$LAUNCHER_PID" 2>/dev/null; then
    kill -TERM "$LAUNCHER_PID" 2>/dev/null
    wait "$LAUNCHER_PID" 2>/dev/null
  fi
}
trap a11y_cleanup EXIT

# spy ARGS...: one question to a11y_e2e.py, bounded; its answer on stdout.
spy() {
  local out
  out=$(timeout -k 2 25 "$PY" "$SPY" "$@" 2>>"$WORK/spy.log") ||
    fail "a11y_e2e.py $*: $(tail -n 1 "$WORK/spy.log")"
  printf '%s\n' "$out"
}

# field N LINE: the Nth |-separated field of a11y_e2e.py's description.
field() { printf '%s\n' "$2" | cut -d'|' -f"$1"; }

# close_box ID: the message box of item ID's click is there for assistive
# technology, and its OK button, pressed through AT-SPI, closes it.
close_box() {
  local text="you clicked on item nuber $1"
  spy box "$APP" "$text" >/dev/null
  log "the message box shows '$text'"
  no_line "box closed $1"
  spy press-in-box "$APP" "$text" OK >/dev/null
  wait_line "box closed $1"
}

# ---- The assistive technology's bus and the program ------------------------

start_xvfb
log "starting the AT-SPI bus"
"$BUS_LAUNCHER" --launch-immediately >"$WORK/at-spi.log" 2>&1 &
LAUNCHER_PID=$!
deadline=$((SECONDS + 10))
until dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
  org.a11y.Bus.GetAddress >/dev/null 2>&1; do
  [ $SECONDS -lt $deadline ] || fail "the AT-SPI bus did not start within 10 s ($(cat "$WORK/at-spi.log"))"
  sleep 0.1
done
# What a screen reader's start does: accessibility on for every program.
dbus-send --session --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
  string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null 2>&1
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
# The registry comes up on the AT-SPI bus when first asked; a11y_e2e.py waits
# for it and for the program.

"$BAR_WINDOW" >"$LOG" 2>&1 &
APP_PID=$!
APP=$(basename "$BAR_WINDOW")
wait_window Form1
wait_line ready

# ---- Found by name, read as a screen reader reads it -------------------------

info=$(spy find "$APP" "View as a slide show")
log "View as a slide show: $info"
[ "$(field 1 "$info")" = link ] || fail "'View as a slide show' is a $(field 1 "$info"), not a link"
[ "$(field 2 "$info")" = "Arrange all the picture in this folder into a slide show" ] ||
  fail "'View as a slide show' is described as '$(field 2 "$info")'"
[ "$(field 5 "$info")" = Press ] || fail "'View as a slide show' has the actions '$(field 5 "$info")'"
# Where the program put it: its rectangle in client coordinates, printed at
# the start, on a window at the form's place.
line=$(grep -a "^item View as a slide show " "$LOG" | head -n1)
[ -n "$line" ] || fail "the program printed no rectangle for 'View as a slide show'"
read -r L T R B <<<"$(echo "$line" | awk '{ n = NF; print $(n-3), $(n-2), $(n-1), $n }')"
want="$((OX + L)) $((OY + T)) $((R - L)) $((B - T))"
[ "$(field 4 "$info")" = "$want" ] ||
  fail "'View as a slide show' is at '$(field 4 "$info")' on the screen, the bar drew it at '$want'"

spy tree "$APP" >"$WORK/tree.txt"
sed -n 2p "$WORK/tree.txt" | grep -qx "  frame 'Form1'" ||
  fail "the program's window is not the frame 'Form1': $(sed -n 2p "$WORK/tree.txt")"
# Qt's AT-SPI bridge names its grouping role "panel".
heading=$(spy find "$APP" "Other Places")
case "$(field 1 "$heading")" in
  panel | grouping) ;;
  *) fail "'Other Places' is a $(field 1 "$heading"), not a grouping" ;;
esac
case " $(field 3 "$heading") " in
  *" expanded "*) ;;
  *) fail "'Other Places' is not expanded: $(field 3 "$heading")" ;;
esac
progress=$(grep -c "progress bar" "$WORK/tree.txt" || true)
[ "$progress" -ge 1 ] || fail "no progress bar in the program's tree"
log "tree: the link, the grouping and the progress bar are there"

# ---- The action does what the click does ---------------------------------------

mark
spy act "$APP" "View as a slide show" Press >/dev/null
wait_line "click 4"
close_box 4
log "action: 'View as a slide show' reported 4 and its message box closed by its OK button"

# ---- A check box toggles, a group closes ---------------------------------------

case " $(spy states "$APP" "Test OF check Box #2") " in
  *" checked "*) ;;
  *) fail "'Test OF check Box #2' does not read as checked at the start" ;;
esac
mark
spy act "$APP" "Test OF check Box #2" Toggle >/dev/null
wait_line "check 2 off"
wait_line "click 2"
close_box 2
case " $(spy states "$APP" "Test OF check Box #2") " in
  *" checked "*) fail "'Test OF check Box #2' still reads as checked" ;;
esac
log "check box: toggled through its action, it reads as not checked"

mark
spy act "$APP" "Other Places" Collapse >/dev/null
wait_line "group 2 collapsed"
case " $(spy states "$APP" "Other Places") " in
  *" collapsed "*) ;;
  *) fail "'Other Places' does not read as collapsed" ;;
esac
log "grouping: 'Other Places' closed through its action"

close_program "$X11_CLOSE"
e2e_passed
