#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# CI's Windows stage: the Windows build (tools/build-windows.sh: Qt for Windows from the cache, or
# built when the machine has the cores for it), then under Wine on Xvfb the Windows tests (core,
# widgets, the command line, a write with verify and a read over a COM port to the Linux
# simulator), and the installer installed and uninstalled silently. Prints its time and ends with a
# line "windows: T tests (...): N passed, N failed, N skipped; the installer: passed" counted from
# ctest's line for each test and checked against ctest's own summary (a test ctest names but never
# reports on did not pass, nor does a run with no tests); exits non-zero when anything failed.
#
# A cold Qt build takes about 3,000 CPU seconds (measured: 2,539 s user + 337 s system). Where no
# Qt is cached and the machine has fewer than TARNEL_WINDOWS_MIN_CORES cores (4: 2 cores would
# spend some 25 minutes on Qt alone and push CI past its hour), the stage is skipped with a line
# saying so. TARNEL_WINDOWS=0 skips it always, TARNEL_WINDOWS=1 runs it always.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
started=$SECONDS
build=${BUILD_DIR:-$root/build-windows}
cores=$(nproc)
min_cores=${TARNEL_WINDOWS_MIN_CORES:-4}
qt_cpu_seconds=3000

if [[ ${TARNEL_WINDOWS:-} == 0 ]]; then
    echo "check-windows: skipped (TARNEL_WINDOWS=0)"
    exit 0
fi
if [[ ${TARNEL_WINDOWS:-} != 1 ]] && ! tools/build-windows.sh --has-qt; then
    if ((cores < min_cores)); then
        echo "check-windows: SKIPPED: no Qt for Windows in the cache and $cores cores: building it (about" \
            "$qt_cpu_seconds CPU seconds, some $((qt_cpu_seconds / cores / 60)) minutes here) would push CI past" \
            "its hour; a machine with $min_cores or more cores, or one with the cache, runs this stage"
        exit 0
    fi
    echo "check-windows: no Qt for Windows in the cache: building it ($cores cores, about" \
        "$((qt_cpu_seconds / cores / 60 + 1)) minutes)"
fi

tools/build-windows.sh

# The Linux tarnel whose simulator the COM port transfer talks to.
host_tool=${TARNEL_HOST_TOOL:-}
if [[ -z $host_tool ]]; then
    for candidate in "$root/build-package/cli/tarnel" "$root/build/cli/tarnel"; do
        [[ -x $candidate ]] && { host_tool=$candidate; break; }
    done
fi
if [[ -z $host_tool ]]; then
    echo "== the Linux tarnel for the simulator"
    cmake -S "$root" -B "$root/build-windows-host" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$root/build-windows-host" --target tarnel -j"$cores" >/dev/null
    host_tool=$root/build-windows-host/cli/tarnel
fi
cmake "$build" -DTARNEL_HOST_TOOL="$host_tool" >/dev/null

echo "== the Windows tests under Wine (Xvfb)"
tests_started=$SECONDS
jobs=$((cores < 8 ? cores : 8))
set +e
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir "$build" --output-on-failure -j"$jobs" --timeout 600 \
    >"$build/ctest.log" 2>&1
tests_status=$?
set -e
grep -E '^ *[0-9]+/[0-9]+ Test|tests passed' "$build/ctest.log" | tail -80 || true
if ((tests_status != 0)); then
    echo "   what the tests that did not pass printed (the first 40 lines of each; $build/ctest.log has all):"
    awk '/^ *[0-9]+\/[0-9]+ Test +#/ { show = $0 !~ / Passed +[0-9.]+ sec$/; n = 0; if (show) print "   " $0; next }
        /^ +Start +[0-9]+: / || /^[0-9]+% tests passed/ { show = 0; next }
        show && n++ < 40 { print "   | " $0 }' "$build/ctest.log"
    sed -n '/The following tests FAILED/,$p' "$build/ctest.log"
fi
echo "   the Windows tests took $((SECONDS - tests_started)) s"

