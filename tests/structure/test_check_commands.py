"""The command check (tools/check_commands.py) on small trees made for each case."""
import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import check_commands  # noqa: E402

SITES_OK = {
    "ide/runcommands.cpp": "auto *a = new QAction(icon, QString(), w);\n",
    "designer/commands/editorcommands.cpp": "menu->addAction(QString(path));\n",
}


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            rc = check_commands.main([root])
        return rc, [line for line in out.getvalue().splitlines() if "offence(s)" not in line]


class CheckCommands(unittest.TestCase):
    def test_cases(self):
        cases = [
            ("actions made by the table's maker and at the listed sites",
             {check_commands.MAKER: "auto *a = new QAction(Tr(row.Caption), this);\n"
                                    "a->setShortcuts(keys);\n", **SITES_OK},
             0, []),
            ("a panel makes its own action",
             {"ide/panel.cpp": "int x;\ncopy_ = new QAction(Tr(\"&Copy\"), this);\n", **SITES_OK},
             1, ["ide/panel.cpp:2: makes an action: copy_ = new QAction(Tr(\"&Copy\"), this);"]),
            ("a menu item made from a caption",
             {"designer/x.cpp": "menu.addAction(Tr(\"Zoom\"));\n", **SITES_OK},
             1, ["designer/x.cpp:1: makes an action with a caption: menu.addAction(Tr(\"Zoom\"));"]),
            ("a key of a window's own",
             {"designer/x.h": "new QShortcut(QKeySequence(\"F5\"), this);\n",
              "designer/y.cpp": "action->setShortcut(Qt::Key_F2);\n", **SITES_OK},
             1, ["designer/x.h:1: makes a key: new QShortcut(QKeySequence(\"F5\"), this);",
                 "designer/y.cpp:1: sets a key: action->setShortcut(Qt::Key_F2);"]),
            ("adding an action the table made, and a comment, are no offences",
             {"designer/x.cpp": "menu.addAction(commands_->Action(id));\n"
                                "// new QAction( is not made here\n", **SITES_OK},
             0, []),
            ("a listed site that makes nothing any more",
             {"ide/runcommands.cpp": "int x;\n",
              "designer/commands/editorcommands.cpp": SITES_OK[
                  "designer/commands/editorcommands.cpp"]},
             1, ["ide/runcommands.cpp: listed as a site that makes its own entries, but makes "
                 "none"]),
        ]
        for name, files, rc, lines in cases:
            with self.subTest(name):
                got_rc, got = run(files)
                self.assertEqual(got_rc, rc, got)
                if rc:
                    self.assertEqual(sorted(got), sorted(lines))


if __name__ == "__main__":
    unittest.main()
