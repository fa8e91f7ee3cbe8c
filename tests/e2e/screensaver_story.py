"""The story every target tells, told once: launched full screen, the screensaver's window
comes with its first frame; a key, a mouse button (after mouse motion, which ends nothing)
and a close request each end it with exit code 0 within the system's limit; and, where the
system keeps one instance, a second plain launch is refused while a second full-screen one
runs.

A test class mixes ScreensaverStory (and SingleInstanceStory) in before unittest.TestCase
and says only how to launch on its system, how to wait for the flight and how to send input
there."""

import contextlib

import harness

INPUT_NAMES = {"key": "a key", "button": "a mouse button", "motion": "mouse motion",
               "close": "a close request"}


class EndsWithZero:
    """The story's one check of an ending, for tests beside the story too."""

    # The limit of "ends promptly", in seconds; repeated `END_ATTEMPTS` times where an input
    # device may reach the program only after its first event, and timed from the end of the
    # sending where sending itself is slow (a Wine helper starts).
    END_SECONDS = 1.0
    END_ATTEMPTS = 1
    TIMED_AFTER_SENDING = False

    def assert_ends_with_zero(self, launched, action, within=None):
        """`action()` ends the program with exit code 0 within END_SECONDS (or `within`);
        returns the seconds it took."""
        return harness.assert_ends_promptly(
            self, launched.process, action, within=within or self.END_SECONDS,
            attempts=self.END_ATTEMPTS, timed_after_action=self.TIMED_AFTER_SENDING,
            details=failure_details(launched))


class ScreensaverStory(EndsWithZero):
    # The launch that runs full screen.
    FULL_SCREEN = ("/s",)
    # How long the program must go on after input that must not end it.
    STILL_RUNNING_SECONDS = 1.0
    # The kinds of input sent after mouse motion has been shown to end nothing.
    MOTION_FIRST = ("button",)

    # ---- what each system says

    def start_story(self, *args):
        """A context manager that launches the program with `args` and gives an object whose
        `process` is the launched process; the process is ended on leaving it."""
        raise NotImplementedError

    def wait_for_flight(self, launched, count=1):
        """Waits until `count` windows of the program show its first frame; fails if the
        program ends first. Returns what `ways_to_send` needs to reach them."""
        raise NotImplementedError

    def ways_to_send(self, kind):
        """{name: send(launched, windows)} for each way this system sends input of `kind`
        ("key", "button", "motion", "close"); empty where it cannot."""
        raise NotImplementedError

    def cannot_send(self, kind):
        """Why this system cannot send `kind` here."""
        return f"{type(self).__name__} has no way to send {INPUT_NAMES[kind]}"

    def launches(self, kind):
        """The arguments of each launch that input of `kind` must end."""
        return [self.FULL_SCREEN]

    def after_ending(self, launched):
        """Checks what an ended run leaves behind."""

    def between_runs(self):
        """Puts the system back as a fresh launch needs it after one run of the story."""

    # ---- the story

    def test_a_key_ends_it_with_zero(self):
        self.check_ended_by("key")

    def test_mouse_motion_does_not_end_it_and_a_button_does(self):
        self.check_ended_by("button")

    def test_a_close_request_ends_it_with_zero(self):
        self.check_ended_by("close")

    def check_ended_by(self, kind):
        ways = self.ways_to_send(kind)
        if not ways:
            self.skipTest(self.cannot_send(kind))
        for args in self.launches(kind):
            for name, send in ways.items():
                with self.subTest(launch=" ".join(args) or "plain", ended_by=name):
                    with self.start_story(*args) as launched:
                        windows = self.wait_for_flight(launched)
                        if kind in self.MOTION_FIRST:
                            self.assert_motion_goes_on(launched, windows)
                        self.assert_ends_with_zero(launched, lambda: send(launched, windows))
                        self.after_ending(launched)
                    self.between_runs()

    def assert_motion_goes_on(self, launched, windows):
        moves = self.ways_to_send("motion")
        self.assertTrue(moves, self.cannot_send("motion"))
        for move in moves.values():
            move(launched, windows)
        self.assertIsNone(harness.wait_exit(launched.process, self.STILL_RUNNING_SECONDS),
                          "mouse motion must not end the screensaver")


class SingleInstanceStory:
    """Mixed in beside ScreensaverStory where a plain launch keeps one instance."""

    # How long a refused launch may take to end by itself (a Wine program's start).
    REFUSED_SECONDS = 5

    def windows_shown(self):
        """How many windows of the program there are."""
        raise NotImplementedError

    def test_a_second_plain_launch_is_refused_but_a_second_full_screen_one_runs(self):
        with self.start_story() as first:
            self.wait_for_flight(first)
            with self.start_story() as second:
                self.assertEqual(harness.wait_exit(second.process, self.REFUSED_SECONDS), 0,
                                 "a second plain launch must end by itself with exit code 0")
            self.assertEqual(self.windows_shown(), 1, "the refused launch must not open a window")
            self.assertIsNone(first.process.poll(), "the first instance must go on")
            with self.start_story(*self.FULL_SCREEN) as third:
                self.wait_for_flight(third, count=2)
                self.assertIsNone(harness.wait_exit(third.process, self.STILL_RUNNING_SECONDS),
                                  "a full-screen launch is never refused")


def failure_details(launched):
    """What a launched program said, for the message of a failure: its lines as a reader
    took them (`errors`), else its standard error where it is a pipe."""
    errors = getattr(launched, "errors", None)
    if errors is not None:
        return errors.text
    stream = launched.process.stderr
    return stream.read if stream is not None else None


class Started:
    """A process started some other way than harness.Launched, as the story holds it."""

    def __init__(self, process):
        self.process = process


@contextlib.contextmanager
def ended_afterwards(process):
    """The story's view of `process`, killed on leaving the block."""
    try:
        yield Started(process)
    finally:
        harness.kill(process)
