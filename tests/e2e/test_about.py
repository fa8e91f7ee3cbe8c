"""The About window (configure mode, /c) of both executables, driven as a user would: where it
opens and how big it is, what it shows, the website button and closing it.

Both run on one private Xvfb screen of 800 x 600 with no window manager, so the X window of
the Linux build is the whole 400 x 300 window and the X window Wine makes is the Win32 client
area. The browser is a recording stub: `xdg-open` first in PATH for Linux, and for Wine the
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
from pathlib import Path

import harness

sys.path.insert(0, str(harness.ROOT / "tests" / "e2e" / "windows"))
import wine  # noqa: E402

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

    def __init__(self, env, name):
        self.path = harness.screenshot(env, harness.artifacts(name))
        self.bytes = subprocess.run(["convert", str(self.path), "-depth", "8", "rgb:-"],
                                    capture_output=True, check=True).stdout
        self.width = SCREEN[0]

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


class AboutChecks:
    """What both backends must show and do. A subclass launches its executable (`launch`) and
    says where the client area is on the screen (`client_origin`)."""

    backend = None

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
        x, y = self.client_point(BUTTON_PLACE[0] + BUTTON_PLACE[2] // 2,
                                 BUTTON_PLACE[1] + BUTTON_PLACE[3] // 2)
        harness.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], self.env, check=True)

    def wait_calls(self, count, timeout=20):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline and len(recorded_calls(self.record)) < count:
            time.sleep(0.1)
        time.sleep(0.5)  # room for a wrong extra call to show up
        return recorded_calls(self.record)

    def test_shows_background_title_logo_notice_and_button(self):
        time.sleep(1.0)  # let the first paint land
        shot = Screenshot(self.env, f"about-{self.backend}.png")
        ox, oy = self.client_origin()

        for x, y in BACKGROUND_PLACES:
            self.assertEqual(shot.pixel(ox + x, oy + y), BACKGROUND, f"background at {x},{y}")

        # The logo is copied pixel for pixel, upright.
        lx, ly, lw, lh = LOGO_PLACE
        self.assertTrue(shot.region(ox + lx, oy + ly, lw, lh) == logo_rows(),
                        "the logo's pixels, upright, at its place")
        self.assertEqual(shot.pixel(ox + lx - 1, oy + ly + 10), BACKGROUND)
        self.assertEqual(shot.pixel(ox + lx + lw, oy + ly + 10), BACKGROUND)

        title = shot.region(ox + TITLE_PLACE[0], oy + TITLE_PLACE[1], *TITLE_PLACE[2:])
        self.assertGreater(title.count(TITLE_COLOUR), 40, "black title text")
        self.assertEqual(title.count(NOTICE_COLOUR), 0, "no blue in the title")

        # Up to the button, and short of the right edge: the Win32 client area is narrower
        # than the 400-pixel outer window the notice's box reaches to.
        notice_width = NOTICE_PLACE[2] - 20
        notice = shot.region(ox + NOTICE_PLACE[0], oy + NOTICE_PLACE[1], notice_width, 55)
        self.assertGreater(notice.count(NOTICE_COLOUR), 100, "blue notice text")
        self.assertEqual(notice.count(TITLE_COLOUR), 0, "no black in the notice")
        # Three lines of text: three bands of rows that hold any ink, with empty rows between.
        inked = [any(p != BACKGROUND for p in notice[r * notice_width:(r + 1) * notice_width])
                 for r in range(len(notice) // notice_width)]
        bands = sum(1 for r, ink in enumerate(inked) if ink and (r == 0 or not inked[r - 1]))
        self.assertEqual(bands, 3, "three notice lines")

        # The button keeps the system's colours: its face is not the window's green.
        bx, by, bw, bh = BUTTON_PLACE
        face = shot.region(ox + bx + 4, oy + by + 4, bw - 8, bh - 8)
        self.assertLess(face.count(BACKGROUND), len(face) // 10, "button face is not green")
        self.assertEqual(shot.pixel(ox + bx - 6, oy + by + bh // 2), BACKGROUND)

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


class WindowsAbout(AboutChecks, unittest.TestCase):
    backend = "windows"

    @classmethod
    def setUpClass(cls):
        harness.require(harness.WINDOWS_EXE)
        harness.require(X11_CLOSE)
        try:
            cls.loader = wine.loader_for(harness.WINDOWS_EXE)
        except wine.CannotRun as reason:
            raise unittest.SkipTest(str(reason))
        prefix_path = os.environ.get("WINEPREFIX")
        cls.prefix = (wine.WinePrefix(prefix_path) if prefix_path
                      else wine.WinePrefix.for_program(harness.WINDOWS_EXE))
        cls.base_env = cls.prefix.env(_display.env())
        cls.prefix.ensure(cls.base_env)
        cls.browser = _workspace / "winebrowser-record"
        harness.run([cls.loader, "reg", "add", r"HKCU\Software\Wine\WineBrowser", "/v",
                     "Browsers", "/t", "REG_SZ", "/d", str(cls.browser), "/f"],
                    cls.base_env, timeout=120, check=True)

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

    def test_window_is_400_by_300_centred_on_the_screen(self):
        # Without a window manager Wine's X window is the client area; the frame around it
        # (equal side and bottom borders, a taller title bar) fills the 400 x 300 outer
        # rectangle whose corner is the centred position.
        x, y, width, height = harness.window_geometry(self.env, self.window)
        outer_x, outer_y = (SCREEN[0] - 400) // 2, (SCREEN[1] - 300) // 2
        left = x - outer_x
        right = outer_x + 400 - (x + width)
        bottom = outer_y + 300 - (y + height)
        self.assertEqual(left, right, (x, y, width, height))
        self.assertEqual(left, bottom, (x, y, width, height))
        self.assertTrue(0 < left <= 8, (x, y, width, height))
        self.assertGreater(y - outer_y, left, "title bar above the client area")
