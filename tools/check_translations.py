#!/usr/bin/env python3
"""Checks that every text the programs hand to the translator has a Spanish (es-ES) target.

The texts are read from the C++ sources under src/:
- a call Tr(...) (Shared::Tr, env_.Tr, TCompilerModule::Tr ... too, and Qt's tr(...) and
  QCoreApplication::translate(context, ...), which the installed translator answers as well) whose
  argument is a text: each run of adjacent literals is one text ("a" "b" is "ab"), escapes
  decoded, Tr(n == 1 ? "one file" : "%d files") gives two texts, and a wrapper
  (QStringLiteral(...)) or brackets around them change nothing; an argument that makes its text
  from a literal and more (Tr(x + "!"), Tr(QString("%1").arg(n))) cannot be followed;
- a macro that hands one of its parameters to Tr() (#define CAPTION(t) Tr(t)) is followed to its
  calls as Tr() is, and so is another name for Tr; any other use of Tr in a macro cannot be
  followed;
- a call whose argument holds no literal, Tr(caption), is followed to the literals it can hold:
  a parameter to the arguments of every call of its function (a lambda's or a file-local
  function's in its own file; any other function's in its own file and in every file that
  includes a header declaring it, or its class; a member function's calls made without an object
  in another class's member functions are that class's own), a range-for
  variable to the list it runs over, a variable or constant to what it is set to, item.Field to
  that field of the rows of such a list, a call to the literals its function returns. A call made
  as cond ? Tr(x) : x counts only the calls of its function that do not pass false for cond;
- what cannot be followed that way is declared in SITES: where its texts come from, or why it
  hands over no literal text. A call that can neither be followed nor is declared fails the
  check, and so does a declared site that is gone or a declared place that yields no text.

A text is looked up in the catalog exactly as Tr() looks it up: by its English source, the
accelerator '&' included. A text listed in ENGLISH stays English and needs no target. Each target
must keep the source's placeholders (%s %d %1 ...) in the same order.

A message the IDE shows passes through the translator as well. A literal that is a message is
one that begins a message's way to the user in the folders the IDE is built from (the compiler's
and the console's lines are printed as they are): a thrown error's text (throw E("...")), an
out-parameter set to a message (*error = "..."), the argument of a function that shows or hands up
a message (MESSAGE_SINKS: ShowError("..."), reading.Problem("...")), and what a function returns
when its name says it returns a message (NameRefusal, LoadProblem ...) or another of its returns is
translated (return "..." beside return Tr("...")); and a literal a window puts on the screen as it
is: what a function of SHOWN_SINKS is handed (a window's title, a label's or a progress window's
line), followed to its literals through variables, constants, the fields of a table's rows and
parameters. Such a literal
must be a text handed to the translator (directly, or through a function that translates its
parameter, as the texts above are followed, or through a function of its file that hands it on
to a message, fail(text) that throws); one that stays English is listed in UNTRANSLATED with the
reason.

Prints one line per fault (file:line and the text) and exits 1 when there is one.
  tools/check_translations.py [--src SRC_DIR] [--catalog FILE] [--culture es-ES] [--list]
--list prints every text found with the place it comes from, and checks nothing.
"""
import argparse
import os
import re
import sys
import xml.etree.ElementTree as ET

CULTURE = "es-ES"

# Texts handed to the translator that stay English in every culture.
ENGLISH = {
    # The style panel's caption with the inspected object's name is shown as it is.
    "%s Style",
}

# The functions that show a message or hand it up to be shown: each argument is a message.
MESSAGE_SINKS = {"ShowError", "ShowWarning", "ShowMessage", "ShowInfo", "ReportProblem",
                 "ReportError", "Problem", "Note"}

# The functions that put the text handed to them on the screen as it is: a window's title, a
# label's or a progress window's line, a tool tip. What they are handed is followed as Tr()'s
# argument is (through variables, constants, the fields of a table's rows and parameters, but not
# to what a function of that name returns somewhere), and each literal it can hold is a text shown
# to the user.
SHOWN_SINKS = {"setWindowTitle", "setText", "setToolTip", "SetProgressText", "SetPositionText",
               "ShowCancelling"}

# The folders whose lines are printed as they are (the compile's lines, the console's output):
# their literals are no messages of the IDE.
PRINTED_AS_THEY_ARE = ("src/compiler/", "src/cli/")

# Messages that stay English: (file, text) -> why; (file, None) stands for every message of the
# file.
UNTRANSLATED = {
    ("src/designer/apppanels/appresourcesdockform.cpp", 'The resource "%s" already exists!'):
        "the new resource's warning is shown untranslated",
    ("src/designer/codedocs/controlpropsform.cpp", "%s %s Property"):
        "a long-property document's caption with its object's name is formatted as it is",
    ("src/designer/documents/appviews.cpp",
     'A control with name "%s" already exists in the current app view.'):
        "a view name taken by a control is refused untranslated",
    ("src/designer/inspectors/appcontrolpropsdockform.cpp",
     'The "%s" value is not valid for the %s property'):
        "the geometry cells refuse a value that is no integer untranslated",
    ("src/designer/services/qtservices.cpp", "Quenlix Mavorin"):
        "the product's name, the title of a message box without a kind",
    ("src/ide/codeminimizerform.cpp",
     "An error occur while minimizing the app code. Please, take a look above at the error "
     "message in order to find the problem and a possible solution."):
        "the code minimizer's outcomes are shown as written",
    ("src/ide/toolscommands.cpp", "Your app code has been minimized!"):
        "the code minimizer's outcomes are shown as written",
    ("src/project/appsearch.cpp", '"%s" matched in app "%s" event'):
        "of the search result lines only a user function's is translated",
    ("src/project/appsearch.cpp", '"%s" matched in app -> "%s" %s -> "%s" event'):
        "of the search result lines only a user function's is translated",
    ("src/project/appsearch.cpp", '"%s" matched in app -> "%s" view -> "%s" control -> "%s" event'):
        "of the search result lines only a user function's is translated",
    ("src/project/appsearch.cpp",
     '"%s" matched in app -> "%s" view -> "%s" plugin control -> "%s" event'):
        "of the search result lines only a user function's is translated",
    ("src/shared/i18n.cpp", "Cannot read the translation catalog %1"):
        "the catalogue's own failure to load: no translator serves it",
    ("src/shared/i18n.cpp", "Not a translation catalog: %1"):
        "the catalogue's own failure to load: no translator serves it",
    ("src/shared/imageresizer.cpp", "The original foreground icon path do not exists."):
        "the compile's lines report it untranslated",
    ("src/shared/imageresizer.cpp", "The original background icon path do not exists."):
        "the compile's lines report it untranslated",
    ("src/shared/imageresizer.cpp", 'Error when saving the "%s" splash.'):
        "the compile's lines report it untranslated",
    ("src/shared/imageresizer_vips.cpp", None):
        "the image maker links libvips alone, with no translator; its reasons, mostly libvips' "
        "own English texts, follow the translated sentence that names the image (the README "
        "lists them among the texts left in English)",
    ("src/shared/imaging.cpp", "no source image"):
        "a guard for a caller that decoded no image: the compile asks only after a good decode",
}

