"""The Windows executable under Wine where no OpenGL 2.0 context can be had (Mesa's version
override below 2.0, as Windows' own 1.1 renderer gives): no box, ever. At /s and plain
launches a black window titled "Veltarion" covers the screen and a key or a button ends it
with code 0 like the flight; a preview shows one line saying why inside the host's window
and ends when the host disables or destroys its window, or closes or quits the child window
that holds the line. The reason, and GLFW's own error
that once came as a box captioned "Error", go to the debugger's output, which Wine writes to
standard error with WINEDEBUG=warn+debugstr."""

import unittest

import harness
from test_windows_screensaver import FIRST_START_SECONDS, PREVIEW_SIZE, SCREEN, OnWine, \
    TestHost, WineSession

BELOW_OPENGL_2 = {"MESA_GL_VERSION_OVERRIDE": "1.1"}
BLACK = (0, 0, 0)
LINE = "Needs OpenGL 2.0"


class WindowsWithoutOpenGL2(OnWine, WineSession):
    """The story with the black screen in place of the flight; mouse motion ends nothing
    before a key either, and a plain launch ends on a key too."""

    MOTION_FIRST = ("key", "button")

    def launches(self, kind):
        return [("/s",), ()] if kind == "key" else [("/s",)]

    def wait_for_flight(self, launched, count=1):
        self.wait_black_screen(launched.process)
        info = self.window_info("Veltarion")
        self.assertEqual((info["count"], info["client"]), (1, SCREEN))

    def after_ending(self, launched):
        self.assert_reason_in_the_debugger_output()

    def launch(self, *args):
        self.debugger_output = harness.artifacts("windows-failing-closed-debugger.log")
        with open(self.debugger_output, "w") as log:
            return self.start(harness.WINDOWS_EXE, *args, stderr=log,
                              env={**self.env, **BELOW_OPENGL_2, "WINEDEBUG": "warn+debugstr"})

    def assert_reason_in_the_debugger_output(self):
        output = self.debugger_output.read_text(errors="replace")
        self.assertIn("Veltarion: Needs OpenGL 2.0", output)
        self.assertIn("Veltarion: Error: WGL", output)

    def wait_black_screen(self, process):
        """The black window over the screen, once Wine shows it; fails on a box."""
        def black_screen():
            self.assert_no_box()
            windows = harness.find_windows(self.env, "^Veltarion$")
            if not windows:
                return None
            try:
                geometry = harness.window_geometry(self.env, windows[0])
                shot = harness.screenshot(self.env, harness.artifacts("windows-failing-closed.png"))
                colours, _ = harness.image_stats(shot)
            except (KeyError, OSError, RuntimeError):
                return None  # the window went away or is not mapped yet
            if geometry != (0, 0, *SCREEN) or colours != 1:
                return None
            return harness.pixel(shot, SCREEN[0] // 2, SCREEN[1] // 2) == BLACK
        self.assertTrue(harness.poll_until(black_screen, FIRST_START_SECONDS, process, 0.5),
                        "no black full-screen Veltarion window")
        self.assert_no_box()

    def test_a_preview_shows_why_and_ends_as_a_preview_does(self):
        for command, answer in (("disable", "disabled"), ("destroy", "destroyed"),
                                ("close-preview", "close sent"), ("quit-preview", "quit posted")):
            with self.subTest(host_does=command):
                host = TestHost(self)
                preview = self.launch("/p", str(host.handle))

                def line_shown():
                    self.assert_no_box()
                    texts = self.send("Veltarion Test Host", "text") or ""
                    return LINE in texts.splitlines()
                self.assertTrue(harness.poll_until(line_shown, FIRST_START_SECONDS, preview, 0.5),
                                "no line in the preview")
                self.assertEqual(host.ask("size"), "size: %dx%d" % PREVIEW_SIZE)
                self.assertEqual(self.window_info("Veltarion")["count"], 0,
                                 "a preview opens no window of its own")
                self.assertEqual(host.ask("children"), "children: 1",
                                 "the line's window alone, no preview window left beneath it")
                self.assert_ends_promptly(
                    preview, lambda: self.assertEqual(host.ask(command), answer))
                self.assert_reason_in_the_debugger_output()
                self.restart_wine()


if __name__ == "__main__":
    unittest.main()
