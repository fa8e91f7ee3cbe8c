"""tools/check_includes.py on small trees of its own: the direction comes from the folders'
CMakeLists.txt, and includes against it or in a circle are reported."""

import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools"))
import check_includes  # noqa: E402

# low <- mid <- top, each linking the one below it.
LIBRARIES = {
    "low": "veltarion_folder_library(lib_low low a.cpp)\n",
    "mid": "veltarion_folder_library(lib_mid mid b.cpp)\n"
    "target_link_libraries(lib_mid PUBLIC lib_low)\n",
    "top": "veltarion_folder_library(lib_top top c.cpp)\n"
    "target_link_libraries(lib_top PUBLIC lib_mid other_library)\n",
}


class CheckIncludesTest(unittest.TestCase):
    def make_tree(self, sources):
        directory = tempfile.TemporaryDirectory()
        self.addCleanup(directory.cleanup)
        src = Path(directory.name)
        for folder, cmake in LIBRARIES.items():
            (src / folder).mkdir()
            (src / folder / "CMakeLists.txt").write_text(cmake)
        for name, text in sources.items():
            (src / name).parent.mkdir(parents=True, exist_ok=True)
            (src / name).write_text(text)
        return src

    def test_includes_along_the_links_pass(self):
        src = self.make_tree({
            "top/c.cpp": '#include "top/c.h"\n#include "low/a.h"\n#include <vector>\n',
            "mid/sub/b.cpp": '#include "mid/b.h"\n#include "low/a.h"\n#include "internal.h"\n',
            "low/a.cpp": '#include "low/a.h"\n',
        })
        self.assertEqual(check_includes.check(src), [])

    def test_includes_against_the_direction_fail(self):
        cases = [
            ("low/a.cpp", '#include "mid/b.h"\n', "low/a.cpp", "low does not link mid"),
            ("mid/b.h", '#  include "top/c.h"\n', "mid/b.h", "mid does not link top"),
        ]
        for name, text, where, why in cases:
            with self.subTest(name=name):
                problems = check_includes.check(self.make_tree({name: text}))
                self.assertTrue(any(p.startswith(where) and why in p for p in problems),
                                problems)

    def test_a_cycle_between_folders_is_named(self):
        src = self.make_tree({
            "low/a.cpp": '#include "top/c.h"\n',
            "top/c.cpp": '#include "mid/b.h"\n',
            "mid/b.cpp": '#include "low/a.h"\n',
        })
        problems = check_includes.check(src)
        self.assertIn("cycle between folders: low -> top -> mid -> low", problems)

    def test_the_programs_folder_sits_on_top_and_holds_the_entry_functions(self):
        program = ("add_executable(program system/entry_main.cpp)\n"
                   "target_link_libraries(program PRIVATE lib_top other_library)\n")
        cases = [
            ({"main/system/entry_main.cpp": '#include "top/c.h"\n#include "low/a.h"\n'}, None),
            # Nothing links the program: no library may include it.
            ({"top/c.cpp": '#include "main/m.h"\n'}, "top does not link main"),
            # An entry function inside a library is held to that library's direction.
            ({"low/system/entry_main.cpp": '#include "top/c.h"\n'}, "low does not link top"),
        ]
        for sources, why in cases:
            with self.subTest(sources=sources):
                problems = check_includes.check(
                    self.make_tree({"main/CMakeLists.txt": program, **sources}))
                if why is None:
                    self.assertEqual(problems, [])
                else:
                    self.assertTrue(any(why in p for p in problems), problems)

    def test_platform_folders_speak_their_system_only_where_it_is_known(self):
        platform = ("veltarion_folder_library(lib_platform platform core.cpp)\n"
                    "set(platform_gtk_uses x11)\n"
                    "set(platform_x11/window_system_uses x11)\n")
        top_links = "target_link_libraries(lib_top PUBLIC lib_mid lib_platform)\n"
        about = ("veltarion_folder_library(lib_about about texts.cpp)\n"
                 "target_link_libraries(lib_about PUBLIC lib_platform)\n")
        program = ("add_executable(program system/entry_main.cpp)\n"
                   "target_link_libraries(program PRIVATE lib_top)\n")
        headers = {"platform/platform.h": "", "platform/posix/p.h": "", "platform/x11/e.h": "",
                   "platform/gtk/b.h": "", "platform/x11/window_system/w.h": ""}
        cases = [
            ("platform/gtk/b.cpp", '#include "platform/x11/e.h"\n', None),
            ("platform/x11/window_system/w.cpp",
             '#include "platform/x11/e.h"\n#include "platform/platform.h"\n', None),
            ("main/system/entry_main.cpp", '#include "platform/gtk/b.h"\n', None),
            ("about/gtk/window.cpp", '#include "platform/x11/e.h"\n', None),
            ("platform/core.cpp", '#include "platform/posix/p.h"\n',
             "the core of platform speaks no system"),
            ("platform/gtk/b.cpp", '#include "platform/posix/p.h"\n',
             "platform/gtk does not use posix"),
            ("platform/x11/e.cpp", '#include "platform/x11/window_system/w.h"\n',
             "platform/x11 does not use x11/window_system"),
            ("top/c.cpp", '#include "platform/posix/p.h"\n',
             "only platform/, the programs and the About backends speak a system"),
            ("about/texts.cpp", '#include "platform/x11/e.h"\n',
             "only platform/, the programs and the About backends speak a system"),
        ]
        for name, text, why in cases:
            with self.subTest(name=name, text=text):
                tree = {"platform/CMakeLists.txt": platform, "main/CMakeLists.txt": program,
                        "top/CMakeLists.txt": LIBRARIES["top"] + top_links,
                        "about/CMakeLists.txt": about, **headers}
                problems = check_includes.check(self.make_tree({**tree, name: text}))
                if why is None:
                    self.assertEqual(problems, [])
                else:
                    self.assertTrue(any(p.startswith(name) and why in p for p in problems),
                                    problems)

    def test_a_cycle_between_platform_folders_is_named(self):
        platform = ("veltarion_folder_library(lib_platform platform core.cpp)\n"
                    "set(platform_gtk_uses x11)\nset(platform_x11_uses gtk)\n")
        src = self.make_tree({"platform/CMakeLists.txt": platform,
                              "platform/gtk/b.cpp": "", "platform/x11/e.cpp": ""})
        self.assertIn("cycle between platform's folders: gtk -> x11 -> gtk",
                      check_includes.check(src))

    def test_a_tree_without_folder_libraries_is_refused(self):
        directory = tempfile.TemporaryDirectory()
        self.addCleanup(directory.cleanup)
        self.assertEqual(len(check_includes.check(Path(directory.name))), 1)


if __name__ == "__main__":
    unittest.main()
