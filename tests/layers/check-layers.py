#!/usr/bin/env python3
"""Fails, naming file and line, on an #include that points up or across the layers.

Each folder of the tree may include only the folders its row names (and itself). programs/ puts
the layers together and tests/ exercises them, so neither is checked.
"""
import pathlib
import re
import sys

PLATFORM = ["platform/os", "platform/files", "platform/serial", "platform/window", "platform/headless"]
PAGES = ["setup", "tools", "registration"]
BELOW_APP = ["model", "link", "resources", "platform/os", "platform/files", "platform/serial", "platform/window"]

ALLOWED = {
    "platform/os": [],
    "platform/files": ["platform/os"],
    "platform/serial": ["platform/os"],
    "platform/window": ["platform/os"],
    "platform/headless": ["platform/window", "platform/os"],
    "resources": ["platform/window", "platform/os"],
    "link": ["resources", "platform/os", "platform/files", "platform/serial", "platform/window"],
    "model": ["link", "resources", "platform/os", "platform/files", "platform/serial", "platform/window"],
    "app": BELOW_APP,
    # The three page folders are one layer: the flows cross between them both ways.
    "setup": PAGES + ["app"] + BELOW_APP,
    "tools": PAGES + ["app"] + BELOW_APP,
    "registration": PAGES + ["app"] + BELOW_APP,
    "gui": PLATFORM,
    "sim": ["platform/os", "platform/files", "platform/serial"],
}
UNCHECKED = ("programs", "tests", "fuzz")

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path):
    """The layer folder of a path relative to the top ("platform/window/Dialog.h" -> "platform/window")."""
    parts = pathlib.PurePosixPath(path).parts
    if len(parts) < 2:
        return None
    if parts[0] == "platform" and len(parts) >= 3:
        return "platform/" + parts[1]
    return parts[0]


def check(top):
    faults = []
    unknown = set()
    for source in sorted(top.rglob("*")):
        if source.suffix not in (".h", ".cpp") or not source.is_file():
            continue
        relative = source.relative_to(top).as_posix()
        if relative.startswith(("build", ".")):
            continue
        folder = folder_of(relative)
        if folder is None or folder.startswith(UNCHECKED):
            continue
        if folder not in ALLOWED:
            # resources/clips and the like: a tool inside a folder is part of it.
            parent = next((f for f in ALLOWED if relative.startswith(f + "/")), None)
            if parent is None:
                unknown.add(folder)
                continue
            folder = parent
        allowed = set(ALLOWED[folder]) | {folder}
        for number, line in enumerate(source.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = folder_of(match.group(1))
            if target is None or target in allowed:
                continue
            if "/" not in match.group(1) or not (top / match.group(1)).exists():
                continue  # a header of the same folder or of a system library
            faults.append(f"{relative}:{number}: {folder}/ may not include {match.group(1)}")
    for folder in sorted(unknown):
        faults.append(f"{folder}/: a folder the layer table does not know; add its row")
    return faults


def main():
    top = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    faults = check(top)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the layers")
        return 1
    print("every include follows the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
