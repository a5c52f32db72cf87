#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Wine probes with MinGW and runs each under Wine against a pseudo-terminal mapped as
# COM7 of a Wine prefix made for the purpose (never ~/.wine). The far side of the terminal writes a
# byte every 200 ms. Each probe prints what it saw and why it matters; a probe that exits non-zero
# shows Wine behaving differently from Windows. Run without the test aid tests/wine/ptyshim.c
# (TARNEL_PROBE_SHIM=path to run with it).
#   tests/wine/probes/run-probes.sh
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/tarnel-probes-XXXXXX)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
[[ -n ${TARNEL_PROBE_SHIM:-} ]] && export LD_PRELOAD=$TARNEL_PROBE_SHIM
cleanup() { wineserver -k 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
# The prefix's server first, so that the boot does not start one of Wine's own (Debian's persistence
# of 0 s: it would shut down between two probes, and a program that starts meanwhile can fail).
mkdir -p "$WINEPREFIX"
wineserver -p60 </dev/null >/dev/null 2>&1
wine wineboot -i </dev/null >/dev/null 2>&1
for probe in modemlines waitcommevent readtimeouts tzdst; do
    x86_64-w64-mingw32-gcc-posix -O2 -Wall -o "$work/$probe.exe" "$here/$probe.c" || exit 1
    echo "== $probe"
    python3 - "$work/$probe.exe" <<'PY'
import os, pty, select, subprocess, sys, threading, time, tty
master, slave = pty.openpty()
tty.setraw(slave)
link = os.path.join(os.environ["WINEPREFIX"], "dosdevices", "com7")
if os.path.lexists(link):
    os.unlink(link)
os.symlink(os.ttyname(slave), link)
done = False
def far_side():
    while not done:
        os.write(master, b"x")
        time.sleep(0.2)
        while select.select([master], [], [], 0)[0]:
            os.read(master, 4096)
threading.Thread(target=far_side, daemon=True).start()
rc = subprocess.call(["wine", sys.argv[1], "COM7"], stdin=subprocess.DEVNULL)
done = True
print(f"   exit {rc}: {'as on Windows' if rc == 0 else 'NOT as on Windows'}")
PY
done
# A crash, from the shell: the status of `wine` for a program that crashes, 20 runs with the
# prefix's debugger as Wine makes it (crashstatus.c says what Windows does).
x86_64-w64-mingw32-gcc-posix -O2 -Wall -o "$work/crashstatus.exe" "$here/crashstatus.c" || exit 1
echo "== crashstatus"
zero=0
for _ in $(seq 20); do
    status=0
    timeout 60 wine "$work/crashstatus.exe" </dev/null >/dev/null 2>&1 || status=$?
    ((status == 0)) && zero=$((zero + 1))
    ((status == 124)) && echo "   a run still going after 60 s (the debugger's crash dialog on a display?)"
done
echo "   $zero of 20 crashing runs exited with status 0: $( ((zero == 0)) && echo 'as on Windows' || echo 'NOT as on Windows')"
