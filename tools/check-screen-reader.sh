#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window as a screen reader and a keyboard user meet it, read over the accessibility bus by the
# shared tool inspect.py (tools/atspi of the shared folder, or the folder TARNEL_ATSPI names), each
# run under its own Xvfb and buses: the radio buttons' and spin fields' roles and texts, the Tab
# cycle of the command row, unique Alt keys and an uncut layout (tests/atspi/window.steps); the
# command row on a 1366 x 768 screen at 120 dpi and at 150 %, in both languages
# (tests/atspi/small-screen.steps and the dump); the Slovak window with no English
# control text and no shared Alt key. Usage: tools/check-screen-reader.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
program=$build/app/tarnel-programmer
# The programmer as tools/run-tests.sh builds it (the same folder and options), built where needed.
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -G Ninja -DTARNEL_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target tarnel-programmer >/dev/null
tool=
for candidate in "${TARNEL_ATSPI:-}" "$root/../shared/tools/atspi" "$root/../../shared/tools/atspi"; do
    if [ -n "$candidate" ] && [ -x "$candidate/inspect.py" ]; then
        tool=$(cd "$candidate" && pwd)
        break
    fi
done
[ -n "$tool" ] || { echo "check-screen-reader: inspect.py not found (set TARNEL_ATSPI to its folder)"; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The programmer's preferences and backups in the scratch folder, never the user's.
run=(env "TARNEL_PORT_SETTINGS=$scratch/prefs.ini" "TARNEL_BACKUP_DIR=$scratch/backups" "$program")
# inspect.py builds its helper plugin under the temporary folder and keeps the build there; a build
# left by an earlier run from another copy of the tool makes cmake refuse, so each run builds its own.
mkdir "$scratch/tmp"
inspect() { (cd "$scratch" && TMPDIR="$scratch/tmp" "$tool/inspect.py" --ids "$@"); }
slovak=(--env LANG=sk_SK.UTF-8 --env LANGUAGE=sk)

echo "== check-screen-reader: roles and texts, the Tab cycle, Alt keys, layout"
inspect script "$root/tests/atspi/window.steps" -- "${run[@]}"
# In both languages: the Slovak row is the wider one.
for dpi in 120 144; do
    for language in en sk; do
        echo "== check-screen-reader: the command row on 1366 x 768 at $dpi dpi ($language)"
        options=(--screen 1366x768x24 --env "QT_FONT_DPI=$dpi")
        [ "$language" = sk ] && options+=("${slovak[@]}")
        inspect "${options[@]}" dump --out "$scratch/screen-$dpi-$language.json" -- "${run[@]}" >/dev/null
        python3 "$root/tools/atspi-checks.py" row "$scratch/screen-$dpi-$language.json" 1366 768 "$dpi"
        inspect "${options[@]}" script "$root/tests/atspi/small-screen.steps" -- "${run[@]}"
    done
done
echo "== check-screen-reader: Slovak, no English control text, no shared Alt key"
inspect dump --out "$scratch/en.json" -- "${run[@]}" >/dev/null
inspect "${slovak[@]}" dump --out "$scratch/sk.json" -- "${run[@]}" >/dev/null
python3 "$root/tools/atspi-checks.py" languages "$scratch/en.json" "$scratch/sk.json"
inspect "${slovak[@]}" script "$root/tests/atspi/slovak.steps" -- "${run[@]}"
echo "check-screen-reader: the window reads as it should"
