#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the KyBar authors
# The snapshot tool end to end: runs it on Qt's offscreen platform and reads
# back the pictures it wrote.
#
#   snapshot_check.sh SNAPSHOT WORK_DIR
set -uo pipefail

SNAPSHOT=$1
WORK=$2
readonly BAR=7AA0E6 FACE=ECE9D8 BODY=EDF2FF

rm -rf "$WORK"
mkdir -p "$WORK/runtime" && chmod 700 "$WORK/runtime"
export XDG_RUNTIME_DIR=$WORK/runtime
export QT_QPA_PLATFORM=offscreen
HERE=$(cd "$(dirname "$0")" && pwd)
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$HERE/lsan.supp:print_suppressions=0"

fail() {
  echo "snapshot check FAILED: $*"
  echo "pictures kept in $WORK/pictures"
  exit 1
}

timeout 30 "$SNAPSHOT" "$WORK/pictures" >"$WORK/snapshot.log" 2>&1
status=$?
cat "$WORK/snapshot.log"
[ $status = 0 ] || fail "snapshot ended with status $status"

px() { convert "$WORK/pictures/$1" -format "%[hex:p{$2,$3}]" info:; }

for name in window content hover unfold narrow skin-default-blue skin-olive-green skin-silver skin-none; do
  file=$WORK/pictures/$name.png
  [ -s "$file" ] || fail "$name.png was not written"
  size=$(convert "$file" -format '%wx%h' info:)
  [ "$size" = 587x435 ] || fail "$name.png is $size, the window's client area is 587x435"
done

# window.png: the window as it is first shown, the unfold's first frame: the
# bar 218 wide, its picture squeezed into the top tenth at 1 % opacity, so
# nearly all of it is the blue skin's background; then the splitter (3 pixels
# of the form's face colour).
for p in "0 0" "100 300" "11 434" "190 300"; do
  set -- $p
  [ "$(px window.png "$1" "$2")" = $BAR ] || fail "window.png ($1, $2) is not the bar's #$BAR"
done
for x in 218 219 220; do
  [ "$(px window.png $x 300)" = $FACE ] || fail "window.png ($x, 300) is not the splitter's #$FACE"
done
[ "$(px window.png 20 45)" != $BODY ] || fail "window.png (20, 45) shows the body's #$BODY: no unfold at the start"
# content.png: after the unfold, the sample content: the 12-pixel left
# margin in the background colour, the first group's body (from row 40, its
# first item from row 48 at x 24) in the body colour, the splitter.
for y in 2 217 432; do
  [ "$(px content.png 5 $y)" = $BAR ] || fail "content.png (5, $y) is not the bar's #$BAR"
done
[ "$(px content.png 20 45)" = $BODY ] || fail "content.png (20, 45) is not the first group's body #$BODY"
for x in 218 219 220; do
  [ "$(px content.png $x 300)" = $FACE ] || fail "content.png ($x, 300) is not the splitter's #$FACE"
done
# content@2x.png: the same window on a screen of device pixel ratio 2: twice
# the size, every length of the bar doubled (margin 24, body from row 80, the
# splitter from column 436), and not content.png blown up: the 1x picture
# doubled pixel by pixel differs from it (smoother text and edges).
file=$WORK/pictures/content@2x.png
[ -s "$file" ] || fail "content@2x.png was not written"
size=$(convert "$file" -format '%wx%h' info:)
[ "$size" = 1174x870 ] || fail "content@2x.png is $size, twice the client area is 1174x870"
for y in 4 434 864; do
  [ "$(px content@2x.png 10 $y)" = $BAR ] || fail "content@2x.png (10, $y) is not the bar's #$BAR"
done
[ "$(px content@2x.png 40 90)" = $BODY ] || fail "content@2x.png (40, 90) is not the first group's body #$BODY"
for x in 436 441; do
  [ "$(px content@2x.png $x 600)" = $FACE ] || fail "content@2x.png ($x, 600) is not the splitter's #$FACE"
done
[ "$(px content@2x.png 434 600)" != $FACE ] || fail "content@2x.png (434, 600): the splitter starts before 436"
differ=$(convert "$WORK/pictures/content.png" -crop 218x435+0+0 +repage -sample 200% \
  \( "$file" -crop 436x870+0+0 +repage \) -compose difference -composite -threshold 0 \
  -format '%[fx:round(mean * w * h)]' info:)
[ "$differ" -gt 2000 ] || fail "content@2x.png's bar is content.png's blown up ($differ pixels differ)"
# narrow.png: the bar 120 wide (its 12-pixel left margin in the background
# colour; the content's scroll bar along its right edge), the splitter right
# of it.
[ "$(px narrow.png 5 300)" = $BAR ] || fail "narrow.png (5, 300) is not the bar's #$BAR"
for x in 120 121 122; do
  [ "$(px narrow.png $x 300)" = $FACE ] || fail "narrow.png ($x, 300) is not the splitter's #$FACE"
done
echo "snapshot check passed"
rm -rf "$WORK/pictures"
