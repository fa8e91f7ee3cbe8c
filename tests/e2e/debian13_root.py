"""A Debian 13 (trixie) root of its own for the end-to-end tests, kept in the build tree:
made once with `debootstrap --variant=minbase` from the mirror of this machine's apt
sources, with lintian and the package's dependencies installed by apt inside it. Later runs
only install the fresh package there.

A root is built under a temporary name and renamed when it is complete, so an interrupted
creation leaves nothing that passes for a root; the next run removes the remains. Every
command in the root runs in a mount namespace of its own: the folders it is lent (the X
sockets, a compositor's runtime folder, /dev, /proc) are unmounted when it ends, however it
ends, and never stay mounted inside the build tree.

Run by hand to make the root: python3 tests/e2e/debian13_root.py"""

import fcntl
import os
import re
import shlex
import shutil
import subprocess
import urllib.error
import urllib.request
from pathlib import Path

import harness

SUITE = "trixie"
ROOT = harness.BUILD / "debian13-root"
UNFINISHED = harness.BUILD / "debian13-root.unfinished"
# Held while the root is made or the package installed, so two runs in one build tree wait
# for each other.
LOCK = harness.BUILD / "debian13-root.lock"
# Inside the root: the package under test is copied here before apt installs it.
PACKAGE_DIR = "/var/cache/veltarion-test"
# What the tests run inside the root besides the package: Debian 13's lintian.
TOOLS = ["lintian"]
# The test user of compositors.py (sway refuses root; XWayland refuses other users).
NOBODY = "65534:65534"
MIRROR_SECONDS = 15
CREATE_SECONDS = 900
APT_SECONDS = 900


class Unavailable(Exception):
    """The root cannot be made here: no network to Debian's packages, or no debootstrap."""


def mirror():
    """The Debian mirror this machine's apt sources name (deb822 or one-line form)."""
    for path in sorted(Path("/etc/apt/sources.list.d").glob("*.sources")):
        for uri in re.findall(r"^URIs:\s*(\S+)", path.read_text(), re.MULTILINE):
            if uri.rstrip("/").endswith("/debian"):
                return uri.rstrip("/")
    for path in [Path("/etc/apt/sources.list"), *Path("/etc/apt/sources.list.d").glob("*.list")]:
        if path.exists():
            for found in re.findall(r"^deb\s+(?:\[[^\]]*\]\s+)?(\S+/debian)/?\s",
                                    path.read_text(), re.MULTILINE):
                return found
    return None


def check_mirror(address):
    """Raises Unavailable unless the mirror serves the suite's release file."""
    try:
        with urllib.request.urlopen(f"{address}/dists/{SUITE}/InRelease",
                                    timeout=MIRROR_SECONDS) as answer:
            answer.read(1)
    except (urllib.error.URLError, OSError) as error:
        raise Unavailable(f"no network to Debian's packages ({address}): {error}")


def mount_points_under(path):
    """Mount points of this namespace at or under `path`."""
    prefix = str(Path(path).resolve())
    found = []
    with open("/proc/self/mountinfo") as table:
        for line in table:
            point = line.split()[4].replace("\\040", " ")
            if point == prefix or point.startswith(prefix + "/"):
                found.append(point)
    return found


def remove_unfinished():
    if not UNFINISHED.exists():
        return
    # Commands run in namespaces of their own, so nothing should be mounted there; if
    # something is, removing would go into the host's folders.
    mounted = mount_points_under(UNFINISHED)
    if mounted:
        raise RuntimeError(f"still mounted inside {UNFINISHED}: {mounted}")
    subprocess.run(["rm", "-rf", "--one-file-system", str(UNFINISHED)], check=True)


