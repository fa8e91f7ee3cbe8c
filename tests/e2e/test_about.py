"""The About window (configure mode, /c) of both executables, driven as a user would: where it
opens and how big it is, what it shows, the website button and closing it.

Both run on one private Xvfb screen of 800 x 600 with no window manager, so the X window of
the Linux build is the whole 400 x 300 window and the X window Wine makes is the Win32 client
area. The Windows build runs again at 192 DPI (200 %), in a Wine prefix of its own whose
HKCU\\Control Panel\\Desktop LogPixels says so, on a screen of 1600 x 1200: every length of the
layout doubles, the window measures 800 x 600 and its text and logo are drawn at that size. The browser is a recording stub: `xdg-open` first in PATH for Linux, and for Wine the
program named in HKCU\\Software\\Wine\\WineBrowser "Browsers", which winebrowser starts for the
https address ShellExecuteA is given.

Environment: VELTARION_LINUX_EXE, VELTARION_WINDOWS_EXE (as in harness.py), WINEPREFIX (else
the Windows build tree's prefix), VELTARION_X11_CLOSE (else the build's close helper).
"""

import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile
import time
import unittest
import xml.etree.ElementTree as ElementTree
from pathlib import Path

import harness

sys.path.insert(0, str(harness.ROOT / "tests" / "e2e" / "windows"))
import wine  # noqa: E402
from test_windows_packages import PortableExecutable  # noqa: E402

SCREEN = (800, 600)
WINDOW_SIZE = (400, 300)
BACKGROUND = (177, 232, 179)
TITLE_COLOUR = (0, 0, 0)
NOTICE_COLOUR = (0, 51, 255)
# Client rectangles of the layout: (x, y, width, height).
TITLE_PLACE = (90, 20, 280, 20)
LOGO_PLACE = (142, 55, 110, 83)
NOTICE_PLACE = (20, 150, 380, 80)
BUTTON_PLACE = (150, 210, 100, 32)
# Client points that show the background colour, clear of every element above.
BACKGROUND_PLACES = [(5, 5), (60, 100), (300, 100), (10, 250), (380, 190), (120, 260)]
LOGO_BITMAP = harness.ROOT / "resources" / "logo.bmp"
X11_CLOSE = Path(os.environ.get("VELTARION_X11_CLOSE", harness.X11_CLOSE))

_display = None
_workspace = None


def web_address():
    """The address the program is built with, read from its one definition."""
    text = (harness.ROOT / "src" / "about" / "about_texts.h").read_text()
    match = re.search(r'WebAddress\s*=\s*"([^"]+)"', text)
    assert match, "WebAddress not found in about_texts.h"
    return match.group(1)


def setUpModule():
    global _display, _workspace
    _display = harness.Xvfb(*SCREEN).start()
    _workspace = Path(tempfile.mkdtemp(prefix="veltarion-about-"))


def tearDownModule():
    if _display:
        _display.stop()
    if _workspace:
        shutil.rmtree(_workspace, ignore_errors=True)


def write_recorder(path, record):
    """A stand-in browser that appends one line per call: its arguments, tab-separated."""
    path.write_text("#!/bin/sh\n"
                    "(IFS='\t'; printf '%s\\n' \"$*\") >> '" + str(record) + "'\n")
    path.chmod(path.stat().st_mode | stat.S_IXUSR | stat.S_IXGRP | stat.S_IXOTH)


def recorded_calls(record):
    if not record.exists():
        return []
    return [line.split("\t") for line in record.read_text().splitlines()]


class Screenshot:
    """The root window as RGB bytes, read once."""

    def __init__(self, env, name, width=SCREEN[0]):
        self.path = harness.screenshot(env, harness.artifacts(name))
        self.bytes = subprocess.run(["convert", str(self.path), "-depth", "8", "rgb:-"],
                                    capture_output=True, check=True).stdout
        self.width = width

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.bytes[i:i + 3])

    def region(self, x, y, width, height):
        return [self.pixel(x + dx, y + dy) for dy in range(height) for dx in range(width)]


def logo_rows():
    """The logo bitmap's pixels as RGB tuples, top row first."""
    raw = subprocess.run(["convert", str(LOGO_BITMAP), "-depth", "8", "rgb:-"],
                         capture_output=True, check=True).stdout
    return [tuple(raw[i:i + 3]) for i in range(0, len(raw), 3)]


