#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the Release configuration into build-bench/, runs every benchmark
# and measures as whole commands `tarnel show` and `tarnel image` of a full configuration and the
# programmer's start-up to its first shown window under Xvfb. Prints tables of figures.
#
#   bench/run-benchmarks.sh          RUNS (default 20) runs of each whole command
#   RUNS=50 bench/run-benchmarks.sh
set -euo pipefail
export LC_ALL=C # "." in $EPOCHREALTIME and in the figures
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${RUNS:-20}
build="$root/build-bench"
"$root/tools/install-deps.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARNEL_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target bench_files bench_inidocument bench_window bench_transfer bench_installer \
    bench_noise bench_startup tarnel tarnel-sheet tarnel-programmer >/dev/null

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
cleanup() {
    if [[ -n "$wm_pid" ]]; then kill "$wm_pid" 2>/dev/null || true; fi
    if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
# No remembered port: a fresh install, and the user's own choice stays untouched.
export TARNEL_PORT_SETTINGS="$work/port.ini"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

echo "Tarnel Programmer benchmarks, $(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo '?'), $(nproc) cores,"
echo "$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), Release build"
echo "load average before the run: $(cut -d" " -f1-3 /proc/loadavg)"

echo
echo "== Open and Save (bench_files; each case in a process of its own)"
"$build/bench/bench_files"

echo
echo "== INI document on big files (bench_inidocument)"
"$build/bench/bench_inidocument"

echo
echo "== Window cascades (bench_window, offscreen)"
"$build/bench/bench_window"

echo
echo "== Transfers against the simulated dialer at 9600 baud (bench_transfer, about 15 s)"
"$build/bench/bench_transfer"

echo
echo "== Lists import and the batch station at 9600 baud (bench_installer, about 3 minutes)"
"$build/bench/bench_installer" "$build/cli/tarnel" 3

# The soak of the noise rules: SOAK (default 100) reads and as many writes against fresh simulated
# dialers at 9600 baud with stray bytes, four processes at a time. Sums what completed, what failed
# and what completed wrongly (which must be none), with the time of a transfer.
soak() {
    local what=$1 flag=$2 parts=4 total=${SOAK:-100}
    local each=$(((total + parts - 1) / parts)) pids=() status=0
    for ((p = 0; p < parts; p++)); do
        "$build/bench/bench_noise" "$each" 9600 $flag --first $((p * each)) >"$work/soak-$what-$p" &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do wait "$pid" || status=1; done
    head -n 1 "$work/soak-$what-0" | sed "s/[0-9]* $what/$((each * parts)) $what/"
    cat "$work/soak-$what-"* | awk -v what="$what" '
        $2 == what":" && $4 == "completed," { c += $3; f += $5; w += $7; s += $10; d += $14; r += $17 }
        END {
            printf "noise: %s: %d completed, %d failed, %d wrong successes; %d stray bytes sent, %d dropped", what, c, f, w, s, d
            if (what == "writes") printf ", %d blocks sent again for noise", r
            printf "\n"
        }'
    local times
    times=$(grep -h "^noise: $what: times ms:" "$work/soak-$what-"* | cut -d: -f4 | tr ' ' '\n' | grep . | sort -g)
    if [[ -n "$times" ]]; then
        echo "noise: $what: time median $(echo "$times" | stats | cut -d' ' -f1) ms, max $(echo "$times" | tail -n 1) ms"
    fi
    grep -h "^noise: failed:" "$work/soak-$what-"* | sort | uniq -c | sed 's/^ */  /' || true
    return $status
}


# ---- whole commands ----

# Median and minimum of the numbers on standard input, one a line.
stats() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR) printf "%.1f %.1f", v[int((NR + 1) / 2)], v[1]; else printf "- -" }'
}
ms_since() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f\n", (b - a) * 1000 }'; }
# Peak RSS in MiB of one run of a command (GNU time), or "-" without it. No run may hang the script.
peak_mib() {
    if [[ -x /usr/bin/time ]]; then
        /usr/bin/time -f '%M' -o "$work/rss" timeout 60 "$@" >/dev/null 2>&1 || true
        awk '{ printf "%.1f", $1 / 1024 }' "$work/rss"
    else
        echo "-"
    fi
}
row() { printf '%-44s %10s %10s %12s\n' "$@"; }

