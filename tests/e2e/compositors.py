"""Wayland compositors for the end-to-end tests, each run by an unprivileged user (sway refuses
to run as root) with a private runtime directory: sway on wlroots' headless backend (outputs
made with `swaymsg create_output`), sway on wlroots' X11 backend inside Xvfb (whose outputs
can be taken away: the headless backend of wlroots 0.15 can neither disable nor remove one),
weston, headless (no input devices at all) or inside Xvfb (a seat fed from the X
server's keyboard and pointer), and GNOME's mutter, headless on a private session bus.

Software rendering everywhere (pixman in the compositor, Mesa llvmpipe in the program)."""

import json
import os
import pwd
import re
import shlex
import shutil
import signal
import socket
import struct
import subprocess
import tempfile
import threading
import time
import unittest
from pathlib import Path

import harness

USER = "nobody"
START_SECONDS = 30


def end_process_group(process):
    """Ends a process started in a session of its own (with the test user's programs that
    runuser started in it): SIGTERM, then SIGKILL after ten seconds."""
    if process is not None and process.poll() is None:
        os.killpg(process.pid, signal.SIGTERM)
        if harness.wait_exit(process, 10) is None:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()


def missing_programs(*names):
    return [name for name in names if shutil.which(name) is None]


class Compositor:
    """A compositor started by `command` as the test user; `extra` goes into its environment
    (and that of every client started through `client_env`)."""

    def __init__(self, command, extra=None):
        self.command = command
        self.runtime = harness.private_runtime_dir(USER)
        self.extra = dict(extra or {})
        self.process = None
        self.log = Path(self.runtime) / "compositor.log"

    def base_env(self):
        env = {"XDG_RUNTIME_DIR": self.runtime, "HOME": self.runtime}
        env.update(self.extra)
        return env

    def start(self):
        with open(self.log, "w") as log:
            self.process = subprocess.Popen(
                harness.as_user(USER, self.base_env(), *self.command),
                stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
        socket = harness.poll_until(self.wayland_socket, START_SECONDS, self.process)
        if socket is None:
            self.stop()
            raise RuntimeError(f"{self.command[0]} did not start: {self.log_tail()}")
        self.display = socket.name
        return self

    def wayland_socket(self):
        for entry in Path(self.runtime).glob("wayland-*"):
            if not entry.name.endswith(".lock"):
                return entry
        return None

    def log_tail(self):
        try:
            return self.log.read_text()[-2000:]
        except OSError:
            return ""

    def client_env(self, **extra):
        env = self.base_env()
        env["WAYLAND_DISPLAY"] = self.display
        env.update({k: str(v) for k, v in extra.items()})
        return env

    def client(self, *command, **extra):
        """The argument list that runs `command` as the test user, as a client."""
        return harness.as_user(USER, self.client_env(**extra), *command)

    def run(self, *command, timeout=30, **extra):
        return subprocess.run(self.client(*command, **extra), capture_output=True, text=True,
                              timeout=timeout)

    def launch(self, *command, **extra):
        return harness.Launched(self.client(*command, **extra), None)

    def stop(self):
        end_process_group(self.process)
        shutil.rmtree(self.runtime, ignore_errors=True)

    def shot_path(self, name):
        """A place in the runtime directory that the test user can write a picture to."""
        return Path(self.runtime) / name

    def keep(self, path, name):
        """Copies a picture out of the runtime directory into the artifacts, returns it."""
        kept = harness.artifacts(name)
        shutil.copyfile(path, kept)
        return kept


class Sway(Compositor):
    """sway with the given outputs, each (width, height) in pixels, side by side from x = 0,
    all at output scale `scale` (their layout in the compositor's units is the pixels divided
    by it), refreshing `refresh` times a second where given (a custom mode). With
    `xwayland`, sway serves X11 clients too (see x_display)."""

    def __init__(self, outputs, backend="headless", extra=None, scale=1, refresh=None,
                 xwayland=False):
        self.outputs = outputs
        self.prefix = "HEADLESS" if backend == "headless" else "X11"
        config = Path(tempfile.mkdtemp(prefix="veltarion-sway-")) / "config"
        x = 0
        lines = ["xwayland " + ("enable" if xwayland else "disable")]
        mode = "{}x{}" if refresh is None else f"--custom {{}}x{{}}@{refresh}Hz"
        for number, (width, height) in enumerate(outputs, start=1):
            lines.append(f"output {self.prefix}-{number} mode {mode.format(width, height)}"
                         f" position {x} 0 scale {scale}")
            x += int(width / scale)
        config.write_text("\n".join(lines) + "\n")
        config.parent.chmod(0o755)
        config.chmod(0o644)
        self.config_dir = config.parent
        environment = {"WLR_BACKENDS": backend, "WLR_RENDERER": "pixman",
                       "WLR_LIBINPUT_NO_DEVICES": "1"}
        environment.update(extra or {})
        super().__init__(["sway", "-c", str(config)], environment)

    def start(self):
        super().start()
        if harness.poll_until(lambda: list(Path(self.runtime).glob("sway-ipc.*.sock")),
                              START_SECONDS, self.process) is None:
            self.stop()
            raise RuntimeError(f"sway opened no IPC socket: {self.log_tail()}")
        # The first output comes with the backend; the others are made here.
        for _ in self.outputs[len(self.output_names()):]:
            self.message("create_output")
        if harness.poll_until(lambda: len(self.output_names()) == len(self.outputs),
                              START_SECONDS, self.process) is None:
            self.stop()
            raise RuntimeError(f"sway did not make {len(self.outputs)} outputs")
        return self

    def client_env(self, **extra):
        env = super().client_env(**extra)
        env["SWAYSOCK"] = str(next(Path(self.runtime).glob("sway-ipc.*.sock")))
        return env

    def message(self, *words, kind=None):
        command = ["swaymsg", "-r"] + (["-t", kind] if kind else []) + list(words)
        result = self.run(*command)
        return json.loads(result.stdout) if result.stdout.strip() else None

    def x_display(self):
        """The DISPLAY of sway's XWayland, as sway hands it to the programs it starts."""
        path = Path(self.runtime) / "x-display"
        self.message("exec", f"printenv DISPLAY > {path}.new && mv {path}.new {path}")
        found = harness.poll_until(lambda: path.exists() and path.read_text().strip(),
                                   START_SECONDS, self.process)
        if not found:
            raise RuntimeError(f"sway named no X display: {self.log_tail()}")
        return found

    def output_names(self):
        outputs = self.message(kind="get_outputs") or []
        return [o["name"] for o in outputs if o.get("active")]

    def create_output(self, known):
        """A new output of the backend's; its name, the first active one not in `known`, or
        None when none comes."""
        self.message("create_output")
        added = harness.poll_until(
            lambda: [name for name in self.output_names() if name not in known], START_SECONDS)
        return added[0] if added else None

    def views(self):
        """[(output name, view)] for every window sway manages."""
        found = []

        def walk(node, output):
            if node.get("type") == "output":
                output = node["name"]
            if node.get("pid"):
                found.append((output, node))
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child, output)

        walk(self.message(kind="get_tree") or {}, None)
        return found

    def screenshot(self, output, name):
        """`grim -o` of one output, copied into the artifacts; None when grim fails."""
        path = self.shot_path(name)
        if self.run("grim", "-o", output, str(path)).returncode != 0:
            return None
        return self.keep(path, name)

    def type_key(self):
        """One key typed through the compositor (a virtual keyboard); wtype waits before
        typing so that the program has bound the new keyboard."""
        self.run("wtype", "-s", "1500", "-k", "space")

    def stop(self):
        super().stop()
        shutil.rmtree(self.config_dir, ignore_errors=True)


