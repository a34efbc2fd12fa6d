"""The translation check (tools/check_translations.py) on small made-up sources and catalogs."""
import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import check_translations as ct  # noqa: E402


def catalog(targets):
    """A catalog text: source -> es-ES target (None: a text without a target)."""
    def esc(s):
        return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    texts = "".join(
        f"<Text><Source>{esc(s)}</Source>"
        + (f'<Target Culture="es-ES">{esc(t)}</Target>' if t is not None else "")
        + "</Text>" for s, t in targets.items())
    return ('<?xml version="1.0" encoding="utf-8"?><Catalog><Cultures><Culture>en-US</Culture>'
            f"<Culture>es-ES</Culture></Cultures><Texts>{texts}</Texts></Catalog>")


def run(files, targets, sites=(), english=(), listing=False, untranslated=()):
    """Runs the check on a tree src/<path> -> text; returns (exit code, printed lines)."""
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, "src", path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        cat = os.path.join(root, "Mavorin.i18n")
        with open(cat, "w", encoding="utf-8") as f:
            f.write(catalog(targets))
        out = io.StringIO()
        args = ["--src", os.path.join(root, "src"), "--catalog", cat] + (["--list"] * listing)
        with contextlib.redirect_stdout(out):
            rc = ct.main(args, sites=list(sites), english=set(english),
                         untranslated=dict.fromkeys(untranslated, "-"))
        return rc, [l for l in out.getvalue().splitlines() if not l.endswith(" faults")]


class Literals(unittest.TestCase):
    def test_texts_as_the_translator_sees_them(self):
        # (what, source line, the text Tr() is handed)
        cases = [
            ("one literal", 'Tr("Open file")', "Open file"),
            ("adjacent literals are one text", 'Tr("Open the "\n     "file")', "Open the file"),
            ("escapes decoded", r'Tr("Say \"hi\"\n\tthen \\ \x41\101")',
             'Say "hi"\n\tthen \\ AA'),
            ("the accelerator is part of the text", 'Tr("&Open...")', "&Open..."),
            ("a qualified or member Tr", 'Shared::Tr(QStringLiteral("Skip %s"))', "Skip %s"),
            ("UTF-8 in the source", 'env_.Tr("Año")', "Año"),
            ("Qt's own tr()", 'tr("Quit")', "Quit"),
            ("QCoreApplication::translate", 'QCoreApplication::translate("Form", "Quit now")',
             "Quit now"),
        ]
        for what, line, text in cases:
            with self.subTest(what):
                src = {"ide/a.cpp": f"void F() {{\n  Show({line});\n}}\n"}
                rc, lines = run(src, {})
                self.assertEqual(rc, 1)
                self.assertEqual(lines, [f"src/ide/a.cpp:2: no es-ES target: {text!r}"])
                rc, lines = run(src, {text: " ".join(["Traducido"] + ct.placeholders(text))})
                self.assertEqual((rc, lines), (0, []))

    def test_both_sides_of_a_choice_and_nothing_in_comments(self):
        src = {"ide/a.cpp": '// Tr("In a comment")\n/* Tr("Also not") */\n'
                            'void F(int n) { Show(Tr(n == 1 ? "%d file" : "%d files"), n); '
                            'Tr(""); painter.translate(2, n); }\n'}
        rc, lines = run(src, {"%d file": "%d archivo"})
        self.assertEqual(lines, ["src/ide/a.cpp:3: no es-ES target: '%d files'"])

    def test_a_text_without_target_or_with_an_empty_one_is_missing(self):
        src = {"ide/a.cpp": 'void F() { Tr("One"); Tr("Two"); Tr("One"); }\n'}
        rc, lines = run(src, {"One": None, "Two": ""})
        self.assertEqual(rc, 1)
        self.assertEqual(lines, ["src/ide/a.cpp:1: no es-ES target: 'One'",
                                 "src/ide/a.cpp:1: no es-ES target: 'Two'"])

    def test_placeholders_keep_their_order(self):
        src = {"ide/a.cpp": 'void F() { Tr("Copy %s to %d"); Tr("Line %1"); }\n'}
        for targets, faults in [
            ({"Copy %s to %d": "Copiar %s en %d", "Line %1": "Línea %1"}, 0),
            ({"Copy %s to %d": "Copiar en %d: %s", "Line %1": "Línea %1"}, 1),
            ({"Copy %s to %d": "Copiar %s", "Line %1": "Línea"}, 2),
        ]:
            with self.subTest(targets):
                rc, lines = run(src, targets)
                self.assertEqual(len(lines), faults, lines)
                self.assertTrue(all("changes the placeholders" in l for l in lines))


