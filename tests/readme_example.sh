#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the KyBar authors
# The README's program for the Qt backend is examples/qt_window/main.cpp as it
# stands, so what the README shows is built and run with the tests.
#
#   readme_example.sh README EXAMPLE
set -euo pipefail
shown=$(sed -n '/^```cpp qt_window$/,/^```$/{/^```/d;p}' "$1")
[ -n "$shown" ] || { echo "$1 shows no qt_window program (a \`\`\`cpp qt_window block)"; exit 1; }
# The file's licence lines are not part of the program the README shows.
if ! diff <(printf '%s\n' "$shown") <(grep -v '^// SPDX-' "$2"); then
  echo "$1's qt_window program differs from $2"
  exit 1
fi
echo "$1 shows $2 as it stands"
