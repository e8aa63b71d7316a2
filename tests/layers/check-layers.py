#!/usr/bin/env python3
"""Fails, naming file and line, on an #include that points up or across the layers.

Each folder of the tree may include only the folders its line of cmake/layers.txt names (and
itself); the build reads the same table. An include is judged by the file it reaches, in every
spelling: "..." is looked for beside the including file first, then from the top of the tree, and
<...> from the top. The build's include directories stop the top-relative spelling of an upward
include; a relative one ("../app/WizardPage.h") reaches the file whatever they are, so only this
check stops it.

Within the page layer, a page includes the pages it opens, never its opener. The check knows the
rule as a circle: the files of the page folders, a header and its source taken as one, must not
include each other round in a circle, since an opener includes the page it opens. Walking from the
pages that no page includes, the include that leads back to a file on the way there is the one
named: the page includes a page that opens it.

programs/ puts the layers together and tests/ and fuzz/ exercise them, so none of them is checked.
"""
import os
import pathlib
import re
import sys

TABLE = pathlib.Path(__file__).resolve().parents[2] / "cmake" / "layers.txt"
PAGES = ("setup", "tools", "registration")
UNCHECKED = ("programs", "tests", "fuzz")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def read_table(path):
    """The folders each folder may include besides itself, as cmake/layers.txt has them."""
    allowed = {}
    for line in path.read_text().splitlines():
        if not line.strip() or line.startswith("#"):
            continue
        folder, _, rest = line.partition(":")
        allowed[folder.strip()] = rest.split()
    return allowed


ALLOWED = read_table(TABLE)


def folder_of(path):
    """The layer folder of a path relative to the top ("platform/window/Dialog.h" -> "platform/window")."""
    parts = pathlib.PurePosixPath(path).parts
    if len(parts) < 2:
        return None
    if parts[0] == "platform" and len(parts) >= 3:
        return "platform/" + parts[1]
    return parts[0]


def resolve(top, source, bracket, name):
    """The file below top an include reaches, relative to top; None for a system header."""
    places = [source.parent, top] if bracket == '"' else [top]
    for place in places:
        candidate = pathlib.Path(os.path.normpath(place / name))
        if candidate.is_file() and candidate.is_relative_to(top):
            return candidate.relative_to(top).as_posix()
    return None


def sources(top):
    """Every header and source of the tree, relative to top, build folders left out."""
    for source in sorted(top.rglob("*")):
        if source.suffix not in (".h", ".cpp") or not source.is_file():
            continue
        relative = source.relative_to(top).as_posix()
        if not relative.startswith(("build", ".")):
            yield source, relative


def includes(top, source):
    """(line number, spelling, file reached) for each include of a file that reaches the tree."""
    for number, line in enumerate(source.read_text(errors="replace").splitlines(), 1):
        match = INCLUDE.match(line)
        if match:
            target = resolve(top, source, match.group(1), match.group(2))
            if target is not None:
                yield number, match.group(2), target


def layer_of(relative, unknown):
    folder = folder_of(relative)
    if folder is None or folder.startswith(UNCHECKED):
        return None
    if folder in ALLOWED:
        return folder
    # resources/clips and the like: a tool inside a folder is part of it.
    parent = next((f for f in ALLOWED if relative.startswith(f + "/")), None)
    if parent is None:
        unknown.add(folder)
    return parent


def unit_of(relative):
    """A header and its source are one unit: "setup/OptionsPage"."""
    return relative.rsplit(".", 1)[0]


def check_layers(top):
    faults = []
    unknown = set()
    for source, relative in sources(top):
        folder = layer_of(relative, unknown)
        if folder is None:
            continue
        allowed = set(ALLOWED[folder]) | {folder}
        for number, spelling, target in includes(top, source):
            if folder_of(target) not in allowed:
                faults.append(f"{relative}:{number}: {folder}/ may not include {spelling}")
    for folder in sorted(unknown):
        faults.append(f"{folder}/: a folder the layer table does not know; add its line")
    return faults


def check_openers(top):
    """Each include in the page layer that closes a circle, named as a page including its opener."""
    edges = {}  # unit -> [(unit reached, file, line, spelling)]
    for source, relative in sources(top):
        if folder_of(relative) not in PAGES:
            continue
        unit = unit_of(relative)
        edges.setdefault(unit, [])
        for number, spelling, target in includes(top, source):
            reached = unit_of(target)
            if folder_of(target) in PAGES and reached != unit:
                edges[unit].append((reached, relative, number, spelling))
    included = {edge[0] for targets in edges.values() for edge in targets}
    faults = []
    done = set()

    def walk(unit, path):
        path.append(unit)
        for reached, relative, number, spelling in edges.get(unit, []):
            if reached in path:
                between = path[path.index(reached) + 1:-1]
                through = f" through {', '.join(between)}" if between else ""
                faults.append(f"{relative}:{number}: a page may not include its opener {spelling}: "
                              f"{reached} opens {unit}{through}")
            elif reached not in done:
                walk(reached, path)
        path.pop()
        done.add(unit)

    for unit in sorted(edges):
        if unit not in included:
            walk(unit, [])
    # A circle no outside page leads into still has an include that points back.
    for unit in sorted(edges):
        if unit not in done:
            walk(unit, [])
    return faults


def main():
    top = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    faults = check_layers(top) + check_openers(top)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the layers")
        return 1
    print("every include follows the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
