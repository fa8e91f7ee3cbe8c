"""Several outputs whose frames are quick to draw (small outputs): every output's picture goes
on, on Mesa's llvmpipe and on zink over lavapipe. Windows drawing with one shared program set
the same time in it each frame, and Mesa then left all but one drawing with the uniforms of
an earlier frame: the picture stood still on one output. two_windows (tests/e2e/wayland/), a
window per output drawn through a program of its own, shows what the screensaver relies on."""

import unittest

import compositors
import harness
from test_wayland_sessions import WaylandChecks

# Small enough for a frame of a few milliseconds on llvmpipe, as on an idle machine.
OUTPUT = (96, 64)
TWO_WINDOWS = harness.LINUX_BUILD / "wayland" / "tests" / "e2e" / "wayland" / "two_windows"


def zink_variables():
    """zink over lavapipe; the compositor's runtime directory stays the program's."""
    driver = harness.zink_env()
    driver.pop("XDG_RUNTIME_DIR")
    return driver


def has_blue(picture):
    """two_windows draws with half blue; the compositor's background has none."""
    return harness.image_stats(picture)[1][2] > 64


DRIVERS = (("llvmpipe", dict), ("zink", zink_variables))


class FastFramesOnTwoOutputs(WaylandChecks, unittest.TestCase):
    """Headless sway with two small outputs side by side."""

    programs = ("sway", "swaymsg", "grim")

    def setUp(self):
        self.compositor = compositors.start_or_skip(compositors.Sway([OUTPUT, OUTPUT]))
        self.outputs = self.compositor.output_names()

    def tearDown(self):
        self.compositor.stop()

    def assert_every_output_goes_on(self, launched, name, shown):
        """Once `shown(picture)` holds for an output's picture, that picture keeps changing."""
        for output in self.outputs:
            def look():
                picture = self.compositor.screenshot(output, f"{name}-{output}.png")
                return picture if picture is not None and shown(picture) else None
            self.assertIsNotNone(harness.poll_until(look, 90, launched.process, interval=0.5),
                                 f"{output}: nothing drawn; {self.compositor.log_tail()}")
            self.assert_keeps_drawing(output, launched, f"{name}-moving-{output}")

    def test_the_flight_goes_on_on_every_output(self):
        for driver, variables in DRIVERS:
            with self.subTest(driver=driver):
                with self.compositor.launch(str(harness.LINUX_EXE), "/s",
                                            **variables()) as launched:
                    self.assert_hands_over(launched)
                    self.assert_every_output_goes_on(launched, f"flight-{driver}",
                                                     harness.shows_clouds)

    def test_windows_with_programs_of_their_own_all_draw(self):
        harness.require(TWO_WINDOWS)
        for driver, variables in DRIVERS:
            with self.subTest(driver=driver):
                with self.compositor.launch(str(TWO_WINDOWS), "--compat", "--share",
                                            "--program", "own", **variables()) as launched:
                    found = harness.poll_until(lambda: len(self.compositor.views()) == 2, 30,
                                               launched.process)
                    self.assertTrue(found, f"two windows expected: {self.compositor.views()}")
                    self.assert_every_output_goes_on(launched, f"two-windows-{driver}",
                                                     has_blue)


if __name__ == "__main__":
    unittest.main()
