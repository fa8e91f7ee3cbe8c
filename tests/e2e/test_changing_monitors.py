"""Full screen on the dummy X.Org server while the monitors change, for the Linux executable
and for the Windows one under Wine: the two outputs of a mirrored setup share one window; a
monitor switched off while the flight runs loses its window while the other window keeps
drawing and input still ends everything with exit code 0; a monitor switched on again gets a
window of its own; when the primary monitor goes, its window moves onto the one left. On Linux
also: mirroring switched on closes the second window, switched off gives the second monitor a
window again, windows follow monitors that change places, and a window whose size changes
(moved onto a monitor of another size, or its monitor given another mode) measures its speed
again and decides its resolution again, which the program's diagnostic lines on standard
error (VELTARION_DIAGNOSTICS) show.
"""

import sys
import unittest

import harness

import test_two_monitors
import test_windows_screensaver
from test_two_monitors import dummy_xorg

MONITOR = dummy_xorg.MONITOR_SIZE
MODE = f"{MONITOR[0]}x{MONITOR[1]}"
LEFT = (0, 0, *MONITOR)
RIGHT = (MONITOR[0], 0, *MONITOR)
CHANGE_SECONDS = 60  # a changed monitor's window opens or closes within this
CHOICE = r"(full resolution|square \d+)"


class ChangingMonitorChecks(test_two_monitors.TwoMonitorChecks):
    """The checks both executables share; the subclasses start the program and send input."""

    def visible_windows(self):
        return harness.find_windows(self.env, "^Veltarion$")

    def wait_for_window_count(self, process, count):
        def windows_if_counted():
            windows = self.visible_windows()
            return windows if len(windows) == count else None

        return self.wait_until(process, CHANGE_SECONDS, windows_if_counted,
                               lambda: f"expected {count} Veltarion windows after "
                                       f"{CHANGE_SECONDS} s, found {len(self.visible_windows())}")

    def check_mirrored_outputs_share_one_window(self, process):
        # Every window is open before the first frame is drawn.
        self.wait_until(process, test_two_monitors.START_SECONDS,
                        lambda: self.shows_clouds(LEFT, quietly=True),
                        lambda: "the mirrored monitors never showed the flight")
        self.assertEqual(len(self.visible_windows()), 1, "mirrored outputs share one window")
        counts = self.count_frames(self.visible_windows())
        self.assertGreaterEqual(counts[0], test_two_monitors.MIN_FRAMES)

    def check_monitor_off_and_on_again(self, process):
        windows = self.check_flight_on_every_monitor(process)
        self.server.change_monitors([LEFT], "--output", "DUMMY1", "--off")
        remaining = self.wait_for_window_count(process, 1)
        self.assertEqual(remaining, windows[:1], "the left monitor's window stays")
        self.assertGreaterEqual(self.count_frames(remaining)[0], test_two_monitors.MIN_FRAMES,
                                "the remaining window keeps drawing")
        self.shows_clouds(LEFT)

        self.server.change_monitors([LEFT, RIGHT], "--output", "DUMMY1", "--mode", MODE,
                                    "--right-of", "DUMMY0")
        again = self.monitor_windows(process)
        self.assertEqual(again[0], windows[0])
        counts = self.count_frames(again)
        self.assertGreaterEqual(min(counts), test_two_monitors.MIN_FRAMES)

    def mirror(self):
        """Shows the second output as a copy of the first, as a "Duplicate" setting does."""
        self.server.change_monitors([LEFT, LEFT], "--output", "DUMMY1", "--same-as", "DUMMY0")

    def check_mirroring_switched_on(self, process):
        windows = self.check_flight_on_every_monitor(process)
        self.mirror()
        self.assertEqual(self.wait_for_window_count(process, 1), windows[:1],
                         "the primary window covers both mirrored monitors, the other closes")
        self.assertGreaterEqual(self.count_frames(windows[:1])[0], test_two_monitors.MIN_FRAMES)
        self.shows_clouds(LEFT)

    def check_mirroring_switched_off(self, process):
        self.check_mirrored_outputs_share_one_window(process)
        self.server.change_monitors([LEFT, RIGHT], "--output", "DUMMY1", "--mode", MODE,
                                    "--right-of", "DUMMY0")
        windows = self.monitor_windows(process)
        self.assertGreaterEqual(min(self.count_frames(windows)), test_two_monitors.MIN_FRAMES)

    def check_monitors_change_places(self, process):
        windows = self.check_flight_on_every_monitor(process)
        # The same two areas, so the server's list looks alike: each window must follow its
        # own monitor across.
        harness.run(["xrandr", "--output", "DUMMY1", "--left-of", "DUMMY0"], self.env,
                    timeout=30, check=True)
        self.wait_until(process, CHANGE_SECONDS,
                        lambda: self.windows_by_monitor(windows) == windows[::-1],
                        lambda: "the windows did not follow their monitors to their new places")
        self.assertEqual(self.monitor_windows(process), windows[::-1])
        self.assertGreaterEqual(min(self.count_frames(windows)), test_two_monitors.MIN_FRAMES)

    def check_primary_monitor_off(self, process):
        windows = self.check_flight_on_every_monitor(process)
        # xrandr shrinks the screen: the monitor left on moves to its left edge.
        self.server.change_monitors([LEFT], "--output", "DUMMY0", "--off")
        self.assertEqual(self.wait_for_window_count(process, 1), windows[:1],
                         "the primary window moves onto the remaining monitor, whose own "
                         "window closes")
        moved = self.monitor_windows(process)
        self.assertGreaterEqual(self.count_frames(moved)[0], test_two_monitors.MIN_FRAMES)


