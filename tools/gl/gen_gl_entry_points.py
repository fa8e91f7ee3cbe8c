#!/usr/bin/env python3
"""Generates Veltarion's OpenGL entry-point table from the Khronos glcorearb.h and glext.h.

Keeps the core blocks GL_VERSION_1_0 .. GL_VERSION_4_5 and a fixed list of ARB extension
blocks of glcorearb.h, in the header's order, then the older extension blocks of glext.h that
stand in for core calls on drivers without them, and writes:

  <out>/include/gl/entry_points.h  types, enums and one typed pointer per entry point,
                                   plus the name and group tables (self-contained: it needs
                                   only KHR/khrplatform.h, never windows.h or GL/gl.h)
  <out>/entry_points.cpp           the pointers (all null) and the tables
  <out>/calling_convention_check.cpp  (Windows builds only) compile-time proof that every
                                   pointer has the type of the system's own prototype,
                                   calling convention included

Usage: gen_gl_entry_points.py --glcorearb FILE --glext FILE --out DIR [--stdcall]
"""

import argparse
import re
import sys
from pathlib import Path

CORE_VERSIONS = [
    "1_0", "1_1", "1_2", "1_3", "1_4", "1_5", "2_0", "2_1", "3_0", "3_1", "3_2", "3_3",
    "4_0", "4_1", "4_2", "4_3", "4_4", "4_5",
]

# The extension blocks of the 4.5-era core header. Newer headers declare more ARB
# extensions; those stay out so the table does not change with the installed header.
ARB_EXTENSIONS = [
    "GL_ARB_bindless_texture",
    "GL_ARB_cl_event",
    "GL_ARB_compute_variable_group_size",
    "GL_ARB_debug_output",
    "GL_ARB_draw_buffers_blend",
    "GL_ARB_indirect_parameters",
    "GL_ARB_robustness",
    "GL_ARB_sample_shading",
    "GL_ARB_shading_language_include",
    "GL_ARB_sparse_buffer",
    "GL_ARB_sparse_texture",
]

KEPT_BLOCKS = ["GL_VERSION_" + v for v in CORE_VERSIONS] + ARB_EXTENSIONS

# From glext.h: the framebuffer object of drivers that offer neither OpenGL 3.0 nor
# GL_ARB_framebuffer_object (the same calls with an EXT suffix).
LEGACY_EXTENSIONS = ["GL_EXT_framebuffer_object"]

CALLING_CONVENTION_MACRO = "VELTARION_GL_APIENTRY"

BLOCK_START = re.compile(r"^#ifndef (GL_\w+)\s*$")
PROTOTYPE = re.compile(r"^GLAPI\s+(.+?)\s*\bAPIENTRY\s+(gl\w+)\s*\((.*)\);\s*$")
PFN_TYPEDEF = re.compile(r"^typedef .*\(APIENTRYP (PFN\w+PROC)\)")


class Block:
    def __init__(self, name):
        self.name = name
        self.declarations = []  # enums, types and PFN typedefs, APIENTRY already replaced
        self.entry_points = []  # function names in header order
        self.prototypes = {}  # name -> (result type, parameter text), as the header has them
        self.pfn_types = set()


def replace_calling_convention(line):
    line = re.sub(r"\bAPIENTRYP\b", CALLING_CONVENTION_MACRO + " *", line)
    return re.sub(r"\bAPIENTRY\b", CALLING_CONVENTION_MACRO, line)


def parse_blocks(text):
    """Returns {guard name: Block} for every top-level #ifndef GL_... block."""
    blocks = {}
    current = None
    in_prototypes = False
    for line in text.splitlines():
        if current is None:
            match = BLOCK_START.match(line)
            if match and match.group(1) != "GL_GLEXT_PROTOTYPES":
                current = Block(match.group(1))
            continue
        if line.startswith("#endif /* " + current.name + " */"):
            blocks[current.name] = current
            current = None
            continue
        if line.startswith("#ifdef GL_GLEXT_PROTOTYPES"):
            in_prototypes = True
            continue
        if in_prototypes:
            if line.startswith("#endif"):
                in_prototypes = False
                continue
            match = PROTOTYPE.match(line)
            if not match:
                raise SystemExit(f"unrecognised prototype in {current.name}: {line}")
            current.entry_points.append(match.group(2))
            current.prototypes[match.group(2)] = (match.group(1), match.group(3))
            continue
        if line.startswith("#define " + current.name + " ") or line.startswith("#include"):
            continue
        if line.strip():
            current.declarations.append(replace_calling_convention(line))
            match = PFN_TYPEDEF.match(line)
            if match:
                current.pfn_types.add(match.group(1))
    return blocks


def pfn_type(name):
    return "PFN" + name.upper() + "PROC"


def kept_blocks(core_blocks, glext_blocks):
    """The table's blocks: KEPT_BLOCKS from glcorearb.h, then LEGACY_EXTENSIONS from glext.h."""
    kept = []
    for header, blocks, names in (("glcorearb.h", core_blocks, KEPT_BLOCKS),
                                  ("glext.h", glext_blocks, LEGACY_EXTENSIONS)):
        missing = [name for name in names if name not in blocks]
        if missing:
            raise SystemExit(f"{header} lacks the blocks: " + ", ".join(missing))
        kept += [blocks[name] for name in names]
    for block in kept:
        for name in block.entry_points:
            if pfn_type(name) not in block.pfn_types:
                raise SystemExit(f"no typedef {pfn_type(name)} for {name} in {block.name}")
    return kept


