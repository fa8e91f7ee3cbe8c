"""The screensaver in Wayland sessions: `veltarion /s` with WAYLAND_DISPLAY set hands over to
the Wayland program, which puts a window full screen on every output of the compositor. Run
in real compositors (compositors.py): sway with two outputs (at scales 1, 2 and 1.5), weston
with one, KDE Plasma's KWin with two at scale 2, GNOME's mutter with two.

A compositor that cannot start on this machine skips its class with the reason; a missing
program of ours fails."""

import contextlib
import math
import os
import re
import shutil
import signal
import socket
import subprocess
import tempfile
import time
import unittest
import unittest.mock
from pathlib import Path

import compositors
import harness
import screensaver_story

OUTPUT = (320, 240)
END_SECONDS = 10
KEY_ATTEMPTS = 3
CPU_SECONDS = 3.0
DRAWING_CPU_SHARE = 0.3  # of one core, drawing clouds on two outputs with llvmpipe
HIDDEN_CPU_SHARE = 0.1
SOFTPIPE_SECONDS = 180  # softpipe takes seconds for a frame that llvmpipe draws in 20 ms
KEEPS_DRAWING_SECONDS = 30
LARGE_OUTPUT = (1920, 1080)
# llvmpipe draws a 1920x1080 frame in about a second on two idle cores, and the decision
# takes eleven of them; a machine shared with other work takes several times as long.
DECISION_SECONDS = 600
# The line VELTARION_DIAGNOSTICS writes when a window has chosen its resolution.
# Its groups: the window's number, its width and height in pixels, the choice.
DECISION_LINE = re.compile(r"window (\d+), (\d+)x(\d+): .*: (square \d+|full resolution)$")
# glvnd's EGL with no vendor library: a system whose graphics driver brings no EGL (a
# proprietary driver installed without its EGL part). GLX, which the X11 program uses, works.
NO_EGL_ENV = {"__EGL_VENDOR_LIBRARY_FILENAMES": "/nonexistent/no_egl_vendor.json"}


def cpu_used(pid, seconds):
    """Processor seconds the process uses in the next `seconds`."""
    before = harness.process_cpu_seconds(pid)
    time.sleep(seconds)
    return harness.process_cpu_seconds(pid) - before


def assert_a_key_on_x11_ends_it(test, env, launched, details=None):
    """A key on the X server of `env` (its focus follows the pointer) ends the program with
    exit code 0 within END_SECONDS."""
    harness.assert_ends_promptly(test, launched.process, lambda: harness.run(
        ["xdotool", "mousemove", "160", "120", "key", "space"], env), END_SECONDS,
        details=details)


def require_programs(*names):
    missing = compositors.missing_programs(*names)
    if missing:
        raise AssertionError(f"{', '.join(missing)} not installed: run scripts/setup")


class WaylandChecks(screensaver_story.EndsWithZero):
    """What every compositor's tests share; `programs` are the compositor's and tools'."""

    programs = ()
    # A new virtual keyboard may reach the program only after its first key.
    END_SECONDS = END_SECONDS
    END_ATTEMPTS = KEY_ATTEMPTS
    TIMED_AFTER_SENDING = True

    @classmethod
    def setUpClass(cls):
        harness.require(harness.LINUX_EXE, compositors.WAYLAND_EXE)
        require_programs(*cls.programs)

    def assert_keeps_drawing(self, output, launched, name, seconds=KEEPS_DRAWING_SECONDS):
        """The output's picture moves: the flight goes on there. A picture that could not
        be taken shows nothing moving."""
        first = self.compositor.screenshot(output, f"{name}-1.png")
        self.assertIsNotNone(first, f"{output}: no picture of the output")

        def moved():
            later = self.compositor.screenshot(output, f"{name}-2.png")
            return later is not None and harness.pictures_differ(first, later)
        self.assertTrue(harness.poll_until(moved, seconds, launched.process),
                        f"{output}: the flight does not go on")

    def assert_flight_on(self, output, launched, name):
        """The output shows clouds, and they move."""
        picture = compositors.wait_clouds(
            lambda: self.compositor.screenshot(output, f"{name}.png"), launched.process)
        if picture is None:
            code = launched.process.poll()
            self.fail(f"{output} shows no clouds; " + (
                "the program still runs" if code is None else
                f"the program ended with {code}: {launched.process.stderr.read()}"))
        self.assert_keeps_drawing(output, launched, name)

    def assert_swayidle_starts_it(self, output, name):
        """swayidle with a short timeout starts the screensaver: clouds on `output`."""
        with self.compositor.launch("swayidle", "-w", "timeout", "2", f"{harness.LINUX_EXE} /s"):
            started = harness.poll_until(compositors.program_processes, 60)
            self.assertTrue(started, "swayidle did not start the screensaver")
            picture = compositors.wait_clouds(
                lambda: self.compositor.screenshot(output, name), None)
            self.assertIsNotNone(picture, "no clouds after the idle timeout")

    def launch(self, *args, **extra):
        """The X11 program as a user or an idle daemon starts it; it hands over."""
        return self.compositor.launch(str(harness.LINUX_EXE), *args, **extra)

    def assert_decided_at(self, errors, launched, pixels):
        """Each window chose its resolution at its output's pixels: the latest decision line
        (VELTARION_DIAGNOSTICS) of every window names one of the sizes `pixels`, one
        (width, height) a window. A window drawn at another size (a compositor that kept a
        first buffer larger than the output, and crops it) names its own."""
        def decided():
            latest = {}
            for line in list(errors.lines):
                found = DECISION_LINE.search(line)
                if found:
                    latest[found.group(1)] = (int(found.group(2)), int(found.group(3)))
            return latest if len(latest) >= len(pixels) else None
        latest = harness.poll_until(decided, DECISION_SECONDS, launched.process, interval=0.5)
        self.assertTrue(latest, f"not every window decided: {errors.text()}")
        self.assertEqual(sorted(latest.values()), sorted(pixels), errors.text())

    def assert_hands_over(self, launched):
        """The program started runs as veltarion-wayland (runuser starts it as a child)."""
        found = harness.poll_until(compositors.program_processes, compositors.START_SECONDS,
                                   launched.process)
        self.assertTrue(found, "veltarion did not hand over to veltarion-wayland: " +
                        (launched.process.stderr.read() if launched.process.poll() is not None
                         else "still the X11 program"))


