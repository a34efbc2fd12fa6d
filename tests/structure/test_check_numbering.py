"""The numbering check (tools/check_numbering.py) on small trees made for each case."""
import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import check_numbering  # noqa: E402


def run(files):
    """Writes files (path below src -> bytes) and runs the check over src."""
    with tempfile.TemporaryDirectory() as root:
        src = os.path.join(root, "src")
        for path, data in files.items():
            full = os.path.join(src, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "wb") as f:
                f.write(data)
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            rc = check_numbering.main([src])
        return rc, out.getvalue().splitlines()


def stage(n):
    return "stage %d" % n


class CheckNumbering(unittest.TestCase):
    def test_findings(self):
        cases = [
            ("steps named by what they do or by their function",
             {"compiler/a.cpp": b"// ---- The app data ----\n// GenerateLanguages: the blocks\n"
                                b"// the stages above; a later stage replaces it\n",
              "compiler/b.h": b"std::string spec; // the Range header's byte range\n"},
             []),
            ("a numbered stage in a comment, any letter case, alone or in a list",
             {"compiler/a.cpp": b"int a;\n// ---- " + stage(23).title().encode() + b" ----\n",
              "compiler/b.h": b"// St" + b"ages 24, 25 and 26: the manifests\n"},
             ["src/compiler/a.cpp:2: // ---- " + stage(23).title() + " ----",
              "src/compiler/b.h:1: // St" + "ages 24, 25 and 26: the manifests"]),
            ("a numbered part of a document and a pointer to the document",
             {"x.md": b"as P" + b"art 4.101 says\n",
              "y.py": b"# per the sp" + b"ec\n# the full sp" + b"ecification\n"},
             ["src/x.md:1: as P" + "art 4.101 says",
              "src/y.py:1: # per the sp" + "ec",
              "src/y.py:2: # the full sp" + "ecification"]),
            ("binary files and folders the build or a compile made are not read",
             {"a.png": b"\x89PNG\0" + stage(3).encode(),
              "node_modules/m.js": stage(3).encode(),
              "app/compiled/x.js": stage(3).encode(),
              ".cache/x": stage(3).encode()},
             []),
        ]
        for name, files, expected in cases:
            with self.subTest(name):
                rc, lines = run(files)
                self.assertEqual(lines, expected)
                self.assertEqual(rc, 1 if expected else 0)

    def test_without_folders_it_prints_its_use(self):
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            self.assertEqual(check_numbering.main([]), 2)
        self.assertIn("Usage", out.getvalue())


if __name__ == "__main__":
    unittest.main()
