"""The Debian package on Debian 13 (trixie), whose GLFW is 3.4 with the X11 and the Wayland
backends: installed by apt into a Debian 13 root of its own (debian13_root.py), run there
on the host's X servers and compositor through their sockets. In an X11 session: full
screen decides and a key ends it, on one monitor and on two; xscreensaver's --root draws
into the root window. In sway with XWayland, as a user of the session (XWayland refuses
clients of other users): every launch that ends with the X11 program (handed back by the
Wayland program, or with no Wayland program beside it) is an X11 client that covers the
output, --window-id and /p into an XWayland window draw there, the About window opens; a
plain launch there is handed over to the Wayland program. And Debian 13's lintian on the
package.

The X servers of the X11 session are the host's (Xvfb, X.Org with the dummy driver), lent
through their sockets rather than installed in the root: the package brings only the client
side (GLFW, Mesa, GTK, which come from Debian 13 here), and the tests reach the servers with
the host's tools as the other tests do.

Where the root cannot be made (no network to Debian's packages), every test is skipped and
says why."""

import os
import re
import shutil
import subprocess
import sys
import unittest
from pathlib import Path

import compositors
import debian13_root
import harness
import test_two_monitors

sys.path.insert(0, str(harness.ROOT / "tests" / "e2e" / "linux"))
import dummy_xorg  # noqa: E402

OUTPUT = (320, 240)
END_SECONDS = 10
KEY_ATTEMPTS = 3
# The line VELTARION_DIAGNOSTICS writes when a window has chosen its resolution.
DECISION_LINE = r"Veltarion: window \d+, (\d+)x(\d+): .*: (square \d+|full resolution)"
PROGRAM = "/usr/bin/veltarion"
TEST_HOST = harness.LINUX_BUILD / "tests" / "e2e" / "veltarion-test-host"
MAGENTA = (255, 0, 255)  # the test host's own background
# glvnd's EGL with no vendor library: the Wayland program cannot draw and hands back.
NO_EGL_ENV = {"__EGL_VENDOR_LIBRARY_FILENAMES": "/nonexistent/no_egl_vendor.json"}
X_SOCKETS = Path("/tmp/.X11-unix")

system_root = None


def setUpModule():
    global system_root
    deb = harness.debian_package()
    harness.require(deb)
    try:
        system_root = debian13_root.prepare(deb)
    except debian13_root.Unavailable as why:
        raise unittest.SkipTest(f"no Debian 13 root: {why}")


def end_test_host(host):
    """The test host ends at the end of its input; its group is ended if it does not."""
    if host.poll() is None:
        host.stdin.close()
        if harness.wait_exit(host, END_SECONDS) is None:
            compositors.end_process_group(host)
    for stream in (host.stdin, host.stdout):
        stream.close()


def in_root(*command, user=None, env=None, binds=()):
    return debian13_root.command_in(system_root, list(command), user=user, env=env,
                                    binds=[X_SOCKETS, *binds])


