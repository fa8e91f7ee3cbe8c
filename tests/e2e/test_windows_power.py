"""The Windows executable under Wine and the power settings: it gives back the request GLFW
makes to keep the display lit, draws nothing while the display is off, and draws again when
it is on or dimmed; input still ends it while nothing is drawn. A preview whose host window
is hidden draws nothing either, and still ends when the host disables its window.

Which display notifications it registers for depends on the Windows version (from Windows 8
on the console's and the session's display state, on Windows 7 the monitor's power; on every
one the power source too): Wine reports the version set for the program (AppDefaults) and
logs every registration with
WINEDEBUG=fixme+win ("RegisterPowerSettingNotification (…,{GUID},…)").

Wine keeps the execution state per process and logs every request with WINEDEBUG=warn+ntdll
("NtSetThreadExecutionState (0x…)"), so the state is read from that log. The display's power
messages come from the input helper, written into the screensaver's process as the system
does; frames are counted on the X side through the DAMAGE extension. A preview's frames do
not reach the X screen under Wine, so there the processor time of its process tells drawing
from waiting.
"""

import re
import time
import unittest

import harness
import test_windows_screensaver as saver

POWER_WATCH = "Veltarion power watch"
ES_DISPLAY_REQUIRED = 0x2
EXECUTION_STATE = re.compile(r"NtSetThreadExecutionState\s*\(\s*0x([0-9a-fA-F]+)")
SETTLE_SECONDS = 1.0  # lets the frame in flight land before counting nothing
COUNT_SECONDS = 3.0
UNSEEN_CPU_SHARE = 0.05  # of one core, while nothing is drawn: next to none
REGISTERED = re.compile(r"RegisterPowerSettingNotification\s*\([^,]*,\s*(\{[0-9a-fA-F-]+\})")
CONSOLE_DISPLAY_STATE = "{6fe69556-704a-47a0-8f24-c28d936fda47}"
SESSION_DISPLAY_STATUS = "{2b84c20e-ad23-4ddf-93db-05ffbd7efca5}"
MONITOR_POWER_ON = "{02731015-4510-4526-99e6-e5a17ebd1aea}"
# The power source, which every version reports (the frame cap follows it).
ACDC_POWER_SOURCE = "{5d3e9a59-e9d5-4b00-a6bd-ff34ff516548}"
APP_DEFAULTS = r"HKCU\Software\Wine\AppDefaults\Veltarion.scr"


