"""The Debian package on Debian 13 (trixie), whose GLFW is 3.4 with the X11 and the Wayland
backends: installed by apt into a Debian 13 root of its own (debian13_root.py), run there
on the host's X servers and compositor through their sockets. In an X11 session: full
screen decides and a key ends it; xscreensaver's --root draws into the root window. In
sway with XWayland, as a user of the session (XWayland refuses clients of other users): the
launch handed back by the Wayland program is an X11 client that covers the output, a
--window-id into an XWayland window draws there, the About window opens. And Debian 13's
lintian on the package.

Where the root cannot be made (no network to Debian's packages), every test is skipped and
says why."""

import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest
from pathlib import Path

import compositors
import debian13_root
import harness

OUTPUT = (320, 240)
END_SECONDS = 10
KEY_ATTEMPTS = 3
# The line VELTARION_DIAGNOSTICS writes when a window has chosen its resolution.
DECISION_LINE = r"Veltarion: window \d+, (\d+)x(\d+): .*: (square \d+|full resolution)"
PROGRAM = "/usr/bin/veltarion"
TEST_HOST = harness.LINUX_BUILD / "tests" / "e2e" / "veltarion-test-host"
MAGENTA = (255, 0, 255)  # the test host's own background
X_SOCKETS = Path("/tmp/.X11-unix")

root = None


def setUpModule():
    global root
    deb = harness.debian_package()
    harness.require(deb)
    try:
        root = debian13_root.prepare(deb)
    except debian13_root.Unavailable as why:
        raise unittest.SkipTest(f"no Debian 13 root: {why}")


def in_root(*command, user=None, env=None, binds=()):
    return debian13_root.command_in(root, list(command), user=user, env=env,
                                    binds=[X_SOCKETS, *binds])


class InstalledByApt(unittest.TestCase):
    def test_apt_installed_this_version_beside_glfw_3_4(self):
        installed = debian13_root.run_in(
            root, ["dpkg-query", "-W", "-f", "${Version} ${Status}\n", "veltarion"], 30)
        self.assertEqual(installed.stdout.strip(),
                         f"{harness.project_version()} install ok installed", installed.stderr)
        glfw = debian13_root.run_in(root, ["dpkg-query", "-W", "-f", "${Version}", "libglfw3"], 30)
        # The point of these tests: a GLFW that carries a Wayland backend beside X11's.
        self.assertTrue(glfw.stdout.startswith("3.4"), f"libglfw3 {glfw.stdout}{glfw.stderr}")

    def test_lintian_of_debian_13_finds_nothing(self):
        deb = debian13_root.place_package(root, harness.debian_package())
        result = debian13_root.run_in(
            root, ["lintian", "--pedantic", "--fail-on", "error,warning,pedantic",
                   "--tag-display-limit", "0", deb], 600, env=debian13_root.APT_ENV)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)


class OnX11(unittest.TestCase):
    """The host's Xvfb, reached through its socket: an X11 session as on Debian 12."""

    def setUp(self):
        self.xvfb = harness.Xvfb(*OUTPUT).start()
        self.addCleanup(self.xvfb.stop)
        self.runtime = harness.private_runtime_dir()
        self.addCleanup(shutil.rmtree, self.runtime, True)
        self.env = self.xvfb.env()

    def launch(self, *arguments, **extra):
        env = {"DISPLAY": self.xvfb.display, "XDG_RUNTIME_DIR": self.runtime, "HOME": "/root"}
        env.update({k: str(v) for k, v in extra.items()})
        return harness.Launched(in_root(PROGRAM, *arguments, env=env, binds=[self.runtime]),
                                None)

    def test_full_screen_decides_and_a_key_ends_with_zero(self):
        with self.launch("/s", VELTARION_DIAGNOSTICS=1) as launched:
            errors = harness.DiagnosticLines(launched.process.stderr)
            windows = harness.wait_for_windows(self.env, "^Veltarion$", 60, launched.process)
            self.assertEqual(len(windows), 1, errors.text())
            self.assertEqual(harness.window_geometry(self.env, windows[0])[2:], OUTPUT)
            decided = errors.wait_for(self, DECISION_LINE)
            self.assertEqual((int(decided.group(1)), int(decided.group(2))), OUTPUT)
            harness.run(["xdotool", "mousemove", "160", "120", "key", "space"], self.env)
            self.assertEqual(harness.wait_exit(launched.process, END_SECONDS), 0, errors.text())
            self.assertNotIn("Error", errors.text())

    def test_xscreensaver_root_draws_into_the_root_window(self):
        info = harness.run(["xwininfo", "-root"], self.env).stdout
        root_window = re.search(r"Window id: (0x[0-9a-f]+)", info).group(1)
        with self.launch("--root", XSCREENSAVER_WINDOW=root_window) as launched:
            picture = compositors.wait_clouds(
                lambda: harness.screenshot(self.env, harness.artifacts("debian13-root.png")),
                launched.process)
            self.assertIsNotNone(picture, "no clouds in the root window: " + (
                launched.process.stderr.read() if launched.process.poll() is not None
                else "still running"))
            launched.process.terminate()
            self.assertEqual(harness.wait_exit(launched.process, END_SECONDS), 0)