# --- reading C++ ------------------------------------------------------------------------------

_SIMPLE_ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "0": "\0", "\\": "\\", "'": "'", '"': '"',
                   "?": "?", "a": "\a", "b": "\b", "f": "\f", "v": "\v"}


def decode_literal(body):
    """The text of a C++ string literal's body (between its quotes), escapes decoded."""
    out = []
    raw = bytearray()

    def flush():
        if raw:
            out.append(raw.decode("utf-8", errors="replace"))
            raw.clear()

    i = 0
    while i < len(body):
        c = body[i]
        if c != "\\":
            flush()
            out.append(c)
            i += 1
            continue
        e = body[i + 1] if i + 1 < len(body) else ""
        if e == "x":
            m = re.match(r"[0-9a-fA-F]+", body[i + 2:])
            raw.append(int(m.group(0), 16) & 0xFF)
            i += 2 + len(m.group(0))
        elif e in "01234567" and e:
            m = re.match(r"[0-7]{1,3}", body[i + 1:])
            raw.append(int(m.group(0), 8) & 0xFF)
            i += 1 + len(m.group(0))
        elif e in ("u", "U"):
            n = 4 if e == "u" else 8
            flush()
            out.append(chr(int(body[i + 2:i + 2 + n], 16)))
            i += 2 + n
        else:
            flush()
            out.append(_SIMPLE_ESCAPES.get(e, e))
            i += 2
    flush()
    return "".join(out)


_TOKEN = re.compile(r"""
    (?P<ws>\s+)
  | (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<pre>\#(?:[^\n\\]|\\.)*)
  | (?P<raw>(?:u8|u|U|L)?R"(?P<delim>[^(\s]{0,16})\((?P<rawbody>.*?)\)(?P=delim)")
  | (?P<str>(?:u8|u|U|L)?"(?P<body>(?:[^"\\\n]|\\.)*)")
  | (?P<chr>(?:u8|u|U|L)?'(?:[^'\\\n]|\\.)*')
  | (?P<id>[A-Za-z_][A-Za-z_0-9]*)
  | (?P<num>\.?[0-9](?:[0-9A-Za-z_.']|[eEpP][+-])*)
  | (?P<op>::|->|&&|\|\||==|!=|<=|>=|.)
""", re.S | re.X)


class Token:
    __slots__ = ("kind", "text", "value", "line")

    def __init__(self, kind, text, value, line):
        self.kind, self.text, self.value, self.line = kind, text, value, line

    def __repr__(self):
        return f"{self.kind}:{self.text}"


def tokenize(source):
    """The tokens of a C++ text; comments, blanks and preprocessor lines dropped. A string
    token's value is its decoded text."""
    tokens = []
    line = 1
    pos = 0
    while pos < len(source):
        m = _TOKEN.match(source, pos)
        kind = m.lastgroup
        text = m.group(0)
        if kind == "str":
            tokens.append(Token("str", text, decode_literal(m.group("body")), line))
        elif kind == "raw":
            tokens.append(Token("str", text, m.group("rawbody"), line))
        elif kind in ("id", "num", "op", "chr"):
            tokens.append(Token(kind if kind != "chr" else "num", text, None, line))
        # The group names of the inner parts are not token kinds.
        line += text.count("\n")
        pos = m.end()
    return tokens


_OPEN = {"(": ")", "[": "]", "{": "}"}
_CLOSE = {")", "]", "}"}


def balanced(tokens, start):
    """The index just past the bracket that closes the one at tokens[start]."""
    depth = 0
    for i in range(start, len(tokens)):
        t = tokens[i]
        if t.kind == "op" and t.text in _OPEN:
            depth += 1
        elif t.kind == "op" and t.text in _CLOSE:
            depth -= 1
            if depth == 0:
                return i + 1
    return len(tokens)


def opening(tokens, close):
    """The index of the bracket that the one at tokens[close] closes."""
    depth = 0
    for i in range(close, -1, -1):
        t = tokens[i]
        if t.kind == "op" and t.text in _CLOSE:
            depth += 1
        elif t.kind == "op" and t.text in _OPEN:
            depth -= 1
            if depth == 0:
                return i
    return -1


def split_args(tokens):
    """The top-level comma-separated parts of a token list (the inside of brackets)."""
    parts, current, depth = [], [], 0
    for t in tokens:
        if t.kind == "op" and t.text in _OPEN:
            depth += 1
        elif t.kind == "op" and t.text in _CLOSE:
            depth -= 1
        if depth == 0 and t.kind == "op" and t.text == ",":
            parts.append(current)
            current = []
        else:
            current.append(t)
    if current or parts:
        parts.append(current)
    return parts


def literal_texts(tokens):
    """Each run of adjacent string literals in tokens as (line, text)."""
    texts = []
    run = None
    for t in tokens:
        if t.kind == "str":
            if run is None:
                run = [t.line, ""]
            run[1] += t.value
        elif run is not None:
            texts.append(tuple(run))
            run = None
    if run is not None:
        texts.append(tuple(run))
    return texts


def expression_text(tokens):
    """A token list as one line of text with single blanks only where C++ needs them."""
    out = ""
    prev = None
    for t in tokens:
        if prev is not None and prev.kind in ("id", "num") and t.kind in ("id", "num"):
            out += " "
        out += t.text
        prev = t
    return out


# Declarations and definitions of Tr itself take a parameter, not a text.
_DECLARATION_WORDS = {"const", "char", "QString", "QStringView", "QByteArray"}


_TRANSLATORS = ("Tr", "tr", "translate")


def tr_calls(tokens, wrappers=None):
    """Every call of a function named Tr: (token index, line, argument tokens, the name of the
    condition it is made under, as in cond ? Tr(x) : x, or None). wrappers maps the names of
    macros that hand one of their arguments to Tr() to its position: their calls count too."""
    wrappers = wrappers or {}
    calls = []
    for i, t in enumerate(tokens):
        if t.kind != "id" or (t.text not in _TRANSLATORS and t.text not in wrappers):
            continue
        if i + 1 >= len(tokens) or tokens[i + 1].text != "(":
            continue
        end = balanced(tokens, i + 1)
        inner = tokens[i + 2:end - 1]
        if t.text in wrappers:
            args = split_args(inner)
            if wrappers[t.text] >= len(args):
                continue
            inner = args[wrappers[t.text]]
        elif t.text == "translate":
            # QCoreApplication::translate(context, text): the installed translator answers
            # whatever the context (a painter's translate(x, y) is no text).
            args = split_args(inner)
            if len(args) < 2 or not literal_texts(args[1]):
                continue
            inner = args[1]
        if any(x.kind == "id" and x.text in _DECLARATION_WORDS and
               (j + 1 < len(inner) and inner[j + 1].kind in ("id", "op") and
                inner[j + 1].text in ("*", "&") or x.text == "const")
               for j, x in enumerate(inner)):
            continue
        # cond ? Tr(x) : ...: translated only when cond holds.
        j = i - 1
        while j > 1 and tokens[j].text == "::":
            j -= 2
        guard = tokens[j - 1].text if j > 0 and tokens[j].text == "?" and \
            tokens[j - 1].kind == "id" and tokens[j - 2].text in ("(", ",", "=", "<<", "return") \
            else None
        calls.append((i, t.line, inner, guard))
    return calls


