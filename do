#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the KyBar authors
# The one entry point: ./do setup | build | run | test | docs | deb | snapshot [DIR]
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$PWD
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}

# What the demonstration needs to build and start (./do run): compilers,
# CMake, the libraries, Qt's Widgets, the two fallback fonts and Xvfb for a
# machine without a display.
RUN_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libfreetype-dev libfontconfig-dev libharfbuzz-dev libfribidi-dev libicu-dev fonts-dejavu-core fonts-liberation2
  libpng-dev libstb-dev qt6-base-dev xvfb xauth
)
# The rest, for ./do test (the second compiler, the test and benchmark
# libraries, the fonts of the text tests, the end-to-end tools), ./do docs
# (Doxygen, qhelpgenerator) and ./do deb (the Debian packaging tools).
TEST_PACKAGES=(
  clang libclang-rt-14-dev fonts-droid-fallback fonts-wqy-microhei fonts-freefont-ttf fonts-noto-color-emoji
  python3-fonttools
  libgtest-dev libbenchmark-dev
  qt6-base-private-dev qt6-tools-dev xdotool imagemagick openbox x11-utils valgrind
  at-spi2-core python3-pyatspi dbus dbus-x11 orca
  doxygen qt6-documentation-tools
  debhelper dpkg-dev fakeroot lintian
)
PACKAGES=("${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}")

as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

