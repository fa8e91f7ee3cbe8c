"""Shared helpers for the end-to-end tests: an Xvfb display, launching the real executables,
finding their windows, sending input and taking screenshots.

Paths come from the environment when scripts/test sets them, else from the usual build tree.
"""

import os
import pwd
import re
import select
import shutil
import signal
import subprocess
import tempfile
import threading
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
BUILD = Path(os.environ.get("VELTARION_BUILD", ROOT / "build"))
LINUX_BUILD = Path(os.environ.get("VELTARION_LINUX_BUILD", BUILD / "linux"))
LINUX_EXE = Path(os.environ.get("VELTARION_LINUX_EXE", LINUX_BUILD / "veltarion"))


# The Windows executable under test: VELTARION_WINDOWS_EXE when set, else the 64-bit one,
# which starts on every machine. scripts/test runs the Windows tests (classes named
# Windows…, modules named test_windows_…) once more with the 32-bit program wherever 32-bit
# Wine starts.
WINDOWS_EXE = Path(os.environ.get("VELTARION_WINDOWS_EXE",
                                  BUILD / "windows-x64" / "Veltarion.scr"))
X11_CLOSE = LINUX_BUILD / "tests" / "e2e" / "veltarion-x11-close"
TEST_HOST = LINUX_BUILD / "tests" / "e2e" / "veltarion-test-host"
FRAME_COUNTER = LINUX_BUILD / "tests" / "e2e" / "veltarion-x11-frames"
# Screenshots and logs kept for a look afterwards; one folder for each run that goes on
# beside others, whose tests share names.
ARTIFACTS = Path(os.environ.get("VELTARION_E2E_ARTIFACTS", BUILD / "e2e-artifacts"))


class Xvfb:
    """A private X server with one screen of the given size."""

    def __init__(self, width=320, height=240, depth=24):
        self.size = (width, height)
        self.depth = depth
        self.process = None
        self.display = None

    def start(self):
        # The server picks a free display number and announces it: test runs side by side
        # never race each other for one.
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end),
             "-screen", "0", f"{self.size[0]}x{self.size[1]}x{self.depth}",
             "-nolisten", "tcp", "-noreset",
             # Without Composite: with it, Wine refuses a pixel format on another
             # process's window (the preview).
             "-extension", "Composite"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        announced = b""
        deadline = time.monotonic() + 10
        with os.fdopen(read_end, "rb", buffering=0) as announcement:
            while not announced.endswith(b"\n") and time.monotonic() < deadline:
                ready, _, _ = select.select([announcement], [], [], 0.1)
                if ready:
                    chunk = announcement.read(16)
                    if not chunk:
                        break
                    announced += chunk
        number = announced.strip().decode()
        if not number.isdigit() or not Path(f"/tmp/.X11-unix/X{number}").exists():
            self.stop()
            raise RuntimeError("could not start Xvfb")
        self.display = f":{number}"
        return self

    def stop(self):
        terminate(self.process, 5)
        self.process = None

    def env(self, **extra):
        env = dict(os.environ)
        env["DISPLAY"] = self.display
        # The program under test draws on this X server, even when the tests run inside a
        # Wayland session (where it would hand over to the Wayland program).
        env.pop("WAYLAND_DISPLAY", None)
        env.update({k: str(v) for k, v in extra.items()})
        return env


def run(command, env, timeout=10, check=False):
    return subprocess.run(command, env=env, capture_output=True, text=True, timeout=timeout,
                          check=check)


def find_windows(env, name_pattern, only_visible=True):
    """X window ids whose name matches the regular expression, via xdotool."""
    command = ["xdotool", "search"]
    if only_visible:
        command.append("--onlyvisible")
    command += ["--name", name_pattern]
    result = run(command, env)
    return [int(line) for line in result.stdout.split()]


def wait_for_windows(env, name_pattern, timeout=20, process=None, only_visible=True):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = find_windows(env, name_pattern, only_visible)
        if found:
            return found
        if process is not None and process.poll() is not None:
            return []
        time.sleep(0.1)
    return []


# The captions of the program's boxes: failures that stopped the flight once came as "Debug",
# the window library's errors as "Error", the About window's as "Error!".
BOX_CAPTIONS = "^(Error|Debug|Error!)$"


def boxes_shown(env):
    """The X windows of any box of the program's, shown or not yet mapped."""
    return find_windows(env, BOX_CAPTIONS, only_visible=False)


def window_geometry(env, window):
    """(x, y, width, height) of a window, from xwininfo, absolute on the screen."""
    out = run(["xwininfo", "-id", str(window)], env).stdout
    values = {}
    for line in out.splitlines():
        line = line.strip()
        for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
            if line.startswith(key + ":"):
                values[key] = int(line.split(":")[1])
    return (values["Absolute upper-left X"], values["Absolute upper-left Y"],
            values["Width"], values["Height"])


