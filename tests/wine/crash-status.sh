#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A Windows program that crashes fails under the runner, every time and at once, as on Windows: ten
# runs of tests/wine/probes/crashstatus.c through wine-run.sh, each of which must print its one line
# and end with a non-zero status. With Wine's own debugger registered its backtrace lands in the
# program's output, some runs end with status 0, and on a display its crash dialog can wait for a
# click (ctest's timeout ends that).
#   crash-status.sh WINE_RUN CRASHING_PROGRAM
set -uo pipefail
run=$1 program=$2
runs=10
for i in $(seq "$runs"); do
    out=$("$run" "$program" 2>/dev/null </dev/null)
    status=$?
    if [[ ${out%$'\r'} != crashing ]]; then
        # Wine's debugger writes its backtrace to the program's output.
        echo "FAIL: run $i printed more or other than its line (status $status): $(head -c 300 <<<"$out")"
        exit 1
    fi
    if ((status == 0)); then
        echo "FAIL: run $i: the program crashed and its status was 0"
        exit 1
    fi
done
echo "ok: $runs crashing runs, each with a failing status ($status)"
