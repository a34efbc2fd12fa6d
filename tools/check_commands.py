#!/usr/bin/env python3
"""Checks that the IDE's commands and keys come from the command table.

A window's actions are made by TCommandActions (src/designer/services/commandactions.cpp) from
the rows of src/idecore/commandtable.cpp. Anywhere else under src/, these make an action or a key
of their own and are offences:
- `new QAction(`, and `addAction(` given a caption (a text, Tr(...), a QString);
- `QShortcut`, `setShortcut(` and `setShortcuts(`.
The few places that make entries from the user's data at run time are listed in SITES with the
reason; a listed site that no longer holds such a line fails the check too, so the list stays true.
Prints each offence as file:line and exits 1 when there is one.
  tools/check_commands.py [SRC_DIR]
"""
import os
import re
import sys

# The one file that makes actions from the table's rows.
MAKER = "designer/services/commandactions.cpp"

# Files that make entries from the user's data at run time: file -> why.
SITES = {
    "ide/runcommands.cpp": "one Run tool bar button per external browser of the program options",
    "designer/commands/editorcommands.cpp": "one Recents menu entry per recent or favourite file",
}

PATTERNS = [
    (re.compile(r"\bnew\s+QAction\s*\("), "makes an action"),
    (re.compile(r"\baddAction\s*\(\s*(?:Tr\s*\(|QString|QStringLiteral|QLatin1String|\")"),
     "makes an action with a caption"),
    (re.compile(r"\bQShortcut\b"), "makes a key"),
    (re.compile(r"\bsetShortcuts?\s*\("), "sets a key"),
]

COMMENT = re.compile(r"//.*$")


def offences(src):
    found = []
    seen_sites = set()
    for folder, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            if rel == MAKER:
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                lines = f.read().splitlines()
            for number, line in enumerate(lines, 1):
                code = COMMENT.sub("", line)
                for pattern, what in PATTERNS:
                    if pattern.search(code):
                        if rel in SITES:
                            seen_sites.add(rel)
                        else:
                            found.append(f"{rel}:{number}: {what}: {line.strip()}")
                        break
    for rel in sorted(set(SITES) - seen_sites):
        found.append(f"{rel}: listed as a site that makes its own entries, but makes none")
    return sorted(found)


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    src = argv[0] if argv else os.path.join(here, "..", "src")
    found = offences(src)
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} offence(s): make the command a row of src/idecore/commandtable.cpp "
              "and its action with TCommandActions")
        return 1
    print("every action and key comes from the command table")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
