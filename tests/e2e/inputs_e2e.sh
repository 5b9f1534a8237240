#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the KyBar authors
# Every input lands: bar_window (the demonstration window) under a window
# manager on its own Xvfb server, used with xdotool as a person would:
#   - hint: rest on an item until its hint shows, move down onto the next
#     item and click at once: the click reaches that item, also with the
#     window at the screen's right edge, where the hint goes left over the
#     next item; a shown hint never covers the object under the pointer
#     (a two-line item rested on near its top: below it, and above it at
#     the screen's bottom edge), and once the pointer is on the next item
#     no hint covers that one;
#   - message box: an item's box closed with Return: without a move, the
#     item under the pointer is hot again, the cursor is the hand and its
#     hint comes; the same item clicked again without a move clicks again;
#   - moved content: a header closes its group, the scroll bar goes, the bar
#     widens and captions re-wrap, so the content moves under a pointer that
#     stands still: the bar's hot object is what is drawn under the pointer
#     now, and a click there does what that object does.
#
#   inputs_e2e.sh BAR_WINDOW X11_CLOSE WORK_DIR
#
# KY_E2E_TRACE=1 traces every command; KY_E2E_KEEP=1 keeps the screenshots.
. "$(dirname "$0")/e2e_lib.sh"

BAR_WINDOW=$1
X11_CLOSE=$2
WORK=$3

readonly CLIENT_W=587 CLIENT_H=435
e2e_init "$WORK" inputs.log
MODEL_WORDS='hot|click|box|check|group|scroll|ready|done|layout|cursor'

# rect KIND CAPTION: "L T R B" of an item or header as the program last
# printed it.
rect() {
  local line
  line=$(grep -a "^$1 $2 [-0-9]* [-0-9]* [-0-9]* [-0-9]*\$" "$LOG" | tail -n1)
  [ -n "$line" ] || fail "the program printed no $1 '$2'"
  echo "$line" | awk '{ n = NF; print $(n-3), $(n-2), $(n-1), $n }'
}
centre() { rect "$1" "$2" | awk '{ print int(($1 + $3) / 2), int(($2 + $4) / 2) }'; }

# under X Y: what the last printed layout has at client point (X, Y): the
# caption of a header or an item of an open group, or "none".
under() {
  awk -v x="$1" -v y="$2" '
    $0 == "layout" { n = 0; delete name; next }
    /^(header|item) / {
      k = NF; n++; l[n] = $(k-3); t[n] = $(k-2); r[n] = $(k-1); b[n] = $k
      s = $2; for (i = 3; i <= k - 4; i++) s = s " " $i; name[n] = s
    }
    END {
      for (i = 1; i <= n; i++)
        if (x >= l[i] && x < r[i] && y >= t[i] && y < b[i]) { print name[i]; exit }
      print "none"
    }' <(grep -aE '^(layout|header .* [-0-9]+ [-0-9]+ [-0-9]+ [-0-9]+|item .* [-0-9]+ [-0-9]+ [-0-9]+ [-0-9]+)$' "$LOG")
}

click() { xdotool click 1 || fail "xdotool click"; }

# close_box ID: the message box of item ID, closed with Return once the
# window manager gave it the focus.
close_box() {
  local box deadline
  box=$(timeout 5 xdotool search --sync --onlyvisible --name '^Project1$' 2>/dev/null | head -n1)
  [ -n "$box" ] || fail "no message box within 5 s of the click on item $1"
  deadline=$((SECONDS + 5))
  until [ "$(xdotool getactivewindow 2>/dev/null)" = "$box" ]; do
    [ $SECONDS -lt $deadline ] || xdotool windowactivate --sync "$box" 2>/dev/null
    [ $SECONDS -lt $((deadline + 5)) ] || fail "the message box never became active"
    sleep 0.05
  done
  xdotool key Return || fail "xdotool key Return"
  wait_line "box closed $1"
}