def window_property(env, window, name):
    """The text xprop prints for one property, or None when the window lacks it."""
    out = run(["xprop", "-id", str(window), name], env).stdout.strip()
    if not out or "not found" in out or "no such atom" in out:
        return None
    return out


def frames_shown(env, seconds, window):
    """How many frames one X window shows in the next `seconds`, as the server sees them."""
    result = run([str(FRAME_COUNTER), str(seconds), str(window)], env, timeout=seconds + 30,
                 check=True)
    return int(result.stdout.split()[1])


def processes_running(program):
    """Pids of the running processes whose executable is `program`."""
    target = os.path.realpath(program)
    found = []
    for entry in Path("/proc").iterdir():
        if entry.name.isdigit():
            try:
                if os.path.realpath(entry / "exe") == target:
                    found.append(int(entry.name))
            except OSError:
                pass
    return found


def as_user(user, environment, *command):
    """`command` run as `user` with only the given environment (and a plain PATH): daemons
    such as xscreensaver and xsecurelock start no hacks as root."""
    variables = [f"{name}={value}" for name, value in environment.items()]
    return ["runuser", "-u", user, "--", "env", "-i", "PATH=/usr/bin:/bin", *variables, *command]


def screenshot(env, path, crop=None):
    """Saves the root window (optionally cropped to (x, y, w, h)) as a PNG, returns path."""
    path = Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    command = ["import", "-window", "root"]
    if crop:
        x, y, w, h = crop
        command += ["-crop", f"{w}x{h}+{x}+{y}", "+repage"]
    command.append(str(path))
    run(command, env, timeout=30, check=True)
    return path


def image_stats(path):
    """(distinct colour count, mean (r, g, b)) of an image, via ImageMagick."""
    out = subprocess.run(
        ["convert", str(path), "-format", "%k %[fx:255*mean.r] %[fx:255*mean.g] %[fx:255*mean.b]",
         "info:"], capture_output=True, text=True, check=True).stdout.split()
    return int(out[0]), tuple(float(v) for v in out[1:4])


# A picture of the clouds has thousands of colours, even a 64x64 corner of one, a 320x12
# strip of one or a quarter of a softpipe frame drawn in big squares (the fewest the tests
# have seen: about 400); a window's background, a panel, a desktop or a window whose first
# frame has not come yet (black, until the shader compiles) has a handful.
CLOUDS_MIN_COLOURS = 100


def shows_clouds(path):
    """Whether the picture (a file, or a file with an ImageMagick crop such as
    "shot.png[10x10+0+0]") shows the sky with clouds, not a flat area: the one rule of the
    tests for "clouds are shown", and for "a first frame is drawn"."""
    return image_stats(path)[0] > CLOUDS_MIN_COLOURS


def pixel(path, x, y):
    out = subprocess.run(["convert", f"{path}[1x1+{x}+{y}]", "-format",
                          "%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]", "info:"],
                         capture_output=True, text=True, check=True).stdout.split()
    return tuple(int(v) for v in out)


def poll_until(condition, timeout, process=None, interval=0.2):
    """The first true result of `condition()` within `timeout` seconds; None after that, or
    as soon as `process` (when given) has ended."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        result = condition()
        if result:
            return result
        if process is not None and process.poll() is not None:
            return None
        time.sleep(interval)
    return None


def wait_exit(process, timeout):
    """Exit code of the process, or None if it is still running after `timeout` seconds."""
    try:
        return process.wait(timeout)
    except subprocess.TimeoutExpired:
        return None


# The time a program ending is allowed beyond its limit before the wait gives up: so that a
# late end is told apart from none.
LATE_SECONDS = 5


def assert_ends_promptly(test, process, action, within, attempts=1, timed_after_action=False,
                         details=None):
    """`action()` ends `process` with exit code 0 within `within` seconds, timed from the
    start of the action or, where the action itself is slow to start (a Wine program), from
    its end. With `attempts`, the action is repeated while the process runs on (a new
    virtual keyboard may reach the program only after its first key). `details()` adds to
    the message of a failure. Returns the seconds it took."""
    for attempt in range(attempts):
        started = time.monotonic()
        action()
        if timed_after_action:
            started = time.monotonic()
        last = attempt == attempts - 1
        code = wait_exit(process, within + LATE_SECONDS if last else within)
        if code is not None:
            break
    took = time.monotonic() - started
    # Standard error is read only from a program that has ended: it is at its end then.
    about = f" ({details()})" if details is not None and code not in (None, 0) else ""
    test.assertIsNotNone(code, f"still running {took:.1f} s after the action{about}")
    test.assertEqual(code, 0, f"ended with exit code {code}, not 0{about}")
    test.assertLess(took, within, f"ended after {took:.2f} s, not within {within} s")
    return took


def process_cpu_seconds(pid):
    """User and system time the process has used so far, from /proc/PID/stat."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    # utime and stime are fields 14 and 15 of the line; the split starts at field 3.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def terminate(process, seconds):
    """Ends a process that may still run: SIGTERM, then SIGKILL after `seconds`."""
    if process is not None and process.poll() is None:
        process.terminate()
        if wait_exit(process, seconds) is None:
            kill(process)