class WaylandStory(WaylandChecks, screensaver_story.ScreensaverStory):
    """The screensaver's story in a compositor: launched as the X11 program, it hands over;
    its diagnostic lines (VELTARION_DIAGNOSTICS) are read as `errors` of the launch."""

    STILL_RUNNING_SECONDS = 2

    @contextlib.contextmanager
    def start_story(self, *args):
        with self.launch(*args, VELTARION_DIAGNOSTICS=1) as launched:
            launched.errors = harness.DiagnosticLines(launched.process.stderr)
            yield launched

    def cannot_send(self, kind):
        return (f"{type(self).__name__}: the compositor gives a test no way to send "
                f"{screensaver_story.INPUT_NAMES[kind]}")


class PicturesInTurn:
    """A compositor whose pictures of an output are the given files in turn (None: the
    picture could not be taken), the last one over and over."""

    def __init__(self, pictures):
        self.pictures = list(pictures)

    def screenshot(self, output, name):
        return self.pictures.pop(0) if len(self.pictures) > 1 else self.pictures[0]


class StillRunning:
    @staticmethod
    def poll():
        return None


class KeepsDrawingCheck(WaylandChecks, unittest.TestCase):
    """The check that the flight goes on on an output, fed pictures of its own: only two
    pictures taken and different pass it."""

    @classmethod
    def setUpClass(cls):
        pass

    def setUp(self):
        directory = Path(tempfile.mkdtemp(prefix="veltarion-pictures-"))
        self.addCleanup(shutil.rmtree, directory, ignore_errors=True)
        self.red, self.blue = directory / "red.png", directory / "blue.png"
        for path, colour in ((self.red, "red"), (self.blue, "blue")):
            harness.run(["convert", "-size", "8x8", f"xc:{colour}", str(path)], None, check=True)

    def test_only_a_picture_that_changed_is_movement(self):
        cases = {
            "a changed picture": ([self.red, self.blue], True),
            "the same picture": ([self.red, self.red], False),
            "the first picture not taken": ([None, self.blue], False),
            "no later picture taken": ([self.red, None], False),
        }
        launched = unittest.mock.Mock(process=StillRunning())
        for case, (pictures, moves) in cases.items():
            with self.subTest(case):
                self.compositor = PicturesInTurn(pictures)
                if moves:
                    self.assert_keeps_drawing("OUT-1", launched, "check", seconds=2)
                else:
                    with self.assertRaises(AssertionError):
                        self.assert_keeps_drawing("OUT-1", launched, "check", seconds=2)


