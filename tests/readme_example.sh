#!/usr/bin/env bash
# The README's program for the Qt backend is examples/qt_window/main.cpp as it
# stands, so what the README shows is built and run with the tests.
#
#   readme_example.sh README EXAMPLE
set -euo pipefail
shown=$(sed -n '/^```cpp qt_window$/,/^```$/{/^```/d;p}' "$1")
[ -n "$shown" ] || { echo "$1 shows no qt_window program (a \`\`\`cpp qt_window block)"; exit 1; }
if ! diff <(printf '%s\n' "$shown") "$2"; then
  echo "$1's qt_window program differs from $2"
  exit 1
fi
echo "$1 shows $2 as it stands"
