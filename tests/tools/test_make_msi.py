"""packaging/windows/make_msi.py adds a property to a package's secure properties with
msibuild: beside those wixl listed, or in a row of its own where wixl listed none, and only
once however often it runs."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "packaging" / "windows"))
import make_msi  # noqa: E402

# A package with nothing to install; with a MajorUpgrade, wixl lists its upgrade properties
# as secure.
SOURCE = """<?xml version="1.0" encoding="utf-8"?>
<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">
  <Product Id="9F3C6E1A-52B4-4D7E-8A10-3B5C2D4E6F70" Name="Probe" Language="1033"
           Version="1.0.0" Manufacturer="Probe" UpgradeCode="0D8E4B2C-7A61-4F39-9C25-6E1B3A7D5F48">
    <Package InstallerVersion="500" Compressed="yes" />
    {upgrade}
    <Directory Id="TARGETDIR" Name="SourceDir" />
  </Product>
</Wix>
"""
MAJOR_UPGRADE = '<MajorUpgrade DowngradeErrorMessage="newer" />'


class SecurePropertiesTest(unittest.TestCase):
    def package(self, upgrade):
        directory = tempfile.TemporaryDirectory()
        self.addCleanup(directory.cleanup)
        source = Path(directory.name) / "probe.wxs"
        source.write_text(SOURCE.format(upgrade=upgrade))
        package = Path(directory.name) / "probe.msi"
        subprocess.run(["wixl", "-o", str(package), str(source)], check=True,
                       capture_output=True)
        return package

    def secure_properties(self, package):
        exported = subprocess.run(["msiinfo", "export", str(package), "Property"],
                                  check=True, capture_output=True, text=True).stdout
        rows = [line.split("\t") for line in exported.splitlines()[3:]]
        listed = [value for name, value in rows if name == "SecureCustomProperties"]
        self.assertLessEqual(len(listed), 1, "one row at most")
        return listed[0].split(";") if listed else []

    def add(self, package, name):
        subprocess.run(["msibuild", str(package), "-q",
                        make_msi.secure_properties_query(package, name)],
                       check=True, capture_output=True)

    def test_adds_the_property_once_beside_those_listed(self):
        for upgrade, before in (("", []),
                                (MAJOR_UPGRADE, ["WIX_DOWNGRADE_DETECTED",
                                                 "WIX_UPGRADE_DETECTED"])):
            with self.subTest(upgrade=upgrade):
                package = self.package(upgrade)
                listed = self.secure_properties(package)
                self.assertEqual(sorted(listed), before)
                for _ in range(2):
                    self.add(package, "SETSCREENSAVER")
                    self.assertEqual(self.secure_properties(package),
                                     listed + ["SETSCREENSAVER"])


if __name__ == "__main__":
    unittest.main()