def command_in(root, command, user=None, env=None, binds=()):
    """The argument list that runs `command` in `root` in a mount namespace of its own, with
    the host's /dev, a /proc, an empty /tmp, each folder of `binds` at the same path inside, only the
    environment `env` (and a plain PATH), as `user` ("uid:gid") or root."""
    lines = ["set -e", f"r={shlex.quote(str(root))}",
             'mount --rbind /dev "$r/dev"', 'mount -t proc proc "$r/proc"',
             # A /tmp of its own: the folders lent below are made there and go with it.
             'mount -t tmpfs -o mode=1777 tmpfs "$r/tmp"']
    for folder in binds:
        lines.append(f'mkdir -p "$r"{shlex.quote(str(folder))}')
        lines.append(f'mount --bind {shlex.quote(str(folder))} "$r"{shlex.quote(str(folder))}')
    variables = [f"{name}={value}" for name, value in (env or {}).items()]
    chroot = ["chroot"] + ([f"--userspec={user}"] if user else []) + [str(root)]
    inner = chroot + ["env", "-i", "PATH=/usr/sbin:/usr/bin:/sbin:/bin", *variables, *command]
    lines.append("exec " + shlex.join(inner))
    return ["unshare", "--mount", "--propagation", "private", "sh", "-c", "\n".join(lines)]


def run_in(root, command, timeout, **kwargs):
    return subprocess.run(command_in(root, command, **kwargs), capture_output=True, text=True,
                          timeout=timeout)


APT_ENV = {"DEBIAN_FRONTEND": "noninteractive", "LC_ALL": "C.UTF-8"}


def apt_install(root, *names):
    """apt-get install inside the root; raises with apt's output when it fails."""
    result = run_in(root, ["apt-get", "install", "-y", "--no-install-recommends", *names],
                    APT_SECONDS, env=APT_ENV)
    if result.returncode != 0:
        raise RuntimeError(f"apt-get install {' '.join(names)} failed in the Debian 13 root:\n"
                           f"{result.stdout[-3000:]}{result.stderr[-3000:]}")
    return result.stdout


def place_package(root, deb):
    """Copies the package into the root; its path there."""
    inside = Path(PACKAGE_DIR) / Path(deb).name
    target = Path(str(root) + PACKAGE_DIR)
    target.mkdir(parents=True, exist_ok=True)
    for old in target.glob("*.deb"):
        old.unlink()
    shutil.copy2(deb, target / inside.name)
    return str(inside)


def create(deb):
    """Makes ROOT: debootstrap, then the tools and the package's dependencies through apt."""
    if shutil.which("debootstrap") is None:
        raise Unavailable("debootstrap is not installed: run scripts/setup")
    address = mirror()
    if address is None:
        raise Unavailable("this machine's apt sources name no Debian mirror")
    check_mirror(address)
    remove_unfinished()
    UNFINISHED.parent.mkdir(parents=True, exist_ok=True)
    result = subprocess.run(
        ["unshare", "--mount", "--propagation", "private", "debootstrap", "--variant=minbase",
         SUITE, str(UNFINISHED), address], capture_output=True, text=True,
        timeout=CREATE_SECONDS)
    if result.returncode != 0:
        raise RuntimeError(f"debootstrap failed:\n{result.stdout[-3000:]}{result.stderr[-3000:]}")
    # Installing the package once brings in its dependencies; later runs install the fresh
    # package over it without fetching anything that is already there.
    apt_install(UNFINISHED, *TOOLS, place_package(UNFINISHED, deb))
    run_in(UNFINISHED, ["apt-get", "clean"], APT_SECONDS)  # the downloaded files
    UNFINISHED.rename(ROOT)


def prepare(deb):
    """The root with `deb` installed, made first when there is none. Raises Unavailable when
    it cannot be made here."""
    if os.geteuid() != 0:
        raise Unavailable("making a root and running in it (chroot, mounts) needs root")
    LOCK.parent.mkdir(parents=True, exist_ok=True)
    with open(LOCK, "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not ROOT.exists():
            create(deb)
        apt_install(ROOT, "--reinstall", place_package(ROOT, deb))
    return ROOT


if __name__ == "__main__":
    print(prepare(harness.debian_package()))