class InSwayWithXWayland(unittest.TestCase):
    """A headless sway of the host with XWayland; the program in the root runs as sway's
    user, with the compositor's runtime folder and the X sockets lent to it."""

    @classmethod
    def setUpClass(cls):
        harness.require(TEST_HOST)
        missing = compositors.missing_programs("sway", "Xwayland", "grim", "wtype", "xwininfo")
        if missing:
            raise AssertionError(f"{', '.join(missing)} not installed: run scripts/setup")

    def setUp(self):
        self.sway = compositors.Sway([OUTPUT], xwayland=True)
        try:
            self.sway.start()
        except RuntimeError as error:
            raise unittest.SkipTest(f"sway cannot start here: {error}")
        self.addCleanup(self.sway.stop)
        self.x_display = self.sway.x_display()

    def session_env(self, **extra):
        env = {"XDG_RUNTIME_DIR": self.sway.runtime, "HOME": self.sway.runtime,
               "WAYLAND_DISPLAY": self.sway.display, "DISPLAY": self.x_display}
        env.update({k: str(v) for k, v in extra.items()})
        return env

    def launch(self, *arguments, **extra):
        return harness.Launched(in_root(PROGRAM, *arguments, user=debian13_root.NOBODY,
                                        env=self.session_env(**extra),
                                        binds=[self.sway.runtime]), None)

    def x_client(self, *command):
        """`command` on the host, as sway's user, an X11 client of XWayland."""
        return harness.as_user(compositors.USER, self.session_env(), *command)

    def output_picture(self, name):
        return self.sway.screenshot(self.sway.output_names()[0], name)

    def test_the_hand_back_covers_the_output_on_xwayland_and_a_key_ends_with_zero(self):
        with self.launch("/s", VELTARION_WAYLAND_UNUSABLE=1) as launched:
            errors = harness.DiagnosticLines(launched.process.stderr)
            picture, missing = compositors.wait_clouds_everywhere(
                lambda: self.output_picture("debian13-handback.png"), launched.process)
            self.assertEqual(missing, [], f"{picture}: no clouds there; {errors.text()}")
            shells = {view.get("shell") for _, view in self.sway.views()}
            self.assertEqual(shells, {"xwayland"}, "not an X11 window of XWayland")
            for _ in range(KEY_ATTEMPTS):
                self.sway.type_key()
                code = harness.wait_exit(launched.process, END_SECONDS)
                if code is not None:
                    break
            self.assertEqual(code, 0, errors.text())
            self.assertNotIn("Wayland", errors.text())

    def test_window_id_into_an_xwayland_window_draws_there(self):
        host = subprocess.Popen(self.x_client(str(TEST_HOST)), stdin=subprocess.PIPE,
                                stdout=subprocess.PIPE, text=True, bufsize=1,
                                start_new_session=True)
        self.addCleanup(compositors.end_process_group, host)
        window = host.stdout.readline().strip()
        self.assertTrue(window.isdigit(), "the test host opened no window")
        with self.launch("--window-id", window) as launched:
            def drawn():
                place = harness.run(self.x_client("xwininfo", "-id", window), None).stdout
                values = dict(re.findall(r"(Absolute upper-left [XY]|Width|Height):\s+(-?\d+)",
                                         place))
                if len(values) < 4:
                    return None
                x, y = values["Absolute upper-left X"], values["Absolute upper-left Y"]
                width, height = int(values["Width"]), int(values["Height"])
                path = self.sway.shot_path("debian13-window-id.png")
                if self.sway.run("grim", "-g", f"{x},{y} {width}x{height}",
                                 str(path)).returncode != 0:
                    return None
                shot = self.sway.keep(path, "debian13-window-id.png")
                corners = ((2, 2), (width // 2, height // 2), (width - 3, height - 3))
                if any(harness.pixel(shot, px, py) == MAGENTA for px, py in corners):
                    return None
                return harness.image_stats(shot)[0] > 50
            self.assertTrue(harness.poll_until(drawn, 60, launched.process, interval=0.5),
                            "nothing drawn in the XWayland window: " + (
                                launched.process.stderr.read()
                                if launched.process.poll() is not None else "still running"))
            host.stdin.write("has-property\n")
            host.stdin.flush()
            self.assertEqual(host.stdout.readline().strip(), "yes")
            launched.process.terminate()
            self.assertEqual(harness.wait_exit(launched.process, END_SECONDS), 0)

    def test_the_about_window_opens(self):
        with self.launch("/c") as launched:
            def about():
                return [view for _, view in self.sway.views() if view.get("name") == "About"]
            found = harness.poll_until(about, 60, launched.process)
            self.assertTrue(found, "no About window: " + (
                launched.process.stderr.read() if launched.process.poll() is not None
                else f"views {[view.get('name') for _, view in self.sway.views()]}"))
            self.sway.message(f"[pid={found[0]['pid']}]", "kill")
            self.assertEqual(harness.wait_exit(launched.process, END_SECONDS), 0)


if __name__ == "__main__":
    unittest.main()
