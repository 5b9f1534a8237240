# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the KyBar authors
# Shared parts of the end-to-end scripts that read a program over AT-SPI, as
# a screen reader does. Sourced after e2e_lib.sh, not run:
#
#   . e2e_lib.sh; . a11y_lib.sh
#   a11y_require_tools          # SKIP (status 77) without them
#   a11y_session "$0" "$@"      # the rest runs on a session bus of its own
#   e2e_init ...; start_xvfb
#   a11y_start_bus              # the AT-SPI bus and registry, accessibility on
#   "$PROGRAM" ... & APP_PID=$!; APP=$(basename "$PROGRAM")
#   spy find "$APP" NAME; echo "$SPY_OUT"     # a11y_e2e.py, bounded
#
# Every wait is bounded; the whole session ends after 80 s at the latest.

readonly A11Y_PY=/usr/bin/python3   # the system's, where pyatspi is
readonly A11Y_SPY=$E2E_LIB_DIR/a11y_e2e.py
readonly A11Y_BUS_SERVICE=/usr/share/dbus-1/services/org.a11y.Bus.service

a11y_skip() {
  echo "SKIP: $* (./do setup installs it)"
  exit 77
}

# a11y_require_tools: dbus-run-session, dbus-send, the AT-SPI bus (started by
# the session bus on demand) and python3 with pyatspi (Debian dbus,
# at-spi2-core, python3-pyatspi).
a11y_require_tools() {
  command -v dbus-run-session >/dev/null || a11y_skip "dbus-run-session is missing (Debian dbus)"
  command -v dbus-send >/dev/null || a11y_skip "dbus-send is missing (Debian dbus)"
  [ -f "$A11Y_BUS_SERVICE" ] || a11y_skip "the AT-SPI bus is missing (Debian at-spi2-core)"
  "$A11Y_PY" -c 'import pyatspi' 2>/dev/null || a11y_skip "python3 has no pyatspi (Debian python3-pyatspi)"
}

# a11y_session SCRIPT ARGS...: runs the script again on a session bus of its
# own (once), gone with it, and with a runtime folder of its own: the AT-SPI
# bus launcher, which the session bus starts with its own environment, puts
# the bus's socket there (without one, in the user's ~/.cache, which every
# test and program of the user would share).
a11y_session() {
  [ -n "${KY_A11Y_SESSION:-}" ] && return 0
  local runtime status
  runtime=$(mktemp -d "${TMPDIR:-/tmp}/kybar-a11y.XXXXXX") || fail "mktemp"
  chmod 700 "$runtime"
  KY_A11Y_SESSION=1 KY_A11Y_RUNTIME=$runtime XDG_RUNTIME_DIR=$runtime timeout -k 5 80 dbus-run-session -- bash "$@"
  status=$?
  rm -rf "$runtime"
  exit $status
}

# a11y_bar_window_test SCRIPT BAR_WINDOW X11_CLOSE WORK_DIR: the start the
# tests of the demonstration's window share: their arguments (BAR_WINDOW,
# X11_CLOSE, WORK), the window's place and size, the tools, a session bus of
# their own (the script runs again inside it) and the work folder; OX, OY
# are the form's top left corner on the screen.
a11y_bar_window_test() {
  BAR_WINDOW=$2
  X11_CLOSE=$3
  WORK=$4
  readonly FORM_LEFT=326 FORM_TOP=180
  readonly CLIENT_W=587 CLIENT_H=435
  a11y_require_tools
  a11y_session "$@"
  e2e_init "$WORK" bar_window.log
  OX=$FORM_LEFT
  OY=$FORM_TOP
}

# a11y_start_bus: the session bus starts the AT-SPI bus launcher when first
# asked for the bus's address (one launcher, no race with a second); then
# the AT-SPI bus must take connections and the registry answer on it, and
# accessibility is switched on for every program, as a screen reader's start
# does.
a11y_start_bus() {
  local deadline address
  log "starting the AT-SPI bus"
  deadline=$((SECONDS + 15))
  until address=$(dbus-send --session --print-reply=literal --reply-timeout=5000 \
    --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress 2>>"$WORK/at-spi.log"); do
    [ $SECONDS -lt $deadline ] || fail "the AT-SPI bus did not start within 15 s: $(tail -n 3 "$WORK/at-spi.log")"
    sleep 0.2
  done
  address=$(echo "$address" | tr -d ' \n')
  case "$address" in
    *"$KY_A11Y_RUNTIME"*) ;;
    *) fail "the AT-SPI bus is not this test's own: $address" ;;
  esac
  until dbus-send --bus="$address" --print-reply --reply-timeout=5000 \
    --dest=org.a11y.atspi.Registry /org/a11y/atspi/registry \
    org.a11y.atspi.Registry.GetRegisteredEvents >/dev/null 2>>"$WORK/at-spi.log"; do
    [ $SECONDS -lt $deadline ] || fail "the AT-SPI registry did not answer within 15 s: $(tail -n 3 "$WORK/at-spi.log")"
    sleep 0.2
  done
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
    variant:boolean:true >/dev/null 2>>"$WORK/at-spi.log" || fail "could not switch accessibility on"
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
  log "AT-SPI bus at $address"
}

