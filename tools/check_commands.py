#!/usr/bin/env python3
"""Checks that the IDE's commands and keys come from the command table.

A window's actions are made by TCommandActions (src/designer/services/commandactions.cpp) from
the rows of src/idecore/commandtable.cpp. Anywhere else under src/, these make an action or a key
of their own and are offences:
- an action made: `new QAction` (with or without arguments), `std::make_unique<QAction>(` and its
  kin, a `QAction` declared on the stack;
- `addAction(` with anything but one action the table made (a caption, an icon and a caption, a
  line edit's icon and position, a name from a list...), its arguments read across lines;
- `QShortcut`, `setShortcut(` and `setShortcuts(`.
Entries made from the user's data at run time, and the few entries that are no command of the IDE,
are listed in SITES, each site by its file and a piece of its code, with the reason; a listed site
that no longer holds such a call fails the check too, so the list stays true.
Prints each offence as file:line and exits 1 when there is one.
  tools/check_commands.py [SRC_DIR]
"""
import os
import re
import sys

# The one file that makes actions from the table's rows.
MAKER = "designer/services/commandactions.cpp"

# The entries that are not rows of the table: (file, a piece of the call's code) -> why.
SITES = {
    ("ide/runcommands.cpp", "new QAction(icon, QString(), window_.RunWindow())"):
        "one Run tool bar button per external browser of the program options",
    ("designer/commands/editorcommands.cpp", "menu->addAction(QString(path)"):
        "one Recents menu entry per recent or favourite file",
    ("designer/codedocs/controleventsform.cpp", "popup_->addAction(names[i])"):
        "one pop-up entry per event of the control, to show that event's code",
    ("designer/surface/viewdesignerform.cpp", "menu->addAction( TIconFonts::Icon(TIconSet::Solid"):
        "one pop-up entry per property of the selected control, to open its long-text editor",
    ("designer/appoptions/appoptionsbuild.cpp", "menu->addAction(item < 2 ? caption"):
        "the Arguments button's entries put a placeholder into the build program's arguments "
        "field beside it: they edit that field, they are no command of the IDE",
    ("designer/panels/apptoolsdockform.cpp", "filter_->addAction(style()->standardIcon"):
        "the clear button inside the panel's filter field (Escape clears it too)",
    ("designer/panels/appviewslistdockform.cpp", "filter_->addAction(style()->standardIcon"):
        "the clear button inside the panel's filter field (Escape clears it too)",
    ("designer/panels/appcontrolsdockform.cpp", "filter_->addAction(style()->standardIcon"):
        "the clear button inside the panel's filter field (Escape clears it too)",
    ("designer/apppanels/apppanelparts.cpp", "FilterEdit->addAction(Pane->style()"):
        "the clear button inside the panel's filter field (Escape clears it too)",
    ("designer/itemeditors/iconpicker.cpp", "FilterEdit->addAction(style()->standardIcon"):
        "the clear button inside the icon picker's filter field (Escape clears it too)",
    ("designer/apppanels/appfilesdockform.cpp", "FilePathEdit->addAction(style()->standardIcon"):
        "the browse button inside the file picker's path field",
    ("designer/editor/editorsearchbar.cpp", "optionsMenu->addAction(button->text())"):
        "the search bar's three option buttons as entries of one button's menu where the bar is "
        "too narrow for them: each sets its option as its button does, no command of the IDE",
}

MAKES = [
    (re.compile(r"\bnew\s+QAction\b"), "makes an action"),
    (re.compile(r"\bmake_(?:unique|shared)\s*<\s*QAction\s*>"), "makes an action"),
    (re.compile(r"\bQAction\s+[A-Za-z_]\w*\s*[({;=]"), "makes an action"),
    (re.compile(r"\bQShortcut\b"), "makes a key"),
    (re.compile(r"\bsetShortcuts?\s*\("), "sets a key"),
]
ADD_ACTION = re.compile(r"\baddAction\s*\(")
# One argument that is an action the table made: commands_->Action(id), or a name this file
# declares as a QAction pointer.
TABLE_ACTION = re.compile(r"^(?:[\w.]+(?:->|\.))?Action\s*\(.*\)$", re.S)
ACTION_NAME = re.compile(r"\bQAction\s*\*\s*(?:const\s+)?([A-Za-z_]\w*)")


def blank_comments(text):
    """The text with its comments replaced by spaces (line breaks kept), strings left whole."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        elif text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("".join(ch if ch == "\n" else " " for ch in text[i:j]))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def call_arguments(code, open_paren):
    """The top-level arguments of the call whose "(" is at open_paren, and where it ends."""
    depth, i, start, args = 0, open_paren, open_paren + 1, []
    while i < len(code):
        c = code[i]
        if c in "\"'":
            j = i + 1
            while j < len(code) and code[j] != c:
                j += 2 if code[j] == "\\" else 1
            i = j
        elif c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                args.append(code[start:i])
                return [a.strip() for a in args if a.strip()], i + 1
        elif c == "," and depth == 1:
            args.append(code[start:i])
            start = i + 1
        i += 1
    return [code[start:].strip()], len(code)


def line_of(code, offset):
    return code.count("\n", 0, offset) + 1


def offences_in_file(rel, text):
    """Each offence of one file as (line, what, the code of the statement)."""
    code = blank_comments(text)
    lines = text.splitlines()
    found = []
    for pattern, what in MAKES:
        for m in pattern.finditer(code):
            number = line_of(code, m.start())
            found.append((number, what, lines[number - 1].strip()))
    actions = set(ACTION_NAME.findall(code))
    for m in ADD_ACTION.finditer(code):
        args, end = call_arguments(code, m.end() - 1)
        if len(args) == 1 and (TABLE_ACTION.match(args[0]) or args[0] in actions):
            continue
        number = line_of(code, m.start())
        what = "makes an action with a caption" if args else "makes an action"
        start = code.rfind("\n", 0, m.start()) + 1
        found.append((number, what, " ".join(code[start:end].split())))
    return found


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
                text = f.read()
            for number, what, statement in sorted(set(offences_in_file(rel, text))):
                line = " ".join(text.splitlines()[number - 1].split())
                site = next((key for key in SITES
                             if key[0] == rel and (key[1] in statement or key[1] in line)), None)
                if site is not None:
                    seen_sites.add(site)
                else:
                    found.append(f"{rel}:{number}: {what}: {text.splitlines()[number - 1].strip()}")
    for rel, piece in sorted(set(SITES) - seen_sites):
        found.append(f"{rel}: listed as a site that makes its own entries ({piece}), but makes "
                     "none")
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
