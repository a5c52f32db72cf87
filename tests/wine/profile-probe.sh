#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows profile functions under Wine on the cases of tests/wine/profile-cases.h, held against
# their recorded answers, tests/data/ini/profile-probe.txt (which tests/core/tst_profilerules holds
# our INI layer against on Linux).
#   tests/wine/profile-probe.sh            build the probe with MinGW, run it in a Wine prefix of its
#                                          own with the ANSI code page Windows-1250, compare
#   tests/wine/profile-probe.sh --record   the same, and write the answers as the new recording
#   tests/wine/profile-probe.sh WINE_RUN PROBE.exe
#                                          ctest's form (tests/wine/WineTests.cmake): the built probe
#                                          through the build's runner, in its prefix and locale
# Under another code page than Windows-1250 the cases whose answers hang on it (names starting with
# "utf16" or "cp1250") are left out of the comparison. Exit 0 when every answer is the recorded one.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
recording=$here/../data/ini/profile-probe.txt
record=0
if [[ ${1:-} == --record ]]; then
    record=1
    shift
fi
work=$(mktemp -d /tmp/tarnel-profile-probe-XXXXXX)
cleanup() {
    [[ -n ${own_prefix:-} ]] && WINEPREFIX=$own_prefix wineserver -k 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

if (($# >= 2)); then
    run=("$1")
    probe=$2
else
    own_prefix=$work/prefix
    export WINEPREFIX=$own_prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    probe=$work/profile-probe.exe
    x86_64-w64-mingw32-gcc-posix -O2 -Wall -Wextra -std=c11 -o "$probe" "$here/profile-probe.c"
    run=(env LC_ALL=cs_CZ.UTF-8 wine) # Wine's ANSI code page follows the locale's name
    "${run[@]}" wineboot -i </dev/null >/dev/null 2>&1
fi
mkdir "$work/files"
"${run[@]}" "$probe" "Z:${work//\//\\}\\files" </dev/null >"$work/answers.txt" 2>"$work/stderr.txt" || {
    echo "profile-probe: the probe failed:" >&2
    cat "$work/stderr.txt" >&2
    exit 1
}
if ((record)); then
    {
        grep '^#' "$recording"
        cat "$work/answers.txt"
    } >"$work/new.txt"
    mv "$work/new.txt" "$recording"
    echo "profile-probe: recorded $(grep -c '^read .* A ' "$recording") reads and $(grep -c '^write ' "$recording") writes"
    exit 0
fi
grep -v '^#' "$recording" >"$work/recorded.txt"
if [[ $(head -1 "$work/answers.txt") != "$(head -1 "$work/recorded.txt")" ]]; then
    echo "profile-probe: $(head -1 "$work/answers.txt"), not the recording's $(head -1 "$work/recorded.txt"):" \
        "the cases whose answers hang on the code page are left out"
    for f in answers recorded; do
        grep -Ev '^(acp |(read|write) (utf16|cp1250))' "$work/$f.txt" >"$work/$f.cut" || true
        mv "$work/$f.cut" "$work/$f.txt"
    done
fi
if ! diff -u "$work/recorded.txt" "$work/answers.txt" >"$work/diff.txt"; then
    echo "profile-probe: the profile functions answer otherwise than recorded (- recorded, + now):"
    cut -c1-300 "$work/diff.txt"
    exit 1
fi
echo "profile-probe: $(grep -c '^read ' "$work/answers.txt") answers to reads and $(grep -c '^write ' "$work/answers.txt")" \
    "files after writes, as recorded"