_TEXT_WRAPPERS = {"QStringLiteral", "QString", "QLatin1String", "QByteArray", "QStringView",
                  "u8", "fromUtf8", "fromLatin1"}


def text_operands(tokens):
    """The texts of an expression that is a text or a choice of texts: adjacent literals, in
    brackets, in a wrapper (QStringLiteral(...), QString::fromUtf8(...)), or each side of
    cond ? a : b, each item of a braced list. [] when it holds no literal; None when a literal is only a part of it (x + "!",
    QString("%1").arg(n)), so the text handed over is not that literal."""
    if not any(t.kind == "str" for t in tokens):
        return []
    depth, question = 0, None
    for j, t in enumerate(tokens):
        if t.text in _OPEN:
            depth += 1
        elif t.text in _CLOSE:
            depth -= 1
        elif depth == 0 and t.text == "?":
            question = j
            break
    if question is not None:
        depth, nested = 0, 0
        for j in range(question + 1, len(tokens)):
            t = tokens[j]
            if t.text in _OPEN:
                depth += 1
            elif t.text in _CLOSE:
                depth -= 1
            elif depth == 0 and t.text == "?":
                nested += 1
            elif depth == 0 and t.text == ":":
                if nested:
                    nested -= 1
                    continue
                first = text_operands(tokens[question + 1:j])
                second = text_operands(tokens[j + 1:])
                return None if first is None or second is None else first + second
        return None
    if all(t.kind == "str" for t in tokens):
        return literal_texts(tokens)
    if tokens[0].text == "(" and balanced(tokens, 0) == len(tokens):
        return text_operands(tokens[1:-1])
    if tokens[0].text == "{" and balanced(tokens, 0) == len(tokens):
        # A list of texts: each of its items.
        texts = []
        for item in split_args(tokens[1:-1]):
            found = text_operands(item)
            if found is None:
                return None
            texts += found
        return texts
    core = tokens
    while len(core) >= 3 and core[1].text == "::":
        core = core[2:]
    if len(core) > 2 and core[0].text in _TEXT_WRAPPERS and core[1].text == "(" and \
            balanced(core, 1) == len(core):
        return text_operands(core[2:-1])
    return None


def initializer(tokens, name):
    """The tokens inside the braces that initialise the variable name, or None."""
    for i, t in enumerate(tokens):
        if t.kind != "id" or t.text != name:
            continue
        j = i + 1
        # name[] = {, name[N] = {, name = {, name{
        if j < len(tokens) and tokens[j].text == "[":
            j = balanced(tokens, j)
        if j < len(tokens) and tokens[j].text == "=":
            j += 1
        if j < len(tokens) and tokens[j].text == "{":
            end = balanced(tokens, j)
            return tokens[j + 1:end - 1]
    return None


# --- following a variable to its texts ------------------------------------------------------

_NOT_FUNCTIONS = {"if", "for", "while", "switch", "catch", "return", "sizeof", "decltype",
                  "alignof", "static_assert", "noexcept"}
_AFTER_PARAMS = {"const", "override", "noexcept", "mutable", "final", "volatile"}


def parameters(tokens):
    """A parameter list's parameters in order, each as (name, its tokens before the name, its
    default value's text or None)."""
    found = []
    for part in split_args(tokens):
        name, at, depth, default = None, 0, 0, None
        for j, t in enumerate(part):
            if t.text in ("[", "<"):
                depth += 1
            elif t.text in ("]", ">"):
                depth -= 1
            elif t.text == "=" and depth == 0:
                default = expression_text(part[j + 1:])
                break
            elif t.kind == "id" and depth == 0:
                name, at = t.text, j
        found.append((name, part[:at], default))
    return found


_TYPE_NOISE = {"const", "auto", "struct", "class", "std", "vector", "initializer_list", "QList",
               "QVector", "constexpr", "static", "typename"}


def type_name(tokens):
    """The struct a declaration's type names (the last identifier that is not a qualifier)."""
    ids = [t.text for t in tokens if t.kind == "id" and t.text not in _TYPE_NOISE]
    return ids[-1] if ids else None


class Scope:
    """A function or lambda body: its name (a lambda's is the variable it is stored in), its
    parameters and the token range of its body; owner is the class of a member function, local
    tells a free function only its own file can call (static, or in an unnamed namespace)."""

    def __init__(self, name, params, start, end, owner=None, is_lambda=False, local=False):
        self.name, self.params, self.start, self.end = name, params, start, end
        self.owner, self.is_lambda, self.local = owner, is_lambda, local

    def param(self, name):
        for i, (n, decl, default) in enumerate(self.params):
            if n == name:
                return i, decl, default
        return None


def enclosing_braces(tokens):
    """For each token, the index of the innermost '{' open around it (-1 at file level)."""
    around, stack = [], []
    for t in tokens:
        around.append(stack[-1] if stack else -1)
        if t.kind == "op" and t.text == "{":
            stack.append(len(around) - 1)
        elif t.kind == "op" and t.text == "}" and stack:
            stack.pop()
    return around


def brace_kind(tokens, brace):
    """What the '{' at tokens[brace] opens: ("namespace", name or None), ("class", name) or
    ("block", None); file level (-1) is a namespace."""
    if brace < 0:
        return "namespace", ""
    j = brace - 1
    while j >= 0 and tokens[j].text not in (";", "{", "}", ")"):
        if tokens[j].text == "namespace":
            return "namespace", tokens[j + 1].text if tokens[j + 1].kind == "id" else None
        if tokens[j].text in ("class", "struct") and tokens[j + 1].kind == "id":
            return "class", tokens[j + 1].text
        j -= 1
    return "block", None


def scopes(tokens):
    found = []
    braces = enclosing_braces(tokens)
    for i, t in enumerate(tokens):
        if t.text != "{" or t.kind != "op":
            continue
        j = i - 1
        while j >= 0 and tokens[j].kind == "id" and tokens[j].text in _AFTER_PARAMS:
            j -= 1
        if j > 0 and tokens[j].kind == "id" and tokens[j - 1].text == "->":
            j -= 2  # a trailing return type
        if j < 0 or tokens[j].text != ")":
            continue
        k = opening(tokens, j)
        if k <= 0:
            continue
        start = i
        # A constructor's member initialisers: step back over them to its parameter list.
        m = k - 2
        while m > 0 and tokens[m].text == "," and tokens[m - 1].text in (")", "}"):
            m = opening(tokens, m - 1) - 2
        if m > 1 and tokens[m].text == ":" and tokens[m - 1].text == ")" and \
                tokens[k - 1].kind == "id":
            start, j = m, m - 1
            k = opening(tokens, j)
            if k <= 0:
                continue
        params = parameters(tokens[k + 1:j])
        before = tokens[k - 1]
        end = balanced(tokens, i)
        if before.text == "]":
            m = opening(tokens, k - 1)
            name = tokens[m - 2].text if m >= 2 and tokens[m - 1].text == "=" and \
                tokens[m - 2].kind == "id" else None
            found.append(Scope(name, params, start, end, is_lambda=True))
        elif before.kind == "id" and before.text not in _NOT_FUNCTIONS:
            owner, local = None, False
            if tokens[k - 2].text == "::" and tokens[k - 3].kind == "id":
                owner = tokens[k - 3].text
            else:
                kind, name = brace_kind(tokens, braces[k - 1])
                if kind == "class":
                    owner = name
                elif kind == "namespace":
                    # static before the name, back to the statement's start, or an unnamed
                    # namespace around it: no other file calls it.
                    m = k - 2
                    while m >= 0 and tokens[m].text not in (";", "{", "}"):
                        local = local or tokens[m].text == "static"
                        m -= 1
                    b = braces[k - 1]
                    while b >= 0 and not local:
                        local = brace_kind(tokens, b) == ("namespace", None)
                        b = braces[b]
            found.append(Scope(before.text, params, start, end, owner=owner, local=local))
    return found


