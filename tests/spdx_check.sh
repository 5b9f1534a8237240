#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the KyBar authors
# Every tracked source, header, CMake file and script carries the licence
# and copyright lines near its top:
#   SPDX-License-Identifier: MIT
#   SPDX-FileCopyrightText: 2026 the KyBar authors
#
#   tests/spdx_check.sh <source dir>
# Outside a git checkout (a release tarball) there is no list of tracked
# files: the check reports itself skipped (exit 77).
set -euo pipefail
cd "$1"
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "not a git checkout: skipped"
  exit 77
fi
missing=()
while IFS= read -r -d '' f; do
  [ -f "$f" ] || continue  # deleted in the work tree
  case "$f" in
    *.cpp | *.cc | *.c | *.h | *.hpp | *.cmake | */CMakeLists.txt | CMakeLists.txt | *.sh | *.py | *.in | do) ;;
    *)
      # Any other file that starts with a shebang is a script.
      head -c 2 "$f" | grep -q '^#!' || continue
      ;;
  esac
  head -n 5 "$f" | grep -q 'SPDX-License-Identifier: MIT' &&
    head -n 5 "$f" | grep -q 'SPDX-FileCopyrightText: 2026 the KyBar authors' || missing+=("$f")
done < <(git ls-files -z)
if [ ${#missing[@]} -gt 0 ]; then
  echo "files without the SPDX licence and copyright lines in their first 5 lines:"
  printf '  %s\n' "${missing[@]}"
  exit 1
fi
echo "every tracked source carries its SPDX lines"
