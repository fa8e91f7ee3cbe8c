#!/usr/bin/env python3
"""Builds the Windows Installer package of one Veltarion.scr from veltarion.wxs.

Usage: make_msi.py --arch x64|x86 --program Veltarion.scr --version X.Y.Z --time EPOCH --out FILE

wixl (msitools) builds the package; msibuild then sets in its tables what wixl cannot say:
  - the file version of Veltarion.scr (the File table's Version), read from the program's own
    version resource;
  - same-version upgrades: the upgrade row that finds older versions also takes the same
    version (Attributes 513: migrate features, maximum version inclusive), so another build
    of this version replaces the installed one instead of being installed beside it;
  - the condition of the component that sets the user's screensaver (wixl takes no
    Condition in a Component);
  - SETSCREENSAVER among the secure properties, beside the upgrade ones wixl lists (wixl
    takes no Secure in a Property): the package is per machine, so Windows Installer runs it
    elevated, and the elevated side takes from the administrator's command line only the
    public properties listed there;
  - the package code (the summary's revision number).
Last, the summary's creation and save times (which wixl takes from the clock) are set to
EPOCH, as is the file time in the cabinet, so the same inputs give the same bytes. The
product and package codes are derived from every input, so a build that differs in anything
gets codes of its own.
"""

import argparse
import hashlib
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import uuid
from pathlib import Path

HERE = Path(__file__).resolve().parent
SOURCE = HERE / "veltarion.wxs"

# Per kind of Windows: the codes that must stay the same for ever, where the file goes and
# the launch condition that holds on that Windows ("Installed OR" lets an installed package
# always be removed).
KINDS = {
    "x64": {
        "UpgradeCode": "266E02BD-EA4B-495B-AA6B-E7556D550C72",
        "ComponentGuid": "04426AB1-5747-4EDF-A3B2-81949268E5B6",
        "SystemFolder": "System64Folder", "Win64": "yes", "Bits": "64",
        "OtherArch": "x86", "OtherBits": "32", "RightWindows": "Installed OR VersionNT64",
        "machine": 0x8664,
    },
    "x86": {
        "UpgradeCode": "A757BC08-28B6-482E-9AAA-0F8B92DCBD51",
        "ComponentGuid": "4CF15A87-E653-4A9A-BEBB-A74D05960776",
        "SystemFolder": "SystemFolder", "Win64": "no", "Bits": "32",
        "OtherArch": "x64", "OtherBits": "64", "RightWindows": "Installed OR NOT VersionNT64",
        "machine": 0x014C,
    },
}
SETSCREENSAVER_CONDITION = 'SETSCREENSAVER = "1"'
SECURE_PROPERTIES = "SecureCustomProperties"
# msidbUpgradeAttributesMigrateFeatures | msidbUpgradeAttributesVersionMaxInclusive
SAME_VERSION_UPGRADE = 1 | 512

FIXED_FILE_INFO_SIGNATURE = struct.pack("<I", 0xFEEF04BD)
VT_FILETIME = 64
PID_CREATE_DTM = 12
PID_LASTSAVE_DTM = 13
FILETIME_EPOCH_OFFSET = 11644473600  # seconds from 1601-01-01 to 1970-01-01


def program_facts(data, machine):
    """The file version "a.b.c.d" of a Windows program, after checking its machine type."""
    if data[:2] != b"MZ":
        raise SystemExit("make_msi: the program is no Windows executable")
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0" or struct.unpack_from("<H", data, pe + 4)[0] != machine:
        raise SystemExit(f"make_msi: the program is not for machine type {machine:#x}")
    # VS_FIXEDFILEINFO: signature, structure version, then the file version (MS, LS).
    at = data.find(FIXED_FILE_INFO_SIGNATURE)
    if at < 0:
        raise SystemExit("make_msi: the program has no version resource")
    most, least = struct.unpack_from("<II", data, at + 8)
    return f"{most >> 16}.{most & 0xFFFF}.{least >> 16}.{least & 0xFFFF}"


