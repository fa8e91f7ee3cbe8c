"""tools/resources/rc_to_table.py reads resource ids by name from the header the script
includes, as windres does, and refuses what it cannot resolve."""

import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools" / "resources"))
import rc_to_table  # noqa: E402

HEADER = """// ids
#ifndef IDS_H
#define IDS_H
#define IDR_TEXT 136
#define IDB_PICTURE 223
#endif
"""


class RcToTableTest(unittest.TestCase):
    def parse(self, rc_text, header_text=HEADER):
        directory = tempfile.TemporaryDirectory()
        self.addCleanup(directory.cleanup)
        folder = Path(directory.name)
        (folder / "ids.h").write_text(header_text)
        (folder / "a.txt").write_text("text")
        (folder / "b.bmp").write_bytes(b"BM" + bytes(20))
        (folder / "app.rc").write_text(rc_text)
        headers = []
        entries = rc_to_table.parse_rc(folder / "app.rc", headers)
        return [(kind, number, path.name) for kind, number, path in entries], headers

    def test_names_from_the_included_header_and_numbers_both_give_ids(self):
        entries, headers = self.parse('#include "ids.h"\n'
                                      'IDR_TEXT TEXTFILE "a.txt"\n'
                                      'IDB_PICTURE BITMAP "b.bmp"\n'
                                      '1 24 "a.txt"\n')
        self.assertEqual(entries, [("TEXTFILE", 136, "a.txt"), ("BITMAP", 223, "b.bmp"),
                                   ("MANIFEST", 1, "a.txt")])
        self.assertEqual([header.name for header in headers], ["ids.h"])

    def test_what_cannot_be_resolved_is_an_error(self):
        cases = {
            "a name no header defines": ('#include "ids.h"\nIDR_OTHER TEXTFILE "a.txt"\n', HEADER),
            "a name used before its header": ('IDR_TEXT TEXTFILE "a.txt"\n#include "ids.h"\n',
                                              HEADER),
            "a header line that is not a define": ('#include "ids.h"\n', "int x = 1;\n"),
            "a name defined twice": ('#include "ids.h"\n',
                                     "#define IDR_TEXT 1\n#define IDR_TEXT 2\n"),
            "two names for one resource": ('#include "ids.h"\nIDR_TEXT TEXTFILE "a.txt"\n'
                                           '136 TEXTFILE "a.txt"\n', HEADER),
        }
        for label, (rc_text, header_text) in cases.items():
            with self.subTest(label), self.assertRaises(rc_to_table.RcError):
                self.parse(rc_text, header_text)


if __name__ == "__main__":
    unittest.main()
