#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tarnel.exe under Wine writes (with verify) and reads a whole configuration over a COM port that
# is a pseudo-terminal of the Linux tarnel sim, at the dialer's 9600 baud: the Win32 serial port
# (link/WinSerialPort) against the simulated dialer.
#   comport-transfer.sh WINE_RUN TARNEL_EXE HOST_TARNEL WINEPREFIX TEST_DATA
# The COM port is the prefix's dosdevices/comN link to the simulator's terminal (N from 20 up, the
# first free one); the prefix is the build's own.
set -euo pipefail
run=$1
tool=$2
host=$3
prefix=$4
data=$5
[[ -x $host ]] || { echo "SKIP: no Linux tarnel for the simulator ($host)"; exit 77; }
work=$(mktemp -d /tmp/tarnel-wine-com-XXXXXX)
sim_pid=
link=
cleanup() {
    [[ -n $sim_pid ]] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
    [[ -n $link ]] && rm -f "$link"
    rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
fail() { echo "FAIL: $*"; [[ -f sim.err ]] && tail -5 sim.err; exit 1; }

"$run" "$tool" --version >/dev/null # the prefix exists from here on
"$host" sim --memory dialer.mem >sim.out 2>sim.err &
sim_pid=$!
for _ in $(seq 100); do [[ -s sim.out ]] && break; sleep 0.1; done
device=$(head -1 sim.out)
[[ $device == /dev/pts/* ]] || fail "the simulator gave no terminal"
for n in $(seq 20 99); do
    if ln -s "$device" "$prefix/dosdevices/com$n" 2>/dev/null; then
        link=$prefix/dosdevices/com$n
        port=COM$n
        break
    fi
done
[[ -n $link ]] || fail "no free COM port in $prefix/dosdevices"
echo "the simulator on $device as $port"

cp "$data/ini/windows-written.tnl" site.tnl
start=$SECONDS
"$run" "$tool" write site.tnl --port "$port" --verify >write.txt 2>write.err ||
    fail "write --verify over $port exited $?: $(cat write.err)"
grep -q "The dialer holds exactly this configuration." write.txt || fail "write --verify: $(cat write.txt)"
echo "ok: write --verify over $port in $((SECONDS - start)) s"

start=$SECONDS
"$run" "$tool" read --port "$port" -o back.tnl >read.txt 2>read.err || fail "read over $port exited $?: $(cat read.err)"
[[ -s back.tnl ]] || fail "read wrote no file"
echo "ok: read over $port in $((SECONDS - start)) s"

# What came back is what was sent, less what the dialer's memory does not keep (the DTMF codes).
differences=$("$host" diff site.tnl back.tnl | cut -f1 | grep -v '^MemoDTMF' || true)
[[ -z $differences ]] || fail "read back differs: $differences"
echo "ok: the file read back holds every setting sent"
echo "3 passed, 0 failed"
