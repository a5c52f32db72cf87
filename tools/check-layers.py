#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails when an include crosses a layer the wrong way.

Every source and header of the program is listed in exactly one layer by its folder's CMakeLists.txt
(target_sources of tarnel_core, tarnel_io, tarnel_sheet or tarnel_ui; the executables of app/ and cli/ are on top).
The rules, over every `#include` line:
  core  no Qt header at all; no io, ui or tool file of ours
  io    no Qt Widgets, Gui or Print Support header; no sheet, ui or tool file of ours
  sheet io + Qt Gui (the printed sheet): no Qt Widgets or Print Support header; no ui or tool file
  ui    no tool file of ours
  A core or io file outside app/ includes nothing of app/ but form/, and form/ includes
  nothing of ours outside form/ (it is the bottom of the program).
Also fails on a file of ours that no layer lists, and on a file that two layers list.
"""
import pathlib
import re
import shutil
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
FOLDERS = ["form", "image", "link", "files", "sim", "app", "cli"]
# Each folder's height and the layers its files may be in.
FOLDER_RANK = {"form": 0, "image": 1, "link": 2, "files": 2, "sim": 3, "app": 4, "cli": 4}
FOLDER_LAYERS = {"form": {"core"}, "image": {"core"}, "link": {"core", "io"}, "files": {"core", "io", "sheet"},
                 "sim": {"core", "io"}, "app": {"ui", "tool"}, "cli": {"tool"}}
RANK = {"core": 0, "io": 1, "sheet": 2, "ui": 3, "tool": 4}
# Qt modules each layer may not use (the core may use none).
FORBIDDEN_QT = {"io": {"QtWidgets", "QtGui", "QtPrintSupport", "QtOpenGLWidgets"},
                "sheet": {"QtWidgets", "QtPrintSupport", "QtOpenGLWidgets"}, "ui": set(), "tool": set()}


def qt_header_dirs():
    dirs = []
    for base in pathlib.Path("/usr/include").glob("*/qt6"):
        dirs.append(base)
    for base in [pathlib.Path("/usr/include/qt6")]:
        if base.is_dir():
            dirs.append(base)
    return dirs


QT_DIRS = qt_header_dirs()


def qt_module(header):
    """The Qt module a <...> header belongs to, or None when it is not Qt's."""
    if "/" in header:
        first = header.split("/", 1)[0]
        return first if first.startswith("Qt") else None
    if not header.startswith("Q"):
        return None
    for base in QT_DIRS:
        for module in base.iterdir():
            if (module / header).exists():
                return module.name
    # Not installed here but shaped like a Qt class header (QFoo): count it as Qt.
    return "Qt?" if re.fullmatch(r"Q[A-Z]\w*", header) else None


def layer_lists():
    layers = {}
    problems = []
    for folder in FOLDERS:
        cmake = ROOT / folder / "CMakeLists.txt"
        if not cmake.exists():
            continue
        text = re.sub(r"#.*", "", cmake.read_text())
        blocks = [(m.group(1), m.group(2)) for m in re.finditer(r"target_sources\(\s*tarnel_(core|io|sheet|ui)\s+PRIVATE([^)]*)\)", text)]
        blocks += [("tool", m.group(1)) for m in re.finditer(r"add_executable\(\s*[\w-]+([^)]*)\)", text)]
        # The tool's commands: tarnel_command(NAME FILE...) adds the command's files to the tool.
        blocks += [("tool", m.group(1)) for m in re.finditer(r"tarnel_command\(\s*[a-z0-9]+\s([^)]*)\)", text)]
        # Sources an executable adds only on some systems.
        blocks += [("tool", m.group(1))
                   for m in re.finditer(r"target_sources\(\s*(?!tarnel_(?:core|io|sheet|ui)\b)[\w-]+\s+PRIVATE([^)]*)\)", text)]
        for layer, body in blocks:
            for name in body.split():
                if name.startswith("$") or name.isupper():
                    continue
                path = (ROOT / folder / name).resolve().relative_to(ROOT).as_posix()
                if path in layers and layers[path] != layer:
                    problems.append(f"{path}: listed in two layers ({layers[path]}, {layer})")
                layers[path] = layer
    return layers, problems


