"""The numbering check (tools/check_numbering.py) on small trees made for each case.

The cases, with their invented numbers and document names, are in numbering-samples/cases.json,
a folder the check passes over when it reads the repository.
"""
import contextlib
import io
import json
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import check_numbering  # noqa: E402

with open(os.path.join(HERE, check_numbering.SAMPLES_FOLDER, "cases.json"), encoding="utf-8") as f:
    SAMPLES = json.load(f)


def run(files):
    """Writes files (path below src -> text) and runs the check over src."""
    with tempfile.TemporaryDirectory() as root:
        src = os.path.join(root, "src")
        for path, text in files.items():
            full = os.path.join(src, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "wb") as f:
                f.write(text.encode("utf-8"))
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            rc = check_numbering.main([src])
        return rc, out.getvalue().splitlines()


def expected_lines(files, found, prefix="src/"):
    """The lines the check prints for the locations found: "path:line: text"."""
    lines = []
    for location in found:
        path, number = location.rsplit(":", 1)
        text = files[path[len(prefix):]].splitlines()[int(number) - 1]
        lines.append(f"{location}: {text.strip()}")
    return lines


class CheckNumbering(unittest.TestCase):
    def test_findings(self):
        self.assertEqual(len(SAMPLES["cases"]), 6)
        for case in SAMPLES["cases"]:
            with self.subTest(case["name"]):
                rc, lines = run(case["files"])
                self.assertEqual(lines, expected_lines(case["files"], case["found"]))
                self.assertEqual(rc, 1 if case["found"] else 0)

    def test_single_files_are_read_and_a_missing_path_fails(self):
        single = SAMPLES["single"]
        with tempfile.TemporaryDirectory() as root:
            path = os.path.join(root, single["file"])
            with open(path, "w", encoding="utf-8") as f:
                f.write(single["text"])
            out = io.StringIO()
            with contextlib.redirect_stdout(out):
                self.assertEqual(check_numbering.main([path]), 1)
                self.assertEqual(check_numbering.main([os.path.join(root, "gone")]), 2)
            self.assertEqual(out.getvalue().splitlines(),
                             expected_lines({single["file"]: single["text"]}, single["found"], "") +
                             [os.path.join(root, "gone") + ": no such file or folder"])

    def test_the_samples_folder_is_passed_over(self):
        with tempfile.TemporaryDirectory() as root:
            samples = os.path.join(root, "tests", check_numbering.SAMPLES_FOLDER)
            os.makedirs(samples)
            with open(os.path.join(samples, "cases.json"), "w", encoding="utf-8") as f:
                f.write(SAMPLES["single"]["text"])
            with open(os.path.join(root, "tests", "a.py"), "w", encoding="utf-8") as f:
                f.write(SAMPLES["single"]["text"])
            out = io.StringIO()
            with contextlib.redirect_stdout(out):
                self.assertEqual(check_numbering.main([os.path.join(root, "tests")]), 1)
            self.assertEqual([line.split(":")[0] for line in out.getvalue().splitlines()],
                             ["tests/a.py"])

    def test_without_folders_it_prints_its_use(self):
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            self.assertEqual(check_numbering.main([]), 2)
        self.assertIn("Usage", out.getvalue())


if __name__ == "__main__":
    unittest.main()
