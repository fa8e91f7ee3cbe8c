#!/usr/bin/env python3
"""Runs one program of the windows build under Wine and exits with the program's exit code.

Usage: run_under_wine.py PROGRAM [ARGUMENT...]

The Wine prefix is PROGRAM's build tree/wineprefix (created on first use). Without a DISPLAY
a private Xvfb is started, since even console programs that create windows need one.
"""

import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import wine  # noqa: E402

TIMEOUT_SECONDS = 900


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    program = Path(argv[1])
    if not program.exists():
        print(f"{program} is not built: run scripts/build", file=sys.stderr)
        return 1
    try:
        loader = wine.loader_for(program)
        prefix = wine.WinePrefix.for_program(program)
        with wine.x_display() as display:
            env = prefix.env(DISPLAY=display)
            prefix.ensure(env)
            try:
                return subprocess.run([loader, str(program), *argv[2:]], env=env,
                                      timeout=TIMEOUT_SECONDS).returncode
            finally:
                # Nothing of this run may outlive it (nor hold the private display).
                prefix.kill_all(env)
    except wine.CannotRun as reason:
        print(f"cannot run under Wine here: {reason}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
