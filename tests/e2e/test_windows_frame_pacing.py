"""The Windows executable under Wine holds its frames as the Linux one does: Wine's GL on
Xvfb has no vertical sync, so the program's own timer keeps the window to about 60 frames a
second, counted on the X side through the DAMAGE extension. The power source comes from the
system's power status and its notifications: Wine's status cannot be changed here, so the
notification is written into the screensaver's power watch window as the system sends it
(the input helper's "battery" and "mains"), and the frames drop to about 30 and come back.
A key still ends it at once."""

import unittest

import harness
import test_windows_screensaver as saver
from test_frame_pacing import SMALL_SCREEN, RateChecks
from test_windows_power import POWER_WATCH

LEAST = 35  # a second, on mains: above the battery's 30, generous for Wine on a shared machine


class WindowsFramePacing(RateChecks, saver.WineSession):
    @classmethod
    def setUpClass(cls):
        harness.require(harness.FRAME_COUNTER)
        super().setUpClass()

    @classmethod
    def start_display(cls):
        """As small as the Linux program's: the cheaper each frame, the surer that a machine
        shared with other tests still draws the 60 a second that the cap lets through."""
        return harness.Xvfb(*SMALL_SCREEN).start()

    def rates(self, seconds):
        return [harness.frames_shown(self.env, seconds, self.window) / seconds]

    def tell_power_source(self, on_battery):
        source = "battery" if on_battery else "mains"
        self.assertIsNotNone(self.send(POWER_WATCH, source),
                             f'no window "{POWER_WATCH}" to tell {source}')

    def test_at_most_60_a_second_and_30_on_battery(self):
        process = self.launch("/s")
        self.wait_for_screensaver(process)
        self.window = harness.find_windows(self.env, "^Veltarion$")[0]
        self.assert_follows_the_power_source(self.tell_power_source, LEAST)
        self.assert_ends_promptly(process, lambda: self.send("Veltarion", "key"))


if __name__ == "__main__":
    unittest.main()
