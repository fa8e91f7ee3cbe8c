"""Runs the end-to-end tests, all of them or one side of them, so that scripts/test can run
the sides side by side: each test starts its own displays, Wine prefix (one per build tree)
and compositors.

    run_e2e.py [--side all|linux|windows] [--half first|second]

The Windows side is every test that runs the Windows program (classes named Windows…,
modules named test_windows_…); the Linux side is all the others. The Windows side's tests
mostly wait on Wine, so it runs in two halves side by side, each in a Wine prefix of its own
(VELTARION_WINE_PREFIX_NAME): the first half is the modules below, the second all others.
Output and exit code are unittest's, at verbosity 2.
"""

import argparse
import sys
import time
import unittest
from pathlib import Path

import harness

HERE = Path(__file__).resolve().parent


def runs_windows_program(test_id):
    """Whether a test's module is named test_windows_… or its class Windows… (a Linux test
    whose method is named test_windows_… stays on the Linux side)."""
    module, test_class = test_id.split(".")[:2]
    return module.startswith("test_windows_") or "Windows" in test_class


# About half of the Windows side's time, with test_windows_screensaver the longest module.
FIRST_HALF_MODULES = ("test_windows_screensaver", "test_windows_power", "test_windows_frame_pacing",
                      "test_windows_packages", "test_windows_versions", "test_windows_system_settings")


def in_half(test_id, half):
    if half == "both":
        return True
    return (test_id.split(".")[0] in FIRST_HALF_MODULES) == (half == "first")


def each_test(suite):
    for item in suite:
        if isinstance(item, unittest.TestSuite):
            yield from each_test(item)
        else:
            yield item


def selected(suite, side, half="both"):
    if side == "all":
        return suite
    want_windows = side == "windows"
    # Tests of one class stay together and in order, so class and module fixtures run once.
    return unittest.TestSuite(test for test in each_test(suite)
                              if runs_windows_program(test.id()) == want_windows
                              and in_half(test.id(), half))


class TimedResult(unittest.TextTestResult):
    """unittest's result, which also keeps how long each test took (set-up and tear-down
    included), so that a slow machine's run says where its time went."""

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.seconds = {}

    def startTest(self, test):
        self._started = time.monotonic()
        super().startTest(test)

    def stopTest(self, test):
        super().stopTest(test)
        self.seconds[test.id()] = time.monotonic() - self._started


SLOWEST_SHOWN = 15


def write_slowest(result, path):
    """Into the artifacts, not the log: the log's last lines are unittest's summary."""
    slowest = sorted(result.seconds.items(), key=lambda item: item[1], reverse=True)
    lines = [f"{seconds:8.1f} s  {test_id}\n" for test_id, seconds in slowest[:SLOWEST_SHOWN]]
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text("".join(lines))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--side", choices=("all", "linux", "windows"), default="all")
    parser.add_argument("--half", choices=("both", "first", "second"), default="both")
    args = parser.parse_args()
    sys.path.insert(0, str(HERE))
    suite = unittest.TestLoader().discover(str(HERE), pattern="test_*.py", top_level_dir=str(HERE))
    runner = unittest.TextTestRunner(verbosity=2, resultclass=TimedResult)
    result = runner.run(selected(suite, args.side, args.half))
    write_slowest(result, harness.artifacts("slowest-tests.txt"))
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