class DisplayPower(saver.WineSession):
    @classmethod
    def setUpClass(cls):
        harness.require(harness.FRAME_COUNTER)
        super().setUpClass()

    def count_frames(self, window, seconds=COUNT_SECONDS):
        return harness.frames_shown(self.env, seconds, window)

    def power(self, action):
        self.assertIsNotNone(self.send(POWER_WATCH, action),
                             f"no window \"{POWER_WATCH}\" to deliver {action} to")

    def test_full_screen_gives_back_the_display_request(self):
        log = harness.artifacts("windows-execution-state.log")
        with open(log, "w") as stderr:
            process = self.start(saver.PROGRAM, "/s", env=dict(self.env, WINEDEBUG="warn+ntdll"),
                                 stderr=stderr)
            self.wait_for_screensaver(process)
        states = [int(value, 16) for value in EXECUTION_STATE.findall(log.read_text())]
        # GLFW's request when it takes the monitor: the log shows what the process asks.
        self.assertTrue(any(state & ES_DISPLAY_REQUIRED for state in states),
                        f"no request to keep the display lit in the log: {states}")
        self.assertFalse(states[-1] & ES_DISPLAY_REQUIRED,
                         f"the last execution state asked for keeps the display lit: {states}")

    def test_draws_nothing_while_the_display_is_off(self):
        # The console's display state, which Windows 8 and later report (Wine 8 reports
        # Windows 7 unless told otherwise).
        self.as_windows("win10")
        process = self.launch("/s")
        self.wait_for_screensaver(process)
        window = harness.find_windows(self.env, "^Veltarion$")[0]
        self.assertGreater(self.count_frames(window), 0, "no frames before the display sleeps")

        for back_on in ("display-on", "display-dimmed"):
            with self.subTest(back_on=back_on):
                self.power("display-off")
                self.count_frames(window, SETTLE_SECONDS)
                self.assertEqual(self.count_frames(window), 0, "frames while the display is off")
                self.power(back_on)
                self.assertGreater(self.count_frames(window), 0, f"no frames after {back_on}")

        # A key still ends it at once while nothing is drawn.
        self.power("display-off")
        self.assert_ends_promptly(process, lambda: self.send("Veltarion", "key"))

    def reported_version(self, version):
        """Wine reports `version` (win7, win10, ...) to the screensaver alone from now on, or
        its default again for None."""
        if version is None:
            command = ["reg", "delete", APP_DEFAULTS, "/v", "Version", "/f"]
        else:
            command = ["reg", "add", APP_DEFAULTS, "/v", "Version", "/d", version, "/f"]
        # The prefix's server stays (WineSession.restart_wine) and holds the registry: the
        # next program started reads the new value.
        harness.run([self.loader, *command], self.env, timeout=120)

    def as_windows(self, version):
        """This test's screensaver runs as that version of Windows (win7, win10, ...)."""
        self.reported_version(version)
        self.addCleanup(self.reported_version, None)

    def registered_settings(self, version):
        """Starts the full-screen screensaver as Wine's `version` of Windows, waits for its
        first frame and returns it with the power settings it registered for."""
        self.as_windows(version)
        log = harness.artifacts(f"windows-power-settings-{version}.log")
        with open(log, "w") as stderr:
            process = self.start(saver.PROGRAM, "/s", env=dict(self.env, WINEDEBUG="fixme+win"),
                                 stderr=stderr)
            self.wait_for_screensaver(process)
        return process, [guid.lower() for guid in REGISTERED.findall(log.read_text())]

    def test_windows_8_and_later_hear_the_consoles_and_the_sessions_display(self):
        _, settings = self.registered_settings("win10")
        self.assertEqual(sorted(settings), sorted([CONSOLE_DISPLAY_STATE, SESSION_DISPLAY_STATUS,
                                                   ACDC_POWER_SOURCE]))

    def test_windows_7_hears_the_monitors_power_and_follows_it(self):
        process, settings = self.registered_settings("win7")
        self.assertEqual(sorted(settings), sorted([MONITOR_POWER_ON, ACDC_POWER_SOURCE]))
        window = harness.find_windows(self.env, "^Veltarion$")[0]
        self.assertGreater(self.count_frames(window), 0, "no frames before the monitor sleeps")
        self.power("monitor-off")
        self.count_frames(window, SETTLE_SECONDS)
        self.assertEqual(self.count_frames(window), 0, "frames while the monitor is off")
        # The console's state, which Windows 7 does not have, is not what it listens to.
        self.power("display-on")
        self.assertEqual(self.count_frames(window), 0, "frames while the monitor is off")
        self.power("monitor-on")
        self.assertGreater(self.count_frames(window), 0, "no frames after the monitor woke")
        self.assert_ends_promptly(process, lambda: self.send("Veltarion", "key"))

    def cpu_share(self, process, seconds=COUNT_SECONDS):
        before = harness.process_cpu_seconds(process.pid)
        time.sleep(seconds)  # a span of processor time, not a wait for an event
        return (harness.process_cpu_seconds(process.pid) - before) / seconds

    def test_a_hidden_preview_draws_nothing_and_still_ends_when_disabled(self):
        host = saver.TestHost(self)
        preview = self.launch("/p", str(host.handle))
        host.wait_attached(self, preview)
        saver.Preview.wait_for_frame_loop(self, preview)
        self.assertGreater(self.cpu_share(preview), UNSEEN_CPU_SHARE, "the preview draws")

        self.assertEqual(host.ask("hide"), "hidden")
        self.cpu_share(preview, SETTLE_SECONDS)  # the frame in flight may still land
        hidden = self.cpu_share(preview)
        self.assertLess(hidden, UNSEEN_CPU_SHARE, "a hidden preview must not draw")
        self.assertEqual(host.ask("show"), "shown")
        self.assertGreater(self.cpu_share(preview), UNSEEN_CPU_SHARE, "shown again, it draws")

        self.assertEqual(host.ask("hide"), "hidden")
        self.assert_ends_promptly(preview, lambda: self.assertEqual(host.ask("disable"),
                                                                    "disabled"))


if __name__ == "__main__":
    unittest.main()
