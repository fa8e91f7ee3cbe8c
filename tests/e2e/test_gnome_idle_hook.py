"""veltarion-idle, the screensaver hook of a GNOME session, in GNOME's own compositor: mutter,
headless with one small virtual monitor, on a private session bus, run as the test user
(compositors.IdleMonitorMutter). The user's activity is mutter's ResetIdletime; GNOME's session manager
(gnome-session needs a whole GNOME session, with systemd's user manager, to run) is a
stand-in on the same bus that answers IsInhibited (linux/session_manager_standin.py)."""

import os
import pwd
import shutil
import signal
import subprocess
import tempfile
import time
import unittest
from pathlib import Path

import compositors
import harness

IDLE_EXE = harness.LINUX_BUILD / "veltarion-idle"
HELPERS = Path(__file__).resolve().parent / "linux"
STANDIN = HELPERS / "session_manager_standin.py"
MONITOR = (320, 240)
IDLE_SECONDS = 3
START_SECONDS = 60  # the idle time, then the screensaver's start on a shared machine
END_SECONDS = 10
# Without the user's activity nothing starts again: watched for this long.
QUIET_SECONDS = 3 * IDLE_SECONDS
DRAWN = (rf"Veltarion: window 1, {MONITOR[0]}x{MONITOR[1]}: .*: "
         r"(full resolution|square \d+)")
HOOK_NAME = "com.orvanta.Veltarion.Idle"


def screensavers():
    return compositors.program_processes()


