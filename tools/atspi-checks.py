#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks on the window's accessible tree as inspect.py dumps it (JSON, read over the AT-SPI bus).

  atspi-checks.py row DUMP WIDTH HEIGHT DPI
      every control of the command row is showing and lies whole inside the window, and the window
      inside the screen (WIDTH x HEIGHT device pixels; Qt reports device-independent pixels, DPI/96
      to one)
  atspi-checks.py languages ENGLISH_DUMP SLOVAK_DUMP
      no showing control has the same English name or description in the Slovak window
"""
import json
import re
import sys

ROW = ["comboPort", "btnMore", "btnOpenBackup", "btnVycistit", "btnUlozit", "btnOtvorit",
       "btnNacitat", "btnOdoslat", "chkVerify"]
# Texts that read the same in both languages, and the names of ports (the system's own).
SAME = {"Port:", "Port", "Upozornenie na", "kredit nižší ako", "(€)"}


def nodes(tree, path="0"):
    yield path, tree
    for i, child in enumerate(tree.get("children", [])):
        yield from nodes(child, path + "." + str(i))


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)["tree"]


def row(dump, width, height, dpi):
    scale = int(dpi) / 96.0
    screen = (0, 0, int(width) / scale, int(height) / scale)
    by_id = {n.get("objectName"): n for _, n in nodes(load(dump)) if n.get("objectName")}
    problems = []
    window = by_id.get("fHlavny")
    if not window:
        return ["no main window (fHlavny) in the dump"]
    def inside(a, b):
        return a[0] >= b[0] - 1 and a[1] >= b[1] - 1 and a[0] + a[2] <= b[0] + b[2] + 1 and a[1] + a[3] <= b[1] + b[3] + 1
    wx = window.get("extents")
    if not inside(wx, screen):
        problems.append("the window %s is not inside the screen %s" % (wx, [round(v) for v in screen]))
    for name in ROW:
        n = by_id.get(name)
        if not n:
            problems.append("%s: not in the tree" % name)
            continue
        if "showing" not in n.get("states", []):
            problems.append("%s: not showing" % name)
        if not inside(n.get("extents", [0, 0, 0, 0]), wx):
            problems.append("%s at %s: not inside the window %s" % (name, n.get("extents"), wx))
    return problems


def languages(english, slovak):
    en = dict(nodes(load(english)))
    sk = dict(nodes(load(slovak)))
    problems = []
    letters = re.compile(r"[A-Za-z]{3}")
    for path, s in sk.items():
        e = en.get(path)
        if e is None or "showing" not in s.get("states", []):
            continue
        if s.get("role") in ("application", "list item", "combo box"):  # a port's own name
            continue
        for field in ("name", "description"):
            a, b = e.get(field) or "", s.get(field) or ""
            if a and a == b and letters.search(b) and b not in SAME:
                problems.append("%s %s %s: %r" % (s.get("role"), s.get("objectName", path), field, b))
    return problems


def main(argv):
    if len(argv) == 6 and argv[1] == "row":
        problems = row(*argv[2:])
    elif len(argv) == 4 and argv[1] == "languages":
        problems = languages(*argv[2:])
    else:
        print(__doc__, file=sys.stderr)
        return 2
    for p in problems:
        print("atspi-checks: " + p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
