#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the KyBar authors
# The demonstration program itself as a screen reader meets it: Project1 on
# its own Xvfb server and session bus with the AT-SPI bus (a11y_lib.sh), read
# only over AT-SPI: its window is the frame "Form1" holding the bar with the
# four groups of the sample content; "View as a slide show", found by its
# name once the unfold is over, is pressed through its action, the message
# box "you clicked on item nuber 4" appears over AT-SPI and its OK button,
# pressed the same way, closes it.
#
#   a11y_project1_e2e.sh PROJECT1 X11_CLOSE WORK_DIR
#
# Skips (status 77) without the tools.
. "$(dirname "$0")/e2e_lib.sh"
. "$(dirname "$0")/a11y_lib.sh"

PROJECT1=$1
X11_CLOSE=$2
WORK=$3

readonly CLIENT_W=587 CLIENT_H=435

a11y_require_tools
a11y_session "$0" "$@"

e2e_init "$WORK" project1.log

start_xvfb
a11y_start_bus
"$PROJECT1" >"$LOG" 2>&1 &
APP_PID=$!
APP=$(basename "$PROJECT1")
wait_window Form1

# The content as the program builds it, group by group, in order.
spy tree "$APP"
printf '%s\n' "$SPY_OUT" >"$WORK/tree.txt"
sed -n 2p "$WORK/tree.txt" | grep -qx "  frame 'Form1'" ||
  fail "the program's window is not the frame 'Form1': $(sed -n 2p "$WORK/tree.txt")"
groups=$(grep -E "^ *heading '" "$WORK/tree.txt" | sed -E "s/^ *heading '(.*)'\$/\\1/" | paste -sd'|')
[ "$groups" = "Picture Tasks|File and Folder Tasks|Other Places|Details" ] ||
  fail "the headings read '$groups'"
for name in "Rename this file" "My Network Places" "dress_to_kill.jpg" "Set as desktop background"; do
  grep -qF "'$name'" "$WORK/tree.txt" || fail "'$name' is not in the program's tree"
done
log "tree: the frame Form1, the four headings in order and their items"

spy act "$APP" "View as a slide show" Press
spy box "$APP" "you clicked on item nuber 4"
log "the message box shows 'you clicked on item nuber 4'"
spy press-in-box "$APP" "you clicked on item nuber 4" OK
spy gone "$APP" "you clicked on item nuber 4"
log "action: the box came and its OK closed it"

close_program "$X11_CLOSE"
e2e_passed
