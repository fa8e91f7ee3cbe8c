"""The Windows executable under Wine on a driver that reports OpenGL 2.1 (Mesa's version
override; Wine hands OpenGL to Mesa): full screen at 1024 x 768, where llvmpipe on one thread
(harness.SLOW_RENDERER_ENV) is too slow for full resolution, it reaches its square through the older calls, draws clouds there and keeps
drawing, and a key still ends it."""

import time
import unittest

import harness
from test_windows_screensaver import WineSession

SCREEN = (1024, 768)
OPENGL_2_1 = {"MESA_GL_VERSION_OVERRIDE": "2.1"}
SQUARE_SECONDS = 240  # Wine's start and full-resolution frames on a shared software renderer


class WindowsOnAnOpenGL21Driver(WineSession):
    @classmethod
    def start_display(cls):
        return harness.Xvfb(*SCREEN).start()

    def test_reaches_the_square_and_flies_on(self):
        driver = {**OPENGL_2_1, **harness.SLOW_RENDERER_ENV}
        process = self.start(harness.WINDOWS_EXE, "/s", env={**self.env, **driver})
        self.wait_for_screensaver(process, timeout=SQUARE_SECONDS)
        window = harness.find_windows(self.env, "^Veltarion$")[0]
        crop = harness.window_geometry(self.env, window)
        shot = harness.artifacts("windows-opengl-2.1.png")

        def square_shown():
            self.assert_no_box()
            harness.screenshot(self.env, shot, crop)
            return harness.shows_clouds(shot) and harness.paired_columns_share(shot) > 0.999

        started = time.monotonic()
        self.assertTrue(harness.poll_until(square_shown, SQUARE_SECONDS, process, interval=1.0),
                        "no blocky picture of clouds (the square) on the screen")
        print(f"  the square after {time.monotonic() - started:.0f} s of frames")
        self.assertGreaterEqual(harness.frames_shown(self.env, 3, window), 2,
                                "the square is not redrawn")
        self.assert_ends_promptly(process, lambda: self.send("Veltarion", "key"))


if __name__ == "__main__":
    unittest.main()