HEADER_PROLOGUE = """\
// Generated by tools/gl/gen_gl_entry_points.py from the Khronos GL/glcorearb.h. Do not edit.
//
// The OpenGL entry-point table: one process-wide pointer per OpenGL function of versions 1.0
// to 4.5, a few ARB extensions and the older extensions that stand in for core calls on old
// drivers, named and typed as the function itself. The pointers live
// in namespace veltarion::gl so they never collide with the symbols that libGL.so or
// opengl32.dll export. All are null until loadOpenGLEntryPoints() (gl/gl_loader.h) fills
// them once the window's context is current.
//
// How to call OpenGL: include "gl/entry_points.h" and, from code inside namespace veltarion,
// call through the qualified name:
//
//     gl::glClear(GL_COLOR_BUFFER_BIT);
//
// The GL types (GLenum, GLuint, ...) and enums (GL_TEXTURE_2D, ...) are global, exactly as in
// the Khronos header. Do not add `using namespace veltarion::gl`: with a system GL header in
// the same file the call would become ambiguous.
#pragma once

#include <array>
#include <cstddef>

#include <KHR/khrplatform.h>

// The calling convention of the system's OpenGL functions.
{define}
"""

HEADER_TABLES = """
// One row per entry point, in the header's order. `slot` is the address of the pointer
// above; `group` indexes EntryPointGroups.
struct EntryPoint {{
    const char* name;
    void* slot;
    std::size_t group;
}};

// A header block: "GL_VERSION_1_0" ... "GL_VERSION_4_5", then the ARB extensions, then the
// older extensions, each with its first row in EntryPoints and its number of rows.
struct EntryPointGroup {{
    const char* name;
    std::size_t first;
    std::size_t count;
}};

inline constexpr std::size_t EntryPointCount = {count};
inline constexpr std::size_t EntryPointGroupCount = {group_count};

extern const std::array<EntryPoint, EntryPointCount> EntryPoints;
extern const std::array<EntryPointGroup, EntryPointGroupCount> EntryPointGroups;

}}  // namespace veltarion::gl
"""


def write_header(path, kept, stdcall):
    define = f"#define {CALLING_CONVENTION_MACRO}" + (" __stdcall" if stdcall else "")
    out = [HEADER_PROLOGUE.format(define=define)]
    for block in kept:
        out.append(f"\n// ---- {block.name} ----")
        out.extend(block.declarations)
    out.append("\nnamespace veltarion::gl {\n")
    for block in kept:
        out.append(f"// {block.name}")
        out.extend(f"extern {pfn_type(name)} {name};" for name in block.entry_points)
    count = sum(len(block.entry_points) for block in kept)
    out.append(HEADER_TABLES.format(count=count, group_count=len(kept)))
    path.write_text("\n".join(out))


def write_source(path, kept):
    out = ["// Generated by tools/gl/gen_gl_entry_points.py. Do not edit.",
           '#include "gl/entry_points.h"', "", "namespace veltarion::gl {", ""]
    for block in kept:
        out.extend(f"{pfn_type(name)} {name} = nullptr;" for name in block.entry_points)
    out.append("\nconst std::array<EntryPoint, EntryPointCount> EntryPoints = {{")
    for index, block in enumerate(kept):
        out.extend(f'    {{"{name}", &{name}, {index}}},' for name in block.entry_points)
    out.append("}};\n")
    out.append("const std::array<EntryPointGroup, EntryPointGroupCount> EntryPointGroups = {{")
    first = 0
    for block in kept:
        out.append(f'    {{"{block.name}", {first}, {len(block.entry_points)}}},')
        first += len(block.entry_points)
    out.append("}};\n\n}  // namespace veltarion::gl\n")
    path.write_text("\n".join(out))


CALLING_CONVENTION_CHECK = """\
// Generated by tools/gl/gen_gl_entry_points.py. Do not edit.
//
// Each table pointer must have exactly the type of the system's prototype of its function,
// APIENTRY included. On 32-bit Windows that is __stdcall: a pointer declared without it
// passes every x86-64 test and corrupts the stack at the program's first OpenGL call, so
// this file stops such a build instead. (The system's PFN typedefs of the same names would
// also clash with ours; the prototypes compare every function, 1.0 and 1.1 included.)
#include "gl/entry_points.h"

#include <type_traits>

#include <windows.h>

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

namespace veltarion::gl {{

{checks}

}}  // namespace veltarion::gl
"""


def write_calling_convention_check(path, kept):
    checks = [
        f"static_assert(std::is_same_v<decltype({name}), decltype(&::{name})>,\n"
        f'              "{name}: not the system\'s calling convention or signature");'
        for block in kept for name in block.entry_points]
    path.write_text(CALLING_CONVENTION_CHECK.format(checks="\n".join(checks)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--glcorearb", required=True, type=Path)
    parser.add_argument("--glext", required=True, type=Path)
    parser.add_argument("--out", required=True, type=Path)
    parser.add_argument("--stdcall", action="store_true",
                        help="the OpenGL functions use __stdcall (32-bit Windows)")
    args = parser.parse_args()

    kept = kept_blocks(parse_blocks(args.glcorearb.read_text()),
                       parse_blocks(args.glext.read_text()))
    names = [name for block in kept for name in block.entry_points]
    if len(set(names)) != len(names):
        raise SystemExit("duplicate entry point names in the kept blocks")

    (args.out / "include" / "gl").mkdir(parents=True, exist_ok=True)
    write_header(args.out / "include" / "gl" / "entry_points.h", kept, args.stdcall)
    write_source(args.out / "entry_points.cpp", kept)
    write_calling_convention_check(args.out / "calling_convention_check.cpp", kept)
    return 0


if __name__ == "__main__":
    sys.exit(main())