class LinuxChangingMonitors(test_two_monitors.OnTwoLinuxMonitors, ChangingMonitorChecks,
                            unittest.TestCase):
    name = "linux-changing"
    setUpClass = test_two_monitors.LinuxTwoMonitors.setUpClass

    def press_key(self, monitor):
        # Without a window manager the keyboard follows the pointer.
        x, y, width, height = monitor
        harness.run(["xdotool", "mousemove", str(x + width // 2), str(y + height // 2)],
                    self.env)
        harness.run(["xdotool", "key", "a"], self.env)

    def fly(self, check, key_on):
        """Starts the screensaver, runs `check` on it, then requires that a key on the
        monitor `key_on` ends every window with exit code 0."""
        with harness.Launched([str(harness.LINUX_EXE), "/s"], self.env) as launched:
            check(launched.process)
            self.press_key(key_on)
            self.assert_all_end(launched.process)

    def test_mirrored_outputs_share_one_window(self):
        self.mirror()
        self.fly(self.check_mirrored_outputs_share_one_window, LEFT)

    def test_a_monitor_switched_off_and_on_again(self):
        self.fly(self.check_monitor_off_and_on_again, RIGHT)

    def test_the_primary_monitor_switched_off(self):
        self.fly(self.check_primary_monitor_off, LEFT)

    def test_mirroring_switched_on_and_off_while_running(self):
        self.fly(self.check_mirroring_switched_on, LEFT)
        self.mirror()
        self.fly(self.check_mirroring_switched_off, RIGHT)

    def test_windows_follow_monitors_that_change_places(self):
        self.fly(self.check_monitors_change_places, LEFT)

    def test_with_every_monitor_off_the_primary_waits_hidden_and_comes_back(self):
        """No monitor left: the primary window is not left on the desktop but waits, hidden;
        the next monitor switched on gets it back, full screen."""
        with harness.Launched([str(harness.LINUX_EXE), "/s"], self.env) as launched:
            windows = self.check_flight_on_every_monitor(launched.process)
            self.server.change_monitors([], "--output", "DUMMY0", "--off", "--output", "DUMMY1",
                                        "--off")
            # GLFW puts a window whose monitor goes onto the desktop: the primary one must not
            # stay there, shown.
            self.wait_until(launched.process, CHANGE_SECONDS, lambda: not self.visible_windows(),
                            lambda: f"Veltarion windows shown with no monitor on: "
                                    f"{self.visible_windows()}")

            self.server.change_monitors([LEFT], "--output", "DUMMY1", "--mode", MODE, "--pos",
                                        "0x0")
            self.assertEqual(self.wait_for_window_count(launched.process, 1), windows[:1],
                             "the primary window comes back on the monitor switched on")
            self.assertEqual(self.monitor_windows(launched.process), windows[:1])
            self.assertGreaterEqual(self.count_frames(windows[:1])[0],
                                    test_two_monitors.MIN_FRAMES)
            self.press_key(LEFT)
            self.assert_all_end(launched.process)

    def launch_with_diagnostics(self, **extra):
        return harness.Launched([str(harness.LINUX_EXE), "/s"],
                                dict(self.env, VELTARION_DIAGNOSTICS="1", **extra))

    def test_the_primary_moved_onto_a_monitor_of_another_size_decides_again(self):
        """A laptop panel closed while a large monitor stays: the primary window moves onto
        that monitor, measures again at its size and decides again, as early as a window
        that starts there: full-resolution frames at 1920x1080 on a software renderer settle
        the smallest square within a few of them."""
        large = (MONITOR[0], 0, 1920, 1080)
        mode = self.server.add_mode("DUMMY1", (1920, 1080))
        self.server.change_monitors([LEFT, large], "--output", "DUMMY1", "--mode", mode,
                                    "--right-of", "DUMMY0")
        with self.launch_with_diagnostics(**harness.SLOW_RENDERER_ENV) as launched:
            lines = harness.DiagnosticLines(launched.process.stderr)
            lines.wait_for(self, rf"Veltarion: window 1, 640x480: .*: {CHOICE}")
            lines.wait_for(self, rf"Veltarion: window 2, 1920x1080: .*: {CHOICE}")

            self.server.change_monitors([(0, 0, 1920, 1080)], "--output", "DUMMY0", "--off")
            self.assertEqual(len(self.wait_for_window_count(launched.process, 1)), 1)
            lines.wait_for(self, r"Veltarion: window 1, 1920x1080: was 640x480, measuring again")
            decided = lines.wait_for(
                self, r"Veltarion: window 1, 1920x1080: (\d+) of 10 periods, .*: (.*)")
            print(f"\n{self.name}, moved: {decided.group(0)}", file=sys.stderr)
            self.assertLess(int(decided.group(1)), 4, decided.group(0))
            self.assertEqual(decided.group(2), "square 256")
            self.shows_clouds((0, 0, 1920, 1080))
            self.press_key((0, 0, 1920, 1080))
            self.assert_all_end(launched.process)

    def test_a_monitor_given_a_wide_mode_decides_again_and_the_other_keeps_its_choice(self):
        """The primary monitor switched from a 4:3 mode to a 16:9 one: its window is placed
        over it again and decides again; the other window only moves along, at its own size,
        and keeps its decision."""
        # Offered before the start, as a monitor offers its modes: GLFW reads a monitor's list
        # of modes once, and would take the closest one it knows for a mode added later.
        mode = self.server.add_mode("DUMMY0", (1024, 576))
        with self.launch_with_diagnostics() as launched:
            lines = harness.DiagnosticLines(launched.process.stderr)
            lines.wait_for(self, rf"Veltarion: window 1, 640x480: .*: {CHOICE}")
            lines.wait_for(self, rf"Veltarion: window 2, 640x480: .*: {CHOICE}")

            wide = (0, 0, 1024, 576)
            beside = (1024, 0, *MONITOR)
            self.server.change_monitors([wide, beside], "--output", "DUMMY0", "--mode", mode,
                                        "--output", "DUMMY1", "--right-of", "DUMMY0")
            lines.wait_for(self, r"Veltarion: window 1, 1024x576: was 640x480, measuring again")
            decided = lines.wait_for(self, rf"Veltarion: window 1, 1024x576: .*: {CHOICE}")
            print(f"\n{self.name}, 16:9: {decided.group(0)}", file=sys.stderr)
            windows = self.monitor_windows(launched.process)
            self.assertGreaterEqual(min(self.count_frames(windows)), test_two_monitors.MIN_FRAMES)
            self.assertEqual(lines.matching(r"Veltarion: window 2, .*measuring again"), [],
                             "the other window kept its size and must keep its decision")
            self.press_key(wide)
            self.assert_all_end(launched.process)


class WindowsChangingMonitors(ChangingMonitorChecks, test_windows_screensaver.WineSession):
    name = "windows-changing"
    start_display = classmethod(test_two_monitors.WindowsTwoMonitors.start_display.__func__)
    before_each_look = test_two_monitors.WindowsTwoMonitors.before_each_look

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        harness.require(test_two_monitors.DISPLAY_CHECK)
        test_two_monitors.WindowsTwoMonitors.check_wine_displays.__func__(cls)

    def setUp(self):
        # Every test starts from two monitors side by side, whatever the last one left, before
        # Wine's session starts.
        self.server.change_monitors([LEFT, RIGHT], "--output", "DUMMY1", "--mode", MODE,
                                    "--right-of", "DUMMY0")
        super().setUp()

    def test_mirrored_outputs_share_one_window(self):
        self.mirror()
        # Wine lists the mirrored outputs as one monitor already; the program must still fly.
        self.restart_wine()
        process = self.launch("/s")
        self.check_mirrored_outputs_share_one_window(process)
        self.send("Veltarion", "key")
        self.assert_all_end(process)

    # Wine 8 updates its own list of monitors when RandR changes, but tells the programs nothing
    # (no WM_DISPLAYCHANGE), so GLFW's Windows backend never hears of it: the windows stay as
    # they were opened (so too when mirroring is switched or monitors change places). What holds
    # there is that the flight goes on and input still ends it.
    def test_a_monitor_switched_off_and_on_again_unnoticed(self):
        process = self.launch("/s")
        windows = self.check_flight_on_every_monitor(process)
        self.server.change_monitors([LEFT], "--output", "DUMMY1", "--off")
        self.assertGreaterEqual(self.count_frames(windows[:1])[0], test_two_monitors.MIN_FRAMES)
        self.server.change_monitors([LEFT, RIGHT], "--output", "DUMMY1", "--mode", MODE,
                                    "--right-of", "DUMMY0")
        self.assertGreaterEqual(min(self.count_frames(windows)), test_two_monitors.MIN_FRAMES)
        self.send("Veltarion", "key")
        self.assert_all_end(process)


if __name__ == "__main__":
    unittest.main()
