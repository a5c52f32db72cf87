#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package as the README says (Release build in build-package/, cpack) and checks
# it: lintian finds no error and no warning, its programs are hardened, every file is in it (the
# copyright, the changelog made from CHANGELOG.md), the Qt 6 runtime is among its dependencies and
# Qt's translations among its recommendations, apt installs and removes it, the desktop entry and the
# AppStream metainfo validate, the man pages render without a warning, the icons are the ones the
# SVG gives, the bash completion completes, `tarnel --version` names the package's version; then,
# installed into a scratch root, the MIME type of .tnl files has our desktop entry as its default,
# and that entry's Exec line starts the programmer, with its icon on the window.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARNEL_PACKAGE_BUILD:-$root/build-package}
jobs=$(nproc)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

echo "== Package build ($build)"
# As a user builds it (the README's commands): the warnings-as-errors builds are tools/run-tests.sh's.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARNEL_PACKAGE=ON -DTARNEL_WERROR=OFF >/dev/null
if ! cmake --build "$build" -j"$jobs" >"$scratch/build.log" 2>&1; then
    tail -40 "$scratch/build.log"
    echo "check-package: the package build failed"
    exit 1
fi
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
rm -f "$build"/tarnel_*.deb
(cd "$build" && cpack -G DEB >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$build"/tarnel_"$version"_*.deb)
echo "package: $deb"

# The package's name and version, and the Qt 6 runtime among its dependencies.
[[ $(dpkg-deb -f "$deb" Package) == tarnel ]] || fail "package name is not tarnel"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "package version is not the project's $version"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6core6 libqt6gui6 libqt6widgets6 libqt6serialport6 libc6 libstdc++6; do
    [[ ", $depends," == *", $lib "* || ", $depends," == *", $lib,"* ]] || fail "Depends lacks $lib: $depends"
done
[[ ", $(dpkg-deb -f "$deb" Recommends)," == *", qt6-translations-l10n,"* ]] ||
    fail "Recommends lacks qt6-translations-l10n (Qt's own texts in the desktop's language)"
# The package build compiles what the package carries, not the tests and benchmarks.
[[ ! -e $build/tests && ! -e $build/bench ]] || fail "the package build made the tests or the benchmarks"

echo "== lintian"
# No error and no warning; an override only with its reason beside it (packaging/debian/).
if ! lintian --fail-on error,warning --display-info --tag-display-limit 0 "$deb" >"$scratch/lintian.log" 2>&1; then
    cat "$scratch/lintian.log"
    fail "lintian"
fi
# Debian's hardening, which lintian only mentions: immediate binding, fortified calls.
grep -E '^I: .*hardening-' "$scratch/lintian.log" && fail "lintian: the programs are not hardened"
grep -E '^[EW]: ' "$scratch/lintian.log" && fail "lintian reports errors or warnings"

# Every file the package must carry.
id=org.tarnel.Programmer
expected=(
    usr/bin/tarnel
    usr/bin/tarnel-programmer
    usr/libexec/tarnel/tarnel-sheet
    "usr/share/applications/$id.desktop"
    usr/share/mime/packages/tarnel.xml
    "usr/share/metainfo/$id.metainfo.xml"
    "usr/share/icons/hicolor/scalable/apps/$id.svg"
    usr/share/man/man1/tarnel.1.gz
    usr/share/man/man1/tarnel-programmer.1.gz
    usr/share/bash-completion/completions/tarnel
    usr/share/doc/tarnel/README.md
    usr/share/doc/tarnel/copyright
    usr/share/doc/tarnel/changelog.gz
    usr/share/doc/tarnel/70-tarnel-modemmanager.rules
)
for size in 16 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
listing=$(dpkg -c "$deb" | awk '{print $NF}' | sed 's|^\./||')
for f in "${expected[@]}"; do
    grep -qxF "$f" <<<"$listing" || fail "dpkg -c does not list $f"
done
# Nothing active outside what a package may own (the udev rule stays a document).
grep -E '^(etc|lib|usr/lib)/udev' <<<"$listing" && fail "the package installs an active udev rule"

inst=$scratch/root
dpkg -x "$deb" "$inst"
share=$inst/usr/share
# The package's changelog is CHANGELOG.md's, its newest entry this version.
zcat "$share/doc/tarnel/changelog.gz" >"$scratch/changelog"
[[ $(dpkg-parsechangelog -l "$scratch/changelog" -S Version) == "$version" ]] ||
    fail "the package's changelog does not start with version $version"

echo "== Desktop entry and metainfo"
desktop-file-validate "$share/applications/$id.desktop" || fail "desktop-file-validate"
grep -qx 'Exec=tarnel-programmer %f' "$share/applications/$id.desktop" || fail "desktop entry's Exec line"
grep -q '^MimeType=.*application/x-tarnel-configuration;' "$share/applications/$id.desktop" ||
    fail "desktop entry lacks the MIME type"
appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
grep -q "<release version=\"$version\"" "$share/metainfo/$id.metainfo.xml" ||
    fail "metainfo's release is not $version"

echo "== Man pages"
for page in tarnel tarnel-programmer; do
    file=$share/man/man1/$page.1.gz
    warnings=$(man -l -Tutf8 "$file" 2>&1 >/dev/null) || fail "man -l $page.1"
    [[ -z $warnings ]] || fail "man -l $page.1: $warnings"
    warnings=$(zcat "$file" | groff -man -Tutf8 -ww -z 2>&1) || fail "groff $page.1"
    [[ -z $warnings ]] || fail "groff $page.1: $warnings"
    zcat "$file" | grep -qF "Tarnel Programmer $version" || fail "$page.1 does not carry version $version"
done

echo "== Icons"
"$root/tools/render-icons.sh" "$scratch/render"
for size in 16 32 48 64 128 256; do
    png=icons/hicolor/${size}x${size}/apps/$id.png
    [[ $(identify -format '%wx%h' "$root/packaging/$png") == "${size}x${size}" ]] || fail "$png is not ${size}x${size}"
    differing=$(compare -metric AE "$root/packaging/$png" "$scratch/render/$png" null: 2>&1 || true)
    [[ $differing == 0 ]] || fail "$png differs from the SVG in $differing pixels (run tools/render-icons.sh)"
done
[[ $(identify "$root/packaging/windows/tarnel-programmer.ico" | wc -l) == 4 ]] ||
    fail "the Windows icon lacks a size (run tools/render-icons.sh)"

echo "== tarnel --version"
tarnel=$inst/usr/bin/tarnel
if out=$("$tarnel" --version 2>&1); then
    grep -qE "(^|[^0-9.])${version//./\\.}([^0-9.]|$)" <<<"$out" || fail "tarnel --version says '$out', not $version"
else
    fail "tarnel --version failed: $out"
fi

echo "== tarnel sheet through its helper; no other command loads Qt Gui"
sheet_sample=$(find "$root/tests/data" -name "*.tnl" | sort | head -1)
if env -u DISPLAY -u WAYLAND_DISPLAY "$tarnel" sheet "$sheet_sample" -o "$scratch/sheet.pdf" 2>"$scratch/sheet.log"; then
    [[ $(head -c 5 "$scratch/sheet.pdf") == "%PDF-" ]] || fail "the installed tarnel sheet wrote no PDF"
else
    fail "the installed tarnel sheet failed: $(cat "$scratch/sheet.log")"
fi
LD_TRACE_LOADED_OBJECTS=1 "$tarnel" | grep -q 'libQt6Gui' && fail "the installed tarnel links Qt Gui"

echo "== Options in the man page and the completion"
# Every command `tarnel --help` lists, and every option a command's --help lists, is in both.
man_text=$(zcat "$share/man/man1/tarnel.1.gz" | sed 's/\\-/-/g')
completion=$share/bash-completion/completions/tarnel
# The commands of the command-line contract, and any further one `tarnel --help` lists under "Commands:".
listed=$("$tarnel" --help | awk '/^Commands:/ {on = 1; next} on && /^  [a-z]/ {print $1} on && /^$/ {on = 0}')
commands=$(printf '%s\n' show edit image sim ports write read "$listed" | grep -v '^$' | sort -u)
# shellcheck disable=SC2016 # the completion's own $commands, literally
global=$(sed -n 's/.*compgen -W "$commands \([^"]*\)" -- .*/ \1 /p' "$completion")
for opt in --help --version; do
    grep -qF -- "$opt" <<<"$man_text" || fail "tarnel.1 lacks $opt"
    [[ $global == *" $opt "* ]] || fail "the completion does not offer $opt before a command"
done
for c in $commands; do
    grep -qE "^\.B tarnel $c( |$)" <<<"$man_text" || fail "tarnel.1's synopsis lacks the command $c"
    grep -qw "$c" "$completion" || fail "the completion lacks the command $c"
    for opt in $("$tarnel" "$c" --help 2>&1 | grep -oE '^ +(-[a-z], )?--[a-z][a-z-]*' | grep -oE -- '--?[a-z][a-z-]*'); do
        [[ $opt == --help-all ]] && continue
        [[ $opt == --help || $opt == --version || $opt == -h || $opt == -v ]] && continue # checked above
        grep -qF -- "$opt" <<<"$man_text" || fail "tarnel.1 lacks $c's option $opt"
        offered=$(sed -n "s/^ *$c) options=\"\(.*\)\" ;;/ \1 /p" "$completion")
        [[ $offered == *" $opt "* ]] || fail "the completion does not offer $c's option $opt"
    done
done

echo "== Bash completion"
complete_line() { # the completions bash offers for the words given (the last one is being typed)
    bash -c '
        source /usr/share/bash-completion/bash_completion
        source "$1"; shift
        COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
        PATH="$TARNEL_BIN:$PATH" _tarnel tarnel "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
        printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" "$@"
}
export TARNEL_BIN=$inst/usr/bin TARNEL_PORT_SETTINGS=$scratch/port.ini
[[ $(complete_line tarnel wr) == write ]] || fail "completion of 'tarnel wr'"
[[ $(complete_line tarnel write site.tnl --p) == --port ]] || fail "completion of 'tarnel write FILE --p'"
[[ $(complete_line tarnel sim --fault wrong-e | sort | tr '\n' ' ') == "wrong-echo wrong-echo-every= wrong-echo= " ]] ||
    fail "completion of 'tarnel sim --fault wrong-e'"
complete_line tarnel read --port "" | grep -qF 'Demo\ dialer\ \(simulated\)' || fail "completion of --port (tarnel ports)"

echo "== Installed into a scratch root: the .tnl MIME type and the desktop entry"
# (Both note on stderr that the scratch folder is not on the search path; they fail on real faults.)
update-mime-database "$share/mime" 2>"$scratch/mime.log" || { cat "$scratch/mime.log"; exit 1; }
update-desktop-database "$share/applications" 2>"$scratch/desktop.log" || { cat "$scratch/desktop.log"; exit 1; }
grep -qx 'application/x-tarnel-configuration:\*\.tnl' <(cut -d: -f2- "$share/mime/globs2") ||
    fail "the MIME database has no *.tnl glob"
xdg() {
    env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID \
        HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" XDG_DATA_HOME="$scratch/home/.local/share" \
        XDG_DATA_DIRS="$share" "$@"
}
mkdir -p "$scratch/home"
default=$(xdg xdg-mime query default application/x-tarnel-configuration) || true
[[ $default == "$id.desktop" ]] || fail "xdg-mime query default application/x-tarnel-configuration gave '$default'"

# Start the programmer as the desktop entry does, on a .tnl file: it shows its window (the start-up
# measurement hook ends it once the window is painted).
exec_line=$(sed -n 's/^Exec=//p' "$share/applications/$id.desktop")
sample=$(find "$root/tests/data" -name "*.tnl" | sort | head -1)
cp "$sample" "$scratch/site.tnl"
read -r -a argv <<<"${exec_line//%f/$scratch/site.tnl}"
out=$(cd "$scratch" && PATH="$inst/usr/bin:$PATH" QT_QPA_PLATFORM=offscreen TARNEL_EXIT_AFTER_SHOW=1 \
    XDG_RUNTIME_DIR="$scratch" timeout 30 "${argv[@]}" 2>&1) || fail "the desktop entry's command failed: $out"
grep -q 'first window shown' <<<"$out" || fail "the programmer showed no window: $out"

# On X11 the window carries the icon in every size up to 128 (Qt's xcb platform leaves out larger ones).
if command -v Xvfb >/dev/null && command -v xprop >/dev/null && command -v xdotool >/dev/null; then
    # Xvfb picks a free display itself and writes its number to the file.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do
        [[ -s $scratch/display ]] && break
        sleep 0.1
    done
    display=:$(head -1 "$scratch/display")
    DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$scratch" "$inst/usr/bin/tarnel-programmer" >/dev/null 2>&1 &
    programmer=$!
    window=$(DISPLAY=$display timeout 20 xdotool search --sync --onlyvisible --pid "$programmer" 2>/dev/null | head -1 || true)
    if [[ -z $window ]]; then
        fail "no window of the programmer on X11"
    else
        icons=$(DISPLAY=$display xprop -id "$window" _NET_WM_ICON | grep -oE 'Icon \([0-9]+ x [0-9]+\)' | sort -u | tr '\n' ' ' || true)
        for size in 16 32 48 64 128; do
            [[ $icons == *"Icon ($size x $size)"* ]] || fail "the window's icon lacks ${size}x$size (has: $icons)"
        done
    fi
    kill "$programmer" 2>/dev/null || true
    wait "$programmer" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
else
    fail "Xvfb, xprop or xdotool missing (tools/packages.txt)"
fi

echo "== apt installs and removes the package"
sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo -n"
if dpkg-query -W -f='${Status}' tarnel 2>/dev/null | grep -q "install ok installed"; then
    echo "tarnel is installed on this machine: installing and removing the package not tried"
elif [[ -n $sudo ]] && ! sudo -n true 2>/dev/null; then
    echo "neither root nor sudo without a password: installing and removing the package not tried"
else
    if $sudo apt-get install -y -q -o DPkg::Lock::Timeout=300 "$deb" >"$scratch/apt.log" 2>&1; then
        [[ $(/usr/bin/tarnel --version) == "tarnel $version" ]] || fail "the installed tarnel is not $version"
        /usr/bin/tarnel sheet "$sheet_sample" -o "$scratch/installed.pdf" && [[ $(head -c 5 "$scratch/installed.pdf") == "%PDF-" ]] ||
            fail "the installed tarnel sheet made no PDF"
        $sudo apt-get remove --purge -y -q -o DPkg::Lock::Timeout=300 tarnel >>"$scratch/apt.log" 2>&1 ||
            { cat "$scratch/apt.log"; fail "apt-get remove tarnel"; }
        while read -r f; do
            [[ -n $f && ! -d /$f && -e /$f ]] && fail "/$f is left after the package was removed"
        done <<<"$listing"
        echo "installed, ran tarnel and tarnel sheet, removed: nothing left"
    else
        cat "$scratch/apt.log"
        fail "apt-get install $deb"
    fi
fi

if ((failures)); then
    echo "check-package: $failures check(s) failed"
    exit 1
fi
echo "check-package: $deb ($version) passed"