class Followed(unittest.TestCase):
    def test_texts_reaching_tr_through_variables(self):
        cases = [
            ("a parameter, through a function that passes it on",
             "void Row(const char *caption) { label(Tr(caption)); }\n"
             "void Check(const char *name, const char *caption) { Row(caption); }\n"
             'void Build() { Check("NameBox", "Show hints"); Row("Port"); }\n',
             ["Show hints", "Port"]),
            ("a lambda's parameter",
             "void Build() {\n"
             "  const auto add = [this](const char *text, int n) { Add(Tr(text)); };\n"
             '  add("First", 1);\n  add("Second", 2);\n}\n',
             ["First", "Second"]),
            ("a table and a range-for over it",
             'const char *const kTabs[] = {"Scripts", "Styles"};\n'
             "void Build() { for (const char *tab : kTabs) Add(Tr(tab)); }\n",
             ["Scripts", "Styles"]),
            ("two loops with the same variable, each over its own table",
             "void Build() {\n"
             '  const char *const first[] = {"App ID"};\n'
             '  const char *const more[] = {"Author name"};\n'
             "  const auto add = [&](const char *text) { Label(Tr(text)); };\n"
             "  for (const char *text : first)\n    add(text);\n"
             "  Separator();\n"
             "  for (const char *text : more)\n    add(text);\n}\n",
             ["App ID", "Author name"]),
            ("a local set by a choice",
             "void Warn(int k) {\n"
             '  const char *w = k ? "\\"%s\\" exists." : "No %s.";\n  Show(Tr(w));\n}\n',
             ['"%s" exists.', "No %s."]),
            ("a field of the rows of a table, by its place in the struct",
             "struct TRow {\n  const char *Name;\n  const char *Caption, *Hint;\n  int Image;\n"
             "  bool Shown() const;\n};\n"
             'const TRow kRows[] = {{"OpenAction", "&Open", "Open a file", 1},\n'
             '                      {"SaveAction", "&Save", "Save it", 2}};\n'
             "void Build() { for (const TRow &row : kRows) Add(Tr(row.Hint)); }\n",
             ["Open a file", "Save it"]),
            ("a field of an unnamed struct's table",
             "void Build() {\n  const struct {\n    const char *Panel, *Caption;\n  } caps[] = {\n"
             '      {"FilesPanel", "%s Files"}, {"SearchPanel", "%s Search"}};\n'
             "  for (const auto &c : caps) Set(Tr(c.Caption));\n}\n",
             ["%s Files", "%s Search"]),
            ("a struct handed over in braces",
             "struct TRadio { const char *Name; const char *Caption; };\n"
             "void Pair(TRadio one) { Add(Tr(one.Caption)); }\n"
             'void Build() { Pair({"LeftRadio", "Left to right"}); }\n',
             ["Left to right"]),
            ("the texts a function returns",
             "const char *KindName(int k) {\n  switch (k) {\n"
             '  case 1: return "main window";\n  default: return "code editor";\n  }\n}\n'
             "void Fail(int k) { Show(Tr(KindName(k))); }\n",
             ["main window", "code editor"]),
            ("only the calls that ask for translation",
             "QStringList Lines(std::initializer_list<const char *> lines,"
             " bool translate = false) {\n"
             "  QStringList l;\n"
             "  for (const char *line : lines) l << (translate ? Tr(line) : Latin(line));\n"
             "  return l;\n}\n"
             'void Build() { Lines({"x86", "ARM"}); Lines({"Any", "Natural"}, true);'
             ' Lines({"8.1"}, false); }\n',
             ["Any", "Natural"]),
            ("a constructor's parameter, also in its member initialisers",
             "TPart::TPart(const char *title, QWidget *parent)\n"
             "    : QGroupBox(Tr(title), parent), title_(title) {}\n"
             'void Build() { auto *p = new TPart("Items", this); }\n',
             ["Items"]),
        ]
        for what, source, texts in cases:
            with self.subTest(what):
                rc, lines = run({"designer/a.cpp": source}, {})
                self.assertEqual(rc, 1)
                self.assertEqual([l.split(": no es-ES target: ", 1)[1] for l in lines],
                                 [repr(t) for t in texts], lines)

    def test_every_caller_is_checked_wherever_it_lives(self):
        # (what, files, the texts found missing)
        cases = [
            ("a free function with a caller in its own file and one in a file that includes "
             "its header",
             {"idecore/presets.h": "QString PresetCaption(const char *name);\n",
              "idecore/presets.cpp":
                  "QString PresetCaption(const char *name) { return Tr(name); }\n"
                  'void Fill() { Add(PresetCaption("Phone")); }\n',
              "ide/tools.cpp": '#include "idecore/presets.h"\n'
                               'void Menu() { Add(PresetCaption("Tablet")); }\n',
              "ide/unrelated.cpp": "namespace {\nvoid PresetCaption(const char *, int) {}\n}\n"
                                   'void Other() { PresetCaption("Not this one", 1); }\n'},
             ["Phone", "Tablet"]),
            ("a member function: its own class's calls and calls through an object, in any "
             "folder that includes its class; not another class's function of the same name",
             {"designer/options/form.h": "class TForm {\n"
                                         "  void AddCheck(const char *name, const char *c);\n};\n",
              "designer/options/fields.cpp":
                  "void TForm::AddCheck(const char *name, const char *caption) {\n"
                  "  box(Tr(caption));\n}\n",
              "designer/options/pages.cpp":
                  '#include "designer/options/form.h"\n'
                  'void TForm::Build() { AddCheck("A", "Run at start"); }\n',
              "ide/main.cpp": '#include "designer/options/form.h"\n'
                              'void TMain::Make() { form_->AddCheck("B", "Show hints"); }\n',
              "ide/other.cpp": '#include "designer/options/form.h"\n'
                               'void TOther::Build() { AddCheck("C", "Not this one"); }\n'},
             ["Run at start", "Show hints"]),
            ("a file-local function is called only in its own file",
             {"ide/a.cpp": "static QString Caption(const char *c) { return Tr(c); }\n"
                           'void A() { Caption("Left"); }\n',
              "ide/b.cpp": "namespace {\nQString Caption(const char *c) { return Tr(c); }\n}\n"
                           'void B() { Caption("Right"); }\n',
              "ide/c.cpp": "int Caption(const char *c);\nvoid C() { Caption(\"Neither\"); }\n"},
             ["Left", "Right"]),
        ]
        for what, files, texts in cases:
            with self.subTest(what):
                rc, lines = run(files, {})
                self.assertEqual(sorted(l.split(": no es-ES target: ", 1)[1] for l in lines),
                                 sorted(repr(t) for t in texts), lines)

    def test_a_macro_around_tr_is_followed_or_reported(self):
        # (what, source, the texts found missing, a fault that names the macro's line)
        cases = [
            ("a macro that hands its parameter to Tr()",
             "#define CAPTION(name, text) Add(name, Tr(text))\n"
             'void F() {\n  CAPTION("A", "Open file");\n}\n', ["Open file"], None),
            ("a macro over several lines",
             "#define CAPTION(text) \\\n  Add(Tr(text))\n"
             'void F() { CAPTION(n == 1 ? "One" : "Many"); }\n', ["One", "Many"], None),
            ("another name for Tr", "#define TR Tr\nvoid F() { Show(TR(\"Quit\")); }\n",
             ["Quit"], None),
            ("a literal in the macro", '#define QUIT Tr("Quit now")\nvoid F() { QUIT; }\n',
             ["Quit now"], None),
            ("a macro that builds the text", "#define SHOUT(t) Tr(t \"!\")\n"
             'void F() { SHOUT("Hey"); }\n', [],
             "src/ide/a.cpp:1: Tr(t\"!\") in the macro SHOUT takes a text the check cannot "
             "follow"),
            ("a macro that uses Tr otherwise", "#define CALL(f, t) f(t)\n#define T2 CALL(Tr, x)\n",
             [], "src/ide/a.cpp:2: the macro T2 uses Tr in a way the check cannot follow"),
        ]
        for what, source, texts, fault in cases:
            with self.subTest(what):
                rc, lines = run({"ide/a.cpp": source}, {})
                self.assertEqual(rc, 1)
                missing = [l.split(": no es-ES target: ", 1)[1] for l in lines
                           if ": no es-ES target: " in l]
                self.assertEqual(missing, [repr(t) for t in texts], lines)
                faults = [l for l in lines if ": no es-ES target: " not in l]
                self.assertEqual(len(faults), 1 if fault else 0, lines)
                if fault:
                    self.assertTrue(faults[0].startswith(fault), faults[0])


