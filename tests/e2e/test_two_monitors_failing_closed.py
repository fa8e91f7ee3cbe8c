"""Full screen on two monitors where no OpenGL 2.0 context can be had (Mesa's version
override), for the Linux executable and for the Windows one under Wine: every monitor is
covered by a black window titled "Veltarion", no box appears, and one key ends them all with
exit code 0. The server is X.Org with the dummy driver, as in test_two_monitors."""

import unittest

import harness
import test_two_monitors
from test_two_monitors import OnTwoLinuxMonitors, TwoMonitorChecks
from test_windows_screensaver import WineSession

BELOW_OPENGL_2 = {"MESA_GL_VERSION_OVERRIDE": "1.1"}
BLACK = (0, 0, 0)


class BlackOnEveryMonitor(TwoMonitorChecks):
    def black_monitor_windows(self, process):
        """The black window of every monitor, in the monitors' order; fails on a box."""
        def every_monitor_black():
            self.assertEqual(harness.boxes_shown(self.env), [], "a box was shown")
            by_monitor = self.windows_by_monitor(harness.find_windows(self.env, "^Veltarion$"))
            if by_monitor is None:
                return None
            for x, y, width, height in self.server.monitors:
                shot = harness.screenshot(self.env, harness.artifacts(
                    f"{self.name}-black-at-{x}.png"), (x, y, width, height))
                if harness.image_stats(shot)[0] != 1 or harness.pixel(shot, 10, 10) != BLACK:
                    return None
            return by_monitor

        return self.wait_until(process, test_two_monitors.START_SECONDS, every_monitor_black,
                               lambda: "not every monitor was covered by a black window")


class LinuxTwoMonitorsWithoutOpenGL2(OnTwoLinuxMonitors, BlackOnEveryMonitor,
                                     unittest.TestCase):
    SERVER_ENV = BELOW_OPENGL_2

    @classmethod
    def setUpClass(cls):
        harness.require(harness.LINUX_EXE)

    def test_every_monitor_is_black_and_a_key_on_the_second_ends_all(self):
        with harness.Launched([str(harness.LINUX_EXE), "/s"], self.env) as launched:
            self.black_monitor_windows(launched.process)
            self.press_a_key_on_the_second_monitor()
            self.assert_all_end(launched.process)


class WindowsTwoMonitorsWithoutOpenGL2(BlackOnEveryMonitor, WineSession):
    name = "windows"
    # The same server and the same check that Wine lists both of its monitors.
    start_display = test_two_monitors.WindowsTwoMonitors.__dict__["start_display"]
    check_wine_displays = test_two_monitors.WindowsTwoMonitors.__dict__["check_wine_displays"]

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        harness.require(test_two_monitors.DISPLAY_CHECK)
        cls.check_wine_displays()

    def before_each_look(self):
        pass

    def test_every_monitor_is_black_and_one_key_ends_all(self):
        process = self.start(harness.WINDOWS_EXE, "/s", env={**self.env, **BELOW_OPENGL_2})
        self.black_monitor_windows(process)
        self.send("Veltarion", "key")
        self.assert_all_end(process)


if __name__ == "__main__":
    unittest.main()