class InstalledByApt(unittest.TestCase):
    def test_apt_installed_this_version_beside_glfw_3_4(self):
        installed = debian13_root.run_in(
            system_root, ["dpkg-query", "-W", "-f", "${Version} ${Status}\n", "veltarion"], 30)
        self.assertEqual(installed.stdout.strip(),
                         f"{harness.project_version()} install ok installed", installed.stderr)
        glfw = debian13_root.run_in(system_root,
                                    ["dpkg-query", "-W", "-f", "${Version}", "libglfw3"], 30)
        # The point of these tests: a GLFW that carries a Wayland backend beside X11's.
        self.assertTrue(glfw.stdout.startswith("3.4"), f"libglfw3 {glfw.stdout}{glfw.stderr}")

    def test_lintian_of_debian_13_finds_nothing(self):
        deb = debian13_root.place_package(system_root, harness.debian_package())
        result = debian13_root.run_in(
            system_root, ["lintian", "--pedantic", "--fail-on", "error,warning,pedantic",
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

    def test_xscreensaver_root_draws_into_the_root_window_until_the_server_goes(self):
        info = harness.run(["xwininfo", "-root"], self.env).stdout
        root_window = re.search(r"Window id: (0x[0-9a-f]+)", info).group(1)
        with self.launch("--root", XSCREENSAVER_WINDOW=root_window) as launched:
            picture = compositors.wait_clouds(
                lambda: harness.screenshot(self.env, harness.artifacts("debian13-root.png")),
                launched.process)
            self.assertIsNotNone(picture, "no clouds in the root window: " + (
                launched.process.stderr.read() if launched.process.poll() is not None
                else "still running"))
            # The X server going away ends it with 0, whatever GLFW makes of the lost link.
            self.xvfb.stop()
            self.assertEqual(harness.wait_exit(launched.process, END_SECONDS), 0)


class TwoMonitorsOnX11(test_two_monitors.TwoMonitorChecks, unittest.TestCase):
    """GLFW 3.4's monitors on X11: X.Org of the host with two monitors (the dummy driver)."""

    name = "debian13"

    def setUp(self):
        harness.require(test_two_monitors.FRAME_COUNTER)
        self.server = dummy_xorg.TwoMonitorXorg().start()
        self.addCleanup(self.server.stop)
        self.env = self.server.env()
        self.runtime = harness.private_runtime_dir()
        self.addCleanup(shutil.rmtree, self.runtime, True)

    def before_each_look(self):
        pass

    def test_every_monitor_flies_and_a_key_on_the_second_ends_all(self):
        env = {"DISPLAY": self.server.display, "XDG_RUNTIME_DIR": self.runtime, "HOME": "/root"}
        with harness.Launched(in_root(PROGRAM, "/s", env=env, binds=[self.runtime]),
                              None) as launched:
            self.check_flight_on_every_monitor(launched.process)
            x, y, width, height = self.server.monitors[1]
            harness.run(["xdotool", "mousemove", str(x + width // 2), str(y + height // 2),
                         "key", "a"], self.env)
            self.assert_all_end(launched.process)


class InSwayWithXWayland(unittest.TestCase):
    """A headless sway of the host with XWayland; the program in the root runs as sway's user,
    with the compositor's runtime folder and the X sockets lent to it. One output: sway puts
    every full-screen X11 window on the focused output, whichever GLFW asks (3.3 as 3.4)."""

    @classmethod
    def setUpClass(cls):
        harness.require(TEST_HOST)
        missing = compositors.missing_programs("sway", "Xwayland", "grim", "wtype", "xwininfo",
                                               "xprop")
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

    def launch(self, program, *arguments, **extra):
        return harness.Launched(in_root(program, *arguments, user=debian13_root.NOBODY,
                                        env=self.session_env(**extra),
                                        binds=[self.sway.runtime]), None)

    def x_client(self, *command):
        """`command` on the host, as sway's user, an X11 client of XWayland."""
        return harness.as_user(compositors.USER, self.session_env(), *command)

    def assert_a_key_ends_it_with_zero(self, launched, errors):
        """A key typed through sway (again, a few times: a new virtual keyboard may reach
        the program only after the key) ends it with exit code 0."""
        harness.assert_ends_promptly(self, launched.process, self.sway.type_key,
                                     within=END_SECONDS, attempts=KEY_ATTEMPTS,
                                     timed_after_action=True, details=errors.text)

    def assert_x11_program_covers_every_output(self, launched, name, hand_backs):
        """The output shows clouds, in an XWayland window that carries the program's icon (a
        Wayland window would have none: GLFW cannot set one there); a key ends it with 0.
        The Wayland program said it handed the launch back `hand_backs` times."""
        errors = harness.DiagnosticLines(launched.process.stderr)
        for output in self.sway.output_names():
            picture, missing = compositors.wait_clouds_everywhere(
                lambda: self.sway.screenshot(output, f"debian13-{name}-{output}.png"),
                launched.process)
            self.assertEqual(missing, [], f"{output}: no clouds in {picture}; {errors.text()}")
        views = [view for _, view in self.sway.views()]
        self.assertEqual(len(views), len(self.sway.outputs), views)
        for view in views:
            self.assertEqual(view.get("shell"), "xwayland", "not an X11 window of XWayland")
            icon = harness.run(self.x_client("xprop", "-id", str(view["window"]),
                                             "_NET_WM_ICON"), None).stdout
            self.assertIn("Icon (", icon, "no window icon")
        self.assert_a_key_ends_it_with_zero(launched, errors)
        self.assertEqual([line for line in errors.lines if "Error" in line], [])
        self.assertEqual(len(errors.matching(r".*: running on X11")), hand_backs, errors.text())

    def test_full_screen_on_xwayland_wherever_the_x11_program_runs(self):
        # Each way a launch in a Wayland session ends with the X11 program: handed back by
        # the Wayland program (as it marks it, and for real where the system has no EGL for
        # Wayland), or no Wayland program beside it.
        alone = "/opt/veltarion-alone/veltarion"
        copied = debian13_root.run_in(
            system_root, ["sh", "-c", f"mkdir -p {os.path.dirname(alone)} && cp {PROGRAM} {alone}"],
            30)
        self.assertEqual(copied.returncode, 0, copied.stderr)
        cases = {
            "marked": (PROGRAM, {"VELTARION_WAYLAND_UNUSABLE": 1}, 0),
            "no-egl": (PROGRAM, NO_EGL_ENV, 1),
            "alone": (alone, {}, 0),
        }
        for name, (program, extra, hand_backs) in cases.items():
            with self.subTest(name), self.launch(program, "/s", **extra) as launched:
                self.assert_x11_program_covers_every_output(launched, name, hand_backs)

    def test_a_plain_launch_hands_over_to_the_wayland_program(self):
        with self.launch(PROGRAM, "/s") as launched:
            errors = harness.DiagnosticLines(launched.process.stderr)
            output = self.sway.output_names()[0]
            picture, missing = compositors.wait_clouds_everywhere(
                lambda: self.sway.screenshot(output, "debian13-wayland.png"), launched.process)
            self.assertEqual(missing, [], f"no clouds in {picture}; {errors.text()}")
            views = [view for _, view in self.sway.views()]
            self.assertEqual([view.get("shell") for view in views], ["xdg_shell"], views)
            wayland_program = os.path.realpath(f"{system_root}/usr/libexec/veltarion/"
                                               "veltarion-wayland")
            self.assertEqual(os.path.realpath(f"/proc/{views[0]['pid']}/exe"), wayland_program)
            self.assert_a_key_ends_it_with_zero(launched, errors)

    def test_a_preview_into_an_xwayland_window_draws_there(self):
        for switch in ("--window-id", "/p"):
            with self.subTest(switch):
                self.check_draws_into_a_host_window(switch)

    def check_draws_into_a_host_window(self, switch):
        host = subprocess.Popen(self.x_client(str(TEST_HOST)), stdin=subprocess.PIPE,
                                stdout=subprocess.PIPE, text=True, bufsize=1,
                                start_new_session=True)
        self.addCleanup(end_test_host, host)
        window = host.stdout.readline().strip()
        self.assertTrue(window.isdigit(), "the test host opened no window")
        name = f"debian13-{switch.strip('-/')}.png"
        with self.launch(PROGRAM, switch, window) as launched:
            def drawn():
                place = harness.run(self.x_client("xwininfo", "-id", window), None).stdout
                values = dict(re.findall(r"(Absolute upper-left [XY]|Width|Height):\s+(-?\d+)",
                                         place))
                if len(values) < 4:
                    return None
                x, y = values["Absolute upper-left X"], values["Absolute upper-left Y"]
                width, height = int(values["Width"]), int(values["Height"])
                path = self.sway.shot_path(name)
                if self.sway.run("grim", "-g", f"{x},{y} {width}x{height}",
                                 str(path)).returncode != 0:
                    return None
                shot = self.sway.keep(path, name)
                corners = ((2, 2), (width // 2, height // 2), (width - 3, height - 3))
                if any(harness.pixel(shot, px, py) == MAGENTA for px, py in corners):
                    return None
                return harness.shows_clouds(shot)
            self.assertTrue(harness.poll_until(drawn, 60, launched.process, interval=0.5),
                            "nothing drawn in the XWayland window: " + (
                                launched.process.stderr.read()
                                if launched.process.poll() is not None else "still running"))
            host.stdin.write("has-property\n")
            host.stdin.flush()
            self.assertEqual(host.stdout.readline().strip(), "yes")
            launched.process.terminate()
            self.assertEqual(harness.wait_exit(launched.process, END_SECONDS), 0)
        end_test_host(host)

    def test_the_about_window_opens(self):
        with self.launch(PROGRAM, "/c") as launched:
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