_DEFINE = re.compile(r"^[ \t]*#[ \t]*define[ \t]+([A-Za-z_][A-Za-z_0-9]*)(\([^)]*\))?"
                     r"((?:[^\n\\]|\\.)*)", re.M | re.S)


class Macro:
    """A #define: its name, its parameter names (None for an object-like macro), the tokens of
    its body and its line."""

    def __init__(self, name, params, body, line):
        self.name, self.params, self.body, self.line = name, params, body, line


def macros(source):
    found = []
    for m in _DEFINE.finditer(source):
        line = source.count("\n", 0, m.start()) + 1
        params = None
        if m.group(2) is not None:
            params = [p.strip() for p in m.group(2)[1:-1].split(",") if p.strip()]
        body = tokenize(re.sub(r"\\\n", " ", m.group(3)))
        for t in body:
            t.line = line
        found.append(Macro(m.group(1), params, body, line))
    return found


_INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.M)


class Unit:
    """One source file, read: its tokens, functions and the files of src/ it includes."""

    def __init__(self, name, source):
        self.name, self.text, self.tokens = name, source, tokenize(source)
        self.scopes = scopes(self.tokens)
        self.includes = {"src/" + path for path in _INCLUDE.findall(source)}
        self.macros = macros(source)

    def enclosing(self, index):
        """The scopes around token index, innermost first."""
        around = [s for s in self.scopes if s.start < index < s.end]
        return sorted(around, key=lambda s: s.end - s.start)


def rows_of(tokens):
    """The rows of a braced list of structs: each {...} or Row(...) at its top, as its cells."""
    inner = tokens[1:-1] if tokens and tokens[0].text == "{" else tokens
    rows = []
    for row in split_args(inner):
        if row and row[0].text == "{":
            rows.append(split_args(row[1:-1]))
        elif len(row) > 1 and row[0].kind == "id" and row[1].text in ("(", "{"):
            rows.append(split_args(row[2:-1]))
    return rows


