"""The Linux executable as an X11 screensaver hack: hosted in a daemon's window through
--root (XSCREENSAVER_WINDOW, hexadecimal) or --window-id (decimal), several copies side by
side, ended by signals (at once, whatever frame is being drawn; xsecurelock's SIGUSR2 leaves
them drawing), by the window's destruction or by the loss of the X server, and bad values
turned away with one line."""

import os
import signal
import subprocess
import sys
import time
import unittest

import harness
import screensaver_story
from test_linux_screensaver import OnX11

MAGENTA = (255, 0, 255)  # the host window's own background
# An ending signal must not wait for the frame in flight: at 2560 x 1440 on Mesa's software
# renderer a frame (before the resolution is lowered) takes seconds.
LARGE = (2560, 1440)
END_SECONDS = 1.0
UNSEEN_SECONDS = 4.0  # how long a hidden copy is watched
UNSEEN_CPU_SHARE = 0.05  # of one core, while nothing is drawn: next to none
# Longer than full screen's interval between readings of the monitor layout (one second).
LAYOUT_SPAN_SECONDS = 2.5


def our_window(env, host_window):
    """The window a copy embedded in the host, from the GLFW property it set there."""
    text = harness.window_property(env, host_window, "GLFW")
    return int(text.split()[-1], 16) if text else None


