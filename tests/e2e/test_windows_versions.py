"""The versions of Windows the screensaver supports, as the executable itself says them: its
manifest lists Windows 7, 8, 8.1 and 10/11 as supported systems (so they report their own
version numbers to it), its properties say so, and its headers ask for Windows 7 (6.1), so
that older systems refuse to start it instead of failing on the way."""

import re
import struct
import unittest

import harness

from test_windows_packages import PortableExecutable, RT_VERSION, version_info

RT_MANIFEST = 24
SUPPORTED_OS = {
    "35138b9a-5d96-4fbd-8e2d-a2440225f93a": "Windows 7",
    "4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38": "Windows 8",
    "1f676c76-80e1-4239-95bb-83d0f6d0da78": "Windows 8.1",
    "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a": "Windows 10 and 11",
}


class SupportedWindowsVersions(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        harness.require(harness.WINDOWS_EXE)
        cls.data = harness.WINDOWS_EXE.read_bytes()
        cls.exe = PortableExecutable(cls.data)

    def test_the_manifest_lists_windows_7_to_11(self):
        manifest = self.exe.resource(RT_MANIFEST)
        self.assertIsNotNone(manifest, "no manifest")
        listed = re.findall(r'supportedOS\s+Id="\{([0-9a-fA-F-]+)\}"', manifest.decode("utf-8"))
        self.assertEqual(sorted(g.lower() for g in listed), sorted(SUPPORTED_OS))

    def test_the_properties_name_the_supported_versions(self):
        _, strings = version_info(self.exe.resource(RT_VERSION))
        self.assertEqual(strings.get("Comments"), "For Windows 7, 8, 8.1, 10 and 11")

    def test_the_headers_ask_for_windows_7(self):
        pe = struct.unpack_from("<I", self.data, 0x3C)[0]
        optional = pe + 24
        os_version = struct.unpack_from("<HH", self.data, optional + 40)
        subsystem_version = struct.unpack_from("<HH", self.data, optional + 48)
        self.assertEqual(os_version, (6, 1))
        self.assertEqual(subsystem_version, (6, 1))


if __name__ == "__main__":
    unittest.main()
