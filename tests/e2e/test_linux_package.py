"""The Debian package that scripts/package builds: its files where xscreensaver and Debian
expect them, its control fields, and the version from the one place it is kept."""

import subprocess
import tempfile
import unittest
from pathlib import Path

import harness

DIST = harness.DIST


class Package(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        version = harness.project_version()
        arch = subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True,
                              check=True).stdout.strip()
        cls.deb = harness.DIST / f"veltarion_{version}_{arch}.deb"
        cls.version = version
        harness.require(cls.deb)

    def field(self, name):
        return subprocess.run(["dpkg-deb", "-f", str(self.deb), name], capture_output=True,
                              text=True, check=True).stdout.strip()

    def test_files_are_where_debian_and_xscreensaver_look(self):
        listing = subprocess.run(["dpkg-deb", "-c", str(self.deb)], capture_output=True,
                                 text=True, check=True).stdout
        entries = {}
        for line in listing.splitlines():
            mode, owner, _, _, _, path = line.split(None, 5)
            entries[path.split(" -> ")[0].lstrip(".")] = (mode, owner, path)
        files = {path for path, (mode, _, _) in entries.items() if not mode.startswith("d")}
        self.assertEqual(files, {
            "/usr/libexec/xscreensaver/veltarion",
            "/usr/bin/veltarion",
            "/usr/libexec/veltarion/saver_veltarion",
            "/usr/share/xscreensaver/config/veltarion.xml",
            "/usr/share/applications/screensavers/veltarion.desktop",
            "/usr/share/man/man6/veltarion.6.gz",
            "/usr/share/doc/veltarion/copyright",
            "/usr/share/doc/veltarion/changelog.gz",
        })
        self.assertEqual(entries["/usr/libexec/xscreensaver/veltarion"][0], "-rwxr-xr-x")
        self.assertTrue(entries["/usr/bin/veltarion"][2].endswith(
            "-> ../libexec/xscreensaver/veltarion"))
        self.assertTrue(all(owner == "root/root" for _, owner, _ in entries.values()))

    def test_control_fields(self):
        self.assertEqual(self.field("Package"), "veltarion")
        self.assertEqual(self.field("Version"), self.version)
        self.assertEqual(self.field("Suggests"), "xscreensaver")
        depends = self.field("Depends")
        for library in ("libglfw3", "libgtk-3-0", "libx11-6", "libgl1"):
            self.assertIn(library, depends)

    def test_unpacked_contents(self):
        with tempfile.TemporaryDirectory() as unpacked:
            subprocess.run(["dpkg-deb", "-x", str(self.deb), unpacked], check=True)
            root = Path(unpacked)
            config = (root / "usr/share/xscreensaver/config/veltarion.xml").read_text()
            self.assertIn('<screensaver name="veltarion" _label="Veltarion" gl="yes">', config)
            self.assertIn('<command arg="--root"/>', config)
            desktop = (root / "usr/share/applications/screensavers/veltarion.desktop").read_text()
            for line in ("Exec=/usr/libexec/xscreensaver/veltarion --root",
                         "TryExec=/usr/libexec/xscreensaver/veltarion",
                         "Categories=Screensaver;"):
                self.assertIn(line, desktop.splitlines())
            manual = subprocess.run(
                ["man", "--warnings", "-l", str(root / "usr/share/man/man6/veltarion.6.gz")],
                capture_output=True, text=True, env={"MANWIDTH": "80", "PATH": "/usr/bin:/bin"})
            self.assertEqual(manual.stderr, "")
            for text in ("--window-id", "XSCREENSAVER_WINDOW", "EXIT STATUS", "SIGTERM",
                         f"Veltarion {self.version}"):
                self.assertIn(text, manual.stdout)

    def test_lintian_finds_no_error(self):
        result = subprocess.run(["lintian", "--fail-on", "error", str(self.deb)],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertNotIn("E: ", result.stdout)


if __name__ == "__main__":
    unittest.main()
