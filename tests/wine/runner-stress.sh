#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Stress of the Wine runner (wine-run.sh): ROUNDS rounds of PARALLEL simultaneous starts of a
# trivial Windows program, each round after an idle pause of MIN_PAUSE to MAX_PAUSE seconds (when
# no program runs, a server with a persistence of N seconds shuts down after N). Every start must
# exit 0 and print its line; the starts that did not, and those slower than 2 s (Wine's
# reconnection delays, met when a server is shutting down), are listed.
#   runner-stress.sh WINE_RUN ROUNDS PARALLEL MIN_PAUSE MAX_PAUSE [--fresh] [--no-session]
# The prefix is a new scratch one, or TARNEL_WINEPREFIX (--fresh: removed first). --no-session: as
# by hand, without wine-run.sh --start/--stop (also for a runner that has no sessions); the first
# round then starts the server (and makes the prefix) and its times are shown apart. Ends with
# "runner-stress: N of N starts failed, N slow".
set -uo pipefail
run=$1 rounds=$2 parallel=$3 min_pause=$4 max_pause=$5
shift 5
fresh=0 session=1
for option; do
    case $option in
    --fresh) fresh=1 ;;
    --no-session) session=0 ;;
    *) echo "runner-stress: unknown option $option" >&2; exit 2 ;;
    esac
done
work=$(mktemp -d /tmp/tarnel-runner-stress-XXXXXX)
export TARNEL_WINEPREFIX=${TARNEL_WINEPREFIX:-$work/prefix}
stop() { WINEPREFIX=$TARNEL_WINEPREFIX wineserver -k 2>/dev/null; WINEPREFIX=$TARNEL_WINEPREFIX wineserver -w; }
cleanup() {
    ((session)) && "$run" --stop
    [[ $TARNEL_WINEPREFIX == "$work/prefix" ]] && stop
    rm -rf "$work"
}
trap cleanup EXIT
printf '#include <stdio.h>\nint main(void) { puts("started"); return 0; }\n' >"$work/started.c"
x86_64-w64-mingw32-gcc -O2 -o "$work/started.exe" "$work/started.c" || exit 1
if ((fresh)); then
    stop
    rm -rf "$TARNEL_WINEPREFIX" "$TARNEL_WINEPREFIX".*
fi
((session)) && { "$run" --start || exit 1; }

start() { # ROUND JOB: one start, its line in $work/results
    local began out status ms
    began=$(date +%s%N)
    out=$("$run" "$work/started.exe" 2>"$work/err.$1.$2")
    status=$?
    ms=$((($(date +%s%N) - began) / 1000000))
    out=${out%$'\r'}
    echo "$1 $2 $status $ms ${out:-(nothing)} $(tr '\n' '|' <"$work/err.$1.$2" | head -c 200)" >>"$work/results"
}
for round in $(seq "$rounds"); do
    ((round > 1)) && sleep "$(awk -v r="$RANDOM" -v lo="$min_pause" -v hi="$max_pause" \
        'BEGIN { printf "%.3f", lo + (hi - lo) * r / 32767 }')"
    for job in $(seq "$parallel"); do start "$round" "$job" & done
    wait
done
total=$(wc -l <"$work/results")
failed=$(awk '$3 != 0 || $5 != "started"' "$work/results" | wc -l)
# Without a session the first round starts the server (and makes a new prefix): shown apart.
first=$((session ? 1 : 2))
slow=$(awk -v first="$first" '$1 >= first && $4 > 2000' "$work/results" | wc -l)
awk -v first="$first" '
    $3 != 0 || $5 != "started" { print "FAIL: round " $1 " start " $2 ": exit " $3 " after " $4 " ms, printed " substr($0, index($0, $5)) }
    $1 >= first && $4 > 2000 && $3 == 0 && $5 == "started" { print "slow: round " $1 " start " $2 ": " $4 " ms" }' \
    "$work/results" | head -20
((first == 2)) && awk '$1 == 1 { t[n++] = $4 } END { min = t[0]; max = t[0]
    for (i = 1; i < n; i++) { if (t[i] < min) min = t[i]; if (t[i] > max) max = t[i] }
    print "round 1, the server started (a new prefix made) by its starts: " min " to " max " ms" }' "$work/results"
echo "runner-stress: $failed of $total starts failed, $slow slow"
((failed == 0))