setup() { # [packages...] (default: all of them)
  local wanted=("$@") missing=()
  [ ${#wanted[@]} -gt 0 ] || wanted=("${PACKAGES[@]}")
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  as_root apt-get update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
}

configure() { # dir, extra cmake args... (configured again when they change)
  local dir=$1; shift
  local args="-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKYBAR_WERROR=ON $*"
  if [ ! -f "$dir/build.ninja" ] || [ "$(cat "$dir/.do-configure" 2>/dev/null)" != "$args" ]; then
    # shellcheck disable=SC2086 # the arguments are words
    cmake -S "$ROOT" -B "$dir" $args
    echo "$args" >"$dir/.do-configure"
  fi
}

build() {
  setup
  configure build/normal
  cmake --build build/normal -j "$JOBS"
}

build_asan() {
  configure build/asan -DKYBAR_SANITIZE=ON -DKYBAR_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
  cmake --build build/asan -j "$JOBS"
}

# A second compiler keeps the code free of what only one of them accepts:
# clang in a Release build, with shared libraries (so the tests and the
# demonstration also run against those, and the install check has both kinds).
build_clang() {
  CC=clang CXX=clang++ configure build/clang -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
    -DKYBAR_BUILD_BENCH=OFF
  cmake --build build/clang -j "$JOBS"
}

# The installed package must be usable by another project: the static build
# and the shared one installed, examples built and run against each with
# find_package(KyBar) and with pkg-config (tests/install/check.sh).
install_check() {
  JOBS=$JOBS bash tests/install/check.sh build/normal build/clang build/install-check
}

# The README's Qt program (examples/qt_window) built against the static
# install that install_check left, then run on Qt's offscreen platform.
install_check_qt_window() {
  local prefix=$ROOT/build/install-check/static out=build/install-check/qt_window
  cmake -S examples/qt_window -B "$out" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
  cmake --build "$out" >/dev/null
  QT_QPA_PLATFORM=offscreen "$out/qt_window" 300
  echo "install check: examples/qt_window built against $prefix and run"
}

run_tests() { # dir
  local rc=0
  # setup installed every package of the lists: a test that needs one of
  # them fails instead of skipping.
  export KYBAR_REQUIRE_TEST_PACKAGES=1
  (cd "$1" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$JOBS" --timeout 300 -LE e2e) || rc=1
  # The end-to-end tests drive real X servers, D-Bus and AT-SPI against
  # deadlines; on a loaded machine one can miss one, so a failing one gets two
  # more tries (each try is a whole fresh run of it).
  (cd "$1" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$JOBS" --timeout 300 -L e2e \
    --repeat until-pass:3) || rc=1
  return $rc
}

# Pictures of the demonstration window (the snapshot tool on Qt's offscreen
# platform) into DIR, snapshots/ by default.
snapshot() { # [dir]
  local dir=${1:-snapshots}
  build
  if [ ! -x build/normal/tools/snapshot/snapshot ]; then
    echo "The snapshot tool is not built (it needs the Qt backend): build/normal/tools/snapshot/snapshot" >&2
    return 1
  fi
  QT_QPA_PLATFORM=offscreen build/normal/tools/snapshot/snapshot "$dir"
}

# ./do fuzz [seconds]: the libFuzzer programs of tests/fuzz, built with clang
# (ASan + UBSan), each run for that many seconds (default 60) at the same
# time, one process each, on a scratch corpus in build/fuzz/run/<target>
# seeded from tests/fuzz/corpus/<target>. Crashes, leaks and timeouts land in
# build/fuzz/run/<target>/crashes/ (minimise them and move them to
# tests/fuzz/crashes/<target>/, which `./do test` replays); then every corpus
# input is replayed and timed. Fails on a crash or an input slower than 100 ms.
FUZZ_TARGETS=(picture bar_pictures text_fit api utf8_bar skin_file state content)
fuzz() {
  local seconds=${1:-60}
  setup
  CC=clang CXX=clang++ configure build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKYBAR_SANITIZE=ON \
    -DKYBAR_FUZZ=ON -DKYBAR_WITH_QT=ON -DKYBAR_BUILD_BENCH=OFF -DKYBAR_WERROR=ON
  local targets=()
  for t in "${FUZZ_TARGETS[@]}"; do targets+=("fuzz_$t" "fuzz_${t}_replay"); done
  cmake --build build/fuzz -j "$JOBS" --target "${targets[@]}"
  local status=0 pids=()
  for t in "${FUZZ_TARGETS[@]}"; do
    local run=build/fuzz/run/$t
    mkdir -p "$run/corpus" "$run/crashes"
    cp -n tests/fuzz/corpus/"$t"/* "$run/corpus/" 2>/dev/null || true
    echo "== fuzz $t for ${seconds}s (log: $run/log)"
    ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      build/fuzz/tests/fuzz/fuzz_"$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
      -print_final_stats=1 -artifact_prefix="$run/crashes/" "$run/corpus" > "$run/log" 2>&1 &
    pids+=($!)
  done
  for p in "${pids[@]}"; do wait "$p" || status=1; done
  for t in "${FUZZ_TARGETS[@]}"; do
    local run=build/fuzz/run/$t
    local execs crashes slowest
    execs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$run/log" | tail -1 | grep -o '[0-9]*$' || echo 0)
    crashes=$(find "$run/crashes" -type f | wc -l)
    slowest=$(ASAN_OPTIONS=detect_leaks=1 build/fuzz/tests/fuzz/fuzz_"$t"_replay "$run/corpus" | tail -1)
    echo "fuzz $t: ${execs:-0} executions, $crashes crash files, corpus $(find "$run/corpus" -type f | wc -l) inputs, $slowest"
    [ "$crashes" -eq 0 ] || status=1
    local ms
    ms=$(echo "$slowest" | sed -n 's/.*slowest \([0-9.]*\) ms.*/\1/p')
    if [ -n "$ms" ] && awk "BEGIN { exit !($ms > 100) }"; then
      echo "fuzz $t: an input takes $ms ms (over 100 ms)"; status=1
    fi
  done
  return $status
}

# ./do soak SEED STEPS: the seeded random soak of the demonstration window
# (tests/soak/soak.cpp) under ASan + UBSan, optimised (build/soak: about 2 ms
# a step, so 10^6 steps take about half an hour).
soak() {
  local seed=${1:-1} steps=${2:-100000}
  setup
  configure build/soak -DKYBAR_SANITIZE=ON -DKYBAR_WITH_QT=OFF -DKYBAR_BUILD_BENCH=OFF
  cmake --build build/soak -j "$JOBS" --target soak
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    build/soak/tests/soak/soak "$seed" "$steps"
}

# ./do churn SEED STEPS [PLATFORM] [CHECKER]: the seeded churn of bar widgets
# and task panes in a Qt program (tests/qt/qt_churn.cpp).
#   PLATFORM offscreen (the default: Qt's offscreen platform, or
#            QT_QPA_PLATFORM=xcb with a display of your own), or x11: an
#            Xvfb of its own with openbox on it, Qt's xcb platform
#            (tests/e2e/churn_x11.sh)
#   CHECKER  asan (the default: the ASan + UBSan build, build/asan), or
#            valgrind: memcheck on the plain build (build/normal), with
#            tests/qt/valgrind.supp; any error fails the run
churn() {
  local seed=${1:-1} steps=${2:-20000} platform=${3:-offscreen} checker=${4:-asan} program
  case "$platform" in offscreen|x11) ;; *) echo "churn: PLATFORM is offscreen or x11" >&2; return 2 ;; esac
  setup
  local -a run=()
  if [ "$checker" = valgrind ]; then
    build
    cmake --build build/normal -j "$JOBS" --target qt_churn
    program=build/normal/tests/qt/qt_churn
    run=(valgrind --error-exitcode=9 --errors-for-leak-kinds=definite --leak-check=full
         --num-callers=30 --suppressions="$ROOT/tests/qt/valgrind.supp")
  elif [ "$checker" = asan ]; then
    configure build/asan -DKYBAR_SANITIZE=ON -DKYBAR_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
    cmake --build build/asan -j "$JOBS" --target qt_churn
    program=build/asan/tests/qt/qt_churn
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  else
    echo "churn: CHECKER is asan or valgrind" >&2; return 2
  fi
  if [ "$platform" = x11 ]; then
    VALGRIND="${run[*]}" bash tests/e2e/churn_x11.sh "$program" build/churn-x11 "$seed" "$steps"
  else
    QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "${run[@]}" "$program" "$seed" "$steps"
  fi
}

# ./do docs: the API reference of the public headers (docs/Doxyfile) as HTML
# in build/docs/html, and build/docs/kybar.qch for Qt Assistant when
# qhelpgenerator is there. Fails on a Doxygen warning.
docs() {
  setup
  mkdir -p build/docs
  local qhg=""
  for q in qhelpgenerator /usr/lib/qt6/libexec/qhelpgenerator /usr/lib/qt6/bin/qhelpgenerator; do
    if command -v "$q" >/dev/null 2>&1; then qhg=$(command -v "$q"); break; fi
  done
  (cat docs/Doxyfile
   echo "PROJECT_NUMBER = $(sed -n 's/^#define KYBAR_VERSION_STRING "\(.*\)"$/\1/p' kybar/version.h)"
   if [ -n "$qhg" ]; then echo "GENERATE_QHP = YES"; echo "QHG_LOCATION = $qhg"; fi) |
    doxygen - >build/docs/doxygen.log 2>build/docs/warnings.log || { cat build/docs/warnings.log >&2; return 1; }
  sed -i '/^QStandardPaths: /d' build/docs/warnings.log  # qhelpgenerator's, not a warning of the reference
  if [ -s build/docs/warnings.log ]; then
    echo "Doxygen warnings (build/docs/warnings.log):" >&2
    cat build/docs/warnings.log >&2
    return 1
  fi
  echo "API reference: build/docs/html/index.html${qhg:+, build/docs/kybar.qch}"
}

# ./do deb: Debian packages from the tree (packaging/debian): libkybar0.1
# (the shared libraries), libkybar-dev (headers, static libraries, CMake and
# pkg-config files) and libkybar-doc (the API reference), built with
# dpkg-buildpackage -us -uc -b from a copy of the tracked files in
# build/deb/kybar-<version>, the packages beside it; lintian must report no
# error.
deb() {
  setup
  local version work src
  version=$(sed -n 's/^#define KYBAR_VERSION_STRING "\(.*\)"$/\1/p' kybar/version.h)
  work=$ROOT/build/deb
  src=$work/kybar-$version
  rm -rf "$work"
  mkdir -p "$src"
  git ls-files -z | xargs -0 cp --parents -t "$src"
  cp -r packaging/debian "$src/debian"
  printf 'kybar (%s) unstable; urgency=medium\n\n  * KyBar %s (see CHANGELOG.md).\n\n -- KyBar authors <kybar@kybar.org>  %s\n' \
    "$version" "$version" "$(date -R)" >"$src/debian/changelog"
  echo "Building the packages (log: build/deb/build.log)"
  (cd "$src" && dpkg-buildpackage -us -uc -b) >"$work/build.log" 2>&1 || { tail -n 40 "$work/build.log" >&2; return 1; }
  ls "$work"/*.deb
  lintian --fail-on error "$work"/*.changes | tee "$work/lintian.log"
  # The packages as a consumer meets them: unpacked into a root of their own
  # (no change to this machine), tests/install/consumer built against it.
  local root=$work/root
  for p in "$work"/libkybar0.1_*.deb "$work"/libkybar-dev_*.deb "$work"/libkybar-doc_*.deb; do
    dpkg-deb -x "$p" "$root"
  done
  cmake -S tests/install/consumer -B "$work/consumer" -G Ninja -DCMAKE_PREFIX_PATH="$root/usr" \
    -DPICTURE="$ROOT/tests/platform/fixtures/image_io_2x2.bmp" >/dev/null
  cmake --build "$work/consumer" >/dev/null
  LD_LIBRARY_PATH="$(dirname "$(find "$root" -name 'libkybar.so.*.*.*' | head -n 1)")" "$work/consumer/consumer"
  [ -f "$root/usr/share/doc/libkybar-doc/html/index.html" ] || { echo "libkybar-doc holds no reference" >&2; return 1; }
  echo "deb: packages in build/deb, lintian without errors, a consumer built against them"
}

case "${1:-}" in
  setup) setup ;;
  build) build ;;
  run)
    # Only what the demonstration needs: its packages, and in build/demo the
    # libraries, the artwork and Project1 (no tests, benchmarks or examples).
    setup "${RUN_PACKAGES[@]}"
    configure build/demo -DKYBAR_BUILD_TESTS=OFF -DKYBAR_BUILD_BENCH=OFF -DKYBAR_BUILD_EXAMPLES=OFF
    if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
      cmake --build build/demo -j "$JOBS" --target kybar_project1
      exec build/demo/demo/Project1
    else
      echo "No display: writing snapshot pictures to snapshots/ instead."
      cmake --build build/demo -j "$JOBS" --target kybar_project1 kybar_snapshot
      QT_QPA_PLATFORM=offscreen build/demo/tools/snapshot/snapshot snapshots
    fi
    ;;
  docs) docs ;;
  deb) deb ;;
  test)
    build
    setup
    build_asan
    build_clang
    status=0
    echo "== tests: normal build"; run_tests build/normal || status=1
    echo "== tests: AddressSanitizer + UndefinedBehaviorSanitizer build"
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      run_tests build/asan || status=1
    echo "== tests: clang build (Release, shared libraries)"; run_tests build/clang || status=1
    echo "== install check"; install_check || status=1
    echo "== API reference"; docs || status=1
    echo "== Debian packages"; deb || status=1
    install_check_qt_window || status=1
    exit $status
    ;;
  snapshot) snapshot "${2:-snapshots}" ;;
  fuzz) fuzz "${2:-60}" ;;
  soak) soak "${2:-1}" "${3:-100000}" ;;
  churn) churn "${2:-1}" "${3:-20000}" "${4:-offscreen}" "${5:-asan}" ;;
  *)
    echo "usage: ./do setup|build|run|test|snapshot [DIR]|fuzz [SECONDS]|soak [SEED] [STEPS]|churn [SEED] [STEPS] [offscreen|x11] [asan|valgrind]" >&2
    exit 2
    ;;
esac
