#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the KyBar authors
# The installed package, as another project meets it. Installs the static
# build and the shared build each into its own prefix, then for each:
#   - looks at the headers: only public ones (no *_p.h), and none includes a
#     root-style "platform/...", "kybar/..." or "backends/..." path or a *_p.h;
#     each installed header compiles on its own with only the installed tree;
#   - the shared libraries carry their version and soname;
#   - builds with CMake (find_package(KyBar)) and runs the examples
#     picture_text, task_pane and qt_embed, the README's Qt program, and
#     own_folders (a program with its own
#     platform/backend.h and backends/qt/qt_backend.h, components kybar,
#     headless, qt);
#   - builds task_pane with a plain g++ command line from
#     `pkg-config --cflags --libs kybar`, own_folders from kybar-qt, and runs
#     them;
#   - every installed header compiles on its own warning-free under -Wall
#     -Wextra -pedantic -Wshadow -Wconversion, the Qt ones with
#     QT_NO_KEYWORDS; the licence lies under share/doc/kybar; the shared
#     libraries carry no RUNPATH and export exactly the installed headers'
#     API (symbols.py: nothing internal, nothing public missing);
#   - tests/install/consumer, a C++17 project with its own "artwork" target,
#     built against each install (find_package), and once through
#     add_subdirectory and once through FetchContent without GoogleTest; the
#     README's "Embedding pictures" program built against each install.
#
#   tests/install/check.sh <static build dir> <shared build dir> <out dir>
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
STATIC_BUILD=$1
SHARED_BUILD=$2
OUT=$(mkdir -p "$3" && cd "$3" && pwd)
JOBS=${JOBS:-2}
BMP=$ROOT/tests/platform/fixtures/image_io_2x2.bmp
export QT_QPA_PLATFORM=offscreen

fail() { echo "install check: $*" >&2; exit 1; }

check_headers() { # prefix
  local inc=$1/include/kybar
  [ -f "$inc/kybar/kybar.h" ] && [ -f "$inc/platform/backend.h" ] || fail "headers missing under $inc"
  local private
  private=$(find "$1/include" -name '*_p.h')
  [ -z "$private" ] || fail "private headers installed: $private"
  local bad
  bad=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"((platform|kybar|backends)/|[^"]*_p\.h")' "$1/include" || true)
  [ -z "$bad" ] || fail "installed headers include by root path or a private header:"$'\n'"$bad"
  # Each header on its own, with the installed tree and pkg-config's flags:
  # kybar's for every header outside backends/qt (none of them may need Qt),
  # kybar-qt's for those.
  local pcdir
  pcdir=$(pc_dir "$1")
  # A consumer's strict warnings; other libraries' headers (Qt's) come in as
  # system headers, as CMake's imported targets bring them.
  local strict="-Wall -Wextra -pedantic -Wshadow -Wconversion -Werror"
  compile_headers "$inc" "$(own_flags "$1" kybar) $strict" -not -path './backends/qt/*'
  if [ -d "$inc/backends/qt" ]; then
    compile_headers "$inc" "$(own_flags "$1" kybar-qt) -fPIC -DQT_NO_KEYWORDS $strict" -path './backends/qt/*'
  fi
  [ -f "$1/share/doc/kybar/LICENSE" ] || fail "no licence under $1/share/doc/kybar"
}

own_flags() { # prefix, package: its --cflags, other packages' folders as -isystem
  PKG_CONFIG_PATH=$(pc_dir "$1") pkg-config --cflags "$2" | tr ' ' '\n' |
    awk -v p="$1" '/^-I/ { if (index(substr($0, 3), p) == 1) print; else print "-isystem" substr($0, 3); next } { print }' |
    tr '\n' ' '
}

compile_headers() { # include dir, flags, find tests...
  local inc=$1 flags=$2
  shift 2
  (cd "$inc" && find . -name '*.h' "$@" -print0 |
    xargs -0 -P "$JOBS" -I{} sh -c 'g++ -std=c++20 -fsyntax-only -x c++ '"$flags"' -include "$1" /dev/null || { echo "not self-contained: $1" >&2; exit 255; }' _ {}) ||
    fail "an installed header does not compile on its own"
}

pc_dir() { # prefix
  dirname "$(find "$1" -name kybar.pc | head -n 1)"
}

check_sonames() { # prefix
  local lib
  for lib in kyplatform kyheadless kybar kyqt; do
    local real
    real=$(find "$1" -name "lib$lib.so.*.*.*" | head -n 1)
    [ -n "$real" ] || fail "no versioned lib$lib.so under $1"
    grep -q "SONAME.*\[lib$lib\.so\.[0-9.]*\]" <<<"$(readelf -d "$real")" || fail "lib$lib has no soname"
    ! grep -qE 'RUNPATH|RPATH' <<<"$(readelf -d "$real")" || fail "lib$lib carries a RUNPATH"
  done
}