class Resolver:
    """Follows what is handed to Tr() to the literals it can hold: a parameter to the arguments
    of the calls of its function, a range-for variable to the list it runs over, a variable or
    constant to the literals it is set to, and item.Field to that field of the rows of such a
    list (found by the place of Field in its struct)."""

    def __init__(self, units, follow_returns=True):
        self.units, self.follow_returns = units, follow_returns
        self.reach, self.closure = {}, {}
        self.structs = {}
        for unit in units.values():
            toks = unit.tokens
            for i, t in enumerate(toks[:-2]):
                if t.text in ("struct", "class") and toks[i + 1].kind == "id" and \
                        toks[i + 2].text == "{":
                    self.structs.setdefault(toks[i + 1].text, self.fields(toks, i + 2))

    @staticmethod
    def fields(toks, start):
        """The data members of the struct body whose brace is at toks[start], in order."""
        names = []
        member = []
        depth = 0
        for t in toks[start + 1:balanced(toks, start) - 1]:
            if t.text in _OPEN:
                depth += 1
            elif t.text in _CLOSE:
                depth -= 1
            if depth == 0 and t.text == ";":
                for declarator in split_args(member):
                    name, d = None, 0
                    for x in declarator:
                        if x.text in _OPEN or x.text == "<":
                            d += 1
                        elif x.text in _CLOSE or x.text == ">":
                            d -= 1
                        elif x.text in ("=", ":") and d == 0:
                            break
                        elif x.kind == "id" and d == 0:
                            name = x.text
                        elif x.text == "(" and d == 1:
                            name = None  # a member function
                            break
                    if name:
                        names.append(name)
                member = []
            else:
                member.append(t)
        return names

    def field_index(self, struct, member):
        fields = struct if isinstance(struct, list) else self.structs.get(struct) or []
        return fields.index(member) if member in fields else None

    def callable_from(self, unit, scope):
        """The files where the function of scope may be called: a lambda's and a file-local
        function's own file; any other function's own file and every file that includes, at any
        depth, a header declaring it (for a member function, a header declaring its class)."""
        if scope.is_lambda or scope.local:
            return [unit]
        key = (unit.name, scope.name, scope.owner)
        if key in self.reach:
            return self.reach[key]
        if scope.owner is not None:
            declares = re.compile(r"\b(?:class|struct)\s+" + re.escape(scope.owner) + r"\b")
        else:
            declares = re.compile(r"\b" + re.escape(scope.name) + r"\s*\(")
        headers = {u.name for u in self.units.values()
                   if u.name.endswith(".h") and declares.search(u.text)}
        files = [u for u in self.units.values()
                 if u is unit or u.name in headers or self.included(u) & headers]
        self.reach[key] = files
        return files

    def included(self, unit):
        """The files of src/ unit includes, at any depth."""
        if unit.name not in self.closure:
            self.closure[unit.name] = set()
            found, todo = set(), list(unit.includes)
            while todo:
                name = todo.pop()
                if name in found or name not in self.units:
                    continue
                found.add(name)
                todo += self.units[name].includes
            self.closure[unit.name] = found
        return self.closure[unit.name]

    @staticmethod
    def calls_other_class(unit, i, owner):
        """Whether the call whose name is at unit.tokens[i] is of another class's function than
        owner's: qualified by another class, or made without an object in a member function of
        another class."""
        toks = unit.tokens
        if toks[i].text == owner:
            return False  # a constructor, called wherever an object is made
        if i > 1 and toks[i - 1].text == "::":
            return toks[i - 2].text != owner
        if i > 0 and toks[i - 1].text in (".", "->"):
            return False
        members = [s for s in unit.enclosing(i) if not s.is_lambda and s.owner is not None]
        return bool(members) and members[-1].owner != owner

    def argument(self, unit, index, tokens, seen, field=None, guard=None):
        """The texts an expression can give: (texts, failures). With field (struct, member) the
        expression is a row of that struct or a list of them, and the member's texts count."""
        if expression_text(tokens) == "nullptr":
            return [], []
        if field is not None and tokens and tokens[0].text == "{":
            at = self.field_index(*field)
            if at is None:
                name = "an unnamed struct" if isinstance(field[0], list) else field[0]
                return [], [f"{unit.name}:{tokens[0].line}: no field {field[1]} in {name}"]
            inner = split_args(tokens[1:-1])
            rows = rows_of(tokens) if inner and inner[0] and inner[0][0].text == "{" else [inner]
            texts, failures = [], []
            for cells in rows:
                if at < len(cells):
                    found, failed = self.argument(unit, index, cells[at], seen)
                    texts += found
                    failures += failed
            return texts, failures
        whole = text_operands(tokens)
        if whole is None:
            return [], [f"{unit.name}:{tokens[0].line}: {expression_text(tokens)}"]
        if whole:
            return [(f"{unit.name}:{l}", text) for l, text in whole], []
        core = tokens
        while len(core) >= 3 and core[1].text == "::":
            core = core[2:]
        if len(core) > 2 and core[0].text in _TEXT_WRAPPERS and core[1].text == "(" and \
                balanced(core, 1) == len(core):
            # A wrapper around what is no literal itself (QString::fromLatin1(kCaption)).
            return self.argument(unit, index, core[2:-1], seen, field, guard=guard)
        if core and core[0].kind == "id" and (len(core) == 1 or core[1].text == "["):
            return self.variable(unit, index, core[0].text, seen, field, guard=guard)
        if core and core[0].kind == "id" and len(core) > 1 and core[1].text == "(" and \
                balanced(core, 1) == len(core) and field is None and self.follow_returns:
            returned = self.returns(core[0].text)
            if returned is not None:
                return returned
        if len(core) == 3 and core[0].kind == "id" and core[1].text in (".", "->") and \
                core[2].kind == "id" and field is None:
            return self.variable(unit, index, core[0].text, seen, member=core[2].text)
        line = tokens[0].line if tokens else "?"
        return [], [f"{unit.name}:{line}: {expression_text(tokens)}"]

    def returns(self, function, units=None):
        """The literals the function returns ((texts, []), or None when no function of that name
        returns one)."""
        found = []
        for unit in units or self.units.values():
            toks = unit.tokens
            for scope in unit.scopes:
                if scope.name != function or scope.is_lambda:
                    continue
                for i in range(scope.start, scope.end):
                    if toks[i].text == "return":
                        k = i
                        while toks[k].text != ";":
                            k += 1
                        found += [(f"{unit.name}:{l}", t)
                                  for l, t in literal_texts(toks[i + 1:k])]
        return (found, []) if found else None

    def parameter(self, unit, function, name):
        """The texts the calls of function hand to its parameter name."""
        for scope in unit.scopes:
            if scope.name == function and scope.param(name) is not None:
                return self.callers(unit, scope, scope.param(name)[0], frozenset(), None)
        return [], [f"{unit.name}: no function {function}() with a parameter {name}"]

    def variable(self, unit, index, name, seen, field=None, member=None, guard=None):
        key = (unit.name, index, name, field, member)
        if key in seen:
            return [], []
        seen = seen | {key}
        line = unit.tokens[index].line

        def typed(decl):
            wanted = member if member is not None else field[1] if field and field[0] is None \
                else None
            if wanted is None:
                return field
            if decl and decl[-1].text == "}":
                # An unnamed struct: its fields are right there.
                return (self.fields(decl, opening(decl, len(decl) - 1)), wanted)
            return (type_name(decl), wanted)

        for scope in unit.enclosing(index):
            condition = scope.param(guard) if guard else None
            param = scope.param(name)
            if param is not None:
                return self.callers(unit, scope, param[0], seen, typed(param[1]), condition)
            ranged = self.range_for(unit, scope, index, name)
            if ranged is not None:
                at, decl, over = ranged
                return self.argument(unit, at, over, seen, typed(decl), guard=guard)
            found = self.assignments(unit, name, scope.start, scope.end, typed)
            if found is not None:
                return found
        found = self.assignments(unit, name, 0, len(unit.tokens), typed)
        if found is None and re.match(r"k[A-Z]", name):
            # A constant of another file (a header's).
            for other in self.units.values():
                if other is not unit:
                    found = self.assignments(other, name, 0, len(other.tokens), typed)
                    if found is not None:
                        break
        if found is not None:
            return found
        return [], [f"{unit.name}:{line}: {name}" + (f".{member}" if member else "")]

    def callers(self, unit, scope, position, seen, field, condition=None):
        """The texts the calls of scope's function hand to its parameter at position; with
        condition (a parameter as scope.param gives it) only the calls where it is not false."""
        texts, failures = [], []
        for other in self.callable_from(unit, scope):
            toks = other.tokens
            for i, t in enumerate(toks[:-1]):
                if t.kind != "id" or t.text != scope.name or toks[i + 1].text != "(":
                    continue
                if scope.owner is not None and self.calls_other_class(other, i, scope.owner):
                    continue
                if i > 0 and toks[i - 1].kind == "id" and toks[i - 1].text not in (
                        "return", "else", "case", "new"):
                    continue  # a declaration or definition
                if not other.enclosing(i) and not (i > 0 and toks[i - 1].text in (
                        "new", ":", ",", "{", "=", "(")):
                    continue  # a declaration or definition: calls are made in bodies or
                    # in initialisers (of a table, of a constructor's members)
                end = balanced(toks, i + 1)
                args = split_args(toks[i + 2:end - 1])
                if position >= len(args):
                    continue
                if any(x.kind == "id" and x.text in ("const", "char") for x in args[position]):
                    continue  # a declaration
                if condition is not None:
                    at, _, default = condition
                    value = expression_text(args[at]) if at < len(args) else default
                    if value == "false":
                        continue
                found, failed = self.argument(other, i, args[position], seen, field)
                texts += found
                failures += failed
        return texts, failures  # never called: it hands nothing over

    @staticmethod
    def range_for(unit, scope, index, name):
        """(index, declaration, list tokens) of the range-for whose variable name is in use at
        index, or None."""
        toks = unit.tokens
        found = None
        for i in range(scope.start, index):
            if toks[i].text != "for" or toks[i + 1].text != "(":
                continue
            end = balanced(toks, i + 1)
            inner = toks[i + 2:end - 1]
            colon = [j for j, t in enumerate(inner) if t.text == ":"]
            if not colon or colon[0] == 0 or inner[colon[0] - 1].text != name:
                continue
            if toks[end].text == "{":
                body_end = balanced(toks, end)
            else:  # one statement
                body_end, depth = end, 0
                while body_end < len(toks) and not (depth == 0 and toks[body_end].text == ";"):
                    depth += toks[body_end].text in _OPEN
                    depth -= toks[body_end].text in _CLOSE
                    body_end += 1
            if index <= body_end:
                found = i, inner[:colon[0] - 1], inner[colon[0] + 1:]
        return found

    def assignments(self, unit, name, start, end, typed):
        """The texts name is initialised or assigned to between start and end; None when it is
        neither."""
        toks = unit.tokens
        texts, failures, found = [], [], False
        for i in range(start, min(end, len(toks) - 1)):
            t = toks[i]
            if t.kind != "id" or t.text != name:
                continue
            if i > 0 and toks[i - 1].text in (".", "->", "::"):
                continue
            j = i + 1
            if toks[j].text == "[":
                j = balanced(toks, j)
            if j >= len(toks):
                continue
            if toks[j].text == "=" and toks[j + 1].text != "=":
                k, depth = j + 1, 0
                while k < len(toks):
                    x = toks[k]
                    if x.text in _OPEN:
                        depth += 1
                    elif x.text in _CLOSE:
                        depth -= 1
                    if (depth == 0 and x.text in (";", ",")) or depth < 0:
                        break
                    k += 1
                part = toks[j + 1:k]
            elif toks[j].text == "{" and i > 0 and (toks[i - 1].kind == "id" or
                                                    toks[i - 1].text in ("*", "&", ">")):
                part = toks[j:balanced(toks, j)]
            else:
                continue
            # The declaration's type: the tokens before the name back to the statement start.
            d = i - 1
            while d >= 0 and toks[d].text not in (";", "{", "}", "(", ","):
                d -= 1
            if d >= 0 and toks[d].text == "}" and d == i - 1:
                d = opening(toks, d) - 1
                while d >= 0 and toks[d].text not in (";", "{", "}", "(", ","):
                    d -= 1
            more, failed = self.argument(unit, i, part, frozenset(), typed(toks[d + 1:i]))
            found = True
            texts += more
            failures += failed
        return (texts, failures) if found else None


