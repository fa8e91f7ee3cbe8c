"""Running programs of the windows build under Wine on this machine.

One Wine prefix per build tree (BUILD/wineprefix), created on first use, with the Mono and
Gecko installers switched off so creation never waits on a prompt. Named kernel objects live
per prefix, so callers that run side by side must use different prefixes.

wineboot runs once per kind of Windows, into a template (build/wine-templates); each prefix is
a copy of it in which Windows' own programs and libraries (1.3 GB of them, never written) are
hard links, and everything Wine writes in place (the registry, .ini files) is copied.

The loader is chosen by the program's architecture: 32-bit programs need the 32-bit Wine
loader, which only starts where the kernel can execute 32-bit Linux programs; 64-bit programs
use the 64-bit loader.
"""

import contextlib
import fcntl
import os
import shutil
import struct
import subprocess
from pathlib import Path

WINE32 = "/usr/lib/wine/wine"
WINE64 = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver"

PE_MACHINES = {0x014C: "i386", 0x8664: "x86_64"}

TEMPLATES = Path(os.environ.get("VELTARION_BUILD", Path(__file__).resolve().parents[3] / "build")
                 ) / "wine-templates"

# Smaller files are copied: among them every file Wine rewrites in place.
SMALLEST_LINKED_BYTES = 64 * 1024
ALWAYS_COPIED_SUFFIXES = (".reg", ".ini", ".log")


class CannotRun(RuntimeError):
    """This machine cannot run the program at all (not a failure of the program)."""


def pe_machine(path):
    """'i386' or 'x86_64' from the PE header of a Windows program."""
    with open(path, "rb") as file:
        header = file.read(4096)
    if header[:2] != b"MZ" or len(header) < 0x40:
        raise ValueError(f"{path} is not a Windows program")
    pe_offset = struct.unpack_from("<I", header, 0x3C)[0]
    if header[pe_offset:pe_offset + 4] != b"PE\0\0":
        raise ValueError(f"{path} has no PE header")
    machine = struct.unpack_from("<H", header, pe_offset + 4)[0]
    if machine not in PE_MACHINES:
        raise ValueError(f"{path}: unknown machine type {machine:#x}")
    return PE_MACHINES[machine]


def kernel_runs_32bit():
    """Whether 32-bit Linux programs (the 32-bit Wine loader among them) can start here."""
    try:
        return subprocess.run([WINE32, "--version"], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, timeout=60).returncode == 0
    except OSError:
        return False


def _package_installed(name):
    result = subprocess.run(["dpkg-query", "-W", "-f=${Status}", name], capture_output=True,
                            text=True, check=False)
    return result.stdout.endswith("install ok installed")


def display_set_up_hint(loader):
    """What this Wine lacks to read the displays as Windows would, or an empty text."""
    if loader == WINE32 and not _package_installed("libxrandr2:i386"):
        return ("32-bit Wine has no RandR library (Debian package libxrandr2:i386, installed "
                "by scripts/setup): it falls back to XVidMode, which knows one monitor, "
                "truncates refresh rates and aborts in ChangeDisplaySettings")
    return ""


def loader_for(program):
    machine = pe_machine(program)
    if machine == "x86_64":
        if not os.access(WINE64, os.X_OK):
            raise CannotRun(f"{program} is 64-bit and {WINE64} is missing (Debian package wine64)")
        return WINE64
    if not kernel_runs_32bit():
        raise CannotRun(
            f"{program} is a 32-bit program and this kernel cannot execute 32-bit programs "
            "(IA-32 emulation is off), so 32-bit Wine cannot start: test the 64-bit build "
            "(cmake/mingw-x86_64.cmake) instead")
    return WINE32


def build_root_of(program):
    """The build tree (the folder with CMakeCache.txt) that holds the program."""
    for folder in Path(program).resolve().parents:
        if (folder / "CMakeCache.txt").exists():
            return folder
    return Path(program).resolve().parent