# Another project: C++17, its own "artwork" target (tests/install/consumer),
# KyBar through find_package; and the README's "Embedding pictures" files.
package_consumers() { # prefix, out
  local prefix=$1 out=$2
  cmake -S "$ROOT/tests/install/consumer" -B "$out/consumer" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
    -DPICTURE="$BMP" >/dev/null
  cmake --build "$out/consumer" >/dev/null
  LD_LIBRARY_PATH="$prefix/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" "$out/consumer/consumer"
  readme_files "Embedding pictures" "$out/readme_pictures/src"
  cp "$BMP" "$out/readme_pictures/src/logo.bmp"
  cmake -S "$out/readme_pictures/src" -B "$out/readme_pictures" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
  cmake --build "$out/readme_pictures" >/dev/null
  LD_LIBRARY_PATH="$prefix/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" "$out/readme_pictures/pictures"
}

# The README's CMakeLists.txt and main.cpp of a section, as they stand.
readme_files() { # section title, out dir
  mkdir -p "$2"
  awk -v dir="$2" -v title="## $1" '
    $0 == title { in_section = 1; next }
    /^## / { in_section = 0 }
    !in_section { next }
    /^```cmake$/ { file = dir "/CMakeLists.txt"; next }
    /^```cpp$/ { file = dir "/main.cpp"; next }
    /^```$/ { file = ""; next }
    file != "" { print > file }
  ' "$ROOT/README.md"
  [ -s "$2/CMakeLists.txt" ] && [ -s "$2/main.cpp" ] ||
    fail "the README has no CMakeLists.txt and main.cpp under \"$1\""
}

# KyBar inside another project's build: add_subdirectory and FetchContent,
# with no GoogleTest to be found; the parent's "artwork" target stays its own
# and nothing of KyBar's tests, tools or demonstration is built or installed.
subproject_consumers() { # out
  local mode
  for mode in subdirectory fetch; do
    local dir=$1/$mode
    cmake -S "$ROOT/tests/install/consumer" -B "$dir" -G Ninja -DKYBAR_MODE=$mode -DKYBAR_SOURCE="$ROOT" \
      -DPICTURE="$BMP" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -Wno-dev >/dev/null
    cmake --build "$dir" -j "$JOBS" >/dev/null
    "$dir/consumer"
    ! cmake --build "$dir" --target help | grep -qE '^(test_|Project1|kybar_project1|kybar_artgen|kybar_snapshot)' ||
      fail "$mode: KyBar built its tests, tools or demonstration inside another project"
    cmake --install "$dir" --prefix "$dir/installed" >/dev/null
    [ -z "$(find "$dir/installed" -type f 2>/dev/null | head -n 1)" ] || fail "$mode: KyBar installed itself into the parent's install"
  done
}

consumers() { # prefix, out
  local prefix=$1 out=$2
  mkdir -p "$out"
  cmake -S "$ROOT/examples/picture_text" -B "$out/picture_text" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
  cmake --build "$out/picture_text" >/dev/null
  "$out/picture_text/picture_text" "$BMP" "$BMP" "$out/first.png" "first"
  "$out/picture_text/picture_text" "$out/first.png" "$BMP" "$out/sheet.png" "installed package works"

  cmake -S "$ROOT/examples/task_pane" -B "$out/task_pane" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
  cmake --build "$out/task_pane" >/dev/null
  "$out/task_pane/task_pane" "$out/task_pane.png"

  cmake -S "$ROOT/tests/install/own_folders" -B "$out/own_folders" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
  cmake --build "$out/own_folders" >/dev/null
  "$out/own_folders/own_folders"

  qt_widget_consumers "$prefix" "$out"
  package_consumers "$prefix" "$out"

  local pcdir
  pcdir=$(pc_dir "$prefix")
  # shellcheck disable=SC2046 # pkg-config's words are separate arguments
  g++ -std=c++20 -o "$out/task_pane_pc" "$ROOT/examples/task_pane/main.cpp" \
    $(PKG_CONFIG_PATH=$pcdir pkg-config --cflags --libs kybar)
  LD_LIBRARY_PATH="$prefix/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" "$out/task_pane_pc" "$out/task_pane_pc.png"
  # shellcheck disable=SC2046
  g++ -std=c++20 -o "$out/own_folders_pc" -I "$ROOT/tests/install/own_folders/include" \
    "$ROOT/tests/install/own_folders/main.cpp" $(PKG_CONFIG_PATH=$pcdir pkg-config --cflags --libs kybar-qt)
  LD_LIBRARY_PATH="$prefix/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" "$out/own_folders_pc" >/dev/null
}

# The bar as a Qt widget: examples/qt_embed, and the README's "In a Qt
# program" files taken out of the README as they stand. Each is built and
# started on the offscreen platform; it must still be running after 2 s (it
# runs until its window is closed).
qt_widget_consumers() { # prefix, out
  local prefix=$1 out=$2
  [ -n "$(find "$prefix" -name 'libkybarwidget*' | head -n 1)" ] || return 0
  mkdir -p "$out/readme_qt/src"
  awk -v dir="$out/readme_qt/src" '
    /^## In a Qt program/ { in_section = 1; next }
    /^## / { in_section = 0 }
    !in_section { next }
    /^```cmake$/ { file = dir "/CMakeLists.txt"; next }
    /^```cpp( qt_embed)?$/ { file = dir "/main.cpp"; next }
    /^```$/ { file = ""; next }
    file != "" { print > file }
  ' "$ROOT/README.md"
  [ -s "$out/readme_qt/src/CMakeLists.txt" ] && [ -s "$out/readme_qt/src/main.cpp" ] ||
    fail "the README has no CMakeLists.txt and main.cpp under \"In a Qt program\""
  local source name status
  for source in "$ROOT/examples/qt_embed" "$out/readme_qt/src"; do
    name=$(basename "$(dirname "$source")")_$(basename "$source")
    cmake -S "$source" -B "$out/$name" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
    cmake --build "$out/$name" >/dev/null
    status=0
    LD_LIBRARY_PATH="$prefix/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" timeout 2 "$out/$name/qt_embed" \
      >"$out/$name.log" 2>&1 || status=$?
    [ "$status" = 124 ] || fail "$name ended with status $status instead of running: $(cat "$out/$name.log")"
  done
  # The window made in Designer, built with AUTOUIC: it closes itself.
  cmake -S "$ROOT/examples/qt_ui" -B "$out/qt_ui" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
  cmake --build "$out/qt_ui" >/dev/null
  LD_LIBRARY_PATH="$prefix/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" "$out/qt_ui/qt_ui" 300 >"$out/qt_ui.log" 2>&1 ||
    fail "qt_ui failed: $(cat "$out/qt_ui.log")"
  grep -q '^2 groups' "$out/qt_ui.log" || fail "qt_ui did not build its pane from the .ui file: $(cat "$out/qt_ui.log")"
  # The pane in a dock, churned for a while: exec returns 0.
  cmake -S "$ROOT/examples/qt_dock" -B "$out/qt_dock" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
  cmake --build "$out/qt_dock" >/dev/null
  LD_LIBRARY_PATH="$prefix/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" "$out/qt_dock/qt_dock" --run 500 --dark \
    >"$out/qt_dock.log" 2>&1 || fail "qt_dock failed: $(cat "$out/qt_dock.log")"
  grep -q 'exec 0$' "$out/qt_dock.log" || fail "qt_dock did not end its event loop with 0: $(cat "$out/qt_dock.log")"

}

