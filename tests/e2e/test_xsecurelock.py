"""Veltarion under Debian's real xsecurelock, as the README says to run it: the locker starts
the packaged saver_veltarion (unpacked from dist/), which draws the clouds into the locker's
saver window. When the password prompt closes, xsecurelock resets its saver with SIGUSR1 and
starts it again (the copy ends with exit code 0 rather than by the signal's default action);
when the locker ends, so does the saver, leaving nothing behind. The locker runs as an
unprivileged user, as a desktop session would."""

import os
import pwd
import shutil
import signal
import subprocess
import tempfile
import unittest
from pathlib import Path

import harness

USER = "nobody"
SIZE = (320, 240)


class XSecureLock(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.deb = harness.debian_package()
        harness.require(cls.deb)
        if shutil.which("xsecurelock") is None:
            raise AssertionError("xsecurelock is not installed: run scripts/setup")

    def setUp(self):
        self.xvfb = harness.Xvfb(*SIZE).start()
        # The unpacked package, readable by the locker's user.
        self.unpacked = Path(tempfile.mkdtemp(prefix="veltarion-xsl-"))
        os.chmod(self.unpacked, 0o755)
        subprocess.run(["dpkg-deb", "-x", str(self.deb), str(self.unpacked)], check=True)
        self.program = self.unpacked / "usr/libexec/xscreensaver/veltarion"
        self.saver = self.unpacked / "usr/libexec/veltarion/saver_veltarion"
        self.log = tempfile.TemporaryFile(mode="w+")
        self.locker = subprocess.Popen(
            harness.as_user(USER, {
                "HOME": "/nonexistent",
                "DISPLAY": self.xvfb.display,
                "XSECURELOCK_SAVER": str(self.saver),
                # Xvfb runs without Composite here.
                "XSECURELOCK_NO_COMPOSITE": "1",
                "XSECURELOCK_SAVER_RESET_ON_AUTH_CLOSE": "1",
                "XSECURELOCK_AUTH_TIMEOUT": "1",
            }, "xsecurelock"),
            stdout=self.log, stderr=subprocess.STDOUT, start_new_session=True)

    def tearDown(self):
        if self.locker.poll() is None:
            os.killpg(self.locker.pid, signal.SIGKILL)
            self.locker.wait()
        for pid in self.savers():
            os.kill(pid, signal.SIGKILL)
        self.log.close()
        self.xvfb.stop()
        shutil.rmtree(self.unpacked, ignore_errors=True)

    def savers(self):
        return set(harness.processes_running(self.program))

    def wait_for(self, condition, timeout, what):
        result = harness.poll_until(condition, timeout, self.locker)
        if not result:
            self.log.seek(0)
            self.fail(f"{what}; the locker said: {self.log.read()}")
        return result

    def wait_for_saver(self, other_than=frozenset()):
        savers = self.wait_for(lambda: self.savers() - other_than, 30,
                               "xsecurelock did not start saver_veltarion")
        self.assertEqual(len(savers), 1)
        saver = next(iter(savers))
        self.assertEqual(os.stat(f"/proc/{saver}").st_uid, pwd.getpwnam(USER).pw_uid)
        return saver

    def clouds_on_screen(self, name):
        shot = harness.screenshot(self.xvfb.env(), harness.artifacts(name))
        _, mean = harness.image_stats(shot)
        width, height = SIZE
        top = harness.pixel(shot, width // 2, 10)
        bottom = harness.pixel(shot, width // 2, height - 10)
        return harness.shows_clouds(shot) and sum(mean) > 60 and top != bottom

    def locker_pid(self):
        """xsecurelock itself (runuser, its parent, waits for it)."""
        found = harness.processes_running("/usr/bin/xsecurelock")
        self.assertEqual(len(found), 1)
        return found[0]

    def test_locks_with_the_clouds_resets_and_ends_with_the_locker(self):
        first = self.wait_for_saver()
        self.wait_for(lambda: self.clouds_on_screen("xsecurelock.png"), 60,
                      "the locked screen never showed the clouds")

        # A key opens the password prompt; it closes again after a second without input,
        # and the locker resets its saver: the copy ends and a new one draws.
        harness.run(["xdotool", "key", "space"], self.xvfb.env())
        self.wait_for(lambda: first not in self.savers(), 30, "SIGUSR1 did not end the saver")
        self.wait_for_saver(other_than={first})
        self.wait_for(lambda: self.clouds_on_screen("xsecurelock-reset.png"), 60,
                      "the restarted saver never showed the clouds")

        os.kill(self.locker_pid(), signal.SIGTERM)
        self.assertIsNotNone(harness.wait_exit(self.locker, 10), "the locker did not end")
        harness.poll_until(lambda: not self.savers(), 5)
        self.assertEqual(self.savers(), set(), "a saver was left behind")
        # Each copy ended with exit code 0, which xsecurelock does not log; a signal's default
        # action or a failure it does ("saver child killed by signal 10").
        self.log.seek(0)
        said = self.log.read()
        self.assertNotIn("saver child killed", said)
        self.assertNotIn("saver child failed", said)


if __name__ == "__main__":
    unittest.main()
