"""veltarion-render as the checks outside the test suite use it: a PNG of the right size with
a picture in it, on both render paths, and clear usage errors."""

import tempfile
import unittest
from pathlib import Path

import harness

RENDER = harness.LINUX_BUILD / "veltarion-render"
SCREEN = (320, 240)


def png_size(path):
    """(width, height) from the PNG's header chunk."""
    data = Path(path).read_bytes()[:24]
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    return int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big")


class RenderTool(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        harness.require(RENDER)

    def setUp(self):
        self.xvfb = harness.Xvfb(*SCREEN).start()
        self.env = self.xvfb.env()
        self.folder = Path(tempfile.mkdtemp(prefix="veltarion-render-"))

    def tearDown(self):
        self.xvfb.stop()

    def render(self, *args, timeout=120):
        return harness.run([str(RENDER), *args], self.env, timeout=timeout)

    def test_frames_of_both_paths_are_pictures_of_the_asked_size(self):
        for label, extra in (("full", []), ("small", ["--small", "16"])):
            with self.subTest(label):
                out = self.folder / f"{label}.png"
                result = self.render("--time", "12.5", "--size", "48x32", *extra,
                                     "--out", str(out))
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(png_size(out), (48, 32))
                self.assertTrue(harness.shows_clouds(out), "a flat picture, not the sky")
                # The top row is sky far above the horizon, the bottom row is not.
                self.assertNotEqual(harness.pixel(out, 24, 0), harness.pixel(out, 24, 31))

    def test_usage_errors_exit_2_and_name_the_problem(self):
        cases = [
            ([], "required"),
            (["--time", "1", "--size", "48x32"], "required"),
            (["--time", "x", "--size", "48x32", "--out", "a.png"], "--time"),
            (["--time", "1", "--size", "48by32", "--out", "a.png"], "--size"),
            (["--time", "1", "--size", "0x32", "--out", "a.png"], "--size"),
            (["--time", "1", "--size", "48x32", "--small", "2048", "--out", "a.png"], "--small"),
            (["--time", "1", "--size", "48x32", "--out"], "needs a value"),
            (["--frobnicate", "1"], "unknown argument"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                result = self.render(*args, timeout=10)
                self.assertEqual(result.returncode, 2)
                self.assertIn(message, result.stderr)
                self.assertIn("usage:", result.stderr)


if __name__ == "__main__":
    unittest.main()
