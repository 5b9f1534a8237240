#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the KyBar authors
# The seeded churn of bar widgets (tests/qt/qt_churn.cpp) on a real X server
# with a window manager, as a desktop runs it: an Xvfb of its own, openbox
# on it, the program on Qt's xcb platform. With VALGRIND set (a valgrind
# command line) the program runs under it; that needs a build without the
# sanitizers.
#
#   churn_x11.sh QT_CHURN WORK SEED STEPS
#
# Exits with the program's status (77, skipped, without openbox).
set -uo pipefail
. "$(dirname "$0")/e2e_lib.sh"
[ $# -eq 4 ] || { echo "usage: churn_x11.sh QT_CHURN WORK SEED STEPS" >&2; exit 2; }
CHURN=$1 SEED=$3 STEPS=$4
e2e_init "$2" churn.log
start_xvfb
start_wm
log "qt_churn $SEED $STEPS on $DISPLAY${VALGRIND:+ under $VALGRIND}"
# shellcheck disable=SC2086 # VALGRIND is a command line
${VALGRIND:-} "$CHURN" "$SEED" "$STEPS" >"$LOG" 2>&1
status=$?
tail -n 40 "$LOG"
[ "$status" = 0 ] || fail "qt_churn $SEED $STEPS ended with status $status"
e2e_passed
