"""The include check (tools/check_includes.py) on small trees made for each case."""
import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import check_includes  # noqa: E402

ROOMS = "  FOLDERS services editor documents panels\n"


def make_tree(root, files):
    """Writes files under root/src: path below src -> the files it includes, or a pair of those
    includes and the code after them. An include written "<x>" takes the angle form."""
    src = os.path.join(root, "src")
    os.makedirs(os.path.join(src, "designer"))
    with open(os.path.join(src, "designer", "CMakeLists.txt"), "w", encoding="utf-8") as f:
        f.write("mavorin_library(NAME mavorin_designer\n" + ROOMS + ")\n")
    for path, content in files.items():
        includes, code = content if isinstance(content, tuple) else (content, "")
        full = os.path.join(src, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write("#pragma once\n")
            for inc in includes:
                f.write(f'#include {inc}\n' if inc.startswith("<") else f'#include "{inc}"\n')
            f.write("#include <QString>\n")
            f.write(code)
    return src


def run(files, known=()):
    with tempfile.TemporaryDirectory() as root:
        src = make_tree(root, files)
        out = io.StringIO()
        args = [src] + [a for k in known for a in ("--known", k)]
        with contextlib.redirect_stdout(out):
            rc = check_includes.main(args)
        return rc, out.getvalue().splitlines()


class CheckIncludes(unittest.TestCase):
    def test_offences(self):
        cases = [
            ("a clean tree; a header and its source are one unit",
             {"shared/a.h": [], "shared/a.cpp": ["shared/a.h"],
              "controls/b.cpp": ["shared/a.h"], "ide/c.cpp": ["controls/b.h", "vendor/x.h"],
              "controls/b.h": []},
             []),
            ("a lower layer includes a higher one",
             {"shared/a.cpp": ["controls/b.h"], "controls/b.h": []},
             ["layer: shared/a.cpp includes controls/b.h (shared may not include controls)"]),
            ("the compiler never sees the control model",
             {"compiler/a.cpp": ["controls/b.h"], "controls/b.h": []},
             ["layer: compiler/a.cpp includes controls/b.h (compiler may not include controls)"]),
            ("a designer room includes a room above it",
             {"designer/services/a.cpp": ["designer/panels/b.h"], "designer/panels/b.h": [],
              "designer/panels/c.cpp": ["designer/services/a.h"], "designer/services/a.h": []},
             ["room: designer/services/a.cpp includes designer/panels/b.h "
              "(services is below panels)"]),
            ("two units through a header and a source",
             {"ide/a.h": [], "ide/a.cpp": ["ide/b.h"], "ide/b.h": ["ide/a.h"]},
             ["circle: ide/a <-> ide/b"]),
            ("a circle of three, includes relative to the file",
             {"project/a.h": ["b.h"], "project/b.h": [], "project/b.cpp": ["c.h"],
              "project/c.h": [], "project/c.cpp": ["project/a.h"]},
             ["circle: project/a <-> project/b <-> project/c"]),
            ("an include in angle brackets of a file of the tree counts",
             {"compiler/a.cpp": ["<project/b.h>", "<vector>"], "project/b.h": []},
             ["layer: compiler/a.cpp includes project/b.h (compiler may not include project)"]),
            ("a circle closed by an include in angle brackets",
             {"ide/a.h": [], "ide/a.cpp": ["<ide/b.h>"], "ide/b.h": ["<ide/a.h>"]},
             ["circle: ide/a <-> ide/b"]),
            ("a source holding the members of another header's class belongs to that unit",
             {"project/data.h": ([], "class TData {\n  void Save();\n};\n"),
              "project/datafile.cpp": (["project/fields.h"], "void TData::Save() {}\n"),
              "project/fields.h": ["project/data.h"]},
             ["circle: project/data <-> project/fields"]),
            ("a source of free functions with no header of its name belongs to its first include",
             {"compiler/splice.h": [], "compiler/splicing.cpp": ["compiler/splice.h",
                                                               "compiler/stamp.h"],
              "compiler/stamp.h": ["compiler/splice.h"]},
             ["circle: compiler/splice <-> compiler/stamp"]),
            ("the same class name in two namespaces: the header the source includes wins; a "
             "source implementing two headers ties them without a circle; a main is no unit's",
             {"shared/config.h": ([], "class TForm : public TBase {};\n"),
              "designer/form.h": ([], "class TForm {\n  TForm();\n};\n"),
              "designer/forms.cpp": (["designer/form.h", "designer/other.h"],
                                     "TForm::TForm() {}\nint TOther::Run() { return 0; }\n"),
              "designer/other.h": (["designer/form.h"], "class TOther { int Run(); };\n"),
              "designer/other.cpp": ["designer/other.h"],
              "ide/main.cpp": (["ide/window.h", "ide/app.h"],
                               "int main(int, char **) { return 0; }\n"),
              "ide/window.h": [], "ide/app.h": ["ide/window.h"]},
             []),
        ]
        for what, files, expected in cases:
            with self.subTest(what):
                rc, lines = run(files)
                self.assertEqual([l for l in lines if not l.endswith(" units")], expected)
                self.assertEqual(rc, 1 if expected else 0)

    def test_known_offences(self):
        circle = {"ide/a.h": [], "ide/a.cpp": ["ide/b.h"], "ide/b.h": ["ide/a.h"]}
        rc, lines = run(circle, known=["ide/a <-> ide/b"])
        self.assertEqual(rc, 0, lines)
        self.assertIn("known circle: ide/a <-> ide/b", lines)
        # A known offence that is mended must come off the list.
        rc, lines = run({"ide/a.h": []}, known=["ide/a <-> ide/b"])
        self.assertEqual(rc, 1)
        self.assertTrue(any(l.startswith("gone: ide/a <-> ide/b") for l in lines), lines)
        # Only the offence named is let through.
        rc, lines = run(circle, known=["ide/a <-> ide/c"])
        self.assertEqual(rc, 1)
        self.assertIn("circle: ide/a <-> ide/b", lines)


if __name__ == "__main__":
    unittest.main()
