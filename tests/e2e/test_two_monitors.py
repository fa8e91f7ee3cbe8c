"""Full screen on a desktop of two monitors, for the Linux executable and for the Windows one
under Wine: every monitor shows the flight in a window of its own, input or a close request
in any of them ends the whole program with exit code 0, and adding a monitor does not make
every window wait for the display once more per frame.

The X server is X.Org with the dummy driver (linux/dummy_xorg.py): two 640 x 480 monitors side by
side. It has no vertical sync, so the frame counts are a report of what each window shows
(through the DAMAGE extension), not a timing test: every window must keep showing frames,
and at about the rate of the others, since one pass of the loop draws every window once.
"""

import re
import subprocess
import sys
import time
import unittest

import harness

import test_windows_screensaver

sys.path.insert(0, str(harness.ROOT / "tests" / "e2e" / "linux"))
import dummy_xorg  # noqa: E402

wine = test_windows_screensaver.wine
DISPLAY_CHECK = test_windows_screensaver.HELPERS / "veltarion_display_check.exe"
WINE_DISPLAYS_SECONDS = 60

FRAME_COUNTER = harness.LINUX_BUILD / "tests" / "e2e" / "veltarion-x11-frames"
START_SECONDS = 120  # Wine's start, two contexts and a software renderer shared by others
COUNT_SECONDS = 6.0
MIN_FRAMES = 2  # each window keeps drawing: at least this many frames while counting
END_SECONDS = 30


