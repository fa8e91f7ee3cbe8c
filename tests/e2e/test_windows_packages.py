"""The Windows release archives that scripts/package builds, as a user downloads them: one zip
per architecture, each with the right Veltarion.scr (PE machine, GUI subsystem) and its install
text, and both executables carry the product's name, maker, copyright and version in their
properties."""

import struct
import unittest
import zipfile

import harness

MACHINE_I386 = 0x014C
MACHINE_AMD64 = 0x8664
SUBSYSTEM_WINDOWS_GUI = 2
RT_VERSION = 16
FIXED_FILE_INFO_SIGNATURE = 0xFEEF04BD


class PortableExecutable:
    """Just enough of the PE format: the file header, the optional header's subsystem and the
    version resource."""

    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("no MZ header")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        self.machine, sections, _, _, _, optional_size, _ = struct.unpack_from("<HHIIIHH", data, pe + 4)
        optional = pe + 24
        magic = struct.unpack_from("<H", data, optional)[0]
        self.subsystem = struct.unpack_from("<H", data, optional + 68)[0]
        directories = optional + (96 if magic == 0x10B else 112)
        self.resource_rva = struct.unpack_from("<I", data, directories + 2 * 8)[0]
        table = optional + optional_size
        self.sections = [struct.unpack_from("<8sIIII", data, table + 40 * i) for i in range(sections)]

    def offset(self, rva):
        for _, virtual_size, address, raw_size, raw_offset in self.sections:
            if address <= rva < address + max(virtual_size, raw_size):
                return raw_offset + rva - address
        raise ValueError(f"RVA {rva:#x} is in no section")

    def _entries(self, directory):
        base = self.offset(self.resource_rva)
        named, numbered = struct.unpack_from("<HH", self.data, base + directory + 12)
        for i in range(named + numbered):
            name, target = struct.unpack_from("<II", self.data, base + directory + 16 + 8 * i)
            yield name, target

    def resource(self, type_id):
        """Bytes of the first resource of that numeric type, or None."""
        base = self.offset(self.resource_rva)
        for name, target in self._entries(0):
            if name != type_id:
                continue
            level = target & 0x7FFFFFFF
            while target & 0x80000000:  # descend through the name and language levels
                target = next(self._entries(level))[1]
                level = target & 0x7FFFFFFF
            rva, size = struct.unpack_from("<II", self.data, base + target)
            start = self.offset(rva)
            return self.data[start:start + size]
        return None


def version_info(blob):
    """(the fixed version numbers, {string name: value}) from a VS_VERSIONINFO resource."""
    strings = {}
    fixed = None

    def walk(start):
        nonlocal fixed
        length, value_length, value_type = struct.unpack_from("<HHH", blob, start)
        if length < 6:
            raise ValueError(f"broken version block at {start}")
        key_end = start + 6
        while blob[key_end:key_end + 2] != b"\0\0":
            key_end += 2
        key = blob[start + 6:key_end].decode("utf-16-le")
        value = (key_end + 2 + 3) & ~3
        if key == "VS_VERSION_INFO":
            signature, _, ms, ls = struct.unpack_from("<IIII", blob, value)
            if signature == FIXED_FILE_INFO_SIGNATURE:
                fixed = (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
        elif value_type == 1 and value_length:
            strings[key] = blob[value:value + 2 * value_length].decode("utf-16-le").rstrip("\0")
        children = (value + (value_length * (2 if value_type == 1 else 1)) + 3) & ~3
        if value_type == 1 and value_length:
            return start + length
        while children < start + length:
            children = (walk(children) + 3) & ~3
        return start + length

    walk(0)
    return fixed, strings


class WindowsArchives(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.version = harness.project_version()

    def archive(self, arch):
        path = harness.DIST / f"Veltarion-{self.version}-windows-{arch}.zip"
        harness.require(path)
        return zipfile.ZipFile(path)

    def test_one_archive_per_architecture_of_this_version(self):
        self.assertEqual(sorted(p.name for p in harness.DIST.glob("Veltarion-*-windows-*.zip")),
                         [f"Veltarion-{self.version}-windows-x64.zip",
                          f"Veltarion-{self.version}-windows-x86.zip"])

    def test_each_archive_holds_the_screensaver_of_its_architecture(self):
        for arch, machine, other in (("x86", MACHINE_I386, "64-bit"), ("x64", MACHINE_AMD64, "32-bit")):
            with self.subTest(arch=arch), self.archive(arch) as archive:
                self.assertEqual(sorted(archive.namelist()), ["INSTALL.txt", "Veltarion.scr"])
                exe = PortableExecutable(archive.read("Veltarion.scr"))
                self.assertEqual(exe.machine, machine)
                self.assertEqual(exe.subsystem, SUBSYSTEM_WINDOWS_GUI)
                text = archive.read("INSTALL.txt").decode("ascii")
                self.assertIn(self.version, text)
                self.assertIn("\r\n", text)
                self.assertNotIn("\n", text.replace("\r\n", ""), "every line ends in CR LF")
                # Each text points the other kind of Windows to the other archive.
                self.assertIn(f"On {other} Windows, use the windows-", text)

    def test_the_x64_text_says_how_to_install(self):
        with self.archive("x64") as archive:
            text = archive.read("INSTALL.txt").decode("ascii")
        self.assertIn("64-bit Windows", text)
        self.assertIn("System32", text)
        self.assertIn('"Install"', text)

    def test_both_executables_carry_name_maker_and_version(self):
        numbers = tuple(int(n) for n in self.version.split(".")) + (0,)
        for arch in ("x86", "x64"):
            with self.subTest(arch=arch), self.archive(arch) as archive:
                blob = PortableExecutable(archive.read("Veltarion.scr")).resource(RT_VERSION)
                self.assertIsNotNone(blob, "no version resource")
                fixed, strings = version_info(blob)
                self.assertEqual(fixed, numbers)
                self.assertEqual(strings.get("ProductName"), "Veltarion")
                self.assertEqual(strings.get("CompanyName"), "Orvanta")
                self.assertEqual(strings.get("LegalCopyright"),
                                 "Copyright \u00a9 2019-2026 Orvanta")
                self.assertEqual(strings.get("ProductVersion"), self.version)
                self.assertEqual(strings.get("FileVersion"), self.version)
                self.assertEqual(strings.get("OriginalFilename"), "Veltarion.scr")


if __name__ == "__main__":
    unittest.main()
