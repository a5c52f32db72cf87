#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the README's screenshots of the real window: under Xvfb (xcb) with openbox, DejaVu Sans (the
# system's "Sans Serif"), on a 1366 x 768 screen at 120 dpi in English and in Slovak, at 150 %, and
# at 96 dpi with an 11 point style-sheet font, the demo dialer chosen; then a Send to the demo dialer
# with verify (the progress dialog, the verify result); and the configuration sheet (tarnel sheet,
# pdftoppm). Usage:
#   tools/take-screenshots.sh [BUILD_DIR] [OUT_DIR]     (docs/ by default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=${2:-$root/docs}
program=$build/app/tarnel-programmer
[ -x "$program" ] || { echo "take-screenshots: $program is not built"; exit 1; }

# NAME DPI [ENV=VALUE ...] [-- PROGRAM ARGUMENTS]; with TRANSFER=1 Send is pressed, the progress
# dialog taken as NAME's "-progress" companion and the verify result as NAME.
shot() {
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
    if [ "${TRANSFER:-}" = 1 ]; then
        DISPLAY=$display xdotool windowactivate --sync "$window" key alt+e
        sleep 3
        local dialog geometry x y w h
        dialog=$(DISPLAY=$display xdotool search --onlyvisible --name "Send data to dialer" | head -1)
        geometry=$(DISPLAY=$display xwininfo -id "$dialog")
        x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$geometry")
        y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$geometry")
        w=$(awk '/Width:/ {print $2}' <<<"$geometry")
        h=$(awk '/Height:/ {print $2}' <<<"$geometry")
        DISPLAY=$display import -window root -crop "600x300+$((x + w / 2 - 300))+$((y + h / 2 - 150))" \
            "$out/send-progress.png"
        echo "take-screenshots: $out/send-progress.png"
        # The write, then the verify's read: the result box.
        for _ in $(seq 600); do
            DISPLAY=$display xdotool search --onlyvisible --name "^Programmer for Tarnel$" >/dev/null 2>&1 && break
            sleep 0.1
        done
        sleep 2
    fi
    # The screen where the window's frame stands (a box over the window included).
    local parent frame fx fy fw fh
    parent=$(DISPLAY=$display xwininfo -tree -id "$window" | awk '/Parent window id/ {print $4}')
    frame=$(DISPLAY=$display xwininfo -id "$parent")
    fx=$(awk '/Absolute upper-left X/ {print $4}' <<<"$frame")
    fy=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$frame")
    fw=$(awk '/Width:/ {print $2}' <<<"$frame")
    fh=$(awk '/Height:/ {print $2}' <<<"$frame")
    DISPLAY=$display import -window root -crop "${fw}x${fh}+${fx}+${fy}" +repage "$out/$name"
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
sites=$(mktemp -d)
site=$sites/site.tnl
printf '[TCV]\r\neditTCV1_1=+421900111222\r\n[SMSV]\r\nmemoSMSV1=ALARM 1\r\n[POV]\r\neditPOV1_1=0900123456\r\n' >"$site"
printf '[INTERVAL]\r\nspinINTERVAL=7\r\n[CAS]\r\nspinCas=8\r\n[CASRELE1]\r\nSpinCASRELE1=5\r\n' >>"$site"
printf '[CASRELE2]\r\nSpinCASRELE2=0\r\n[KREDIT]\r\nspinKREDIT=0\r\n[AKT-DEAKT]\r\nrbVST1_1=1\r\nrbVST2_1=1\r\n' >>"$site"
TRANSFER=1 shot verify-result.png 120 -- "$site"

# The configuration sheet of a fuller site, as tarnel sheet writes it (the window's Print... paints
# the same pages), its first page at 80 dpi.
rm -f "$site"
sets=(--set editTCV1_1=+421905123456 --set editTCV1_2=+421907654321
    --set "memoSMSV1=ALARM: front door opened" --set "memoSMSNV1=Front door closed"
    --set editPZS1_1=+421905123456 --set rbVST1_1=1
    --set "memoSMSV2=ALARM: power failure" --set "memoSMSNV2=Power restored" --set rbVST2_2=1
    --set editTCZSSMS_1=+421905123456 --set spinINTERVAL=7 --set spinCas=9
    --set "memoSMSZAP1=GATE ON" --set "memoSMSVYP1=GATE OFF" --set SpinCASRELE1=3
    --set editPOO1_1=+421905123456
    --set "memoSMSZAP2=HEAT ON" --set "memoSMSVYP2=HEAT OFF" --set SpinCASRELE2=60
    --set editPOV2_1=+421911222333)
for k in $(seq 23); do
    sets+=(--set "editPOV1_$k=+421905$(printf '%06d' $((k * 7919)))")
done
LC_ALL=C.UTF-8 "$build/cli/tarnel" edit "$site" "${sets[@]}"
"$build/cli/tarnel" sheet "$site" -o "$sites/sheet.pdf"
pdftoppm -r 80 -png -singlefile -f 1 -l 1 "$sites/sheet.pdf" "$sites/sheet"
cp "$sites/sheet.png" "$out/sheet.png"
echo "take-screenshots: $out/sheet.png $(identify -format '%wx%h' "$out/sheet.png")"
rm -rf "$sites"
