"""How many frames the screensaver shows, counted from outside the program: X DAMAGE events on
its windows (tests/e2e/linux/x11_frame_counter.c), and on Wayland the commits of its surface
as libwayland logs them (WAYLAND_DEBUG, with the library's own time stamps). No window shows
more than about 60 a second: an X server without vertical sync (Xvfb, the dummy X.Org of two
monitors) leaves it to the program's timer, a sway output at 144 Hz to every second frame
callback. On battery, as a UPower stand-in on a private system bus says (python3-dbusmock's
upower template), at most about 30, and 60 again once the mains are back. A key still ends
the program at once.

Upper bounds are strict, lower ones generous: the machine is shared, and a loaded one shows
fewer frames, never more."""

import collections
import os
import re
import subprocess
import sys
import tempfile
import threading
import time
import unittest
from pathlib import Path

import compositors
import harness
from test_wayland_sessions import WaylandChecks

sys.path.insert(0, str(harness.ROOT / "tests" / "e2e" / "linux"))
import dummy_xorg  # noqa: E402

COUNT_SECONDS = 3.0
MAINS_MOST = 62  # a second
BATTERY_MOST = 32
LEAST = 40  # a second, on mains: far above the battery's 30 on any machine fast enough here
SWITCH_SECONDS = 5.0  # a change of the power source shows in the frames within this
START_SECONDS = 120
END_SECONDS = 5.0  # a key ends it well within this (a frame period, and the process's exit)
# A small screen (an X display, a Wayland output) on two llvmpipe threads: frames come
# quickly, so only the cap holds them, even on two cores shared with other tests.
SMALL_SCREEN = (160, 120)
SMALL_RENDERER = {"LP_NUM_THREADS": "2"}
# Debian's interpreter: python3-dbusmock is installed for it, whatever python3 runs the tests.
SYSTEM_PYTHON = "/usr/bin/python3"
UPOWER = ("org.freedesktop.UPower", "/org/freedesktop/UPower")
BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path={socket}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
"""


def dbusmock_missing():
    found = subprocess.run([SYSTEM_PYTHON, "-c", "import dbusmock"], capture_output=True)
    return found.returncode != 0


class UPowerStandIn:
    """A private system bus, open to every user, with python3-dbusmock's UPower on it."""

    def __init__(self):
        self.folder = Path(tempfile.mkdtemp(prefix="veltarion-system-bus-"))
        self.folder.chmod(0o755)
        self.socket = self.folder / "system_bus_socket"
        self.address = f"unix:path={self.socket}"
        self.bus = self.mock = None

    def start(self):
        config = self.folder / "bus.conf"
        config.write_text(BUS_CONFIG.format(socket=self.socket))
        self.bus = subprocess.Popen(["dbus-daemon", f"--config-file={config}", "--nofork",
                                     "--nopidfile"], stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL, start_new_session=True)
        if harness.poll_until(self.socket.exists, 30, self.bus) is None:
            raise RuntimeError("the private system bus did not start")
        self.socket.chmod(0o777)
        self.mock = subprocess.Popen(
            [SYSTEM_PYTHON, "-m", "dbusmock", "--system", "--template", "upower",
             "--parameters", '{"OnBattery": false}'],
            env=self.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        if harness.poll_until(lambda: self.on_battery() is not None, 30, self.mock) is None:
            raise RuntimeError("the UPower stand-in did not start")
        return self

    def env(self, base=None):
        env = dict(base if base is not None else os.environ)
        env["DBUS_SYSTEM_BUS_ADDRESS"] = self.address
        return env

    def gdbus(self, method, *arguments):
        return subprocess.run(
            ["gdbus", "call", "--system", "--dest", UPOWER[0], "--object-path", UPOWER[1],
             "--method", f"org.freedesktop.DBus.Properties.{method}", "org.freedesktop.UPower",
             *arguments], env=self.env(), capture_output=True, text=True, timeout=30)

    def on_battery(self):
        answer = self.gdbus("Get", "OnBattery")
        if answer.returncode != 0:
            return None
        return "true" in answer.stdout

    def set_on_battery(self, on_battery):
        answer = self.gdbus("Set", "OnBattery", "<true>" if on_battery else "<false>")
        if answer.returncode != 0:
            raise RuntimeError(f"the stand-in refused OnBattery: {answer.stderr}")

    def stop(self):
        for process in (self.mock, self.bus):
            if process is not None:
                compositors.end_process_group(process)


class RateChecks:
    """Rates a second from a subclass's `rates(seconds)`: one per window of the program."""

    def assert_at_most(self, most, least=1, seconds=COUNT_SECONDS):
        rates = self.rates(seconds)
        for rate in rates:
            self.assertLessEqual(rate, most, f"frames a second: {rates}")
            self.assertGreaterEqual(rate, least, f"frames a second: {rates}")
        return rates

    def assert_settles_at_most(self, most, least=1):
        """Within SWITCH_SECONDS a count of COUNT_SECONDS stays at or under `most`."""
        deadline = time.monotonic() + SWITCH_SECONDS
        rates = self.rates(1.0)
        while any(rate > most for rate in rates) and time.monotonic() < deadline:
            rates = self.rates(1.0)
        self.assertLess(time.monotonic(), deadline + 1.0, f"still {rates} a second")
        return self.assert_at_most(most, least)

    def assert_follows_the_power_source(self, switch, least=LEAST):
        """On mains, then `switch(True)` to battery, back to mains and to battery again."""
        self.assert_at_most(MAINS_MOST, least)
        for on_battery in (True, False, True):
            switch(on_battery)
            if on_battery:
                self.assert_settles_at_most(BATTERY_MOST)
            else:
                self.assert_settles_at_least(least, MAINS_MOST)

    def assert_settles_at_least(self, least, most):
        deadline = time.monotonic() + SWITCH_SECONDS
        rates = self.rates(1.0)
        while any(rate < least for rate in rates) and time.monotonic() < deadline:
            rates = self.rates(1.0)
        return self.assert_at_most(most, least)


class XFrameRates(RateChecks):
    @classmethod
    def setUpClass(cls):
        harness.require(harness.LINUX_EXE)
        harness.require(harness.FRAME_COUNTER)

    def rates(self, seconds):
        result = harness.run([str(harness.FRAME_COUNTER), str(seconds), *map(str, self.windows)],
                             self.env, timeout=seconds + 30, check=True)
        return [int(line.split()[1]) / seconds for line in result.stdout.splitlines()]

    def wait_for_frames(self, process, count=1):
        self.windows = harness.poll_until(
            lambda: [w for w in [harness.find_windows(self.env, "^Veltarion$")]
                     if len(w) >= count], START_SECONDS, process)
        self.assertTrue(self.windows, f"fewer than {count} Veltarion windows")
        self.windows = self.windows[0]
        self.assertIsNotNone(harness.poll_until(lambda: all(self.rates(0.5)), START_SECONDS,
                                                process), "the screensaver shows no frames")

    def assert_key_ends_it(self, process):
        harness.assert_ends_promptly(
            self, process, lambda: harness.run(["xdotool", "key", "a"], self.env), END_SECONDS,
            timed_after_action=True)


class XvfbPacing(XFrameRates, unittest.TestCase):
    """Xvfb has no vertical sync: the program's own timer paces."""

    def setUp(self):
        harness.private_display(self, SMALL_SCREEN, **SMALL_RENDERER)

    def test_at_most_60_a_second_without_vertical_sync(self):
        # No system bus at all: mains.
        env = dict(self.env, DBUS_SYSTEM_BUS_ADDRESS=f"unix:path={self.xvfb.display}-no-bus")
        with harness.Launched([str(harness.LINUX_EXE), "/s"], env) as launched:
            self.wait_for_frames(launched.process)
            self.assert_at_most(MAINS_MOST, LEAST)
            self.assert_key_ends_it(launched.process)

    @unittest.skipIf(dbusmock_missing(), "python3-dbusmock is not installed (scripts/setup)")
    def test_at_most_30_on_battery_and_60_again_on_mains(self):
        upower = UPowerStandIn().start()
        self.addCleanup(upower.stop)
        with harness.Launched([str(harness.LINUX_EXE), "/s"], upower.env(self.env)) as launched:
            self.wait_for_frames(launched.process)
            self.assert_follows_the_power_source(upower.set_on_battery)
            self.assert_key_ends_it(launched.process)

    @unittest.skipIf(dbusmock_missing(), "python3-dbusmock is not installed (scripts/setup)")
    def test_on_battery_from_the_start_the_resolution_is_decided_at_the_mains_rate(self):
        """The decision measures frame periods; the battery's longer ones would count as
        drawing cost (above 25 ms a square is chosen). At 320x240 every period is measured."""
        upower = UPowerStandIn().start()
        self.addCleanup(upower.stop)
        upower.set_on_battery(True)
        xvfb = harness.Xvfb(320, 240).start()
        self.addCleanup(xvfb.stop)
        env = upower.env(xvfb.env(VELTARION_DIAGNOSTICS="1"))
        with harness.Launched([str(harness.LINUX_EXE), "/s"], env) as launched:
            lines = harness.DiagnosticLines(launched.process.stderr)
            decision = lines.wait_for(
                self, r"Veltarion: window 1, 320x240: 10 of 10 periods, ([0-9.]+) ms on "
                      r"average \(frame period\): full resolution")
            self.assertLess(float(decision.group(1)), 1000 / BATTERY_MOST,
                            "the periods measured for the decision were the battery's")
            self.assertTrue(lines.wait_for(self, r"Veltarion: pace: 30 frames a second .*"))
            self.env = xvfb.env()
            self.wait_for_frames(launched.process)
            self.assert_at_most(BATTERY_MOST)
            self.assert_key_ends_it(launched.process)


class TwoMonitorPacing(XFrameRates, unittest.TestCase):
    """X.Org's dummy driver, two monitors, no vertical sync: every window is held."""

    def setUp(self):
        self.server = harness.private_server(self, dummy_xorg.TwoMonitorXorg())

    def test_every_monitors_window_is_paced(self):
        with harness.Launched([str(harness.LINUX_EXE), "/s"], self.env) as launched:
            self.wait_for_frames(launched.process, count=2)
            self.assertEqual(len(self.windows), 2, f"windows: {self.windows}")
            self.assert_at_most(MAINS_MOST)
            x, y, width, height = self.server.monitors[1]
            harness.run(["xdotool", "mousemove", str(x + width // 2), str(y + height // 2)],
                        self.env)
            self.assert_key_ends_it(launched.process)


COMMIT = re.compile(r"^\[\s*(\d+)\.(\d+)\]\s+-> wl_surface@(\d+)\.commit\(\)")
# libwayland's time stamps are milliseconds (with microseconds) that wrap at this.
STAMP_WRAP_MS = 1_000_000


class SurfaceCommits:
    """The commits of every surface in libwayland's log on `stream`, by surface, with the
    log's own time stamps in milliseconds."""

    def __init__(self, stream):
        self.lock = threading.Lock()
        self.commits = collections.defaultdict(list)
        threading.Thread(target=self._read, args=(stream,), daemon=True).start()

    def _read(self, stream):
        last = offset = 0.0
        for line in stream:
            found = COMMIT.match(line)
            if not found:
                continue
            stamp = float(f"{found.group(1)}.{found.group(2)}")
            if stamp + offset < last:
                offset += STAMP_WRAP_MS
            last = stamp + offset
            with self.lock:
                self.commits[found.group(3)].append(last)

    def rates(self, seconds):
        """Commits a second of every surface over the last `seconds` that the log holds,
        once it holds that much; [] before."""
        with self.lock:
            lists = [list(stamps) for stamps in self.commits.values() if stamps]
        if not lists:
            return []
        end = max(stamps[-1] for stamps in lists)
        span = seconds * 1000
        if min(stamps[0] for stamps in lists) > end - span:
            return []
        return [sum(1 for stamp in stamps if stamp > end - span) / seconds for stamps in lists]


class SwayPacing(RateChecks, WaylandChecks, unittest.TestCase):
    """Headless sway, one small output refreshing as each test says: frame callbacks pace,
    and the cap holds a fast output to every second one."""

    programs = ("sway", "swaymsg", "wtype")

    def start_sway(self, refresh, outputs=1):
        self.compositor = compositors.start_or_skip(compositors.Sway([SMALL_SCREEN] * outputs,
                                                         refresh=refresh))
        self.addCleanup(self.compositor.stop)

    def rates(self, seconds):
        # The counts come from a log already written: wait until it covers the span anew.
        time.sleep(seconds)
        rates = self.commits.rates(seconds)
        self.assertTrue(rates, "no commits logged")
        # The program's windows draw; any other surface (a cursor) commits now and then.
        return [max(rates)] if len(rates) > self.outputs else rates

    def launch_counted(self, **variables):
        launched = self.compositor.launch(str(harness.LINUX_EXE), "/s", WAYLAND_DEBUG="client",
                                          **SMALL_RENDERER, **variables)
        self.addCleanup(launched.__exit__, None, None, None)
        self.assert_hands_over(launched)
        self.commits = SurfaceCommits(launched.process.stderr)
        found = harness.poll_until(lambda: len(self.commits.rates(COUNT_SECONDS)) >=
                                   self.outputs, START_SECONDS, launched.process)
        self.assertIsNotNone(found, f"no frames logged: {self.compositor.log_tail()}")
        return launched

    def assert_key_ends_it(self, launched):
        harness.assert_ends_promptly(self, launched.process, self.compositor.type_key,
                                     END_SECONDS + 5, timed_after_action=True)

    def test_144_hz_shows_every_second_refresh(self):
        self.outputs = 1
        self.start_sway(144)
        launched = self.launch_counted()
        self.assert_at_most(75, 55)  # 72 in step; generous below
        self.assert_key_ends_it(launched)

    def test_60_hz_shows_every_refresh(self):
        self.outputs = 1
        self.start_sway(60)
        launched = self.launch_counted()
        self.assert_at_most(MAINS_MOST, LEAST)
        self.assert_key_ends_it(launched)

    @unittest.skipIf(dbusmock_missing(), "python3-dbusmock is not installed (scripts/setup)")
    def test_the_wayland_program_follows_the_power_source(self):
        upower = UPowerStandIn().start()
        self.addCleanup(upower.stop)
        self.outputs = 1
        self.start_sway(60)
        launched = self.launch_counted(DBUS_SYSTEM_BUS_ADDRESS=upower.address)
        self.assert_follows_the_power_source(upower.set_on_battery)
        self.assert_key_ends_it(launched)

    def test_each_of_two_outputs_is_paced(self):
        self.outputs = 2
        self.start_sway(60, outputs=2)
        launched = self.launch_counted()
        # Each window waits for its own output's frame callback in turn: a pass of the loop
        # can take two refreshes, so only the cap is asserted here.
        self.assert_at_most(MAINS_MOST)
        self.assert_key_ends_it(launched)


if __name__ == "__main__":
    unittest.main()