# spy ARGS...: one question to a11y_e2e.py (at most 25 s); its answer in
# SPY_OUT. A failure ends the test with a11y_e2e.py's own words.
SPY_OUT=
spy() {
  if ! timeout -k 2 25 "$A11Y_PY" "$A11Y_SPY" "$@" >"$WORK/spy.out" 2>>"$WORK/spy.log"; then
    fail "a11y_e2e.py $*: $(tail -n 1 "$WORK/spy.log")"
  fi
  SPY_OUT=$(cat "$WORK/spy.out")
}

# field N LINE: the Nth |-separated field of a11y_e2e.py's description.
field() { printf '%s\n' "$2" | cut -d'|' -f"$1"; }

# has_state STATE STATES: the space-separated STATES hold STATE.
has_state() { case " $2 " in *" $1 "*) return 0 ;; *) return 1 ;; esac; }

# wait_state NAME STATE [not]: until AT-SPI reads the object NAME (of the role
# A11Y_ROLE when set) of the
# program APP with (or, with "not", without) STATE, at most 5 s; the states
# last read in SPY_OUT. A change reaches an AT-SPI client as an event after
# the program made it: right after a key or an action it may still answer
# from what it heard before.
wait_state() {
  local deadline=$((SECONDS + 5))
  while :; do
    spy ${A11Y_ROLE:+--role "$A11Y_ROLE"} states "$APP" "$1"
    if has_state "$2" "$SPY_OUT"; then [ "${3:-}" != not ] && return 0
    else [ "${3:-}" = not ] && return 0; fi
    [ $SECONDS -lt $deadline ] || fail "AT-SPI does not read '$1' as ${3:+$3 }$2 within 5 s: $SPY_OUT"
    sleep 0.2
  done
}

# listen_start SECONDS: a11y_e2e.py listens to the program APP's events for
# SECONDS in the background, one line an event in $WORK/events.txt; returns
# once the listener is in place (and the program has heard of it).
LISTEN_PID=
listen_start() {
  : >"$WORK/events.txt"
  "$A11Y_PY" "$A11Y_SPY" --timeout 20 listen "$APP" "$1" >"$WORK/events.txt" 2>>"$WORK/spy.log" &
  LISTEN_PID=$!
  E2E_MORE_PIDS="${E2E_MORE_PIDS:-} $LISTEN_PID"
  local deadline=$((SECONDS + 15))
  until grep -q '^listening$' "$WORK/events.txt"; do
    kill -0 "$LISTEN_PID" 2>/dev/null || fail "the listener ended: $(tail -n 1 "$WORK/spy.log")"
    [ $SECONDS -lt $deadline ] || fail "the listener did not start within 15 s"
    sleep 0.1
  done
  # The program learns of a new listener from the registry, a moment later.
  sleep 1
}

# events_mark: later heard/events_since look at the events after this point.
EVENTS_MARK=0
events_mark() { EVENTS_MARK=$(wc -l <"$WORK/events.txt"); }

# events_since: the events heard since events_mark.
events_since() { tail -n +"$((EVENTS_MARK + 1))" "$WORK/events.txt"; }

# heard ERE [SECONDS]: until an event since events_mark matches (at most
# SECONDS, default 5); the matching line in HEARD.
HEARD=
heard() {
  local deadline=$((SECONDS + ${2:-5}))
  while :; do
    HEARD=$(events_since | grep -aE -m1 -- "$1" || true)
    [ -n "$HEARD" ] && return 0
    [ $SECONDS -lt $deadline ] ||
      fail "no event like '$1' within ${2:-5} s; heard: $(events_since | tail -n 12 | tr '\n' ';')"
    sleep 0.1
  done
}

# last_focus: the last focus event since events_mark, "ROLE|NAME".
last_focus() { events_since | grep -a '^focus:' | tail -n 1 | cut -d'|' -f4,5; }