class TwoMonitorChecks:
    """The checks both executables share; the subclasses start the program and send input."""

    def wait_until(self, process, seconds, look, failure):
        """Looks every half second until `look()` gives a true value and returns it; fails
        with `failure()` after `seconds`, or at once when the screensaver ends."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.before_each_look()
            found = look()
            if found:
                return found
            if process.poll() is not None:
                self.fail(f"the screensaver ended with {process.returncode}")
            time.sleep(0.5)
        self.fail(failure())

    def monitor_windows(self, process):
        """The Veltarion window of every monitor, in the monitors' order, once each of them
        shows a drawn frame."""
        def every_monitor_flies():
            by_monitor = self.windows_by_monitor(harness.find_windows(self.env, "^Veltarion$"))
            if by_monitor and all(self.shows_clouds(m, quietly=True)
                                  for m in self.server.monitors):
                return by_monitor
            return None

        return self.wait_until(process, START_SECONDS, every_monitor_flies,
                               lambda: f"not every monitor showed a Veltarion window with "
                                       f"clouds after {START_SECONDS} s")

    def windows_by_monitor(self, windows):
        placed = {}
        for window in windows:
            try:
                placed[harness.window_geometry(self.env, window)] = window
            except (KeyError, subprocess.SubprocessError):
                continue  # gone or not mapped yet
        if sorted(placed) != sorted(self.server.monitors):
            return None
        return [placed[monitor] for monitor in self.server.monitors]

    def shows_clouds(self, monitor, quietly=False):
        """A sky with clouds in that monitor's area of the root window: many colours, and the
        top of the sky differs from the bottom."""
        x, y, width, height = monitor
        shot = harness.screenshot(self.env, harness.artifacts(
            f"{self.name}-two-monitors-at-{x}.png"), monitor)
        clouds = harness.shows_clouds(shot)
        top = harness.pixel(shot, width // 2, 10)
        bottom = harness.pixel(shot, width // 2, height - 10)
        if quietly:
            return clouds and top != bottom
        self.assertTrue(clouds, f"monitor at {x}: expected clouds, not a flat area")
        self.assertNotEqual(top, bottom, f"monitor at {x}: expected a sky gradient")
        return True

    def count_frames(self, windows):
        result = harness.run([str(FRAME_COUNTER), str(COUNT_SECONDS), *map(str, windows)],
                             self.env, timeout=COUNT_SECONDS + 30, check=True)
        counts = [int(line.split()[1]) for line in result.stdout.splitlines()]
        rates = ", ".join(f"monitor {i + 1}: {count} frames ({count / COUNT_SECONDS:.1f}/s)"
                          for i, count in enumerate(counts))
        print(f"\n{self.name}, frames shown in {COUNT_SECONDS:.0f} s: {rates}", file=sys.stderr)
        return counts

    def check_flight_on_every_monitor(self, process):
        windows = self.monitor_windows(process)
        for monitor in self.server.monitors:
            self.shows_clouds(monitor)
        counts = self.count_frames(windows)
        for monitor, count in zip(self.server.monitors, counts):
            self.assertGreaterEqual(count, MIN_FRAMES,
                                    f"the window at {monitor[:2]} must keep drawing")
        self.assertGreaterEqual(min(counts) * 2, max(counts),
                                "every window is drawn once per pass of the loop")
        return windows

    def assert_all_end(self, process):
        code = harness.wait_exit(process, END_SECONDS)
        self.assertEqual(code, 0, "the screensaver must end, with exit code 0")
        self.assertEqual(harness.find_windows(self.env, "^Veltarion$", only_visible=False), [],
                         "no window may stay behind")


class OnTwoLinuxMonitors:
    """The Linux program on the dummy driver's two monitors, `SERVER_ENV` in its
    environment."""

    name = "linux"
    SERVER_ENV = {}

    def setUp(self):
        self.server = harness.private_server(self, dummy_xorg.TwoMonitorXorg(), **self.SERVER_ENV)

    def before_each_look(self):
        pass

    def press_a_key_on_the_second_monitor(self):
        # Without a window manager the keyboard follows the pointer.
        x, y, width, height = self.server.monitors[1]
        harness.run(["xdotool", "mousemove", str(x + width // 2), str(y + height // 2),
                     "key", "a"], self.env)


class LinuxTwoMonitors(OnTwoLinuxMonitors, TwoMonitorChecks, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        harness.require(harness.LINUX_EXE)
        harness.require(harness.X11_CLOSE)
        harness.require(FRAME_COUNTER)

    def test_every_monitor_flies_and_a_key_on_the_second_ends_all(self):
        with harness.Launched([str(harness.LINUX_EXE), "/s"], self.env) as launched:
            self.check_flight_on_every_monitor(launched.process)
            self.press_a_key_on_the_second_monitor()
            self.assert_all_end(launched.process)

    def test_close_request_to_the_second_window_ends_all(self):
        with harness.Launched([str(harness.LINUX_EXE)], self.env) as launched:
            second = self.monitor_windows(launched.process)[1]
            harness.run([str(harness.X11_CLOSE), str(second)], self.env)
            self.assert_all_end(launched.process)


class WindowsTwoMonitors(TwoMonitorChecks, test_windows_screensaver.WineSession):
    name = "windows"

    @classmethod
    def start_display(cls):
        cls.server = dummy_xorg.TwoMonitorXorg().start()
        return cls.server

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        harness.require(DISPLAY_CHECK)
        cls.check_wine_displays()

    @classmethod
    def check_wine_displays(cls):
        """Waits until Wine lists every monitor of the server (it reads the layout when its
        server starts, so each look starts a fresh one), then requires that every display's
        current mode is one of its listed modes: otherwise GLFW asks for a mode change."""
        deadline = time.monotonic() + WINE_DISPLAYS_SECONDS
        while True:
            wine.WinePrefix.kill_all(cls.env)
            result = harness.run([cls.loader, str(DISPLAY_CHECK)], cls.env, timeout=60)
            seen = re.search(r"^monitors (\d+)$", result.stdout, re.MULTILINE)
            if seen and int(seen.group(1)) == len(cls.server.monitors):
                break
            if time.monotonic() > deadline:
                raise AssertionError(
                    f"Wine does not list the server's {len(cls.server.monitors)} monitors "
                    f"after {WINE_DISPLAYS_SECONDS} s:\n{result.stdout}"
                    f"{wine.display_set_up_hint(cls.loader)}")
            time.sleep(0.2)
        print(f"\n{cls.name}, displays as Wine sees them:\n{result.stdout}", file=sys.stderr)
        if result.returncode != 0:
            raise AssertionError(f"a display's current mode is not one it lists under Wine:\n"
                                 f"{result.stdout}{wine.display_set_up_hint(cls.loader)}")

    def before_each_look(self):
        self.assert_no_box()

    def test_every_monitor_flies_and_one_key_ends_all(self):
        process = self.launch("/s")
        self.check_flight_on_every_monitor(process)
        self.send("Veltarion", "key")
        self.assert_all_end(process)

    def test_close_request_to_the_second_window_ends_all(self):
        process = self.launch()
        second = self.monitor_windows(process)[1]
        test_windows_screensaver.x_close_request(self.server.display, second)
        self.assert_all_end(process)


if __name__ == "__main__":
    unittest.main()
