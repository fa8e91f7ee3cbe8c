"""The Windows executable under Wine, driven as the screensaver host and a user would: full
screen, input, close requests, the single-instance rule, the preview inside a host window and
a missing display.

Input goes through a small Win32 helper run under the same Wine (veltarion_send_input.exe),
which finds the window by its title and posts the message to it: under Wine in Xvfb without
a window manager, input synthesised on the X side does not reliably reach the window.

Times: a Wine process takes a second or more to start here, and one frame of the clouds on a
software renderer shared with other processes can take a good part of a second. "Promptly"
is therefore measured from the moment the posted message is in the window's queue (the helper
has returned) to the exit of the screensaver, and allowed PROMPT_SECONDS. Input is sent only
once the screensaver is in its frame loop (its first frame is on the screen, or for a preview
its thread answers messages again): before that, shader compilation and scene setup would
count against the bound.

A Wine program started while the screensaver is still starting up can hang in Wine's own
start-up, whatever it was asked to do; the helper is therefore run with a short time limit
and started again when it hangs (every action is safe to repeat).
"""

import ctypes
import subprocess
import sys
import time
import unittest

import harness
import screensaver_story

sys.path.insert(0, str(harness.ROOT / "tests" / "e2e" / "windows"))
import wine  # noqa: E402

SCREEN = (320, 240)
PREVIEW_SIZE = (152, 112)
FIRST_START_SECONDS = 90  # the first Wine start in a prefix, llvmpipe compiling the shaders
PROMPT_SECONDS = 3.0  # "within a second" plus the frame in flight on a shared software renderer
STILL_RUNNING_SECONDS = 2.0
CLOSED_PREVIEW_SECONDS = 2.0  # a host that closes the preview's window waits no longer
RELAUNCHES = 20
# Under Wine, OpenGL drawn into a window whose parent belongs to another process never
# reaches the X screen: a preview's drawing shows as the processor time its frames take.
DRAWING_SECONDS = 1.0
DRAWING_CPU_SHARE = 0.05  # of one core; a preview that draws nothing uses next to none
GROWN_PREVIEW_SIZE = (200, 150)  # the test host's "resize"
HELPER_SECONDS = 20  # one run of the input helper, Wine start included
HELPER_ATTEMPTS = 3


PROGRAM = harness.WINDOWS_EXE
HELPERS = wine.build_root_of(PROGRAM) / "tests" / "e2e" / "windows"
SEND_INPUT = HELPERS / "veltarion_send_input.exe"
TEST_HOST = HELPERS / "veltarion_test_host.exe"


def x_close_request(display, window):
    """Sends WM_DELETE_WINDOW to one X window, as a window manager's close button does."""
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.c_void_p]
    xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5),
                    ("pad", ctypes.c_long * 24)]  # an XEvent is larger than this member

    connection = xlib.XOpenDisplay(display.encode())
    if not connection:
        raise RuntimeError(f"cannot open display {display}")
    try:
        event = ClientMessage()
        event.type = 33  # ClientMessage
        event.window = window
        event.message_type = xlib.XInternAtom(connection, b"WM_PROTOCOLS", 0)
        event.format = 32
        event.data[0] = xlib.XInternAtom(connection, b"WM_DELETE_WINDOW", 0)
        xlib.XSendEvent(connection, window, 0, 0, ctypes.byref(event))
        xlib.XSync(connection, 0)
    finally:
        xlib.XCloseDisplay(connection)


