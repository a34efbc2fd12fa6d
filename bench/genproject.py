#!/usr/bin/env python3
"""Generates a synthetic Mavorin project: V views with C controls each, of mixed kinds, with
event code, styles and one translation ("es").

    bench/genproject.py OUTPUT_FOLDER VIEWS CONTROLS

writes OUTPUT_FOLDER/Bench.mvr and OUTPUT_FOLDER/__project/views/View<i>.xml.
"""
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from mvrproject import CData, control, el, view_file, write_project  # noqa: E402


def make_control(view, index):
    """The index-th control of a view: kinds cycle, every one with a style and most with an event."""
    name = "C%d" % index
    top, left = 10 + (index // 3) * 40, 10 + (index % 3) * 110
    style = "color: #%06x; font-size: %dpx; " % ((index * 2654435761) & 0xFFFFFF, 10 + index % 8)
    click = 'view.C0.text = "%s.%s clicked";' % (view, name)
    es = [("es", {"text": '"Texto %d"' % index})]
    kind = index % 10
    if kind == 0:
        return control(1010, name, top, left, 100, 30, [el("Text", CData("Label %d" % index)),
                                                        el("ClickEvent", CData(click))], es, style=style)
    if kind == 1:
        return control(3001, name, top, left, 100, 32, [el("Text", CData("Button %d" % index)),
                                                        el("TabIndex", str(index)),
                                                        el("ClickEvent", CData(click))], es, style=style)
    if kind == 2:
        return control(4001, name, top, left, 100, 32, [el("PlaceHolder", "Text %d" % index),
                                                        el("TabIndex", str(index)),
                                                        el("KeyUpEvent", CData(click))], style=style)
    if kind == 3:
        return control(5005, name, top, left, 100, 28, [el("Text", "Check %d" % index),
                                                        el("TabIndex", str(index)),
                                                        el("ChangeEvent", CData(click))], style=style)
    if kind == 4:
        return control(5002, name, top, left, 100, 32, [el("Items", CData("One\r\nTwo\r\nThree")),
                                                        el("TabIndex", str(index)),
                                                        el("ChangeEvent", CData(click))], style=style)
    if kind == 5:
        return control(1004, name, top, left, 100, 20, [el("Value", str(index % 100))], style=style)
    if kind == 6:
        return control(5007, name, top, left, 100, 28, [el("TabIndex", str(index)),
                                                        el("ChangeEvent", CData(click))], style=style)
    if kind == 7:
        return control(5004, name, top, left, 100, 60, [el("PlaceHolder", "Notes %d" % index),
                                                        el("TabIndex", str(index))], style=style)
    if kind == 8:
        inner = [control(1010, name + "L", 5, 5, 90, 24, [el("Text", CData("Inner %d" % index))], es)]
        return control(1001, name, top, left, 100, 40, [], children=inner, style=style)
    return control(1003, name, top, left, 100, 40, [el("Html", CData("<p>Block <b>%d</b></p>" % index)),
                                                    el("ClickEvent", CData(click))], style=style)


def view(name, controls, marker=""):
    items = [make_control(name, i) for i in range(controls)]
    events = {"ShowEvent": "console.log(\"%s shown%s\");" % (name, marker)}
    return view_file(name, 360, 10 + (controls // 3 + 1) * 40, items, events=events)


def generate(folder, views, controls):
    names = ["View%d" % i for i in range(views)]
    app = dict(id="com.example.bench", name="Bench", width=360, height=640,
               created="2026-12-14T06:00:00.000", translations=[("es", "Español")],
               resources=[dict(name="hello", value='"Hello"', languages=[("es", '"Hola"')])],
               views=names)
    write_project(folder, "Bench.mvr", app, {n: view(n, controls) for n in names})
    return os.path.join(folder, "Bench.mvr")


def change_one_view(folder, controls, round_no):
    """Rewrites the first view with a changed event (the way a save of one edited view does)."""
    from mvrproject import serialize, _put
    _put(os.path.join(folder, "__project", "views", "View0.xml"),
         serialize(view("View0", controls, " #%d" % round_no), 1))


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    print(generate(sys.argv[1], int(sys.argv[2]), int(sys.argv[3])))
