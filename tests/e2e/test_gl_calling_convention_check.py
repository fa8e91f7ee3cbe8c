"""The compile-time calling-convention check of the OpenGL table stops a 32-bit Windows build
whose pointers lost __stdcall (which no 64-bit test could notice), and lets the real one pass."""

import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

from harness import ROOT

GENERATOR = ROOT / "tools" / "gl" / "gen_gl_entry_points.py"
COMPILER = "i686-w64-mingw32-g++-posix"


def compile_check(out, stdcall):
    """Generates the table into `out` and compiles its check with the 32-bit compiler."""
    subprocess.run(["python3", str(GENERATOR), "--glcorearb", "/usr/include/GL/glcorearb.h",
                    "--glext", "/usr/include/GL/glext.h",
                    "--out", str(out)] + (["--stdcall"] if stdcall else []), check=True)
    (out / "include" / "KHR").mkdir(parents=True, exist_ok=True)
    shutil.copy("/usr/include/KHR/khrplatform.h", out / "include" / "KHR")
    return subprocess.run([COMPILER, "-std=c++20", "-fsyntax-only", "-I", str(out / "include"),
                           str(out / "calling_convention_check.cpp")],
                          capture_output=True, text=True)


@unittest.skipUnless(shutil.which(COMPILER), "no 32-bit mingw compiler")
class CallingConventionCheck(unittest.TestCase):
    def test_a_table_with_stdcall_builds_and_one_without_does_not(self):
        with tempfile.TemporaryDirectory() as tmp:
            good = compile_check(Path(tmp) / "stdcall", stdcall=True)
            self.assertEqual(good.returncode, 0, good.stderr[-2000:])
            bad = compile_check(Path(tmp) / "plain", stdcall=False)
            self.assertNotEqual(bad.returncode, 0)
            # Caught for functions of OpenGL 1.0 (prototypes in GL/gl.h) and of later versions.
            self.assertIn("glClear: not the system's calling convention", bad.stderr)
            self.assertIn("glTexStorage2D", bad.stderr)


if __name__ == "__main__":
    unittest.main()
