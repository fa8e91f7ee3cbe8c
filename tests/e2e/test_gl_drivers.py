"""The Linux programs on Mesa's other OpenGL drivers and on imitations of older ones: zink over
lavapipe and softpipe draw the picture llvmpipe draws; a driver that reports OpenGL 2.1, with
ARB or only EXT framebuffer objects or none, with or without float textures, draws the same
pixels through the older calls, makes no OpenGL error, and the screensaver still reaches its
square where it can."""

import subprocess
import tempfile
import time
import unittest
from pathlib import Path

import harness

RENDER = harness.LINUX_BUILD / "veltarion-render"
# A 2.1 driver with framebuffer objects and float textures through ARB extensions.
OPENGL_2_1 = {"MESA_GL_VERSION_OVERRIDE": "2.1"}
# A 2.1 driver with only GL_EXT_framebuffer_object and no float textures.
OPENGL_2_1_EXT = {"MESA_GL_VERSION_OVERRIDE": "2.1",
                  "MESA_EXTENSION_OVERRIDE": "-GL_ARB_framebuffer_object -GL_ARB_texture_float"}
# A 2.1 driver with no framebuffer object at all (Mesa refuses to drop the EXT one, and then
# leaves it and texture storage out of the list).
OPENGL_2_1_BARE = {"MESA_GL_VERSION_OVERRIDE": "2.1",
                   "MESA_EXTENSION_OVERRIDE":
                   "-GL_ARB_framebuffer_object -GL_EXT_framebuffer_object -GL_ARB_texture_float"}
NO_SQUARE_NOTICE = "this OpenGL driver offers no framebuffer objects"
NO_FLOAT_NOTICE = "this OpenGL driver offers no float textures"
# The largest difference from llvmpipe, in 8-bit steps, measured: zink over lavapipe 1,
# softpipe 2 (its own texture filtering and arithmetic).
ZINK_TOLERANCE = 1
SOFTPIPE_TOLERANCE = 2
SQUARE_SECONDS = 180  # full-resolution frames of 1024 x 768 on a shared software renderer


def mesa_errors(stderr):
    return [line for line in stderr.splitlines()
            if any(marker in line for marker in harness.MESA_ERROR_MARKERS)]