# hint_rect: "L T R B" (client coordinates) of the hint window that shows,
# nothing while none does. The hint is the program's override-redirect
# window (a message box is managed).
hint_rect() {
  local w info
  for w in $(xdotool search --onlyvisible --class '^bar_window$' 2>/dev/null | grep -vx "$WID"); do
    info=$(xwininfo -id "$w" 2>/dev/null) || continue
    echo "$info" | grep -q 'Override Redirect State: yes' || continue
    echo "$info" | awk -v ox="$OX" -v oy="$OY" '
      /Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
      /^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 }
      END { print x - ox, y - oy, x - ox + w, y - oy + h }'
    return 0
  done
}

# wait_hint WHAT: until a hint shows, at most 5 s; sets HINT ("L T R B").
wait_hint() {
  local deadline=$((SECONDS + 5))
  HINT=
  until [ -n "$HINT" ]; do
    [ $SECONDS -lt $deadline ] || { shot no-hint; fail "$1: no hint within 5 s"; }
    sleep 0.05
    HINT=$(hint_rect)
  done
}

# clear_of WHAT "L T R B" "L T R B": the two rectangles do not overlap.
clear_of() {
  local a b
  read -r -a a <<<"$2"
  read -r -a b <<<"$3"
  if [ "${a[0]}" -lt "${b[2]}" ] && [ "${b[0]}" -lt "${a[2]}" ] && [ "${a[1]}" -lt "${b[3]}" ] &&
    [ "${b[1]}" -lt "${a[3]}" ]; then
    shot covered
    fail "$1: the hint ($2) covers the object under the pointer ($3)"
  fi
}

# rest_for_hint X Y: the pointer comes to (X, Y) from above and rests there
# until the hint is up (a tooltip window is shown), at most 5 s; HINT is its
# rectangle.
rest_for_hint() {
  move "$1" $(($2 - 16))
  sleep 0.1
  move "$1" "$2"
  wait_hint "resting at $1,$2"
  sleep 0.2
  HINT=$(hint_rect)
}

start_xvfb
start_wm
"$BAR_WINDOW" >"$LOG" 2>&1 &
APP_PID=$!
wait_window Form1
wait_line ready
client_origin

# ---- The hint never takes the click -------------------------------------------

hint_case() {
  local sx sy ol ot or ob now deadline
  read -r sx sy <<<"$(centre item 'View as a slide show')"
  read -r ol ot or ob <<<"$(rect item 'Order prints online')"
  rest_for_hint "$sx" "$sy"
  clear_of "hint ($1)" "$HINT" "$(rect item 'View as a slide show')"
  shot "hint-$1"
  mark
  # Into the lower half of the next item, under the hint, and a click at once.
  move $((ol + 12)) $((ob - 4))
  click
  wait_line "click 5"
  close_box 5
  log "hint ($1): the click went to the next item"
  # Resting again, then onto the next item without a click: the old hint
  # goes at once, and what shows then leaves that item clear.
  rest_for_hint "$sx" "$sy"
  move $((ol + 12)) $((ob - 4))
  deadline=$((SECONDS + 1))
  while [ $SECONDS -le $deadline ]; do
    now=$(hint_rect)
    [ -z "$now" ] || clear_of "hint ($1), on the next item" "$now" "$ol $ot $or $ob"
    sleep 0.05
  done
  # A two-line item rested on near its top: Qt's place, a pointer's height
  # below the pointer, is on its second line; the hint goes below the item.
  local tl tt tr tb
  read -r tl tt tr tb <<<"$(rect item 'Set as desktop background')"
  rest_for_hint $((tl + 20)) $((tt + 3))
  clear_of "hint ($1), two-line item" "$HINT" "$tl $tt $tr $tb"
  log "hint ($1): placed at $HINT, clear of the item under the pointer"
  move $((tl + 20)) $((tt - 30))
}
hint_case middle
# The window at the screen's right edge: a long hint goes left of the pointer.
xdotool windowmove --sync "$WID" $((1024 - 230)) 200 || fail "xdotool windowmove"
sleep 0.3
client_origin
hint_case "right edge"
xdotool windowmove --sync "$WID" 326 180 || fail "xdotool windowmove"
sleep 0.3
client_origin
# The two-line item 12 px above the screen's bottom edge: the hint goes
# above it.
read -r tl tt tr tb <<<"$(rect item 'Set as desktop background')"
xdotool windowmove --sync "$WID" 326 $((768 - 12 - tb - (OY - 180))) || fail "xdotool windowmove"
sleep 0.3
client_origin
[ $((OY + tb)) -gt $((768 - 30)) ] || fail "the window did not go to the bottom edge ($OY)"
rest_for_hint $((tl + 20)) $((tt + 3))
clear_of "hint (bottom edge)" "$HINT" "$tl $tt $tr $tb"
log "hint (bottom edge): placed at $HINT, clear of the item under the pointer"
move $((tl + 20)) $((tt - 30))
xdotool windowmove --sync "$WID" 326 180 || fail "xdotool windowmove"
sleep 0.3
client_origin