class SwayTwoOutputs(WaylandChecks, unittest.TestCase):
    """Headless sway (wlroots' headless backend) with two outputs side by side."""

    programs = ("sway", "swaymsg", "grim", "wtype", "swayidle")

    def setUp(self):
        self.compositor = compositors.start_or_skip(compositors.Sway([OUTPUT, OUTPUT]))
        self.outputs = self.compositor.output_names()

    def tearDown(self):
        self.compositor.stop()

    def wait_flight_everywhere(self, launched):
        """Each output's picture with clouds, once every output shows them."""
        pictures = {}
        for output in self.outputs:
            picture = compositors.wait_clouds(
                lambda: self.compositor.screenshot(output, f"sway-{output}.png"),
                launched.process)
            self.assertIsNotNone(picture, f"{output}: no clouds; {self.compositor.log_tail()}")
            pictures[output] = picture
        return pictures

    def test_every_output_shows_the_flight_in_a_full_screen_window_of_its_own(self):
        with self.launch("/s") as launched:
            self.assert_hands_over(launched)
            self.wait_flight_everywhere(launched)
            views = self.compositor.views()
            self.assertEqual(sorted(output for output, _ in views), sorted(self.outputs),
                             f"one window on each output: {views}")
            for output, view in views:
                self.assertEqual(view["name"], "Veltarion")
                self.assertEqual(view["fullscreen_mode"], 1, f"{output}: not full screen")
                self.assertEqual((view["rect"]["width"], view["rect"]["height"]), OUTPUT)
                # The compositor idles and powers its outputs off as it is set to.
                self.assertFalse(view["inhibit_idle"], f"{output}: the window inhibits idle")
            # Each output's flight goes on, not only the first frame of it.
            for output in self.outputs:
                self.assert_keeps_drawing(output, launched, f"sway-moving-{output}")

    def wait_views_on(self, outputs, launched):
        found = harness.poll_until(
            lambda: sorted(output for output, _ in self.compositor.views()) == sorted(outputs),
            30, launched.process)
        self.assertTrue(found, f"windows on {outputs} expected: {self.compositor.views()}")

    def test_outputs_added_mirrored_and_moved_while_running_are_followed(self):
        with self.launch("/s") as launched:
            self.assert_hands_over(launched)
            self.wait_flight_everywhere(launched)
            first, second = self.outputs
            third = self.compositor.create_output(self.outputs)
            self.assertTrue(third, "sway made no third output")
            self.compositor.message("output", third, "mode", f"{OUTPUT[0]}x{OUTPUT[1]}",
                                    "position", str(2 * OUTPUT[0]), "0")
            self.wait_views_on([first, second, third], launched)
            self.assertIsNotNone(compositors.wait_clouds(
                lambda: self.compositor.screenshot(third, f"sway-added-{third}.png"),
                launched.process), f"{third}: no clouds")
            for output in (first, second, third):
                self.assert_keeps_drawing(output, launched, f"sway-three-{output}")
            # Placed over the first output: mirrored, the two share the first one's window.
            self.compositor.message("output", third, "position", "0", "0")
            self.wait_views_on([first, second], launched)
            # Moved aside again: a window of its own once more.
            self.compositor.message("output", third, "position", str(2 * OUTPUT[0]), "0")
            self.wait_views_on([first, second, third], launched)
            self.assertIsNone(launched.process.poll(), "the screensaver ended")

    def test_a_key_typed_through_the_compositor_ends_with_zero(self):
        with self.launch("/s") as launched:
            self.assert_hands_over(launched)
            self.wait_flight_everywhere(launched)
            self.assert_ends_with_zero(launched, self.compositor.type_key)

    def show_workspaces(self, prefix):
        """Shows the workspace `prefix` + number on each output, in the outputs' order."""
        for number, output in enumerate(self.outputs, start=1):
            self.compositor.message("focus", "output", output)
            self.compositor.message("workspace", f"{prefix}{number}")

    def test_nothing_is_drawn_while_the_compositor_shows_none_of_the_windows(self):
        with self.launch("/s") as launched:
            self.assert_hands_over(launched)
            self.wait_flight_everywhere(launched)
            pid = compositors.program_processes()[0]
            drawing = cpu_used(pid, CPU_SECONDS)
            self.assertGreater(drawing, CPU_SECONDS * DRAWING_CPU_SHARE,
                               f"{drawing:.2f} s of processor while drawing: nothing to compare")
            # Another workspace on every output: sway shows none of the windows.
            self.show_workspaces("hidden")
            hidden = harness.poll_until(
                lambda: not any(view["visible"] for _, view in self.compositor.views()), 10)
            self.assertTrue(hidden, f"sway still shows a window: {self.compositor.views()}")
            # The frames under way when they were hidden finish first.
            settled = harness.poll_until(
                lambda: cpu_used(pid, 1.0) < HIDDEN_CPU_SHARE, 15, launched.process)
            self.assertTrue(settled, "it kept using the processor while hidden")
            used = cpu_used(pid, CPU_SECONDS)
            self.assertLess(used, CPU_SECONDS * HIDDEN_CPU_SHARE,
                            f"{used:.2f} s of processor in {CPU_SECONDS} s while hidden")
            # Shown again: it draws again.
            self.show_workspaces("")
            again = harness.poll_until(
                lambda: cpu_used(pid, 1.0) > DRAWING_CPU_SHARE, 15, launched.process)
            self.assertTrue(again, "it did not draw again once shown")
            # ... on every output, not only on one of them.
            for output in self.outputs:
                self.assert_keeps_drawing(output, launched, f"sway-shown-{output}")

    def test_swayidle_starts_it_after_the_idle_timeout(self):
        self.assert_swayidle_starts_it(self.outputs[0], "sway-idle.png")

    def test_a_later_idle_timeout_still_comes_while_it_runs(self):
        # The README's line for a screensaver followed by a later step (outputs off): the
        # screensaver started in the background, so that swayidle -w goes on. The later
        # timeout of the same idle period comes only if the running screensaver does not
        # hold the compositor's idle back, as an idle inhibitor would.
        still_idle = Path(self.compositor.runtime) / "still-idle"
        with self.compositor.launch("swayidle", "-w", "timeout", "2", f"{harness.LINUX_EXE} /s &",
                                    "timeout", "8", f"touch {still_idle}"):
            started = harness.poll_until(compositors.program_processes, 60)
            self.assertTrue(started, "swayidle did not start the screensaver")
            picture = compositors.wait_clouds(
                lambda: self.compositor.screenshot(self.outputs[0], "sway-idle-on.png"), None)
            self.assertIsNotNone(picture, "no clouds after the idle timeout")
            self.assertTrue(harness.poll_until(still_idle.exists, 30),
                            "the compositor stopped idling while the screensaver ran")
            self.assertTrue(compositors.program_processes(), "the screensaver ended")


class SwayScaledOutputs(WaylandChecks, unittest.TestCase):
    """Headless sway with two outputs of 640x480 pixels at an output scale (the size a HiDPI
    laptop panel gets): the windows are 320x240 in the compositor's units, their framebuffers
    hold the outputs' pixels (at a fractional scale, the next whole scale's)."""

    programs = ("sway", "swaymsg", "grim")
    PIXELS = (640, 480)

    def check_every_quarter_of_every_output(self, scale):
        self.compositor = compositors.start_or_skip(
            compositors.Sway([self.PIXELS, self.PIXELS], scale=scale))
        self.addCleanup(self.compositor.stop)
        outputs = self.compositor.output_names()
        with self.launch("/s", VELTARION_DIAGNOSTICS=1) as launched:
            errors = harness.DiagnosticLines(launched.process.stderr)
            self.assert_hands_over(launched)
            for output in outputs:
                name = f"sway-scale-{scale}-{output}.png"
                picture, missing = compositors.wait_clouds_everywhere(
                    lambda: self.compositor.screenshot(output, name), launched.process)
                self.assertIsNotNone(picture, f"{output}: no screenshot")
                self.assertEqual(missing, [], f"{output} at scale {scale}: no clouds in the "
                                 f"{', '.join(missing)} of {picture}")
                self.assertEqual(harness.run(["identify", "-format", "%w %h", str(picture)],
                                             None).stdout.split(), [str(v) for v in self.PIXELS])
            views = self.compositor.views()
            self.assertEqual(sorted(output for output, _ in views), sorted(outputs))
            units = (int(self.PIXELS[0] / scale), int(self.PIXELS[1] / scale))
            for output, view in views:
                self.assertEqual(view["fullscreen_mode"], 1, f"{output}: not full screen")
                self.assertEqual((view["rect"]["width"], view["rect"]["height"]), units)
            # Drawn at the outputs' pixels (at a fractional scale, the next whole scale's).
            whole = math.ceil(scale)
            self.assert_decided_at(errors, launched,
                                   [(units[0] * whole, units[1] * whole)] * len(outputs))

    def test_scale_2_is_covered_whole_on_every_output(self):
        self.check_every_quarter_of_every_output(2)

    def test_scale_1_5_is_covered_whole_on_every_output(self):
        self.check_every_quarter_of_every_output(1.5)