class Weston(Compositor):
    """weston with one output of the given size, its screenshots allowed (--debug)."""

    def __init__(self, size, backend="headless-backend.so", extra=None):
        width, height = size
        super().__init__(["weston", f"--backend={backend}", "--use-pixman", f"--width={width}",
                          f"--height={height}", "--debug", "--idle-time=0"], extra)

    def screenshot(self, name):
        """The whole output through weston-screenshooter (written to its working
        directory), copied into the artifacts; None when it fails."""
        directory = Path(self.runtime) / "shots"
        directory.mkdir(exist_ok=True)
        account = pwd.getpwnam(USER)
        os.chown(directory, account.pw_uid, account.pw_gid)
        before = set(directory.iterdir())
        subprocess.run(harness.as_user(USER, self.client_env(), "sh", "-c",
                                       f'cd "{directory}" && exec weston-screenshooter'),
                       capture_output=True, timeout=30)
        taken = sorted(set(directory.iterdir()) - before)
        if not taken:
            return None
        return self.keep(taken[-1], name)


class SessionBus:
    """A private `dbus-daemon --session` of the test user, listening at a socket in
    `runtime`: either a process of its own (`start`, `stop`), or a line of shell
    (`shell_line`) that runs it in the process group of the compositor's command (so that
    stopping the compositor ends it) and waits for its socket before going on."""

    def __init__(self, runtime):
        self.runtime = runtime
        self.socket = Path(runtime) / "bus"
        self.address = f"unix:path={self.socket}"
        self.process = None

    def command(self):
        return ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                f"--address={self.address}"]

    def start(self):
        environment = {"XDG_RUNTIME_DIR": self.runtime, "HOME": self.runtime}
        self.process = subprocess.Popen(
            harness.as_user(USER, environment, *self.command()),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        if harness.poll_until(self.socket.exists, START_SECONDS, self.process) is None:
            self.stop()
            raise RuntimeError("dbus-daemon did not start")
        return self

    def stop(self):
        end_process_group(self.process)

    def shell_line(self):
        socket_path = shlex.quote(str(self.socket))
        return (f"{shlex.join(self.command())} & "
                f"while [ ! -S {socket_path} ]; do sleep 0.1; done; ")


def start_or_skip(compositor, test=None):
    """The compositor started, or the test skipped when it cannot start on this machine;
    given `test`, stopped after it."""
    try:
        started = compositor.start()
    except RuntimeError as error:
        raise unittest.SkipTest(f"{type(compositor).__name__} cannot start here: {error}")
    if test is not None:
        test.addCleanup(started.stop)
    return started


class IdleMonitorMutter(Compositor):
    """GNOME's compositor, headless with one virtual monitor of the given size, on a session
    bus of its own (where it publishes its idle monitor). It answers ResetIdletime, the
    user's activity as far as its idle monitor is concerned, only when started with
    MUTTER_DEBUG_RESET_IDLETIME."""

    IDLE_MONITOR = ("--dest", "org.gnome.Mutter.IdleMonitor", "--object-path",
                    "/org/gnome/Mutter/IdleMonitor/Core")

    def __init__(self, size):
        width, height = size
        super().__init__(["mutter", "--headless", "--wayland", "--no-x11",
                          "--virtual-monitor", f"{width}x{height}"])
        self.bus = SessionBus(self.runtime)
        self.extra.update({"DBUS_SESSION_BUS_ADDRESS": self.bus.address,
                           "MUTTER_DEBUG_RESET_IDLETIME": "1"})

    def start(self):
        self.bus.start()
        super().start()
        if harness.poll_until(lambda: self.name_owned("org.gnome.Mutter.IdleMonitor"),
                              START_SECONDS, self.process) is None:
            self.stop()
            raise RuntimeError(f"mutter published no idle monitor: {self.log_tail()}")
        return self

    def call(self, *arguments):
        """`gdbus call` on the session bus; its output, or None when the call failed."""
        result = self.run("gdbus", "call", "--session", *arguments)
        return result.stdout.strip() if result.returncode == 0 else None

    def name_owned(self, name):
        return self.call("--dest", "org.freedesktop.DBus", "--object-path",
                         "/org/freedesktop/DBus", "--method",
                         "org.freedesktop.DBus.NameHasOwner", name) == "(true,)"

    def reset_idle_time(self):
        """The user's activity, as mutter's idle monitor sees it."""
        if self.call(*self.IDLE_MONITOR, "--method",
                     "org.gnome.Mutter.IdleMonitor.ResetIdletime") is None:
            raise AssertionError("mutter refused ResetIdletime")

    def stop(self):
        super().stop()
        self.bus.stop()


def wait_clouds(look, process, seconds=90):
    """Waits until `look()` gives a picture with clouds (many colours); returns it."""
    def clouds():
        picture = look()
        return picture if picture is not None and harness.shows_clouds(picture) else None
    return harness.poll_until(clouds, seconds, process, interval=0.5)


KWIN_SCREENSHOT = Path(__file__).resolve().parent / "linux" / "kwin_screenshot.py"
MUTTER_SESSION = Path(__file__).resolve().parent / "linux" / "mutter_session.py"


class KWin(Compositor):
    """KDE Plasma's compositor with `outputs` outputs of `size` (in its units) each at output
    scale `scale`, drawn with OpenGL (llvmpipe), on a session bus of its own where its
    org.kde.KWin.ScreenShot2 interface hands out each output's picture. On its virtual
    backend (no input devices), or, given `x11_display`, with each output a window of that X
    server, whose keyboard and pointer it takes.

    KWin loads its platform plugins only when its executable is named kwin_wayland, and the
    packaged one carries a file capability that a sandbox may refuse to execute: a copy
    without it (a plain copy drops it) is run."""

    def __init__(self, size, outputs=2, scale=1, x11_display=None):
        width, height = size
        self.binary_dir = Path(tempfile.mkdtemp(prefix="veltarion-kwin-"))
        binary = self.binary_dir / "kwin_wayland"
        shutil.copyfile(shutil.which("kwin_wayland"), binary)
        binary.chmod(0o755)
        self.binary_dir.chmod(0o755)
        backend = f"--x11-display {x11_display}" if x11_display else "--virtual"
        kwin = (f'exec "{binary}" {backend} --width {width} --height {height} '
                f'--output-count {outputs} --scale {scale} --no-lockscreen '
                f'--no-global-shortcuts --no-kactivities')
        extra = {"KWIN_SCREENSHOT_NO_PERMISSION_CHECKS": "1", "XDG_SESSION_TYPE": "wayland"}
        if x11_display:
            extra["DISPLAY"] = x11_display
        super().__init__([], extra)
        self.bus = SessionBus(self.runtime)
        self.command = ["sh", "-c", self.bus.shell_line() + kwin]
        self.extra["DBUS_SESSION_BUS_ADDRESS"] = self.bus.address
        prefix = "X11" if x11_display else "Virtual"
        self.outputs = [f"{prefix}-{number}" for number in range(outputs)]

    def screenshot(self, output, name):
        """The output's picture at its pixels, copied into the artifacts; None when KWin
        gives none."""
        path = self.shot_path(name)
        if self.run("python3", str(KWIN_SCREENSHOT), output, str(path)).returncode != 0:
            return None
        return self.keep(path, name)

    def stop(self):
        super().stop()
        shutil.rmtree(self.binary_dir, ignore_errors=True)


def start_kwin(size, outputs=2, scale=1, x11_display=None):
    """A started KWin (see KWin)."""
    return KWin(size, outputs, scale, x11_display).start()


class Mutter(Compositor):
    """GNOME's compositor, headless, with one virtual monitor of each size in `monitors`, on
    a session bus of its own, beside a PipeWire daemon and its session manager: a test types
    and clicks through mutter's RemoteDesktop interface and records a monitor's frames
    through its ScreenCast interface (mutter alone has no screenshot interface)."""

    def __init__(self, monitors):
        super().__init__([])
        self.input = None
        self.bus = SessionBus(self.runtime)
        virtual = " ".join(f"--virtual-monitor {width}x{height}" for width, height in monitors)
        pipewire = Path(self.runtime) / "pipewire-0"
        self.command = ["sh", "-c", self.bus.shell_line() + 'pipewire & wireplumber & '
                        f'while [ ! -S "{pipewire}" ]; do sleep 0.1; done; '
                        f'exec mutter --headless --wayland --no-x11 {virtual}']
        self.extra.update({"DBUS_SESSION_BUS_ADDRESS": self.bus.address,
                           "XDG_SESSION_TYPE": "wayland"})
        self.outputs = [f"Meta-{number}" for number in range(len(monitors))]

    def session(self, *arguments, timeout=90):
        return self.run("python3", str(MUTTER_SESSION), *arguments, timeout=timeout)

    def screenshot(self, output, name):
        """One frame of the monitor, copied into the artifacts; None when none came."""
        path = self.shot_path(name)
        try:
            if self.session("shot", output, str(path)).returncode != 0:
                return None
        except subprocess.TimeoutExpired:
            return None
        return self.keep(path, name)

    def start(self):
        super().start()
        # Input devices from the start, as a keyboard and a mouse plugged in: a device made
        # just for one key would be gone before the program could bind it.
        self.input = subprocess.Popen(self.client("python3", str(MUTTER_SESSION), "input"),
                                      stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        if self.input.stdout.readline().strip() != "ready":
            self.stop()
            raise RuntimeError(f"mutter gave no remote-desktop session: {self.log_tail()}")
        return self

    def send_input(self, action):
        self.input.stdin.write(action + "\n")
        self.input.stdin.flush()
        self.input.stdout.readline()

    def type_key(self):
        self.send_input("key")

    def click(self):
        self.send_input("button")

    def move_pointer(self):
        self.send_input("motion")

    def stop(self):
        if self.input is not None:
            self.input.stdin.close()
            if harness.wait_exit(self.input, 10) is None:
                self.input.kill()
                self.input.wait()
            self.input.stdout.close()
            self.input = None
        super().stop()


def start_mutter(monitors):
    """A started headless mutter (see Mutter)."""
    return Mutter(monitors).start()


def quarters_without_clouds(picture, desktop=None):
    """The quarters of the picture ("top left", ...) that show no clouds: few colours (black,
    or one flat colour), or, given a picture of the same output before the program ran, the
    desktop as it was there (a compositor's background may be a gradient)."""
    width, height = (int(v) for v in harness.run(
        ["identify", "-format", "%w %h", str(picture)], None).stdout.split())
    half_width, half_height = width // 2, height // 2
    missing = []
    for name, x, y in (("top left", 0, 0), ("top right", half_width, 0),
                       ("bottom left", 0, half_height), ("bottom right", half_width, half_height)):
        area = f"[{half_width}x{half_height}+{x}+{y}]"
        if not harness.shows_clouds(f"{picture}{area}") or (
                desktop is not None and difference(f"{picture}{area}", f"{desktop}{area}") < 0.05):
            missing.append(name)
    return missing


def difference(picture, other):
    """The root mean square difference of two pictures of one size, from 0 to 1 (1 when
    they cannot be compared)."""
    distance = harness.picture_distance(picture, other, "RMSE")
    return 1.0 if distance is None else distance


def wait_clouds_everywhere(look, process, seconds=90, desktop=None):
    """Waits until `look()` gives a picture with clouds in each of its quarters (see
    quarters_without_clouds); returns (the last picture, the quarters that showed none in
    it)."""
    last = [None, ["no picture"]]

    def covered():
        picture = look()
        if picture is None:
            return False
        last[:] = [picture, quarters_without_clouds(picture, desktop)]
        return not last[1]
    harness.poll_until(covered, seconds, process, interval=0.5)
    return tuple(last)


def top_level_windows(env, pattern):
    """Ids of the X root's children whose name (as xwininfo shows it: WM_NAME or
    _NET_WM_NAME) matches the regular expression: the windows of a nested compositor."""
    listing = harness.run(["xwininfo", "-root", "-children"], env).stdout
    found = []
    for line in listing.splitlines():
        match = re.match(r'\s*(0x[0-9a-f]+) "(.*)":', line)
        if match and re.search(pattern, match.group(2)):
            found.append(int(match.group(1), 16))
    return found


class StandInCompositor:
    """A socket at `path` that takes Wayland clients and, with `answers`, answers each
    wl_display.sync request as a compositor does (wl_callback.done, then wl_display.delete_id);
    without it, it reads what they send and never speaks: a compositor that has hung."""

    def __init__(self, path, answers):
        self.path = str(path)
        self.answers = answers
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.listener.bind(self.path)
        self.listener.listen(8)
        self.clients = []
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while True:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return  # closed
            self.clients.append(client)
            threading.Thread(target=self._serve, args=(client,), daemon=True).start()

    def _serve(self, client):
        pending = b""
        while True:
            try:
                data = client.recv(4096)
            except OSError:
                return
            if not data:
                return
            pending += data
            # Each request: object id, then size << 16 | opcode, in the host's byte order.
            while len(pending) >= 8:
                obj, word = struct.unpack_from("=II", pending)
                size = word >> 16
                if size < 8 or len(pending) < size:
                    break
                if self.answers and obj == 1 and word & 0xFFFF == 0 and size == 12:
                    callback, = struct.unpack_from("=I", pending, 8)
                    client.sendall(struct.pack("=IIIIII", callback, 12 << 16, 0,
                                               1, 12 << 16 | 1, callback))
                pending = pending[size:]

    def close(self):
        self.listener.close()
        for client in self.clients:
            client.close()


def program_processes():
    return harness.processes_running(WAYLAND_EXE)


WAYLAND_EXE = Path(os.environ.get("VELTARION_WAYLAND_EXE",
                                  harness.LINUX_BUILD / "veltarion-wayland"))