def mean_difference(pixels, others):
    """Mean difference per channel of two equally long pixel lists."""
    return sum(abs(a - b) for p, q in zip(pixels, others) for a, b in zip(p, q)) / (3 * len(pixels))


def ink_band_starts(rows):
    """The first row of each run of rows that hold ink (True), after a row that holds none."""
    return [r for r, ink in enumerate(rows) if ink and (r == 0 or not rows[r - 1])]


class AboutChecks:
    """What both backends must show and do. A subclass launches its executable (`launch`) and
    says where the client area is on the screen (`client_origin`). `scale` is the monitor's, by
    which every length of the layout is multiplied."""

    backend = None
    scale = 1
    screen = SCREEN
    # Rows from one notice line to the next at 96 DPI, where the backend fixes it.
    notice_line_pitch = None

    def scaled(self, *lengths):
        return tuple(length * self.scale for length in lengths)

    def setUp(self):
        self.record = _workspace / f"{self.backend}-{self.id().rsplit('.', 1)[-1]}.calls"
        self.record.unlink(missing_ok=True)
        self.launched = self.launch("/c")
        self.addCleanup(self.launched.__exit__)
        self.window = self.wait_window()

    def wait_window(self):
        windows = harness.wait_for_windows(self.env, "^About$", timeout=60,
                                           process=self.launched.process)
        # xdotool matches names without regard to case; the caption must be exactly "About".
        exact = 'WM_NAME(STRING) = "About"'
        windows = [w for w in windows if harness.window_property(self.env, w, "WM_NAME") == exact]
        if not windows:
            code = self.launched.process.poll()
            self.fail(f"no window titled About appeared (exit code {code})")
        self.assertEqual(len(windows), 1, "exactly one About window")
        return windows[0]

    def client_point(self, x, y):
        origin_x, origin_y = self.client_origin()
        return origin_x + x, origin_y + y

    def click_button(self):
        bx, by, bw, bh = self.scaled(*BUTTON_PLACE)
        x, y = self.client_point(bx + bw // 2, by + bh // 2)
        harness.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], self.env, check=True)

    def wait_calls(self, count, timeout=20):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline and len(recorded_calls(self.record)) < count:
            time.sleep(0.1)
        time.sleep(0.5)  # room for a wrong extra call to show up
        return recorded_calls(self.record)

    def test_shows_background_title_logo_notice_and_button(self):
        time.sleep(1.0)  # let the first paint land
        shot = Screenshot(self.env, f"about-{self.backend}.png", self.screen[0])
        ox, oy = self.client_origin()
        scale = self.scale

        for x, y in BACKGROUND_PLACES:
            x, y = self.scaled(x, y)
            self.assertEqual(shot.pixel(ox + x, oy + y), BACKGROUND, f"background at {x},{y}")

        lx, ly, lw, lh = self.scaled(*LOGO_PLACE)
        logo = shot.region(ox + lx, oy + ly, lw, lh)
        if scale == 1:
            # The logo is copied pixel for pixel, upright.
            self.assertTrue(logo == logo_rows(), "the logo's pixels, upright, at its place")
        else:
            # Drawn at the scaled size and filtered: each pixel near the bitmap's pixel it
            # lies in, every edge between them smoothed (no blocks of repeated pixels).
            rows = logo_rows()
            width = LOGO_PLACE[2]
            nearest = [rows[(y // scale) * width + x // scale] for y in range(lh) for x in range(lw)]
            self.assertLess(mean_difference(logo, nearest), 8, "the logo, upright, at its place")
            self.assertEqual(logo.count(BACKGROUND), 0, "the logo fills its scaled place")
            blocks = [(x, y) for y in range(0, lh, scale) for x in range(0, lw, scale)]
            repeated = sum(1 for x, y in blocks
                           if len({logo[(y + dy) * lw + x + dx]
                                   for dy in range(scale) for dx in range(scale)}) == 1)
            self.assertLess(repeated, len(blocks) * 0.8, "a filtered logo, not pixels repeated")
        self.assertEqual(shot.pixel(ox + lx - 1, oy + ly + 10), BACKGROUND)
        self.assertEqual(shot.pixel(ox + lx + lw, oy + ly + 10), BACKGROUND)

        tx, ty, tw, th = self.scaled(*TITLE_PLACE)
        title = shot.region(ox + tx, oy + ty, tw, th)
        self.assertGreater(title.count(TITLE_COLOUR), 40 * scale * scale, "black title text")
        self.assertEqual(title.count(NOTICE_COLOUR), 0, "no blue in the title")

        # Up to the button, and short of the right edge: the Win32 client area is narrower
        # than the 400-pixel outer window the notice's box reaches to.
        nx, ny, notice_width, notice_height = self.scaled(NOTICE_PLACE[0], NOTICE_PLACE[1],
                                                          NOTICE_PLACE[2] - 20, 55)
        notice = shot.region(ox + nx, oy + ny, notice_width, notice_height)
        self.assertGreater(notice.count(NOTICE_COLOUR), 100 * scale * scale, "blue notice text")
        self.assertEqual(notice.count(TITLE_COLOUR), 0, "no black in the notice")
        # Three lines of text: three bands of rows that hold any ink, with empty rows between.
        inked = [any(p != BACKGROUND for p in notice[r * notice_width:(r + 1) * notice_width])
                 for r in range(notice_height)]
        starts = ink_band_starts(inked)
        self.assertEqual(len(starts), 3, "three notice lines")
        if self.notice_line_pitch:
            # Glyph tops differ a little ("(" rises above "M", "C" overshoots it).
            gaps = [b - a for a, b in zip(starts, starts[1:])]
            self.assertTrue(all(abs(gap - self.notice_line_pitch * scale) <= scale for gap in gaps),
                            f"lines one font height apart (a font made at the scaled height): {gaps}")

        # The button keeps the system's colours: its face is not the window's green.
        bx, by, bw, bh = self.scaled(*BUTTON_PLACE)
        face = shot.region(ox + bx + 4 * scale, oy + by + 4 * scale, bw - 8 * scale,
                           bh - 8 * scale)
        self.assertLess(face.count(BACKGROUND), len(face) // 10, "button face is not green")
        self.assertEqual(shot.pixel(ox + bx - 6 * scale, oy + by + bh // 2), BACKGROUND)

    def test_button_opens_the_address_once_per_click_and_window_stays(self):
        address = web_address()
        self.assertTrue(address.startswith("https://") and address.endswith("/?utm_source=About"))
        self.click_button()
        self.assertEqual(self.wait_calls(1), [[address]])
        self.assertIsNone(self.launched.process.poll(), "window stays after a click")
        self.click_button()
        self.assertEqual(self.wait_calls(2), [[address], [address]])
        self.assertIsNone(self.launched.process.poll())
        self.assertIn(self.window, harness.find_windows(self.env, "^About$"))

    def test_close_request_ends_with_exit_code_zero(self):
        harness.run([str(X11_CLOSE), str(self.window)], self.env, check=True)
        self.assertEqual(harness.wait_exit(self.launched.process, 30), 0)
        self.assertEqual(recorded_calls(self.record), [], "closing opens nothing")


class LinuxAbout(AboutChecks, unittest.TestCase):
    backend = "linux"

    @classmethod
    def setUpClass(cls):
        harness.require(harness.LINUX_EXE)
        harness.require(X11_CLOSE)

    def launch(self, *args):
        stubs = _workspace / "linux-bin"
        stubs.mkdir(exist_ok=True)
        write_recorder(stubs / "xdg-open", self.record)
        self.env = _display.env(XDG_RUNTIME_DIR=harness.private_runtime_dir(),
                                PATH=f"{stubs}:{os.environ.get('PATH', '')}")
        self.env.pop("WAYLAND_DISPLAY", None)
        return harness.Launched([str(harness.LINUX_EXE), *args], self.env)

    def client_origin(self):
        return harness.window_geometry(self.env, self.window)[:2]

    def test_window_is_400_by_300_centred_on_the_screen(self):
        x, y, width, height = harness.window_geometry(self.env, self.window)
        self.assertEqual((width, height), WINDOW_SIZE)
        self.assertEqual((x, y), ((SCREEN[0] - 400) // 2, (SCREEN[1] - 300) // 2))
        self.assertIn('"OrvantaWindowClass"', harness.window_property(self.env, self.window,
                                                                       "WM_CLASS"))

    def test_opens_no_other_window(self):
        named = harness.find_windows(self.env, ".+")
        self.assertEqual(named, [self.window], "only the About window, no screensaver window")

    def test_host_handle_after_the_switch_is_ignored(self):
        other = self.launch("/c:456")
        try:
            deadline = time.monotonic() + 30
            while (time.monotonic() < deadline
                   and len(harness.find_windows(self.env, "^About$")) < 2):
                time.sleep(0.1)
            windows = [w for w in harness.find_windows(self.env, "^About$") if w != self.window]
            self.assertEqual(len(windows), 1, "/c:456 opens its own About window")
            self.assertEqual(harness.window_geometry(self.env, windows[0]),
                             (200, 150) + WINDOW_SIZE)
            harness.run([str(X11_CLOSE), str(windows[0])], self.env, check=True)
            self.assertEqual(harness.wait_exit(other.process, 30), 0)
            self.assertIsNone(self.launched.process.poll(), "the first window is untouched")
        finally:
            other.__exit__()


class LinuxAboutWithoutDisplay(unittest.TestCase):
    def test_reports_the_failure_and_exits_zero(self):
        harness.require(harness.LINUX_EXE)
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        result = harness.run([str(harness.LINUX_EXE), "/c"], env, timeout=30)
        self.assertEqual(result.returncode, 0)
        self.assertIn("Window Creation Failed!", result.stderr)


class WindowsAboutChecks(AboutChecks):
    """The Windows build under Wine, in `prefix_path` (else WINEPREFIX or the build tree's
    prefix), at `dpi` (else the prefix's own), on a display of `screen` (else the module's)."""

    backend = "windows"
    # GDI puts a static control's lines one font cell apart.
    notice_line_pitch = 16
    dpi = None

    @classmethod
    def prefix_path(cls):
        return os.environ.get("WINEPREFIX")

    @classmethod
    def setUpClass(cls):
        harness.require(harness.WINDOWS_EXE)
        harness.require(X11_CLOSE)
        try:
            cls.loader = wine.loader_for(harness.WINDOWS_EXE)
        except wine.CannotRun as reason:
            raise unittest.SkipTest(str(reason))
        cls.display = _display
        if cls.screen != SCREEN:
            cls.display = harness.Xvfb(*cls.screen).start()
            cls.addClassCleanup(cls.display.stop)
        prefix_path = cls.prefix_path()
        cls.prefix = (wine.WinePrefix(prefix_path) if prefix_path
                      else wine.WinePrefix.for_program(harness.WINDOWS_EXE))
        cls.base_env = cls.prefix.env(cls.display.env())
        cls.prefix.ensure(cls.base_env)
        cls.browser = _workspace / f"winebrowser-record-{cls.__name__}"
        cls.set_registry(r"HKCU\Software\Wine\WineBrowser", "Browsers", "REG_SZ", cls.browser)
        if cls.dpi is not None:
            cls.set_registry(r"HKCU\Control Panel\Desktop", "LogPixels", "REG_DWORD", cls.dpi)
            # Each Wine process reads the DPI as it starts: none of the old ones may linger.
            wine.WinePrefix.kill_all(cls.base_env)

    @classmethod
    def set_registry(cls, key, name, kind, value):
        harness.run([cls.loader, "reg", "add", key, "/v", name, "/t", kind, "/d", str(value),
                     "/f"], cls.base_env, timeout=120, check=True)

    @classmethod
    def tearDownClass(cls):
        # Wine's desktop process holds this display: end the prefix's programs with it.
        wine.WinePrefix.kill_all(cls.base_env)

    def launch(self, *args):
        write_recorder(self.browser, self.record)
        self.env = dict(self.base_env)
        return harness.Launched([self.loader, str(harness.WINDOWS_EXE), *args], self.env)

    def client_origin(self):
        return harness.window_geometry(self.env, self.window)[:2]

    def assert_centred_outer_size(self, outer_width, outer_height):
        # Without a window manager Wine's X window is the client area; the frame around it
        # (equal side and bottom borders, a taller title bar) fills the outer rectangle whose
        # corner is the centred position.
        x, y, width, height = harness.window_geometry(self.env, self.window)
        outer_x = (self.screen[0] - outer_width) // 2
        outer_y = (self.screen[1] - outer_height) // 2
        left = x - outer_x
        right = outer_x + outer_width - (x + width)
        bottom = outer_y + outer_height - (y + height)
        self.assertEqual(left, right, (x, y, width, height))
        self.assertEqual(left, bottom, (x, y, width, height))
        self.assertTrue(0 < left <= 8 * self.scale, (x, y, width, height))
        self.assertGreater(y - outer_y, left, "title bar above the client area")


class WindowsAbout(WindowsAboutChecks, unittest.TestCase):
    def test_window_is_400_by_300_centred_on_the_screen(self):
        self.assert_centred_outer_size(400, 300)


class WindowsAboutAt192Dpi(WindowsAboutChecks, unittest.TestCase):
    """At 200 %: the whole layout doubled, drawn at that size (not stretched)."""

    backend = "windows-192dpi"
    dpi = 192
    scale = 2
    screen = (1600, 1200)

    @classmethod
    def prefix_path(cls):
        # Its own prefix: the DPI is a setting of the prefix, which no other test may see.
        return wine.build_root_of(harness.WINDOWS_EXE) / "wineprefix-about-192dpi"

    def test_window_is_800_by_600_centred_on_the_screen(self):
        # The outer window, as the 96-DPI test measures it: 400 x 300 doubled.
        self.assert_centred_outer_size(800, 600)

    def test_full_screen_still_covers_the_monitor_pixel_for_pixel(self):
        # The manifest's DPI awareness is the program's, the flight's as well: its window must
        # still be the monitor's size in pixels, not in scaled units.
        with harness.Launched([self.loader, str(harness.WINDOWS_EXE), "/s"], self.env) as flight:
            windows = harness.wait_for_windows(self.env, "^Veltarion$", timeout=60,
                                               process=flight.process)
            self.assertEqual(len(windows), 1, f"one full-screen window ({flight.process.poll()})")
            self.assertEqual(harness.window_geometry(self.env, windows[0]), (0, 0) + self.screen)


class WindowsAboutManifest(unittest.TestCase):
    """What the executable's manifest asks of Windows for the About window: per-monitor DPI
    awareness (read only in these namespaces, else silently ignored) and Common Controls 6,
    the themed button and texts."""

    WINDOWS_SETTINGS_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
    WINDOWS_SETTINGS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"
    ASSEMBLY = "{urn:schemas-microsoft-com:asm.v1}"

    @classmethod
    def setUpClass(cls):
        harness.require(harness.WINDOWS_EXE)
        data = PortableExecutable(harness.WINDOWS_EXE.read_bytes()).resource(24)  # RT_MANIFEST
        cls.manifest = ElementTree.fromstring(data)

    def test_asks_for_per_monitor_dpi_awareness(self):
        settings = self.manifest.find(
            "{urn:schemas-microsoft-com:asm.v3}application/"
            "{urn:schemas-microsoft-com:asm.v3}windowsSettings")
        self.assertIsNotNone(settings, "no windowsSettings")
        aware = settings.find(self.WINDOWS_SETTINGS_2005 + "dpiAware")
        awareness = settings.find(self.WINDOWS_SETTINGS_2016 + "dpiAwareness")
        self.assertEqual(aware is not None and aware.text.strip().lower(), "true/pm")
        self.assertEqual(awareness is not None and
                         [v.strip() for v in awareness.text.split(",")],
                         ["PerMonitorV2", "PerMonitor"])

    def test_depends_on_common_controls_6(self):
        identities = self.manifest.findall(
            f"{self.ASSEMBLY}dependency/{self.ASSEMBLY}dependentAssembly/"
            f"{self.ASSEMBLY}assemblyIdentity")
        controls = [i.attrib for i in identities
                    if i.get("name") == "Microsoft.Windows.Common-Controls"]
        self.assertEqual(len(controls), 1, identities)
        self.assertEqual(controls[0].get("version"), "6.0.0.0")
        self.assertEqual(controls[0].get("publicKeyToken"), "6595b64144ccf1df")
        self.assertEqual(controls[0].get("type"), "win32")
        self.assertEqual(controls[0].get("processorArchitecture"), "*")
