#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the icon's PNG sizes and the Windows .ico from packaging/icons/org.tarnel.Programmer.svg
# (rsvg-convert from librsvg2-bin; ImageMagick for the .ico). The results are checked in, so that a
# build needs neither tool; tools/check-package.sh renders again and fails when they differ.
# With a directory argument the files go there instead (the check's scratch copy).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/packaging}
svg=$root/packaging/icons/org.tarnel.Programmer.svg
for size in 16 32 48 64 128 256; do
    dir=$out/icons/hicolor/${size}x${size}/apps
    mkdir -p "$dir"
    rsvg-convert -w "$size" -h "$size" "$svg" -o "$dir/org.tarnel.Programmer.png"
done
mkdir -p "$out/windows"
h=$out/icons/hicolor
# -strip: no time stamps in the files, so the same drawing gives the same bytes.
convert "$h/16x16/apps/org.tarnel.Programmer.png" "$h/32x32/apps/org.tarnel.Programmer.png" \
    "$h/48x48/apps/org.tarnel.Programmer.png" "$h/256x256/apps/org.tarnel.Programmer.png" \
    -strip "$out/windows/tarnel-programmer.ico"
