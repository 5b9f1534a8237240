#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the KyBar authors
# Smoke test with a real screen reader: Orca (Debian orca) reads bar_window
# on its own Xvfb server and session bus with the AT-SPI bus; what it would
# speak is read from its debug output ("SPEECH OUTPUT: ..."), no sound
# needed. The window's focus lands on the first header: Orca must present it
# as a push button with its expanded state, the caption once (not again for
# the group around it); Return closes the group and Orca says "collapsed",
# Return again "expanded".
#
#   orca_e2e.sh BAR_WINDOW X11_CLOSE WORK_DIR
#
# Skips (status 77) without Orca or the AT-SPI tools (a11y_lib.sh).
. "$(dirname "$0")/e2e_lib.sh"
. "$(dirname "$0")/a11y_lib.sh"


command -v orca >/dev/null || a11y_skip "orca is missing (Debian orca)"
a11y_bar_window_test "$0" "$@"
MODEL_WORDS='group|ready'
SPOKEN=$WORK/orca.debug

# spoken_since N: what Orca said after its first N lines of speech.
spoken_since() { grep -a 'SPEECH OUTPUT:' "$SPOKEN" 2>/dev/null | tail -n +"$(($1 + 1))"; }
said() { grep -ac 'SPEECH OUTPUT:' "$SPOKEN" 2>/dev/null || echo 0; }

# says FIXED-TEXT [SECONDS]: until Orca speaks a line holding it (after the
# mark SAID_MARK), at most SECONDS (default 15).
SAID_MARK=0
says() {
  local deadline=$((SECONDS + ${2:-15}))
  until spoken_since "$SAID_MARK" | grep -aqF -- "$1"; do
    kill -0 "$ORCA_PID" 2>/dev/null || fail "Orca ended: $(tail -n 3 "$WORK/orca.out")"
    [ $SECONDS -lt $deadline ] ||
      fail "Orca did not say '$1' within ${2:-15} s; it said: $(spoken_since "$SAID_MARK" | sed 's/.*SPEECH OUTPUT: //' | tr '\n' ';')"
    sleep 0.2
  done
}

start_xvfb
a11y_start_bus
# Orca keeps its settings under HOME: this test's own, with a line-buffered
# debug file (its own is flushed only now and then).
export HOME=$WORK/home
mkdir -p "$HOME/.local/share/orca"
cat >"$HOME/.local/share/orca/orca-customizations.py" <<PY
import orca.debug
orca.debug.debugFile = open("$SPOKEN", "a", buffering=1)
PY
"$BAR_WINDOW" >"$LOG" 2>&1 &
APP_PID=$!
APP=$(basename "$BAR_WINDOW")
wait_window Form1
wait_line ready
# No speech server: Orca logs what it would say all the same, and starting
# one (its autospawn) can hang.
SPEECHD_CMD=/bin/false orca --debug-file="$WORK/orca-start.debug" >"$WORK/orca.out" 2>&1 </dev/null &
ORCA_PID=$!
E2E_MORE_PIDS="${E2E_MORE_PIDS:-} $ORCA_PID"
says "Screen reader on." 30
sleep 1

SAID_MARK=$(said)
xdotool windowfocus --sync "$WID" || fail "xdotool windowfocus"
says "Picture Tasks expanded push button"
if spoken_since "$SAID_MARK" | grep -aE "Picture Tasks (panel|section|grouping)"; then
  fail "Orca named the group around the header too: the caption twice"
fi
log "Orca: the first header is 'Picture Tasks expanded push button', its caption once"

SAID_MARK=$(said)
mark
xdotool key Return || fail "xdotool key"
wait_line "group 0 collapsed"
says "collapsed"
SAID_MARK=$(said)
mark
xdotool key Return || fail "xdotool key"
wait_line "group 0 expanded"
says "expanded"
log "Orca: Return closed the group ('collapsed') and opened it ('expanded')"

kill "$ORCA_PID" 2>/dev/null || true
wait "$ORCA_PID" 2>/dev/null || true
close_program "$X11_CLOSE"
e2e_passed
