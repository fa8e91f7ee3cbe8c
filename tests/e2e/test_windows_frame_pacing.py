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
from test_frame_pacing import BATTERY_MOST, MAINS_MOST, RateChecks
from test_windows_power import POWER_WATCH

LEAST = 35  # a second, on mains: above the battery's 30, generous for Wine on a shared machine


class WindowsFramePacing(RateChecks, saver.WineSession):
    @classmethod
    def setUpClass(cls):
        harness.require(harness.FRAME_COUNTER)
        super().setUpClass()

    def rates(self, seconds):
        return [harness.frames_shown(self.env, seconds, self.window) / seconds]

    def test_at_most_60_a_second_and_30_on_battery(self):
        process = self.launch("/s")
        self.wait_for_screensaver(process)
        self.window = harness.find_windows(self.env, "^Veltarion$")[0]
        self.assert_at_most(MAINS_MOST, LEAST)
        for source, most, least in (("battery", BATTERY_MOST, 1), ("mains", MAINS_MOST, LEAST),
                                    ("battery", BATTERY_MOST, 1)):
            with self.subTest(source=source):
                self.assertIsNotNone(self.send(POWER_WATCH, source),
                                     f'no window "{POWER_WATCH}" to tell {source}')
                if source == "battery":
                    self.assert_settles_at_most(most, least)
                else:
                    self.assert_settles_at_least(least, most)
        self.assert_ends_promptly(process, lambda: self.send("Veltarion", "key"))


if __name__ == "__main__":
    unittest.main()