# ---- A message box closed, the same item clicked again without a move --------

read -r sx sy <<<"$(centre item 'View as a slide show')"
move "$sx" $((sy - 16))
move "$sx" "$sy"
mark
click
wait_line "click 4"
close_box 4
# While the box was open the window had lost the pointer (nothing hot). Now,
# without a move: the item is hot, the cursor is the hand, the hint comes.
wait_line "hot View as a slide show"
[ "$(model_lines | grep -a '^cursor ' | tail -n1)" = "cursor hand" ] ||
  fail "message box closed: the cursor is not the hand ($(model_lines | grep -a '^cursor ' | tail -n1))"
wait_hint "message box closed, no move"
clear_of "message box closed" "$HINT" "$(rect item 'View as a slide show')"
log "message box closed: the item under the still pointer is hot, with the hand and its hint"
mark
click
wait_line "click 4"
close_box 4
log "message box: the item clicked again without a move"

# ---- Content that moves under a still pointer ----------------------------------

# Two groups close: the content fits, the scroll bar goes, the bar widens and
# the first group's two-line caption takes one line; what is below it moves
# up. The pointer stays on the lower part of the last header it clicked.
read -r hx hy <<<"$(centre header 'File and Folder Tasks')"
move "$hx" "$hy"
mark
click
wait_line "group 1 collapsed"
wait_line layout
read -r l t r b <<<"$(rect header 'Details')"
px0=$(( (l + r) / 2 )) py0=$((b - 3))
move "$px0" "$py0"
mark
click
wait_line "group 3 collapsed"
wait_line layout
sleep 0.3
wait_stable moved
read -r l2 t2 r2 b2 <<<"$(rect header 'Details')"
[ "$t2" -lt "$t" ] || fail "moved content: the Details header did not move up ($t -> $t2)"
want=$(under "$px0" "$py0")
got=$(model_lines | grep -a '^hot ' | tail -n1 | cut -c5-)
[ "$got" = "$want" ] || fail "moved content: the layout has '$want' under the pointer, the bar's hot object is '$got'"
log "moved content: the header moved $((t - t2)) px up, '$want' is hot under the still pointer"
# A click at the same place: what is under the pointer acts.
mark
click
case "$want" in
  none) sleep 0.5; [ -z "$(since_mark | grep -E '^(click|group) ')" ] || fail "a click on nothing did something" ;;
  Details) wait_line "group 3 expanded" ;;
  *) since_mark >/dev/null; wait_line_re '^click [0-9]+$'; close_box "$(since_mark | grep -a '^click ' | head -n1 | cut -d' ' -f2)" ;;
esac
log "moved content: the click at the same place went to '$want'"

close_program "$X11_CLOSE"
e2e_passed