class StandIn:
    """The session-manager stand-in, started as the test user on the session's bus; its
    standard output read as it comes."""

    def __init__(self, session):
        self.process = subprocess.Popen(
            session.client("/usr/bin/python3", str(STANDIN)), stdin=subprocess.PIPE,
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        self.lines = harness.DiagnosticLines(self.process.stdout)

    def tell(self, word):
        self.process.stdin.write(word + "\n")
        self.process.stdin.flush()

    def stop(self):
        self.process.stdin.close()  # it ends at the end of its input
        harness.wait_exit(self.process, END_SECONDS)
        harness.kill(self.process)
        self.process.stdout.close()


class GnomeSession(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        for program in (harness.LINUX_EXE, compositors.WAYLAND_EXE, IDLE_EXE):
            harness.require(program)
        missing = compositors.missing_programs("mutter", "dbus-daemon", "gdbus")
        if missing:
            raise AssertionError(f"{', '.join(missing)} not installed: run scripts/setup")

    def setUp(self):
        # Cleaned up last: the hooks end with the session's bus, and only then can their
        # output pipes be closed.
        self.hooks = []
        self.addCleanup(self.end_hooks)
        try:
            self.session = compositors.IdleMonitorMutter(MONITOR).start()
        except RuntimeError as error:
            raise unittest.SkipTest(f"mutter cannot start here: {error}")
        self.addCleanup(self.session.stop)
        self.addCleanup(self.end_screensavers)

    def end_hooks(self):
        for hook in self.hooks:
            harness.wait_exit(hook.process, END_SECONDS)
            hook.__exit__()

    def end_screensavers(self):
        for pid in screensavers():
            os.kill(pid, signal.SIGKILL)

    def start_hook(self, *arguments, program=IDLE_EXE):
        """veltarion-idle in the session, with the screensaver's diagnostic lines on."""
        launched = self.session.launch(str(program), *arguments, VELTARION_DIAGNOSTICS=1)
        self.hooks.append(launched)
        return launched, harness.DiagnosticLines(launched.process.stderr)

    def wait_screensaver(self, hook, seconds=START_SECONDS):
        """The one screensaver process, once it runs."""
        found = harness.poll_until(screensavers, seconds, hook.process)
        self.assertTrue(found, "no screensaver started" + (
            f"; veltarion-idle ended with {hook.process.returncode}"
            if hook.process.poll() is not None else ""))
        self.assertEqual(len(found), 1, f"more than one screensaver: {found}")
        return found[0]

    def assert_none_starts(self, hook, seconds=QUIET_SECONDS):
        self.assertFalse(harness.poll_until(screensavers, seconds, hook.process),
                         "a screensaver started")
        self.assertIsNone(hook.process.poll(), "veltarion-idle ended")

    def test_starts_after_the_idle_time_and_again_after_activity_and_idleness(self):
        self.session.reset_idle_time()
        hook, lines = self.start_hook(str(IDLE_SECONDS))
        first = self.wait_screensaver(hook)
        # Drawn on the virtual monitor, at its size: the first resolution decision comes
        # after measured frames.
        lines.wait_for(self, DRAWN)
        decisions = len(lines.matching(DRAWN))
        # The user's activity that leaves it running (as mouse motion does), then a whole
        # idle period: GNOME's idle watch fires while it runs, and no second one starts.
        self.session.reset_idle_time()
        self.assertFalse(harness.poll_until(lambda: len(screensavers()) > 1, QUIET_SECONDS),
                         f"two screensavers at once: {screensavers()}")
        self.assertEqual(screensavers(), [first])
        # Ended from outside (SIGTERM, as a session ending would), after that idle period.
        os.kill(first, signal.SIGTERM)
        self.assertTrue(harness.poll_until(lambda: not screensavers(), END_SECONDS),
                        "the screensaver did not end on SIGTERM")
        self.assert_none_starts(hook)

        self.session.reset_idle_time()
        active = time.monotonic()
        second = self.wait_screensaver(hook)
        waited = time.monotonic() - active
        self.assertNotEqual(second, first)
        self.assertGreaterEqual(waited, IDLE_SECONDS - 0.5,
                                "it started before a new idle period had passed")
        self.assertTrue(harness.poll_until(lambda: len(lines.matching(DRAWN)) > decisions,
                                           harness.DECISION_SECONDS, hook.process),
                        f"the second one drew nothing: {lines.lines}")
        self.assertIsNone(hook.process.poll(), "veltarion-idle ended")

    def test_a_second_copy_says_so_and_ends_with_zero(self):
        hook, _ = self.start_hook()  # ten idle minutes: no screensaver meanwhile
        self.assertTrue(harness.poll_until(lambda: self.session.name_owned(HOOK_NAME),
                                           START_SECONDS, hook.process),
                        f"the first veltarion-idle does not own {HOOK_NAME}")
        second = self.session.run(str(IDLE_EXE), str(IDLE_SECONDS), timeout=END_SECONDS)
        self.assertEqual(second.returncode, 0, second.stderr)
        self.assertEqual(second.stderr, "veltarion-idle: already running in this session\n")
        self.assertIsNone(hook.process.poll(), "the first one ended")

    def test_nothing_starts_while_idle_is_inhibited(self):
        standin = StandIn(self.session)
        self.addCleanup(standin.stop)
        standin.lines.wait_for(self, "ready", START_SECONDS)
        standin.tell("inhibit")
        standin.lines.wait_for(self, "held 8", END_SECONDS)
        self.session.reset_idle_time()
        hook, _ = self.start_hook(str(IDLE_SECONDS))
        # Asked when the idle watch fired, and obeyed.
        standin.lines.wait_for(self, r"IsInhibited 8 -> true", START_SECONDS)
        self.assert_none_starts(hook)
        # The inhibitor let go, the user active and idle again: asked again, and it starts.
        standin.tell("release")
        standin.lines.wait_for(self, "held 0", END_SECONDS)
        self.session.reset_idle_time()
        self.wait_screensaver(hook)
        self.assertTrue(standin.lines.matching(r"IsInhibited 8 -> false"), standin.lines.lines)

    def test_a_screensaver_that_fails_is_not_started_again_until_a_new_idle_period(self):
        # A copy of the hook beside a "veltarion" that ends at once with 3, counting starts.
        folder = Path(tempfile.mkdtemp(prefix="veltarion-idle-"))
        self.addCleanup(shutil.rmtree, folder, True)
        account = pwd.getpwnam(compositors.USER)
        os.chown(folder, account.pw_uid, account.pw_gid)
        folder.chmod(0o755)
        hook_copy = folder / "veltarion-idle"
        shutil.copy2(IDLE_EXE, hook_copy)
        starts = folder / "starts"
        failing = folder / "veltarion"
        failing.write_text(f"#!/bin/sh\necho \"$1\" >>{starts}\nexit 3\n")
        failing.chmod(0o755)

        def started():
            return starts.read_text().split() if starts.exists() else []

        self.session.reset_idle_time()
        hook, lines = self.start_hook(str(IDLE_SECONDS), program=hook_copy)
        self.assertTrue(harness.poll_until(started, START_SECONDS, hook.process),
                        "the failing screensaver was never started")
        lines.wait_for(self, "veltarion-idle: the screensaver ended with exit code 3",
                       END_SECONDS)
        self.assertFalse(harness.poll_until(lambda: len(started()) > 1, QUIET_SECONDS,
                                            hook.process), f"started again: {started()}")
        self.assertIsNone(hook.process.poll(), "veltarion-idle ended")
        self.session.reset_idle_time()
        self.assertTrue(harness.poll_until(lambda: len(started()) == 2, START_SECONDS,
                                           hook.process), "not started after a new idle period")
        self.assertEqual(started(), ["/s", "/s"])

    def test_the_session_bus_going_away_ends_it_with_zero(self):
        hook, lines = self.start_hook()
        self.assertTrue(harness.poll_until(lambda: self.session.name_owned(HOOK_NAME),
                                           START_SECONDS, hook.process))
        self.session.bus.stop()
        self.assertEqual(harness.wait_exit(hook.process, END_SECONDS), 0, lines.lines)


class OutsideGnome(unittest.TestCase):
    """A session bus with no GNOME on it."""

    @classmethod
    def setUpClass(cls):
        harness.require(IDLE_EXE)

    def test_names_the_hooks_to_use_and_ends_with_one(self):
        runtime = harness.private_runtime_dir(compositors.USER)
        self.addCleanup(shutil.rmtree, runtime, True)
        bus = compositors.SessionBus(runtime).start()
        self.addCleanup(bus.stop)
        environment = {"XDG_RUNTIME_DIR": runtime, "HOME": runtime,
                       "DBUS_SESSION_BUS_ADDRESS": bus.address}
        result = subprocess.run(harness.as_user(compositors.USER, environment, str(IDLE_EXE),
                                                str(IDLE_SECONDS)),
                                capture_output=True, text=True, timeout=END_SECONDS)
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
        for hook in ("swayidle", "xscreensaver"):
            self.assertIn(hook, result.stderr)


if __name__ == "__main__":
    unittest.main()
