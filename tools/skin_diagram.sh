#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the KyBar authors
# skin_diagram.sh [strip.png] [out.png]: draws the layout of a skin strip,
# four times enlarged, with every piece the bar reads outlined and named:
# the seven colour swatches on the left, the header pieces of the normal and
# the special row above, the rows on the right. ImageMagick does the drawing.
#
#   ./do build && tools/skin_diagram.sh     # the blue strip -> docs/skin_layout.png
#
# The coordinates are the bar's own (kybar/skin.h); rectangles are (left,
# top, right, bottom) with right and bottom exclusive.
set -euo pipefail
cd "$(dirname "$0")/.."

STRIP=${1:-build/normal/artwork/blue_skin.png}
OUT=${2:-docs/skin_layout.png}
[ -f "$STRIP" ] || { echo "skin_diagram: no strip at $STRIP (run ./do build first)" >&2; exit 1; }
size=$(identify -format '%wx%h' "$STRIP")
[ "$size" = 268x49 ] || { echo "skin_diagram: $STRIP is $size, not 268x49" >&2; exit 1; }

S=4                  # enlargement
L=372 T=140          # where the enlarged strip's top-left corner lands
W=$((L + 268 * S + 200)) H=$((T + 49 * S + 84))
FONT=DejaVu-Sans
INK='#1a1a1a' MARK='#00a050'

args=(-size "${W}x${H}" xc:white
      \( "$STRIP" -filter point -resize "$((268 * S))x$((49 * S))" \) -geometry "+$L+$T" -composite
      -font "$FONT" -gravity NorthWest -fill none -stroke "$MARK" -strokewidth 2)

# A strip rectangle (left top right bottom, exclusive) outlined on the picture.
outline() {
  args+=(-draw "rectangle $((L + $1 * S)),$((T + $2 * S)) $((L + $3 * S - 1)),$((T + $4 * S - 1))")
}
line() { args+=(-draw "line $1,$2 $3,$4"); }
# Text with its top-left corner at (x, y).
text() { args+=(-stroke none -fill "$INK" -pointsize "$3" -annotate "+$1+$2" "$4"
                -fill none -stroke "$MARK"); }

# Swatches: 5 x 5 at x 1 .. 5; only the top-left pixel (1, y) is read.
names=(BackColor BodyColor BorderColor TextColor HotTextColor SpecialTextColor SpecialHotTextColor)
uses=("bar background" "group bodies" "body frame lines" "caption, item text" "hot caption and text"
      "special caption" "hot special caption")
tops=(1 7 13 19 25 31 37)
for i in "${!tops[@]}"; do
  y=${tops[$i]}
  outline 1 "$y" 6 $((y + 5))
  cy=$((T + y * S + 10))
  line $((L - 12)) "$cy" $((L + 3)) "$cy"
  label="$((i + 1)) ${names[$i]} (1, $y): ${uses[$i]}"
  args+=(-stroke none -fill "$INK" -pointsize 13 -gravity NorthEast
         -annotate "+$((W - L + 16))+$((cy - 8))" "$label" -gravity NorthWest -fill none -stroke "$MARK")
done

# Header pieces, the same six in both rows (normal y 1 .. 23, special y 25 .. 47).
lefts=(7 13 164 190 216 242) rights=(12 163 189 215 241 267)
for i in "${!lefts[@]}"; do
  outline "${lefts[$i]}" 1 "${rights[$i]}" 24
  outline "${lefts[$i]}" 25 "${rights[$i]}" 48
done
# Their names above the normal row, each with a leader to its piece.
piece() { # index, label lines..., x of the label
  local i=$1 x=$2; shift 2
  local cx=$((L + (lefts[i] + rights[i]) * S / 2))
  line "$cx" $((T - 4)) "$cx" $((T - 22))
  line "$cx" $((T - 22)) "$((x + 4))" $((T - 22))
  local y=$((T - 26 - 16 * $#))
  for t in "$@"; do text "$x" "$y" 13 "$t"; y=$((y + 16)); done
}
piece 0 $((L - 110)) "0 left cap" "x 7, 5 x 23"
piece 1 $((L + 250)) "1 middle, stretched to the" "group width - 30: x 13 .. 162"
piece 2 $((L + 164 * S + 6)) "2" "expanded" "x 164"
piece 3 $((L + 190 * S + 6)) "3 hot" "expanded" "x 190"
piece 4 $((L + 216 * S + 6)) "4" "collapsed" "x 216"
piece 5 $((L + 242 * S + 6)) "5 hot" "collapsed" "x 242"
text $((L + 164 * S + 6)) $((T - 104)) 13 "arrow buttons, 25 x 23 each"

# The rows, on the right.
RX=$((L + 268 * S + 14))
text "$RX" $((T + 4 * S)) 14 "normal row"
text "$RX" $((T + 4 * S + 20)) 13 "y 1 .. 23"
text "$RX" $((T + 4 * S + 38)) 13 "(Special false)"
text "$RX" $((T + 28 * S)) 14 "special row"
text "$RX" $((T + 28 * S + 20)) 13 "y 25 .. 47"
text "$RX" $((T + 28 * S + 38)) 13 "(Special true)"

# What the picture is.
text "$L" $((T + 49 * S + 14)) 14 "A skin strip: 268 x 49 pixels, shown 4 times enlarged. Outlined: what the bar reads."
text "$L" $((T + 49 * S + 36)) 13 "Magenta: guide lines, never read. Header band = cap + stretched middle + one button, as wide as the group."

mkdir -p "$(dirname "$OUT")"
convert "${args[@]}" "$OUT"
echo "wrote $OUT"
