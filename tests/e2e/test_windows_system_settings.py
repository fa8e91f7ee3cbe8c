"""The Windows executable under Wine leaves the user's system-wide settings as it found them.

GLFW sets the foreground lock timeout to 0 when it starts and switches mouse trails off while
a full-screen window holds a monitor; every way the screensaver ends must give both back, and
still end at once with exit code 0. A helper (veltarion_system_settings.exe) sets them for the
session only before each run and reads them afterwards: Wine keeps such values in the prefix's
server, so the server is kept running from the set to the read.
"""

import subprocess
import unittest

import test_windows_screensaver as saver

SETTINGS_HELPER = saver.HELPERS / "veltarion_system_settings.exe"
USERS_SETTINGS = {"mouse-trails": 5, "foreground-lock-timeout": 200000}
SET_ATTEMPTS = 3


class WindowsSystemSettings(saver.WineSession):
    @classmethod
    def setUpClass(cls):
        saver.harness.require(SETTINGS_HELPER)
        super().setUpClass()

    def restart_wine(self):
        self.prefix.kill_all(self.env)
        self.prefix.keep_server(self.env)
        self.assertIsNone(self.send("Veltarion", "info"), "nothing may run in a fresh prefix")
        # The first program of a new server writes Wine's defaults (0 and 0); on a busy machine
        # the screensaver was seen to start with those in place of the helper's values, as if
        # one of Wine's own programs started with the server had written them late. So they
        # are set until another program reads them back.
        for _ in range(SET_ATTEMPTS):
            self.assertEqual(self.settings("set", *map(str, USERS_SETTINGS.values())),
                             USERS_SETTINGS, "the helper could not set the user's settings")
            if self.settings("get") == USERS_SETTINGS:
                return
        self.fail(f"the user's settings did not hold after {SET_ATTEMPTS} attempts")

    def settings(self, *args):
        """Runs the settings helper; the values it read, by name."""
        for attempt in range(saver.HELPER_ATTEMPTS):
            try:
                result = subprocess.run([self.loader, str(SETTINGS_HELPER), *args],
                                        env=self.env, capture_output=True, text=True,
                                        timeout=saver.HELPER_SECONDS)
                break
            except subprocess.TimeoutExpired:
                if attempt + 1 == saver.HELPER_ATTEMPTS:
                    raise
        self.assertEqual(result.returncode, 0, f"system_settings {args}: {result.stderr}")
        return {name: int(value) for name, value in
                (line.split(" ", 1) for line in result.stdout.splitlines())}

    def start_full_screen(self):
        process = self.launch("/s")
        self.wait_for_screensaver(process)
        return process

    def start_preview(self):
        host = saver.TestHost(self)
        preview = self.launch("/p", str(host.handle))
        host.wait_attached(self, preview)
        saver.Preview.wait_for_frame_loop(self, preview)
        return host, preview

    def test_every_way_of_ending_leaves_the_settings_as_they_were(self):
        # While it runs, GLFW has the foreground lock timeout at 0 (mouse trails it gives back
        # by itself whenever the window loses the focus and iconifies, so they are not asked).
        def full_screen(action):
            def run():
                process = self.start_full_screen()
                self.assertEqual(self.settings("get")["foreground-lock-timeout"], 0)
                return process, lambda: self.send("Veltarion", action)
            return run

        def preview_ended_by_host():
            host, preview = self.start_preview()
            self.assertEqual(self.settings("get")["foreground-lock-timeout"], 0)
            return preview, lambda: self.assertEqual(host.ask("disable"), "disabled")

        endings = {
            "/s by a key": full_screen("key"),
            "/s by a mouse button": full_screen("button"),
            "/s by a closed window": full_screen("close"),
            "/p by its host": preview_ended_by_host,
        }
        for number, (name, start) in enumerate(endings.items()):
            with self.subTest(ended=name):
                if number > 0:
                    self.restart_wine()  # the settings of the user again, whatever came before
                process, end = start()
                self.assert_ends_promptly(process, end)
                self.assertEqual(self.settings("get"), USERS_SETTINGS,
                                 "the run must leave the user's settings as they were")


if __name__ == "__main__":
    unittest.main()
