#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes the Debian package's changelog from CHANGELOG.md.

    changelog.py CHANGELOG.md PACKAGE VERSION "MAINTAINER <EMAIL>" OUT

Every release of CHANGELOG.md ("## VERSION - YYYY-MM-DD" and its "- " items) becomes an entry of
Debian's changelog format, items wrapped at 80 columns, dated at noon UTC of its day. Fails when
the newest release is not VERSION, so the package never carries a changelog of another version.
"""
import datetime
import re
import sys
import textwrap


def releases(text):
    found = []
    for block in re.split(r"^## ", text, flags=re.M)[1:]:
        heading, _, body = block.partition("\n")
        m = re.fullmatch(r"(\S+) - (\d{4}-\d{2}-\d{2})\s*", heading)
        if not m:
            raise SystemExit(f"changelog.py: a heading that is not 'VERSION - YYYY-MM-DD': {heading!r}")
        items, item = [], None
        for line in body.splitlines():
            if line.startswith("- "):
                item = [line[2:].strip()]
                items.append(item)
            elif line.startswith("  ") and item is not None:
                item.append(line.strip())
            elif line.strip():
                item = None
        if not items:
            raise SystemExit(f"changelog.py: release {m.group(1)} lists no change")
        found.append((m.group(1), datetime.date.fromisoformat(m.group(2)), [" ".join(i) for i in items]))
    return found


def main():
    source, package, version, maintainer, out = sys.argv[1:6]
    entries = releases(open(source, encoding="utf-8").read())
    if not entries or entries[0][0] != version:
        raise SystemExit(f"changelog.py: the newest release in {source} is not {version}")
    text = []
    for release, day, items in entries:
        text.append(f"{package} ({release}) unstable; urgency=medium\n\n")
        for item in items:
            text.append(textwrap.fill(item, width=80, initial_indent="  * ", subsequent_indent="    ") + "\n")
        stamp = datetime.datetime(day.year, day.month, day.day, 12, 0, tzinfo=datetime.timezone.utc)
        text.append(f"\n -- {maintainer}  {stamp.strftime('%a, %d %b %Y %H:%M:%S %z')}\n\n")
    open(out, "w", encoding="utf-8").write("".join(text).rstrip("\n") + "\n")


if __name__ == "__main__":
    main()
