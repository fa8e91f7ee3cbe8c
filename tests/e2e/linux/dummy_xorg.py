"""An X.Org server with the dummy video driver showing two monitors side by side.

Xvfb has a single RandR output, so GLFW (and Wine) only ever see one monitor there. The dummy
driver offers several outputs; two of them are switched on at 640 x 480, the second to the
right of the first, so both GLFW on Linux and Wine report monitors at (0, 0) and (640, 0).

The server needs root (it opens the console). It shares the current virtual terminal instead
of taking one, reads no system configuration and has no input devices: tests send input
through XTEST (xdotool) and Wine's own messages.
"""

import os
import re
import shutil
import subprocess
import tempfile
import time
from pathlib import Path

import harness

MONITOR_SIZE = (640, 480)

# CVT timings at 60 Hz of the modes the tests give an output while the server runs (the
# configuration below offers 640 x 480 and smaller).
MODELINES = {
    (800, 600): "38.25 800 832 912 1024 600 603 607 624 -hsync +vsync",
    (1024, 576): "46.50 1024 1064 1160 1296 576 579 584 599 -hsync +vsync",
    (1920, 1080): "173.00 1920 2048 2248 2576 1080 1083 1088 1120 -hsync +vsync",
}

# 640 x 480 at 60 Hz (VESA timings): the mode both outputs run at.
_CONFIG = """\
Section "ServerFlags"
    Option "AutoAddDevices" "false"
    Option "AutoEnableDevices" "false"
    Option "DontVTSwitch" "true"
EndSection

Section "Device"
    Identifier "dummy"
    Driver "dummy"
    # Kilobytes; the whole virtual screen must fit at 32 bits per pixel.
    VideoRam 16384
EndSection

Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0-1000.0
    VertRefresh 5.0-200.0
    Modeline "640x480" 25.175 640 656 752 800 480 490 492 525 -hsync -vsync
EndSection

Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Modes "640x480"
        Virtual 1280 480
    EndSubSection
EndSection
"""


class TwoMonitorXorg:
    """Use as a context manager; `display`, `env()` and `monitors` as with harness.Xvfb."""

    def __init__(self):
        self.process = None
        self.display = None
        self.folder = None
        self.monitors = []
        self.modes = set()  # made with add_mode

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    def start(self):
        if os.geteuid() != 0:
            raise AssertionError("the two-monitor X server (Xorg with the dummy driver) "
                                 "must be started as root")
        self.folder = Path(tempfile.mkdtemp(prefix="veltarion-xorg-"))
        (self.folder / "xorg.conf").write_text(_CONFIG)
        (self.folder / "xorg.conf.d").mkdir()
        read_end, write_end = os.pipe()
        try:
            self.process = subprocess.Popen(
                ["Xorg", "-displayfd", str(write_end),
                 "-config", str(self.folder / "xorg.conf"),
                 "-configdir", str(self.folder / "xorg.conf.d"),
                 "-logfile", str(self.folder / "Xorg.log"),
                 "-nolisten", "tcp", "-noreset", "-novtswitch", "-sharevts", "-keeptty"],
                pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL)
            os.close(write_end)
            write_end = None
            with os.fdopen(read_end) as announced:
                number = announced.readline().strip()
            if not number:
                raise RuntimeError("Xorg did not start:\n" + self._log_tail())
            self.display = f":{number}"
            self._enable_second_monitor()
        except BaseException:
            if write_end is not None:
                os.close(write_end)
            self.stop()
            raise
        return self

    def _enable_second_monitor(self):
        env = self.env()
        width, height = MONITOR_SIZE
        mode = f"{width}x{height}"
        for command in (["xrandr", "--addmode", "DUMMY1", mode],
                        ["xrandr", "--output", "DUMMY1", "--mode", mode, "--right-of", "DUMMY0"],
                        # A full query makes the server probe again: until then clients that
                        # read the cached outputs (GLFW does) still see one monitor.
                        ["xrandr", "--query"]):
            subprocess.run(command, env=env, check=True, capture_output=True, timeout=30)
        self.monitors = self.wait_for_monitors([(0, 0, width, height), (width, 0, width, height)])

    def wait_for_monitors(self, expected, timeout=30):
        """Waits until the server lists exactly these monitors (a change made with xrandr
        reaches the server's monitor list a little later than xrandr returns)."""
        env = self.env()
        deadline = time.monotonic() + timeout
        while True:
            listed = self._listed_monitors(env)
            if listed == sorted(expected):
                return listed
            if time.monotonic() > deadline:
                raise RuntimeError(f"xrandr shows monitors {listed}, expected {sorted(expected)}")
            time.sleep(0.1)

    def add_mode(self, output, size):
        """Offers the output a mode of that size (one of MODELINES), named WxH, as a monitor of
        that size would; returns the name."""
        name = f"{size[0]}x{size[1]}"
        env = self.env()
        if name not in self.modes:
            subprocess.run(["xrandr", "--newmode", name, *MODELINES[size].split()], env=env,
                           check=True, capture_output=True, timeout=30)
            self.modes.add(name)
        subprocess.run(["xrandr", "--addmode", output, name], env=env, check=True,
                       capture_output=True, timeout=30)
        return name

    def change_monitors(self, expected, *xrandr_arguments, timeout=30):
        """Runs xrandr with these arguments while clients are connected, then waits until the
        server lists the monitors `expected` ((x, y, width, height), in any order) and keeps
        them as `monitors`."""
        subprocess.run(["xrandr", *xrandr_arguments], env=self.env(), check=True,
                       capture_output=True, timeout=timeout)
        self.monitors = self.wait_for_monitors(expected, timeout)

    @staticmethod
    def _listed_monitors(env):
        """(x, y, width, height) of every active monitor, as xrandr --listmonitors gives them."""
        out = subprocess.run(["xrandr", "--listmonitors"], env=env, check=True,
                             capture_output=True, text=True, timeout=30).stdout
        found = re.findall(r"(\d+)/\d+x(\d+)/\d+\+(\d+)\+(\d+)", out)
        return sorted((int(x), int(y), int(w), int(h)) for w, h, x, y in found)

    def stop(self):
        harness.terminate(self.process, 10)
        self.process = None
        if self.folder:
            shutil.rmtree(self.folder, ignore_errors=True)
            self.folder = None

    def _log_tail(self, lines=20):
        try:
            return "\n".join((self.folder / "Xorg.log").read_text().splitlines()[-lines:])
        except OSError:
            return "(no log)"

    def env(self, **extra):
        env = dict(os.environ)
        env["DISPLAY"] = self.display
        env.update({key: str(value) for key, value in extra.items()})
        return env