def kill(process):
    if process.poll() is None:
        process.kill()
        process.wait()


class Launched:
    """A started executable, in a process group of its own; on exit from the `with` block,
    the group is killed if the executable still runs. The whole group: a program that
    runuser started, or one that another program handed the launch to, would otherwise
    outlive it and keep the output pipes open, and closing a pipe that a reader thread
    waits on would wait for ever."""

    def __init__(self, command, env, stdin=None):
        self.process = subprocess.Popen(command, env=env, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, stdin=stdin or subprocess.DEVNULL,
                                        text=True, start_new_session=True)
        self.started = time.monotonic()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if self.process.poll() is None:
            try:
                os.killpg(self.process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        kill(self.process)
        for stream in (self.process.stdout, self.process.stderr):
            if stream:
                stream.close()


# Mesa's llvmpipe on one thread: the speed of a machine without a GPU and with few cores, on
# whatever machine the tests run (llvmpipe otherwise draws on every core there is). For the
# tests of how the screensaver copes with slow full-resolution frames.
SLOW_RENDERER_ENV = {"LP_NUM_THREADS": "1"}

# A dozen frames at full resolution on a shared software renderer: the screensaver's first
# resolution decision (VELTARION_DIAGNOSTICS) comes within this.
DECISION_SECONDS = 120


class DiagnosticLines:
    """The screensaver's standard error, read as it comes, line by line."""

    def __init__(self, stream):
        self.lines = []
        self.changed = threading.Condition()
        threading.Thread(target=self._read, args=(stream,), daemon=True).start()

    def _read(self, stream):
        try:
            for line in stream:
                with self.changed:
                    self.lines.append(line.rstrip("\n"))
                    self.changed.notify_all()
        except (OSError, ValueError):
            pass  # closed when the test ends

    def wait_for(self, test, pattern, seconds=DECISION_SECONDS):
        """The match of the first line (from the start) that matches `pattern`; fails after
        `seconds` with every line read."""
        deadline = time.monotonic() + seconds
        with self.changed:
            while True:
                for line in self.lines:
                    found = re.fullmatch(pattern, line)
                    if found:
                        return found
                left = deadline - time.monotonic()
                if left <= 0:
                    test.fail(f"no line {pattern!r} on standard error after {seconds} s; "
                              f"read: {self.lines}")
                self.changed.wait(left)

    def matching(self, pattern):
        with self.changed:
            return [line for line in self.lines if re.fullmatch(pattern, line)]

    def search(self, pattern):
        """The match of `pattern` (compiled) anywhere in each line where it is found."""
        with self.changed:
            return [found for found in map(pattern.search, self.lines) if found]

    def text(self):
        with self.changed:
            return "\n".join(self.lines)


def private_runtime_dir(owner=None):
    """A fresh XDG_RUNTIME_DIR (mode 0700), so nothing a test's programs keep there meets
    another test's; given `owner` (a user name), that user's, for programs run as them.
    (The single-instance marker is kept apart by each test's own display.)"""
    path = tempfile.mkdtemp(prefix="veltarion-e2e-")
    if owner is not None:
        account = pwd.getpwnam(owner)
        os.chown(path, account.pw_uid, account.pw_gid)
    os.chmod(path, 0o700)
    return path


class TestHost:
    """The Linux test host: a top-level window with a 152 x 112 child, the stand-in for a
    daemon's or a settings dialog's window (`window`), driven on stdin; given `test`,
    stopped after it."""

    def __init__(self, env, test=None):
        self.process = subprocess.Popen([str(TEST_HOST)], env=env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True, bufsize=1)
        if test is not None:
            test.addCleanup(self.stop)
        self.window = int(self.process.stdout.readline())

    def ask(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        return self.process.stdout.readline().strip()

    def stop(self):
        kill(self.process)
        self.process.stdin.close()
        self.process.stdout.close()


def private_server(test, server, **environment):
    """`server` (an X server not yet started) started for `test` and stopped after it;
    sets `test.env`, its environment with a private runtime folder (removed after the test)
    and `environment`. Returns the started server."""
    started = server.start()
    test.addCleanup(started.stop)
    runtime = private_runtime_dir()
    test.addCleanup(shutil.rmtree, runtime, ignore_errors=True)
    test.env = started.env(XDG_RUNTIME_DIR=runtime, **environment)
    return started


def private_display(test, size=(320, 240), **environment):
    """A private Xvfb of `size` for `test` (`test.xvfb`), as private_server starts one."""
    test.xvfb = private_server(test, Xvfb(*size), **environment)


DIST = Path(os.environ.get("VELTARION_DIST", ROOT / "dist"))


def project_version():
    """The one version, as the top-level CMakeLists.txt declares it."""
    text = (ROOT / "CMakeLists.txt").read_text()
    return re.search(r"project\(Veltarion VERSION (\d+\.\d+\.\d+)", text).group(1)


def debian_package():
    """The path of the Debian package that scripts/package makes for this version."""
    arch = subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True,
                          check=True).stdout.strip()
    return DIST / f"veltarion_{project_version()}_{arch}.deb"


def require(*paths):
    """A missing executable is a failure, never a skip: CI must build everything."""
    for path in paths:
        if not Path(path).exists():
            raise AssertionError(f"{path} is not built: run scripts/build")


def artifacts(name):
    ARTIFACTS.mkdir(parents=True, exist_ok=True)
    return ARTIFACTS / name


# ---- Mesa's OpenGL drivers and pictures compared across them ----

def zink_env():
    """The variables that give a program Mesa's zink driver over lavapipe (Vulkan on the
    CPU, Debian's mesa-vulkan-drivers). Zink wants a runtime directory of its own."""
    icds = sorted(Path("/usr/share/vulkan/icd.d").glob("lvp_icd.*.json"))
    if not icds:
        raise AssertionError("lavapipe's Vulkan driver is not installed: run scripts/setup")
    return {"LIBGL_ALWAYS_SOFTWARE": "1", "MESA_LOADER_DRIVER_OVERRIDE": "zink",
            "VK_ICD_FILENAMES": str(icds[0]), "XDG_RUNTIME_DIR": private_runtime_dir()}


SOFTPIPE_ENV = {"GALLIUM_DRIVER": "softpipe"}
# Mesa then names every OpenGL error a program makes on standard error.
MESA_ERRORS_ENV = {"MESA_DEBUG": "1"}
MESA_ERROR_MARKERS = ("GL_INVALID", "Mesa: User error")


def picture_distance(first, second, metric):
    """ImageMagick's `compare` of two pictures of one size by `metric` ("PAE": the largest
    difference of one colour channel, "RMSE": the root mean square difference), from 0 to 1;
    None when they cannot be compared (sizes differ, a file is not a picture)."""
    result = subprocess.run(["compare", "-metric", metric, str(first), str(second), "null:"],
                            capture_output=True, text=True, timeout=30)
    found = re.search(r"\(([0-9.e+-]+)\)", result.stderr)
    if result.returncode not in (0, 1) or not found:
        return None
    return float(found.group(1))


def peak_difference(first, second):
    """The largest difference of one colour channel between two pictures of the same size,
    in 8-bit steps."""
    distance = picture_distance(first, second, "PAE")
    if distance is None:
        raise AssertionError(f"compare cannot compare {first} and {second}")
    return round(255 * distance)


def pictures_differ(first, second):
    """Whether two pictures of the same size differ in any pixel (False when they cannot
    be compared)."""
    distance = picture_distance(first, second, "PAE")
    return distance is not None and distance > 0


def rgb_rows(path):
    """(width, height, bytes) of a picture as 8-bit RGB, top row first."""
    size = subprocess.run(["identify", "-format", "%w %h", str(path)], capture_output=True,
                          text=True, check=True).stdout.split()
    data = subprocess.run(["convert", str(path), "-depth", "8", "rgb:-"], capture_output=True,
                          check=True).stdout
    return int(size[0]), int(size[1]), data


def paired_columns_share(path):
    """The share of pixel pairs (x, x + 1), x even, that are the same colour: 1.0 where every
    texel is two or more pixels wide (a square of 512 or less stretched over 1024 columns), far
    less at full resolution."""
    width, height, data = rgb_rows(path)
    same = total = 0
    for y in range(height):
        row = data[y * width * 3:(y + 1) * width * 3]
        for x in range(0, width - 1, 2):
            total += 1
            same += row[3 * x:3 * x + 3] == row[3 * x + 3:3 * x + 6]
    return same / total if total else 0.0