class WinePrefix:
    """A Wine prefix: 64-bit Windows (which runs 32-bit programs too, where 32-bit Wine starts)
    unless made with windows_bits=32, which is 32-bit Windows and needs the 32-bit loader."""

    def __init__(self, path, windows_bits=64):
        self.path = Path(path)
        self.windows_bits = windows_bits

    @classmethod
    def for_program(cls, program):
        """The build tree's prefix; tests that run beside others of the same build name one
        of their own in VELTARION_WINE_PREFIX_NAME."""
        name = os.environ.get("VELTARION_WINE_PREFIX_NAME", "wineprefix")
        return cls(build_root_of(program) / name)

    def env(self, base=None, **extra):
        env = dict(os.environ if base is None else base)
        env["WINEPREFIX"] = str(self.path)
        env["WINEDEBUG"] = "-all"
        # No Mono or Gecko prompts, and no crash debugger: a crashing program prints Wine's
        # fault line and ends at once instead of waiting in winedbg or a crash dialog.
        env["WINEDLLOVERRIDES"] = "mscoree,mshtml=;winedbg.exe=d"
        env.update({key: str(value) for key, value in extra.items()})
        return env

    @contextlib.contextmanager
    def _locked(self):
        """Held while the prefix is made, by whichever process makes it."""
        self.path.parent.mkdir(parents=True, exist_ok=True)
        with open(self.path.parent / (self.path.name + ".lock"), "w") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            yield

    def made(self):
        return (self.path / "system.reg").exists()

    def ensure(self, env, timeout=300):
        """Creates the prefix once; later calls (and other processes) find it made."""
        with self._locked():
            if self.made():
                return
            template = WinePrefix(TEMPLATES / f"win{self.windows_bits}", self.windows_bits)
            template._boot(dict(env, WINEPREFIX=str(template.path)), timeout)
            # Copied aside and renamed, so that a copy cut short is never taken for a prefix.
            partial = self.path.with_name(self.path.name + ".partial")
            shutil.rmtree(partial, ignore_errors=True)
            shutil.copytree(template.path, partial, symlinks=True, copy_function=_link_or_copy,
                            ignore=_server_folder_name)
            shutil.rmtree(self.path, ignore_errors=True)
            partial.rename(self.path)

    def _boot(self, env, timeout):
        with self._locked():
            if self.made():
                return
            loader = WINE64 if os.access(WINE64, os.X_OK) else WINE32
            if self.windows_bits == 32:
                loader, env = WINE32, dict(env, WINEARCH="win32")
            subprocess.run([loader, "wineboot", "-i"], env=env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=timeout, check=False)
            self.wait_idle(env, timeout)
            if not self.made():
                raise CannotRun(f"wineboot did not create the Wine prefix {self.path}")

    @staticmethod
    def wait_idle(env, timeout=60):
        """Waits until every program of the prefix has ended and its server has gone."""
        subprocess.run([WINESERVER, "-w"], env=env, timeout=timeout, check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    @staticmethod
    def keep_server(env):
        """Starts the prefix's server (none may be running) to stay until kill_all: a test
        that runs many short Wine programs then starts the server and Wine's own services
        once, not once for each program."""
        subprocess.run([WINESERVER, "-p"], env=env, timeout=60, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    @staticmethod
    def kill_all(env):
        """Ends every program of the prefix and its server (no other prefix is touched)."""
        subprocess.run([WINESERVER, "-k"], env=env, timeout=60, check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # A program started while the old server is still going away can hang on it.
        WinePrefix.wait_idle(env)


def _server_folder_name(folder, names):
    """Debian's Wine names the prefix's server folder in /tmp in the file "wineserver"; each
    prefix makes its own on first use, so that no two servers share one."""
    return ["wineserver"] if "system.reg" in names else []


def _link_or_copy(source, destination):
    if (os.path.getsize(source) >= SMALLEST_LINKED_BYTES
            and not source.endswith(ALWAYS_COPIED_SUFFIXES)):
        os.link(source, destination)
    else:
        shutil.copy2(source, destination)


@contextlib.contextmanager
def x_display(base_env=None, screen="640x480x24"):
    """The caller's X display if it has one, else a private Xvfb for the duration."""
    env = dict(os.environ if base_env is None else base_env)
    if env.get("DISPLAY"):
        yield env["DISPLAY"]
        return
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        # Without Composite: with it, Wine refuses a pixel format on another process's window.
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp",
         "-extension", "Composite"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    try:
        with os.fdopen(read_end) as announced:
            number = announced.readline().strip()
        if not number:
            raise CannotRun("Xvfb did not start")
        yield f":{number}"
    finally:
        server.terminate()
        try:
            server.wait(10)
        except subprocess.TimeoutExpired:
            server.kill()
            server.wait()
