"""The Windows Installer packages that scripts/package builds, read back from their tables and
installed, upgraded, repaired and removed by Wine's msiexec as an administrator would, silently.

The packages of the Windows the program under test is for are run: the x64 package in a
64-bit Wine prefix with the 64-bit program (everywhere), the x86 package in a 32-bit Wine
prefix with the 32-bit program (where 32-bit Wine starts: scripts/test's e2e-windows32 steps).
Each package is also offered to the other kind of Windows, which must refuse it. The x86
package's tables are checked on every machine.

msiexec's exit code is read through cmd (`echo !ERRORLEVEL!`): the Wine loader passes on only
its lowest eight bits (1603 would show as 67).

Older and other builds of the package, for the upgrade tests, are made with the same
packaging step as scripts/package (packaging/windows/make_msi.py) from a copy of the program
with a few bytes appended, so that the file in the system folder tells which build put it
there.
"""

import datetime
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

import harness
import test_about
import test_windows_packages as packages
import test_windows_screensaver as saver

sys.path.insert(0, str(harness.ROOT / "tests" / "e2e" / "windows"))
import wine  # noqa: E402

MAKE_MSI = harness.ROOT / "packaging" / "windows" / "make_msi.py"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"
DESKTOP_KEY = r"HKCU\Control Panel\Desktop"
SYSTEM_FOLDER = r"C:\windows\system32"
INSTALLED = SYSTEM_FOLDER + r"\Veltarion.scr"
MSIEXEC_SECONDS = 300
ERROR_INSTALL_FAILURE = 1603
ERROR_INSTALL_PLATFORM_UNSUPPORTED = 1633
# What each kind of Windows package is made of, and where its program is built.
KINDS = {
    "x64": {"template": "x64;1033", "folder": "System64Folder", "win64": True,
            "build": "windows-x64", "bits": 64, "other": "x86"},
    "x86": {"template": "Intel;1033", "folder": "SystemFolder", "win64": False,
            "build": "windows", "bits": 32, "other": "x64"},
}
COMPONENT_64BIT = 256


def package(arch):
    return harness.DIST / f"Veltarion-{harness.project_version()}-windows-{arch}.msi"


def built_program(arch):
    return harness.BUILD / KINDS[arch]["build"] / "Veltarion.scr"


def table(msi, name):
    """The rows of one table of a package, as dictionaries, through msiinfo export."""
    text = subprocess.run(["msiinfo", "export", str(msi), name], capture_output=True,
                          text=True, check=True).stdout
    lines = text.split("\r\n") if "\r\n" in text else text.splitlines()
    columns = lines[0].split("\t")
    return [dict(zip(columns, line.split("\t"))) for line in lines[3:] if line]


def summary(msi):
    """The summary information, its times in UTC."""
    text = subprocess.run(["msiinfo", "suminfo", str(msi)], capture_output=True, text=True,
                          check=True, env=dict(os.environ, TZ="UTC")).stdout
    return dict(line.split(": ", 1) for line in text.splitlines() if ": " in line)


def cabinet_file_times(msi):
    """The date and time of each file in the package's cabinet, as (y, m, d, h, min, s)."""
    cabinet = subprocess.run(["msiinfo", "extract", str(msi), "veltarion.cab"],
                             capture_output=True, check=True).stdout
    assert cabinet[:4] == b"MSCF", "no cabinet"
    first_file, = struct.unpack_from("<I", cabinet, 16)
    count, = struct.unpack_from("<H", cabinet, 28)
    times, at = [], first_file
    for _ in range(count):
        date, time = struct.unpack_from("<HH", cabinet, at + 10)
        times.append(((date >> 9) + 1980, (date >> 5) & 15, date & 31,
                      time >> 11, (time >> 5) & 63, (time & 31) * 2))
        at = cabinet.index(b"\0", at + 16) + 1  # past the file's name
    return times


def older_version(version):
    """A version just below the given one."""
    major, minor, patch = (int(n) for n in version.split("."))
    if patch:
        return f"{major}.{minor}.{patch - 1}"
    if minor:
        return f"{major}.{minor - 1}.0"
    return f"{major - 1}.0.0"


