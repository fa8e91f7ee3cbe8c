#!/usr/bin/env python3
"""Turns resources/resources.rc into a C++ source holding every resource's bytes, for builds
without Win32 resources (the Linux build).

Understood statements, one per line:  <id> <TYPE> "<file>"  with TYPE one of BITMAP, ICON,
24 (RT_MANIFEST) or a custom type name such as TEXTFILE, and the id a number or a name that
an included header defines;  #include "<header>"  with a header of  #define <NAME> <number>
lines (include guards allowed). // and /* */ comments and blank lines are skipped; anything
else is an error, so the two builds can never silently differ.

What a lookup returns, by type name (the same bytes FindResource gives on Windows where the
formats agree):
  TEXTFILE (custom)  the file's bytes
  BITMAP             the file without its 14-byte BITMAPFILEHEADER (a packed DIB, as RT_BITMAP)
  ICON               the whole .ico file (its 6-byte header matches RT_GROUP_ICON's)
  MANIFEST           the file's bytes

--list prints the files the script reads, as a CMake list, for the build's dependencies."""

import argparse
import pathlib
import re
import sys

STANDARD_TYPES = {"BITMAP": "BITMAP", "ICON": "ICON", "24": "MANIFEST", "RT_MANIFEST": "MANIFEST"}
BMP_FILE_HEADER_SIZE = 14
STATEMENT = re.compile(r'^(\d+|[A-Za-z_]\w*)\s+([A-Za-z_][A-Za-z0-9_]*|\d+)\s+"([^"]+)"$')
INCLUDE = re.compile(r'^#\s*include\s+"([^"]+)"$')
DEFINE = re.compile(r'^#\s*define\s+([A-Za-z_]\w*)(?:\s+(\d+))?$')
GUARD = re.compile(r'^#\s*(ifndef\s+\w+|endif)$')


class RcError(Exception):
    pass


def strip_comments(text: str) -> str:
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def read_id_header(header: pathlib.Path, names: dict) -> None:
    """Adds the header's  #define NAME number  lines to names."""
    for number, line in enumerate(strip_comments(header.read_text()).splitlines(), 1):
        line = line.strip()
        if not line or GUARD.match(line):
            continue
        match = DEFINE.match(line)
        if not match:
            raise RcError(f"{header}:{number}: not understood: {line}")
        name, value = match.group(1), match.group(2)
        if value is None:
            continue  # the include guard's own name
        if name in names:
            raise RcError(f"{header}:{number}: {name} defined twice")
        names[name] = int(value)


def parse_rc(rc_path: pathlib.Path, headers: list = None) -> list:
    """(type name, id, path) per resource, in file order. The headers it includes are added
    to `headers` when given."""
    entries = []
    seen = set()
    names = {}
    for number, line in enumerate(strip_comments(rc_path.read_text()).splitlines(), 1):
        line = line.strip()
        if not line:
            continue
        include = INCLUDE.match(line)
        if include:
            header = rc_path.parent / include.group(1)
            read_id_header(header, names)
            if headers is not None:
                headers.append(header)
            continue
        match = STATEMENT.match(line)
        if not match:
            raise RcError(f"{rc_path}:{number}: not understood: {line}")
        id_text, rc_type, file_name = match.group(1), match.group(2), match.group(3)
        if not id_text.isdigit() and id_text not in names:
            raise RcError(f"{rc_path}:{number}: {id_text} is not defined")
        resource_id = int(id_text) if id_text.isdigit() else names[id_text]
        if rc_type.isdigit() and rc_type not in STANDARD_TYPES:
            raise RcError(f"{rc_path}:{number}: numeric type {rc_type} not supported")
        if not 1 <= resource_id <= 0xFFFF:
            raise RcError(f"{rc_path}:{number}: id {resource_id} out of range 1..65535")
        # Windows stores custom type names in upper case and compares them ignoring case.
        type_name = STANDARD_TYPES.get(rc_type.upper(), rc_type.upper())
        if (type_name, resource_id) in seen:
            raise RcError(f"{rc_path}:{number}: {type_name} {resource_id} listed twice")
        seen.add((type_name, resource_id))
        entries.append((type_name, resource_id, rc_path.parent / file_name))
    return entries


def resource_bytes(type_name: str, path: pathlib.Path) -> bytes:
    data = path.read_bytes()
    if type_name == "BITMAP":
        if len(data) < BMP_FILE_HEADER_SIZE or data[:2] != b"BM":
            raise RcError(f"{path}: not a BMP file")
        return data[BMP_FILE_HEADER_SIZE:]
    return data


def c_array(name: str, data: bytes) -> str:
    if not data:
        return f"const unsigned char {name}[1] = {{0}};\n"
    lines = []
    for start in range(0, len(data), 24):
        lines.append("    " + ",".join(str(b) for b in data[start:start + 24]) + ",")
    return f"const unsigned char {name}[{len(data)}] = {{\n" + "\n".join(lines) + "\n};\n"


def cpp_source(entries: list) -> str:
    out = ["// Generated from resources/resources.rc by tools/resources/rc_to_table.py.",
           "// Do not edit: change the .rc or the resource files instead.",
           '#include "platform/posix/embedded_resource_table.h"', "",
           "namespace veltarion::platform::posix {", "namespace {", ""]
    rows = []
    for index, (type_name, resource_id, path) in enumerate(entries):
        data = resource_bytes(type_name, path)
        out.append(f"// {type_name} {resource_id}: {path.name}")
        out.append(c_array(f"resource{index}", data))
        rows.append(f'    {{"{type_name}", {resource_id}, resource{index}, {len(data)}}},')
    out += ["}  // namespace", "",
            f"const EmbeddedResource resourceTable[{max(len(rows), 1)}] = {{"]
    out += rows or ['    {"", 0, nullptr, 0},']
    out += ["};", f"const std::size_t resourceTableSize = {len(rows)};", "",
            "}  // namespace veltarion::platform::posix", ""]
    return "\n".join(out)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("rc", type=pathlib.Path)
    parser.add_argument("--out", type=pathlib.Path, help="C++ source to write")
    parser.add_argument("--list", action="store_true",
                        help="print the files read, separated by ';' (a CMake list)")
    args = parser.parse_args()
    try:
        headers = []
        entries = parse_rc(args.rc, headers)
        inputs = [args.rc.resolve()] + sorted({path.resolve() for _, _, path in entries} |
                                              {header.resolve() for header in headers})
        if args.list:
            print(";".join(str(p) for p in inputs), end="")
        if args.out:
            args.out.write_text(cpp_source(entries))
    except (RcError, OSError) as error:
        print(f"rc_to_table: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