class Declared(unittest.TestCase):
    SOURCE = {
        "idecore/table.cpp":
            "constexpr TInfo Row(const char *id, const char *caption, const char *hint) {\n"
            "  return {id, caption, hint};\n}\n"
            'constexpr TInfo Main(const char *id, const char *caption, const char *hint = "") {\n'
            "  return Row(id, caption, hint);\n}\n"
            'constexpr TInfo kCommands[] = {Main("FileMenu", "&File"),\n'
            '                               Main("OpenAction", "&Open...", "Open a file")};\n',
        "designer/actions.cpp":
            "void Make() {\n  for (const TInfo &row : CommandTable()) Action(Tr(row.Caption));\n"
            "  Print(Tr(QString::fromUtf8(Read())));\n}\n",
    }

    def test_a_site_that_cannot_be_followed_must_be_declared(self):
        rc, lines = run(self.SOURCE, {})
        self.assertEqual(rc, 1)
        self.assertEqual(len(lines), 2)
        self.assertTrue(lines[0].startswith("src/designer/actions.cpp:2: Tr(row.Caption) takes a "
                                            "text the check cannot follow"), lines[0])
        self.assertTrue(lines[1].startswith("src/designer/actions.cpp:3: Tr(QString::fromUtf8("
                                            "Read())) takes a text"), lines[1])

    def test_a_text_made_from_parts_is_a_call_it_cannot_follow(self):
        src = {"ide/a.cpp": "void F(const QString &x, int n) {\n"
                            '  Show(Tr(x + "!"));\n'
                            '  Show(Tr(QString("%1 items").arg(n)));\n'
                            '  Show(Tr(n ? "Done" : x + "."));\n'
                            '  Show(Tr(QStringLiteral("Whole")));\n}\n'
                            'void G() { F(Tr("Saved") + "?", 1); }\n'}
        rc, lines = run(src, {"Whole": "Entero", "Saved": "Guardado"})
        self.assertEqual(rc, 1)
        self.assertEqual([l.split(" makes its text", 1)[0] for l in lines],
                         ['src/ide/a.cpp:2: Tr(x+"!")',
                          'src/ide/a.cpp:3: Tr(QString("%1 items").arg(n))',
                          'src/ide/a.cpp:4: Tr(n?"Done":x+".")'], lines)
        sites = [ct.Site("src/ide/a.cpp", 'x+"!"', ct.Runtime("already translated")),
                 ct.Site("src/ide/a.cpp", 'QString("%1 items").arg(n)', ct.Runtime("a count")),
                 ct.Site("src/ide/a.cpp", 'n?"Done":x+"."', ct.Runtime("a status"))]
        self.assertEqual(run(src, {"Whole": "Entero", "Saved": "Guardado"}, sites=sites), (0, []))

    def test_declared_sites_give_their_texts(self):
        sites = [
            ct.Site("src/designer/actions.cpp", "row.Caption",
                    ct.Parameter("Row", "caption", files=["src/idecore/"])),
            ct.Site("src/designer/actions.cpp", "QString::fromUtf8(Read())",
                    ct.Runtime("read from a file")),
        ]
        rc, lines = run(self.SOURCE, {"&File": "&Archivo"}, sites=sites)
        self.assertEqual(lines, ["src/idecore/table.cpp:8: no es-ES target: '&Open...'"])

    def test_declarations_that_no_longer_hold_fail(self):
        cases = [
            ("a site that is gone",
             ct.Site("src/designer/actions.cpp", "row.Hint", ct.Runtime("-")),
             "src/designer/actions.cpp: the declared site Tr(row.Hint) is not found"),
            ("a table that yields nothing",
             ct.Site("src/designer/actions.cpp", "row.Caption", ct.Table("kRows", 1)),
             "src/designer/actions.cpp: the table kRows (fields [1]) in src/designer/actions.cpp "
             "give Tr(row.Caption) no text"),
        ]
        for what, site, fault in cases:
            with self.subTest(what):
                other = ct.Site("src/designer/actions.cpp", "QString::fromUtf8(Read())",
                                ct.Runtime("read from a file"))
                keep = [] if site.argument == "row.Caption" else [
                    ct.Site("src/designer/actions.cpp", "row.Caption",
                            ct.Parameter("Row", "caption", files=["src/idecore/"]))]
                rc, lines = run(self.SOURCE, {"&File": "&Archivo", "&Open...": "&Abrir..."},
                                sites=[site, other] + keep)
                self.assertEqual(rc, 1)
                self.assertIn(fault, lines)