class Hosted(screensaver_story.EndsWithZero, unittest.TestCase):
    END_SECONDS = 2
    @classmethod
    def setUpClass(cls):
        harness.require(harness.LINUX_EXE, harness.TEST_HOST, harness.FRAME_COUNTER)

    def setUp(self):
        harness.private_display(self, (640, 200))

    def new_host(self):
        return harness.TestHost(self.env, self)

    def launch(self, arguments, **environment):
        return harness.Launched([str(harness.LINUX_EXE)] + arguments,
                                dict(self.env, **environment))

    def wait_drawn(self, host, launched, name):
        """Waits until the host's window shows a picture that is not its own background."""
        x, y, width, height = harness.window_geometry(self.env, host.window)
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            shot = harness.screenshot(self.env, harness.artifacts(name), crop=(x, y, width, height))
            if all(harness.pixel(shot, px, py) != MAGENTA
                   for px, py in ((2, 2), (width // 2, height // 2), (width - 3, height - 3))):
                self.assertTrue(harness.shows_clouds(shot), f"{name}: a flat picture, not the sky")
                return
            if launched.process.poll() is not None:
                self.fail(f"{name}: ended before drawing: " + launched.process.stderr.read())
            time.sleep(0.3)
        self.fail(f"{name}: nothing was drawn in the host's window")

    def assert_ends_on(self, launched, signal_number):
        self.assert_ends_with_zero(launched, lambda: launched.process.send_signal(signal_number))

    def test_sigusr2_leaves_it_drawing_and_sigusr1_ends_it(self):
        """xsecurelock's notes about its password prompt: SIGUSR2 when it opens (keep
        drawing), SIGUSR1 when it closes (end; the locker starts its saver again). The mark
        on the host goes with the copy."""
        host = self.new_host()
        with self.launch(["--window-id", str(host.window)]) as launched:
            self.wait_drawn(host, launched, "hosted-usr2.png")
            window = our_window(self.env, host.window)
            self.assertIsNotNone(window, "no GLFW property on the host while drawing")
            launched.process.send_signal(signal.SIGUSR2)
            frames = harness.frames_shown(self.env, 2, window)
            self.assertIsNone(launched.process.poll(), "SIGUSR2 ended the copy")
            self.assertGreaterEqual(frames, 3, "no frames drawn after SIGUSR2")
            self.assertEqual(host.ask("has-property"), "yes")
            self.assert_ends_on(launched, signal.SIGUSR1)
            self.assertEqual(host.ask("has-property"), "no", "the GLFW property stayed")

    def test_copies_side_by_side_draw_and_end_on_signals(self):
        """Two hosted copies and a preview run at once: the hosted ones neither take nor
        respect the single-instance marker. Each ends with exit code 0 on its signal."""
        first, second, third = self.new_host(), self.new_host(), self.new_host()
        with self.launch(["--root"], XSCREENSAVER_WINDOW=hex(first.window)) as by_variable, \
                self.launch(["/p", str(second.window)]) as preview, \
                self.launch(["--window-id", str(third.window)]) as by_switch:
            self.wait_drawn(first, by_variable, "hosted-root.png")
            self.wait_drawn(second, preview, "hosted-beside-preview.png")
            self.wait_drawn(third, by_switch, "hosted-window-id.png")
            top_level = harness.run(["xwininfo", "-root", "-children"], self.env).stdout
            self.assertNotIn('"Veltarion"', top_level, "a copy has a top-level window of its own")

            # Keys and buttons are the daemon's business.
            x, y, width, height = harness.window_geometry(self.env, third.window)
            harness.run(["xdotool", "mousemove", str(x + width // 2), str(y + height // 2),
                         "click", "1", "key", "space"], self.env)
            time.sleep(0.5)
            self.assertIsNone(by_switch.process.poll(), "a click or key ended a hosted copy")

            self.assert_ends_on(by_variable, signal.SIGTERM)
            self.assert_ends_on(by_switch, signal.SIGHUP)
            self.assert_ends_on(preview, signal.SIGINT)

    def test_a_close_request_ends_it_and_takes_the_mark_away(self):
        """Ended by its own loop (a close request for its window) rather than a signal."""
        host = self.new_host()
        with self.launch(["--window-id", str(host.window)]) as launched:
            self.wait_drawn(host, launched, "hosted-closed.png")
            window = our_window(self.env, host.window)
            self.assert_ends_with_zero(launched, lambda: harness.run(
                [str(harness.X11_CLOSE), str(window)], self.env, check=True), within=5)
            self.assertEqual(host.ask("has-property"), "no", "the GLFW property stayed")

    def test_an_input_only_host_is_refused_with_one_line(self):
        host = self.new_host()
        window = host.ask("input-only")
        result = subprocess.run([str(harness.LINUX_EXE), "--window-id", window], env=self.env,
                                capture_output=True, text=True, timeout=30)
        self.assertEqual(result.returncode, 0)
        self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)

    def test_ends_when_the_host_window_is_destroyed(self):
        host = self.new_host()
        with self.launch(["-window-id", hex(host.window)]) as launched:
            self.wait_drawn(host, launched, "hosted-destroyed.png")
            self.assert_ends_with_zero(
                launched, lambda: self.assertEqual(host.ask("destroy"), "destroyed"))

    def test_ends_when_the_x_server_goes_away(self):
        host = self.new_host()
        with self.launch(["-root"], XSCREENSAVER_WINDOW=str(host.window)) as launched:
            self.wait_drawn(host, launched, "hosted-server-lost.png")
            self.assert_ends_with_zero(launched, self.xvfb.stop, within=5)

    def count_frames(self, window, seconds):
        return harness.frames_shown(self.env, seconds, window)

    def test_keeps_to_the_host_window_however_long_it_runs(self):
        """Only full screen follows the monitors: a hosted copy keeps its place and size in
        the daemon's window while the monitor layout would have been read again and again."""
        host = self.new_host()
        with self.launch(["--window-id", str(host.window)]) as launched:
            self.wait_drawn(host, launched, "hosted-keeps-its-place.png")
            ours = our_window(self.env, host.window)
            self.assertGreater(self.count_frames(ours, LAYOUT_SPAN_SECONDS), 0)
            self.assertEqual(harness.window_geometry(self.env, ours),
                             harness.window_geometry(self.env, host.window))
            self.assertIsNone(launched.process.poll())

    def test_draws_nothing_while_the_host_window_is_unmapped(self):
        """The daemon unmaps its top-level (an ancestor of the window drawn into): frames
        stop and the copy uses next to no processor time; mapped again, it draws again."""
        host = self.new_host()
        with self.launch(["--window-id", str(host.window)]) as launched:
            self.wait_drawn(host, launched, "hosted-before-unmap.png")
            ours = our_window(self.env, host.window)
            self.assertGreater(self.count_frames(ours, 1), 0, "no frames while mapped")

            self.assertEqual(host.ask("unmap"), "unmapped")
            # The frame in flight may still land; after it, nothing.
            self.count_frames(ours, 0.5)
            before = harness.process_cpu_seconds(launched.process.pid)
            self.assertEqual(self.count_frames(ours, UNSEEN_SECONDS), 0,
                             "frames drawn into an unmapped window")
            used = harness.process_cpu_seconds(launched.process.pid) - before
            self.assertLess(used, UNSEEN_SECONDS * UNSEEN_CPU_SHARE,
                            f"{used:.2f} s of processor time while nothing was drawn")
            self.assertIsNone(launched.process.poll(), "an unmapped host must not end the copy")

            self.assertEqual(host.ask("map"), "mapped")
            self.assertGreaterEqual(self.count_frames(ours, 2), 3, "no frames once mapped again")
            self.assert_ends_on(launched, signal.SIGTERM)

    def test_bad_values_end_with_one_line(self):
        cases = [
            (["--window-id"], {}, "needs a window id"),
            (["--window-id", "abc"], {}, "is not a window id"),
            (["-window-id", "0x"], {}, "is not a window id"),
            (["--window-id", "123456789"], {}, "no window 123456789"),
            (["--root"], {"XSCREENSAVER_WINDOW": "garbage"}, "is not a window id"),
            (["-root"], {"XSCREENSAVER_WINDOW": "0x7fffff0"}, "no window"),
            (["/p", "123456789"], {}, "no window 123456789"),
            (["/p"], {}, "no window 0"),
        ]
        for arguments, environment, expected in cases:
            with self.subTest(arguments=arguments, environment=environment):
                result = subprocess.run([str(harness.LINUX_EXE)] + arguments,
                                        env=dict(self.env, **environment), capture_output=True,
                                        text=True, timeout=10)
                self.assertEqual(result.returncode, 0)
                self.assertEqual(result.stdout, "")
                lines = result.stderr.splitlines()
                self.assertEqual(len(lines), 1, result.stderr)
                self.assertIn(expected, lines[0])


class RootWithoutAWindow(OnX11, unittest.TestCase):
    """--root with no XSCREENSAVER_WINDOW is the plain full-screen saver, as /s: the story
    holds for it."""

    FULL_SCREEN = ("--root",)
    SCREEN = (640, 200)


class EndingAtOnce(screensaver_story.EndsWithZero, unittest.TestCase):
    """SIGTERM and SIGUSR1 end a copy with exit code 0 at once while it draws a large frame,
    hosted (the host's mark removed) or full screen."""

    END_SECONDS = END_SECONDS

    @classmethod
    def setUpClass(cls):
        harness.require(harness.LINUX_EXE, harness.TEST_HOST)

    def setUp(self):
        harness.private_display(self, LARGE)

    def wait_for_a_frame(self, launched, window):
        """Returns once a frame of the sky shows in `window`: the next one is then being
        drawn. (The window's background or the host's is one colour.)"""
        x, y, _, _ = harness.window_geometry(self.env, window)

        def sky_shown():
            shot = harness.screenshot(self.env, harness.artifacts("ending-at-once.png"),
                                      crop=(x, y, 64, 64))
            return harness.shows_clouds(shot)
        self.assertTrue(harness.poll_until(sky_shown, 120, launched.process), "no frame shown")

    def assert_ends_at_once(self, launched, signal_number):
        took = self.assert_ends_with_zero(
            launched, lambda: launched.process.send_signal(signal_number))
        print(f"\n{self.id()}: {signal.Signals(signal_number).name} ended it in {took:.3f} s",
              file=sys.stderr)

    def test_hosted(self):
        for signal_number in (signal.SIGTERM, signal.SIGUSR1):
            with self.subTest(signal=signal_number.name):
                host = harness.TestHost(self.env)
                try:
                    self.assertEqual(host.ask("resize %d %d" % LARGE), "resized")
                    with harness.Launched([str(harness.LINUX_EXE), "--window-id",
                                           str(host.window)], self.env) as launched:
                        window = harness.poll_until(lambda: our_window(self.env, host.window),
                                                    60, launched.process)
                        self.assertIsNotNone(window, "never attached to the host")
                        self.wait_for_a_frame(launched, host.window)
                        self.assert_ends_at_once(launched, signal_number)
                        self.assertEqual(host.ask("has-property"), "no")
                finally:
                    host.stop()

    def test_full_screen(self):
        with harness.Launched([str(harness.LINUX_EXE), "/s"], self.env) as launched:
            windows = harness.wait_for_windows(self.env, "^Veltarion$", 60, launched.process)
            self.assertEqual(len(windows), 1)
            self.wait_for_a_frame(launched, windows[0])
            self.assert_ends_at_once(launched, signal.SIGUSR1)


if __name__ == "__main__":
    unittest.main()