full="$work/full.tnl"
"$build/bench/bench_files" --write-full "$full"
tarnel="$build/cli/tarnel"

time_command() {
    for ((i = 0; i < runs; i++)); do
        local t0=$EPOCHREALTIME
        "$@" >/dev/null
        ms_since "$t0" "$EPOCHREALTIME"
    done | stats
}

# The programmer under Xvfb with a window manager, on a display nobody uses.
display=99
while [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
for i in {1..100}; do
    [[ -e /tmp/.X11-unix/X$display ]] && break
    sleep 0.05
done
if command -v openbox >/dev/null; then
    openbox >/dev/null 2>&1 &
    wm_pid=$!
    sleep 0.5
fi
programmer="$build/app/tarnel-programmer"
startup() {
    for ((i = 0; i < runs; i++)); do
        TARNEL_EXIT_AFTER_SHOW=$EPOCHREALTIME timeout 60 "$programmer" 2>/dev/null |
            sed -n 's/^first window shown after \([0-9.]*\) ms$/\1/p'
    done | stats
}

echo
echo "== Whole commands ($runs runs each; wall time from exec)"
row "command" "median ms" "min ms" "peak RSS MiB"
read -r median minimum <<<"$(time_command "$tarnel" show "$full")"
row "tarnel show FULL.tnl" "$median" "$minimum" "$(peak_mib "$tarnel" show "$full")"
read -r median minimum <<<"$(time_command "$tarnel" image "$full")"
row "tarnel image FULL.tnl" "$median" "$minimum" "$(peak_mib "$tarnel" image "$full")"

echo
echo "== The command-line tool against the least Qt programs (bench_startup, $((runs * 2)) runs each, in turn)"
"$build/bench/bench_startup" "$((runs * 2))" "$tarnel" "$full"

# Instructions, counted by callgrind: they do not move with the machine's load, where the
# times above move with it. "of which" counts what runs inside the named function, nested calls
# included.
instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
        sed -n 's/.*Collected : \([0-9]*\)$/\1/p'
}
echo
echo "== Instructions of whole processes (callgrind)"
printf '%-60s %12s\n' "program" "instructions"
printf '%-60s %12s\n' "minimal QtCore program" "$(instructions "$build/bench/minimal_qtcore")"
printf '%-60s %12s\n' "minimal QtCore + QtSerialPort program" "$(instructions "$build/bench/minimal_qtserialport")"
printf '%-60s %12s\n' "tarnel show FULL.tnl" "$(instructions "$tarnel" show "$full")"
printf '%-60s %12s\n' "  of which Open puts the file's keys into the form" \
    "$(instructions --toggle-collect='tarnel::loadConfig*' "$tarnel" show "$full")"
printf '%-60s %12s\n' "  of which the form's door, change handlers and cascades" \
    "$(instructions --toggle-collect='tarnel::Settings::setText*' "$tarnel" show "$full")"
printf '%-60s %12s\n' "tarnel image FULL.tnl" "$(instructions "$tarnel" image "$full" --clock 26/12/20,10:00)"

TARNEL_EXIT_AFTER_SHOW=1 timeout 60 "$programmer" >/dev/null 2>&1 || true # warm the font and shader caches once
read -r median minimum <<<"$(startup)"
row "programmer start-up to the first shown window" "$median" "$minimum" \
    "$(TARNEL_EXIT_AFTER_SHOW=1 peak_mib "$programmer")"

echo
echo "== Soak: ${SOAK:-100} noisy reads and ${SOAK:-100} noisy writes at 9600 baud (bench_noise, 4 at a time, about 8 minutes)"
soak reads --read
soak writes ""
