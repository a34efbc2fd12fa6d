#!/usr/bin/env python3
"""Finds text that numbers the program's steps by a list kept outside the repository.

A comment, test, tool or document names a step by what it does or by the function that does it
("GenerateLanguages", "the manifest stages"), never by a number from elsewhere (a stage or a
numbered part of a document), and never points at an outside document that lays them down.

Usage: check_numbering.py PATH...   prints "path:line: text" for each finding; exit 1 if any.
"""
import os
import re
import sys

# A separator between a word and its number: any white space (a non-breaking space too), a hyphen
# or a number sign.
SEP = r"[\s\-#]*"
PATTERNS = [
    re.compile(r"\b(?:stage|step)s?" + SEP + r"[0-9]", re.IGNORECASE),
    re.compile(r"\bparts? [0-9]+\.[0-9]+", re.IGNORECASE),
    re.compile(r"\bParts? [0-9]"),
    re.compile(r"\bsections? [0-9]+(?:\.[0-9]+)?", re.IGNORECASE),
    re.compile(r"§\s*[0-9]"),
    # A bare heading number (one digit, a dot, three digits) before a colon, or opening a line or
    # a comment.
    re.compile(r"(?<![\w.])[1-9]\.[0-9]{3}:|(?:^|//|#|/?\*|<!--)\s*[1-9]\.[0-9]{3}(?![\w.])"),
    re.compile(r"\bspecification\b", re.IGNORECASE),
    re.compile(r"\b(?:the|per) spec\b|\bspec\s*:", re.IGNORECASE),
    # A numbered document (a word, a hyphen and a number, then ".md"): the project's own
    # documents carry no number.
    re.compile(r"\b[a-z]+-[0-9]+\.md\b", re.IGNORECASE),
]

# The check's own test cases, whose invented numbers and documents are there to be found.
SAMPLES_FOLDER = "numbering-samples"
# Folders that hold what a build, a compile or a package manager made, not our own text, and the
# samples.
SKIPPED_FOLDERS = {"node_modules", "__pycache__", "compiled", "__cache", "__history", SAMPLES_FOLDER}


def is_binary(data):
    return b"\0" in data[:8192]


def findings_in(path, shown):
    with open(path, "rb") as f:
        data = f.read()
    if is_binary(data):
        return []
    found = []
    for number, line in enumerate(data.decode("utf-8", errors="replace").splitlines(), 1):
        if any(p.search(line) for p in PATTERNS):
            found.append(f"{shown}:{number}: {line.strip()}")
    return found


def findings(folder):
    """The findings in a folder, or in a single file."""
    base = os.path.dirname(os.path.abspath(folder))
    if os.path.isfile(folder):
        return findings_in(folder, os.path.relpath(folder, base))
    found = []
    for root, dirs, files in os.walk(folder):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED_FOLDERS and not d.startswith("."))
        for name in sorted(files):
            path = os.path.join(root, name)
            found += findings_in(path, os.path.relpath(path, base))
    return found


def main(argv):
    if not argv:
        print(__doc__.strip().splitlines()[-1])
        return 2
    missing = [path for path in argv if not os.path.exists(path)]
    for path in missing:
        print(f"{path}: no such file or folder")
    if missing:
        return 2
    found = [line for folder in argv for line in findings(folder)]
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
