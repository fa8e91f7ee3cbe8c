"""The frame counter the monitor tests read: a window that draws without pause counts frames
in every span, however soon after the counter starts its first frame comes, and a window
that stops drawing counts none."""

import os
import signal
import unittest

import harness

PAINTER = harness.LINUX_BUILD / "tests" / "e2e" / "veltarion-x11-painter"
SPANS = 30  # short counts in a row: a frame racing the counter's start shows up in a few
SPAN_SECONDS = 0.2


class FrameCounter(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        harness.require(harness.FRAME_COUNTER)
        harness.require(PAINTER)

    def setUp(self):
        self.xvfb = harness.Xvfb().start()
        self.env = self.xvfb.env()
        self.painter = harness.Launched([str(PAINTER)], self.env)
        self.window = int(self.painter.process.stdout.readline())

    def tearDown(self):
        self.painter.__exit__(None, None, None)
        self.xvfb.stop()

    def counts(self, spans):
        return [harness.frames_shown(self.env, SPAN_SECONDS, self.window) for _ in range(spans)]

    def test_a_window_drawing_all_the_time_counts_frames_in_every_span(self):
        counts = self.counts(SPANS)
        self.assertNotIn(0, counts, f"frames counted per span: {counts}")

    def test_a_window_that_stopped_drawing_counts_none(self):
        os.kill(self.painter.process.pid, signal.SIGSTOP)
        try:
            self.counts(1)  # a frame sent just before the stop may still be on its way
            self.assertEqual(self.counts(3), [0, 0, 0])
        finally:
            os.kill(self.painter.process.pid, signal.SIGCONT)


if __name__ == "__main__":
    unittest.main()
