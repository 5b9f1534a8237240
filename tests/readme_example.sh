#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the KyBar authors
# A program the README shows is an example's main.cpp as it stands (the
# README's block tagged with the example's name: qt_window by default), so
# what the README shows is built and run with the tests.
#
#   readme_example.sh README EXAMPLE [NAME]
set -euo pipefail
name=${3:-qt_window}
shown=$(sed -n "/^\`\`\`cpp $name\$/,/^\`\`\`\$/{/^\`\`\`/d;p}" "$1")
[ -n "$shown" ] || { echo "$1 shows no $name program (a \`\`\`cpp $name block)"; exit 1; }
# The file's licence lines are not part of the program the README shows.
if ! diff <(printf '%s\n' "$shown") <(grep -v '^// SPDX-' "$2"); then
  echo "$1's $name program differs from $2"
  exit 1
fi
echo "$1 shows $2 as it stands"
