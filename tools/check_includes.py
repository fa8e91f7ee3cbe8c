#!/usr/bin/env python3
"""Checks that the folders of src/ include each other in one direction only.

The direction is the one the build states: every folder's CMakeLists.txt makes its library
with veltarion_folder_library(NAME FOLDER ...) and links the folders below it with
target_link_libraries(NAME PUBLIC ...). A file may include headers of its own folder and of
every folder its library reaches through those links. The program's folder (src/main, the
entry functions) is read the same way from add_executable(NAME ...) and
target_link_libraries(NAME PRIVATE ...): it sits on top, and since no library links it,
nothing may include it; an entry function anywhere else is held to its folder's direction
like every other file. The check fails on an include against the direction and on any cycle
between folders.

Inside platform/, the core (the folder's own files) speaks no operating system and each
sub-folder speaks one (posix/, x11/, wayland/, ...). platform/CMakeLists.txt states which
other sub-folders a sub-folder uses, as set(platform_<folder>_uses <folder>...); the check
fails when the core includes a sub-folder's header, when a sub-folder includes one of a
sub-folder it does not use, and when a file outside platform/ that is not a program's own
(main/, idle_hook/) or an About backend (a sub-folder of about/) includes one.

Usage: check_includes.py [SRC_DIR]   (default: the src/ next to this tools/ folder)
"""

import re
import sys
from pathlib import Path

FOLDER_LIBRARY = re.compile(r"veltarion_folder_library\(\s*(\w+)\s+(\w+)")
EXECUTABLE = re.compile(r"add_executable\(\s*(\w+)")
LINK = re.compile(r"target_link_libraries\(\s*(\w+)\s+(?:PUBLIC|PRIVATE)([^)]*)\)")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SOURCE_SUFFIXES = {".h", ".hpp", ".c", ".cpp"}
PLATFORM = "platform"
SYSTEM_USES = re.compile(r"set\(\s*platform_(\S+)_uses\s+([^)]*)\)")
# Outside platform/, the code that knows its system: the programs' own folders, and the
# About backends (any sub-folder of about/).
PROGRAM_FOLDERS = {"main", "idle_hook"}
BACKEND_FOLDERS = {"about"}


def read_direction(src):
    """Returns {folder: set of folders it links directly}, from the folders' CMakeLists.txt."""
    folder_of = {}
    links = {}
    for cmake in sorted(src.glob("*/CMakeLists.txt")):
        text = cmake.read_text()
        for library, folder in FOLDER_LIBRARY.findall(text):
            folder_of[library] = folder
        for program in EXECUTABLE.findall(text):
            folder_of[program] = cmake.parent.name
        for library, targets in LINK.findall(text):
            links.setdefault(library, set()).update(targets.split())
    direct = {folder: set() for folder in folder_of.values()}
    for library, targets in links.items():
        if library in folder_of:
            direct[folder_of[library]].update(folder_of[t] for t in targets if t in folder_of)
    return direct


def reachable(direct):
    """Each folder with every folder below it (itself included)."""
    result = {}
    for start in direct:
        seen = {start}
        stack = [start]
        while stack:
            for below in direct[stack.pop()]:
                if below not in seen:
                    seen.add(below)
                    stack.append(below)
        result[start] = seen
    return result


def read_includes(src, folders):
    """Yields (file, including folder, included folder, include text) for every include of a
    project header. Includes of other code (GLFW's internal.h, system headers) are skipped."""
    for path in sorted(src.rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES:
            continue
        folder = path.relative_to(src).parts[0]
        if folder not in folders:
            continue
        for included in INCLUDE.findall(path.read_text(errors="replace")):
            target = included.split("/")[0]
            if "/" in included and target in folders:
                yield path.relative_to(src), folder, target, included


def find_cycle(edges):
    """One cycle of the folder graph as a list of folders, or None."""
    state = {}

    def visit(node, trail):
        state[node] = "open"
        for nxt in sorted(edges.get(node, ())):
            if state.get(nxt) == "open":
                return trail[trail.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt, trail + [nxt])
                if found:
                    return found
        state[node] = "done"
        return None

    for node in sorted(edges):
        if node not in state:
            found = visit(node, [node])
            if found:
                return found
    return None


def read_system_folders(src):
    """Returns {platform sub-folder: the sub-folders it uses}, for every folder below
    src/platform that holds sources, from set(platform_<folder>_uses ...)."""
    platform = src / PLATFORM
    if not platform.is_dir():
        return {}
    folders = {path.parent.relative_to(platform).as_posix()
               for path in platform.rglob("*") if path.suffix in SOURCE_SUFFIXES}
    folders.discard(".")
    uses = {folder: set() for folder in folders}
    cmake = platform / "CMakeLists.txt"
    if cmake.exists():
        for folder, used in SYSTEM_USES.findall(cmake.read_text()):
            uses.setdefault(folder, set()).update(used.split())
    return uses


def system_folder_of(relative, systems):
    """The platform sub-folder a path relative to src/ lies in directly, "" for the core,
    None outside platform/."""
    parts = relative.split("/")
    if parts[0] != PLATFORM:
        return None
    folder = "/".join(parts[1:-1])
    return folder if folder in systems else ""


def folder_names(src):
    """Every folder of src/ with a CMakeLists.txt (the libraries' and the programs')."""
    return {path.parent.name for path in src.glob("*/CMakeLists.txt")}


def check_systems(src, systems):
    """The problems of includes of platform's system folders (see the module's text)."""
    problems = []
    for path, folder, target, included in read_includes(src, folder_names(src)):
        if target != PLATFORM:
            continue
        wanted = system_folder_of(included, systems)
        if not wanted:
            continue
        relative = path.as_posix()
        here = system_folder_of(relative, systems)
        if here is None:
            parts = relative.split("/")
            knows = folder in PROGRAM_FOLDERS or (folder in BACKEND_FOLDERS and len(parts) > 2)
            if not knows:
                problems.append(f'{relative}: includes "{included}", but only platform/, the '
                                f"programs and the About backends speak a system")
        elif here == "":
            problems.append(f'{relative}: includes "{included}", but the core of platform '
                            f"speaks no system")
        elif wanted != here and wanted not in systems[here]:
            problems.append(f'{relative}: includes "{included}", but platform/{here} does not '
                            f"use {wanted}")
    return problems


def check(src):
    """Returns the list of problems found under src (empty when the layout holds)."""
    direct = read_direction(src)
    if not direct:
        return [f"no veltarion_folder_library() found under {src}"]
    allowed = reachable(direct)
    problems = []
    edges = {}
    for path, folder, target, included in read_includes(src, direct):
        if target != folder:
            edges.setdefault(folder, set()).add(target)
        if target not in allowed[folder]:
            problems.append(f'{path}: includes "{included}", but {folder} does not link {target}')
    cycle = find_cycle(edges)
    if cycle:
        problems.append("cycle between folders: " + " -> ".join(cycle))
    systems = read_system_folders(src)
    problems += check_systems(src, systems)
    cycle = find_cycle(systems)
    if cycle:
        problems.append("cycle between platform's folders: " + " -> ".join(cycle))
    return problems


def main(argv):
    src = Path(argv[1]) if len(argv) > 1 else Path(__file__).resolve().parent.parent / "src"
    problems = check(src)
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        return 1
    print(f"includes of {src} follow the direction of its libraries")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
