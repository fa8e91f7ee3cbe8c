"""The list of required OpenGL entry points (src/gl/gl_loader.h) against the calls that src/
makes: every entry point the program calls must be checked after loading, and the list must
not name one that nothing calls any more."""

import re
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
CALL = re.compile(r"\bgl::(gl[A-Z]\w*)\s*\(")
LIST = re.compile(r"RequiredOpenGLEntryPoints\s*=\s*\{([^}]*)\}", re.S)

# Called, but not required: only a destroyed drawable deletes its buffers, and the running
# screensaver destroys none.
CALLED_BUT_NOT_REQUIRED = {"glDeleteBuffers"}


def calls_in(text):
    """Entry points called through the table, comments left out."""
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    return set(CALL.findall(re.sub(r"//[^\n]*", "", text)))


def called_entry_points(src):
    calls = set()
    for path in src.rglob("*"):
        if path.suffix in {".h", ".cpp"}:
            calls |= calls_in(path.read_text())
    return calls


def required_entry_points(loader_header):
    match = LIST.search(loader_header.read_text())
    if match is None:
        raise AssertionError(f"no required entry-point list in {loader_header}")
    return re.findall(r'"(gl\w+)"', match.group(1))


class RequiredEntryPointsTest(unittest.TestCase):
    def test_the_list_is_exactly_what_the_program_calls(self):
        required = required_entry_points(ROOT / "src/gl/gl_loader.h")
        calls = called_entry_points(ROOT / "src")
        self.assertEqual(len(required), len(set(required)), "a name is listed twice")
        self.assertEqual(sorted(calls - CALLED_BUT_NOT_REQUIRED - set(required)), [],
                         "called by src/ but not checked after loading")
        self.assertEqual(sorted(set(required) - calls), [], "listed but called nowhere")
        self.assertTrue(CALLED_BUT_NOT_REQUIRED <= calls, "an exception nobody needs")

    def test_the_scan_counts_calls_through_the_table_outside_comments(self):
        text = ("gl::glClear(x); gl::glUniform1f (a,\n b); glfwInit(); glEnable(1);\n"
                "// gl::glFinish(); was here\n/* gl::glFlush(\n) */ gl::glViewport(0, 0, 1, 1);")
        self.assertEqual(sorted(calls_in(text)), ["glClear", "glUniform1f", "glViewport"])


if __name__ == "__main__":
    unittest.main()