class CompoundFile:
    """Just enough of the compound file format an .msi is stored in to rewrite one existing
    stream in place, at the same length."""

    END_OF_CHAIN = 0xFFFFFFFE

    def __init__(self, data):
        self.data = data
        self.sector_size = 1 << struct.unpack_from("<H", data, 0x1E)[0]
        self.mini_size = 1 << struct.unpack_from("<H", data, 0x20)[0]
        self.mini_cutoff = struct.unpack_from("<I", data, 0x38)[0]
        fat_sectors = [s for s in struct.unpack_from("<109I", data, 0x4C) if s < 0xFFFFFFFA]
        next_difat = struct.unpack_from("<I", data, 0x44)[0]
        while next_difat < 0xFFFFFFFA:
            entries = self.sector_words(next_difat)
            fat_sectors += [s for s in entries[:-1] if s < 0xFFFFFFFA]
            next_difat = entries[-1]
        self.fat = [word for s in fat_sectors for word in self.sector_words(s)]
        self.directory = b"".join(self.sector(s) for s in self.chain(
            struct.unpack_from("<I", data, 0x30)[0], self.fat))
        self.minifat = [word for s in self.chain(struct.unpack_from("<I", data, 0x3C)[0], self.fat)
                        for word in self.sector_words(s)]
        root_start = struct.unpack_from("<I", self.directory, 0x74)[0]
        self.mini_stream = self.chain(root_start, self.fat)

    def offset(self, sector):
        return (sector + 1) * self.sector_size

    def sector(self, sector):
        return self.data[self.offset(sector):self.offset(sector) + self.sector_size]

    def sector_words(self, sector):
        return list(struct.unpack(f"<{self.sector_size // 4}I", self.sector(sector)))

    def chain(self, start, table):
        sectors = []
        while start != self.END_OF_CHAIN:
            sectors.append(start)
            start = table[start]
        return sectors

    def stream_ranges(self, name):
        """(file offset, length) of each piece of the named stream, in order."""
        for at in range(0, len(self.directory), 128):
            entry = self.directory[at:at + 128]
            length = struct.unpack_from("<H", entry, 64)[0]
            if entry[66] != 2 or entry[:max(length - 2, 0)].decode("utf-16-le") != name:
                continue
            start, size = struct.unpack_from("<IQ", entry, 116)
            if size < self.mini_cutoff:
                pieces = []
                for mini in self.chain(start, self.minifat):
                    position = mini * self.mini_size
                    big = self.mini_stream[position // self.sector_size]
                    pieces.append((self.offset(big) + position % self.sector_size, self.mini_size))
            else:
                pieces = [(self.offset(s), self.sector_size) for s in self.chain(start, self.fat)]
            ranges, left = [], size
            for offset, length in pieces:
                ranges.append((offset, min(length, left)))
                left -= ranges[-1][1]
            return ranges
        raise SystemExit(f"make_msi: no stream {name!r} in the package")

    def rewrite_stream(self, name, change):
        ranges = self.stream_ranges(name)
        stream = bytearray(b"".join(self.data[o:o + n] for o, n in ranges))
        change(stream)
        at = 0
        for offset, length in ranges:
            self.data[offset:offset + length] = stream[at:at + length]
            at += length


def set_summary_times(stream, epoch):
    """Sets the creation and last-save times of a summary information property set."""
    section = struct.unpack_from("<I", stream, 44)[0]
    count = struct.unpack_from("<I", stream, section + 4)[0]
    filetime = struct.pack("<Q", (epoch + FILETIME_EPOCH_OFFSET) * 10_000_000)
    found = set()
    for i in range(count):
        pid, offset = struct.unpack_from("<II", stream, section + 8 + 8 * i)
        if pid in (PID_CREATE_DTM, PID_LASTSAVE_DTM):
            if struct.unpack_from("<I", stream, section + offset)[0] != VT_FILETIME:
                raise SystemExit(f"make_msi: summary property {pid} is no time")
            stream[section + offset + 4:section + offset + 12] = filetime
            found.add(pid)
    if found != {PID_CREATE_DTM, PID_LASTSAVE_DTM}:
        raise SystemExit("make_msi: the summary has no creation or save time")


def run(*command, cwd=None):
    """Runs a tool, stopping on its failure: its standard output."""
    # In UTC: the cabinet stores file times as local times.
    result = subprocess.run(command, capture_output=True, text=True, cwd=cwd,
                            env=dict(os.environ, TZ="UTC"))
    if result.returncode != 0:
        raise SystemExit(f"make_msi: {' '.join(command)} failed:\n{result.stdout}{result.stderr}")
    return result.stdout


def secure_properties_query(package, name):
    """The query that adds a property to the package's secure properties, keeping those
    already listed."""
    exported = run("msiinfo", "export", str(package), "Property")
    # Column names, column types and the table's key come before the rows.
    rows = dict(line.split("\t", 1) for line in exported.splitlines()[3:] if "\t" in line)
    listed = rows.get(SECURE_PROPERTIES)
    if listed is None:
        return ("INSERT INTO `Property` (`Property`, `Value`) "
                f"VALUES ('{SECURE_PROPERTIES}', '{name}')")
    names = listed.split(";")
    if name not in names:
        names.append(name)
    return (f"UPDATE `Property` SET `Value` = '{';'.join(names)}' "
            f"WHERE `Property` = '{SECURE_PROPERTIES}'")


def check_version(version):
    """Windows Installer compares major.minor.build, at most 255.255.65535; the version also
    goes into the tables' SQL, so nothing else may pass."""
    parts = version.split(".")
    limits = (255, 255, 65535)
    if len(parts) != 3 or not all(p.isascii() and p.isdigit() and int(p) <= m
                                  for p, m in zip(parts, limits)):
        raise SystemExit(f"make_msi: version {version!r} is not major.minor.patch within "
                         "255.255.65535")


def build(arch, program, version, epoch, out):
    check_version(version)
    kind = KINDS[arch]
    data = program.read_bytes()
    file_version = program_facts(data, kind["machine"])
    source = SOURCE.read_bytes()
    inputs = hashlib.sha256()
    for part in (arch.encode(), version.encode(), str(epoch).encode(), source, data):
        inputs.update(hashlib.sha256(part).digest())
    namespace = uuid.UUID(kind["UpgradeCode"])
    product_code = str(uuid.uuid5(namespace, "product " + inputs.hexdigest())).upper()
    package_code = "{%s}" % str(uuid.uuid5(namespace, "package " + inputs.hexdigest())).upper()

    with tempfile.TemporaryDirectory(prefix="veltarion-msi-") as work:
        work = Path(work)
        staged = work / "Veltarion.scr"
        shutil.copyfile(program, staged)
        os.utime(staged, (epoch, epoch))  # the file time the cabinet records
        variables = {
            "Arch": arch, "Version": version, "ProductCode": product_code,
            "ProgramKilobytes": str(math.ceil(len(data) / 1024)),
            **{k: v for k, v in kind.items() if k != "machine"},
        }
        built = work / "package.msi"
        defines = [part for name, value in variables.items() for part in ("-D", f"{name}={value}")]
        # wixl looks for the files to install in its working folder.
        run("wixl", "-a", arch, *defines, "-o", str(built), str(SOURCE), cwd=work)
        queries = [
            f"UPDATE `File` SET `Version` = '{file_version}' WHERE `File` = 'VeltarionScr'",
            # Attributes is part of the Upgrade table's key, which UPDATE cannot change.
            "DELETE FROM `Upgrade` WHERE `ActionProperty` = 'WIX_UPGRADE_DETECTED'",
            "INSERT INTO `Upgrade` (`UpgradeCode`, `VersionMax`, `Attributes`, `ActionProperty`) "
            f"VALUES ('{{{kind['UpgradeCode']}}}', '{version}', {SAME_VERSION_UPGRADE}, "
            "'WIX_UPGRADE_DETECTED')",
            f"UPDATE `Component` SET `Condition` = '{SETSCREENSAVER_CONDITION}' "
            "WHERE `Component` = 'UserScreensaver'",
            secure_properties_query(built, "SETSCREENSAVER"),
        ]
        for query in queries:
            run("msibuild", str(built), "-q", query)
        template = ("x64" if arch == "x64" else "Intel") + ";1033"
        run("msibuild", str(built), "-s", "Veltarion screensaver", "Orvanta", template, package_code)

        package = CompoundFile(bytearray(built.read_bytes()))
        package.rewrite_stream("\x05SummaryInformation", lambda s: set_summary_times(s, epoch))
        out.parent.mkdir(parents=True, exist_ok=True)
        out.write_bytes(package.data)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--arch", choices=sorted(KINDS), required=True)
    parser.add_argument("--program", type=Path, required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--time", type=int, required=True, help="seconds since 1970")
    parser.add_argument("--out", type=Path, required=True)
    args = parser.parse_args(argv)
    build(args.arch, args.program, args.version, args.time, args.out)
    print(args.out)


if __name__ == "__main__":
    main(sys.argv[1:])
