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
            ("numbers and documents written in other ways",
             {"a.cpp": ("// St" + "ep 23 builds the views (see pie" + "ce-02.md)\n"
                        "// As P" + "art 6 says\n"
                        "// 6.1" + "26: rules\n"
                        "// \u00a76.1" + "26\n"
                        "// sec" + "tion 4.101\n"
                        "// sp" + "ec: last\n"
                        "// st" + "age-23\n"
                        "// st" + "age #3\n"
                        "// St" + "age\u00a023\n").encode()},
             ["src/a.cpp:1: // St" + "ep 23 builds the views (see pie" + "ce-02.md)",
              "src/a.cpp:2: // As P" + "art 6 says",
              "src/a.cpp:3: // 6.1" + "26: rules",
              "src/a.cpp:4: // \u00a76.1" + "26",
              "src/a.cpp:5: // sec" + "tion 4.101",
              "src/a.cpp:6: // sp" + "ec: last",
              "src/a.cpp:7: // st" + "age-23",
              "src/a.cpp:8: // st" + "age #3",
              "src/a.cpp:9: // St" + "age\u00a023"]),
            ("numbers that name no outside step",
             {"a.cpp": b"// 480 x 320 app: 10/320 = 3.125 rounds up\nconst char *f = \"mavorin-parts 3\";\n"
                       b"list(GET parts 0 pkg)\n| 200x50 | after | 1.186 | 0.024 |\n"},
             []),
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

    def test_single_files_are_read_and_a_missing_path_fails(self):
        with tempfile.TemporaryDirectory() as root:
            readme = os.path.join(root, "README.md")
            with open(readme, "w", encoding="utf-8") as f:
                f.write("As P" + "art 6 says\n")
            out = io.StringIO()
            with contextlib.redirect_stdout(out):
                self.assertEqual(check_numbering.main([readme]), 1)
                self.assertEqual(check_numbering.main([os.path.join(root, "gone")]), 2)
            self.assertEqual(out.getvalue().splitlines(),
                             ["README.md:1: As P" + "art 6 says",
                              os.path.join(root, "gone") + ": no such file or folder"])

    def test_without_folders_it_prints_its_use(self):
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            self.assertEqual(check_numbering.main([]), 2)
        self.assertIn("Usage", out.getvalue())


if __name__ == "__main__":
    unittest.main()
