#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build, cross-compiled here with Debian's MinGW-w64: Qt for Windows (Debian's own
# qt6-base sources with Debian's patches, built once into a cache and reused), then the project (both
# programs and every test that runs on Windows), staged with everything it needs beside it, and the
# 64-bit NSIS installer tarnel-VERSION-win64.exe. Prints each step and its time.
#
#   tools/build-windows.sh [--no-installer] [--qt-only]
#   tools/build-windows.sh --has-qt     exit 0 when Qt for Windows is in the cache, 3 when not
#
# Environment: TARNEL_WINDOWS_CACHE (default ${XDG_CACHE_HOME:-~/.cache}/tarnel-windows) holds the Qt
# build; BUILD_DIR (default build-windows) the project's; JOBS (default 8, or the core count if
# smaller) the parallel jobs. The private apt configuration for the source package lives in the
# cache too: /etc/apt is never touched.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
installer=1
qt_only=0
has_qt=0
for arg in "$@"; do
    case $arg in
    --no-installer) installer=0 ;;
    --qt-only) qt_only=1 ;;
    --has-qt) has_qt=1 ;;
    *) echo "usage: tools/build-windows.sh [--no-installer] [--qt-only] [--has-qt]" >&2; exit 2 ;;
    esac
done

cores=$(nproc)
jobs=${JOBS:-$((cores < 8 ? cores : 8))}
cache=${TARNEL_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tarnel-windows}
build=${BUILD_DIR:-$root/build-windows}
toolchain=$root/packaging/windows/mingw-w64-x86_64.cmake
qt_version=6.4.2+dfsg-10 # Debian 12's qt6-base; its host tools (moc, rcc, uic) must be the same Qt
mingw=x86_64-w64-mingw32-g++-posix

started=$SECONDS
step_started=$SECONDS
quiet=$has_qt
step() {
    ((quiet)) || printf '== %s (after %d s)\n' "$1" $((SECONDS - started))
    step_started=$SECONDS
}
done_step() { ((quiet)) || printf '   done in %d s\n' $((SECONDS - step_started)); }

step "tools"
((has_qt)) || "$root/tools/install-deps.sh"
command -v "$mingw" >/dev/null || { echo "build-windows: $mingw not found" >&2; exit 1; }
host_qt=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true)
[[ $host_qt == "$qt_version" ]] || {
    echo "build-windows: the host's Qt (qt6-base-dev $host_qt) must be $qt_version, the Qt built for Windows" >&2
    exit 1
}
done_step

# The Qt build: only what the programs and tests use (Core, Gui, Widgets, PrintSupport, Test).
# - INPUT_opengl=no: FEATURE_opengl=OFF alone leaves dynamic GL on, which breaks the windows plugin.
# - direct2d stays (PrintSupport needs the DirectWrite font engine built under it); direct2d1_1 off.
# - tabletevent off: the dfsg tarball has no wintab. freetype on: without it there is no offscreen
#   plugin. Everything bundled (no system libraries of the Linux host can be used).
qt_configure=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF
    -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_vulkan=OFF -DFEATURE_direct2d1_1=OFF
    -DFEATURE_tabletevent=OFF -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF -DFEATURE_zstd=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_jpeg=OFF -DFEATURE_system_doubleconversion=OFF
    -DFEATURE_printsupport=ON -DFEATURE_testlib=ON -DFEATURE_widgets=ON -DFEATURE_gui=ON
)
mingw_version=$("$mingw" -dumpversion)-$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)
key=$(printf '%s\n' "$qt_version" "$mingw_version" "${qt_configure[@]}" "$(sha256sum "$toolchain" | cut -c1-64)" |
    sha256sum | cut -c1-16)
qt_prefix=$cache/qt-$key
if ((has_qt)); then
    [[ -f $qt_prefix/.complete ]] && exit 0
    exit 3
fi
echo "   Qt for Windows: $qt_prefix (qtbase $qt_version, $mingw $mingw_version)"

if [[ -f $qt_prefix/.complete ]]; then
    step "Qt for Windows: cached"