class SwayInXvfb(WaylandChecks):
    """sway on wlroots' X11 backend in Xvfb: each output is an X window, which takes the X
    server's pointer and keyboard, and closing that window removes the output."""

    programs = ("sway", "swaymsg", "grim", "xprop", "xdotool")

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        harness.require(harness.X11_CLOSE)

    def setUp(self):
        self.xvfb = harness.Xvfb(2 * OUTPUT[0] + 40, OUTPUT[1] + 40).start()
        # wlroots 0.15 looks up the atoms of the close request and of the output windows'
        # titles without making them: they must exist on the server before it starts. A
        # property of that name, set once and removed, makes each.
        for atom in ("WM_PROTOCOLS", "WM_DELETE_WINDOW", "_NET_WM_NAME", "UTF8_STRING"):
            harness.run(["xprop", "-root", "-f", atom, "8s", "-set", atom, "-"], self.xvfb.env(),
                        check=True)
            harness.run(["xprop", "-root", "-remove", atom], self.xvfb.env(), check=True)
        self.compositor = compositors.start_or_skip(compositors.Sway(
            [OUTPUT, OUTPUT], backend="x11",
            extra={"DISPLAY": self.xvfb.display, "WLR_X11_OUTPUTS": "2"}))
        self.outputs = self.compositor.output_names()

    def tearDown(self):
        self.compositor.stop()
        self.xvfb.stop()

    def output_windows(self):
        """The X windows of the compositor's outputs, by their titles ("wlroots - X11-1")."""
        return {output: compositors.top_level_windows(self.xvfb.env(), f" - {output}$")
                for output in self.outputs}

    def pointer_over(self, output):
        """Moves the X pointer to the middle of the output's X window; returns that point."""
        windows = compositors.top_level_windows(self.xvfb.env(), f" - {output}$")
        self.assertTrue(windows, f"no X window for {output}")
        x, y, width, height = harness.window_geometry(self.xvfb.env(), windows[0])
        point = (x + width // 2, y + height // 2)
        harness.run(["xdotool", "mousemove", *map(str, point)], self.xvfb.env())
        return point

    def key_on(self, output):
        """A key typed on the output's X window, which passes it to the compositor."""
        self.pointer_over(output)  # the X server's focus follows the pointer
        self.compositor.message("focus", "output", output)
        harness.run(["xdotool", "key", "space"], self.xvfb.env())

    def wait_flight_everywhere(self, launched):
        self.assert_hands_over(launched)
        for output in self.outputs:
            self.assertIsNotNone(compositors.wait_clouds(
                lambda: self.compositor.screenshot(output, f"sway-x11-{output}.png"),
                launched.process), f"{output}: no clouds")


class SwayInputOnEveryOutput(SwayInXvfb, WaylandStory, unittest.TestCase):
    """The story, its input on the second output: it reaches the program there as on the
    first."""

    def wait_for_flight(self, launched, count=1):
        self.wait_flight_everywhere(launched)

    def ways_to_send(self, kind):
        second = self.outputs[1]

        def motion(launched, windows):
            x, y = self.pointer_over(second)
            for step in range(5):
                harness.run(["xdotool", "mousemove", str(x + 10 * step), str(y + 5 * step)],
                            self.xvfb.env())

        def click(launched, windows):
            self.pointer_over(second)
            harness.run(["xdotool", "click", "1"], self.xvfb.env())
        ways = {
            "key": {"space on the second output": lambda launched, windows: self.key_on(second)},
            "button": {"button 1 on the second output": click},
            "motion": {"motion over the second output": motion},
            # sway asks the windows to close, as its binding for closing a window does.
            "close": {"sway's kill": lambda launched, windows: self.compositor.message(
                "[title=^Veltarion$]", "kill")},
        }
        return ways[kind]


class SwayOutputRemoved(SwayInXvfb, unittest.TestCase):
    """Closing an output's X window removes the output while the program runs."""

    def test_the_second_output_removed_while_running_leaves_the_first_drawing(self):
        self.check_output_removed(removed_index=1)

    def test_the_first_output_removed_while_running_leaves_the_second_drawing(self):
        # The first output holds the first window, which then moves to the other output.
        self.check_output_removed(removed_index=0)

    def check_output_removed(self, removed_index):
        self.assertEqual(len(self.outputs), 2)
        removed = self.outputs[removed_index]
        kept = self.outputs[1 - removed_index]
        windows = self.output_windows()
        self.assertTrue(windows[removed], f"no X window for {removed}: {windows}")
        with self.launch("/s") as launched:
            self.wait_flight_everywhere(launched)
            harness.run([str(harness.X11_CLOSE), str(windows[removed][0])], self.xvfb.env(),
                        check=True)
            gone = harness.poll_until(lambda: self.compositor.output_names() == [kept], 30)
            self.assertTrue(gone, f"sway kept {removed}: {self.compositor.output_names()}")
            one_window = harness.poll_until(
                lambda: [output for output, _ in self.compositor.views()] == [kept], 30,
                launched.process)
            self.assertTrue(one_window, f"windows: {self.compositor.views()}")
            self.assert_flight_on(kept, launched, "sway-x11-kept")
            self.assertIsNone(launched.process.poll(), "the screensaver ended")


class SwayEveryOutputGone(SwayInXvfb, unittest.TestCase):
    """Every output unplugged while the program runs (their X windows closed), then a new
    one."""

    def test_every_output_gone_then_one_back_shows_the_flight_full_screen_there(self):
        windows = self.output_windows()
        with self.launch("/s") as launched:
            self.wait_flight_everywhere(launched)
            for output in self.outputs:
                self.assertTrue(windows[output], f"no X window for {output}: {windows}")
                harness.run([str(harness.X11_CLOSE), str(windows[output][0])], self.xvfb.env(),
                            check=True)
            self.assertTrue(harness.poll_until(lambda: not self.compositor.output_names(), 30),
                            f"sway kept outputs: {self.compositor.output_names()}")
            # No window is left on the desktop meanwhile, and the program waits.
            self.assertTrue(harness.poll_until(lambda: not self.compositor.views(), 30,
                                               launched.process),
                            f"windows without outputs: {self.compositor.views()}")
            self.assertIsNone(launched.process.poll(), "the screensaver ended")

            back = self.compositor.create_output(self.outputs)
            self.assertTrue(back, "sway made no new output")
            self.compositor.message("output", back, "mode", f"{OUTPUT[0]}x{OUTPUT[1]}")
            shown = harness.poll_until(
                lambda: [view for output, view in self.compositor.views()
                         if output == back and view["fullscreen_mode"] == 1
                         and (view["rect"]["width"], view["rect"]["height"]) == OUTPUT], 30,
                launched.process)
            self.assertTrue(shown, f"no full-screen window on {back}: {self.compositor.views()}")
            self.assert_flight_on(back, launched, "sway-x11-back")
            self.assert_ends_with_zero(launched, lambda: self.key_on(back))


class SwayLargeOutput(WaylandChecks, unittest.TestCase):
    """Headless sway with one 1920x1080 output, where llvmpipe on one thread
    (harness.SLOW_RENDERER_ENV) takes about half a second or more for a frame at full
    resolution: the program still measures its frames and decides."""

    programs = ("sway", "swaymsg", "wtype")

    def setUp(self):
        self.compositor = compositors.start_or_skip(compositors.Sway([LARGE_OUTPUT]))

    def tearDown(self):
        self.compositor.stop()

    def test_slow_frames_decide_the_resolution_and_a_key_ends_with_zero(self):
        with self.compositor.launch(str(harness.LINUX_EXE), "/s", VELTARION_DIAGNOSTICS=1,
                                    **harness.SLOW_RENDERER_ENV) as launched:
            errors = harness.DiagnosticLines(launched.process.stderr)
            decided = harness.poll_until(lambda: errors.search(DECISION_LINE),
                                         DECISION_SECONDS, launched.process, interval=1)
            self.assertTrue(decided, f"no decision in {DECISION_SECONDS} s: {errors.text()}")
            seconds = time.monotonic() - launched.started
            self.assertEqual(decided[0].group(2, 3), tuple(map(str, LARGE_OUTPUT)),
                             decided[0].string)
            harness.artifacts("sway-1920x1080-decision.txt").write_text(
                f"{seconds:.0f} s after launch: {decided[0].string}\n")
            self.assert_ends_with_zero(launched, self.compositor.type_key)


class WestonHeadless(WaylandChecks, unittest.TestCase):
    """weston's headless backend: one output, no input devices."""

    programs = ("weston", "weston-screenshooter")

    def setUp(self):
        self.compositor = compositors.start_or_skip(compositors.Weston(OUTPUT))

    def tearDown(self):
        self.compositor.stop()

    def test_one_output_full_screen_with_clouds(self):
        with self.launch("/s") as launched:
            self.assert_hands_over(launched)
            picture = compositors.wait_clouds(
                lambda: self.compositor.screenshot("weston-headless.png"), launched.process)
            self.assertIsNotNone(picture, f"no clouds; {self.compositor.log_tail()}")
            # Full screen: the whole output is sky and clouds, the shell's panel covered.
            width, height = OUTPUT
            self.assertEqual(harness.run(["identify", "-format", "%w %h", str(picture)],
                                         None).stdout.split(), [str(width), str(height)])
            self.assertNotEqual(harness.pixel(picture, width // 2, 4),
                                harness.pixel(picture, width // 2, height - 4))
            top_strip = harness.artifacts("weston-headless-top.png")
            harness.run(["convert", str(picture), "-crop", f"{width}x12+0+0", "+repage",
                         str(top_strip)], None, check=True)
            self.assertTrue(harness.shows_clouds(top_strip),
                            "the top rows are a flat panel, not sky")


    def test_a_driver_without_contexts_lost_on_reset_draws_too(self):
        # Mesa's softpipe makes no such context through EGL: the window is opened without.
        with self.compositor.launch(str(harness.LINUX_EXE), "/s",
                                    **harness.SOFTPIPE_ENV) as launched:
            self.assert_hands_over(launched)
            picture = compositors.wait_clouds(
                lambda: self.compositor.screenshot("weston-softpipe.png"), launched.process,
                seconds=SOFTPIPE_SECONDS)
            self.assertIsNotNone(picture, "no clouds with softpipe: " +
                                 (launched.process.stderr.read()
                                  if launched.process.poll() is not None else "still running"))


class WestonWithKeyboard(WaylandStory, unittest.TestCase):
    """The story in weston's X11 backend in Xvfb: the same one output, with a keyboard and a
    pointer fed from the X server (xdotool), which the headless backend does not have."""

    programs = ("weston", "xdotool")

    def setUp(self):
        self.xvfb = harness.Xvfb(OUTPUT[0] + 40, OUTPUT[1] + 40).start()
        self.compositor = compositors.start_or_skip(compositors.Weston(
            OUTPUT, backend="x11-backend.so", extra={"DISPLAY": self.xvfb.display}))
        self.env = self.xvfb.env()

    def tearDown(self):
        self.compositor.stop()
        self.xvfb.stop()

    def weston_window(self):
        found = harness.poll_until(
            lambda: compositors.top_level_windows(self.env, "^Weston Compositor"), 30)
        self.assertTrue(found, "weston opened no window on the X server")
        return found[0]

    def wait_flight(self, launched):
        window = self.weston_window()
        self.assert_hands_over(launched)
        geometry = harness.window_geometry(self.env, window)
        picture = compositors.wait_clouds(
            lambda: harness.screenshot(self.env, harness.artifacts("weston-x11.png"),
                                       crop=geometry), launched.process)
        self.assertIsNotNone(picture, f"no clouds; {self.compositor.log_tail()}")
        return window, geometry

    def wait_for_flight(self, launched, count=1):
        return self.wait_flight(launched)[1]

    def ways_to_send(self, kind):
        def xdotool_in_the_middle(*command):
            def send(launched, geometry):
                x, y, width, height = geometry
                harness.run(["xdotool", "mousemove", str(x + width // 2), str(y + height // 2)],
                            self.env)
                harness.run(["xdotool", *command], self.env)
            return send

        def motion(launched, geometry):
            x, y, _, _ = geometry
            for step in range(5):
                harness.run(["xdotool", "mousemove", str(x + 40 + 30 * step),
                             str(y + 40 + 20 * step)], self.env)
                time.sleep(0.1)
        ways = {
            "key": {"space": xdotool_in_the_middle("key", "space")},
            "button": {"button 1": xdotool_in_the_middle("click", "1")},
            "motion": {"motion": motion},
            "close": {},
        }
        return ways[kind]


class CoveredOutputs:
    """Checks of compositors whose `outputs` each give a picture through
    `screenshot(output, name)`."""

    def desktops(self, name):
        """Each output's picture before the program runs. A compositor just started may not
        hand out pictures yet (KWin loads its screenshot effect after it listens)."""
        pictures = {}
        for output in self.compositor.outputs:
            pictures[output] = harness.poll_until(
                lambda: self.compositor.screenshot(output, f"{name}-{output}-desktop.png"), 60,
                self.compositor.process, interval=0.5)
            self.assertIsNotNone(pictures[output], f"{output}: no picture")
        return pictures

    def assert_every_output_covered(self, launched, name, pixels, desktops):
        """Each output's picture, `pixels` large, shows clouds in each of its quarters, none
        of them left as its desktop was."""
        for output in self.compositor.outputs:
            shot = f"{name}-{output}.png"
            picture, missing = compositors.wait_clouds_everywhere(
                lambda: self.compositor.screenshot(output, shot), launched.process,
                desktop=desktops[output])
            self.assertIsNotNone(picture, f"{output}: no picture; {self.compositor.log_tail()}")
            self.assertEqual(missing, [], f"{output}: no clouds in the {', '.join(missing)} "
                             f"of {picture}")
            self.assertEqual(harness.run(["identify", "-format", "%w %h", str(picture)],
                                         None).stdout.split(), [str(v) for v in pixels])


class KWinScaledOutputs(WaylandChecks, CoveredOutputs, unittest.TestCase):
    """KDE Plasma's KWin on its virtual backend: two outputs of 320x240 at scale 2, each
    640x480 pixels, seen through KWin's screenshot interface."""

    programs = ("kwin_wayland", "dbus-daemon", "convert", "swayidle")

    def setUp(self):
        self.compositor = compositors.start_or_skip(compositors.KWin(OUTPUT, outputs=2, scale=2))
        self.addCleanup(self.compositor.stop)

    def test_every_output_is_covered_whole_at_its_pixels(self):
        desktops = self.desktops("kwin-scale-2")
        pixels = (2 * OUTPUT[0], 2 * OUTPUT[1])
        with self.launch("/s", VELTARION_DIAGNOSTICS=1) as launched:
            errors = harness.DiagnosticLines(launched.process.stderr)
            self.assert_hands_over(launched)
            self.assert_every_output_covered(launched, "kwin-scale-2", pixels, desktops)
            # Its pixels, not a quarter of a window twice the output's size.
            self.assert_decided_at(errors, launched, [pixels] * len(self.compositor.outputs))
            for output in self.compositor.outputs:
                self.assert_keeps_drawing(output, launched, f"kwin-moving-{output}")

    def test_swayidle_starts_it_after_the_idle_timeout(self):
        # KWin offers the idle protocol swayidle uses: the README's line for sway works here.
        self.assert_swayidle_starts_it(self.compositor.outputs[0], "kwin-idle.png")


class KWinWithKeyboard(WaylandStory, unittest.TestCase):
    """KWin with its outputs as windows of an Xvfb server (two, at scale 2), fed from that
    server's keyboard and pointer (xdotool): the virtual backend has no input devices."""

    programs = ("kwin_wayland", "dbus-daemon", "xdotool", "xwininfo")

    def setUp(self):
        width, height = 2 * OUTPUT[0], 2 * OUTPUT[1]
        self.xvfb = harness.Xvfb(2 * width + 40, height + 40).start()
        self.addCleanup(self.xvfb.stop)
        self.env = self.xvfb.env()
        self.compositor = compositors.start_or_skip(compositors.KWin(OUTPUT, outputs=2, scale=2,
                                                         x11_display=self.xvfb.display))
        self.addCleanup(self.compositor.stop)
        windows = harness.poll_until(
            lambda: (lambda found: found if len(found) == 2 else None)(
                compositors.top_level_windows(self.env, "^KDE Wayland Compositor")), 30)
        self.assertTrue(windows, "KWin opened no two windows on the X server")
        # Both open at the server's origin: the second is moved beside the first.
        harness.run(["xdotool", "windowmove", str(windows[1]), str(width + 20), "0"], self.env)
        self.windows = windows

    def wait_flight(self, launched):
        self.assert_hands_over(launched)
        for number, window in enumerate(self.windows):
            geometry = harness.window_geometry(self.env, window)
            picture = compositors.wait_clouds(
                lambda: harness.screenshot(self.env, harness.artifacts(f"kwin-x11-{number}.png"),
                                           crop=geometry), launched.process)
            self.assertIsNotNone(picture, f"output {number}: no clouds; "
                                 f"{self.compositor.log_tail()}")

    def input_on(self, window, *xdotool):
        x, y, width, height = harness.window_geometry(self.env, window)
        harness.run(["xdotool", "mousemove", str(x + width // 2), str(y + height // 2)], self.env)
        harness.run(["xdotool", *xdotool], self.env)

    def wait_for_flight(self, launched, count=1):
        self.wait_flight(launched)
        # Each window at its output's pixels, as on the virtual backend.
        self.assert_decided_at(launched.errors, launched, [(2 * OUTPUT[0], 2 * OUTPUT[1])] * 2)

    def ways_to_send(self, kind):
        ways = {
            "key": {"space on the second output":
                    lambda launched, windows: self.input_on(self.windows[1], "key", "space")},
            "button": {"button 1 on the first output":
                       lambda launched, windows: self.input_on(self.windows[0], "click", "1")},
            "motion": {"motion over the first output": lambda launched, windows: self.input_on(
                self.windows[0], "mousemove_relative", "30", "20")},
            "close": {},
        }
        return ways[kind]


class MutterTwoMonitors(WaylandStory, CoveredOutputs, unittest.TestCase):
    """GNOME's mutter, headless, with two virtual monitors of 320x240: pictures recorded
    through its ScreenCast interface, keys and buttons sent through its RemoteDesktop one."""

    programs = ("mutter", "dbus-daemon", "pipewire", "wireplumber", "gst-launch-1.0")

    def setUp(self):
        self.compositor = compositors.start_or_skip(compositors.Mutter([OUTPUT, OUTPUT]))
        self.addCleanup(self.compositor.stop)

    @contextlib.contextmanager
    def start_story(self, *args):
        self.desktops_before = self.desktops("mutter")
        with super().start_story(*args) as launched:
            yield launched

    def wait_for_flight(self, launched, count=1):
        """Every monitor covered whole by the flight, each window at its monitor's pixels."""
        self.assert_hands_over(launched)
        self.assert_every_output_covered(launched, "mutter", OUTPUT, self.desktops_before)
        self.assert_decided_at(launched.errors, launched,
                               [OUTPUT] * len(self.compositor.outputs))

    def ways_to_send(self, kind):
        ways = {
            "key": {"key": lambda launched, windows: self.compositor.type_key()},
            "button": {"button": lambda launched, windows: self.compositor.click()},
            "motion": {"motion": lambda launched, windows: self.compositor.move_pointer()},
            "close": {},
        }
        return ways[kind]


class StaysOnX11(unittest.TestCase):
    """Where no compositor listens, or the Wayland program is not there, `veltarion /s` runs
    on the X server (a session's X server, or XWayland) as before."""

    def setUp(self):
        harness.require(harness.LINUX_EXE)
        harness.private_display(self)
        self.runtime = self.env["XDG_RUNTIME_DIR"]
        self.alone = tempfile.mkdtemp(prefix="veltarion-alone-")
        self.addCleanup(shutil.rmtree, self.alone, ignore_errors=True)

    def check_runs_on_x11(self, program, wayland_display):
        env = dict(self.env, WAYLAND_DISPLAY=wayland_display)
        before = set(compositors.program_processes())
        with harness.Launched([str(program), "/s"], env) as launched:
            found = harness.wait_for_windows(env, "^Veltarion$", timeout=30,
                                             process=launched.process)
            self.assertTrue(found, "no X11 window: " + (launched.process.stderr.read()
                                                         if launched.process.poll() is not None
                                                         else "still running"))
            self.assertEqual(set(compositors.program_processes()) - before, set())
            assert_a_key_on_x11_ends_it(self, env, launched)

    def test_a_compositor_name_with_no_socket_behind_it(self):
        self.check_runs_on_x11(harness.LINUX_EXE, "wayland-gone")

    def test_a_socket_file_left_by_a_compositor_that_has_gone(self):
        # A crashed compositor leaves its socket file; nobody accepts connections there.
        left = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        left.bind(str(Path(self.runtime) / "wayland-crashed"))
        left.close()
        self.check_runs_on_x11(harness.LINUX_EXE, "wayland-crashed")

    def test_a_compositor_that_takes_connections_and_never_answers(self):
        # A hung compositor: its socket takes the connection, nothing ever comes back.
        silent = compositors.StandInCompositor(Path(self.runtime) / "wayland-hung", answers=False)
        self.addCleanup(silent.close)
        self.check_runs_on_x11(harness.LINUX_EXE, "wayland-hung")

    def test_no_wayland_program_beside_it(self):
        # A compositor answers, but the X11 program has no Wayland program beside it.
        answering = compositors.StandInCompositor(Path(self.runtime) / "wayland-answering",
                                                  answers=True)
        self.addCleanup(answering.close)
        alone = Path(self.alone) / "veltarion"
        shutil.copy2(harness.LINUX_EXE, alone)
        self.check_runs_on_x11(alone, "wayland-answering")



class BackToX11(unittest.TestCase):
    """A compositor listens, but the Wayland program cannot draw there (no EGL for Wayland):
    the launch goes on as the X11 program on the session's X server."""

    def setUp(self):
        harness.require(harness.LINUX_EXE, compositors.WAYLAND_EXE)
        require_programs("weston", "xdotool")
        harness.private_display(self)
        self.compositor = compositors.start_or_skip(compositors.Weston(OUTPUT))
        self.addCleanup(self.compositor.stop)

    def test_a_wayland_program_that_cannot_start_goes_on_as_the_x11_program(self):
        env = self.env
        with self.compositor.launch(str(harness.LINUX_EXE), "/s", DISPLAY=self.xvfb.display,
                                    **NO_EGL_ENV) as launched:
            errors = harness.DiagnosticLines(launched.process.stderr)
            found = harness.wait_for_windows(env, "^Veltarion$", timeout=60,
                                             process=launched.process)
            self.assertTrue(found, f"no X11 window: {errors.text()}")
            # It went there through the Wayland program, which handed the launch back once.
            self.assertTrue(harness.poll_until(lambda: errors.lines, 10), "nothing said")
            self.assertEqual(len([line for line in errors.lines if "running on X11" in line]), 1,
                             errors.text())
            self.assertEqual(compositors.program_processes(), [], "the Wayland program runs")
            self.assertTrue(harness.processes_running(harness.LINUX_EXE), "not the X11 program")
            assert_a_key_on_x11_ends_it(self, env, launched, errors.text)


class CompositorThatNeverAnswers(unittest.TestCase):
    """The Wayland program started where a compositor takes connections and never answers
    (GLFW would wait there for ever): it goes on as the X11 program where an X server
    answers, and otherwise says so and ends."""

    def setUp(self):
        harness.require(harness.LINUX_EXE, compositors.WAYLAND_EXE)
        self.runtime = harness.private_runtime_dir()
        self.addCleanup(shutil.rmtree, self.runtime, ignore_errors=True)
        silent = compositors.StandInCompositor(Path(self.runtime) / "wayland-hung", answers=False)
        self.addCleanup(silent.close)

    def test_it_goes_on_as_the_x11_program(self):
        xvfb = harness.Xvfb(320, 240).start()
        self.addCleanup(xvfb.stop)
        env = xvfb.env(XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY="wayland-hung")
        with harness.Launched([str(compositors.WAYLAND_EXE), "/s"], env) as launched:
            errors = harness.DiagnosticLines(launched.process.stderr)
            found = harness.wait_for_windows(env, "^Veltarion$", timeout=60,
                                             process=launched.process)
            self.assertTrue(found, f"no X11 window: {errors.text()}")
            self.assertTrue(harness.poll_until(lambda: errors.lines, 10), "nothing said")
            self.assertEqual(errors.lines, ["Veltarion: the Wayland compositor does not answer: "
                                            "running on X11"])
            assert_a_key_on_x11_ends_it(self, env, launched, errors.text)

    def test_with_no_x_server_either_it_says_so_and_ends_with_zero(self):
        env = {"PATH": "/usr/bin:/bin", "XDG_RUNTIME_DIR": self.runtime,
               "WAYLAND_DISPLAY": "wayland-hung"}
        result = subprocess.run([str(compositors.WAYLAND_EXE), "/s"], env=env,
                                capture_output=True, text=True, timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("the Wayland compositor does not answer, and no X server does",
                      result.stderr)


class SwayStopsAnswering(WaylandChecks, unittest.TestCase):
    """sway stopped (SIGSTOP) while the flight runs: the compositor keeps the connection and
    answers nothing, as a hung one does. The program does not wait for it for ever: it ends
    with exit code 0 and says why."""

    programs = ("sway", "swaymsg", "grim", "wtype")
    # The watch asks every 2 s and gives up on an answer after 20 s.
    ENDS_WITHIN = 60
    STOPPED_SECONDS = 25

    def setUp(self):
        self.compositor = compositors.start_or_skip(compositors.Sway([OUTPUT]))
        self.addCleanup(self.compositor.stop)

    def wait_flight(self, launched, name):
        """The output's name, once the program handed over to draws clouds there."""
        self.assert_hands_over(launched)
        output = self.compositor.output_names()[0]
        self.assertIsNotNone(compositors.wait_clouds(
            lambda: self.compositor.screenshot(output, name), launched.process), "no clouds")
        return output

    def test_the_program_ends_with_zero_and_says_why(self):
        with self.launch("/s") as launched:
            self.wait_flight(launched, "sway-before-stop.png")
            errors = harness.DiagnosticLines(launched.process.stderr)
            os.killpg(self.compositor.process.pid, signal.SIGSTOP)
            self.addCleanup(os.killpg, self.compositor.process.pid, signal.SIGCONT)
            code = harness.wait_exit(launched.process, self.ENDS_WITHIN)
            self.assertEqual(code, 0, f"still running {self.ENDS_WITHIN} s after the stop"
                             if code is None else errors.text())
            self.assertTrue(harness.poll_until(lambda: errors.lines, 10), "nothing said")
            self.assertIn("Veltarion: the Wayland compositor has not answered for 20 s: ending",
                          errors.lines)

    def test_the_program_itself_stopped_longer_than_that_goes_on_once_continued(self):
        # A stop of the program (a debugger, a session frozen over a suspend) is no silence
        # of the compositor's: the answers that came meanwhile are read once it continues.
        with self.launch("/s") as launched:
            output = self.wait_flight(launched, "sway-program-stop.png")
            pid = compositors.program_processes()[0]
            os.kill(pid, signal.SIGSTOP)
            time.sleep(self.STOPPED_SECONDS)  # the stop itself, longer than the watch waits
            os.kill(pid, signal.SIGCONT)
            # runuser stops itself when its child stops, and waits for a continue of its own.
            os.kill(launched.process.pid, signal.SIGCONT)
            self.assert_keeps_drawing(output, launched, "sway-program-continued")
            self.assert_ends_with_zero(launched, self.compositor.type_key)


if __name__ == "__main__":
    unittest.main()