# --- where the texts of a declared site come from ----------------------------------------------


class Calls:
    """The texts of the arguments at positions (0-based) of every call of a function; with
    when=(position, "true") only the calls that pass that argument."""

    def __init__(self, function, *positions, files=None, when=None):
        self.function, self.positions, self.files, self.when = function, positions, files, when

    def describe(self):
        return f"the arguments {list(self.positions)} of {self.function}()"

    def texts(self, unit, resolver):
        found, failures = [], []
        for i, t in enumerate(unit.tokens):
            if t.kind != "id" or t.text != self.function or unit.tokens[i + 1].text != "(":
                continue
            end = balanced(unit.tokens, i + 1)
            args = split_args(unit.tokens[i + 2:end - 1])
            if self.when:
                at, value = self.when
                if at >= len(args) or expression_text(args[at]) != value:
                    continue
            for p in self.positions:
                if p < len(args) and not any(x.text in ("const", "char") for x in args[p]):
                    texts, failed = resolver.argument(unit, i, args[p], frozenset())
                    found += texts
                    failures += failed
        return found, failures


class Table:
    """The literals of the braces that initialise a variable: all of them, or in each row
    ({...} at the top of the braces, or a call Row(...)) those of the fields at the given
    positions."""

    def __init__(self, variable, *fields, files=None):
        self.variable, self.fields, self.files = variable, fields, files

    def describe(self):
        return f"the table {self.variable}" + (f" (fields {list(self.fields)})" if self.fields else "")

    def texts(self, unit, resolver):
        inner = initializer(unit.tokens, self.variable)
        if inner is None:
            return [], []
        if not self.fields:
            return [(f"{unit.name}:{l}", t) for l, t in literal_texts(inner)], []
        found = []
        for row in split_args(inner):
            if row and row[0].text == "{":
                cells = split_args(row[1:-1])
            elif len(row) > 1 and row[1].text == "(":
                cells = split_args(row[2:-1])
            else:
                continue
            for f in self.fields:
                if f < len(cells):
                    found += [(f"{unit.name}:{l}", t) for l, t in literal_texts(cells[f])]
        return found, []


class Returns:
    """The literals a function returns."""

    def __init__(self, function, files=None):
        self.function, self.files = function, files

    def describe(self):
        return f"the texts {self.function}() returns"

    def texts(self, unit, resolver):
        return resolver.returns(self.function, [unit]) or ([], [])


class Parameter:
    """The texts the calls of a function hand to one of its parameters (followed through the
    functions that pass it on)."""

    def __init__(self, function, name, files=None):
        self.function, self.name, self.files = function, name, files

    def describe(self):
        return f"the parameter {self.name} of {self.function}()"

    def texts(self, unit, resolver):
        return resolver.parameter(unit, self.function, self.name)


class Formatted:
    """A pattern filled, before it reaches Tr(), with each text of another source."""

    def __init__(self, patterns, source):
        self.patterns, self.source = patterns, source
        self.files = source.files

    def describe(self):
        return f"{self.patterns} filled with {self.source.describe()}"

    def texts(self, unit, resolver):
        values, failures = self.source.texts(unit, resolver)
        return [(place, p.replace("%s", v, 1)) for p in self.patterns for place, v in values], \
            failures


class Instances:
    """A field of each object of a struct type defined with braces: Type name{...};, with
    when=(field, "true") only the objects that have that field."""

    def __init__(self, type_name, field, when=None, files=None):
        self.type_name, self.field, self.when, self.files = type_name, field, when, files

    def describe(self):
        return f"the field {self.field} of each {self.type_name}"

    def texts(self, unit, resolver):
        toks = unit.tokens
        found = []
        for i, t in enumerate(toks[:-3]):
            if t.text == self.type_name and toks[i + 1].kind == "id" and toks[i + 2].text == "{":
                cells = split_args(toks[i + 3:balanced(toks, i + 2) - 1])
                if self.when:
                    at, value = self.when
                    if at >= len(cells) or expression_text(cells[at]) != value:
                        continue
                if self.field < len(cells):
                    found += [(f"{unit.name}:{l}", v) for l, v in literal_texts(cells[self.field])]
        return found, []


class Runtime:
    """A site whose text is not a literal of the sources (made at run time, read from a file,
    or already translated); the reason says why."""

    def __init__(self, reason):
        self.reason = reason


class Site:
    """Tr(argument) in file, and where its texts come from (by default, in the same file)."""

    def __init__(self, file, argument, *sources):
        self.file, self.argument, self.sources = file, argument, sources


SITES = [
    # Forwarders: their callers are calls of a Tr() themselves and are checked where they are.
    Site("src/compiler/compilermodule.cpp", "text",
         Runtime("TCompilerModule::Tr() passes its caller's text on")),
    Site("src/compiler/cordovascripts.cpp", "text",
         Runtime("the scripts' Tr() passes its caller's text on")),
    Site("src/compiler/views.cpp", "t.toUtf8().constData()",
         Runtime("the generators' env.Tr() passes its caller's text on")),
    Site("src/designer/services/qtservices.cpp", "text",
         Runtime("the message boxes get texts their callers translated and filled in")),
    # The script comments of the Cordova plug-ins whose comment is translated.
    Site("src/compiler/cordovascripts.cpp", "comment.toUtf8().constData()",
         Formatted(["REM Add the %s plugin for our app", "# Add the %s plugin for our app"],
                   Instances("TCordovaPluginDef", 3, when=(4, "true"),
                             files=["src/compiler/cordova.cpp"]))),
    # The command table: captions and hints of its rows.
    Site("src/designer/services/commandactions.cpp", "row.Caption",
         Parameter("Row", "caption", files=["src/idecore/commandtable.cpp"])),
    Site("src/designer/services/commandactions.cpp", "row.Hint",
         Parameter("Row", "hint", files=["src/idecore/commandtable.cpp"])),
    Site("src/designer/documents/codeeditorsmodule.cpp", "info->Caption", Table("kNewKinds", 1)),
    Site("src/designer/editor/editorexport.cpp", "DialogOf(format).Filter", Table("kDialogs", 1)),
    Site("src/designer/editor/editorexport.cpp", "DialogOf(format).Caption", Table("kDialogs", 0)),
    # The property inspector's categories: those the controls and documents add, and the style
    # groups.
    Site("src/designer/inspectors/propertyinspector.cpp", "category.Caption",
         Calls("AddCategory", 0, files=["src/controls/", "src/project/", "src/designer/"]),
         Returns("StyleGroupCaption", files=["src/controls/controlstyle.cpp"])),
]