# Each test by ctest's own line for it: "Passed"; "***Skipped" (its exit status 77) and "***Not Run
# (Disabled)" did not run, and ctest leaves the disabled out of its total; anything else
# ("***Failed", "***Not Run", "***Timeout", "***Exception: ...") failed. The session's start and
# stop (wine_server_start, wine_server_stop) are tests of ctest's and count as it counts them. What
# is counted must agree with ctest's summary line, "N% tests passed, F tests failed out of T".
passed=0 failed=0 skipped=0 disabled=0 expected=0 reported=0
result_line='^ *[0-9]+/([0-9]+) Test +#[0-9]+: .*[ .](Passed|\*\*\*.*[^ ]) +[0-9.]+ sec$'
summary_line='^[0-9]+% tests passed, ([0-9]+) tests? failed out of ([0-9]+)$'
ctest_failed='' ctest_total=''
while IFS= read -r line; do
    if [[ $line =~ $summary_line ]]; then
        ctest_failed=${BASH_REMATCH[1]} ctest_total=${BASH_REMATCH[2]}
        continue
    fi
    [[ $line =~ $result_line ]] || continue
    expected=${BASH_REMATCH[1]}
    reported=$((reported + 1))
    case ${BASH_REMATCH[2]} in
    Passed) passed=$((passed + 1)) ;;
    '***Skipped') skipped=$((skipped + 1)) ;;
    '***Not Run (Disabled)') disabled=$((disabled + 1)) ;;
    *) failed=$((failed + 1)) ;;
    esac
done <"$build/ctest.log"
total=$((reported - disabled))
if ((reported < expected)); then
    echo "FAIL: ctest reported on $reported of its $expected tests"
    failed=$((failed + expected - reported))
fi
if ((expected == 0)); then
    echo "FAIL: no Windows test ran (ctest exited $tests_status)"
    failed=$((failed + 1))
elif [[ $ctest_total != "$total" || $ctest_failed != "$failed" ]]; then
    echo "FAIL: counted $total tests, $failed failed; ctest's summary says ${ctest_total:-nothing} tests, ${ctest_failed:-nothing} failed"
    ((failed > 0)) || failed=1
elif ((tests_status != 0 && failed == 0)); then
    echo "FAIL: ctest exited $tests_status although each test it reported on passed"
    failed=1
fi

echo "== the installer, silently installed and uninstalled under Wine"
run=$build/tests/wine/wine-run.sh
prefix=$build/wineprefix
version=$(sed -n 's/^project([A-Za-z]* VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
installer=$build/tarnel-$version-win64.exe
installed="$prefix/drive_c/Program Files/Tarnel Programmer"
installer_status=0
# A session of the prefix's server of its own, as ctest's (wine-run.sh says why), ended on the way out.
trap '"$run" --stop' EXIT
"$run" --start || { echo "FAIL: no Wine session for the installer"; installer_status=1; }
"$run" "$installer" /S || installer_status=1
if [[ -x $installed/bin/tarnel.exe && -f $installed/bin/tarnel-programmer.exe && -f $installed/bin/platforms/qwindows.dll ]] &&
    [[ $("$run" "$installed/bin/tarnel.exe" --version) == "tarnel $version" ]]; then
    echo "ok: installed into Program Files\\Tarnel Programmer; its tarnel.exe says tarnel $version"
else
    echo "FAIL: the installer did not install the programs"
    installer_status=1
fi
"$run" "$installed/Uninstall.exe" /S || true
# The uninstaller runs on from a copy of itself: wait for it to finish.
for _ in $(seq 60); do [[ -e $installed/bin/tarnel.exe ]] || break; sleep 0.5; done
if [[ -e $installed/bin/tarnel.exe ]]; then
    echo "FAIL: the uninstaller left $installed/bin/tarnel.exe"
    installer_status=1
else
    echo "ok: uninstalled"
fi

if ((installer_status == 0)); then installer=passed; else installer=FAILED; fi
echo "check-windows: done in $((SECONDS - started)) s"
counts="$passed passed, $failed failed, $skipped skipped"
((disabled == 0)) || counts+=", $disabled disabled"
echo "windows: $total tests (ctest's, the Wine session's start and stop among them): $counts; the installer: $installer"
((failed == 0 && installer_status == 0))
