#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The command line under Wine: tarnel.exe --version, show, image, sheet and write --verify to the
# demo dialer, each with its exit status and what it must print.
#   cli-smoke.sh WINE_RUN TARNEL_EXE TEST_DATA
set -euo pipefail
run=$1
tool=$2
data=$3
work=$(mktemp -d /tmp/tarnel-wine-smoke-XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$data/ini/windows-written.tnl" site.tnl
fail() { echo "FAIL: $*"; exit 1; }
passed=0
ok() { echo "ok: $*"; passed=$((passed + 1)); }

out=$("$run" "$tool" --version) || fail "--version exited $?"
[[ $out == "tarnel "[0-9]* ]] || fail "--version printed '$out'"
ok "--version: $out"

"$run" "$tool" show site.tnl >show.txt || fail "show exited $?"
grep -q '^editTCV1_1=+421905111222' show.txt || fail "show: no editTCV1_1 line"
# Into a file the text is UTF-8 whatever the code page: the file's é and č (Windows-1250 E9, E8).
grep -q "^editTCZSSMS_1=$(printf '\xc3\xa9\xc4\x8d')\$" show.txt ||
    fail "show: editTCZSSMS_1 is not é č in UTF-8: $(grep '^editTCZSSMS_1=' show.txt | od -An -c | head -2)"
ok "show: $(wc -l <show.txt) settings, texts in UTF-8"

"$run" "$tool" image site.tnl >image.txt || fail "image exited $?"
[[ $(wc -l <image.txt) -ge 250 ]] || fail "image: $(wc -l <image.txt) lines"
ok "image: $(wc -l <image.txt) lines"

"$run" "$tool" sheet site.tnl -o sheet.pdf || fail "sheet exited $?"
[[ $(head -c 5 sheet.pdf) == "%PDF-" ]] || fail "sheet: no PDF"
ok "sheet: $(stat -c %s sheet.pdf) bytes of PDF"

"$run" "$tool" write site.tnl --port "Demo dialer (simulated)" --verify >write.txt 2>write.err ||
    fail "write --verify exited $?: $(cat write.err)"
grep -q "The dialer holds exactly this configuration." write.txt || fail "write --verify: $(cat write.txt write.err)"
ok "write --verify to the demo dialer"

echo "$passed passed, 0 failed"
