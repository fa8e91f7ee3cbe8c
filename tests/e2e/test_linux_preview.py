"""The Linux executable as a preview inside a host's window: it draws there at the host's
size and ends when the host's window goes away."""

import time
import unittest

import harness

# The same program under the address sanitizer (scripts/build asan): a host that destroys its
# window mid-frame once made the software renderer size its buffers from garbage, which only
# the sanitizer's build shows each time.
SANITIZED_EXE = harness.BUILD / "linux-asan" / "veltarion"
PREVIEW_SIZE = (152, 112)
MAGENTA = (255, 0, 255)  # the host's own background


class Preview(unittest.TestCase):
    program = harness.LINUX_EXE
    program_env = {}

    @classmethod
    def setUpClass(cls):
        harness.require(cls.program, harness.TEST_HOST)

    def setUp(self):
        harness.private_display(self, **self.program_env)
        self.host = harness.TestHost(self.env, self)
        self.preview_window = self.host.window

    def wait_attached(self, launched):
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            if self.host.ask("has-property") == "yes":
                return
            self.assertIsNone(launched.process.poll(), "the preview ended before attaching")
            time.sleep(0.1)
        self.fail("the preview never attached to the host's window")

    def wait_drawn(self, launched):
        """Waits for the first frame (the shader compiles first), returns a screenshot."""
        x, y, width, height = harness.window_geometry(self.env, self.preview_window)
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            shot = harness.screenshot(self.env, harness.artifacts("linux-preview.png"),
                                      crop=(x, y, width, height))
            if all(harness.pixel(shot, px, py) != MAGENTA
                   for px, py in ((2, 2), (width // 2, height // 2), (width - 3, height - 3))):
                return shot
            self.assertIsNone(launched.process.poll(), "the preview ended before drawing")
            time.sleep(0.2)
        self.fail("nothing was drawn in the host's window")

    def launch_preview(self):
        return harness.Launched([str(self.program), "/p", str(self.preview_window)], self.env)

    def test_draws_in_the_host_window_at_its_size(self):
        with self.launch_preview() as launched:
            self.wait_attached(launched)
            shot = self.wait_drawn(launched)
            self.assertEqual(self.host.ask("size"), "%d %d" % PREVIEW_SIZE)
            _, _, width, height = harness.window_geometry(self.env, self.preview_window)
            self.assertEqual((width, height), PREVIEW_SIZE, "the host's window was resized")
            self.assertTrue(harness.shows_clouds(shot),
                            "the preview shows a flat picture, not the sky")
            self.assertIsNone(launched.process.poll())

    def test_ends_when_the_host_window_is_destroyed(self):
        with self.launch_preview() as launched:
            self.wait_attached(launched)
            self.wait_drawn(launched)
            harness.assert_ends_promptly(
                self, launched.process,
                lambda: self.assertEqual(self.host.ask("destroy"), "destroyed"), within=1.0)

    def test_a_second_preview_is_refused_while_one_runs(self):
        with self.launch_preview() as first:
            self.wait_attached(first)
            with self.launch_preview() as second:
                self.assertEqual(harness.wait_exit(second.process, 5), 0)
            self.assertIsNone(first.process.poll())


class PreviewUnderSanitizer(Preview):
    """The same stories, where any bad memory access ends the program with 1 at once. It
    never frees what lives until exit, so leaks are not looked for."""
    program = SANITIZED_EXE
    program_env = {"ASAN_OPTIONS": "detect_leaks=0"}


if __name__ == "__main__":
    unittest.main()
