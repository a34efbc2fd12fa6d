#!/usr/bin/env python3
"""Checks the include graph of src/ against the layers.

- A library folder includes only itself and the folders below it (LAYERS).
- Inside src/designer a room includes only itself and the rooms below it (the order of the
  FOLDERS list in src/designer/CMakeLists.txt, ground first).
- No two units include each other in a circle. A unit is a header with the source files that
  implement it: foo.cpp, and every other source that defines members of a class the header
  declares (projectfile.cpp holds members of TAppData, declared in appdata.h); a source with
  neither joins the unit of the first header of the tree it includes. Unit A depends on unit B
  when A's header or one of its sources includes B's header. Circles are looked for in the whole
  tree.
- Both include forms count: "..." is looked up beside the including file and below src, <...>
  below src (src is on the public include path); an include found nowhere in src (Qt, the
  standard library, generated files) is not ours.

Prints every offence and exits 1 when there is one. An offence given with --known (its line as
printed, without the "circle: " or "layer: " word) is one that is still being worked on: it is
printed as known and does not fail the check, but a known offence that is no longer found does,
so the list shrinks as each is mended.
  tools/check_includes.py [SRC_DIR] [--known OFFENCE]...
"""
import argparse
import os
import re
import sys

# Folder -> the folders it may include besides itself.
LAYERS = {
    "shared": set(),
    "controls": {"shared"},
    "project": {"controls", "shared"},
    "compiler": {"shared"},
    "idecore": {"shared"},
    "cli": {"compiler", "shared"},
    "designer": {"idecore", "project", "controls", "shared"},
    "ide": {"designer", "idecore", "project", "controls", "compiler", "shared"},
}

INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)', re.M)
# A class or struct defined (not only declared) in a header.
CLASS = re.compile(r'^\s*(?:class|struct)\s+(?:\w+\s+)*?(\w+)\s*(?:final\s*)?(?::[^;{]*)?\{', re.M)
# A member defined at the top level of a source: "... TName::Member(" at the start of a line.
MEMBER = re.compile(r'^[A-Za-z_][^;{}()=]*?\b([A-Za-z_]\w*)::~?[A-Za-z_]\w*\s*\(', re.M)
MAIN = re.compile(r'^\s*int\s+main\s*\(', re.M)
COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)


def read_text(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def designer_rooms(src):
    text = read_text(os.path.join(src, "designer", "CMakeLists.txt"))
    m = re.search(r"FOLDERS\s+([^\n]+)", text)
    return m.group(1).split() if m else []


def source_files(src):
    for root, _dirs, files in os.walk(src):
        for name in sorted(files):
            if name.endswith((".h", ".cpp", ".inc")):
                yield os.path.relpath(os.path.join(root, name), src)


def includes_of(text):
    """Each include of a text as (target, quoted)."""
    return [(q or a, bool(q)) for q, a in INCLUDE.findall(text)]


def resolve(src, including, target, quoted=True):
    """The path below src of an include, or None for one outside src (generated, vendor)."""
    for base in ((os.path.dirname(including), "") if quoted else ("",)):
        cand = os.path.normpath(os.path.join(base, target))
        if os.path.isfile(os.path.join(src, cand)):
            return cand
    return None


def unit_of(path):
    return os.path.splitext(path)[0]


def units_of_sources(src, texts):
    """Source path -> the units it implements (see the module's description)."""
    declared = {}
    for path, text in texts.items():
        if path.endswith(".h"):
            for name in CLASS.findall(COMMENT.sub("", text)):
                declared.setdefault(name, set()).add(unit_of(path))
    units = {}
    for path, text in texts.items():
        if path.endswith(".h"):
            continue
        code = COMMENT.sub("", text)
        own = unit_of(path)
        found = {own} if os.path.isfile(os.path.join(src, own + ".h")) else set()
        included = [resolve(src, path, target, quoted) for target, quoted in includes_of(code)]
        included = [unit_of(dep) for dep in included if dep is not None and dep.endswith(".h")]
        for name in set(MEMBER.findall(code)):
            candidates = declared.get(name, set())
            if own in candidates:
                continue
            # The same name may stand in two namespaces: the header this source includes wins.
            found |= candidates & set(included) or candidates
        if not found and included and not MAIN.search(code):
            found.add(included[0])
        units[path] = found or {own}
    return units


def find_cycles(graph):
    """Strongly connected components with more than one unit (Tarjan, iterative)."""
    index, low, on, stack, out = {}, {}, set(), [], []
    counter = 0
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on.add(start)
        while work:
            node, it = work[-1]
            advanced = False
            for nxt in it:
                if nxt not in index:
                    index[nxt] = low[nxt] = counter
                    counter += 1
                    stack.append(nxt)
                    on.add(nxt)
                    work.append((nxt, iter(sorted(graph.get(nxt, ())))))
                    advanced = True
                    break
                if nxt in on:
                    low[node] = min(low[node], index[nxt])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                comp = []
                while True:
                    n = stack.pop()
                    on.discard(n)
                    comp.append(n)
                    if n == node:
                        break
                if len(comp) > 1:
                    out.append(sorted(comp))
    return out


def offences_in(src):
    """Every offence of the tree under src, each as (kind, text)."""
    rooms = designer_rooms(src)
    offences = []
    graph = {}
    texts = {path: read_text(os.path.join(src, path)) for path in source_files(src)}
    sources = units_of_sources(src, texts)
    for path, text in texts.items():
        parts = path.split(os.sep)
        folder = parts[0]
        units = sources.get(path, {unit_of(path)})
        for unit in units:
            graph.setdefault(unit, set())
        for target, quoted in includes_of(text):
            dep = resolve(src, path, target, quoted)
            if dep is None:
                continue
            dparts = dep.split(os.sep)
            dfolder = dparts[0]
            if folder in LAYERS and dfolder != folder and dfolder not in LAYERS[folder]:
                offences.append(
                    ("layer", f"{path} includes {dep} ({folder} may not include {dfolder})"))
            if folder == dfolder == "designer" and len(parts) > 2 and len(dparts) > 2:
                room, droom = parts[1], dparts[1]
                if room in rooms and droom in rooms and rooms.index(droom) > rooms.index(room):
                    offences.append(("room", f"{path} includes {dep} ({room} is below {droom})"))
            # A source that implements two headers ties them together without a circle.
            dunit = unit_of(dep)
            if dunit not in units:
                for unit in units:
                    graph[unit].add(dunit)
    for comp in find_cycles(graph):
        offences.append(("circle", " <-> ".join(comp)))
    return offences, len(graph)


def main(argv=None):
    parser = argparse.ArgumentParser(description="Checks the include graph of src/.")
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("src", nargs="?", default=os.path.join(here, "..", "src"))
    parser.add_argument("--known", action="append", default=[], metavar="OFFENCE",
                        help="an offence still being worked on (may be given several times)")
    args = parser.parse_args(argv)
    src = os.path.abspath(args.src)
    offences, units = offences_in(src)
    known = set(args.known)
    failing = 0
    found = set()
    for kind, text in offences:
        if text in known:
            found.add(text)
            print(f"known {kind}: {text}")
        else:
            failing += 1
            print(f"{kind}: {text}")
    for text in sorted(known - found):
        failing += 1
        print(f"gone: {text} (no longer found: take it off the known list)")
    print(f"{failing} offence(s), {len(found)} known, in {units} units")
    return 1 if failing else 0


if __name__ == "__main__":
    sys.exit(main())