class RenderToolOnDrivers(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        harness.require(RENDER)
        cls.xvfb = harness.Xvfb(640, 480).start()
        cls.folder = Path(tempfile.mkdtemp(prefix="veltarion-drivers-"))

    @classmethod
    def tearDownClass(cls):
        cls.xvfb.stop()

    def render(self, name, size, *args, driver=None, expect_code=0):
        """Renders at 33 s (a cloud before the low sun); the picture's path and stderr."""
        out = self.folder / f"{name}.png"
        env = self.xvfb.env(**harness.MESA_ERRORS_ENV, **(driver or {}))
        result = harness.run([str(RENDER), "--time", "33", "--size", size, *args,
                              "--out", str(out)], env, timeout=300)
        self.assertEqual(result.returncode, expect_code, result.stderr)
        self.assertEqual(mesa_errors(result.stderr), [], f"{name}: OpenGL errors")
        return out, result.stderr

    def test_zink_draws_what_llvmpipe_draws_on_both_paths(self):
        for label, args in (("full", ()), ("square", ("--small", "256"))):
            with self.subTest(label):
                ours, _ = self.render(f"llvmpipe-{label}", "320x180", *args)
                zink, _ = self.render(f"zink-{label}", "320x180", *args,
                                      driver=harness.zink_env())
                self.assertLessEqual(harness.peak_difference(ours, zink), ZINK_TOLERANCE)
                self.assertTrue(harness.shows_clouds(zink), "zink drew no clouds")

    def test_softpipe_draws_what_llvmpipe_draws_in_a_small_window(self):
        ours, _ = self.render("llvmpipe-small-window", "96x64")
        soft, _ = self.render("softpipe-small-window", "96x64", driver=harness.SOFTPIPE_ENV)
        self.assertLessEqual(harness.peak_difference(ours, soft), SOFTPIPE_TOLERANCE)

    def test_older_drivers_draw_the_same_pixels_and_say_what_they_lack_once(self):
        newest_full, stderr = self.render("newest-full", "200x120")
        self.assertNotIn("Veltarion:", stderr, "a current driver needs no notice")
        newest_square, _ = self.render("newest-square", "200x120", "--small", "256")

        old_full, stderr = self.render("2.1-full", "200x120", driver=OPENGL_2_1)
        self.assertNotIn("Veltarion:", stderr)
        old_square, _ = self.render("2.1-square", "200x120", "--small", "256", driver=OPENGL_2_1)
        self.assertEqual(harness.peak_difference(newest_full, old_full), 0)
        self.assertEqual(harness.peak_difference(newest_square, old_square), 0)

        ext_full, stderr = self.render("2.1-ext-full", "200x120", driver=OPENGL_2_1_EXT)
        ext_square, _ = self.render("2.1-ext-square", "200x120", "--small", "256",
                                    driver=OPENGL_2_1_EXT)
        self.assertEqual(harness.peak_difference(newest_full, ext_full), 0)
        self.assertEqual(harness.peak_difference(newest_square, ext_square), 0)
        self.assertNotIn(NO_SQUARE_NOTICE, stderr)
        self.assertEqual(stderr.count(NO_FLOAT_NOTICE), 1, stderr)

        bare_full, stderr = self.render("2.1-bare-full", "200x120", driver=OPENGL_2_1_BARE)
        self.assertEqual(harness.peak_difference(newest_full, bare_full), 0,
                         "16-bit noise must give the float noise's picture")
        self.assertEqual(stderr.count(NO_SQUARE_NOTICE), 1, stderr)
        self.assertEqual(stderr.count(NO_FLOAT_NOTICE), 1, stderr)
        # Without the square there is no picture of it to give.
        _, stderr = self.render("2.1-bare-square", "200x120", "--small", "256",
                                driver=OPENGL_2_1_BARE, expect_code=1)
        self.assertIn("cannot give the off-screen square", stderr)


class ScreensaverOnDrivers(unittest.TestCase):
    """The screensaver itself, full screen at 1024 x 768, where llvmpipe on one thread
    (harness.SLOW_RENDERER_ENV) is too slow for full resolution: it must move to its square,
    draw clouds there and keep drawing."""

    SCREEN = (1024, 768)

    @classmethod
    def setUpClass(cls):
        harness.require(harness.LINUX_EXE)
        harness.require(harness.FRAME_COUNTER)

    def setUp(self):
        self.xvfb = harness.Xvfb(*self.SCREEN).start()

    def tearDown(self):
        self.xvfb.stop()

    def flies_through_the_square(self, name, driver):
        env = self.xvfb.env(**{"XDG_RUNTIME_DIR": harness.private_runtime_dir(),
                               **harness.MESA_ERRORS_ENV, **harness.SLOW_RENDERER_ENV,
                               **driver})
        with harness.Launched([str(harness.LINUX_EXE), "/s"], env) as launched:
            shot = harness.artifacts(f"drivers-{name}.png")

            def square_shown():
                harness.screenshot(env, shot)
                return harness.shows_clouds(shot) and harness.paired_columns_share(shot) > 0.999

            self.assertTrue(harness.poll_until(square_shown, SQUARE_SECONDS, launched.process,
                                               interval=1.0),
                            f"{name}: no blocky picture of clouds (the square) on the screen")
            window = harness.find_windows(env, "^Veltarion$")[0]
            self.assertGreaterEqual(harness.frames_shown(env, 3, window), 2,
                                    f"{name}: the square is not redrawn")
            harness.run(["xdotool", "mousemove", "512", "384"], env)
            harness.run(["xdotool", "key", "a"], env)
            self.assertEqual(harness.wait_exit(launched.process, 30), 0)
            stderr = launched.process.stderr.read()
            self.assertEqual(mesa_errors(stderr), [], f"{name}: OpenGL errors")

    def test_an_opengl_2_1_driver_with_only_the_ext_framebuffer_object_reaches_the_square(self):
        self.flies_through_the_square("opengl-2.1-ext", OPENGL_2_1_EXT)

    def test_zink_reaches_the_square(self):
        self.flies_through_the_square("zink", harness.zink_env())


if __name__ == "__main__":
    unittest.main()