# --- the check ---------------------------------------------------------------------------------


def source_files(src):
    for root, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if name.endswith((".cpp", ".h")):
                yield os.path.join(root, name)


def relative(path, base):
    return os.path.relpath(path, base).replace(os.sep, "/")


def expand(patterns, units):
    """File names, a name ending in "/" standing for every file below that folder."""
    files = []
    for pattern in patterns:
        if pattern.endswith("/"):
            files += [name for name in units if name.startswith(pattern)]
        else:
            files.append(pattern)
    return files


# --- messages shown without the translator -------------------------------------------------------

_WORD = re.compile(r"[A-Za-z]{2}")
# File name patterns (" (*.js)") and placeholders hold no words.
_NO_WORDS = re.compile(r"\*\.[\w*]*")
_ERROR_CLASS = re.compile(r"E[A-Z]\w*Error$")
# A function named so returns a message.
_MESSAGE_FUNCTION = re.compile(r"(Message|Refusal|Problem|Reason|Warning)$")


def statement_end(tokens, start):
    """The index of the ';' (or the closing bracket) that ends the expression at tokens[start]."""
    depth = 0
    for k in range(start, len(tokens)):
        t = tokens[k]
        if t.kind == "op" and t.text in _OPEN:
            depth += 1
        elif t.kind == "op" and t.text in _CLOSE:
            depth -= 1
            if depth < 0:
                return k
        elif depth == 0 and t.text == ";":
            return k
    return len(tokens)


def translates(tokens):
    return any(t.kind == "id" and t.text in _TRANSLATORS and j + 1 < len(tokens) and
               tokens[j + 1].text == "(" for j, t in enumerate(tokens))


def message_expressions(unit):
    """The token ranges [start, end) of unit that begin a message's way to the user: a thrown
    error, an out-parameter set to a message, the arguments of a message sink, and the returns of
    a function named for a message (PluginRefusal) or of one (or a lambda) that returns a
    translated text elsewhere."""
    toks = unit.tokens
    found, returns, names = [], {}, {}
    for i, t in enumerate(toks):
        if t.text == "throw":
            found.append((i + 1, statement_end(toks, i + 1)))
        elif t.kind == "id" and _ERROR_CLASS.match(t.text) and i + 1 < len(toks) and \
                toks[i + 1].text == "(":
            found.append((i + 2, balanced(toks, i + 1) - 1))  # an error made to be thrown later
        elif t.kind == "id" and t.text in MESSAGE_SINKS and i + 1 < len(toks) and \
                toks[i + 1].text == "(" and not (i > 0 and toks[i - 1].kind == "id" and
                                                 toks[i - 1].text not in ("return", "else")):
            found.append((i + 2, balanced(toks, i + 1) - 1))
        elif (t.text == "*" and i + 2 < len(toks) and toks[i + 1].kind == "id" and
              toks[i + 2].text == "=" and i > 0 and
              toks[i - 1].text in (";", "{", "}", ")", "else")) or \
                (t.kind == "id" and i + 3 < len(toks) and toks[i + 1].text == "->" and
                 toks[i + 2].text == "append" and toks[i + 3].text == "("):
            # *error = ..., problems->append(...): an out-parameter of the function around it.
            name = toks[i + 1].text if t.text == "*" else t.text
            for scope in unit.enclosing(i):
                param = scope.param(name)
                if param is not None:
                    if any(x.text == "*" for x in param[1]):
                        found.append((i + 3, statement_end(toks, i + 3)) if t.text == "*" else
                                     (i + 4, balanced(toks, i + 3) - 1))
                    break
        elif t.text == "return":
            around = unit.enclosing(i)
            if around:
                names[id(around[0])] = around[0].name if not around[0].is_lambda else None
                returns.setdefault(id(around[0]), []).append((i + 1, statement_end(toks, i + 1)))
    for key, ranges in returns.items():
        if _MESSAGE_FUNCTION.search(names[key] or "") or \
                any(translates(toks[a:b]) for a, b in ranges):
            found += ranges
    # A function or lambda of the file that hands one of its parameters on to a message
    # (fail(text) that throws EFileError(text)): the arguments of its calls at those places.
    relays = {}
    for start, end in found:
        for k in range(start, end):
            if toks[k].kind != "id" or (k > 0 and toks[k - 1].text in (".", "->", "::")):
                continue
            for scope in unit.enclosing(k):
                param = scope.param(toks[k].text)
                if param is not None:
                    if scope.name:
                        relays.setdefault(scope.name, set()).add(param[0])
                    break
    for i, t in enumerate(toks[:-1]):
        if t.kind == "id" and t.text in relays and toks[i + 1].text == "(" and \
                not (i > 0 and (toks[i - 1].kind == "id" and toks[i - 1].text not in (
                    "return", "else") or toks[i - 1].text in ("::", "~"))):
            args = split_args(toks[i + 2:balanced(toks, i + 1) - 1])
            at = i + 2
            for position, arg in enumerate(args):
                if position in relays[t.text] and arg:
                    first = toks.index(arg[0], at)
                    found.append((first, first + len(arg)))
                at += len(arg) + 1
    return found


def shown_texts(unit, resolver):
    """The literals the arguments of the calls of SHOWN_SINKS in unit can hold, each as (file,
    line, text) of the literal; an argument the resolver cannot follow is a text made at run
    time."""
    toks = unit.tokens
    found = []
    for i, t in enumerate(toks[:-1]):
        if t.kind != "id" or t.text not in SHOWN_SINKS or toks[i + 1].text != "(" or \
                (i > 0 and toks[i - 1].kind == "id" and toks[i - 1].text not in ("return",
                                                                                 "else")):
            continue  # no call, or a declaration
        for arg in split_args(toks[i + 2:balanced(toks, i + 1) - 1]):
            if not arg or any(x.kind == "id" and x.text in ("const", "char") for x in arg):
                continue
            texts, _ = resolver.argument(unit, i, arg, frozenset())
            for place, text in texts:
                file, line = place.rsplit(":", 1)
                found.append((file, line, text))
    return found


