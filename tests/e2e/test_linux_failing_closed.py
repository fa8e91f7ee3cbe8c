"""The Linux executable where it cannot draw the flight (Mesa's version override makes every
context older than OpenGL 2.0): no box, ever. Full screen shows a black window titled
"Veltarion" over the screen that a key or a button ends with code 0 like the flight; a
preview, or a daemon's window, shows one line saying why in the host's window and ends when
the host's window goes or a signal comes; the reason and GLFW's own error go to standard
error."""

import signal
import time
import unittest

import harness

SCREEN = (320, 240)
BELOW_OPENGL_2 = {"MESA_GL_VERSION_OVERRIDE": "1.1"}
PREVIEW_SIZE = (152, 112)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
START_SECONDS = 20
PROMPT_SECONDS = 1.0


class WithoutOpenGL2(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        harness.require(harness.LINUX_EXE)

    def setUp(self):
        harness.private_display(self, SCREEN, **BELOW_OPENGL_2)

    def launch(self, *args):
        return harness.Launched([str(harness.LINUX_EXE), *args], self.env)

    def assert_no_box(self):
        self.assertEqual(harness.boxes_shown(self.env), [], "a box was shown")

    def assert_ends_promptly(self, launched, action):
        harness.assert_ends_promptly(self, launched.process, action, within=PROMPT_SECONDS)

    def assert_reason_on_standard_error(self, launched):
        errors = launched.process.stderr.read()
        self.assertIn("Veltarion: Needs OpenGL 2.0", errors)
        # GLFW's own error, which once came as a box captioned "Error".
        self.assertIn("Veltarion: Error: GLX", errors)

    def wait_black_screen(self, launched):
        windows = harness.wait_for_windows(self.env, "^Veltarion$", START_SECONDS,
                                           launched.process)
        self.assertEqual(len(windows), 1, "no black Veltarion window")
        self.assertEqual(harness.window_geometry(self.env, windows[0]), (0, 0, *SCREEN))
        shot = harness.screenshot(self.env, harness.artifacts("linux-failing-closed.png"))
        colours, _ = harness.image_stats(shot)
        self.assertEqual((colours, harness.pixel(shot, 160, 120)), (1, BLACK),
                         "the screen is not covered in black")
        self.assert_no_box()
        return windows[0]

    def test_full_screen_is_black_with_no_box_and_ends_like_the_flight(self):
        # Without a window manager the keyboard follows the pointer.
        press_key = ["xdotool", "mousemove", "160", "120", "key", "a"]
        click = ["xdotool", "mousemove", "160", "120", "click", "1"]
        for args, ending in ((["/s"], press_key), (["/s"], click), ([], press_key)):
            with self.subTest(args=args, ending=ending[-1]), self.launch(*args) as launched:
                self.wait_black_screen(launched)
                harness.run(["xdotool", "mousemove", "100", "100", "click", "4"], self.env)
                time.sleep(0.3)  # a wheel turn is not a button: it must still run after it
                self.assertIsNone(launched.process.poll(), "a wheel turn ended it")
                self.assert_ends_promptly(launched, lambda: harness.run(ending, self.env))
                self.assert_reason_on_standard_error(launched)

    def test_a_close_request_ends_the_black_screen(self):
        harness.require(harness.X11_CLOSE)
        with self.launch("/s") as launched:
            window = self.wait_black_screen(launched)
            self.assert_ends_promptly(launched, lambda: harness.run(
                [str(harness.X11_CLOSE), str(window)], self.env))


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
