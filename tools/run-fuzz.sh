#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang (ASan + UBSan) and runs each for FUZZ_SECONDS (default 60)
# over its seed corpus. A finding stops with its input copied into tests/fuzz/corpus/TARGET/, to be
# committed with the fix, and the script fails. The runs start from FUZZ_SEED (default 1; 0 picks a
# new seed a run, for longer searches by hand). A seed does not make two runs walk the same inputs:
# how far a run gets in its time, and what the coverage feedback keeps, differ from run to run, so a
# finding in one run may be missed by the next and every finding is a fault to mend.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${FUZZ_SECONDS:-60}
seed=${FUZZ_SEED:-1}
build="$root/build-fuzz"
CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNEL_FUZZ=ON >/dev/null
targets=$(cd "$root/tests/fuzz/corpus" && ls)
cmake --build "$build" -j"$(nproc)" --target $targets
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for t in $targets; do
    work=$(mktemp -d)
    findings=$(mktemp -d)
    echo "== fuzz $t for ${seconds}s"
    if ! "$build/tests/fuzz/$t" -max_total_time="$seconds" -seed="$seed" -rss_limit_mb=2048 -timeout=10 \
        -artifact_prefix="$findings/" -print_final_stats=0 "$work" "$root/tests/fuzz/corpus/$t" \
        >"$work.log" 2>&1; then
        tail -n 40 "$work.log"
        cp "$findings"/* "$root/tests/fuzz/corpus/$t/" 2>/dev/null || true
        echo "fuzz $t: FINDING (input copied into tests/fuzz/corpus/$t)"
        status=1
    else
        grep -E '^Done' "$work.log" || true
    fi
    rm -rf "$work" "$findings" "$work.log"
done
exit $status
