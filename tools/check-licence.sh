#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a source file lacks its licence line: every file of ours but data (fixtures, fuzz
# corpora), images, documents and translations names GPL-3.0-or-later by its SPDX line within its
# first five lines (the AppStream metadata names CC0-1.0, which AppStream asks of it); LICENSE holds
# the licence's text.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
tag="SPDX-License-Identifier: GPL-3.0-or-later"
grep -q "GNU GENERAL PUBLIC LICENSE" LICENSE && grep -q "Version 3, 29 June 2007" LICENSE ||
    { echo "check-licence: LICENSE does not hold the GPL version 3"; exit 1; }
missing=0
while IFS= read -r f; do
    case "$f" in
    LICENSE | .gitignore | .clang-format | *.md | *.png | *.ico | *.svg | *.ts | *.conf | *.tnl | */corpus/*) continue ;;
    esac
    want=$tag
    [[ $f == *.metainfo.xml.in ]] && want="SPDX-License-Identifier: CC0-1.0"
    if ! head -5 "$f" | grep -qF "$want"; then
        echo "check-licence: $f lacks the line '$want'"
        missing=$((missing + 1))
    fi
done < <(git ls-files)
((missing == 0)) || { echo "check-licence: $missing file(s) without their licence line"; exit 1; }
echo "check-licence: every source file names GPL-3.0-or-later"