rm -rf "${OUT:?}"/*

echo "-- static install ($STATIC_BUILD)"
cmake --install "$STATIC_BUILD" --prefix "$OUT/static" >/dev/null
check_headers "$OUT/static"
# (The Qt Designer plugin is a loadable module in either kind.)
[ -z "$(find "$OUT/static" -name '*.so*' -not -path '*/plugins/designer/*')" ] || fail "the static install holds shared libraries"
plugin=$(find "$OUT/static" -path '*/qt6/plugins/designer/libkybar_designer.so' | head -n 1)
if [ -n "$(find "$STATIC_BUILD" -name libkybar_designer.so | head -n 1)" ]; then
  [ -n "$plugin" ] || fail "the Qt Designer plugin is not installed into <libdir>/qt6/plugins/designer"
fi
consumers "$OUT/static" "$OUT/static-consumers"

echo "-- shared install ($SHARED_BUILD)"
cmake --install "$SHARED_BUILD" --prefix "$OUT/shared" >/dev/null
check_headers "$OUT/shared"
check_sonames "$OUT/shared"
[ -z "$(find "$OUT/shared" -name '*.a')" ] || fail "the shared install holds static libraries"
consumers "$OUT/shared" "$OUT/shared-consumers"
# The programs use the installed shared libraries, not copies of their code.
for program in "$OUT/shared-consumers/task_pane/task_pane" "$OUT/shared-consumers/own_folders/own_folders"; do
  grep -q "libkybar.so.* => $OUT/shared/" <<<"$(ldd "$program")" || fail "$program does not load the installed libkybar.so"
done

python3 "$ROOT/tests/install/symbols.py" "$OUT/shared" "$OUT/static" || fail "the shared libraries export other than the installed headers' API"

echo "-- KyBar as a subproject"
subproject_consumers "$OUT/subproject"

echo "install check: static and shared installs work with find_package(KyBar) and pkg-config kybar (pictures in $OUT)"
