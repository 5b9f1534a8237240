#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the KyBar authors
# End-to-end test of the bar as a widget in an ordinary Qt program: starts the
# qt_embed example (a main window with a splitter: the bar on the left, a
# text view on the right) on its own Xvfb server, clicks an item with
# xdotool, checks that the program heard the click (its "clicked N" line)
# and that the text view changed, then closes the main window and checks
# that the program ends by itself: nothing of the bar keeps Qt's loop alive.
#
#   qt_embed_e2e.sh QT_EMBED X11_CLOSE WORK_DIR
#
# KY_E2E_TRACE=1 traces every command; KY_E2E_KEEP=1 keeps the screenshots.
. "$(dirname "$0")/e2e_lib.sh"

QT_EMBED=$1
X11_CLOSE=$2
WORK=$3

readonly CLIENT_W=640 CLIENT_H=420   # the example's window size
# The first item of the first group: the header band ends at 8 + 25 = 33, the
# body's first line of text follows with a few pixels of padding.
readonly ITEM_X=40 ITEM_Y=54
readonly VIEW_X=260 VIEW_Y=0 VIEW_W=300 VIEW_H=60   # the text view's top

e2e_init "$WORK" qt_embed.log
MODEL_WORDS='clicked'

start_xvfb
"$QT_EMBED" >"$LOG" 2>&1 &
APP_PID=$!

# Qt makes more than one X window by that name; the one shown is the main
# window, the one that takes WM_DELETE_WINDOW.
WID=
deadline=$((SECONDS + 15))
until [ -n "$WID" ]; do
  WID=$(xdotool search --onlyvisible --name '^qt_embed$' 2>/dev/null | head -n1)
  [ $SECONDS -lt $deadline ] || fail "no visible window named qt_embed within 15 s"
  kill -0 "$APP_PID" 2>/dev/null || fail "qt_embed ended before it showed its window"
  [ -n "$WID" ] || sleep 0.1
done
eval "$(xdotool getwindowgeometry --shell "$WID")"
OX=$X
OY=$Y
log "window $WID at $OX,$OY"

wait_stable start
before=$(crop_sig $VIEW_W $VIEW_H $VIEW_X $VIEW_Y)

mark
move $ITEM_X $ITEM_Y
sleep 0.2
xdotool click 1 || fail "xdotool click"
wait_line "clicked 1"
expect_since "one click" "clicked 1"

wait_stable clicked
after=$(crop_sig $VIEW_W $VIEW_H $VIEW_X $VIEW_Y)
[ "$before" != "$after" ] || fail "the text view did not change after the click (see $SHOT)"

close_program "$X11_CLOSE"
e2e_passed
