#!/usr/bin/env bash
# The one entry point: ./do setup | build | run | test | snapshot [DIR]
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$PWD
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}

PACKAGES=(
  build-essential clang cmake ninja-build pkg-config
  libfreetype-dev libfontconfig-dev libharfbuzz-dev libfribidi-dev fonts-dejavu-core fonts-liberation2 fonts-droid-fallback
  fonts-wqy-microhei fonts-freefont-ttf
  libpng-dev libstb-dev libgtest-dev libbenchmark-dev
  qt6-base-dev qt6-base-private-dev xvfb xauth xdotool imagemagick
  at-spi2-core python3-pyatspi dbus dbus-x11
)

as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

setup() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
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
  (cd "$1" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$JOBS" --timeout 300)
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

case "${1:-}" in
  setup) setup ;;
  build) build ;;
  run)
    build
    if [ -x build/normal/demo/Project1 ]; then
      if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
        exec build/normal/demo/Project1
      elif [ -x build/normal/tools/snapshot/snapshot ]; then
        echo "No display: writing snapshot pictures to snapshots/ instead."
        snapshot snapshots
      else
        echo "No display: starting the demonstration under Xvfb."
        exec xvfb-run -a -s "-screen 0 1024x768x24" build/normal/demo/Project1
      fi
    else
      echo "The demonstration program is not built yet: ./do run will start build/normal/demo/Project1."
    fi
    ;;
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
    install_check_qt_window || status=1
    exit $status
    ;;
  snapshot) snapshot "${2:-snapshots}" ;;
  *)
    echo "usage: ./do setup|build|run|test|snapshot [DIR]" >&2
    exit 2
    ;;
esac
