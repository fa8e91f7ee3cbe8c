"""The Linux executable where it cannot draw the flight (Mesa's version override makes every
context older than OpenGL 2.0): no box, ever. Full screen shows a black window titled
"Veltarion" over the screen that a key or a button ends with code 0 like the flight; a
preview, or a daemon's window, shows one line saying why in the host's window and ends when
the host's window goes or a signal comes; the reason and GLFW's own error go to standard
error."""

import signal
import unittest

import harness
from test_linux_screensaver import OnX11

SCREEN = (320, 240)
BELOW_OPENGL_2 = {"MESA_GL_VERSION_OVERRIDE": "1.1"}
PREVIEW_SIZE = (152, 112)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
START_SECONDS = 20
PROMPT_SECONDS = 1.0


class WithoutOpenGL2(OnX11, unittest.TestCase):
    """The story with the black screen in place of the flight; a wheel turn or mouse motion
    ends nothing before a key either, and a plain launch ends on a key too."""

    END_SECONDS = PROMPT_SECONDS
    MOTION_FIRST = ("key", "button")

    def setUp(self):
        harness.private_display(self, SCREEN, **BELOW_OPENGL_2)

    def launches(self, kind):
        return [("/s",), ()] if kind == "key" else [("/s",)]

    def assert_no_box(self):
        self.assertEqual(harness.boxes_shown(self.env), [], "a box was shown")

    def after_ending(self, launched):
        errors = launched.process.stderr.read()
        self.assertIn("Veltarion: Needs OpenGL 2.0", errors)
        # GLFW's own error, which once came as a box captioned "Error".
        self.assertIn("Veltarion: Error: GLX", errors)

    def wait_for_flight(self, launched, count=1):
        """The black window over the screen, with no box."""
        windows = harness.wait_for_windows(self.env, "^Veltarion$", START_SECONDS,
                                           launched.process)
        self.assertEqual(len(windows), 1, "no black Veltarion window")
        self.assertEqual(harness.window_geometry(self.env, windows[0]), (0, 0, *SCREEN))
        shot = harness.screenshot(self.env, harness.artifacts("linux-failing-closed.png"))
        colours, _ = harness.image_stats(shot)
        self.assertEqual((colours, harness.pixel(shot, 160, 120)), (1, BLACK),
                         "the screen is not covered in black")
        self.assert_no_box()
        return windows


class HostWindowWithoutOpenGL2(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        harness.require(harness.LINUX_EXE, harness.TEST_HOST)

    def setUp(self):
        harness.private_display(self, SCREEN, **BELOW_OPENGL_2)
        self.host = harness.TestHost(self.env, self)
        self.preview_window = self.host.window

    def wait_line_shown(self, launched):
        """Waits until the host's window is black with white writing across its middle."""
        crop = harness.window_geometry(self.env, self.preview_window)
        shot_path = harness.artifacts("linux-failing-closed-preview.png")

        def line_shown():
            shot = harness.screenshot(self.env, shot_path, crop=crop)
            corners = {harness.pixel(shot, x, y)
                       for x, y in ((1, 1), (crop[2] - 2, crop[3] - 2))}
            middle = {harness.pixel(shot, x, crop[3] // 2 - 2)
                      for x in range(crop[2] // 4, 3 * crop[2] // 4)}
            return corners == {BLACK} and WHITE in middle

        self.assertTrue(harness.poll_until(line_shown, START_SECONDS, launched.process),
                        "no line in the host's window")
        self.assertEqual(harness.find_windows(self.env, "^(Error|Debug)$", only_visible=False),
                         [], "a box was shown")

    def test_a_preview_shows_why_and_ends_when_the_host_window_is_destroyed(self):
        with harness.Launched([str(harness.LINUX_EXE), "/p", str(self.preview_window)],
                              self.env) as launched:
            self.wait_line_shown(launched)
            self.assertEqual(self.host.ask("size"), "%d %d" % PREVIEW_SIZE)
            harness.assert_ends_promptly(
                self, launched.process,
                lambda: self.assertEqual(self.host.ask("destroy"), "destroyed"), PROMPT_SECONDS)
            self.assertIn("Veltarion: Needs OpenGL 2.0", launched.process.stderr.read())

    def test_a_daemons_window_shows_why_until_the_daemon_ends_it(self):
        with harness.Launched([str(harness.LINUX_EXE), "--window-id", str(self.preview_window)],
                              self.env) as launched:
            self.wait_line_shown(launched)
            harness.assert_ends_promptly(
                self, launched.process, lambda: launched.process.send_signal(signal.SIGTERM),
                PROMPT_SECONDS)
            self.assertEqual(self.host.ask("children"), "0", "the line's window stayed behind")


if __name__ == "__main__":
    unittest.main()
