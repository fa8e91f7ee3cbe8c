"""Veltarion under Debian's real xscreensaver daemon: selected in a private ~/.xscreensaver,
started by -activate into the daemon's window, ended by -deactivate. The daemon runs as an
unprivileged user: as root it launches no hacks."""

import os
import pwd
import shutil
import signal
import subprocess
import tempfile
import time
import unittest
from pathlib import Path

import harness

USER = "nobody"
CONFIG = """\
mode: one
selected: 0
timeout: 0:30:00
lock: False
fade: False
unfade: False
splash: False
dpmsEnabled: False
programs: \\
  GL: "Veltarion" {program} --root \\n\\

"""


def our_processes():
    """Pids of running copies of the executable under test."""
    return harness.processes_running(harness.LINUX_EXE)


class XScreenSaver(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        harness.require(harness.LINUX_EXE)
        if shutil.which("xscreensaver") is None:
            raise AssertionError("xscreensaver is not installed: run scripts/setup")

    def setUp(self):
        self.xvfb = harness.Xvfb(320, 240).start()
        self.home = tempfile.mkdtemp(prefix="veltarion-xss-")
        account = pwd.getpwnam(USER)
        (Path(self.home) / ".xscreensaver").write_text(
            CONFIG.format(program=os.path.realpath(harness.LINUX_EXE)))
        for path in (self.home, Path(self.home) / ".xscreensaver"):
            os.chown(path, account.pw_uid, account.pw_gid)
        os.chmod(self.home, 0o700)
        self.before = set(our_processes())
        self.daemon = subprocess.Popen(self.as_user("xscreensaver", "-no-splash"),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                       text=True, start_new_session=True)

    def tearDown(self):
        if self.daemon.poll() is None:
            os.killpg(self.daemon.pid, signal.SIGTERM)
            if harness.wait_exit(self.daemon, 5) is None:
                os.killpg(self.daemon.pid, signal.SIGKILL)
                self.daemon.wait()
        self.daemon.stderr.close()
        for pid in set(our_processes()) - self.before:
            os.kill(pid, signal.SIGKILL)
        self.xvfb.stop()
        shutil.rmtree(self.home, ignore_errors=True)

    def as_user(self, *command):
        return harness.as_user(USER, {"HOME": self.home, "DISPLAY": self.xvfb.display}, *command)

    def command(self, *arguments):
        return subprocess.run(self.as_user("xscreensaver-command", *arguments),
                              capture_output=True, text=True, timeout=10)

    def wait_for(self, condition, timeout, what):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            result = condition()
            if result:
                return result
            if self.daemon.poll() is not None:
                self.fail("the daemon ended: " + self.daemon.stderr.read())
            time.sleep(0.3)
        self.fail(what)

    def test_activate_shows_the_clouds_and_deactivate_ends_them(self):
        self.wait_for(lambda: self.command("-activate").returncode == 0, 20,
                      "the daemon never took -activate")
        hack = self.wait_for(lambda: set(our_processes()) - self.before, 20,
                             "the daemon did not start veltarion")
        self.assertEqual(len(hack), 1)
        pid = next(iter(hack))
        self.assertEqual(os.stat(f"/proc/{pid}").st_uid, pwd.getpwnam(USER).pw_uid)

        def sky_on_screen():
            shot = harness.screenshot(self.xvfb.env(), harness.artifacts("xscreensaver.png"))
            _, mean = harness.image_stats(shot)
            top, bottom = harness.pixel(shot, 160, 10), harness.pixel(shot, 160, 230)
            return harness.shows_clouds(shot) and sum(mean) > 60 and top != bottom
        self.wait_for(sky_on_screen, 60, "the saver window never showed a sky")
        top_level = harness.run(["xwininfo", "-root", "-children"], self.xvfb.env()).stdout
        self.assertNotIn('"Veltarion"', top_level, "drawn in a window of its own, not the daemon's")

        self.assertEqual(self.command("-deactivate").returncode, 0)
        self.wait_for(lambda: not (set(our_processes()) & hack), 5,
                      "veltarion still runs after -deactivate")
        self.assertEqual(set(our_processes()) - self.before, set(), "a copy was left behind")
        self.assertIsNone(self.daemon.poll())


if __name__ == "__main__":
    unittest.main()
