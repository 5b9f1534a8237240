#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the KyBar authors
# Instructions per piece of work, counted by callgrind (stable on a loaded
# machine, unlike timings): bench/instr.sh BENCH_COST WORK BACKEND COPIES [ITERATIONS]
#   e.g. bench/instr.sh build/normal/bench/bench_cost hover headless 1
# Only RunMeasured (the loop over ITERATIONS steps, after three warm-up steps)
# is counted; the figure printed is its instruction count / ITERATIONS.
set -euo pipefail
bin=$1 work=$2 backend=$3 copies=$4 iterations=${5:-20}
out=$(mktemp /tmp/callgrind.XXXXXX)
QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --callgrind-out-file="$out" \
  --toggle-collect='*RunMeasured*' "$bin" --instr "$work" "$backend" "$copies" "$iterations" \
  >/dev/null 2>&1
total=$(grep -E '^(summary|totals):' "$out" | head -1 | awk '{print $2}')
rm -f "$out"
echo "$work $backend $copies: $((total / iterations)) instructions per step"
