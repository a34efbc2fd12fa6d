"""The command check (tools/check_commands.py) on small trees made for each case."""
import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import check_commands  # noqa: E402



def sites_ok():
    """Each listed site as a file holding its call (closed where the piece leaves it open)."""
    files = {}
    for path, piece in check_commands.SITES:
        call = piece + ")" * (piece.count("(") - piece.count(")")) + ";\n"
        files[path] = files.get(path, "") + call
    return files


SITES_OK = sites_ok()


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
             {**SITES_OK, "ide/runcommands.cpp": "int x;\n"},
             1, ["ide/runcommands.cpp: listed as a site that makes its own entries (new "
                 "QAction(icon, QString(), window_.RunWindow())), but makes none"]),
            ("actions made in other ways",
             {"designer/x.cpp": "menu->addAction(QIcon(), Tr(\"Zoom in\"));\n"
                                "auto own = std::make_unique<QAction>(Tr(\"Own\"));\n"
                                "auto *bare = new QAction;\n"
                                "QAction onStack(Tr(\"Here\"));\n"
                                "menu->addAction(\n    Tr(\"Next line\"));\n"
                                "popup->addAction(names[i]);\n"
                                "edit->addAction(icon, QLineEdit::TrailingPosition);\n",
              **SITES_OK},
             1, ["designer/x.cpp:1: makes an action with a caption: "
                 "menu->addAction(QIcon(), Tr(\"Zoom in\"));",
                 "designer/x.cpp:2: makes an action: "
                 "auto own = std::make_unique<QAction>(Tr(\"Own\"));",
                 "designer/x.cpp:3: makes an action: auto *bare = new QAction;",
                 "designer/x.cpp:4: makes an action: QAction onStack(Tr(\"Here\"));",
                 "designer/x.cpp:5: makes an action with a caption: menu->addAction(",
                 "designer/x.cpp:7: makes an action with a caption: popup->addAction(names[i]);",
                 "designer/x.cpp:8: makes an action with a caption: "
                 "edit->addAction(icon, QLineEdit::TrailingPosition);"]),
            ("a listed file is let through at its site only",
             {**SITES_OK, "ide/runcommands.cpp": SITES_OK["ide/runcommands.cpp"] +
              "auto *key = new QShortcut(QKeySequence(\"F9\"), w);\n"
              "bar->addAction(Tr(\"Other\"));\n"},
             1, ["ide/runcommands.cpp:2: makes a key: "
                 "auto *key = new QShortcut(QKeySequence(\"F9\"), w);",
                 "ide/runcommands.cpp:3: makes an action with a caption: "
                 "bar->addAction(Tr(\"Other\"));"]),
            ("actions the table made, added by name or from the table",
             {"designer/x.cpp": "QAction *zoom = commands_->Action(id);\n"
                                "group->addAction(zoom);\n"
                                "bar->addAction(commands_->Action(QStringLiteral(\"Run\")));\n"
                                "void Show(QAction *action);\n#include <QAction>\n",
              **SITES_OK},
             0, []),
        ]
        for name, files, rc, lines in cases:
            with self.subTest(name):
                got_rc, got = run(files)
                self.assertEqual(got_rc, rc, got)
                if rc:
                    self.assertEqual(sorted(got), sorted(lines))


if __name__ == "__main__":
    unittest.main()
