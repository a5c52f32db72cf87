#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build path of the core: every file tarnel_core lists (sources and headers, as the
# folders' CMakeLists.txt give them) must compile with MinGW-w64 for 64-bit Windows, with the
# project's warnings as errors. Headers are compiled through an include, so each must stand alone.
# The programmer's resource script is compiled too (windres).
# The whole program, Qt layers included, is built for Windows by tools/build-windows.sh (CI:
# tools/check-windows.sh); this check is the quick one, without Qt.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# The posix thread model, as the Windows build uses (tools/build-windows.sh): std::mutex and std::thread.
cxx=${MINGW_CXX:-x86_64-w64-mingw32-g++-posix}
command -v "$cxx" >/dev/null || { echo "check-mingw: $cxx not found (apt-get install g++-mingw-w64-x86-64-posix)"; exit 1; }
flags=(-std=c++20 -fsyntax-only -I. -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion -Werror)

# The core's files: every name inside target_sources(tarnel_core PRIVATE ...) of each folder, comments
# removed, as tools/check-layers.py reads them.
mapfile -t files < <(python3 - <<'PY'
import pathlib, re
for folder in ["form", "image", "link", "files", "sim"]:
    text = re.sub(r"#.*", "", pathlib.Path(folder, "CMakeLists.txt").read_text())
    for body in re.findall(r"target_sources\(\s*tarnel_core\s+PRIVATE([^)]*)\)", text):
        for name in body.split():
            if not name.startswith("$"):
                print(f"{folder}/{name}")
PY
)
((${#files[@]})) || { echo "check-mingw: no core files found in the CMake lists"; exit 1; }

failed=0
for f in "${files[@]}"; do
    if [[ $f == *.h ]]; then
        printf '#include "%s"\n' "$f" | "$cxx" "${flags[@]}" -x c++ - || { echo "FAILED: $f"; failed=1; }
    else
        "$cxx" "${flags[@]}" "$f" || { echo "FAILED: $f"; failed=1; }
    fi
done
# The programmer's resource script (icon, version), filled in as app/CMakeLists.txt does.
version=$(sed -n 's/^project([A-Za-z]* VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
IFS=. read -r major minor patch <<<"$version"
rc=$(mktemp -d)
trap 'rm -rf "$rc"' EXIT
sed -e "s|@TARNEL_WINDOWS_ICON@|$root/packaging/windows/tarnel-programmer.ico|" \
    -e "s|@TARNEL_RC_VERSION@|$major,$minor,${patch:-0},0|" -e "s|@PROJECT_VERSION@|$version|" \
    packaging/windows/tarnel-programmer.rc.in >"$rc/tarnel-programmer.rc"
if grep -q '@[A-Z_]*@' "$rc/tarnel-programmer.rc"; then
    echo "FAILED: packaging/windows/tarnel-programmer.rc.in has a placeholder this check does not fill"
    failed=1
fi
"${cxx%%-g++*}-windres" "$rc/tarnel-programmer.rc" -O coff -o "$rc/tarnel-programmer.res" ||
    { echo "FAILED: packaging/windows/tarnel-programmer.rc.in"; failed=1; }

if ((failed)); then
    echo "check-mingw: the core does not compile for Windows"
    exit 1
fi
echo "check-mingw: ${#files[@]} core files and the programmer's resources compile for Windows ($cxx $("$cxx" -dumpversion))"
