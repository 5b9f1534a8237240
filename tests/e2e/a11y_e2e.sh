#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the KyBar authors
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
# Without the tools (dbus-run-session, the AT-SPI bus, python3 with pyatspi:
# Debian dbus, at-spi2-core, python3-pyatspi, which ./do installs) it says so
# and ends with status 77, which ctest counts as skipped (a11y_lib.sh).
# KY_E2E_TRACE=1 traces every command.
. "$(dirname "$0")/e2e_lib.sh"
. "$(dirname "$0")/a11y_lib.sh"


a11y_bar_window_test "$0" "$@"
MODEL_WORDS='hot|click|box|check|group|scroll|ready|done|item|header'

# close_box ID: the message box of item ID's click is there for assistive
# technology, and its OK button, pressed through AT-SPI, closes it.
close_box() {
  local text="you clicked on item nuber $1"
  spy box "$APP" "$text"
  log "the message box shows '$text'"
  no_line "box closed $1"
  spy press-in-box "$APP" "$text" OK
  wait_line "box closed $1"
}

# ---- The assistive technology's bus and the program ------------------------

start_xvfb
a11y_start_bus
"$BAR_WINDOW" >"$LOG" 2>&1 &
APP_PID=$!
APP=$(basename "$BAR_WINDOW")
wait_window Form1
wait_line ready

# ---- Found by name, read as a screen reader reads it -------------------------

spy find "$APP" "View as a slide show"
info=$SPY_OUT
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

spy tree "$APP"
printf '%s\n' "$SPY_OUT" >"$WORK/tree.txt"
sed -n 2p "$WORK/tree.txt" | grep -qx "  frame 'Form1'" ||
  fail "the program's window is not the frame 'Form1': $(sed -n 2p "$WORK/tree.txt")"
# The caption is read once: the heading carries it and labels its grouping,
# which has no name of its own. The grouping is a section, a container a
# screen reader does not name again when the focus enters it (a panel it
# would: the caption twice).
spy find "$APP" "Other Places"
heading=$SPY_OUT
[ "$(field 1 "$heading")" = heading ] || fail "'Other Places' is a $(field 1 "$heading"), not a heading"
# What the header does is a button's inside the heading: it opens and closes
# the grouping, its body, and carries the expanded state.
spy --role "push button" find "$APP" "Other Places"
toggle=$SPY_OUT
has_state expanded "$(field 3 "$toggle")" || fail "the header's button is not expanded: $(field 3 "$toggle")"
has_state focusable "$(field 3 "$toggle")" || fail "the header's button is not focusable: $(field 3 "$toggle")"
[ "$(field 5 "$toggle")" = Press,Expand,Collapse ] || fail "the header's button has the actions '$(field 5 "$toggle")'"
spy --role "push button" parent "$APP" "Other Places"
[ "$(field 1 "$SPY_OUT")" = heading ] || fail "the header's button is inside a $(field 1 "$SPY_OUT"), not the heading"
spy --role "push button" controls "$APP" "Other Places"
[ "$(printf '%s\n' "$SPY_OUT" | wc -l)" = 1 ] && [ "$(field 1 "$SPY_OUT")" = section ] ||
  fail "the header's button controls '$SPY_OUT', not its grouping"
has_state expanded "$(field 3 "$SPY_OUT")" || fail "the controlled grouping is not expanded: $SPY_OUT"
spy label-for "$APP" "Other Places"
grouping=$SPY_OUT
[ "$(printf '%s\n' "$grouping" | wc -l)" = 1 ] || fail "'Other Places' labels '$grouping', not one grouping"
case "$(field 1 "$grouping")" in
  section) ;;
  *) fail "'Other Places' labels a $(field 1 "$grouping"), not a grouping" ;;
esac
[ -z "$(field 2 "$grouping")" ] || fail "the grouping has a name of its own: '$(field 2 "$grouping")'"
has_state expanded "$(field 3 "$grouping")" || fail "the grouping is not expanded: $(field 3 "$grouping")"
progress=$(grep -c "progress bar" "$WORK/tree.txt" || true)
[ "$progress" -ge 1 ] || fail "no progress bar in the program's tree"
log "tree: the link, the grouping and the progress bar are there"

# ---- The action does what the click does ---------------------------------------

mark
spy act "$APP" "View as a slide show" Press
wait_line "click 4"
close_box 4
log "action: 'View as a slide show' reported 4 and its message box closed by its OK button"

# ---- A check box toggles, a group closes ---------------------------------------

spy states "$APP" "Test OF check Box #2"
has_state checked "$SPY_OUT" || fail "'Test OF check Box #2' does not read as checked at the start"
spy states "$APP" "Test OF check Box #3"
has_state checked "$SPY_OUT" || fail "'Test OF check Box #3' does not read as checked"
if has_state enabled "$SPY_OUT" || has_state sensitive "$SPY_OUT"; then
  fail "the disabled 'Test OF check Box #3' reads as enabled: $SPY_OUT"
fi
mark
spy act "$APP" "Test OF check Box #2" Toggle
wait_line "check 2 off"
wait_line "click 2"
close_box 2
wait_state "Test OF check Box #2" checked not
log "check box: toggled through its action, it reads as not checked"

mark
spy act "$APP" "Other Places" Collapse
wait_line "group 2 collapsed"
A11Y_ROLE="push button" wait_state "Other Places" collapsed
log "grouping: 'Other Places' closed through its action"

close_program "$X11_CLOSE"
e2e_passed