class WineSession(unittest.TestCase):
    """One Xvfb screen and the build's Wine prefix, emptied before and after every test."""

    @classmethod
    def setUpClass(cls):
        harness.require(PROGRAM, SEND_INPUT)
        cls.loader = wine.loader_for(PROGRAM)
        cls.prefix = cls.make_prefix()
        cls.xvfb = cls.start_display()
        cls.env = cls.prefix.env(cls.xvfb.env())
        cls.prefix.ensure(cls.env)

    @classmethod
    def make_prefix(cls):
        """The Wine prefix the tests run in: the build's own."""
        return wine.WinePrefix.for_program(PROGRAM)

    @classmethod
    def start_display(cls):
        """The X server the tests run on, with `display`, `env()` and `stop()`."""
        return harness.Xvfb(*SCREEN).start()

    @classmethod
    def tearDownClass(cls):
        cls.prefix.kill_all(cls.env)
        cls.xvfb.stop()

    def setUp(self):
        self.processes = []
        self.restart_wine()

    def restart_wine(self):
        """Ends every program of the prefix, then brings its server and desktop up again with
        the helper alone: a helper started together with the screensaver on a cold server
        can hang. The server stays until tearDown: one that lingers after its last program
        and then goes can take down a program that starts at that moment (its loader exits
        with 1)."""
        self.prefix.kill_all(self.env)
        self.prefix.keep_server(self.env)
        self.assertIsNone(self.send("Veltarion", "info"), "nothing may run in a fresh prefix")

    def tearDown(self):
        for process in self.processes:
            harness.kill(process)
        self.prefix.kill_all(self.env)

    def start(self, program, *args, env=None, **popen):
        # A GUI program's output is not read, as on Windows; Wine's own standard error (quiet
        # but for a crash's fault line) goes to the test log.
        popen.setdefault("stdout", subprocess.DEVNULL)
        process = subprocess.Popen([self.loader, str(program), *args], env=env or self.env,
                                   stdin=popen.pop("stdin", subprocess.DEVNULL), **popen)
        self.processes.append(process)
        return process

    def launch(self, *args):
        return self.start(PROGRAM, *args)

    def send(self, title, action, wait=0):
        """Runs the input helper; its output, or None when no window has that title."""
        command = [self.loader, str(SEND_INPUT)]
        if wait:
            command += ["--wait", str(wait)]
        for attempt in range(HELPER_ATTEMPTS):
            try:
                result = subprocess.run(command + [title, action], env=self.env,
                                        capture_output=True, text=True,
                                        timeout=wait + HELPER_SECONDS)
                break
            except subprocess.TimeoutExpired:
                if attempt + 1 == HELPER_ATTEMPTS:
                    raise
        if result.returncode == 3:
            return None
        self.assertEqual(result.returncode, 0, f"send_input {title} {action}: {result.stderr}")
        return result.stdout

    def window_info(self, title, wait=0):
        out = self.send(title, "info", wait)
        if out is None:
            return {"count": 0}
        info = dict(line.split(" ", 1) for line in out.splitlines())
        width, height = (int(v) for v in info["client"].split("x"))
        return {"count": int(info["count"]), "client": (width, height),
                "visible": info["visible"] == "1", "handle": int(info["handle"])}

    def assert_no_box(self):
        """No modal box is ever shown: GLFW's errors (e.g. a refused video mode) and the
        failures that stop the flight go to the debugger's output."""
        self.assertEqual(harness.boxes_shown(self.env), [], "a box was shown")

    def wait_for_screensaver(self, process, count=1, timeout=FIRST_START_SECONDS):
        """Waits until `count` visible "Veltarion" windows exist and a first frame is on the
        screen; fails on a box, or if the process ends first.
        Watches the X side only until then: no Wine program is started during start-up."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.assert_no_box()
            windows = harness.find_windows(self.env, "^Veltarion$")
            # Full-screen windows cover each other: the one on top shows a frame.
            if len(windows) >= count and any(self.shows_clouds_in(w) for w in windows):
                return self.window_info("Veltarion")
            if process.poll() is not None:
                self.fail(f"the screensaver ended with {process.returncode} before its first "
                          "frame")
            time.sleep(0.5)
        self.fail(f"fewer than {count} Veltarion windows with a drawn frame after {timeout} s")

    def shows_clouds_in(self, window):
        try:
            crop = harness.window_geometry(self.env, window)
            shot = harness.screenshot(self.env, harness.artifacts("windows-frame.png"), crop)
            return harness.shows_clouds(shot)
        except (subprocess.CalledProcessError, KeyError):
            return False  # the window went away or is not mapped yet

    def assert_ends_promptly(self, process, action, within=PROMPT_SECONDS):
        harness.assert_ends_promptly(self, process, action, within, timed_after_action=True)

    def assert_still_running(self, process, why):
        self.assertIsNone(harness.wait_exit(process, STILL_RUNNING_SECONDS), why)

    def assert_draws(self, process):
        before = harness.process_cpu_seconds(process.pid)
        time.sleep(DRAWING_SECONDS)  # a span of processor time, not a wait for an event
        share = (harness.process_cpu_seconds(process.pid) - before) / DRAWING_SECONDS
        self.assertGreater(share, DRAWING_CPU_SHARE, "the preview must draw")


class OnWine(screensaver_story.ScreensaverStory):
    """The story of the Windows program in a WineSession, its input posted by the helper."""

    END_SECONDS = PROMPT_SECONDS
    TIMED_AFTER_SENDING = True
    STILL_RUNNING_SECONDS = STILL_RUNNING_SECONDS
    REFUSED_SECONDS = 30

    def start_story(self, *args):
        return screensaver_story.ended_afterwards(self.launch(*args))

    def wait_for_flight(self, launched, count=1):
        return self.wait_for_screensaver(launched.process, count)

    def between_runs(self):
        self.restart_wine()

    def windows_shown(self):
        return self.window_info("Veltarion")["count"]

    def ways_to_send(self, kind):
        def helper(action):
            return lambda launched, windows: self.send("Veltarion", action)
        ways = {
            "key": {"key": helper("key")},
            "button": {"button": helper("button")},
            "motion": {"move": helper("move")},
            "close": {
                "WM_CLOSE": helper("close"),
                "SC_CLOSE": helper("sysclose"),
                "X WM_DELETE_WINDOW": lambda launched, windows: [
                    x_close_request(self.xvfb.display, window)
                    for window in harness.find_windows(self.env, "^Veltarion$")],
            },
        }
        return ways[kind]


class FullScreen(OnWine, screensaver_story.SingleInstanceStory, WineSession):
    def test_opens_one_visible_window_of_the_screen_size(self):
        process = self.launch("/s")
        info = self.wait_for_screensaver(process)
        time.sleep(1)  # a second window, if any, would have come by now
        info = self.window_info("Veltarion")
        self.assertEqual(info["count"], 1)
        self.assertEqual(info["client"], SCREEN)
        self.assert_still_running(process, "the screensaver must keep running without input")

        # A sky with clouds that moves: top and bottom differ, and so do two moments.
        window = harness.find_windows(self.env, "^Veltarion$")[0]
        crop = harness.window_geometry(self.env, window)
        first = harness.screenshot(self.env, harness.artifacts("windows-flight-1.png"), crop)
        self.assertTrue(harness.shows_clouds(first), "expected a sky with clouds, not a flat frame")
        self.assertNotEqual(harness.pixel(first, crop[2] // 2, 10),
                            harness.pixel(first, crop[2] // 2, crop[3] - 10))
        time.sleep(2)
        later = harness.screenshot(self.env, harness.artifacts("windows-flight-2.png"), crop)
        self.assertTrue(harness.pictures_differ(first, later), "the picture should move over time")


class SingleInstance(WineSession):
    def test_a_preview_also_refuses_a_later_plain_launch(self):
        host = self.start_host()
        preview = self.launch("/p", str(host.handle))
        host.wait_attached(self, preview)
        plain = self.launch()
        self.assertEqual(harness.wait_exit(plain, 30), 0)
        self.assertEqual(self.window_info("Veltarion")["count"], 0)
        self.assertIsNone(preview.poll(), "the preview must go on")

    def start_host(self):
        return TestHost(self)


class TestHost:
    """The test host program: a top-level window with a 152 x 112 child (the preview area),
    driven on stdin."""

    def __init__(self, session):
        harness.require(TEST_HOST)
        self.process = session.start(TEST_HOST, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     text=True)
        line = self.process.stdout.readline()
        session.assertTrue(line.strip().isdigit(), f"the test host printed {line!r}")
        self.handle = int(line)

    def ask(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        return self.process.stdout.readline().strip()

    def wait_attached(self, session, preview, size=PREVIEW_SIZE, timeout=FIRST_START_SECONDS):
        """Waits until the screensaver's own window inside the preview area (the one a
        settings dialog finds with FindWindowEx) has `size` and GLFW attached to it; fails
        at once if the preview process ends first."""
        expected = "preview: %dx%d property: yes" % size
        answers = []
        if harness.poll_until(lambda: answers.append(self.ask("preview")) or
                              answers[-1] == expected, timeout, preview):
            return
        if preview.poll() is not None:
            session.fail(f"the preview ended with {preview.returncode} before it attached")
        session.fail(f"the preview's own window: {answers[-1]!r}, expected {expected!r}")


class Preview(WineSession):
    def start_preview(self):
        host = TestHost(self)
        preview = self.launch("/p", str(host.handle))
        host.wait_attached(self, preview)
        self.wait_for_frame_loop(preview)
        return host, preview

    def wait_for_frame_loop(self, preview, timeout=FIRST_START_SECONDS):
        """The preview's window belongs to the host, so its first frame cannot be seen; but
        after attaching, its thread handles messages (those of GLFW's hidden helper window)
        only in the frame loop's event poll."""
        if harness.poll_until(lambda: self.send("GLFW message window", "ping") ==
                              "responding 1\n", timeout, preview, interval=0.5):
            return
        if preview.poll() is not None:
            self.fail(f"the preview ended with {preview.returncode} before its frame loop")
        self.fail(f"the preview did not reach its frame loop within {timeout} s")

    def test_attaches_to_the_host_window_and_keeps_its_size(self):
        host, preview = self.start_preview()
        self.assert_still_running(preview, "the preview must keep running")
        self.assertEqual(host.ask("size"), "size: %dx%d" % PREVIEW_SIZE)
        self.assertEqual(self.window_info("Veltarion")["count"], 0,
                         "the preview must not open a window of its own")

    def test_draws_into_a_window_of_its_own_that_follows_the_host_windows_size(self):
        host, preview = self.start_preview()
        self.assertEqual(host.ask("children"), "children: 1")
        self.assertEqual(host.ask("property"), "property: no", "GLFW on the host's window")

        self.assertEqual(host.ask("resize"), "resized: %dx%d" % GROWN_PREVIEW_SIZE)
        host.wait_attached(self, preview, GROWN_PREVIEW_SIZE, timeout=PROMPT_SECONDS)
        self.assert_still_running(preview, "a resized preview goes on")

    def test_a_click_on_the_preview_is_the_hosts_and_ends_nothing(self):
        host, preview = self.start_preview()
        self.assertEqual(host.ask("click"), "clicked")
        clicks = harness.poll_until(lambda: host.ask("clicks") != "clicks: 0", PROMPT_SECONDS)
        self.assertTrue(clicks, "the click must reach the host's window")
        self.assert_still_running(preview, "a click in a settings dialog must not end the preview")

    def test_closing_or_quitting_its_window_ends_it_and_leaves_the_host_window_as_it_was(self):
        for command, answer in (("close-preview", "close sent"), ("quit-preview", "quit posted")):
            with self.subTest(host_does=command):
                host, preview = self.start_preview()
                self.assert_ends_promptly(
                    preview, lambda: self.assertEqual(host.ask(command), answer),
                    within=CLOSED_PREVIEW_SECONDS)
                self.assertEqual(host.ask("preview"), "preview: none")
                self.assertEqual(host.ask("children"), "children: 0")
                self.assertEqual(host.ask("property"), "property: no", "GLFW on the host's window")
                self.restart_wine()

    def test_a_host_that_relaunches_at_once_after_closing_gets_a_new_preview_every_time(self):
        """The next preview starts while the closed one is still ending: the closed one must
        let go of the single-instance marker first, or the next one is refused and the
        preview area stays empty."""
        host, preview = self.start_preview()
        for relaunch in range(RELAUNCHES):
            with self.subTest(relaunch=relaunch):
                self.assertEqual(host.ask("close-preview"), "close sent")
                successor = self.launch("/p", str(host.handle))
                self.assertEqual(harness.wait_exit(preview, CLOSED_PREVIEW_SECONDS), 0,
                                 "the closed preview must end with 0")
                host.wait_attached(self, successor)
                self.wait_for_frame_loop(successor)
                self.assertEqual(host.ask("children"), "children: 1",
                                 "only the new preview's window is left")
                self.assert_draws(successor)
                preview = successor
        self.assert_ends_promptly(preview, lambda: self.assertEqual(host.ask("disable"),
                                                                    "disabled"))
        self.assertEqual(host.ask("property"), "property: no", "GLFW on the host's window")

    def test_disabling_or_destroying_the_host_window_ends_it(self):
        for command, answer in (("disable", "disabled"), ("destroy", "destroyed")):
            with self.subTest(host_does=command):
                host, preview = self.start_preview()
                self.assert_ends_promptly(
                    preview, lambda: self.assertEqual(host.ask(command), answer))
                self.restart_wine()

    def test_a_handle_that_names_no_window_ends_with_code_zero(self):
        process = self.launch("/p", "999999")
        deadline = time.monotonic() + FIRST_START_SECONDS
        while process.poll() is None and time.monotonic() < deadline:
            # Whatever the program reports goes to the debugger's output, never into a box.
            self.assert_no_box()
            time.sleep(0.5)
        self.assertEqual(process.poll(), 0)


class NoDisplay(unittest.TestCase):
    """Without an X display, Wine has no window driver: GLFW cannot make its helper window,
    so initialisation fails, and the message boxes that report it cannot be shown either
    (MessageBoxA returns at once). What remains to check is that the program ends, with
    exit code 0, instead of hanging."""

    def test_ends_with_code_zero(self):
        harness.require(PROGRAM)
        loader = wine.loader_for(PROGRAM)
        prefix = wine.WinePrefix.for_program(PROGRAM)
        env = prefix.env()
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        prefix.ensure(env)
        prefix.kill_all(env)  # a server started with a display would lend its desktop
        try:
            for args in (["/s"], ["/p", "999999"]):
                with self.subTest(args=args):
                    process = subprocess.Popen([loader, str(PROGRAM), *args], env=env,
                                               stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL)
                    try:
                        self.assertEqual(harness.wait_exit(process, FIRST_START_SECONDS), 0)
                    finally:
                        harness.kill(process)
        finally:
            prefix.kill_all(env)


if __name__ == "__main__":
    unittest.main()
