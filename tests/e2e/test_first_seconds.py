"""The first seconds on a machine without a GPU: full screen at 1920x1080 on Mesa's software
renderer on one thread (harness.SLOW_RENDERER_ENV), where a full-resolution frame takes about
half a second or more, the screensaver settles on
the smallest square within a few frames of launch, as its diagnostic lines on standard error
(VELTARION_DIAGNOSTICS) show, and a key then ends it with exit code 0. The Linux program in
Xvfb, and the Windows one under Wine."""

import subprocess
import sys
import unittest

import harness

import test_windows_screensaver

SCREEN = (1920, 1080)
DECISION = r"Veltarion: window 1, 1920x1080: (\d+) of 10 periods, ([\d.]+) ms on average " \
           r"\(frame period\): (.*)"


class SettlesEarly:
    def assert_settles_early(self, lines):
        decided = lines.wait_for(self, DECISION)
        print(f"\n{decided.group(0)}", file=sys.stderr)
        periods, average = int(decided.group(1)), float(decided.group(2))
        self.assertGreaterEqual(periods, 1, "the first frame settles nothing")
        self.assertLess(periods, 4, decided.group(0))
        self.assertGreater(periods * average, 1000.0,
                           "decided before the periods summed past ten times 100 ms")
        self.assertEqual(decided.group(3), "square 256")


class LinuxFirstSeconds(SettlesEarly, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        harness.require(harness.LINUX_EXE)

    def setUp(self):
        harness.private_display(self, SCREEN, VELTARION_DIAGNOSTICS="1",
                                **harness.SLOW_RENDERER_ENV)

    def test_settles_on_the_smallest_square_within_a_few_frames(self):
        with harness.Launched([str(harness.LINUX_EXE), "/s"], self.env) as launched:
            self.assert_settles_early(
                harness.DiagnosticLines(launched.process.stderr))
            windows = harness.wait_for_windows(self.env, "^Veltarion$", process=launched.process)
            self.assertEqual(len(windows), 1)
            harness.run(["xdotool", "key", "--window", str(windows[0]), "space"], self.env)
            self.assertEqual(harness.wait_exit(launched.process, 30), 0)


class WindowsFirstSeconds(SettlesEarly, test_windows_screensaver.WineSession):
    @classmethod
    def start_display(cls):
        return harness.Xvfb(*SCREEN).start()

    def test_settles_on_the_smallest_square_within_a_few_frames(self):
        process = self.start(test_windows_screensaver.PROGRAM, "/s",
                             env=dict(self.env, VELTARION_DIAGNOSTICS="1",
                                      **harness.SLOW_RENDERER_ENV),
                             stderr=subprocess.PIPE, text=True)
        self.addCleanup(process.stderr.close)
        self.assert_settles_early(harness.DiagnosticLines(process.stderr))
        self.assert_ends_promptly(process, lambda: self.send("Veltarion", "key"))


if __name__ == "__main__":
    unittest.main()