def check():
    """The problems found in the tree at ROOT."""
    layers, problems = layer_lists()
    for folder in FOLDERS:
        for f in sorted((ROOT / folder).glob("*")):
            if f.suffix in (".h", ".cpp") and f.relative_to(ROOT).as_posix() not in layers:
                problems.append(f"{f.relative_to(ROOT).as_posix()}: in no layer (add it to its CMakeLists.txt)")
    for path, layer in sorted(layers.items()):
        source = ROOT / path
        if not source.exists():
            problems.append(f"{path}: listed but missing")
            continue
        folder = path.rsplit("/", 1)[0]
        if layer not in FOLDER_LAYERS[folder]:
            problems.append(f"{path}: a {layer} file in {folder}/, which holds only "
                            + ", ".join(sorted(FOLDER_LAYERS[folder])))
        for number, line in enumerate(source.read_text(errors="replace").splitlines(), 1):
            m = re.match(r'\s*#\s*include\s*([<"])([^>"]+)[>"]', line)
            if not m:
                continue
            where = f"{path}:{number}: {layer} file includes {m.group(2)}"
            if m.group(1) == "<":
                module = qt_module(m.group(2))
                if module and (layer == "core" or module in FORBIDDEN_QT[layer]):
                    problems.append(f"{where} ({module})")
                continue
            target = m.group(2)
            if target.endswith(".moc") or target.startswith("ui_"):
                continue
            target_layer = layers.get(target)
            if target_layer is None:
                if (ROOT / target).exists():
                    problems.append(f"{where}, which is in no layer")
                continue
            if RANK[target_layer] > RANK[layer]:
                problems.append(f"{where}, a {target_layer} file")
            target_folder = target.rsplit("/", 1)[0]
            if target_folder != folder and FOLDER_RANK[target_folder] >= FOLDER_RANK[folder]:
                relation = "beside" if FOLDER_RANK[target_folder] == FOLDER_RANK[folder] else "above"
                problems.append(f"{where}: {target_folder}/ is {relation} {folder}/")
    return problems, len(layers)


# One planted mistake of each kind the check exists for: (file, line added, what the report must say).
PLANTS = [
    ("form/Clear.cpp", '#include "image/ConfigImage.h"', "image/ is above form/"),
    ("image/Verify.cpp", '#include "link/LinkState.h"', "link/ is above image/"),
    ("image/Verify.cpp", "#include <QString>", "core file includes QString"),
    ("link/LinkState.h", '#include "files/IniDocument.h"', "files/ is beside link/"),
    ("files/ListsCsv.cpp", '#include "link/LinkState.h"', "link/ is beside files/"),
    ("link/PortList.cpp", '#include "sim/DemoPort.h"', "sim/ is above link/"),
    ("files/Backups.cpp", '#include "UI_HEADER"', "a ui file"),
    ("files/SaveFile.cpp", "#include <QWidget>", "io file includes QWidget"),
    ("files/SaveFile.cpp", "#include <QtWidgets/QWidget>", "io file includes QtWidgets/QWidget"),
    ("sim/DemoPort.cpp", '#include "UI_HEADER"', "app/ is above sim/"),
    ("cli/main.cpp", '#include "UI_HEADER"', "app/ is beside cli/"),
]


def selftest():
    """Plants each mistake in a copy of the tree and fails unless the check reports it."""
    global ROOT
    real = ROOT
    failed = 0
    with tempfile.TemporaryDirectory() as scratch:
        for folder in FOLDERS:
            shutil.copytree(real / folder, pathlib.Path(scratch) / folder)
        ROOT = pathlib.Path(scratch)
        clean, _ = check()
        # Any header of the window stands for the ui layer.
        layers, _ = layer_lists()
        ui_header = sorted(path for path, layer in layers.items() if layer == "ui" and path.endswith(".h"))[0]
        if clean:
            print("  the copy of the tree is not clean: " + clean[0])
            failed += 1
        for path, line, expected in PLANTS:
            source = ROOT / path
            original = source.read_text()
            source.write_text(original + line.replace("UI_HEADER", ui_header) + "\n")
            problems, _ = check()
            source.write_text(original)
            if not any(expected in p for p in problems):
                print(f"  planted {line!r} in {path}: not reported as {expected!r}")
                failed += 1
        # A file listed in a layer its folder may not hold, and a file in no layer.
        cmake = ROOT / "link" / "CMakeLists.txt"
        original = cmake.read_text()
        cmake.write_text(original + "target_sources(tarnel_ui PRIVATE\n  Planted.h\n)\n")
        (ROOT / "link" / "Planted.h").write_text("#pragma once\n")
        problems, _ = check()
        if not any("a ui file in link/" in p for p in problems):
            print("  a ui file listed in link/: not reported")
            failed += 1
        cmake.write_text(original)
        if not any("Planted.h: in no layer" in p for p in check()[0]):
            print("  a file in no layer: not reported")
            failed += 1
    ROOT = real
    count = len(PLANTS) + 2
    if failed:
        print(f"Layer check self-test: {failed} of {count} planted mistakes went unreported")
        return 1
    print(f"Layer check self-test: all {count} planted mistakes reported")
    return 0


def main():
    if "--selftest" in sys.argv[1:]:
        return selftest()
    problems, files = check()
    if problems:
        print("Layer check failed:")
        for p in problems:
            print("  " + p)
        return 1
    print(f"Layer check: {files} files, every include runs downward")
    return 0


if __name__ == "__main__":
    sys.exit(main())
