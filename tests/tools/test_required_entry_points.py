"""The lists of OpenGL entry points checked after loading (the required ones in
src/gl/gl_loader.h, each form's in src/gl/call_forms.h) against the calls that src/ makes:
every entry point the program calls must be checked, and no list may name one that nothing
calls any more."""

import re
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
CALL = re.compile(r"\bgl::(gl[A-Z]\w*)\s*\(")
LIST = re.compile(r"(\w+EntryPoints)\s*=\s*\{([^}]*)\}", re.S)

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


def checked_lists(headers):
    """{list name: [entry point, ...]} of every *EntryPoints list in the headers."""
    lists = {}
    for header in headers:
        for name, body in LIST.findall(header.read_text()):
            lists[name] = re.findall(r'"(gl\w+)"', body)
    if "RequiredOpenGLEntryPoints" not in lists:
        raise AssertionError("no required entry-point list in " + ", ".join(map(str, headers)))
    return lists


class RequiredEntryPointsTest(unittest.TestCase):
    def test_the_lists_are_exactly_what_the_program_calls(self):
        lists = checked_lists([ROOT / "src/gl/gl_loader.h", ROOT / "src/gl/call_forms.h"])
        self.assertGreater(len(lists), 1, "the forms' lists were not found")
        checked = [name for names in lists.values() for name in names]
        calls = called_entry_points(ROOT / "src")
        self.assertEqual(len(checked), len(set(checked)), "a name is listed twice")
        self.assertEqual(sorted(calls - CALLED_BUT_NOT_REQUIRED - set(checked)), [],
                         "called by src/ but not checked after loading")
        self.assertEqual(sorted(set(checked) - calls), [], "listed but called nowhere")
        self.assertTrue(CALLED_BUT_NOT_REQUIRED <= calls, "an exception nobody needs")

    def test_the_scan_counts_calls_through_the_table_outside_comments(self):
        text = ("gl::glClear(x); gl::glUniform1f (a,\n b); glfwInit(); glEnable(1);\n"
                "// gl::glFinish(); was here\n/* gl::glFlush(\n) */ gl::glViewport(0, 0, 1, 1);")
        self.assertEqual(sorted(calls_in(text)), ["glClear", "glUniform1f", "glViewport"])


if __name__ == "__main__":
    unittest.main()
