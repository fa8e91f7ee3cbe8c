"""The Linux executable driven as the screensaver host and a user would: full screen,
input, close requests, the single-instance rule and a missing display."""

import os
import re
import signal
import subprocess
import time
import unittest

import harness
import screensaver_story

SCREEN = (320, 240)


class OnX11(screensaver_story.ScreensaverStory):
    """The story of the Linux program on a private X server of SCREEN's size, without a
    window manager."""

    SCREEN = SCREEN

    @classmethod
    def setUpClass(cls):
        harness.require(harness.LINUX_EXE, harness.X11_CLOSE)

    def setUp(self):
        harness.private_display(self, self.SCREEN)

    def launch(self, *args):
        return harness.Launched([str(harness.LINUX_EXE), *args], self.env)

    def start_story(self, *args):
        return self.launch(*args)

    def wait_for_flight(self, launched, count=1):
        """The program's windows once `count` of them cover the screen and the first frame
        is shown."""
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            windows = harness.find_windows(self.env, "^Veltarion$")
            if len(windows) >= count and self.first_frame_shown():
                for window in windows:
                    self.assertEqual(harness.window_geometry(self.env, window),
                                     (0, 0) + self.SCREEN, "a window that is not full screen")
                return windows
            self.assertIsNone(launched.process.poll(), launched.process.stderr.read()
                              if launched.process.poll() is not None else "")
            time.sleep(0.1)
        self.fail("no Veltarion window appeared")

    def first_frame_shown(self):
        # The shader compiles before the first frame; until then the window is black.
        return harness.shows_clouds(
            harness.screenshot(self.env, harness.artifacts("linux-fullscreen.png")))

    def ways_to_send(self, kind):
        middle = [str(length // 2) for length in self.SCREEN]

        def xdotool(*commands):
            return lambda launched, windows: [harness.run(["xdotool", *command], self.env)
                                              for command in commands]
        ways = {
            # Without a window manager the keyboard follows the pointer, as it does over a
            # full-screen window on a real desktop.
            "key": {"key a": xdotool(["mousemove", *middle, "key", "a"])},
            "button": {"button 1": xdotool(["click", "1"])},
            # A wheel turn is no button press.
            "motion": {"motion and a wheel turn": xdotool(
                ["mousemove", "10", "10"], ["mousemove", "200", "100"],
                ["mousemove", "50", str(self.SCREEN[1] - 20)], ["mousemove", *middle],
                ["click", "4"])},
            "close": {"WM_DELETE_WINDOW": lambda launched, windows: harness.run(
                [str(harness.X11_CLOSE), str(windows[0])], self.env)},
        }
        return ways[kind]


class FullScreen(OnX11, screensaver_story.SingleInstanceStory, unittest.TestCase):
    def windows_shown(self):
        return len(harness.find_windows(self.env, "^Veltarion$"))

    def test_opens_one_window_of_the_screen_size_and_flies(self):
        with self.launch("/s") as launched:
            self.wait_for_flight(launched)
            windows = harness.find_windows(self.env, "^Veltarion$")
            self.assertEqual(len(windows), 1)
            x, y, width, height = harness.window_geometry(self.env, windows[0])
            self.assertEqual((x, y, width, height), (0, 0) + SCREEN)
            first = harness.screenshot(self.env, harness.artifacts("linux-flight-1.png"))
            self.assertTrue(harness.shows_clouds(first),
                            "expected a sky with clouds, not a flat frame")
            # The sky gradient: the top rows are not the bottom rows.
            self.assertNotEqual(harness.pixel(first, 160, 20), harness.pixel(first, 160, 220))
            time.sleep(2.0)
            later = harness.screenshot(self.env, harness.artifacts("linux-flight-2.png"))
            self.assertTrue(harness.pictures_differ(first, later),
                            "the picture should move over time")

    def screen_saver_settings(self):
        """The X server's own screen saver settings, as xset shows them."""
        report = harness.run(["xset", "q"], self.env, check=True).stdout
        return re.search(r"prefer blanking:\s*(\S+).*?timeout:\s*(\d+)\s+cycle:\s*(\d+)",
                         report, re.S).groups()

    def test_the_servers_screen_saver_settings_are_put_back_however_it_ends(self):
        # GLFW switches the server's blanking off while it holds a monitor; a user's settings
        # must not stay changed for the rest of the session.
        for way in ("key", "button", "close"):
            [end] = self.ways_to_send(way).values()
            with self.subTest(ended_by=way):
                harness.run(["xset", "s", "1234", "100"], self.env, check=True)
                harness.run(["xset", "s", "blank"], self.env, check=True)
                users = self.screen_saver_settings()
                with self.launch("/s") as launched:
                    windows = self.wait_for_flight(launched)
                    self.assertNotEqual(self.screen_saver_settings(), users,
                                        "GLFW no longer changes them: this test shows nothing")
                    harness.run(["xdotool", "mousemove", "160", "120"], self.env)
                    self.assert_ends_with_zero(launched, lambda: end(launched, windows))
                self.assertEqual(self.screen_saver_settings(), users)

    def test_one_marker_whatever_the_environment(self):
        """Launches from cron, ssh or sudo -u lack the session's variables; they still meet
        the marker of the session's launch on the same display."""
        with self.launch() as first:
            self.wait_for_flight(first)
            bare = {"PATH": "/usr/bin:/bin", "DISPLAY": f"unix{self.xvfb.display}.0"}
            refused = subprocess.run([str(harness.LINUX_EXE)], env=bare, capture_output=True,
                                     text=True, timeout=10)
            self.assertEqual((refused.returncode, refused.stdout, refused.stderr), (0, "", ""))
            self.assertIsNone(first.process.poll())

    def test_losing_focus_puts_up_no_box(self):
        """Without a window manager, focus going to another window must not make the
        full-screen window try to iconify itself (which only a window manager can do)."""
        with self.launch("/s") as launched:
            window = self.wait_for_flight(launched)[0]
            harness.TestHost(self.env, self)
            hosts = harness.wait_for_windows(self.env, "^Veltarion Test Host$", 10)
            harness.run(["xdotool", "windowfocus", "--sync", str(window)], self.env)
            time.sleep(0.3)
            harness.run(["xdotool", "windowfocus", "--sync", str(hosts[0])], self.env)
            time.sleep(1.5)
            self.assertEqual(harness.find_windows(self.env, "^Error$"), [],
                             "a message box came up")
            self.assertIsNone(launched.process.poll())
            self.assert_ends_with_zero(launched, lambda: harness.run(
                ["xdotool", "key", "--window", str(window), "a"], self.env))

    def test_plain_launch_runs_again_after_the_first_is_killed(self):
        with self.launch() as first:
            self.wait_for_flight(first)
            first.process.send_signal(signal.SIGKILL)
            first.process.wait(5)
        with self.launch() as again:
            self.wait_for_flight(again)
            self.assertIsNone(again.process.poll())

    def test_preview_of_a_window_that_does_not_exist_ends_quietly(self):
        with self.launch("/p", "123456789") as launched:
            self.assertEqual(harness.wait_exit(launched.process, 10), 0)


class NoDisplay(unittest.TestCase):
    def test_reports_on_standard_error_and_exits_zero(self):
        harness.require(harness.LINUX_EXE)
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        env["XDG_RUNTIME_DIR"] = harness.private_runtime_dir()
        result = subprocess.run([str(harness.LINUX_EXE), "/s"], env=env, capture_output=True,
                                text=True, timeout=20)
        self.assertEqual(result.returncode, 0)
        self.assertIn("Failed to initialize GLFW", result.stderr)


if __name__ == "__main__":
    unittest.main()