def make_package(arch, program, version, time, out):
    """A package made by the same step as scripts/package, with other inputs."""
    subprocess.run([sys.executable, str(MAKE_MSI), "--arch", arch, "--program", str(program),
                    "--version", version, "--time", str(time), "--out", str(out)],
                   check=True, capture_output=True)
    return out


def commit_time():
    return int(subprocess.run(["git", "-C", str(harness.ROOT), "log", "-1", "--format=%ct"],
                              capture_output=True, text=True, check=True).stdout)


class WindowsInstallerPackages(unittest.TestCase):
    """What the packages hold, read from their tables: also where no Wine can run them."""

    @classmethod
    def setUpClass(cls):
        cls.version = harness.project_version()
        for arch in KINDS:
            harness.require(package(arch))

    def test_one_installer_per_architecture_of_this_version(self):
        self.assertEqual(sorted(p.name for p in harness.DIST.glob("Veltarion-*-windows-*.msi")),
                         [package("x64").name, package("x86").name])

    def test_each_package_is_made_for_its_windows(self):
        for arch, kind in KINDS.items():
            with self.subTest(arch=arch):
                msi = package(arch)
                self.assertEqual(summary(msi)["Template"], kind["template"])
                directories = {row["Directory"]: row for row in table(msi, "Directory")}
                self.assertEqual(directories[kind["folder"]]["Directory_Parent"], "TARGETDIR")
                component = next(row for row in table(msi, "Component")
                                 if row["Component"] == "Screensaver")
                self.assertEqual(component["Directory_"], kind["folder"])
                self.assertEqual(bool(int(component["Attributes"]) & COMPONENT_64BIT),
                                 kind["win64"])
                [scr] = table(msi, "File")
                self.assertEqual((scr["Component_"], scr["FileName"].split("|")[-1]),
                                 ("Screensaver", "Veltarion.scr"))
                # Per machine, as screensavers in the system folder are.
                properties = {row["Property"]: row["Value"] for row in table(msi, "Property")}
                self.assertEqual(properties["ALLUSERS"], "1")
                self.assertEqual(properties["ProductVersion"], self.version)
                # The other kind of Windows is refused with a message naming its file.
                conditions = {row["Condition"]: row["Description"]
                              for row in table(msi, "LaunchCondition")}
                expected = "Installed OR " + ("" if kind["win64"] else "NOT ") + "VersionNT64"
                self.assertIn(expected, conditions)
                self.assertIn(package(kind["other"]).name, conditions[expected])
                self.assertIn(f"{kind['bits']}-bit Windows", conditions[expected])

    def test_what_the_client_passes_to_the_elevated_install_is_secure(self):
        # Per machine, the package runs elevated, which takes from the command line and from
        # the client's FindRelatedProducts only the public properties listed as secure.
        for arch in KINDS:
            with self.subTest(arch=arch):
                msi = package(arch)
                properties = {row["Property"]: row["Value"] for row in table(msi, "Property")}
                listed = properties.get("SecureCustomProperties", "").split(";")
                self.assertIn("SETSCREENSAVER", listed)
                for row in table(msi, "Upgrade"):
                    self.assertIn(row["ActionProperty"], listed)
                self.assertEqual(len(listed), len(set(listed)), f"each once: {listed}")

    def test_each_package_holds_the_build_with_its_file_version(self):
        for arch in KINDS:
            with self.subTest(arch=arch), tempfile.TemporaryDirectory() as unpacked:
                subprocess.run(["msiextract", "-C", unpacked, str(package(arch))], check=True,
                               capture_output=True)
                [extracted] = list(Path(unpacked).rglob("Veltarion.scr"))
                data = built_program(arch).read_bytes()
                self.assertEqual(extracted.read_bytes(), data, "the build, byte for byte")
                blob = packages.PortableExecutable(data).resource(packages.RT_VERSION)
                fixed, _ = packages.version_info(blob)
                [scr] = table(package(arch), "File")
                self.assertEqual(scr["Version"], ".".join(str(n) for n in fixed))
                self.assertEqual(int(scr["FileSize"]), len(data))

    def test_every_time_in_the_packages_is_the_last_commits(self):
        commit = datetime.datetime.fromtimestamp(commit_time(), datetime.timezone.utc)
        for arch in KINDS:
            with self.subTest(arch=arch):
                info = summary(package(arch))
                for field in ("Created", "Last saved"):
                    shown = datetime.datetime.strptime(info[field], "%a %b %d %H:%M:%S %Y")
                    self.assertEqual(shown.timetuple()[:6], commit.timetuple()[:6], field)
                # A cabinet keeps file times to two seconds.
                self.assertEqual(cabinet_file_times(package(arch)),
                                 [commit.timetuple()[:5] + (commit.second // 2 * 2,)])

    def test_two_builds_of_this_commit_are_identical(self):
        with tempfile.TemporaryDirectory(dir=harness.BUILD) as again:
            subprocess.run([str(harness.ROOT / "scripts" / "package"), "windows"], check=True,
                           capture_output=True, env=dict(os.environ, VELTARION_DIST=again))
            rebuilt = sorted(Path(again).iterdir())
            self.assertEqual([p.name for p in rebuilt],
                             sorted(p.name for p in harness.DIST.glob("Veltarion-*-windows-*")))
            for path in rebuilt:
                with self.subTest(file=path.name):
                    self.assertEqual(path.read_bytes(), (harness.DIST / path.name).read_bytes())


def windows_path(path):
    """The path as Wine's programs see it, through drive Z:."""
    return "Z:" + str(path).replace("/", "\\")


def copy_with_mark(program, folder, mark):
    """A copy of the program with bytes appended (after its image: it runs the same), so that
    it is told apart from the build."""
    folder.mkdir(parents=True, exist_ok=True)
    copy = folder / "Veltarion.scr"
    copy.write_bytes(program.read_bytes() + mark.encode())
    return copy


class WindowsInstaller(saver.WineSession):
    """The package of the program's Windows, run silently by msiexec in a Wine prefix of that
    Windows of its own, made anew for each run of this class."""

    @classmethod
    def setUpClass(cls):
        cls.arch = "x64" if wine.pe_machine(saver.PROGRAM) == "x86_64" else "x86"
        cls.kind = KINDS[cls.arch]
        cls.version = harness.project_version()
        cls.msi = package(cls.arch)
        harness.require(cls.msi)
        cls.build = wine.build_root_of(saver.PROGRAM)
        cls.work = Path(tempfile.mkdtemp(prefix="installer-", dir=cls.build))
        super().setUpClass()
        # Other builds: an older version, and another build of this version (a later commit).
        epoch = commit_time()
        cls.older_program = copy_with_mark(saver.PROGRAM, cls.work / "older", "older build")
        cls.older = make_package(cls.arch, cls.older_program, older_version(cls.version), epoch,
                                 cls.work / "older.msi")
        cls.other_program = copy_with_mark(saver.PROGRAM, cls.work / "other", "other build")
        cls.other = make_package(cls.arch, cls.other_program, cls.version, epoch + 1,
                                 cls.work / "other.msi")

    @classmethod
    def make_prefix(cls):
        path = cls.build / "wineprefix-installer"
        shutil.rmtree(path, ignore_errors=True)
        return wine.WinePrefix(path, windows_bits=cls.kind["bits"])

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        shutil.rmtree(cls.work, ignore_errors=True)

    def setUp(self):
        super().setUp()
        self.installed = self.prefix.path / "drive_c" / "windows" / "system32" / "Veltarion.scr"
        self.cache = self.prefix.path / "drive_c" / "windows" / "Installer"

    def restart_wine(self):
        """As the other Wine tests do, with a server that stays: each msiexec, cmd and reg
        run is a program of its own."""
        self.prefix.kill_all(self.env)
        self.prefix.keep_server(self.env)
        self.assertIsNone(self.send("Veltarion", "info"), "nothing may run in a fresh prefix")

    def tearDown(self):
        # Whatever a test left installed goes, so the next one starts from a clean Windows.
        for key in self.entries():
            self.msiexec("/x", key.rsplit("\\", 1)[-1])
        super().tearDown()

    # --- msiexec and the registry, as Windows programs see them -------------------------

    def msiexec_command(self, *arguments):
        """msiexec run through cmd, which prints its full exit code last."""
        return [self.loader, "cmd", "/v:on", "/c", "msiexec", *arguments, "&", "echo",
                "!ERRORLEVEL!"]

    def exit_code(self, output):
        words = output.split()
        self.assertTrue(words and words[-1].isdigit(), f"msiexec printed no exit code: {output!r}")
        return int(words[-1])

    def msiexec(self, *arguments):
        """Runs msiexec silently with a verbose log: (its full exit code, the log's text)."""
        log = self.work / "msiexec.log"
        log.unlink(missing_ok=True)
        result = subprocess.run(self.msiexec_command(*arguments, "/qn", "/l*v", windows_path(log)),
                                env=self.env, capture_output=True, text=True,
                                timeout=MSIEXEC_SECONDS)
        return (self.exit_code(result.stdout),
                log.read_text(errors="replace") if log.exists() else "")

    def refusal_shown(self, msi):
        """Offers a package with the basic interface, which shows why it is refused in a
        message box (the silent log has no word of it under Wine): (the box's text, the exit
        code once the box is closed)."""
        process = subprocess.Popen(self.msiexec_command("/i", windows_path(msi), "/qb"),
                                   env=self.env, stdout=subprocess.PIPE,
                                   stderr=subprocess.DEVNULL, text=True)
        self.processes.append(process)
        # Short looks, each a helper run of its own: a Wine program started while another
        # is starting up can hang in Wine's start-up, and then only that run is lost.
        text = harness.poll_until(lambda: self.send("Install Failed", "text", wait=5),
                                  MSIEXEC_SECONDS, process)
        self.assertIsNotNone(text, "no message box")
        self.send("Install Failed", "close")
        output, _ = process.communicate(timeout=MSIEXEC_SECONDS)
        return " ".join(text.split()), self.exit_code(output)

    def install(self, msi, *properties):
        code, log = self.msiexec("/i", windows_path(msi), *properties)
        self.assertEqual(code, 0, f"installing {msi.name}:\n{log[-3000:]}")

    def reg(self, *arguments):
        return subprocess.run([self.loader, "reg", *arguments], env=self.env,
                              capture_output=True, text=True, timeout=120)

    def keys(self, key):
        """{key: {value name: value}} for the key and all keys below it; DWORDs as numbers."""
        result = self.reg("query", key, "/s")
        found, values = {}, None
        for line in result.stdout.splitlines():
            line = line.rstrip("\r")
            if line.startswith("HKEY_"):
                values = found.setdefault(line, {})
                continue
            match = re.match(r"^    (.+?)    (REG_\w+)    ?(.*)$", line)
            if match and values is not None:
                name, kind, value = match.groups()
                values[name] = int(value, 16) if kind == "REG_DWORD" else value
        return found

    def entries(self):
        """The uninstall entries of Veltarion: {key: values}."""
        return {key: values for key, values in self.keys(UNINSTALL_KEY).items()
                if values.get("DisplayName") == "Veltarion"}

    def the_entry(self):
        entries = self.entries()
        self.assertEqual(len(entries), 1, f"one uninstall entry, not {sorted(entries)}")
        return next(iter(entries.items()))

    def desktop(self):
        """The user's screensaver settings."""
        values = next((v for k, v in self.keys(DESKTOP_KEY).items()
                       if k.lower().endswith("control panel\\desktop")), {})
        return {name: values.get(name) for name in ("SCRNSAVE.EXE", "ScreenSaveActive")}

    def cached_packages(self):
        return sorted(self.cache.glob("*.msi")) if self.cache.exists() else []

    def assert_installed(self, program):
        self.assertTrue(self.installed.exists(), f"no {INSTALLED}")
        self.assertEqual(self.installed.read_bytes(), program.read_bytes(),
                         f"{INSTALLED} is not {program}")

    # --- the tests ---------------------------------------------------------------------

    def test_silent_install_puts_the_build_into_the_system_folder_where_it_runs(self):
        self.install(self.msi)
        self.assert_installed(saver.PROGRAM)

        # Full screen from the system folder, as Windows starts it: clouds, a key ends it.
        process = self.start(INSTALLED, "/s")
        self.wait_for_screensaver(process)
        window = harness.find_windows(self.env, "^Veltarion$")[0]
        shot = harness.screenshot(self.env, harness.artifacts("installed-flight.png"),
                                  harness.window_geometry(self.env, window))
        self.assertTrue(harness.shows_clouds(shot), "a sky with clouds")
        self.assert_ends_promptly(process, lambda: self.send("Veltarion", "key"))

        # Its settings (/c): the About window.
        self.restart_wine()
        about = self.start(INSTALLED, "/c")
        info = self.window_info("About", wait=saver.FIRST_START_SECONDS)
        self.assertEqual(info["count"], 1)
        self.assertTrue(info["visible"])
        [window] = harness.wait_for_windows(self.env, "^About$")
        self.assertTrue(harness.poll_until(lambda: self.shows_about_background(window), 30),
                        "the About window's background, painted")
        self.send("About", "close")
        self.assertEqual(harness.wait_exit(about, 30), 0)

    def shows_about_background(self, window):
        """Whether the About window's background colour is at its places on the screen (the
        window is larger than this screen: the places off the screen are left out)."""
        x, y, _, _ = harness.window_geometry(self.env, window)
        shot = harness.screenshot(self.env, harness.artifacts("installed-about.png"))
        places = [(x + dx, y + dy) for dx, dy in test_about.BACKGROUND_PLACES
                  if 0 <= x + dx < saver.SCREEN[0] and 0 <= y + dy < saver.SCREEN[1]]
        return places and all(harness.pixel(shot, *place) == test_about.BACKGROUND
                              for place in places)

    def test_uninstall_entry_describes_the_product(self):
        self.install(self.msi)
        key, entry = self.the_entry()
        product_code = key.rsplit("\\", 1)[-1]
        self.assertEqual(entry["DisplayName"], "Veltarion")
        self.assertEqual(entry["Publisher"], "Orvanta")
        self.assertEqual(entry["DisplayVersion"], self.version)
        self.assertEqual(entry["DisplayIcon"].lower(), INSTALLED.lower() + ",0")
        self.assertEqual(entry["EstimatedSize"], math.ceil(saver.PROGRAM.stat().st_size / 1024))
        self.assertEqual(entry["NoModify"], 1)
        self.assertIn(product_code.lower(), entry["UninstallString"].lower())

    def test_silent_removal_leaves_no_file_no_entry_and_no_cached_package(self):
        self.install(self.msi)
        self.assertEqual(len(self.cached_packages()), 1, "the installed package is cached")
        code, log = self.msiexec("/x", windows_path(self.msi))
        self.assertEqual(code, 0, log[-3000:])
        self.assertFalse(self.installed.exists())
        self.assertEqual(self.entries(), {})
        self.assertEqual(self.cached_packages(), [])

    def test_a_newer_version_replaces_an_older_one(self):
        self.install(self.older)
        self.assertEqual(self.the_entry()[1]["DisplayVersion"], older_version(self.version))
        self.assert_installed(self.older_program)
        self.install(self.msi)
        self.assertEqual(self.the_entry()[1]["DisplayVersion"], self.version)
        self.assert_installed(saver.PROGRAM)
        self.assertEqual(len(self.cached_packages()), 1, "the older package is no longer kept")

    def test_the_same_version_again_leaves_one_entry(self):
        self.install(self.msi)
        first, _ = self.the_entry()
        # The same package again.
        self.install(self.msi)
        self.assertEqual(self.the_entry()[0], first)
        self.assert_installed(saver.PROGRAM)
        # Another build of the same version replaces it.
        self.install(self.other)
        second, entry = self.the_entry()
        self.assertNotEqual(second, first, "another build is another product code")
        self.assertEqual(entry["DisplayVersion"], self.version)
        self.assert_installed(self.other_program)
        # A repair puts back what went missing.
        self.installed.unlink()
        code, log = self.msiexec("/i", second.rsplit("\\", 1)[-1], "REINSTALL=ALL",
                                 "REINSTALLMODE=omus")
        self.assertEqual(code, 0, log[-3000:])
        self.assert_installed(self.other_program)
        self.assertEqual(self.the_entry()[0], second)

    def test_an_older_version_over_a_newer_one_is_refused(self):
        self.install(self.msi)
        before = (self.entries(), self.cached_packages())
        code, _ = self.msiexec("/i", windows_path(self.older))
        self.assertEqual(code, ERROR_INSTALL_FAILURE)
        text, code = self.refusal_shown(self.older)
        self.assertEqual(code, ERROR_INSTALL_FAILURE)
        self.assertIn("A newer version of Veltarion is already installed. To install version "
                      f"{older_version(self.version)}, first remove the newer one", text)
        self.assertEqual((self.entries(), self.cached_packages()), before, "nothing changed")
        self.assert_installed(saver.PROGRAM)

    def test_the_package_for_the_other_windows_is_refused(self):
        other = package(self.kind["other"])
        if self.arch == "x64":
            # The x86 package's own launch condition, on 64-bit Windows.
            code, _ = self.msiexec("/i", windows_path(other))
            self.assertEqual(code, ERROR_INSTALL_FAILURE)
            text, code = self.refusal_shown(other)
            self.assertEqual(code, ERROR_INSTALL_FAILURE)
            self.assertIn(f"{other.name} is for 32-bit Windows. On 64-bit Windows, install "
                          f"{self.msi.name} instead.", text)
        else:
            # Windows Installer itself refuses an x64 package on 32-bit Windows, before any
            # condition of the package is read.
            code, _ = self.msiexec("/i", windows_path(other))
            self.assertEqual(code, ERROR_INSTALL_PLATFORM_UNSUPPORTED)
        self.assertEqual(self.entries(), {})
        self.assertFalse(self.installed.exists())
        self.assertFalse((self.prefix.path / "drive_c" / "windows" / "syswow64" /
                          "Veltarion.scr").exists())

    def set_desktop(self, screensaver, active):
        for name, value in (("SCRNSAVE.EXE", screensaver), ("ScreenSaveActive", active)):
            result = self.reg("add", DESKTOP_KEY, "/v", name, "/t", "REG_SZ", "/d", value, "/f")
            self.assertEqual(result.returncode, 0, result.stderr)

    def test_without_the_property_no_user_setting_changes(self):
        self.set_desktop(SYSTEM_FOLDER + r"\Another.scr", "0")
        before = self.desktop()
        self.install(self.msi)
        self.assertEqual(self.desktop(), before)
        self.msiexec("/x", windows_path(self.msi))
        self.assertEqual(self.desktop(), before)

    def test_the_property_makes_it_the_users_screensaver_and_removal_leaves_that(self):
        self.set_desktop(SYSTEM_FOLDER + r"\Another.scr", "0")
        self.install(self.msi, "SETSCREENSAVER=1")
        chosen = {"SCRNSAVE.EXE": INSTALLED, "ScreenSaveActive": "1"}
        self.assertEqual({k: v and v.lower() for k, v in self.desktop().items()},
                         {k: v.lower() for k, v in chosen.items()})
        # An upgrade without the property keeps the user's choice ...
        self.install(self.other)
        self.assertEqual({k: v and v.lower() for k, v in self.desktop().items()},
                         {k: v.lower() for k, v in chosen.items()})
        # ... and so does removal: Windows shows "(None)" for a file that is gone.
        code, _ = self.msiexec("/x", windows_path(self.other))
        self.assertEqual(code, 0)
        self.assertFalse(self.installed.exists())
        self.assertEqual({k: v and v.lower() for k, v in self.desktop().items()},
                         {k: v.lower() for k, v in chosen.items()})


if __name__ == "__main__":
    unittest.main()