else
    step "Qt for Windows: sources (Debian's qt6-base $qt_version with its patches)"
    apt=$cache/apt
    mkdir -p "$apt/lists/partial" "$apt/archives/partial" "$apt/etc" "$cache/src"
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" \
        >"$apt/etc/sources.list"
    apt_options=(-o "Dir::Etc::SourceList=$apt/etc/sources.list" -o Dir::Etc::SourceParts=/dev/null
        -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt" -o "Dir::Cache::Archives=$apt/archives"
        -o Debug::NoLocking=1 -o APT::Sandbox::User=root)
    src=$cache/src/qtbase-$qt_version
    if [[ ! -f $src/.unpacked ]]; then
        apt-get "${apt_options[@]}" -qq update
        rm -rf "$src" "$cache/src/download"
        mkdir -p "$cache/src/download"
        (cd "$cache/src/download" && apt-get "${apt_options[@]}" -qq source --download-only "qt6-base=$qt_version")
        # apt checked the files against the signed index; dpkg-source applies Debian's patches.
        dpkg-source --no-check -x "$cache/src/download/qt6-base_$qt_version.dsc" "$src" >/dev/null
        rm -rf "$cache/src/download"
        touch "$src/.unpacked"
    fi
    done_step

    step "Qt for Windows: configure"
    qt_build=$cache/build-$key
    rm -rf "$qt_build" "$qt_prefix"
    cmake -S "$src" -B "$qt_build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_INSTALL_PREFIX="$qt_prefix" "${qt_configure[@]}" >"$cache/configure-$key.log" 2>&1 ||
        { tail -30 "$cache/configure-$key.log"; exit 1; }
    done_step

    step "Qt for Windows: build ($jobs jobs; about 48 CPU minutes)"
    /usr/bin/time -f '   CPU time: %U s user + %S s system, %e s elapsed' \
        cmake --build "$qt_build" --parallel "$jobs" >"$cache/build-$key.log" 2>"$cache/time-$key.log" ||
        { tail -30 "$cache/build-$key.log"; exit 1; }
    cat "$cache/time-$key.log"
    cmake --install "$qt_build" >/dev/null
    # Qt's own texts, as a Qt kit for Windows has them in its translations folder (the .qm files
    # are the same on every system: the host's).
    mkdir -p "$qt_prefix/translations"
    cp /usr/share/qt6/translations/qtbase_*.qm "$qt_prefix/translations/"
    rm -rf "$qt_build"
    touch "$qt_prefix/.complete"
    done_step
fi
echo "   Qt for Windows: $(du -sh "$qt_prefix" | cut -f1)"
((qt_only)) && exit 0

step "project: configure ($build)"
mkdir -p "$build"
export TARNEL_WINDOWS_QT=$qt_prefix
# CMake keeps the Qt it found in its cache whatever CMAKE_PREFIX_PATH says later: a build folder
# configured against another Qt for Windows (an earlier key) is configured afresh, or it would go on
# building against that Qt and running its tests with this one's libraries.
fresh=()
if [[ -f $build/CMakeCache.txt ]] && ! grep -qxF "Qt6_DIR:PATH=$qt_prefix/lib/cmake/Qt6" "$build/CMakeCache.txt"; then
    echo "   configured against another Qt for Windows before: configured afresh"
    fresh=(--fresh)
fi
cmake "${fresh[@]}" -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$qt_prefix" -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DTARNEL_WERROR=ON >"$build/configure.log" 2>&1 || { tail -30 "$build/configure.log"; exit 1; }
done_step

step "project: build ($jobs jobs)"
# The build's own status decides (pipefail), whatever the filter finds to show.
if ! /usr/bin/time -f '   CPU time: %U s user + %S s system, %e s elapsed' cmake --build "$build" --parallel "$jobs" |
    { grep -E 'error|warning|FAILED|CPU time' || true; }; then
    echo "build-windows: the project's build failed" >&2
    exit 1
fi
done_step

step "project: staged with Qt, plugins, translations and the MinGW run-time ($build/stage)"
rm -rf "$build/stage"
cmake --install "$build" --prefix "$build/stage" >/dev/null
echo "   $(find "$build/stage" -type f | wc -l) files, $(du -sh "$build/stage" | cut -f1)"
done_step

if ((installer)); then
    step "installer (CPack, NSIS, 64-bit)"
    (cd "$build" && cpack -G NSIS >"$build/cpack.log" 2>&1) || { tail -30 "$build/cpack.log"; exit 1; }
    version=$(sed -n 's/^project([A-Za-z]* VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
    exe=$build/tarnel-$version-win64.exe
    [[ -f $exe ]] || { echo "build-windows: $exe was not made" >&2; exit 1; }
    echo "   $exe: $(du -h "$exe" | cut -f1) ($(stat -c %s "$exe") bytes)"
    done_step
fi
printf '== Windows build done in %d s\n' $((SECONDS - started))
