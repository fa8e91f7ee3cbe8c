"""The Debian package that scripts/package builds: its files where xscreensaver and Debian
expect them, its control fields, the version from the one place it is kept, a program built
with Debian's hardening, file times from the last commit, the installed program handing
a full-screen launch in a Wayland session over to the installed Wayland program, and the
installed GNOME idle hook starting the installed screensaver."""

import io
import os
import re
import signal
import subprocess
import tarfile
import tempfile
import unittest
from pathlib import Path

import compositors
import harness

DIST = harness.DIST


class Package(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.version = harness.project_version()
        cls.deb = harness.debian_package()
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
            "/usr/libexec/veltarion/veltarion-wayland",
            "/usr/bin/veltarion-idle",
            "/usr/share/veltarion/veltarion-idle.desktop",
            "/usr/share/xscreensaver/config/veltarion.xml",
            "/usr/share/applications/screensavers/veltarion.desktop",
            "/usr/share/man/man6/veltarion.6.gz",
            "/usr/share/man/man1/veltarion-idle.1.gz",
            "/usr/share/doc/veltarion/copyright",
            "/usr/share/doc/veltarion/changelog.gz",
        })
        self.assertEqual(entries["/usr/libexec/xscreensaver/veltarion"][0], "-rwxr-xr-x")
        self.assertEqual(entries["/usr/libexec/veltarion/veltarion-wayland"][0], "-rwxr-xr-x")
        self.assertEqual(entries["/usr/bin/veltarion-idle"][0], "-rwxr-xr-x")
        self.assertEqual(entries["/usr/share/veltarion/veltarion-idle.desktop"][0], "-rw-r--r--")
        self.assertTrue(entries["/usr/bin/veltarion"][2].endswith(
            "-> ../libexec/xscreensaver/veltarion"))
        self.assertTrue(all(owner == "root/root" for _, owner, _ in entries.values()))

    def test_control_fields(self):
        self.assertEqual(self.field("Package"), "veltarion")
        self.assertEqual(self.field("Version"), self.version)
        self.assertEqual(self.field("Suggests"), "xscreensaver")
        depends = self.field("Depends")
        for library in ("libglfw3", "libgtk-3-0", "libx11-6", "libxext6", "libgl1", "libegl1",
                        "libwayland-client0", "libwayland-cursor0", "libwayland-egl1",
                        "libxkbcommon0"):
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
            manual = self.manual(root / "usr/share/man/man6/veltarion.6.gz")
            for text in ("--window-id", "XSCREENSAVER_WINDOW", "EXIT STATUS", "SIGTERM",
                         f"Veltarion {self.version}", "veltarion-idle(1)"):
                self.assertIn(text, manual)
            # The idle hook's page, and its autostart entry: for GNOME alone, started from
            # where the package puts the program.
            manual = self.manual(root / "usr/share/man/man1/veltarion-idle.1.gz")
            for text in ("org.gnome.Mutter.IdleMonitor", "EXIT STATUS", "Screen Blank",
                         "~/.config/autostart/", f"Veltarion {self.version}"):
                self.assertIn(text, manual)
            entry = (root / "usr/share/veltarion/veltarion-idle.desktop").read_text().splitlines()
            for line in ("[Desktop Entry]", "Type=Application", "Exec=/usr/bin/veltarion-idle 240",
                         "TryExec=/usr/bin/veltarion-idle", "OnlyShowIn=GNOME;"):
                self.assertIn(line, entry)
            validation = subprocess.run(
                ["desktop-file-validate", str(root / "usr/share/veltarion/veltarion-idle.desktop")],
                capture_output=True, text=True)
            self.assertEqual(validation.returncode, 0, validation.stdout + validation.stderr)

    def manual(self, page):
        """The page as man shows it, 80 columns wide; man must warn of nothing."""
        shown = subprocess.run(["man", "--warnings", "-l", str(page)], capture_output=True,
                               text=True, env={"MANWIDTH": "80", "PATH": "/usr/bin:/bin"})
        self.assertEqual(shown.stderr, "", page)
        return shown.stdout

    def test_lintian_finds_no_error(self):
        result = subprocess.run(["lintian", "--fail-on", "error", str(self.deb)],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertNotIn("E: ", result.stdout)

    def test_lintian_pedantic_finds_no_warning_and_no_hardening_tag(self):
        result = subprocess.run(["lintian", "--pedantic", "--tag-display-limit", "0",
                                 str(self.deb)], capture_output=True, text=True)
        for line in result.stdout.splitlines():
            self.assertFalse(line.startswith(("E:", "W:")), line)
            self.assertNotIn("hardening", line)
            self.assertNotIn("unneeded-section", line)

    def readelf(self, program, *options):
        return subprocess.run(["readelf", "-W", *options, str(program)], capture_output=True,
                              text=True, check=True).stdout

    def test_programs_are_hardened_and_stripped(self):
        with tempfile.TemporaryDirectory() as unpacked:
            subprocess.run(["dpkg-deb", "-x", str(self.deb), unpacked], check=True)
            for path in ("usr/libexec/xscreensaver/veltarion",
                         "usr/libexec/veltarion/veltarion-wayland", "usr/bin/veltarion-idle"):
                with self.subTest(path):
                    self.assert_hardened_and_stripped(Path(unpacked) / path)

    def assert_hardened_and_stripped(self, program):
        self.assertIn("DYN (Position-Independent Executable file)",
                      self.readelf(program, "-h"), "not PIE")
        self.assertIn("GNU_RELRO", self.readelf(program, "-l"), "no RELRO")
        dynamic = self.readelf(program, "-d")
        self.assertRegex(dynamic, r"\(FLAGS\)\s+BIND_NOW|\(BIND_NOW\)", "no BIND_NOW")
        imports = self.readelf(program, "--dyn-syms")
        self.assertIn("__stack_chk_fail", imports, "no stack protector")
        self.assertRegex(imports, r"__\w+_chk@", "no fortified calls")
        sections = re.findall(r"^\s*\[\s*\d+\]\s+(\S+)", self.readelf(program, "-S"),
                              re.MULTILINE)
        self.assertIn(".text", sections)
        for unneeded in (".comment", ".note", ".symtab", ".debug_info"):
            self.assertNotIn(unneeded, sections)

    def test_every_file_time_is_the_last_commits(self):
        commit_time = int(subprocess.run(["git", "-C", str(harness.ROOT), "log", "-1",
                                          "--format=%ct"], capture_output=True, text=True,
                                         check=True).stdout)
        for part in ("--fsys-tarfile", "--ctrl-tarfile"):
            data = subprocess.run(["dpkg-deb", part, str(self.deb)], capture_output=True,
                                  check=True).stdout
            with tarfile.open(fileobj=io.BytesIO(data)) as archive:
                times = {member.name: member.mtime for member in archive.getmembers()}
            self.assertTrue(times)
            for name, mtime in times.items():
                self.assertEqual(mtime, commit_time, f"{part} {name}")


if __name__ == "__main__":
    unittest.main()


class Unpacked:
    """The package unpacked as installed into a folder that the compositors' test user can
    read."""

    @classmethod
    def setUpClass(cls):
        cls.deb = harness.debian_package()
        harness.require(cls.deb)

    def setUp(self):
        self.unpacked = tempfile.mkdtemp(prefix="veltarion-deb-")
        os.chmod(self.unpacked, 0o755)
        self.addCleanup(subprocess.run, ["rm", "-rf", self.unpacked], check=True)
        subprocess.run(["dpkg-deb", "-x", str(self.deb), self.unpacked], check=True)


class PackagedWaylandProgram(Unpacked, unittest.TestCase):
    """The package's programs, unpacked as installed, in headless sway."""

    def setUp(self):
        super().setUp()
        self.compositor = compositors.start_or_skip(compositors.Sway([(320, 240)]), self)

    def test_full_screen_runs_the_installed_wayland_program(self):
        root = Path(self.unpacked)
        wayland = root / "usr/libexec/veltarion/veltarion-wayland"
        with self.compositor.launch(str(root / "usr/bin/veltarion"), "/s") as launched:
            started = harness.poll_until(lambda: harness.processes_running(wayland), 30,
                                         launched.process)
            self.assertTrue(started, "the installed veltarion-wayland did not start")
            output = self.compositor.output_names()[0]
            self.assertIsNotNone(compositors.wait_clouds(
                lambda: self.compositor.screenshot(output, "package-wayland.png"),
                launched.process), "no clouds")


class PackagedGnomeIdleHook(Unpacked, unittest.TestCase):
    """The package's idle hook, unpacked as installed, in headless mutter: it starts the
    veltarion installed beside it, which hands over to the installed Wayland program."""

    def setUp(self):
        super().setUp()
        self.session = compositors.start_or_skip(compositors.IdleMonitorMutter((320, 240)), self)

    def test_the_installed_hook_starts_the_installed_screensaver(self):
        root = Path(self.unpacked)
        wayland = root / "usr/libexec/veltarion/veltarion-wayland"
        self.session.reset_idle_time()
        with self.session.launch(str(root / "usr/bin/veltarion-idle"), "3") as hook:
            started = harness.poll_until(lambda: harness.processes_running(wayland), 60,
                                         hook.process)
            self.assertTrue(started, "the installed veltarion-wayland did not start")
            for pid in started:
                os.kill(pid, signal.SIGTERM)
