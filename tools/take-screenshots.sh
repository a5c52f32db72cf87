#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the README's screenshots of the real window: under Xvfb (xcb) with openbox, DejaVu Sans (the
# system's "Sans Serif"), on a 1366 x 768 screen at 120 dpi in English and in Slovak, at 150 %, and
# at 96 dpi with an 11 point style-sheet font, the demo dialer chosen. Usage:
#   tools/take-screenshots.sh [BUILD_DIR] [OUT_DIR]     (docs/ by default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=${2:-$root/docs}
program=$build/app/tarnel-programmer
[ -x "$program" ] || { echo "take-screenshots: $program is not built"; exit 1; }

shot() { # NAME DPI [ENV=VALUE ...] [-- PROGRAM ARGUMENTS]
    local name=$1 dpi=$2
    shift 2
    local scratch display xvfb wm app window
    scratch=$(mktemp -d)
    Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp -noreset 3>"$scratch/display" >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 50); do [ -s "$scratch/display" ] && break; sleep 0.1; done
    display=:$(cat "$scratch/display")
    # The desktop's dpi, as a desktop tells Qt.
    DISPLAY=$display xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t%s\n' "$dpi")"
    DISPLAY=$display openbox >/dev/null 2>&1 &
    wm=$!
    sleep 0.5
    printf '[General]\nCOM=Demo dialer (simulated)\nCOMI=1\nVerifyAfterSending=true\n' >"$scratch/prefs.ini"
    local environment=() arguments=()
    while (($#)); do
        if [ "$1" = -- ]; then
            shift
            arguments=("$@")
            break
        fi
        environment+=("$1")
        shift
    done
    env DISPLAY="$display" TARNEL_PORT_SETTINGS="$scratch/prefs.ini" TARNEL_BACKUP_DIR="$scratch/backups" \
        "${environment[@]}" "$program" "${arguments[@]}" >/dev/null 2>&1 &
    app=$!
    window=
    for _ in $(seq 100); do
        window=$(DISPLAY=$display xdotool search --onlyvisible --class tarnel-programmer 2>/dev/null | head -1 || true)
        [ -n "$window" ] && break
        sleep 0.1
    done
    sleep 1.5
    DISPLAY=$display import -frame -window "$window" "$out/$name"
    echo "take-screenshots: $out/$name $(identify -format '%wx%h' "$out/$name")"
    kill "$app" "$wm" "$xvfb" 2>/dev/null || true
    wait "$app" "$wm" "$xvfb" 2>/dev/null || true
    rm -rf "$scratch"
}

mkdir -p "$out"
style=$(mktemp)
trap 'rm -f "$style"' EXIT
printf '* { font-family: "DejaVu Sans"; font-size: 11pt; }\n' >"$style"
shot main-window.png 120
shot main-window-sk.png 120 LANG=sk_SK.UTF-8 LANGUAGE=sk
shot main-window-150.png 144
shot main-window-dejavu.png 96 -- -stylesheet "$style"