def unshown_messages(units, texts, untranslated, resolver=None):
    """The literals that are messages (see message_expressions) or texts put on the screen (see
    SHOWN_SINKS) and no text the translator is handed, except those untranslated lists; and the
    listed ones no longer found."""
    translated = set(texts)
    faults, used = [], set()
    reported = set()

    def consider(file, line, text, what):
        place = f"{file}:{line}"
        if (place, text) in reported or (place, text) in translated or \
                not _WORD.search(_NO_WORDS.sub("", _PLACEHOLDER.sub("", text))):
            return
        reported.add((place, text))
        declared = next((key for key in ((file, text), (file, None)) if key in untranslated),
                        None)
        if declared:
            used.add(declared)
            return
        faults.append(f"{place}: a {what} shown without the translator: {text!r}")

    for unit in units.values():
        if unit.name.startswith(PRINTED_AS_THEY_ARE):
            continue
        for start, end in message_expressions(unit):
            for line, text in literal_texts(unit.tokens[start:end]):
                consider(unit.name, line, text, "message")
        if resolver is not None:
            for file, line, text in shown_texts(unit, resolver):
                if not file.startswith(PRINTED_AS_THEY_ARE):
                    consider(file, line, text, "text")
    for file, text in sorted(set(untranslated) - used, key=lambda key: (key[0], key[1] or "")):
        faults.append(f"{file}: the untranslated message {text!r} is no longer found"
                      if text is not None else f"{file}: no untranslated message is found")
    return faults


def collect(src, sites, untranslated=None):
    """(texts, faults): texts is a list of (place, text) in source order; faults lists the sites
    whose texts cannot be followed and the declared places that yield nothing, and with
    untranslated (see UNTRANSLATED) the messages shown without the translator."""
    base = os.path.dirname(os.path.abspath(src))
    units = {}
    for path in source_files(src):
        with open(path, encoding="utf-8", errors="replace") as f:
            name = relative(path, base)
            units[name] = Unit(name, f.read())
    resolver = Resolver(units)

    declared = {(s.file, s.argument): s for s in sites}
    used = set()
    texts, faults = [], []
    advice = "; declare where its texts come from in SITES of tools/check_translations.py"

    def declared_site(unit, inner):
        key = (unit.name, expression_text(inner))
        if key in declared:
            used.add(key)
            return True
        return False

    # Macros around Tr(): one that hands a parameter of its own to Tr() is followed to its calls
    # as Tr() is; any other use of Tr() in a macro is a fault unless declared.
    wrappers = {}
    for unit in units.values():
        for macro in unit.macros:
            calls = tr_calls(macro.body)
            if not calls and any(t.text in _TRANSLATORS for t in macro.body):
                if len(macro.body) == 1 and macro.params is None:
                    wrappers[macro.name] = 0  # another name for Tr
                elif not declared_site(unit, macro.body):
                    faults.append(f"{unit.name}:{macro.line}: the macro {macro.name} uses Tr in "
                                  "a way the check cannot follow" + advice)
            for _, line, inner, _ in calls:
                whole = text_operands(inner)
                if whole:
                    texts.extend((f"{unit.name}:{l}", text) for l, text in whole)
                elif whole is not None and len(inner) == 1 and macro.params and \
                        inner[0].text in macro.params:
                    wrappers[macro.name] = macro.params.index(inner[0].text)
                elif not declared_site(unit, inner):
                    faults.append(f"{unit.name}:{line}: Tr({expression_text(inner)}) in the "
                                  f"macro {macro.name} takes a text the check cannot follow"
                                  + advice)

    for unit in units.values():
        for index, line, inner, guard in tr_calls(unit.tokens, wrappers):
            whole = text_operands(inner)
            if whole:
                texts.extend((f"{unit.name}:{l}", text) for l, text in whole)
                continue
            if declared_site(unit, inner):
                continue
            if whole is None:
                faults.append(f"{unit.name}:{line}: Tr({expression_text(inner)}) makes its text "
                              "from parts the check cannot follow" + advice)
                continue
            found, failures = resolver.argument(unit, index, inner, frozenset(), guard=guard)
            texts += found
            if failures:
                faults.append(f"{unit.name}:{line}: Tr({expression_text(inner)}) takes a text the "
                              f"check cannot follow ({'; '.join(failures) or 'no text found'})"
                              + advice)

    for site in sites:
        key = (site.file, site.argument)
        if key not in used:
            faults.append(f"{site.file}: the declared site Tr({site.argument}) is not found")
            continue
        for source in site.sources:
            if isinstance(source, Runtime):
                continue
            files = expand(source.files or [site.file], units)
            found = []
            for file in files:
                if file not in units:
                    faults.append(f"{file}: no such file, named for Tr({site.argument}) of "
                                  f"{site.file}")
                    continue
                more, failures = source.texts(units[file], resolver)
                found += more
                faults += [f"{site.file}: Tr({site.argument}): cannot follow {f}" for f in failures]
            if not found:
                faults.append(f"{site.file}: {source.describe()} in {', '.join(files)} give "
                              f"Tr({site.argument}) no text")
            texts.extend(found)
    if untranslated is not None:
        faults += unshown_messages(units, texts, untranslated,
                                   Resolver(units, follow_returns=False))
    return texts, faults


def read_catalog(path, culture):
    """Source -> target in culture (None when the text has no target there)."""
    root = ET.parse(path).getroot()
    catalog = {}
    for text in root.iter("Text"):
        source = text.findtext("Source") or ""
        target = None
        for t in text.findall("Target"):
            if t.get("Culture") == culture and (t.text or ""):
                target = t.text
        catalog[source] = target
    return catalog


_PLACEHOLDER = re.compile(r"%(?:[0-9]+|[-+ #0]*[0-9]*(?:\.[0-9]+)?[a-zA-Z%])")


def placeholders(text):
    return [p for p in _PLACEHOLDER.findall(text) if p != "%%"]


def check(texts, catalog, english, culture=CULTURE):
    faults = []
    seen = set()
    for place, text in texts:
        if text in seen:
            continue
        seen.add(text)
        if not text or text in english:  # Tr("") is ""
            continue
        target = catalog.get(text)
        if target is None:
            faults.append(f"{place}: no {culture} target: {text!r}")
        elif placeholders(target) != placeholders(text):
            faults.append(f"{place}: the {culture} target changes the placeholders "
                          f"{placeholders(text)} to {placeholders(target)}: {text!r}")
    for text in sorted(english):
        if text not in seen:
            faults.append(f"the English text {text!r} is no longer handed to the translator")
    return faults


def main(argv=None, sites=None, english=None, untranslated=None):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--src", default=os.path.join(here, "..", "src"))
    parser.add_argument("--catalog",
                        default=os.path.join(here, "..", "resources", "I18n", "Mavorin.i18n"))
    parser.add_argument("--culture", default=CULTURE)
    parser.add_argument("--list", action="store_true")
    args = parser.parse_args(argv)
    sites = SITES if sites is None else sites
    english = ENGLISH if english is None else english
    untranslated = UNTRANSLATED if untranslated is None else untranslated

    texts, faults = collect(args.src, sites, None if args.list else untranslated)
    if args.list:
        for place, text in texts:
            print(f"{place}: {text!r}")
        return 0
    faults += check(texts, read_catalog(args.catalog, args.culture), english, args.culture)
    for fault in faults:
        print(fault)
    print(f"{len({t for _, t in texts})} texts, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