class Messages(unittest.TestCase):
    def test_messages_shown_without_the_translator(self):
        # (what, files, the messages found untranslated as (file:line, text), and the texts put on
        # the screen as (file:line, text, "text"))
        cases = [
            ("a thrown error's pattern",
             {"controls/p.cpp": "int ToInt(const QString &t) {\n"
                                '  throw EConvertError(mvr::format("\'%s\' is not a valid integer '
                                'value", t));\n}\n'},
             [("src/controls/p.cpp:2", "'%s' is not a valid integer value")]),
            ("an error made to be thrown later, in a lower layer",
             {"shared/f.cpp": "EFileError Fail(const QString &p) {\n"
                              '  return EFileError(QStringLiteral("Cannot read the file."));\n}\n'},
             [("src/shared/f.cpp:2", "Cannot read the file.")]),
            ("an out-parameter set to a message, and a list of problems handed back",
             {"project/v.cpp": "bool Load(const QString &path, QString *error, "
                               "QStringList *problems) {\n"
                               '  if (error) *error = mvr::format("The view file \\"%s\\" cannot '
                               'be read: %s", path, why);\n'
                               '  problems->append(QStringLiteral("A name is kept."));\n'
                               "  return false;\n}\n"},
             [("src/project/v.cpp:2", 'The view file "%s" cannot be read: %s'),
              ("src/project/v.cpp:3", "A name is kept.")]),
            ("the arguments of a function that shows a message",
             {"project/a.cpp": "void Open() {\n"
                               '  Host().ShowError(mvr::format("The app \\"%s\\" cannot be '
                               'opened: %s", path, why));\n'
                               '  reading.Problem(mvr::format("Control %d was skipped.", n));\n}\n'},
             [("src/project/a.cpp:2", 'The app "%s" cannot be opened: %s'),
              ("src/project/a.cpp:3", "Control %d was skipped.")]),
            ("a return beside a translated return of the same function",
             {"designer/n.cpp": "QString Problem(const QString &n) {\n"
                                '  if (n.isEmpty()) return Tr("No name.");\n'
                                '  return mvr::format(QStringLiteral("\\"%s\\" is taken."), n);\n}\n'
                                "QString Label(int n) {\n"
                                '  return n ? QStringLiteral("Name") : QString();\n}\n'},
             [("src/designer/n.cpp:3", '"%s" is taken.')]),
            ("the returns of a function named for a message",
             {"designer/r.cpp": "QString PluginRefusal(const QString &v) {\n"
                                '  if (v.isEmpty()) return QStringLiteral("No value.");\n'
                                "  return QString();\n}\n"},
             [("src/designer/r.cpp:2", "No value.")]),
            ("a lambda of the file that throws its parameter",
             {"project/b.cpp": "void Backup() {\n"
                               "  const auto fail = [&](const QString &message) { throw "
                               "EFileError(message); };\n"
                               '  if (!copied) fail(mvr::format("Cannot copy \\"%s\\".", p));\n'
                               '  Log(QStringLiteral("copied"));\n}\n'},
             [("src/project/b.cpp:3", 'Cannot copy "%s".')]),
            ("translated, directly or through a function that translates its parameter, or no "
             "words at all",
             {"idecore/k.cpp": "TProblem Problem(int field, const char *warning) {"
                               " return {field, Tr(warning)}; }\n"
                               "TProblem Check(const QString &p) {\n"
                               '  if (p.isEmpty()) return Problem(1, "The path is empty.");\n'
                               '  throw EFileError(mvr::format(Tr("Cannot open \\"%s\\"."), p) + '
                               'QStringLiteral(": ") + QStringLiteral(" (*.js)"));\n}\n'},
             []),
            ("a text put on the screen through a constant, a local, the rows of a table and a "
             "parameter",
             {"designer/p.cpp": "namespace {\n"
                                'const char *const kCancelling = "Cancelling...";\n'
                                "}\n"
                                "void Form::Cancel() {\n"
                                "  const QString cancelling = QString::fromLatin1(kCancelling);\n"
                                "  setWindowTitle(cancelling);\n"
                                "  CancelButton->setText(cancelling);\n"
                                "  ShowCancelling(cancelling);\n}\n"
                                "void Form::ShowCancelling(const QString &text) {"
                                " PositionLabel->setText(text); }\n",
              "project/a.cpp": "bool Load(IProgress *progress) {\n"
                               "  struct Group {\n    const char *Text;\n    bool IsDialog;\n  };\n"
                               '  const Group groups[] = {{"Loading views...", false},\n'
                               '                          {"Loading dialogs...", true}};\n'
                               "  for (const Group &group : groups) {\n"
                               "    progress->SetProgressText(QString::fromLatin1(group.Text));\n"
                               '    progress->SetPositionText(mvr::format("%s - %d / %d", n, i, c));'
                               "\n  }\n}\n"},
             [("src/designer/p.cpp:2", "Cancelling...", "text"),
              ("src/project/a.cpp:6", "Loading views...", "text"),
              ("src/project/a.cpp:7", "Loading dialogs...", "text")]),
            ("a text put on the screen translated, or made at run time",
             {"designer/q.cpp": 'const char *const kTitle = "Open app";\n'
                                "void Form::Show(QLabel *label, const QString &name) {\n"
                                "  setWindowTitle(Tr(kTitle));\n"
                                "  label->setText(name);\n"
                                "  label->setToolTip(Hint());\n}\n"
                                'QString Hint() { return Tr("No name."); }\n'
                                'QString Other() { return QStringLiteral("Not a hint"); }\n'},
             []),
            ("the compiler's and the console's lines are printed as they are",
             {"compiler/c.cpp": 'void F() { throw EFileError(QStringLiteral("Cannot build.")); }\n',
              "cli/m.cpp": 'void G() { ShowError(QStringLiteral("Cannot start.")); }\n'},
             []),
        ]
        for what, files, faults in cases:
            with self.subTest(what):
                rc, lines = run(files, {"The path is empty.": "La ruta está vacía.",
                                        "Open app": "Abrir app",
                                        'Cannot open "%s".': 'No se puede abrir "%s".',
                                        "No name.": "Sin nombre."})
                self.assertEqual(rc, 1 if faults else 0, lines)
                self.assertEqual(
                    lines, [f"{fault[0]}: a {fault[2] if len(fault) > 2 else 'message'} shown "
                            f"without the translator: {fault[1]!r}" for fault in faults])

    def test_messages_that_stay_english_are_declared(self):
        src = {"shared/r.cpp": 'void R() { ReportError(QStringLiteral("The icon path is gone.")); }\n',
               "shared/v.cpp": 'void V(std::string *e) { *e = "no source image"; '
                               'throw VError("invalid size"); }\n'}
        declared = [("src/shared/r.cpp", "The icon path is gone."), ("src/shared/v.cpp", None)]
        self.assertEqual(run(src, {}, untranslated=declared), (0, []))
        rc, lines = run(src, {}, untranslated=declared + [("src/shared/r.cpp", "Gone.")])
        self.assertEqual(lines, ["src/shared/r.cpp: the untranslated message 'Gone.' is no longer "
                                 "found"])
        rc, lines = run({"shared/r.cpp": src["shared/r.cpp"]}, {}, untranslated=declared)
        self.assertEqual(lines, ["src/shared/v.cpp: no untranslated message is found"])


class English(unittest.TestCase):
    def test_texts_that_stay_english(self):
        src = {"ide/a.cpp": 'void F() { Tr("%s Style"); Tr("Style"); }\n'}
        rc, lines = run(src, {"Style": "Estilo"}, english={"%s Style"})
        self.assertEqual((rc, lines), (0, []))
        rc, lines = run(src, {"Style": "Estilo"}, english={"%s Style", "Gone"})
        self.assertEqual(lines, ["the English text 'Gone' is no longer handed to the translator"])


class TheProgramsOwnSources(unittest.TestCase):
    def test_the_listing_finds_the_tables_and_menus(self):
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            ct.main(["--list"])
        texts = {line.split(": ", 1)[1] for line in out.getvalue().splitlines()}
        # A menu caption of the command table, a tool-bar hint, a program options page and a
        # text of the compiler's plug-in script comments.
        for text in ["&File", "Create a new app view", "Editor: General",
                     "REM Add the Camera plugin for our app"]:
            self.assertIn(repr(text), texts)
        # Lines of a list that is shown untranslated are no texts.
        self.assertNotIn(repr("x86"), texts)


if __name__ == "__main__":
    unittest.main()
